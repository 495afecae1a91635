/*
 * Drives the grav-drive screen through the campaign fixture. SetUp fills the running pilot's
 * record, shows the station and presses its grav-drive button, then waits for the input gate so
 * the new screen takes presses. Tests read the page's text by control id to check the name, score,
 * difficulty word, stats, play time and research tallies. They also open the score-code popup and
 * close it again, with the focus going back to BACK.
 */
#include "frontend/flow/GameFlow.h"
#include "frontend/screens/GravDriveScreen.h"
#include "frontend/screens/StationScreen.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace
{
using S = CGravDriveScreen;

// The station's gravity drive on the running pilot's record.
class GravDriveScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fixture.IsReady());
        SPilotRecord& pilot = m_fixture.GetCampaign().GetPilot();
        pilot.SetName("ACE");
        pilot.score = 1234;
        pilot.progress[PILOT_KILLS] = 7;
        pilot.progress[PILOT_GEMS_COLLECTED] = 40;
        pilot.progress[PILOT_SHIPS_BUILT] = 2;
        pilot.progress[PILOT_SAVES] = 3;
        pilot.difficulty = 2;
        m_fixture.ShowScreen(SCREEN_STATION);
        ASSERT_TRUE(m_fixture.Act(SCREEN_STATION, CStationScreen::GRAV_DRIVE));
        // The grav-drive screen's own gate must pass, or the tests' first presses on it would be
        // dropped.
        m_fixture.GetHarness().WaitForInputGate();
        ASSERT_EQ(m_fixture.GetFlow().GetCurrentScreenId(), SCREEN_GRAV_DRIVE);
    }

    std::u16string Text(int id) { return m_fixture.GetPage(SCREEN_GRAV_DRIVE).GetText(id); }
    // The flow hands back the base screen, and the cast relies on this id's screen being a
    // CGravDriveScreen.
    S& Screen() { return *static_cast<S*>(m_fixture.GetFlow().GetScreen(SCREEN_GRAV_DRIVE)); }

    CCampaignScreenFixture m_fixture;
};

TEST_F(GravDriveScreenTest, TheStationShowsTheRunningPilotAndLeadsBack)
{
    EXPECT_TRUE(Screen().IsFromStation());
    EXPECT_EQ(m_fixture.GetFocusId(), S::BACK);
    EXPECT_EQ(Text(S::NAME), u"ACE");
    EXPECT_EQ(Text(S::SCORE), u"1234");
    EXPECT_EQ(Text(S::DIFFICULTY), u"Hard");
    // Kills, crew gained, zones cleared, gems, ships built, saves.
    const SPilotRecord& shown = Screen().GetShownRecord();
    EXPECT_EQ(Text(S::STAT_FIRST), u"7");
    EXPECT_EQ(Text(S::STAT_FIRST + 3), u"40");
    EXPECT_EQ(Text(S::STAT_FIRST + 4), u"2");
    EXPECT_EQ(Text(S::STAT_FIRST + 5), u"3");
    // The play time is not set here, so it is read back from the shown record. For example,
    // 3725000 ms is 3725 s and shows as "01:02:05".
    const uint32_t seconds = shown.playTime / 1000;
    char expected[16];
    std::snprintf(expected, sizeof(expected), "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    // The digits and colons are ASCII, so widening each char to char16_t gives the page's text.
    EXPECT_EQ(Text(S::TIME), std::u16string(expected, expected + std::strlen(expected)));

    ASSERT_TRUE(m_fixture.Act(SCREEN_GRAV_DRIVE, S::BACK));
    EXPECT_EQ(m_fixture.GetFlow().GetCurrentScreenId(), SCREEN_STATION);
}

TEST_F(GravDriveScreenTest, TalliesShowTheirStageOrAQuestionMarkUntilSet)
{
    // -1 marks a tally that has not been set.
    const int32_t tallies[S::TALLIES] = {-1, 2, 0, 3, -1};
    m_fixture.GetFlow().GetCampaign().SetShownEntry(-1);
    SPilotRecord& pilot = m_fixture.GetCampaign().GetPilot();
    for (int t = 0; t < S::TALLIES; ++t)
        pilot.arrayA[t] = tallies[t];
    // Research as a new game has it would refill the tallies: the kinds stay closed.
    for (SResearchRecord& research : m_fixture.GetState().research)
        research.enabled = false;
    // Showing the station and then the grav drive again makes the screen show the changed record.
    m_fixture.ShowScreen(SCREEN_STATION);
    m_fixture.ShowScreen(SCREEN_GRAV_DRIVE);
    const std::u16string expected[S::TALLIES] = {u"?", u"2 ( 4 )", u"0 ( 3 )", u"3 ( 3 )", u"?"};
    for (int t = 0; t < S::TALLIES; ++t)
    {
        SCOPED_TRACE(t);
        // Each tally has two controls: 2t for its label and 2t+1 for its value. An unset tally's
        // label is its TALLY_UNSET_TEXT entry, and a set tally shows some other text.
        EXPECT_EQ(Text(S::TALLY_FIRST + 2 * t + 1), expected[t]);
        if (tallies[t] == -1)
            EXPECT_EQ(Text(S::TALLY_FIRST + 2 * t), LookUpText(S::TALLY_UNSET_TEXT[t]));
        else
            EXPECT_NE(Text(S::TALLY_FIRST + 2 * t), LookUpText(S::TALLY_UNSET_TEXT[t]));
    }
}

TEST_F(GravDriveScreenTest, TheScoreCodePopupGivesTheCodeInCapitals)
{
    ASSERT_TRUE(m_fixture.Act(SCREEN_GRAV_DRIVE, S::SCORE_CODE));
    ASSERT_TRUE(Screen().IsPopupOpen());
    EXPECT_EQ(m_fixture.GetFocusId(), S::CODE_CLOSE);
    const std::u16string code = Screen().GetPopup().GetText(S::CODE_TEXT);
    EXPECT_FALSE(code.empty());
    // The code is non-empty, at most 32 characters and has no lowercase a-z. A failing character
    // is printed as a char.
    EXPECT_LE(code.size(), 32u);
    for (const char16_t c : code)
        EXPECT_FALSE(c >= u'a' && c <= u'z') << static_cast<char>(c);
    m_fixture.GetHarness().WaitForInputGate();
    // The close button is pressed only once the input gate has opened again.
    ASSERT_TRUE(m_fixture.ActInPopup(SCREEN_GRAV_DRIVE, S::CODE_CLOSE));
    EXPECT_FALSE(Screen().IsPopupOpen());
    // Closing the popup gives the focus back to the page's BACK button.
    EXPECT_EQ(m_fixture.GetFocusId(), S::BACK);
}
} // namespace
