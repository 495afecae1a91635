#pragma once
// The pilot in flight: what it makes of the node it is at (enemies to fight, a boss,
// the drive pod and what else drifts for the beam, the crew site, the station calling
// or gone) and how it flies there.

#include "tests/support/pilot/PilotFight.h"
#include "tests/support/pilot/PilotKeys.h"
#include "tests/support/pilot/PilotPlan.h"
#include "tests/support/pilot/PilotSteer.h"
#include "tests/support/pilot/PilotView.h"

class CPilotFlight
{
public:
    explicit CPilotFlight(SPilotPlan& plan) : m_plan(plan) {}
    void Step(const SPilotView& view, CPilotKeys& keys);

private:
    // To the station, calling it when near, and into an open port.
    void Dock(const SPilotView& view, CPilotKeys& keys);
    // Beams in a pod, an alien or a crew man: the nose on it from a little way off.
    void FetchItem(const SPilotView& view, CPilotKeys& keys, const SPilotObject& item);
    // Hovers near a point, the nose on the nearest enemy.
    void Hold(const SPilotView& view, CPilotKeys& keys, const CVector2D& point);
    void CallStation(const SPilotView& view, CPilotKeys& keys);
    const SPilotObject* FindAsteroid(const SPilotView& view, int32_t kind) const;
    // The nearest thing worth beaming in (while the hold has room), or null.
    const SPilotObject* FindCollectable(const SPilotView& view) const;
    // No enemy near the point, nor near the ship.
    bool IsQuietAround(const SPilotView& view, const CVector2D& point) const;

    SPilotPlan& m_plan;
    CPilotSteer m_steer;
    CPilotFight m_fight;
    uint32_t m_lastCall = 0;   // the frame R was last pressed
    uint32_t m_nextReturn = 0; // the frame a page may be turned again
    uint32_t m_stillSince = 0; // the frame the ship stopped while flying at a target
    uint32_t m_backSince = 0;  // the frame the station called back to the boss node came
    int m_lastMode = -1;
};
