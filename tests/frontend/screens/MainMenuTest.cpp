// The main menu: the pilot's name, the difficulty in the name popup, a new game with
// and without the tutorial, the quit confirmation, the hidden direct start.

#include "frontend/flow/GameFlow.h"
#include "frontend/screens/DeadScreen.h"
#include "frontend/layouts/ScreenLayout.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/WebPages.h"
#include "platform/input/DikCodes.h"
#include "presentation/fonts/Font.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiTextBox.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectFactory.h"
#include "world/links/ZoneLink.h"

#include <gtest/gtest.h>

namespace
{
// A campaign whose first play is over, so that the tutorial may be skipped.
class CPlayedCampaign : public CHarnessCampaignFlow
{
public:
    bool IsFirstPlay() const override { return false; }
    int32_t GetBestSurvivalScore(int) const override { return m_bestSurvival; }
    int32_t m_bestSurvival = 0;
};

// The zone manager's side of a new game, as far as the menu drives it.
class CRecordingZones : public CHarnessZones
{
public:
    CRecordingZones() { m_zone = -1; }
    void SetCurrentZone(int zone) override { m_zone = zone; }
    void InitNodeState() override { ++m_nodeStates; }
    void AdvanceZoneClock(uint32_t ms) override { m_clock += ms; }
    bool IsSavingAllowed() const override { return m_savingAllowed; }
    int m_nodeStates = 0;
    bool m_savingAllowed = false;
};

class CStandInShip : public CGameObject
{
public:
    CStandInShip() : CGameObject(OBJECT_PLAYER_SHIP) { m_body.health = 100; }
};

class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterObjectType(OBJECT_PLAYER_SHIP, &CreateObjectOf<CStandInShip>);
        m_harness.GetFlow().SetCampaign(&m_campaign);
        m_harness.GetGame().SetZones(&m_zones);
        m_harness.RunFrame();
        m_harness.WaitForInputGate();
    }
    void TearDown() override { m_harness.GetGame().SetZones(nullptr); }

    void Press(int controlId) { m_harness.Activate(SCREEN_MAIN_MENU, controlId); }
    CMainMenuScreen& Menu() { return *static_cast<CMainMenuScreen*>(m_harness.GetFlow().GetScreen(SCREEN_MAIN_MENU)); }
    // Frames until the flow leaves the main menu (at most 20).
    void RunNewGame()
    {
        for (int i = 0; i < 20 && m_harness.GetFlow().GetCurrentScreenId() == SCREEN_MAIN_MENU; ++i)
            m_harness.RunFrame();
        m_harness.RunFrame();
    }

    CPlayedCampaign m_campaign;
    CRecordingZones m_zones;
    CFrontEndHarness m_harness;
};
} // namespace

TEST(MainMenuName, ThePilotsNameIsTheTypedTextCutToEightOrHalvern)
{
    struct SCase
    {
        const char* typed;
        const char* name;
    };
    const SCase cases[] = {
        {"", "HALVERN"},    {"        ", "HALVERN"},  {"ALICE   ", "ALICE"}, {"ABCDEFGHIJ", "ABCDEFGH"},
        {"  BO    ", "BO"}, {"12345678", "12345678"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CMainMenuScreen::MakePilotName(c.typed), c.name) << '"' << c.typed << '"';
}

TEST_F(MainMenuTest, TheDifficultyCyclesAndCancelPutsBackTheOneBeforeThePopup)
{
    m_campaign.SetDifficulty(2);
    m_harness.GetFlow().SetScreen(SCREEN_HUB);
    m_harness.GetFlow().SetScreen(SCREEN_MAIN_MENU); // notes difficulty 2
    m_harness.WaitForInputGate();
    Press(CMainMenuScreen::NEW_GAME);
    ASSERT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NAME);
    EXPECT_EQ(m_campaign.GetDifficulty(), 1);
    const int expected[] = {2, 0, 1, 2};
    for (int difficulty : expected)
    {
        Press(CMainMenuScreen::DIFFICULTY_CYCLE);
        EXPECT_EQ(m_campaign.GetDifficulty(), difficulty);
    }
    Press(CMainMenuScreen::POPUP_CLOSE);
    EXPECT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NONE);
    EXPECT_EQ(m_campaign.GetDifficulty(), 2);
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
}

// Escape closes a popup as its close button does, the name popup with its edit box
// focused included; with no popup open it brings the exit warning.
TEST_F(MainMenuTest, EscapeClosesAPopupBeforeItOffersToLeave)
{
    CGameFlow& flow = m_harness.GetFlow();
    for (int button : {CMainMenuScreen::NEW_GAME, CMainMenuScreen::SURVIVAL, CMainMenuScreen::QUICK_ACTION})
    {
        SCOPED_TRACE(button);
        Press(button);
        ASSERT_NE(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NONE);
        m_harness.TapKey(Dik::ESCAPE);
        m_harness.RunFrames(2);
        EXPECT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NONE);
        EXPECT_FALSE(flow.IsExitWarningOpen());
        EXPECT_EQ(m_harness.GetFocusId(), button);
        m_harness.RunFrames(10); // Escape acts once in 250 ms
    }
    EXPECT_FALSE(m_harness.GetGame().GetRun().survival);
    m_harness.TapKey(Dik::ESCAPE);
    m_harness.RunFrames(2);
    EXPECT_TRUE(flow.IsExitWarningOpen());
}

// A key acts once on the name box, however long it is held: the box takes Down and
// Return from the window's key event while it holds the keyboard, and the controls'
// action of the same press, seen once the box has let the keyboard go, must not act
// again where the focus went.
TEST_F(MainMenuTest, AKeyOnTheNameBoxActsOnceHoweverLongItIsHeld)
{
    struct SCase
    {
        int key;
        int focusAfter;
    };
    const SCase cases[] = {
        {Dik::DOWN, CMainMenuScreen::DIFFICULTY_CYCLE},      // not on to the tutorial button
        {Dik::RETURN, CMainMenuScreen::START_WITH_TUTORIAL}, // the name taken, no game started
    };
    for (uint32_t hold : {30u, 120u, 400u})
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " held " << hold << " ms");
            Press(CMainMenuScreen::NEW_GAME);
            m_harness.WaitForInputGate();
            ASSERT_EQ(m_harness.GetFocusId(), CMainMenuScreen::NAME_EDIT);
            m_harness.HoldKey(c.key, hold);
            m_harness.RunFrames(3);
            EXPECT_EQ(m_harness.GetFocusId(), c.focusAfter);
            EXPECT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NAME);
            EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
            Press(CMainMenuScreen::POPUP_CLOSE);
            m_harness.RunFrames(2);
        }
}

TEST_F(MainMenuTest, ANewGameWithoutTheTutorialGivesTheStartingGemsAndGoesToTheHub)
{
    Press(CMainMenuScreen::NEW_GAME);
    Press(CMainMenuScreen::START_WITHOUT_TUTORIAL);
    RunNewGame();
    CGameFlow& flow = m_harness.GetFlow();
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_HUB);
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FRONT_END);
    EXPECT_TRUE(flow.IsRunActive());
    EXPECT_EQ(m_harness.GetGame().GetState(), GAME_LEVEL_RUNNING);
    EXPECT_EQ(m_campaign.GetGemStock(GEM_NORMAL), 25);
    EXPECT_EQ(m_campaign.GetGemStock(GEM_RARE), 12);
    EXPECT_EQ(m_campaign.GetGemStock(GEM_VERY_RARE), 6);
    EXPECT_EQ(flow.GetDirector().GetProgressStage(), STAGE_CAMPAIGN);
    EXPECT_STREQ(m_zones.GetPilotName(), "HALVERN");
    EXPECT_EQ(m_zones.m_zone, 0);
    EXPECT_EQ(m_zones.m_nodeStates, 1);
    EXPECT_EQ(m_zones.m_clock, 360000u);
    EXPECT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NONE);
}

TEST_F(MainMenuTest, ANewGameWithTheTutorialFliesFromStepZero)
{
    m_harness.GetFlow().GetDirector().SetProgressStage(STAGE_CAMPAIGN_OVER);
    Press(CMainMenuScreen::NEW_GAME);
    Press(CMainMenuScreen::START_WITH_TUTORIAL);
    RunNewGame();
    CGameFlow& flow = m_harness.GetFlow();
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
    EXPECT_EQ(flow.GetDirector().GetProgressStage(), STAGE_TUTORIAL);
    EXPECT_EQ(flow.GetDirector().GetTutorialStep(), 0);
    // The tutorial starts with the ship, not the station; no gems are given.
    EXPECT_NE(m_harness.GetGame().GetWorld()->GetObject(m_harness.GetGame().GetPlayerShipHandle()), nullptr);
    EXPECT_EQ(m_harness.GetGame().GetStationHandle(), NO_OBJECT);
    EXPECT_EQ(m_campaign.GetGemStock(GEM_NORMAL), 0);
    // Only the in-game menu is left of the screens.
    EXPECT_EQ(flow.GetScreen(SCREEN_MAIN_MENU), nullptr);
    EXPECT_NE(flow.GetScreen(SCREEN_IN_GAME), nullptr);
}

// A game left in flight school cannot be saved: a save keeps no tutorial step, so it
// would load as a game with neither lessons nor the campaign's chats.
TEST_F(MainMenuTest, SaveIsOffWhileFlightSchoolRuns)
{
    CGameFlow& flow = m_harness.GetFlow();
    m_zones.m_savingAllowed = true;
    flow.SetRunActive(true);
    const struct
    {
        int stage;
        bool save;
    } cases[] = {{STAGE_CAMPAIGN, true}, {STAGE_TUTORIAL, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        flow.GetDirector().SetProgressStage(c.stage);
        flow.SetScreen(SCREEN_MAIN_MENU);
        const CGuiControl* save = g_gui->GetControl(Menu().GetPage().FindHandle(CMainMenuScreen::SAVE));
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->IsEnabled(), c.save);
        EXPECT_TRUE(g_gui->GetControl(Menu().GetPage().FindHandle(CMainMenuScreen::CONTINUE))->IsEnabled());
    }
}

// "Hints and tips" on a desktop without a browser says so on the screen.
TEST_F(MainMenuTest, AHintsPageThatCannotOpenIsSaidOnTheScreen)
{
    SetWebPageOpener([](const char*) { return false; });
    EXPECT_TRUE(m_harness.GetFlow().GetNotice().empty());
    Press(CMainMenuScreen::HINTS);
    EXPECT_EQ(m_harness.GetFlow().GetNotice(), LookUpKeyedText(u"Web_NoBrowser"));
    EXPECT_FALSE(m_harness.GetFlow().GetNotice().empty());
    m_harness.RunFrames(5000 / CFrontEndHarness::FRAME_MS);
    EXPECT_TRUE(m_harness.GetFlow().GetNotice().empty()) << "the line goes after a few seconds";

    SetWebPageOpener([](const char*) { return true; });
    m_harness.WaitForInputGate();
    Press(CMainMenuScreen::HINTS);
    EXPECT_TRUE(m_harness.GetFlow().GetNotice().empty());
    SetWebPageOpener(nullptr);
}

TEST_F(MainMenuTest, TheExitPopupQuitsOrGoesBack)
{
    Press(CMainMenuScreen::EXIT);
    ASSERT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_EXIT);
    // While a popup is open the page's buttons do nothing.
    Press(CMainMenuScreen::CONTINUE);
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
    Press(CMainMenuScreen::POPUP_CLOSE);
    EXPECT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NONE);
    EXPECT_FALSE(m_harness.GetFlow().IsQuitRequested());
    Press(CMainMenuScreen::EXIT);
    Press(CMainMenuScreen::EXIT_CONFIRM);
    EXPECT_TRUE(m_harness.GetFlow().IsQuitRequested());
}

TEST_F(MainMenuTest, TheHiddenButtonFliesAtOnceFromTheTutorialsPlace)
{
    Press(CMainMenuScreen::DIRECT_START);
    m_harness.RunFrame();
    CGameFlow& flow = m_harness.GetFlow();
    EXPECT_EQ(flow.GetMode(), GAME_MODE_FLIGHT);
    EXPECT_TRUE(flow.IsTutorialPosition());
    EXPECT_TRUE(flow.IsRunActive());
    EXPECT_EQ(m_zones.GetCurrentShip(), 1);
    // The stage does not change.
    EXPECT_EQ(flow.GetDirector().GetProgressStage(), STAGE_NONE);
}

TEST_F(MainMenuTest, SurvivalStartsAFlightWithTheRunsFlagsAndGems)
{
    Press(CMainMenuScreen::SURVIVAL);
    ASSERT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_SURVIVAL);
    EXPECT_TRUE(m_harness.GetGame().GetRun().survival);
    Press(CMainMenuScreen::SURVIVAL_TIMED);
    m_harness.RunFrame();
    const SRunState& run = m_harness.GetGame().GetRun();
    EXPECT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    EXPECT_TRUE(run.survival);
    EXPECT_TRUE(run.timedRun);
    EXPECT_FALSE(run.quickShip);
    EXPECT_EQ(m_campaign.GetGemStock(GEM_NORMAL), 25);
    EXPECT_EQ(m_harness.GetFlow().GetDirector().GetProgressStage(), STAGE_CAMPAIGN);
}

// The best scores, at their longest (a score of ten digits and its code), stay inside
// the popup's border.
TEST_F(MainMenuTest, TheSurvivalPopupsScoresFitInsideItsBorder)
{
    ASSERT_TRUE(m_harness.GetGui().LoadSkin("defaultSkin")); // its fonts and borders
    m_campaign.m_bestSurvival = 2000000000;
    Press(CMainMenuScreen::SURVIVAL);
    ASSERT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_SURVIVAL);
    const CScreenLayout& popup = Menu().GetPopup();
    const CGuiControl* window = popup.Find(POPUP_WINDOW);
    ASSERT_NE(window, nullptr);
    const SGuiRect frame = window->GetScreenRect();
    const int inside = frame.x + frame.w - m_harness.GetGui().GetSkin().windowBorderWidth;
    const CFont* font = m_harness.GetGui().GetFont(1);
    ASSERT_NE(font, nullptr);
    for (int id : {CMainMenuScreen::SURVIVAL_BEST_TIMED, CMainMenuScreen::SURVIVAL_BEST_OPEN})
    {
        const auto* text = dynamic_cast<const CGuiStaticText*>(popup.Find(id));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->GetText().find(u"2000000000"), std::u16string::npos);
        int width = 0;
        for (char16_t c : text->GetText())
            width += font->GetGlyphWidth(c);
        EXPECT_LE(text->GetScreenRect().x + width, inside) << id;
        EXPECT_GE(text->GetScreenRect().y, frame.y);
        EXPECT_LE(text->GetScreenRect().y + 20, frame.y + frame.h);
    }
}

TEST_F(MainMenuTest, ClosingTheSurvivalPopupClearsTheRunsFlag)
{
    Press(CMainMenuScreen::SURVIVAL);
    Press(CMainMenuScreen::POPUP_CLOSE);
    EXPECT_FALSE(m_harness.GetGame().GetRun().survival);
    EXPECT_EQ(Menu().GetOpenPopup(), CMainMenuScreen::POPUP_NONE);
}

TEST(DeadScreenResults, QuickActionTimesShowAsMinutesAndSeconds)
{
    struct SCase
    {
        uint32_t ms;
        const char16_t* shown;
    };
    const SCase cases[] = {
        {0, u"00:00"},       {59999, u"00:59"},   {61000, u"01:01"},
        {3599999, u"59:59"}, {3600000, u"59:59"}, {90000000, u"59:59"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CDeadScreen::FormatMinutesSeconds(c.ms), std::u16string(c.shown)) << c.ms;
}
