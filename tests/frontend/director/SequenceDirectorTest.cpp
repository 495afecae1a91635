// The sequence director: its sequences (skipping, still pictures, refusals, what a
// covering one closes), its block of a save game, and the campaign's chats (their
// order, their spacing, the rules per zone and the gem cap of the drive sections).

#include "frontend/director/AlienNodeChats.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/director/SequenceTable.h"
#include "frontend/director/StationPlacement.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/LoadingScreen.h"
#include "frontend/screens/DeadScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "platform/input/DikCodes.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/sprites/SpriteBank.h"
#include "tests/support/core/ScopedConsole.h"
#include "tests/support/core/ScopedMetRecord.h"
#include "tests/support/frontend/director/ScriptedDirectorPages.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "tests/support/platform/VertexRecordingRenderer.h"
#include "tests/support/ships/StandInStation.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
// The ship of a quick-action run: only lost.
class CStandInQuickShip : public CGameObject
{
public:
    CStandInQuickShip() : CGameObject(OBJECT_PLAYER_SHIP) { m_body.health = 100; }
};

// A mothership of a configuration (its boss key).
class CStandInMothership : public CGameObject
{
public:
    CStandInMothership() : CGameObject(OBJECT_ENEMY_MOTHERSHIP) { m_body.health = 100; }
    int32_t GetBossKey() const override { return s_nextKey; }
    static int32_t s_nextKey;
};
int32_t CStandInMothership::s_nextKey = 2;

class SequenceDirectorTest : public ::testing::Test
{
protected:
    SequenceDirectorTest()
    {
        m_director = std::make_unique<CSequenceDirector>(m_harness.GetGame(), m_harness.GetFlow(), m_pages);
        m_director->Install();
    }
    ~SequenceDirectorTest() override
    {
        m_director.reset();
        RegisterObjectType(OBJECT_STATION, nullptr);
        RegisterObjectType(OBJECT_ENEMY_MOTHERSHIP, nullptr);
    }

    // In flight, the campaign's chats running, a station in place and settled.
    void StartCampaignFlight()
    {
        RegisterObjectType(OBJECT_STATION, &CreateObjectOf<CStandInStation>);
        ASSERT_TRUE(m_harness.StartFlight());
        ASSERT_TRUE(m_harness.GetFlow().MakeStation());
        CGameObject* station = m_harness.GetGame().GetWorld()->GetObject(m_harness.GetGame().GetStationHandle());
        ASSERT_NE(station, nullptr);
        station->SetWarpState(WARP_NONE);
        m_director->PreloadChatPages();
        m_director->SetProgressStage(STAGE_CAMPAIGN);
    }

    CHarnessZones& Zones() { return m_harness.GetWorld().GetZones(); }

    // The vertices the GUI's four layers draw now.
    size_t DrawGuiLayers()
    {
        CVertexRecordingRenderer& renderer = m_harness.GetWorld().GetRenderer();
        renderer.ClearRecords();
        for (int layer = 0; layer < CGuiManager::LAYER_COUNT; ++layer)
            m_harness.GetGui().DrawLayer(layer, 0.5f);
        size_t vertices = 0;
        for (const SRecordedDraw& draw : renderer.m_draws)
            vertices += draw.vertices.size();
        return vertices;
    }

    // What the screen shows of the sequences now: the sprite bank's planes and the
    // flow's drawing (the sequences' texts), as the vertices drawn in order.
    std::vector<SScreenVertex> DrawSequences()
    {
        CVertexRecordingRenderer& renderer = m_harness.GetWorld().GetRenderer();
        renderer.ClearRecords();
        // Unscrolled: the frames scroll the bank to the flight's view, which the
        // sequences' sprites would move with.
        m_harness.GetWorld().GetSpriteBank().SetCameraPosition(0, 0);
        m_harness.GetWorld().GetSpriteBank().Render();
        m_harness.GetFlow().Draw();
        std::vector<SScreenVertex> vertices;
        for (const SRecordedDraw& draw : renderer.m_draws)
            vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
        return vertices;
    }

    // Runs frames until a page shows (at most the count); the page, or "".
    std::string RunUntilPage(int frames)
    {
        for (int i = 0; i < frames && m_pages.GetShowingPage().empty(); ++i)
            m_harness.RunFrame();
        return m_pages.GetShowingPage();
    }

    CFrontEndHarness m_harness;
    CScriptedDirectorPages m_pages;
    std::unique_ptr<CSequenceDirector> m_director;
};

void PutI32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
} // namespace

// ---- sequences -------------------------------------------------------------------------

// The rules the world reads follow the director's stage, tutorial step and chat: flight
// school holds the ship, the station and the node; its station lessons keep the ship
// docked; the campaign's map gives hints; a chat keeps the ship docked, and only the
// strike's chat lets the queen die.
TEST_F(SequenceDirectorTest, TheWorldsRulesFollowTheStageTheStepAndTheChat)
{
    const std::vector<int> school = {RULE_SHIP_CANNOT_DIE, RULE_NO_ZONE_ATTACKS, RULE_MINING_SHIPS_STAY,
                                     RULE_STATION_SHUNS_BOSS_NODE, RULE_STATION_PROTECTED};
    const auto with = [&school](std::vector<int> more) {
        more.insert(more.end(), school.begin(), school.end());
        return more;
    };
    struct SCase
    {
        const char* what;
        int stage;
        ETutorialStep step;
        int chat;               // -1 none
        std::vector<int> rules; // those in force, every other off
    };
    const SCase cases[] = {
        {"no game", STAGE_NONE, TUTORIAL_OFF, -1, {}},
        {"flight school", STAGE_TUTORIAL, STEP_FLIGHT_SCHOOL, -1, school},
        {"docking", STAGE_TUTORIAL, STEP_DOCKING, -1, with({RULE_STATION_ALWAYS_DOCKS, RULE_STATION_KEEPS_SHIP})},
        {"gems", STAGE_TUTORIAL, STEP_GEMS, -1, with({RULE_STATION_ALWAYS_DOCKS, RULE_STATION_KEEPS_SHIP})},
        {"first warp", STAGE_TUTORIAL, STEP_FIRST_WARP, -1, with({RULE_BACK_TO_MINING, RULE_STATION_KEEPS_SHIP})},
        {"defence", STAGE_TUTORIAL, STEP_DEFENCE, -1, with({RULE_NO_MENU_ON_ARRIVAL, RULE_STATION_KEEPS_SHIP})},
        {"the fight", STAGE_TUTORIAL, STEP_FIGHT, -1, school},
        {"first map", STAGE_TUTORIAL, STEP_FIRST_MAP, -1, with({RULE_NO_DANGEROUS_JUMPS})},
        {"campaign", STAGE_CAMPAIGN, TUTORIAL_OFF, -1, {RULE_MAP_HINTS}},
        {"a chat", STAGE_CAMPAIGN, TUTORIAL_OFF, 21, {RULE_MAP_HINTS, RULE_CHAT_ON_SHOW, RULE_STATION_KEEPS_SHIP}},
        {"the strike",
         STAGE_CAMPAIGN,
         TUTORIAL_OFF,
         54,
         {RULE_MAP_HINTS, RULE_CHAT_ON_SHOW, RULE_STATION_KEEPS_SHIP, RULE_QUEEN_MAY_DIE}},
        {"campaign over", STAGE_CAMPAIGN_OVER, TUTORIAL_OFF, -1, {RULE_STATION_KEEPS_SHIP}},
    };
    for (const SCase& c : cases)
    {
        m_director->ResetForNewGame();
        m_director->SetProgressStage(c.stage);
        m_director->SetTutorialStep(c.step);
        if (c.chat >= 0)
            m_director->StartChatPage(c.chat);
        for (int rule = 0; rule < DIRECTOR_RULE_COUNT; ++rule)
        {
            const bool expected = std::find(c.rules.begin(), c.rules.end(), rule) != c.rules.end();
            EXPECT_EQ(m_director->IsRuleInForce(rule), expected) << c.what << ", rule " << rule;
        }
    }

    // A boss waits through its own chat only (the disc boss, zone 1's, here).
    m_director->ResetForNewGame();
    m_director->StartChatPage(45);
    EXPECT_TRUE(m_director->IsBossChatOnShow(1));
    EXPECT_FALSE(m_director->IsBossChatOnShow(0));
    EXPECT_FALSE(m_director->IsBossChatOnShow(2));
}

TEST_F(SequenceDirectorTest, TheLogoCoversTheGameAndIsSkippedOnlyAfterHalfASecond)
{
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, true, -1));
    EXPECT_TRUE(m_director->IsCoveringSequencePlaying());
    EXPECT_FALSE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    EXPECT_FALSE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));
    // Return from the start: twelve frames are 480 ms, still within the half second.
    m_harness.PressKey(Dik::RETURN);
    m_harness.RunFrames(12);
    EXPECT_TRUE(m_director->IsSequencePlaying());
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_NONE);
    m_harness.RunFrames(2);
    EXPECT_NE(m_director->GetSequenceIndex(), SEQUENCE_LOGO);
    EXPECT_TRUE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));
    m_harness.ReleaseKey(Dik::RETURN);
    m_harness.RunFrame();
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
}

TEST_F(SequenceDirectorTest, ReturnEntersTheOpenConsolesLineAndSkipsOnlyOnceItCloses)
{
    CScopedConsole console;
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, true, -1));
    m_harness.RunFrames(14); // past the half second
    console->SetOpen(true);
    m_harness.PressKey(Dik::RETURN);
    m_harness.RunFrames(3);
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_LOGO);
    console->SetOpen(false);
    m_harness.RunFrame();
    EXPECT_NE(m_director->GetSequenceIndex(), SEQUENCE_LOGO);
    m_harness.ReleaseKey(Dik::RETURN);
}

TEST_F(SequenceDirectorTest, TheLogoEndsByItselfAfterItsSeventyFiveSteps)
{
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, true, -1));
    m_harness.RunFrames(74);
    EXPECT_TRUE(m_director->IsSequencePlaying());
    EXPECT_EQ(m_director->GetSequenceFrame(), 74);
    m_harness.RunFrame();
    // The main menu comes, over the first frame of its backdrop.
    EXPECT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_MAIN_START);
    EXPECT_TRUE(m_director->IsStillPicture());
    EXPECT_EQ(m_director->GetSequenceFrame(), 0);
}

TEST_F(SequenceDirectorTest, AStillPictureStaysOnItsFrameAndLeavesTheGatesAlone)
{
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, false, CDirectorFlowLink::LAST_FRAME));
    EXPECT_TRUE(m_director->IsStillPicture());
    EXPECT_EQ(m_director->GetSequenceFrame(), 74);
    EXPECT_TRUE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));
    m_harness.PressKey(Dik::RETURN);
    m_harness.RunFrames(100);
    EXPECT_TRUE(m_director->IsSequencePlaying());
    EXPECT_EQ(m_director->GetSequenceFrame(), 74);
    m_director->StopSequence();
    EXPECT_FALSE(m_director->IsSequencePlaying());
    EXPECT_TRUE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));
}

TEST_F(SequenceDirectorTest, ANewGamesIntroRefusesASkipForHalfASecondAfterItsLoadingScreen)
{
    m_harness.RunFrame();
    m_harness.WaitForInputGate();
    m_harness.Activate(SCREEN_MAIN_MENU, CMainMenuScreen::NEW_GAME);
    m_harness.Activate(SCREEN_MAIN_MENU, CMainMenuScreen::START_WITH_TUTORIAL);
    for (int i = 0; i < 20 && m_director->GetSequenceIndex() != SEQUENCE_INTRO; ++i)
        m_harness.RunFrame();
    ASSERT_EQ(m_director->GetSequenceIndex(), SEQUENCE_INTRO);
    // The loading screen stood for its two seconds before the intro's first frame;
    // the half second starts with that frame: Return through twelve frames (480 ms)
    // does not skip it, the fourteenth does.
    EXPECT_GE(m_harness.GetClock().GetSleptMs(), LOADING_SCREEN_MIN_MS);
    m_harness.PressKey(Dik::RETURN);
    m_harness.RunFrames(12);
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_INTRO);
    m_harness.RunFrames(2);
    EXPECT_NE(m_director->GetSequenceIndex(), SEQUENCE_INTRO);
}

TEST_F(SequenceDirectorTest, AFullScreenSequenceHidesTheScreensUnderItUntilItEnds)
{
    // The game's skin, so that the main menu's windows draw.
    ASSERT_TRUE(m_harness.GetGui().LoadSkin("defaultSkin"));
    m_harness.RunFrame();
    ASSERT_EQ(m_harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
    m_director->StopSequence();
    const size_t menu = DrawGuiLayers();
    ASSERT_GT(menu, 0u);
    // A still picture of a full-screen sequence and a looping backdrop leave them.
    struct SCase
    {
        int index;
        int startFrame;
    };
    for (const SCase& c : {SCase{SEQUENCE_LOGO, CDirectorFlowLink::LAST_FRAME}, SCase{SEQUENCE_BRIDGE, -1}})
    {
        ASSERT_TRUE(m_director->PlaySequence(c.index, false, c.startFrame));
        EXPECT_EQ(DrawGuiLayers(), menu) << c.index;
        m_director->StopSequence();
    }
    // The intro hides them until it is skipped.
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_INTRO, false, -1));
    EXPECT_EQ(DrawGuiLayers(), 0u);
    m_harness.RunFrames(13);
    EXPECT_EQ(DrawGuiLayers(), 0u);
    m_harness.TapKey(Dik::RETURN);
    ASSERT_FALSE(m_director->IsSequencePlaying());
    EXPECT_EQ(DrawGuiLayers(), menu);
    // The logo until its 75 steps have played.
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, true, -1));
    m_harness.RunFrames(74);
    EXPECT_EQ(DrawGuiLayers(), 0u);
    m_harness.RunFrame();
    EXPECT_NE(m_director->GetSequenceIndex(), SEQUENCE_LOGO);
    EXPECT_GT(DrawGuiLayers(), 0u);
}

bool SameVertices(const std::vector<SScreenVertex>& a, const std::vector<SScreenVertex>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const SScreenVertex& x, const SScreenVertex& y) {
               return x.x == y.x && x.y == y.y && x.colour == y.colour && x.u == y.u && x.v == y.v;
           });
}

TEST_F(SequenceDirectorTest, AnEndingHoldsItsLastFrameUntilTheNextSequence)
{
    // In flight, once the start's warp-in has settled, with the game's skin for the
    // texts; nothing plays a sequence of itself there. The logo (75 steps) goes
    // from the screen as it ends; the campaign's lost ending (110 steps: the wreck and
    // its two lines) ends as well, the world and the keys come back, but its last
    // frame stays drawn, unchanged, until the next sequence starts.
    ASSERT_TRUE(m_harness.GetGui().LoadSkin("defaultSkin"));
    m_harness.GetWorld().SetSceneDrawn(false); // DrawSequences draws
    ASSERT_TRUE(m_harness.StartFlight());
    m_harness.RunFrames(100);
    const std::vector<SScreenVertex> bare = DrawSequences();
    const struct
    {
        int index;
        int steps;
        bool holds;
    } cases[] = {{SEQUENCE_LOGO, 75, false}, {SEQUENCE_STATION_DESTROYED, 110, true}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_director->PlaySequence(c.index, false, -1)) << c.index;
        m_harness.RunFrames(static_cast<uint32_t>(c.steps - 1));
        ASSERT_EQ(m_director->GetSequenceFrame(), c.steps - 1) << c.index;
        const std::vector<SScreenVertex> last = DrawSequences();
        EXPECT_GT(last.size(), bare.size()) << c.index;
        m_harness.RunFrame();
        EXPECT_FALSE(m_director->IsSequencePlaying()) << c.index;
        EXPECT_TRUE(m_director->IsGateOpen(GATE_WORLD_UPDATE)) << c.index;
        EXPECT_TRUE(m_director->IsGateOpen(GATE_GUI_KEYBOARD)) << c.index;
        m_harness.RunFrames(50);
        EXPECT_TRUE(SameVertices(DrawSequences(), c.holds ? last : bare)) << c.index;
    }
    // The next sequence takes its place: a still picture of the logo, stopped at once.
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, false, 0));
    m_director->StopSequence();
    EXPECT_TRUE(SameVertices(DrawSequences(), bare));
}

TEST_F(SequenceDirectorTest, ASequenceIsRefusedWhileAnotherPlaysAndForIndicesWithoutAFile)
{
    for (int index : {-1, 1, 9, 27})
        EXPECT_FALSE(m_director->PlaySequence(index, false, -1)) << index;
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_LOGO, true, -1));
    EXPECT_FALSE(m_director->PlaySequence(SEQUENCE_INTRO, false, -1));
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_LOGO);
    EXPECT_EQ(m_director->GetSequenceFrame(), 0);
}

TEST_F(SequenceDirectorTest, ALoopingBackdropIsNeverSkippedAndCoversNothing)
{
    // Before the first frame: no screen takes the keys, and the front end waits.
    ASSERT_TRUE(m_director->PlaySequence(SEQUENCE_BRIDGE, false, -1));
    EXPECT_FALSE(m_director->IsCoveringSequencePlaying());
    m_harness.PressKey(Dik::RETURN);
    m_harness.RunFrames(130);
    EXPECT_TRUE(m_director->IsSequencePlaying());
    EXPECT_TRUE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));
    // Its 100 steps came round once: step 130 is step 30.
    EXPECT_EQ(m_director->GetSequenceFrame(), 30);
}

TEST_F(SequenceDirectorTest, ThePodHintShowsWhileTheShipIsOutOfPlayUntilTheFrontEndRuns)
{
    constexpr uint32_t POD_HINT = 0xa1000005u;
    ASSERT_TRUE(m_harness.StartFlight());
    SRunState& run = m_harness.GetGame().GetRun();
    m_director->OnEquipmentPodCollected(false);
    m_harness.RunFrame();
    run.shipOutOfPlay = true;
    EXPECT_EQ(m_director->GetHintText(), POD_HINT);
    // With the ship in play the line is the tutorial's (none outside it).
    run.shipOutOfPlay = false;
    EXPECT_EQ(m_director->GetHintText(), 0u);
    // A visit to the front end ends it: the next flight's warp-in shows nothing.
    m_harness.GetFlow().EnterFrontEnd();
    m_harness.RunFrame();
    ASSERT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FRONT_END);
    m_harness.RunFrame();
    m_harness.GetFlow().EnterFlight();
    m_harness.RunFrame();
    ASSERT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    run.shipOutOfPlay = true;
    EXPECT_EQ(m_director->GetHintText(), 0u);
}

TEST(SequenceTable, OnlyTheGamesOwnFullScreenSequencesCover)
{
    for (int index = 0; index < SEQUENCE_COUNT; ++index)
    {
        const bool expected = index != 1 && (index < 10 || index > 22);
        EXPECT_EQ(IsCoveringSequence(index), expected) << index;
    }
}

// ---- the save block ----------------------------------------------------------------------

TEST_F(SequenceDirectorTest, TheSaveBlockRoundTripsFieldByField)
{
    std::vector<uint8_t> block(SDirectorBlock::SIZE, 0);
    PutI32(block, 0, 0);                                      // stage 0: loads as the campaign's
    PutI32(block, 4, 5);                                      // a tutorial step: never carried over
    PutI32(block, 8, 40);                                     // a chat page: cannot resume
    block[13] = 1;                                            // visit byte 2: chat 31 shown
    block[21] = 1;                                            // visit byte 11: chat 63 shown
    block[23] = 1;                                            // boss byte 4: chat 40 shown
    block[31] = 1;                                            // boss byte 12: the last boss may come
    block[42] = 1;                                            // front-end byte 10: the trigger of zone-map chat 5
    PutI32(block, 52, 2);                                     // the last zone that had its arrival box
    block[68] = 1;                                            // flight byte 17 (chat 57), stored after byte 18
    PutI32(block, 69, 1);                                     // the last zone that had chat 28
    PutI32(block, 73, -1);                                    // ... chat 60
    block[77] = 1;                                            // flight byte 28: chat 59 shown
    const uint8_t tail[] = {4, 0, 0, 0, 'V', '_', 'S', 0, 1}; // the strike is spent
    std::copy(std::begin(tail), std::end(tail), block.begin() + 79);
    ASSERT_TRUE(m_director->ReadState(block.data(), block.size()));

    EXPECT_EQ(m_director->GetProgressStage(), STAGE_CAMPAIGN);
    EXPECT_EQ(m_director->GetTutorialStep(), TUTORIAL_OFF);
    EXPECT_EQ(m_director->GetChatPage(), -1);
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_VISIT_CHAT, 2));
    EXPECT_FALSE(m_director->GetFlag(DIRECTOR_VISIT_CHAT, 1));
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_VISIT_CHAT, 11));
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_BOSS_CHAT, 4));
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_BOSS_CHAT, 12));
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_FRONT_END_CHAT, 5));
    EXPECT_EQ(m_director->GetLastZone(2), 2);
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_FLIGHT_CHAT, 17));
    EXPECT_FALSE(m_director->GetFlag(DIRECTOR_FLIGHT_CHAT, 18));
    EXPECT_EQ(m_director->GetLastZone(0), 1);
    EXPECT_EQ(m_director->GetLastZone(1), -1);
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_FLIGHT_CHAT, 28));

    std::vector<uint8_t> written;
    m_director->WriteState(written);
    std::vector<uint8_t> expected = block;
    PutI32(expected, 0, STAGE_CAMPAIGN);
    PutI32(expected, 4, -1);
    PutI32(expected, 8, -1);
    EXPECT_EQ(written, expected);
}

TEST_F(SequenceDirectorTest, AnOlderBlockWithoutItsTailLoadsWithTheStrikeNotSpent)
{
    m_director->SetProgressStage(STAGE_CAMPAIGN);
    m_director->SetFlag(DIRECTOR_VISIT_CHAT, 3, true);
    std::vector<uint8_t> saved;
    m_director->WriteState(saved);
    ASSERT_EQ(saved.size(), 88u);
    EXPECT_EQ(saved[87], 0);
    const std::vector<uint8_t> older(saved.begin(), saved.begin() + 79);

    m_director->OnStationStrikeDone();
    std::vector<uint8_t> spent;
    m_director->WriteState(spent);
    EXPECT_EQ(spent[87], 1);
    ASSERT_TRUE(m_director->ReadState(older.data(), older.size()));
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_VISIT_CHAT, 3));
    std::vector<uint8_t> again;
    m_director->WriteState(again);
    EXPECT_EQ(again, saved);
}

TEST_F(SequenceDirectorTest, ABlockOfAnotherSizeOrAWrongTailIsRefusedAndChangesNothing)
{
    m_director->SetProgressStage(STAGE_TUTORIAL);
    m_director->SetFlag(DIRECTOR_BOSS_CHAT, 3, true);
    std::vector<uint8_t> good;
    m_director->WriteState(good);
    for (size_t size : {size_t(0), size_t(78), size_t(80), size_t(87), size_t(89)})
    {
        std::vector<uint8_t> block(good);
        block.resize(size + 1, 0);
        EXPECT_FALSE(m_director->ReadState(block.data(), size)) << size;
    }
    struct SCase
    {
        size_t at;
        uint8_t value;
    };
    for (const SCase& wrong : {SCase{79, 5}, SCase{83, 'W'}, SCase{86, '!'}, SCase{87, 2}})
    {
        std::vector<uint8_t> block(good);
        block[wrong.at] = wrong.value;
        EXPECT_FALSE(m_director->ReadState(block.data(), block.size())) << wrong.at;
    }
    EXPECT_EQ(m_director->GetProgressStage(), STAGE_TUTORIAL);
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_BOSS_CHAT, 3));
}

TEST_F(SequenceDirectorTest, ANewGameResetsTheGatesToTheirStartingValues)
{
    m_director->SetGate(GATE_STEERING, false);
    m_director->SetGate(GATE_TUTORIAL_START, true);
    m_director->ResetForNewGame();
    for (int gate = 0; gate < DIRECTOR_GATE_COUNT; ++gate)
        EXPECT_EQ(m_director->IsGateOpen(gate), gate >= 3 && gate <= 12) << gate;
    EXPECT_EQ(m_director->GetProgressStage(), STAGE_NONE);
    EXPECT_EQ(m_director->GetTutorialStep(), TUTORIAL_OFF);
}

// ---- the campaign's chats --------------------------------------------------------------------

// Left from flight through the exit warning, from the main menu through it, or ended
// on the dead screen: the director keeps no stage, page or chat box of the run.
enum ERunEnd
{
    END_FROM_FLIGHT,
    END_FROM_MAIN_MENU,
    END_ON_DEAD_SCREEN,
};

class RunEndTest : public SequenceDirectorTest, public ::testing::WithParamInterface<ERunEnd>
{
protected:
    void ShowChats()
    {
        ASSERT_TRUE(m_pages.ShowPage(0));
        ASSERT_TRUE(m_pages.ShowChatBox("data/chat/feTut1.txt"));
    }
};

TEST_P(RunEndTest, ClearsTheDirectorsChatsPagesAndStage)
{
    StartCampaignFlight();
    CGameFlow& flow = m_harness.GetFlow();
    switch (GetParam())
    {
    case END_FROM_FLIGHT:
        m_harness.TapKey(Dik::ESCAPE);
        ASSERT_TRUE(flow.IsExitWarningOpen());
        ShowChats();
        m_harness.Activate(CFrontEndHarness::EXIT_WARNING_OWNER, CExitWarning::EXIT_TO_MAIN_MENU);
        m_harness.RunFrame();
        break;
    case END_FROM_MAIN_MENU:
        flow.SetMode(GAME_MODE_FRONT_END);
        m_harness.RunFrame();
        flow.SetScreen(SCREEN_MAIN_MENU);
        m_harness.WaitForInputGate();
        m_harness.TapKey(Dik::ESCAPE);
        ASSERT_TRUE(flow.IsExitWarningOpen());
        ShowChats();
        m_harness.Activate(CFrontEndHarness::EXIT_WARNING_OWNER, CExitWarning::EXIT_TO_MAIN_MENU);
        break;
    case END_ON_DEAD_SCREEN:
        flow.ShowDeadScreen(DEATH_SHIP_LOST);
        m_harness.WaitForInputGate();
        ShowChats();
        m_harness.Activate(SCREEN_DEAD, CDeadScreen::CONTINUE);
        break;
    }
    EXPECT_EQ(flow.GetCurrentScreenId(), SCREEN_MAIN_MENU);
    EXPECT_FALSE(flow.IsRunActive());
    EXPECT_EQ(m_director->GetProgressStage(), STAGE_NONE);
    EXPECT_FALSE(m_pages.IsBoxWaiting());
    EXPECT_EQ(m_pages.GetShowingPage(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, RunEndTest,
                         ::testing::Values(END_FROM_FLIGHT, END_FROM_MAIN_MENU, END_ON_DEAD_SCREEN));

TEST_F(SequenceDirectorTest, QuickActionsOwnEndingPlaysOnlyForARunEndedByTime)
{
    // A quick-action run whose ship is lost gets its time for the records and its own
    // ending; one that reaches the dead screen without its time ends as any other.
    RegisterObjectType(OBJECT_PLAYER_SHIP, &CreateObjectOf<CStandInQuickShip>);
    ASSERT_TRUE(m_harness.StartFlight());
    CGame& game = m_harness.GetGame();
    CGameFlow& flow = m_harness.GetFlow();
    game.GetRun().quickShip = true;
    const int32_t ship = flow.SpawnPlayerShip(0, CVector2D(900, 900));
    ASSERT_NE(ship, NO_OBJECT);
    m_harness.RunFrame();
    game.GetWorld()->RemoveObject(ship);
    for (int i = 0; i < 200 && flow.GetCurrentScreenId() != SCREEN_DEAD; ++i)
        m_harness.RunFrame();
    ASSERT_EQ(flow.GetCurrentScreenId(), SCREEN_DEAD);
    EXPECT_TRUE(flow.IsRunTimeRecorded());
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_QUICK_ACTION_END);

    m_director->StopSequence();
    flow.SetScreen(SCREEN_MAIN_MENU);
    game.GetRun().quickShip = true;
    ASSERT_TRUE(m_harness.StartFlight());
    flow.SpawnPlayerShip(0, CVector2D(900, 900));
    m_harness.RunFrame();
    flow.ShowDeadScreen(DEATH_STATION_LOST);
    EXPECT_FALSE(flow.IsRunTimeRecorded());
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_STATION_DESTROYED);
}

TEST_F(SequenceDirectorTest, ChatsComeInTheirOrderAtLeastThreeSecondsApart)
{
    StartCampaignFlight();
    m_director->OpenGate(GATE_CARGO_CHAT);           // chat 56
    m_director->RaiseFlag(DIRECTOR_FLIGHT_CHAT, 30); // a worm: chat 60
    EXPECT_EQ(RunUntilPage(3), "data\\chat\\ingame56.txt");
    EXPECT_FALSE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    m_pages.ClosePage();
    m_harness.RunFrame();
    EXPECT_EQ(m_director->GetChatPage(), -1);
    EXPECT_TRUE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    // 3000 ms are 75 frames of game time.
    EXPECT_EQ(RunUntilPage(74), "");
    EXPECT_EQ(RunUntilPage(2), "data\\chat\\ingame60.txt");
    EXPECT_EQ(m_director->GetLastZone(1), 0);
}

TEST_F(SequenceDirectorTest, AMotherhipsChatFliesToItAndOneThatHasGoneShowsNothing)
{
    StartCampaignFlight();
    CScopedMetRecord met;
    // The minelayer (configuration 1) is there, the drone carrier is not.
    RegisterObjectType(OBJECT_ENEMY_MOTHERSHIP, &CreateObjectOf<CStandInMothership>);
    CStandInMothership::s_nextKey = 1;
    int32_t handle = -1;
    ASSERT_TRUE(m_harness.GetGame().GetWorld()->CreateObject(OBJECT_ENEMY_MOTHERSHIP, handle));
    m_director->RaiseFlag(DIRECTOR_FLIGHT_CHAT, 2);
    m_director->RaiseFlag(DIRECTOR_FLIGHT_CHAT, 0);
    EXPECT_EQ(RunUntilPage(60), "data\\chat\\ingame21.txt");
    EXPECT_EQ(m_harness.GetGame().GetCamera().GetFollowed(), handle);
    m_pages.ClosePage();
    m_harness.RunFrames(80);
    // Chat 22's mothership is not in the world: it ends at once, marked shown.
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_FLIGHT_CHAT, 3));
    EXPECT_EQ(m_pages.GetShownPages().size(), 1u);
    EXPECT_EQ(m_director->GetChatPage(), -1);
    // The record holds the chat shown, not the one that ended unseen.
    EXPECT_TRUE(met.Has("chat.21"));
    EXPECT_FALSE(met.Has("chat.22"));
}

TEST_F(SequenceDirectorTest, TheMiningChatComesOnceInZoneZeroAndOnceInEachLaterZone)
{
    StartCampaignFlight();
    RegisterObjectType(OBJECT_ENEMY_MOTHERSHIP, &CreateObjectOf<CStandInMothership>);
    CStandInMothership::s_nextKey = 2;
    int32_t handle = -1;
    ASSERT_TRUE(m_harness.GetGame().GetWorld()->CreateObject(OBJECT_ENEMY_MOTHERSHIP, handle));
    m_director->RaiseFlag(DIRECTOR_FLIGHT_CHAT, 10);
    const struct
    {
        int zone;
        const char* page; // "" for none
    } visits[] = {
        {0, "data\\chat\\ingame26.txt"}, {0, ""}, {1, "data\\chat\\ingame27.txt"}, {1, ""},
        {2, "data\\chat\\ingame27.txt"}, {0, ""},
    };
    for (const auto& visit : visits)
    {
        Zones().m_zone = visit.zone;
        EXPECT_EQ(RunUntilPage(120), visit.page) << visit.zone;
        m_pages.ClosePage();
        m_harness.RunFrames(80);
    }
}

TEST_F(SequenceDirectorTest, ThePrizeChatComesOnlyInAZoneAboveTheLastThatHadIt)
{
    StartCampaignFlight();
    const struct
    {
        int zone;
        const char* page;
    } visits[] = {{0, "data\\chat\\ingame28.txt"}, {1, "data\\chat\\ingame28.txt"}, {0, ""}, {1, ""}};
    for (const auto& visit : visits)
    {
        Zones().m_zone = visit.zone;
        m_harness.RunFrame();
        // The zone's carrier left its wreck pod (a zone change clears it).
        m_director->RaiseFlag(DIRECTOR_VISIT_CHAT, 0);
        EXPECT_EQ(RunUntilPage(100), visit.page) << visit.zone;
        m_pages.ClosePage();
        m_harness.RunFrames(80);
    }
}

TEST_F(SequenceDirectorTest, ADriveSectionRaisesTheGemStocksByFiftyUpToAHundred)
{
    StartCampaignFlight();
    CCampaignFlowLink& campaign = m_harness.GetFlow().GetCampaign();
    campaign.SetGemStock(0, 70);
    campaign.SetGemStock(1, 10);
    campaign.SetGemStock(2, 100);
    m_director->SetBossGoFlags();
    Zones().SetZoneFlag(ZONE_FLAG_BOSS_NODE_SHOWN, true);
    Zones().m_atBossNode = true;
    m_director->RaiseFlag(DIRECTOR_BOSS_CHAT, 1); // the station took in the drive pod
    EXPECT_EQ(RunUntilPage(3), "data\\chat\\ingame49.txt");
    m_pages.ClosePage();
    m_harness.RunFrame();
    EXPECT_EQ(m_director->GetSequenceIndex(), 4);
    EXPECT_EQ(campaign.GetGemStock(0), 70);
    m_harness.RunFrames(120);
    EXPECT_FALSE(m_director->IsSequencePlaying());
    EXPECT_EQ(campaign.GetGemStock(0), 100);
    EXPECT_EQ(campaign.GetGemStock(1), 60);
    EXPECT_EQ(campaign.GetGemStock(2), 100);
    EXPECT_FALSE(m_director->GetFlag(DIRECTOR_BOSS_CHAT, 1));
}

TEST_F(SequenceDirectorTest, AChatWhosePageIsMissingIsSkippedAndTheNextFollows)
{
    m_pages.SetMissing("data\\chat\\ingame56.txt");
    StartCampaignFlight();
    m_director->OpenGate(GATE_CARGO_CHAT);
    m_director->RaiseFlag(DIRECTOR_FLIGHT_CHAT, 30);
    m_harness.RunFrames(3);
    EXPECT_EQ(m_director->GetChatPage(), -1);
    EXPECT_TRUE(m_director->IsGateOpen(GATE_WORLD_UPDATE));
    EXPECT_TRUE(m_director->GetFlag(DIRECTOR_FLIGHT_CHAT, 16));
    EXPECT_EQ(RunUntilPage(80), "data\\chat\\ingame60.txt");
}

// ---- the station beside the queen ----------------------------------------------------------

TEST(AlienNodeChats, EachNodeShowsItsFirstChatThenItsThanksOnceItsBusinessIsRewarded)
{
    struct SCase
    {
        int zone;
        bool secondNode;
        bool firstVisit;
        bool rewarded;
        bool broken;
        int chat;
    };
    const SCase cases[] = {
        {0, false, true, false, false, 30},  {0, false, false, false, false, -1}, {0, false, false, true, false, 31},
        {0, true, false, false, false, -1},  {0, true, false, false, true, 63},   {1, false, true, false, false, 32},
        {1, false, false, false, false, -1}, {1, false, false, true, false, 33},  {3, false, true, true, false, 36},
        {3, false, false, true, false, 37},  {4, false, true, false, false, 38},  {4, false, false, true, false, -1},
        {2, true, false, true, true, -1}, // only zone 0 has a second alien node
        {5, false, true, false, false, -1},
    };
    for (const SCase& c : cases)
    {
        SAlienNodeVisit visit;
        visit.zone = c.zone;
        visit.secondNode = c.secondNode;
        visit.firstVisit = c.firstVisit;
        visit.rewarded = c.rewarded;
        visit.brokenStationHandled = c.broken;
        EXPECT_EQ(ChooseAlienNodeChat(visit), c.chat)
            << c.zone << c.secondNode << c.firstVisit << c.rewarded << c.broken;
    }
}

TEST(StationPlacement, TheSpotMovesToAThousandFromTheQueenTurningUntilItIsInsideTheWorld)
{
    const struct
    {
        CVector2D queen;
        CVector2D spot;
        float world;
        CVector2D expected;
    } cases[] = {
        // 200 away: on along the same line by 800.
        {{500, 500}, {700, 500}, 4000, {1500, 500}},
        // 1500 away: back towards her by 500.
        {{1000, 1000}, {2500, 1000}, 4000, {2000, 1000}},
        // At the world's right edge: 0 and 45 degrees leave the world, 90 does not.
        {{3900, 100}, {3950, 100}, 4000, {3950, 1050}},
        // A world too small for any of the eight: the spot itself.
        {{50, 50}, {60, 50}, 100, {60, 50}},
    };
    for (const auto& c : cases)
    {
        const CVector2D place = PlaceStationNearQueen(c.queen, c.spot, c.world);
        EXPECT_NEAR(place.x, c.expected.x, 0.01f) << c.spot.x << "," << c.spot.y;
        EXPECT_NEAR(place.y, c.expected.y, 0.01f) << c.spot.x << "," << c.spot.y;
    }
}
