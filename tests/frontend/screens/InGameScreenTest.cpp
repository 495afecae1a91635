// The in-game menu over a flight of the sample level: its ships as the level's
// designs give them, their hulls in percent, repairs paid in gems, an empty slot
// that does nothing, and leaving for flight. The score page opens once a run. Once
// the station calls for attention, launch leaves the node with the station.

#include "frontend/flow/GameFlow.h"
#include "frontend/screens/InGameScreen.h"
#include "frontend/screens/WebPages.h"
#include "platform/input/DikCodes.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "tests/support/ships/StandInStation.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class InGameScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness.RunFrame();
        CGameFlow& flow = m_harness.GetFlow();
        ASSERT_TRUE(flow.StartNewGame()); // the sample level and its four designs
        flow.GetDirector().SetProgressStage(STAGE_TUTORIAL);
        flow.SetMode(GAME_MODE_FLIGHT);
        m_harness.RunFrame();
        ASSERT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
        // The tutorial's Sparrow stands at 36 of 120; the Dart (80) has 20 stored.
        flow.GetCampaign().SetStoredHull(2, 20);
        ASSERT_TRUE(m_harness.GetGame().GetHud().IsVisible());
        flow.SetMode(GAME_MODE_IN_GAME_MENU);
        m_harness.WaitForInputGate();
    }
    const CScreenLayout& Page() { return GetFrontEndScreen(m_harness.GetFlow(), SCREEN_IN_GAME)->GetPage(); }
    void Press(int controlId) { m_harness.Activate(SCREEN_IN_GAME, controlId); }

    CFrontEndHarness m_harness;
};

// What the menu asks of the director at a beaten boss node.
class CChatRecordingDirector : public CHarnessDirectorFlow
{
public:
    bool HasChatPage() const override { return m_chatPage != -1; }
    void StartChatPage(int page) override { m_chatPage = page; }

    int m_chatPage = -1;
};

// A campaign's flight at a node: the station has warped in and holds the ship, the
// in-game menu is open.
class LeavingANodeTest : public ::testing::Test
{
protected:
    LeavingANodeTest() { RegisterObjectType(OBJECT_STATION, &CreateObjectOf<CWarpingStandInStation>); }
    ~LeavingANodeTest() override
    {
        m_harness.GetFlow().SetDirector(nullptr);
        RegisterObjectType(OBJECT_STATION, nullptr);
    }
    void SetUp() override
    {
        m_harness.RunFrame();
        CGameFlow& flow = m_harness.GetFlow();
        flow.SetDirector(&m_director);
        ASSERT_TRUE(flow.StartNewGame());
        m_director.SetProgressStage(STAGE_CAMPAIGN);
        flow.SetMode(GAME_MODE_FLIGHT);
        m_harness.RunFrame();
        ASSERT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
        ASSERT_NE(Station(), nullptr);
        // The station's arrival runs to its end.
        for (int i = 0; i < 400 && Game().GetWorld()->GetActiveWarpCount() > 0; ++i)
            m_harness.RunFrame();
        ASSERT_EQ(Game().GetWorld()->GetActiveWarpCount(), 0);
        ASSERT_EQ(Station()->GetInfo().warpState, WARP_NONE);
        // It holds the ship and calls for attention.
        Station()->m_holds = true;
        Station()->m_attention = true;
        m_ship = Game().GetPlayerShipHandle();
        flow.SetMode(GAME_MODE_IN_GAME_MENU);
        m_harness.WaitForInputGate();
        ASSERT_EQ(flow.GetCurrentScreenId(), SCREEN_IN_GAME);
    }
    CGame& Game() { return m_harness.GetGame(); }
    CStandInStation* Station() { return FindStandInStation(Game()); }
    void Press(int controlId) { m_harness.Activate(SCREEN_IN_GAME, controlId); }

    CFrontEndHarness m_harness;
    CChatRecordingDirector m_director;
    int32_t m_ship = NO_OBJECT;
};

std::vector<std::string> s_opened;
bool RecordOpen(const char* address)
{
    s_opened.push_back(address);
    return true;
}
} // namespace

TEST_F(InGameScreenTest, ShipsShowTheirHullsAndAnEmptySlotDoesNothing)
{
    ASSERT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_IN_GAME);
    EXPECT_FALSE(m_harness.GetGame().IsPaused());
    const CScreenLayout& page = Page();
    // 36 of 120 is 30%; 20 of 80 is 25%; the Bulwark has nothing stored.
    EXPECT_EQ(page.GetText(CInGameScreen::FIRST_HULL), u"30%");
    EXPECT_EQ(page.GetText(CInGameScreen::FIRST_HULL + 1), u"25%");
    EXPECT_EQ(page.GetText(CInGameScreen::FIRST_HULL + 2), u"0%");
    EXPECT_EQ(page.GetText(CInGameScreen::FIRST_HULL + 3), u"...");
    EXPECT_EQ(page.GetText(CInGameScreen::FIRST_SHIP + 1), u"Dart");
    EXPECT_FALSE(page.IsEnabled(CInGameScreen::FIRST_SHIP + 3));
    EXPECT_FALSE(page.IsEnabled(CInGameScreen::FIRST_REPAIR + 3));
    // The current ship's button has the focus.
    EXPECT_EQ(m_harness.GetFocusId(), CInGameScreen::FIRST_SHIP);
    Press(CInGameScreen::FIRST_SHIP + 3);
    Press(CInGameScreen::FIRST_REPAIR + 3);
    EXPECT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_IN_GAME_MENU);
}

// The flight's HUD is drawn after the GUI: it rests while the menu is open and comes
// back with the flight.
TEST_F(InGameScreenTest, TheHudRestsUnderTheMenuAndComesBackInFlight)
{
    CHudLink& hud = m_harness.GetGame().GetHud();
    EXPECT_FALSE(hud.IsVisible());
    Press(CInGameScreen::FIRST_SHIP);
    ASSERT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    EXPECT_TRUE(hud.IsVisible());
    m_harness.GetFlow().SetMode(GAME_MODE_IN_GAME_MENU);
    m_harness.RunFrame();
    EXPECT_FALSE(hud.IsVisible());
}

TEST_F(InGameScreenTest, ARepairIsPaidInGemsAndNothingWithoutThem)
{
    CCampaignFlowLink& campaign = m_harness.GetFlow().GetCampaign();
    Press(CInGameScreen::FIRST_REPAIR); // no gems: nothing
    EXPECT_EQ(campaign.GetStoredHull(1), 36);
    campaign.SetGemStock(GEM_NORMAL, 5);
    // A tenth of 120 is 12 missing at most, for 1 gem: 36 + 10.
    Press(CInGameScreen::FIRST_REPAIR);
    EXPECT_EQ(campaign.GetStoredHull(1), 46);
    EXPECT_EQ(campaign.GetGemStock(GEM_NORMAL), 4);
    EXPECT_EQ(Page().GetText(CInGameScreen::FIRST_HULL), u"38%");
}

TEST_F(InGameScreenTest, ChoosingAShipFliesIt)
{
    Press(CInGameScreen::FIRST_SHIP + 1);
    EXPECT_EQ(m_harness.GetGame().GetZones().GetCurrentShip(), 2);
    EXPECT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    EXPECT_FALSE(Page().IsVisible(GetPageId(SCREEN_IN_GAME)));
}

TEST_F(LeavingANodeTest, LaunchWithTheStationsAttentionWarpsItOutWithTheShipAndShowsTheZoneMap)
{
    CGameFlow& flow = m_harness.GetFlow();
    CHarnessZones& zones = m_harness.GetWorld().GetZones();
    EXPECT_TRUE(GetFrontEndScreen(m_harness.GetFlow(), SCREEN_IN_GAME)->GetPage().IsEnabled(CInGameScreen::LAUNCH));
    Press(CInGameScreen::LAUNCH);
    // The menu closes; the ship stays aboard (no launch, no new ship) and the station
    // leaves with it.
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_NONE);
    ASSERT_NE(Station(), nullptr);
    EXPECT_EQ(Station()->m_launches, 0);
    EXPECT_TRUE(Station()->m_holds);
    EXPECT_EQ(Game().GetPlayerShipHandle(), m_ship);
    EXPECT_EQ(Station()->GetInfo().warpState, WARP_OUT);
    EXPECT_EQ(Game().GetWorld()->GetActiveWarpCount(), 1);
    EXPECT_EQ(zones.m_nodesStored, 0);

    // The departure's 8 s are 200 frames; then the front end shows the zone map, with
    // the node stored and the zone's fixed resources checked once.
    int frames = 0;
    int launches = 0;
    while (frames < 400 && flow.GetMode() != GAME_MODE_FRONT_END)
    {
        m_harness.RunFrame();
        ++frames;
        if (const CStandInStation* station = Station())
            launches = station->m_launches;
    }
    ASSERT_EQ(flow.GetMode(), GAME_MODE_FRONT_END) << "after " << frames << " frames";
    EXPECT_GE(frames, 195);
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_ZONE_MAP);
    EXPECT_EQ(zones.m_nodesStored, 1);
    EXPECT_EQ(zones.m_fixedResourceChecks, 1);
    EXPECT_EQ(Station(), nullptr);
    EXPECT_EQ(launches, 0);
}

// Where the jump is not to be made, the menu goes back to flight as before: the
// station launches a ship made for the flight, and stays.
TEST_F(LeavingANodeTest, WithoutTheJumpTheMenuReturnsToFlightOrWaitsForTheBoss)
{
    struct SCase
    {
        const char* what;
        int control;
        bool attention;
        bool bossNode;
        bool bossBeaten;
        bool bossPresent;
        bool launches;
    };
    const SCase cases[] = {
        {"a ship button with the attention set", CInGameScreen::FIRST_SHIP, true, false, false, false, true},
        {"launch without the attention (a tutorial's launch)", CInGameScreen::LAUNCH, false, false, false, false, true},
        {"launch while a boss is present", CInGameScreen::LAUNCH, true, true, false, true, true},
        {"launch at a beaten boss node: its chat first", CInGameScreen::LAUNCH, true, true, true, false, false},
    };
    CGameFlow& flow = m_harness.GetFlow();
    CHarnessZones& zones = m_harness.GetWorld().GetZones();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Station(), nullptr);
        Station()->m_holds = true;
        Station()->m_launches = 0;
        Station()->m_attention = c.attention;
        m_director.m_chatPage = -1;
        zones.m_atBossNode = c.bossNode;
        zones.m_bossBeaten = c.bossBeaten;
        Game().GetRun().bossPresent = c.bossPresent;
        if (flow.GetMode() != GAME_MODE_IN_GAME_MENU)
        {
            flow.SetMode(GAME_MODE_IN_GAME_MENU);
            m_harness.WaitForInputGate();
        }
        Press(c.control);
        ASSERT_NE(Station(), nullptr);
        EXPECT_EQ(Station()->GetInfo().warpState, WARP_NONE);
        EXPECT_EQ(Game().GetWorld()->GetActiveWarpCount(), 0);
        EXPECT_EQ(Station()->m_launches, c.launches ? 1 : 0);
        EXPECT_EQ(flow.GetMode(), c.launches ? GAME_MODE_FLIGHT : GAME_MODE_IN_GAME_MENU);
        EXPECT_EQ(m_director.m_chatPage, c.launches ? -1 : 64);
        m_harness.RunFrame();
    }
    EXPECT_EQ(zones.m_nodesStored, 0);
}

// What opens or shuts launch may change while the menu is open (the world stands
// still, but the tutorial's steps go on): the button follows at the next frame.
// Docked in the escape pod (design 0) before the station calls, launch unlit: the
// first ship takes the focus, and Return flies it.
TEST_F(LeavingANodeTest, DockedInTheEscapePodTheFirstShipHasTheFocusForTheKeys)
{
    CGameFlow& flow = m_harness.GetFlow();
    Station()->m_attention = false;
    flow.SetMode(GAME_MODE_FLIGHT);
    m_harness.RunFrame();
    Game().GetZones().SetCurrentShip(0);
    flow.SetMode(GAME_MODE_IN_GAME_MENU);
    m_harness.WaitForInputGate();
    ASSERT_FALSE(GetFrontEndScreen(m_harness.GetFlow(), SCREEN_IN_GAME)->GetPage().IsEnabled(CInGameScreen::LAUNCH));
    EXPECT_EQ(m_harness.GetFocusId(), CInGameScreen::FIRST_SHIP);
    m_harness.TapKey(Dik::RETURN);
    m_harness.RunFrames(2);
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
    EXPECT_EQ(Game().GetZones().GetCurrentShip(), 1);
}

// Down held to back into the port is no press for the menu the dock opens: its focus
// stays on the first ship until Down is pressed again.
TEST_F(LeavingANodeTest, ThrustHeldAsTheShipDocksLeavesTheMenusFocus)
{
    CGameFlow& flow = m_harness.GetFlow();
    flow.SetMode(GAME_MODE_FLIGHT);
    m_harness.RunFrame();
    m_harness.PressKey(Dik::DOWN);
    m_harness.RunFrames(3);
    flow.SetMode(GAME_MODE_IN_GAME_MENU);
    m_harness.RunFrames(10);
    EXPECT_EQ(m_harness.GetFocusId(), CInGameScreen::FIRST_SHIP);
    m_harness.ReleaseKey(Dik::DOWN);
    m_harness.RunFrame();
    EXPECT_EQ(m_harness.GetFocusId(), CInGameScreen::FIRST_SHIP);
    m_harness.HoldKey(Dik::DOWN, 120);
    m_harness.RunFrame();
    EXPECT_NE(m_harness.GetFocusId(), CInGameScreen::FIRST_SHIP);
}

// The keys from the station's repair button down to Launch: unlit, Launch is not
// skipped for the first ship below it (whose Return would launch a ship), Down stays
// where it is; lit, Down reaches it.
TEST_F(LeavingANodeTest, DownFromTheStationsRepairNeverSkipsAnUnlitLaunch)
{
    CGameFlow& flow = m_harness.GetFlow();
    // A player's press, and its key up seen.
    auto press = [&](int key) {
        m_harness.HoldKey(key, 130);
        m_harness.RunFrame();
    };
    const CScreenLayout& page = GetFrontEndScreen(flow, SCREEN_IN_GAME)->GetPage();
    Station()->m_attention = false;
    m_harness.RunFrame();
    ASSERT_FALSE(page.IsEnabled(CInGameScreen::LAUNCH));
    ASSERT_EQ(m_harness.GetFocusId(), CInGameScreen::FIRST_SHIP);
    // Right to the first repair button, Down past the three others (the empty slot's
    // is skipped) to the station's.
    press(Dik::RIGHT);
    for (int i = 0; i < 3 && m_harness.GetFocusId() != CInGameScreen::STATION_REPAIR; ++i)
        press(Dik::DOWN);
    ASSERT_EQ(m_harness.GetFocusId(), CInGameScreen::STATION_REPAIR);

    press(Dik::DOWN);
    EXPECT_EQ(m_harness.GetFocusId(), CInGameScreen::STATION_REPAIR);
    press(Dik::RETURN);
    m_harness.RunFrame();
    EXPECT_EQ(flow.GetMode(), GAME_MODE_IN_GAME_MENU);
    EXPECT_EQ(Station()->m_launches, 0);

    Station()->m_attention = true;
    m_harness.RunFrame();
    press(Dik::DOWN);
    EXPECT_EQ(m_harness.GetFocusId(), CInGameScreen::LAUNCH);
}

TEST_F(LeavingANodeTest, LaunchFollowsItsRuleWhileTheMenuIsOpen)
{
    struct SCase
    {
        const char* what;
        bool attention;
        int step;
        bool enabled;
    };
    const SCase cases[] = {
        {"the station calls for attention", true, -1, true},  {"the call ends", false, -1, false},
        {"a launching step of the tutorial", false, 8, true}, {"a step that does not launch", false, 22, false},
        {"step 9 with the attention set", true, 9, false},    {"step 10", false, 10, true},
    };
    CGameFlow& flow = m_harness.GetFlow();
    const CScreenLayout& page = GetFrontEndScreen(flow, SCREEN_IN_GAME)->GetPage();
    Station()->m_attention = false;
    m_harness.RunFrame();
    EXPECT_FALSE(page.IsEnabled(CInGameScreen::LAUNCH));
    for (const SCase& c : cases)
    {
        Station()->m_attention = c.attention;
        m_director.SetTutorialStep(c.step);
        m_harness.RunFrame();
        ASSERT_EQ(flow.GetMode(), GAME_MODE_IN_GAME_MENU) << c.what;
        EXPECT_EQ(page.IsEnabled(CInGameScreen::LAUNCH), c.enabled) << c.what;
    }
}

TEST(ScorePage, OpensOnceARunWithTheCodeInCapitals)
{
    s_opened.clear();
    SetWebPageOpener(&RecordOpen);
    ResetScoreSubmission();
    EXPECT_TRUE(SubmitScoreOnline("00ab12cd", "https://scores.invalid/post"));
    EXPECT_FALSE(SubmitScoreOnline("ffff", "https://scores.invalid/post"));
    ASSERT_EQ(s_opened.size(), 1u);
    EXPECT_EQ(s_opened[0], "https://scores.invalid/post?score=00AB12CD&exe=1");
    SetWebPageOpener(nullptr);
    ResetScoreSubmission();
}
