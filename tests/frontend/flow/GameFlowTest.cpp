// The game flow: the first frame's logo wait, Escape in the front end and in flight,
// the exit warning and what closing it puts back, and the watches for the loss of the
// station and the ship.

#include "frontend/flow/GameFlow.h"
#include "frontend/screens/DeadScreen.h"
#include "frontend/screens/FrontEndScreen.h"
#include "platform/input/DikCodes.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiWindow.h"
#include "ships/PlayerShip.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "tests/support/ships/StandInStation.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneLink.h"
#include "world/session/RunState.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/World.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A director that plays its one sequence (the logo) for a number of updates.
class CLogoDirector : public CHarnessDirectorFlow
{
public:
    // Holds how many more updates the logo keeps playing; CLogoDirector(5) plays through four
    // Update calls and stops on the fifth.
    explicit CLogoDirector(int updates) : m_left(updates) {}
    void Update() override
    {
        // Counts down only while positive, so m_left stops at zero and extra updates leave the
        // sequence finished rather than going negative.
        if (m_left > 0)
            --m_left;
    }
    // The flow waits on this: while it returns true, the first frames keep flight mode and no
    // screen, as the boot test checks.
    bool IsSequencePlaying() const override { return m_left > 0; }

private:
    int m_left;
};

// The gates of a director whose tutorial start is closed: flight begins at the station.
class CCampaignGates : public CHarnessDirector
{
public:
    // Every gate is open except the tutorial start, so StartFlight in the loss tests begins at the
    // station rather than in the tutorial.
    bool IsGateOpen(int gate) const override { return gate != GATE_TUTORIAL_START; }
};

// A bare player-ship object with 100 health, so the loss watches have a ship to lose without the
// real ship's code.
class CStandInShip : public CGameObject
{
public:
    CStandInShip() : CGameObject(OBJECT_PLAYER_SHIP) { m_body.health = 100; }
};

void RegisterStandIns()
{
    RegisterObjectType(OBJECT_STATION, &CreateObjectOf<CStandInStation>);
    RegisterObjectType(OBJECT_PLAYER_SHIP, &CreateObjectOf<CStandInShip>);
}

// Control ids seen by RecordCallback; the exit-warning test clears it just before closing the
// warning and expects it still empty afterwards.
std::vector<int32_t> s_callbackEvents;
void RecordCallback(int32_t, int32_t controlId, int32_t, int32_t)
{
    s_callbackEvents.push_back(controlId);
}

// Lets the 250 ms Escape debounce pass.
void WaitOutEscape(CFrontEndHarness& harness)
{
    // At 40 ms a frame this runs 250 / 40 + 1 = 6 + 1 = 7 frames, 280 ms, so the next press falls
    // outside the debounce; without the +1 it would be 240 ms and still inside it.
    harness.RunFrames(CGameFlow::ESCAPE_DEBOUNCE_MS / 40 + 1);
}
} // namespace

// Before any frame the flow reports flight mode and no screen; with no logo playing, the first
// frame alone moves it to the front end.
TEST(GameFlowBoot, WithoutALogoTheFirstFrameShowsTheMainMenu)
{
    CFrontEndHarness harness;
    CGameFlow& flow = harness.GetFlow();
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_NONE);
    harness.RunFrame();
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FRONT_END);
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_TRUE(GetFrontEndScreen(flow, SCREEN_MAIN_MENU)->GetPage().IsVisible(GetPageId(SCREEN_MAIN_MENU)));
}

TEST(GameFlowBoot, APlayingLogoHoldsTheFrontEndBackUntilItEnds)
{
    CFrontEndHarness harness;
    CLogoDirector logo(5);
    harness.GetFlow().SetDirector(&logo);
    // After four frames the logo still has one update left, so nothing has changed yet.
    harness.RunFrames(4);
    EXPECT_EQ(harness.GetFlow().GetCurrentScreenId(), SCREEN_NONE);
    EXPECT_EQ(harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    // The fifth update ends the logo, and in that same frame the main menu appears.
    harness.RunFrame();
    EXPECT_EQ(harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(harness.GetFlow().GetMode(), GAME_MODE_FRONT_END);
}

// The hub replaces the main menu, and both 17 and SCREEN_CONSTRUCTION_GRID return false and leave
// the hub current.
TEST(GameFlowScreens, SetScreenHidesTheCurrentScreenAndRefusesAnIdWithoutAScreen)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    CGameFlow& flow = harness.GetFlow();
    EXPECT_TRUE(flow.SetScreen(SCREEN_HUB));
    EXPECT_FALSE(GetFrontEndScreen(flow, SCREEN_MAIN_MENU)->GetPage().IsVisible(GetPageId(SCREEN_MAIN_MENU)));
    EXPECT_TRUE(GetFrontEndScreen(flow, SCREEN_HUB)->GetPage().IsVisible(GetPageId(SCREEN_HUB)));
    EXPECT_FALSE(flow.SetScreen(17));
    EXPECT_FALSE(flow.SetScreen(SCREEN_CONSTRUCTION_GRID));
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_HUB);
}

TEST(GameFlowEscape, EachFrontEndScreenGoesBackWhereItShould)
{
    struct SCase
    {
        int from;
        // Only the grav drive reads this flag: set, Escape goes to the hub; clear, it goes to the
        // main menu.
        bool gravDriveLeave;
        int expected;
    };
    const SCase cases[] = {
        {SCREEN_DEAD, false, SCREEN_MAIN_MENU},
        {SCREEN_ZONE_MAP, false, SCREEN_HUB},
        {SCREEN_HUB, false, SCREEN_MAIN_MENU},
        {SCREEN_SHIP_SELECT, false, SCREEN_HUB},
        {SCREEN_SHIP_CONSTRUCT, false, SCREEN_HUB},
        {SCREEN_SAVE, false, SCREEN_MAIN_MENU},
        {SCREEN_LOAD, false, SCREEN_MAIN_MENU},
        {SCREEN_RESEARCH, false, SCREEN_HUB},
        {SCREEN_STORES, false, SCREEN_HUB},
        {SCREEN_STATION, false, SCREEN_HUB},
        {SCREEN_GRAV_DRIVE, true, SCREEN_HUB},
        {SCREEN_GRAV_DRIVE, false, SCREEN_MAIN_MENU},
        {SCREEN_OPTIONS, false, SCREEN_MAIN_MENU},
        {SCREEN_CONTROLS, false, SCREEN_MAIN_MENU},
        {SCREEN_HALL_OF_FAME, false, SCREEN_MAIN_MENU},
    };
    CFrontEndHarness harness;
    harness.RunFrame();
    CGameFlow& flow = harness.GetFlow();
    // One harness serves every row, so each row starts from wherever the last one left the flow;
    // SetScreen puts it on the row's screen first.
    for (const SCase& c : cases)
    {
        // Labels any failure with the screen id it came from.
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(flow.SetScreen(c.from));
        // Set on every row, so the grav drive's true row cannot leak into the rows after it.
        flow.SetGravDriveLeave(c.gravDriveLeave);
        harness.TapKey(Dik::ESCAPE);
        EXPECT_EQ(flow.GetCurrentScreenId(), c.expected);
        // Going back hides the page that was left, not just the current id.
        EXPECT_FALSE(GetFrontEndScreen(flow, c.from)->GetPage().IsVisible(GetPageId(c.from)));
        EXPECT_FALSE(flow.IsExitWarningOpen());
        // Without this wait the next row's Escape would fall inside the 250 ms debounce and be
        // ignored, as the 120 ms test shows.
        WaitOutEscape(harness);
    }
    // The main menu's own answer is the exit warning, worded for leaving the game.
    flow.SetScreen(SCREEN_MAIN_MENU);
    // Here Escape opens the exit warning instead of changing screen, and unlike in flight the game
    // is not paused.
    harness.TapKey(Dik::ESCAPE);
    EXPECT_TRUE(flow.IsExitWarningOpen());
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_FALSE(harness.GetGame().IsPaused());
}

// The second press comes inside the debounce and is dropped, so the flow stays on the main menu;
// only a press after the wait opens the warning.
TEST(GameFlowEscape, TwoEscapes120msApartInTheFrontEndActOnce)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    CGameFlow& flow = harness.GetFlow();
    flow.SetScreen(SCREEN_HALL_OF_FAME);
    harness.TapKey(Dik::ESCAPE); // to the main menu
    harness.RunFrames(2);        // 120 ms after the first press
    harness.TapKey(Dik::ESCAPE); // within the debounce: nothing
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_FALSE(flow.IsExitWarningOpen());
    WaitOutEscape(harness);
    harness.TapKey(Dik::ESCAPE);
    EXPECT_TRUE(flow.IsExitWarningOpen());
}

// In flight the second press inside the debounce neither closes the warning nor opens a second
// popup window.
TEST(GameFlowEscape, TwoEscapes120msApartInFlightOpenOneExitWarning)
{
    CFrontEndHarness harness;
    ASSERT_TRUE(harness.StartFlight());
    CGameFlow& flow = harness.GetFlow();
    harness.TapKey(Dik::ESCAPE);
    harness.RunFrames(2);
    harness.TapKey(Dik::ESCAPE);
    harness.RunFrame();
    EXPECT_TRUE(flow.IsExitWarningOpen());
    EXPECT_EQ(harness.CountWindows(POPUP_WINDOW), 1);
    EXPECT_TRUE(harness.GetGame().IsPaused());
    // The world stands while it is open: the game clock does not move.
    const uint32_t time = harness.GetGame().GetTime();
    harness.RunFrames(10);
    EXPECT_EQ(harness.GetGame().GetTime(), time);
}

TEST(GameFlowEscape, NoExitWarningWhileATextPageShows)
{
    CFrontEndHarness harness;
    ASSERT_TRUE(harness.StartFlight());
    // While a text page shows, Escape is ignored and no warning opens.
    harness.GetWorld().SetTextPageShowing(true);
    harness.TapKey(Dik::ESCAPE);
    EXPECT_FALSE(harness.GetFlow().IsExitWarningOpen());
    harness.GetWorld().SetTextPageShowing(false);
    // The wait keeps the second press outside any debounce the first one may have started.
    WaitOutEscape(harness);
    harness.TapKey(Dik::ESCAPE);
    EXPECT_TRUE(harness.GetFlow().IsExitWarningOpen());
}

TEST(ExitWarning, ClosingPutsBackTheFocusAndCallbackAndUnpauses)
{
    // Each closer here neither quits nor leaves for the main menu, so each must hand back the GUI
    // state exactly as it was.
    const int closers[] = {CExitWarning::EXIT_CANCEL, CExitWarning::EXIT_TEXT, CExitWarning::EXIT_QUOTE_A,
                           CExitWarning::EXIT_QUOTE_B};
    for (int closer : closers)
    {
        SCOPED_TRACE(closer);
        // A fresh harness for each closer, so no state from the previous closer carries over.
        CFrontEndHarness harness;
        ASSERT_TRUE(harness.StartFlight());
        CGuiManager& gui = harness.GetGui();
        // A 50 by 50 window on layer 1 takes the focus and the test's callback, so the test can
        // check that the warning takes both over and gives both back.
        SGuiWindowDesc desc;
        desc.w = desc.h = 50;
        int window = -1;
        ASSERT_TRUE(gui.CreateWindowControl(desc, window));
        gui.AddWindowToLayer(window, 1);
        ASSERT_TRUE(gui.SetFocus(window));
        gui.SetEventCallback(&RecordCallback);

        harness.TapKey(Dik::ESCAPE);
        CGameFlow& flow = harness.GetFlow();
        ASSERT_TRUE(flow.IsExitWarningOpen());
        // While open, the warning has its own callback in place of RecordCallback.
        EXPECT_NE(gui.GetEventCallback(), &RecordCallback);
        EXPECT_TRUE(harness.GetGame().IsPaused());
        // Two different quotes of the sixteen.
        EXPECT_GE(flow.GetQuoteFrame(0), 0);
        EXPECT_LT(flow.GetQuoteFrame(0), CExitWarning::QUOTE_COUNT);
        EXPECT_GE(flow.GetQuoteFrame(1), 0);
        EXPECT_NE(flow.GetQuoteFrame(0), flow.GetQuoteFrame(1));
        EXPECT_TRUE(harness.GetGame().GetQuoteSpriteA().IsVisible());

        // Cleared just before closing, so any event from the close itself would show up here.
        s_callbackEvents.clear();
        harness.Activate(CFrontEndHarness::EXIT_WARNING_OWNER, closer);
        EXPECT_FALSE(flow.IsExitWarningOpen());
        EXPECT_EQ(gui.GetEventCallback(), &RecordCallback);
        EXPECT_EQ(gui.GetFocusHandle(), window);
        EXPECT_FALSE(harness.GetGame().IsPaused());
        EXPECT_FALSE(harness.GetGame().GetQuoteSpriteA().IsVisible());
        EXPECT_FALSE(harness.GetGame().GetQuoteSpriteB().IsVisible());
        // Closing sends no event to the restored callback, and none of these closers asks to quit.
        EXPECT_TRUE(s_callbackEvents.empty());
        EXPECT_FALSE(flow.IsQuitRequested());
        // A frame later the flight goes on and no popup window is left.
        harness.RunFrame();
        EXPECT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
        EXPECT_EQ(harness.CountWindows(POPUP_WINDOW), 0);
    }
}

// Escape held opens the warning once; a new press closes it, on the main menu as in
// flight.
TEST(ExitWarning, EscapeHeldOpensItOnceAndTheNextPressClosesIt)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    CGameFlow& flow = harness.GetFlow();
    ASSERT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    // Held 600 ms, more than twice the debounce: the warning opens once and the held key neither
    // closes it nor opens it again.
    harness.HoldKey(Dik::ESCAPE, 600);
    EXPECT_TRUE(flow.IsExitWarningOpen()) << "held past the debounce it neither closes nor opens again";
    EXPECT_EQ(harness.CountWindows(POPUP_WINDOW), 1);
    harness.RunFrame();
    // A fresh press after the release closes the warning and the main menu stays current.
    harness.TapKey(Dik::ESCAPE);
    EXPECT_FALSE(flow.IsExitWarningOpen());
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(harness.GetFocusId(), 2001) << "the main menu's focus is back";
}

TEST(ExitWarning, QuitEndsTheProgram)
{
    CFrontEndHarness harness;
    ASSERT_TRUE(harness.StartFlight());
    harness.TapKey(Dik::ESCAPE);
    // The quit closer only sets the request flag; the test runs no frame after it.
    harness.Activate(CFrontEndHarness::EXIT_WARNING_OWNER, CExitWarning::EXIT_QUIT);
    EXPECT_TRUE(harness.GetFlow().IsQuitRequested());
}

TEST(ExitWarning, MainMenuLeavesTheFlight)
{
    CFrontEndHarness second;
    ASSERT_TRUE(second.StartFlight());
    second.TapKey(Dik::ESCAPE);
    // Unlike quit, this closer changes mode only on the next frame, and then the run is over and
    // the game is back to ready.
    second.Activate(CFrontEndHarness::EXIT_WARNING_OWNER, CExitWarning::EXIT_TO_MAIN_MENU);
    EXPECT_FALSE(second.GetFlow().IsQuitRequested());
    second.RunFrame();
    EXPECT_EQ(second.GetFlow().GetMode(), GAME_MODE_FRONT_END);
    EXPECT_EQ(second.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(second.GetGame().GetState(), GAME_READY);
    EXPECT_FALSE(second.GetFlow().IsRunActive());
}

// Opened from the main menu with a run active, the same closer ends the run at once, without
// waiting for a frame.
TEST(ExitWarning, FromTheMainMenuTheMainMenuButtonEndsTheRun)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    ASSERT_TRUE(harness.GetWorld().StartLevel());
    harness.GetFlow().SetRunActive(true);
    harness.TapKey(Dik::ESCAPE);
    ASSERT_TRUE(harness.GetFlow().IsExitWarningOpen());
    harness.Activate(CFrontEndHarness::EXIT_WARNING_OWNER, CExitWarning::EXIT_TO_MAIN_MENU);
    EXPECT_EQ(harness.GetGame().GetState(), GAME_READY);
    EXPECT_FALSE(harness.GetFlow().IsRunActive());
    EXPECT_EQ(harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
}

class LossWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandIns();
        m_harness.GetGame().SetDirector(&m_gates);
    }
    // Clears the director so the game holds no pointer to the fixture's gates once the test is
    // over.
    void TearDown() override { m_harness.GetGame().SetDirector(nullptr); }

    // Frames until the dead screen shows (at most `limit`); gives the game time of that
    // frame's start, pausing the game for `pausedFrames` frames first.
    uint32_t RunUntilDead(uint32_t pausedFrames, uint32_t limit)
    {
        CGame& game = m_harness.GetGame();
        // While paused the game clock stands, so these frames push back no deadline; the dead
        // screen must still come at the armed time.
        game.SetPaused(true);
        m_harness.RunFrames(pausedFrames);
        game.SetPaused(false);
        for (uint32_t i = 0; i < limit; ++i)
        {
            // Read before the frame, so the value returned is the start time of the frame that
            // showed the dead screen, which the tests compare with the armed deadline.
            const uint32_t time = game.GetTime();
            m_harness.RunFrame();
            if (m_harness.GetFlow().GetCurrentScreenId() == SCREEN_DEAD)
                return time;
        }
        // 0 when the limit runs out; that never equals a nonzero armed time, so the caller's check
        // fails.
        return 0;
    }

    // A flight in which the escape pod flies alone (else the station carries the ship
    // in): the pod's handle, NO_OBJECT when the flight does not start.
    int32_t StartPodFlight()
    {
        // Setting current ship 0 before spawning makes the pod the only player ship; the frame
        // after the spawn puts it in the world before the handle is used.
        if (!m_harness.StartFlight())
            return NO_OBJECT;
        m_harness.GetGame().GetZones().SetCurrentShip(0);
        const int32_t pod = m_harness.GetFlow().SpawnPlayerShip(0, CVector2D(900, 900));
        m_harness.RunFrame();
        return pod;
    }

    // Declared before the harness, so the gates outlive it.
    CCampaignGates m_gates;
    CFrontEndHarness m_harness;
};

TEST_F(LossWatchTest, TheStationsLossEndsTheRun6000msOfPlayLaterNotCountingPausedFrames)
{
    ASSERT_TRUE(m_harness.StartFlight());
    CGame& game = m_harness.GetGame();
    const int32_t station = game.GetStationHandle();
    ASSERT_NE(game.GetWorld()->GetObject(station), nullptr);
    // The removal is only asked for here; the two frames below finish it and then let the watch
    // see it.
    game.GetWorld()->RemoveObject(station);
    m_harness.RunFrame(); // the removal happens in this frame's world update
    m_harness.RunFrame(); // the watch sees it and arms
    // The deadline in game time, 0 while the watch is not armed.
    const uint32_t armed = m_harness.GetFlow().GetStationLossTime();
    ASSERT_NE(armed, 0u);
    // The watch armed at the start of the frame just run, one 40 ms frame ago; so if that frame
    // began at 1000, GetTime is now 1040 and armed is 1000 + STATION_LOSS_MS.
    EXPECT_EQ(armed, game.GetTime() - 40 + CFlightWatch::STATION_LOSS_MS);
    // Fifty paused frames add no game time, so the dead screen comes in the frame whose start time
    // equals the deadline.
    const uint32_t dead = RunUntilDead(50, 200);
    EXPECT_EQ(dead, armed);
    EXPECT_EQ(m_harness.GetFlow().GetDeathCause(), DEATH_STATION_LOST);
    EXPECT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FRONT_END);
}

// A lost station ends the run at every kind of node of the sample zone 0, normal and
// transfer nodes included; only a station away after a boss fight stops the watch.
TEST_F(LossWatchTest, TheStationsLossCountsAtEveryNodeUnlessItIsAwayAfterABoss)
{
    ASSERT_TRUE(m_harness.StartFlight());
    CGame& game = m_harness.GetGame();
    // A zone manager loaded from ZONE_FILE stands in for the game's own; the game is pointed back
    // at the world's zones at the end so it keeps no pointer to this local.
    CZoneManager zones(game);
    ASSERT_TRUE(zones.Load(ZONE_FILE));
    zones.InitNodeState();
    const CZoneDefinition& zone = *zones.GetZone(0);
    game.SetZones(&zones);
    // The station is removed once; each pass only changes the node and the boss state and checks
    // whether the watch is armed.
    game.GetWorld()->RemoveObject(game.GetStationHandle());
    for (int kind : {0, 1, 2, 4})
    {
        int node = 0;
        // Finds the first node of the wanted kind by a linear scan; reaching GetNodeCount means
        // the zone has no such node.
        while (node < zone.m_map.GetNodeCount() && zone.m_map.GetKind(node) != kind)
            ++node;
        ASSERT_LT(node, zone.m_map.GetNodeCount()) << "the sample zone 0 has a node of kind " << kind;
        ASSERT_TRUE(zones.SetCurrentNode(node));
        for (const bool away : {false, true})
        {
            // Away after the boss must disarm the watch and beaten must arm it again, so each pass
            // checks that arming both starts and clears with the state.
            game.GetRun().bossState = away ? BOSS_STATE_STATION_AWAY : BOSS_STATE_BEATEN;
            // Two frames, as in the first station test, give the watch time to see the new node
            // and state.
            m_harness.RunFrames(2);
            EXPECT_EQ(m_harness.GetFlow().GetStationLossTime() != 0, !away) << "node kind " << kind << " away " << away;
        }
    }
    game.SetZones(&m_harness.GetWorld().GetZones());
}

TEST_F(LossWatchTest, TheEscapePodsLossEndsTheRun3000msLater)
{
    const int32_t ship = StartPodFlight();
    ASSERT_NE(ship, NO_OBJECT);
    CGame& game = m_harness.GetGame();
    game.GetWorld()->RemoveObject(ship);
    m_harness.RunFrames(2);
    const uint32_t armed = m_harness.GetFlow().GetShipLossTime();
    ASSERT_NE(armed, 0u);
    // Twenty paused frames first; the pod's deadline must not move for them either.
    EXPECT_EQ(RunUntilDead(20, 200), armed);
    EXPECT_EQ(m_harness.GetFlow().GetDeathCause(), DEATH_SHIP_LOST);
}

// The dead screen's ending, as the real director plays it: it covers the game, rests the
// GUI's keyboard while it plays, and flushes the controls at its start and its end.
class CEndingGates : public CCampaignGates
{
public:
    bool IsGateOpen(int gate) const override
    {
        // Closes only the GUI keyboard gate, and only while covering; every other gate is decided
        // as in the campaign gates.
        return (gate != GATE_GUI_KEYBOARD || !covering) && CCampaignGates::IsGateOpen(gate);
    }
    bool covering = false;
};

class HeldKeyTest : public LossWatchTest
{
protected:
    // Fire, the first action: the GUI's select as well.
    static constexpr int KEY_FIRE = 0x10;

    // Installs the ending gates after the base SetUp, replacing the campaign gates on the game.
    void SetUp() override
    {
        LossWatchTest::SetUp();
        m_harness.GetGame().SetDirector(&m_ending);
    }
    void Cover(bool covering)
    {
        // Toggles the GUI keyboard gate and flushes the controls at the current frame, as the
        // ending does when it starts and ends.
        m_ending.covering = covering;
        CGame& game = m_harness.GetGame();
        game.GetControls().Flush(game.GetFrameCount());
    }

    CEndingGates m_ending;
};

// Fire held on as the escape pod is lost, through the ending and its flushes, does not
// take the dead screen's Continue when the ending is over; a new press does.
TEST_F(HeldKeyTest, FireHeldAsThePodIsLostLeavesTheDeadScreenAlone)
{
    const int32_t pod = StartPodFlight();
    ASSERT_NE(pod, NO_OBJECT);
    CGame& game = m_harness.GetGame();
    // Fire goes down five frames before the pod is lost and stays down through the ending.
    m_harness.PressKey(KEY_FIRE);
    m_harness.RunFrames(5);
    game.GetWorld()->RemoveObject(pod);
    // Runs until the pod's loss brings the dead screen, at most 200 frames.
    for (int frame = 0; frame < 200 && m_harness.GetFlow().GetCurrentScreenId() != SCREEN_DEAD; ++frame)
        m_harness.RunFrame();
    ASSERT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_DEAD);
    // The ending covers the screen for 20 frames, flushing at both ends, then 20 more frames run
    // uncovered.
    Cover(true);
    m_harness.RunFrames(20);
    Cover(false);
    m_harness.RunFrames(20);
    // With fire still held, Continue has the focus but is not taken, so the flow stays on the dead
    // screen.
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_DEAD);
    EXPECT_EQ(m_harness.GetFocusId(), CDeadScreen::CONTINUE);
    // Only after a release and a fresh 120 ms press does Continue act and lead back to the main
    // menu.
    m_harness.ReleaseKey(KEY_FIRE);
    m_harness.RunFrame();
    m_harness.HoldKey(KEY_FIRE, 120);
    m_harness.RunFrame();
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
}

TEST_F(LossWatchTest, ALostShipAboveThePodGivesWayToThePodAtOnce)
{
    ASSERT_TRUE(m_harness.StartFlight());
    CGame& game = m_harness.GetGame();
    // Ship 2 is made current and spawned, then moved to (1200, 800) so the pod's position can be
    // told from the spawn point.
    game.GetZones().SetCurrentShip(2);
    const int32_t ship = m_harness.GetFlow().SpawnPlayerShip(2, CVector2D(900, 900));
    game.GetWorld()->GetObject(ship)->SetPosition(CVector2D(1200, 800));
    m_harness.RunFrame();
    game.GetWorld()->RemoveObject(ship);
    m_harness.RunFrames(2);
    // The lost ship is replaced at once by a new pod at its x of 1200: the current ship becomes 0,
    // no ship loss is armed, and 100 frames later the flight goes on.
    const int32_t pod = game.GetPlayerShipHandle();
    EXPECT_NE(pod, ship);
    ASSERT_NE(game.GetWorld()->GetObject(pod), nullptr);
    EXPECT_EQ(game.GetZones().GetCurrentShip(), 0);
    EXPECT_FLOAT_EQ(game.GetWorld()->GetObject(pod)->GetPosition().x, 1200.0f);
    EXPECT_EQ(m_harness.GetFlow().GetShipLossTime(), 0u);
    m_harness.RunFrames(100);
    EXPECT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
}

TEST_F(LossWatchTest, NoShipNoStationNothingToLose)
{
    // Flight without a station made and without a ship (a campaign flight whose
    // station cannot be made): no watch ends it.
    RegisterObjectType(OBJECT_STATION, nullptr);
    ASSERT_TRUE(m_harness.StartFlight());
    // 300 frames are 12000 ms of game time, twice the 6000 ms station deadline, yet no watch arms.
    m_harness.RunFrames(300);
    EXPECT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    EXPECT_EQ(m_harness.GetFlow().GetStationLossTime(), 0u);
}

TEST(GameFlowStart, TheTutorialStartsInTheSparrowAtThreeTenthsOfItsHull)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    CGameFlow& flow = harness.GetFlow();
    // Starts the run, then sets the tutorial stage and flight mode; the flight begins on the next
    // frame.
    ASSERT_TRUE(flow.StartNewGame()); // the sample level, its ships and designs
    flow.GetDirector().SetProgressStage(STAGE_TUTORIAL);
    flow.SetMode(GAME_MODE_FLIGHT);
    harness.RunFrame();
    ASSERT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
    CGame& game = harness.GetGame();
    const CGameObject* ship = game.GetWorld()->GetObject(game.GetPlayerShipHandle());
    // The ship must be a CPlayerShip, not some other object type.
    ASSERT_NE(dynamic_cast<const CPlayerShip*>(ship), nullptr);
    // The sample Sparrow's hull holds 120: 0.3 x 120 = 36.
    EXPECT_EQ(ship->GetBody().health, 36);
    // The campaign's stored hull at index 1 holds the same 36 as the ship's body.
    EXPECT_EQ(flow.GetCampaign().GetStoredHull(1), 36);
    EXPECT_EQ(game.GetCamera().GetFollowed(), game.GetPlayerShipHandle());
    // The camera follows the new ship and the tutorial makes no station.
    EXPECT_EQ(game.GetStationHandle(), NO_OBJECT);
}

namespace
{
// A director at the tutorial's research step.
class CResearchStepDirector : public CHarnessDirectorFlow
{
public:
    // Step 10 is reported on every call, so the flow always sees this one step.
    int GetTutorialStep() const override { return 10; }
};
} // namespace

TEST(GameFlowStart, TheTutorialsResearchStepRaisesTheStocksToTheFourthHullsPrice)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    CGameFlow& flow = harness.GetFlow();
    ASSERT_TRUE(flow.StartNewGame());
    CResearchStepDirector director;
    flow.SetDirector(&director);
    CCampaignFlowLink& campaign = flow.GetCampaign();
    // Against the price of 120, 4 and 1: 30 is raised to 120, 9 stays since it already covers 4,
    // and 0 is raised to 1.
    campaign.SetGemStock(GEM_NORMAL, 30);
    campaign.SetGemStock(GEM_RARE, 9);
    campaign.SetGemStock(GEM_VERY_RARE, 0);
    // One frame in flight and one back in the front end; the return lands on the research screen
    // with the stocks raised.
    flow.SetMode(GAME_MODE_FLIGHT);
    harness.RunFrame();
    flow.SetMode(GAME_MODE_FRONT_END);
    harness.RunFrame();
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_RESEARCH);
    // The sample Bulwark hull (the fourth) costs 120, 4 and 1: raised to, never lowered.
    EXPECT_EQ(campaign.GetGemStock(GEM_NORMAL), 120);
    EXPECT_EQ(campaign.GetGemStock(GEM_RARE), 9);
    EXPECT_EQ(campaign.GetGemStock(GEM_VERY_RARE), 1);
    // The local director is destroyed before the harness, so the flow must drop its pointer first.
    flow.SetDirector(nullptr);
}

// With a run active, Escape on the dead screen goes to the main menu, ends the run and sets the
// game back to ready, all without a frame in between.
TEST(GameFlowEscape, EscapeOnTheDeadScreenEndsTheLostRunAsItsButtonDoes)
{
    CFrontEndHarness harness;
    harness.RunFrame();
    ASSERT_TRUE(harness.GetWorld().StartLevel());
    CGameFlow& flow = harness.GetFlow();
    flow.SetRunActive(true);
    flow.SetScreen(SCREEN_DEAD);
    harness.TapKey(Dik::ESCAPE);
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_FALSE(flow.IsRunActive());
    EXPECT_EQ(harness.GetGame().GetState(), GAME_READY);
}
