#pragma once
// The pilot in the front end and the in-game menu: it moves the focus with the arrows
// to the control it wants and presses Return there, one press at a time and only once
// the page has had time to take it. It starts the game, makes the save and the load
// of each zone, takes the zone map into its map view, repairs and launches from the
// in-game menu, skips what may be skipped, and leaves the game after its end.

#include "tests/support/pilot/PilotKeys.h"
#include "tests/support/pilot/PilotLab.h"
#include "tests/support/pilot/PilotMap.h"
#include "tests/support/pilot/PilotPlan.h"
#include "tests/support/pilot/PilotView.h"

class CPilotMenus
{
public:
    CPilotMenus(SPilotPlan& plan, CPilotMap& map) : m_plan(plan), m_map(map) {}
    void Step(const SPilotView& view, CPilotKeys& keys);

private:
    // Presses the key and waits for the page to take it.
    void Press(const SPilotView& view, CPilotKeys& keys, EPilotKey key, uint32_t wait = 8);
    // Brings the focus to the control, or presses Return once it has it; false when
    // the control cannot be reached.
    bool Choose(const SPilotView& view, CPilotKeys& keys, int controlId);
    void MainMenu(const SPilotView& view, CPilotKeys& keys);
    void NamePopup(const SPilotView& view, CPilotKeys& keys);
    void Hub(const SPilotView& view, CPilotKeys& keys);
    void ZoneMap(const SPilotView& view, CPilotKeys& keys);
    void InGame(const SPilotView& view, CPilotKeys& keys);
    void Save(const SPilotView& view, CPilotKeys& keys);
    void Load(const SPilotView& view, CPilotKeys& keys);
    // The research screen: the job chosen as it came, started through its tabs and
    // lists; the station's screen and its grav drive screen.
    void Research(const SPilotView& view, CPilotKeys& keys);
    void StepList(const SPilotView& view, CPilotKeys& keys, int wanted);
    void Station(const SPilotView& view, CPilotKeys& keys);
    void GravDrive(const SPilotView& view, CPilotKeys& keys);
    bool IsGravDriveDue(const SPilotView& view) const;
    SPilotSnapshot Snapshot(const SPilotView& view) const;
    int ChooseShip(const SPilotView& view) const;

    SPilotPlan& m_plan;
    CPilotMap& m_map;
    uint32_t m_readyFrame = 0;
    int m_lastScreen = -1;
    int m_lastMode = -1;
    uint32_t m_screenSince = 0;
    bool m_nameTyped = false;   // the save's name is in its box
    bool m_slotWritten = false; // the save screen said it saved
    int m_typeStep = 0;         // the keys typed into the name box so far
    SPilotLabJob m_labJob;      // the research screen's job for this look
    bool m_labStarted = false;
    int m_labPresses = 0; // keys pressed on the research screen in this look
};
