#pragma once
// The director's fifteen feature gates (EDirectorGate), which tell the rest of the
// game each frame what is live: the world, steering, fire groups, the beam, the
// station call, the GUI's keys, the zones' nodes, the HUD's station part.

#include "world/links/DirectorLink.h"

#include <initializer_list>

class CDirectorGates
{
public:
    CDirectorGates() { ResetFeatures(); }

    // False for a gate outside the list.
    bool IsOpen(int gate) const { return gate >= 0 && gate < DIRECTOR_GATE_COUNT && m_open[gate]; }
    void Set(int gate, bool open)
    {
        if (gate >= 0 && gate < DIRECTOR_GATE_COUNT)
            m_open[gate] = open;
    }
    void Set(std::initializer_list<int> gates, bool open)
    {
        for (int gate : gates)
            Set(gate, open);
    }
    // The play gates (the world to steering) open, the rest shut.
    void ResetFeatures()
    {
        for (int gate = 0; gate < DIRECTOR_GATE_COUNT; ++gate)
            m_open[gate] = gate >= GATE_WORLD_UPDATE && gate <= GATE_STEERING;
    }

private:
    bool m_open[DIRECTOR_GATE_COUNT] = {};
};
