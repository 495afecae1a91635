/*
 * Drives the game's menus one key at a time from a per-frame view. Step waits until the current
 * page has settled and any earlier press has had its wait, then dispatches on the flow mode and
 * screen id to a handler for that page. Each handler picks a control from the shared plan and
 * calls Choose, which either moves the focus one arrow toward that control or presses Return once
 * the control has the focus; Press records the frame before which nothing more is sent. Across the
 * main menu, save, load and hub screens the plan's save step runs write, load, check, so each zone
 * is saved, reloaded and compared on the bridge.
 */
#include "tests/support/pilot/PilotMenus.h"

#include "tests/support/pilot/PilotGui.h"

#include <string>

namespace
{
// Screens, as the game flow numbers them.
constexpr int SCREEN_IN_GAME = 1, SCREEN_MAIN = 2, SCREEN_DEAD = 3, SCREEN_ZONE_MAP = 4, SCREEN_HUB = 5,
              SCREEN_SAVE = 8, SCREEN_LOAD = 9, SCREEN_RESEARCH = 10, SCREEN_STATION = 12, SCREEN_GRAV_DRIVE = 13,
              SCREEN_HALL_OF_FAME = 16;
// Controls.
constexpr int MAIN_NEW = 2001, MAIN_CONTINUE = 2002, MAIN_LOAD = 2003, MAIN_SAVE = 2004, MAIN_EXIT = 2008;
constexpr int NAME_BOX = 102, NAME_DIFFICULTY = 103, NAME_WITHOUT_TUTORIAL = 106, EXIT_CONFIRM = 105;
constexpr int HUB_ZONE_MAP = 5001, HUB_STATION = 5002, HUB_RESEARCH = 5004, HUB_MAIN_MENU = 5005;
constexpr int MAP_BACK = 4001, MAP_VIEW = 4002, MAP_WAIT = 4003;
// The ship buttons 1003 to 1006 and the repair buttons 1007 to 1010 are indexed by hull slot 1 to
// 4 minus one.
constexpr int IN_GAME_LAUNCH = 1002, IN_GAME_SHIP = 1003, IN_GAME_REPAIR = 1007, IN_GAME_STATION_REPAIR = 1015;
constexpr int DEAD_CONTINUE = 3002;
// Slot and name-box ids count up from these bases by zone index: zone 2 saves at 8005, has its
// name box at 8011 and loads from 9005.
constexpr int SAVE_FIRST_SLOT = 8003, SAVE_FIRST_NAME = 8009, LOAD_FIRST_SLOT = 9003;
// This is the same id as NAME_BOX. Save and Load test it only on their own screens, where a focus
// of 102 is taken to mean the popup.
constexpr int POPUP_CONFIRM = 102;
constexpr int CHAT_BOX_OK = 50001;
// The frames a page is given after it comes before the pilot acts on it.
constexpr uint32_t SETTLE_FRAMES = 10;
} // namespace

// Taps once and sets the earliest frame at which Step acts again: at frame 100 with a wait of 12,
// nothing is sent before frame 112.
void CPilotMenus::Press(const SPilotView& view, CPilotKeys& keys, EPilotKey key, uint32_t wait)
{
    keys.Tap(key);
    m_readyFrame = view.frame + wait;
}

bool CPilotMenus::Choose(const SPilotView& view, CPilotKeys& keys, int controlId)
{
    // Once the focus is on the control, Return activates it, and the longer wait gives the page
    // time to change.
    if (view.focus == controlId)
    {
        Press(view, keys, PILOT_KEY_RETURN, 12);
        return true;
    }
    // Otherwise one arrow is pressed toward the control per call, and the next call, after the
    // 6-frame wait, sees the moved focus. PILOT_KEY_COUNT means there is no step, so nothing is
    // pressed and false is returned.
    const EPilotKey arrow = FindFocusStep(view.focusHandle, controlId);
    if (arrow == PILOT_KEY_COUNT)
        return false;
    Press(view, keys, arrow, 6);
    return true;
}

// Copies only the fields a save should bring back, to be compared through operator== after the
// load. The hulls are the campaign's stored health for all five slots.
SPilotSnapshot CPilotMenus::Snapshot(const SPilotView& view) const
{
    SPilotSnapshot snapshot;
    snapshot.zone = view.zone;
    snapshot.node = view.node;
    for (int i = 0; i < 3; ++i)
        snapshot.gems[i] = view.gems[i];
    snapshot.score = view.score;
    for (int i = 0; i < 5; ++i)
        snapshot.hulls[i] = view.shipHull[i];
    snapshot.reached = view.reached;
    snapshot.beaten = view.bossBeaten;
    snapshot.zoneClock = view.zoneClock;
    return snapshot;
}

void CPilotMenus::Step(const SPilotView& view, CPilotKeys& keys)
{
    // Mode 0 sends nothing and sets the last mode to 0, so the next page in any other mode
    // restarts its settle count.
    if (view.mode == 0)
    {
        m_lastMode = 0;
        return;
    }
    // Any change of screen or mode restarts the settle clock: a page that appears at frame 200
    // gets its first press no earlier than frame 210.
    if (view.screen != m_lastScreen || view.mode != m_lastMode)
    {
        m_lastScreen = view.screen;
        m_lastMode = view.mode;
        m_screenSince = view.frame;
    }
    if (view.frame < m_readyFrame || view.frame < m_screenSince + SETTLE_FRAMES)
        return;
    // A covering sequence, or a focused chat-box OK, is dismissed with Return before any page
    // logic runs, whatever the screen.
    if (view.sequence && view.covering)
    {
        Press(view, keys, PILOT_KEY_RETURN, 12);
        return;
    }
    if (view.focus == CHAT_BOX_OK)
    {
        Press(view, keys, PILOT_KEY_RETURN, 12);
        return;
    }
    // In mode 2 only the in-game screen is handled; any other screen in that mode gets no key.
    if (view.mode == 2)
    {
        if (view.screen == SCREEN_IN_GAME)
            InGame(view, keys);
        return;
    }
    switch (view.screen)
    {
    // The name popup and the exit confirmation open over the main menu, so which control is usable
    // tells them apart. The exit is confirmed only while the plan is quitting.
    case SCREEN_MAIN:
        if (IsControlUsable(NAME_WITHOUT_TUTORIAL))
            NamePopup(view, keys);
        else if (IsControlUsable(EXIT_CONFIRM) && m_plan.quitting)
            Choose(view, keys, EXIT_CONFIRM);
        else
            MainMenu(view, keys);
        return;
    case SCREEN_DEAD:
        // A lost run is counted when Continue already holds the focus, which is the frame Return
        // is pressed, not on the frames while arrows bring the focus there.
        if (view.focus == DEAD_CONTINUE)
        {
            ++m_plan.runsLost;
            m_plan.Log(view.frame, "the run is lost (dead screen)");
        }
        Choose(view, keys, DEAD_CONTINUE);
        return;
    case SCREEN_ZONE_MAP:
        ZoneMap(view, keys);
        return;
    case SCREEN_HUB:
        Hub(view, keys);
        return;
    case SCREEN_SAVE:
        Save(view, keys);
        return;
    case SCREEN_LOAD:
        Load(view, keys);
        return;
    case SCREEN_RESEARCH:
        Research(view, keys);
        return;
    case SCREEN_STATION:
        Station(view, keys);
        return;
    case SCREEN_GRAV_DRIVE:
        GravDrive(view, keys);
        return;
    // The hall of fame and any screen not listed are left with Escape.
    case SCREEN_HALL_OF_FAME:
    default:
        Press(view, keys, PILOT_KEY_ESCAPE, 15);
        return;
    }
}

void CPilotMenus::MainMenu(const SPilotView& view, CPilotKeys& keys)
{
    // A won campaign only leaves: setting quitting makes Step confirm the exit dialog once it
    // opens.
    if (m_plan.won)
    {
        m_plan.quitting = true;
        Choose(view, keys, MAIN_EXIT);
        return;
    }
    if (m_plan.saveStep == PILOT_SAVE_WRITE && IsControlUsable(MAIN_SAVE))
    {
        // The snapshot is taken on the frame Return goes to Save, so it holds the state that gets
        // written. Both save-screen flags are reset for the new save sequence.
        if (view.focus == MAIN_SAVE)
            m_plan.beforeSave = Snapshot(view);
        m_nameTyped = m_slotWritten = false;
        Choose(view, keys, MAIN_SAVE);
        return;
    }
    // Once the save is written, the save step routes the main menu to Load.
    if (m_plan.saveStep == PILOT_SAVE_LOAD && IsControlUsable(MAIN_LOAD))
    {
        Choose(view, keys, MAIN_LOAD);
        return;
    }
    if (!IsControlUsable(MAIN_CONTINUE))
    {
        if (m_plan.savedZone >= 0 && IsControlUsable(MAIN_LOAD))
        {
            // The run was lost: on from the last zone's save.
            m_plan.saveStep = PILOT_SAVE_LOAD;
            // An empty snapshot (zone -1) makes Load fall back to savedZone and makes Hub skip the
            // comparison.
            m_plan.beforeSave = SPilotSnapshot();
            Choose(view, keys, MAIN_LOAD);
            return;
        }
        // With neither Continue nor an earlier save, a new game is started.
        Choose(view, keys, MAIN_NEW);
        return;
    }
    Choose(view, keys, MAIN_CONTINUE);
}

void CPilotMenus::NamePopup(const SPilotView& view, CPilotKeys& keys)
{
    // Difficulty is matched first: each call steps toward or presses the difficulty control until
    // the view reports the plan's level. Only then is the without-tutorial control chosen.
    if (view.difficulty != m_plan.difficulty)
    {
        Choose(view, keys, NAME_DIFFICULTY);
        return;
    }
    // gameStarted is set on the frame Return goes to the without-tutorial control, not while the
    // focus is still moving.
    if (view.focus == NAME_WITHOUT_TUTORIAL)
    {
        m_plan.gameStarted = true;
        m_plan.Log(view.frame, "a new game at difficulty %d", view.difficulty);
    }
    Choose(view, keys, NAME_WITHOUT_TUTORIAL);
}

bool CPilotMenus::IsGravDriveDue(const SPilotView& view) const
{
    // Due while the grav drive screen has not been seen and every alien arm is enabled.
    return !m_plan.gravDriveSeen && AreAlienArmsAllEnabled(view);
}

void CPilotMenus::Hub(const SPilotView& view, CPilotKeys& keys)
{
    // On the first hub view after a load, the zone's record notes the load and compares against
    // the snapshot only when one was taken. The cycle then closes by marking this zone as done.
    if (m_plan.saveStep == PILOT_SAVE_CHECK)
    {
        // The loaded game on its bridge: every field as it was saved.
        SPilotZoneRecord& record = m_plan.zones[view.zone];
        const SPilotSnapshot now = Snapshot(view);
        record.loaded = true;
        if (m_plan.beforeSave.zone >= 0)
        {
            record.restored = now == m_plan.beforeSave;
            m_plan.Log(view.frame, "loaded: %s; saved: %s", now.Describe().c_str(),
                       m_plan.beforeSave.Describe().c_str());
        }
        m_plan.saveStep = PILOT_SAVE_NONE;
        m_plan.savedZone = view.zone;
    }
    // A zone not yet saved starts the save cycle only when the view's stage is 3.
    if (m_plan.saveStep == PILOT_SAVE_NONE && m_plan.savedZone != view.zone && view.stage == 3)
        m_plan.saveStep = PILOT_SAVE_WRITE;
    // While any save step is pending, the hub leads to the main menu, where MainMenu picks Save or
    // Load.
    if (m_plan.saveStep != PILOT_SAVE_NONE)
    {
        Choose(view, keys, HUB_MAIN_MENU);
        return;
    }
    // Otherwise the order is the lab first, then the station for the grav drive, then the zone
    // map.
    if (IsLabDue(view, m_plan))
        Choose(view, keys, HUB_RESEARCH);
    else if (IsGravDriveDue(view))
        Choose(view, keys, HUB_STATION);
    else
        Choose(view, keys, HUB_ZONE_MAP);
}

void CPilotMenus::ZoneMap(const SPilotView& view, CPilotKeys& keys)
{
    // leaveNode is cleared whenever this screen is handled, so a launch request does not carry
    // into the next flight.
    m_plan.leaveNode = false;
    // Nothing is pressed while the map reports a jump state other than 0.
    if (view.mapState != 0)
        return;
    if (m_plan.saveStep == PILOT_SAVE_NONE && m_plan.savedZone != view.zone)
    {
        // A new zone: back to the bridge for its save and load.
        if (view.mapEnabled)
            Press(view, keys, PILOT_KEY_FIRE_2, 10);
        else
            Choose(view, keys, MAP_BACK);
        return;
    }
    if (m_plan.saveStep == PILOT_SAVE_NONE && (IsLabDue(view, m_plan) || IsGravDriveDue(view)))
    {
        // Back to the bridge for the laboratory or the station's screens.
        if (view.mapEnabled)
            Press(view, keys, PILOT_KEY_FIRE_2, 10);
        else
            Choose(view, keys, MAP_BACK);
        return;
    }
    // A negative goal means there is nowhere to go, which picks the wait button.
    const int goal = m_map.ChooseGoal(view);
    if (!view.mapEnabled)
    {
        // The buttons: the map view to jump, or a minute's wait when there is nowhere to go.
        Choose(view, keys, goal < 0 ? MAP_WAIT : MAP_VIEW);
        return;
    }
    const CPilotMap::SMove move = m_map.ChooseMove(view, goal);
    // A pending move sends nothing this frame. A click goes straight to the mouse and sets its own
    // 12-frame wait, because Press only taps keys.
    if (move.pending)
        return;
    if (move.click)
    {
        m_plan.Log(view.frame, "map: zone %d node %d toward %d, a click at (%.0f, %.0f)", view.zone, view.node, goal,
                   move.point.x, move.point.y);
        keys.Click(move.point.x, move.point.y);
        m_readyFrame = view.frame + 12;
        return;
    }
    // With neither a key nor a click, Fire 2 takes the pilot out of the map view.
    if (move.key == PILOT_KEY_COUNT)
    {
        m_plan.Log(view.frame, "no way from node %d to node %d: out of the map view", view.node, goal);
        Press(view, keys, PILOT_KEY_FIRE_2, 10);
        return;
    }
    m_plan.Log(view.frame, "map: zone %d node %d toward %d, key %d", view.zone, view.node, goal,
               static_cast<int>(move.key));
    Press(view, keys, move.key, 12);
}

// The ship to fly: of the ships the menu offers, the one with the strongest hull.
int CPilotMenus::ChooseShip(const SPilotView& view) const
{
    // Starts at slot 1 and switches only to a usable slot with a strictly larger full hull, so
    // ties keep the lower slot and slot 0 is never picked. For example, full hulls 0, 40, 60, 60,
    // 20 with all slots usable give slot 2.
    int best = 1;
    for (int slot = 1; slot <= 4; ++slot)
        if (IsControlUsable(IN_GAME_SHIP + slot - 1) && view.shipHullFull[slot] > view.shipHullFull[best])
            best = slot;
    return best;
}

void CPilotMenus::InGame(const SPilotView& view, CPilotKeys& keys)
{
    const int slot = ChooseShip(view);
    const bool hurt = view.shipHull[slot] < view.shipHullFull[slot];
    const bool gems = view.gems[0] + view.gems[1] + view.gems[2] > 0;
    // A ship repair comes first, while the chosen ship is below its full hull and any gems are
    // held.
    if (hurt && gems && IsControlUsable(IN_GAME_REPAIR + slot - 1))
    {
        Choose(view, keys, IN_GAME_REPAIR + slot - 1);
        return;
    }
    // repairWanted is cleared once no ship repair is pressed.
    m_plan.repairWanted = false;
    // The station mends itself from the stocks only when badly hurt: mended here first.
    if (view.hasStation && view.stationFull > 0 && view.station.health * 10 < view.stationFull * 7 && gems &&
        IsControlUsable(IN_GAME_STATION_REPAIR))
    {
        // The integer test means below seven tenths of full: with a full health of 500, 349
        // qualifies (3490 < 3500) and 350 does not.
        Choose(view, keys, IN_GAME_STATION_REPAIR);
        return;
    }
    // The pilot launches only when the flight asked for it; otherwise it flies the chosen ship.
    if (m_plan.leaveNode && IsControlUsable(IN_GAME_LAUNCH))
    {
        m_plan.Log(view.frame, "launch: the station leaves node %d", view.node);
        Choose(view, keys, IN_GAME_LAUNCH);
        return;
    }
    Choose(view, keys, IN_GAME_SHIP + slot - 1);
}

void CPilotMenus::Save(const SPilotView& view, CPilotKeys& keys)
{
    // The slot is the zone index, so each zone writes its own slot.
    const int slot = view.zone;
    if (m_plan.saveStep != PILOT_SAVE_WRITE)
    {
        Press(view, keys, PILOT_KEY_ESCAPE, 15);
        return;
    }
    // The confirm popup marks the write. The next settled frame on the save screen records it,
    // moves the plan to load and leaves with Escape.
    if (view.focus == POPUP_CONFIRM)
    {
        // The save-complete popup.
        m_slotWritten = true;
        Press(view, keys, PILOT_KEY_RETURN, 12);
        return;
    }
    if (m_slotWritten)
    {
        m_plan.zones[view.zone].saved = true;
        m_plan.saveStep = PILOT_SAVE_LOAD;
        // The log shows the slot counted from 1.
        m_plan.Log(view.frame, "saved zone %d in slot %d", view.zone, slot + 1);
        Press(view, keys, PILOT_KEY_ESCAPE, 15);
        return;
    }
    if (view.focus == SAVE_FIRST_NAME + slot)
    {
        if (!m_nameTyped)
        {
            // The box shows "...": gone, and the zone's name typed in its place.
            keys.Tap(PILOT_KEY_DELETE);
            m_nameTyped = true;
            m_readyFrame = view.frame + 3;
            m_typeStep = 0;
            return;
        }
        // Name entry spreads across calls: three Deletes in all, then the typed text, then Return.
        // Zone 0 is typed as ZONE1.
        if (m_typeStep < 2)
        {
            keys.Tap(PILOT_KEY_DELETE);
            ++m_typeStep;
            m_readyFrame = view.frame + 3;
            return;
        }
        if (m_typeStep == 2)
        {
            keys.Type("ZONE" + std::to_string(view.zone + 1));
            ++m_typeStep;
            m_readyFrame = view.frame + 4;
            return;
        }
        Press(view, keys, PILOT_KEY_RETURN, 20);
        return;
    }
    Choose(view, keys, SAVE_FIRST_SLOT + slot);
}

void CPilotMenus::Load(const SPilotView& view, CPilotKeys& keys)
{
    // The slot is the snapshot's zone when a snapshot was taken, otherwise the last completed
    // zone. With neither, the screen is left with Escape.
    const int slot = m_plan.beforeSave.zone >= 0 ? m_plan.beforeSave.zone : m_plan.savedZone;
    if (m_plan.saveStep != PILOT_SAVE_LOAD || slot < 0)
    {
        Press(view, keys, PILOT_KEY_ESCAPE, 15);
        return;
    }
    if (view.focus == POPUP_CONFIRM)
    {
        // Moving to check makes Hub do the comparison on its next view of the bridge.
        m_plan.saveStep = PILOT_SAVE_CHECK;
        Press(view, keys, PILOT_KEY_RETURN, 12);
        return;
    }
    Choose(view, keys, LOAD_FIRST_SLOT + slot);
}
