// The console opened and closed over each screen of the front end (and a popup of the
// main menu): the keyboard's focus comes back to the control that had it, so that the
// arrows and Return go on working without the pointer.

#include "core/Console.h"
#include "frontend/flow/GameFlow.h"
#include "platform/input/DikCodes.h"
#include "presentation/gui/ConsoleWindow.h"
#include "presentation/gui/GuiManager.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int SCREENS[] = {SCREEN_MAIN_MENU, SCREEN_HUB,     SCREEN_ZONE_MAP, SCREEN_SHIP_SELECT,
                           SCREEN_RESEARCH,  SCREEN_STORES,  SCREEN_STATION,  SCREEN_SAVE,
                           SCREEN_LOAD,      SCREEN_OPTIONS, SCREEN_CONTROLS, SCREEN_HALL_OF_FAME};
constexpr int NEW_GAME = 2001;
constexpr int NAME_EDIT = 102;

class ConsoleFocusTest : public ::testing::Test
{
protected:
    ~ConsoleFocusTest() override
    {
        if (g_gui)
            DestroyConsoleWindow(m_console, *g_gui);
    }
    // The console key pressed twice, a frame apart.
    void OpenAndCloseConsole()
    {
        ASSERT_TRUE(HandleConsoleKey(m_console, *g_gui, CConsole::TOGGLE_KEY_CODE));
        ASSERT_TRUE(m_console.IsOpen());
        m_fixture.GetHarness().RunFrame();
        ASSERT_EQ(g_gui->GetFocusHandle(), m_console.GetWindowHandle());
        ASSERT_TRUE(HandleConsoleKey(m_console, *g_gui, CConsole::TOGGLE_KEY_CODE));
        ASSERT_FALSE(m_console.IsOpen());
        m_fixture.GetHarness().RunFrame();
    }

    CCampaignScreenFixture m_fixture;
    CConsole m_console;
};
} // namespace

TEST_F(ConsoleFocusTest, EachScreenHasItsFocusBackWhenTheConsoleCloses)
{
    ASSERT_TRUE(m_fixture.IsReady());
    for (int screen : SCREENS)
    {
        SCOPED_TRACE(screen);
        m_fixture.ShowScreen(screen);
        const int before = m_fixture.GetFocusId();
        ASSERT_GE(before, 0) << "the screen shows without a focus";
        OpenAndCloseConsole();
        EXPECT_EQ(m_fixture.GetFocusId(), before);
    }
}

TEST_F(ConsoleFocusTest, TheArrowsMoveOnTheMainMenuAndItsPopupAfterTheConsole)
{
    ASSERT_TRUE(m_fixture.IsReady());
    CFrontEndHarness& harness = m_fixture.GetHarness();
    m_fixture.ShowScreen(SCREEN_MAIN_MENU);
    ASSERT_EQ(m_fixture.GetFocusId(), NEW_GAME);
    OpenAndCloseConsole();
    harness.HoldKey(Dik::DOWN, 120);
    harness.RunFrame();
    EXPECT_NE(m_fixture.GetFocusId(), NEW_GAME) << "Down moves the focus on";

    // The name popup of a new game: its edit box keeps the focus.
    m_fixture.ShowScreen(SCREEN_MAIN_MENU);
    ASSERT_TRUE(m_fixture.Act(SCREEN_MAIN_MENU, NEW_GAME, GUI_ACTION_SELECT));
    harness.WaitForInputGate();
    ASSERT_EQ(m_fixture.GetFocusId(), NAME_EDIT);
    OpenAndCloseConsole();
    EXPECT_EQ(m_fixture.GetFocusId(), NAME_EDIT);
}
