// While a text page shows the game stands still: no world step, no game time; the
// clock and the world go on once the page is turned away.

#include "frontend/flow/GameTextPages.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/textpages/TextPageManager.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/world/game/WorldHarness.h"
#include "world/session/Controls.h"
#include "world/objects/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts Think calls across every counting object. SetUp zeroes it, and the test compares it
// before and after a page shows to tell whether the world stepped.
int s_thinks = 0;

class CCountingObject : public CGameObject
{
public:
    CCountingObject() : CGameObject(OBJECT_DUMB) {}
    // Each frame's world step adds one per live counting object. With the single object spawned,
    // three frames add exactly three.
    void Think() override { ++s_thinks; }
};

class TextPageClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before the level starts, so spawning OBJECT_DUMB builds a counting object.
        RegisterObjectType(OBJECT_DUMB, &CreateObjectOf<CCountingObject>);
        // The page manager is built on the GUI, so the GUI comes first. TearDown undoes these
        // steps in reverse.
        m_gui = std::make_unique<CGuiManager>(m_harness.GetRenderer());
        m_pages = std::make_unique<CTextPageManager>(*m_gui);
        g_textPages = m_pages.get();
        InstallGameTextPages(m_harness.GetGame());
        // The counter is static and outlives each test, so it is reset here.
        s_thinks = 0;
    }
    void TearDown() override
    {
        RemoveGameTextPages(m_harness.GetGame());
        // Cleared before m_pages.reset() so the global never points at a destroyed manager.
        g_textPages = nullptr;
        m_pages.reset();
        m_gui.reset();
    }

    CTempDir m_dir;
    CWorldHarness m_harness;
    std::unique_ptr<CGuiManager> m_gui;
    std::unique_ptr<CTextPageManager> m_pages;
};
} // namespace

TEST_F(TextPageClockTest, GameStandsStillWhileAPageShows)
{
    // One page with one line that names [p_name], which the pilot name set below fills in.
    ASSERT_TRUE(m_dir.WriteFile("data/chat/brief.txt",
                                "chat\n{\n\twidth\t200\n\ttextheight\t40\n\tEnglish\n\t{\n\t\tpage0\n\t\t{\n"
                                "\t\t\tline0\tHold on, [p_name].\n\t\t}\n\t}\n}\n"));
    CCurrentDir cwd(m_dir.GetPath());
    ASSERT_TRUE(m_harness.StartLevel());
    ASSERT_NE(m_harness.Spawn(OBJECT_DUMB, 100.0f, 100.0f), NO_OBJECT);
    // Two frames give the object time to think at least once and fix a baseline time and think
    // count.
    m_harness.RunFrames(2);
    const uint32_t time = m_harness.GetGame().GetTime();
    const int thinks = s_thinks;
    EXPECT_GT(thinks, 0);

    int page = -1;
    ASSERT_TRUE(m_pages->LoadPage("data/chat/brief.txt", 0, page));
    // Setting the name through the game's text pages reaches both the GUI and the manager.
    m_harness.GetGame().GetTextPages().SetPilotName(u"Vera");
    EXPECT_EQ(m_gui->GetPilotName(), u"Vera");
    EXPECT_EQ(m_pages->GetPilotName(), u"Vera");
    ASSERT_TRUE(m_pages->ShowPage(page, nullptr, 0));
    EXPECT_TRUE(m_harness.GetGame().GetTextPages().IsAnyPageShowing());
    // Five frames while the page shows must leave the game time and think count unchanged.
    m_harness.RunFrames(5);
    EXPECT_EQ(m_harness.GetGame().GetTime(), time);
    EXPECT_EQ(s_thinks, thinks);

    // Select (Return) held: the page completes, then turns once the key is ready
    // again, and the game runs on.
    m_harness.SetKey(28, true);
    // One frame lets the controls read key 28 as held before the input is built from them.
    m_harness.RunFrame();
    STextPageInput input = GetTextPageInput(m_harness.GetGame().GetControls(), *m_gui);
    EXPECT_TRUE(input.select);
    // The update time is set by hand. The first update completes the page, and a later one with
    // select still held turns it away.
    input.now = 1000;
    m_pages->Update(input);
    EXPECT_TRUE(m_pages->GetPage(page)->IsPageComplete());
    input.now = 1600;
    m_pages->Update(input);
    EXPECT_FALSE(m_harness.GetGame().GetTextPages().IsAnyPageShowing());
    m_harness.SetKey(28, false);
    m_harness.RunFrames(3);
    // Each frame advances game time by 40, so three frames give time + 120.
    EXPECT_EQ(m_harness.GetGame().GetTime(), time + 3 * 40);
    EXPECT_EQ(s_thinks, thinks + 3);
}
