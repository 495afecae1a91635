// The front end's chat boxes on the sample data, each from the trigger that raises it:
// the galaxy map's five hints on the zone map and the research screen's five kinds
// opened to research. The box that shows must be the trigger's own, and its words must
// speak of what raised it.

#include "frontend/campaign/Campaign.h"
#include "frontend/director/DirectorPages.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/flow/GameFlow.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiTextBox.h"
#include "ships/ComponentDef.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/zones/GalaxyMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CHAT_OWNER = CDirectorPages::CHAT_WINDOW;
constexpr int FIRST_BOX_CHAT = 70;
constexpr int BOX_COUNT = 10;
// In the director's saved block: the front-end chat bytes, a trigger and a shown mark
// for each box, follow the stage, the step, the chat page and 20 bytes of other chats.
constexpr size_t FRONT_END_BYTES_AT = 32;
constexpr int32_t RESEARCH_KINDS[] = {COMPONENT_SHIELD, COMPONENT_DRONE, COMPONENT_PINBEAM, COMPONENT_BOMB,
                                      COMPONENT_LASER};

struct SChatText
{
    const char* trigger;
    int screen;
    int box;              // the box number the trigger raises
    int32_t researchKind; // the kind opened to research, or -1 for a map hint
    const char* file;
    std::vector<const char*> words;
};

const SChatText CHAT_TEXTS[] = {
    {"standing on a transfer node", SCREEN_ZONE_MAP, MAP_HINT_TRANSFER_NODE, -1, "feIngame5.txt", {"transfer node"}},
    {"standing on a dangerous node", SCREEN_ZONE_MAP, MAP_HINT_DANGER_NODE, -1, "feIngame6.txt", {"dangerous node"}},
    {"a link into the next zone drawn",
     SCREEN_ZONE_MAP,
     MAP_HINT_ZONE_LINK,
     -1,
     "feIngame7.txt",
     {"next zone", "transfer node"}},
    {"a group of enemies at a node", SCREEN_ZONE_MAP, MAP_HINT_ENEMY_GROUP, -1, "feIngame8.txt", {"Enemies", "node"}},
    {"a mining group at work", SCREEN_ZONE_MAP, MAP_HINT_MINING, -1, "feIngame9.txt", {"mining barges", "gauge"}},
    {"shields open to research", SCREEN_RESEARCH, 0, COMPONENT_SHIELD, "feIngame0.txt", {"Shields", "Research"}},
    {"drones open to research", SCREEN_RESEARCH, 1, COMPONENT_DRONE, "feIngame1.txt", {"Drones", "Research"}},
    {"the pin beam open to research", SCREEN_RESEARCH, 2, COMPONENT_PINBEAM, "feIngame2.txt", {"pin beam", "Research"}},
    {"the mine layer open to research",
     SCREEN_RESEARCH,
     3,
     COMPONENT_BOMB,
     "feIngame3.txt",
     {"mine layer", "Research"}},
    {"the laser open to research", SCREEN_RESEARCH, 4, COMPONENT_LASER, "feIngame4.txt", {"lance laser", "Research"}},
};

void PrintTo(const SChatText& row, std::ostream* out)
{
    *out << row.trigger;
}

// The lines of the chat box's text control as the GUI shows them, joined by spaces.
std::string GetChatBoxText()
{
    for (int handle = 0; g_gui && handle < CGuiManager::MAX_CONTROLS; ++handle)
    {
        const auto* text = dynamic_cast<const CGuiTextBox*>(g_gui->GetControl(handle));
        if (!text || text->GetOwner() != CHAT_OWNER)
            continue;
        std::string all;
        for (const std::u16string& line : text->GetLines())
            all += std::string(line.begin(), line.end()) + " ";
        return all;
    }
    return std::string();
}

class FrontEndChatTextsTest : public ::testing::TestWithParam<SChatText>
{
protected:
    FrontEndChatTextsTest()
    {
        CGameFlow& flow = m_fixture.GetFlow();
        m_director = std::make_unique<CSequenceDirector>(flow.GetGame(), flow, m_pages);
        m_director->Install();
        m_director->ResetForNewGame();
        m_director->SetProgressStage(STAGE_CAMPAIGN);
        for (int32_t kind : RESEARCH_KINDS)
            m_fixture.GetState().research[kind].enabled = false;
    }
    ~FrontEndChatTextsTest() override
    {
        m_pages.CloseChatBox();
        m_director.reset();
    }

    CCampaignScreenFixture m_fixture;
    CDirectorPages m_pages;
    std::unique_ptr<CSequenceDirector> m_director;
};
} // namespace

TEST_P(FrontEndChatTextsTest, TheTriggerShowsItsOwnBoxInWordsAboutIt)
{
    const SChatText& row = GetParam();
    ASSERT_TRUE(m_fixture.IsReady());
    // Every other box has been shown (as a loaded game says), so that the map's own
    // hints of the moment bring none of them.
    std::vector<uint8_t> block;
    m_director->WriteState(block);
    ASSERT_GT(block.size(), FRONT_END_BYTES_AT + 2 * BOX_COUNT);
    for (int box = 0; box < BOX_COUNT; ++box)
        block[FRONT_END_BYTES_AT + 2 * box + 1] = box == row.box ? 0 : 1;
    ASSERT_TRUE(m_director->ReadState(block.data(), block.size()));
    m_fixture.ShowScreen(row.screen);
    if (row.researchKind >= 0)
        m_fixture.GetState().research[row.researchKind].enabled = true;
    else
        m_director->RaiseFlag(DIRECTOR_FRONT_END_CHAT, row.box);
    m_fixture.GetHarness().RunFrames(3);

    EXPECT_EQ(m_director->GetChatPage(), FIRST_BOX_CHAT + row.box) << row.trigger;
    const char* shown = m_pages.GetWaitingChatBox();
    ASSERT_NE(shown, nullptr) << row.trigger << ": no box";
    EXPECT_STREQ(shown, row.file) << row.trigger;
    const std::string text = GetChatBoxText();
    for (const char* word : row.words)
        EXPECT_NE(text.find(word), std::string::npos)
            << row.trigger << ": \"" << word << "\" not in \"" << text << "\"";
}

INSTANTIATE_TEST_SUITE_P(SampleData, FrontEndChatTextsTest, ::testing::ValuesIn(CHAT_TEXTS));
