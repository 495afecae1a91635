#pragma once
// The test pilot: between two frames of the running game it looks at what the game
// shows (SPilotView), decides as a player would, and answers with key presses posted
// as a player's are. It never changes the game's state by any other way. Its run is
// kept as a report per zone and, when asked, as a TESSAVAR_SCRIPT of its keys.

#include "tests/support/pilot/PilotFlight.h"
#include "tests/support/pilot/PilotKeys.h"
#include "tests/support/pilot/PilotMap.h"
#include "tests/support/pilot/PilotMenus.h"
#include "tests/support/pilot/PilotPlan.h"
#include "tests/support/pilot/PilotView.h"

#include <cstdio>

class CPilot
{
public:
    CPilot() : m_map(m_plan), m_menus(m_plan, m_map), m_flight(m_plan) {}
    bool Init() { return m_keys.Init(); }
    SPilotPlan& GetPlan() { return m_plan; }
    CPilotKeys& GetKeys() { return m_keys; }
    // One look and one answer, before the frame `frame` runs.
    void OnFrame(uint32_t frame);
    // The figures of the run: one line a zone.
    void WriteReport(std::FILE* out) const;

private:
    void Tally(const SPilotView& view);

    SPilotPlan m_plan;
    CPilotKeys m_keys;
    CPilotMap m_map;
    CPilotMenus m_menus;
    CPilotFlight m_flight;
    SPilotView m_view;
    int32_t m_lastShipHealth = 0;
    bool m_lastBeaten[5] = {};
    int m_lastZone = -1;
    int m_lastMode = -1;
};
