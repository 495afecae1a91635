// A save made in each zone of the sample campaign, at each stage of the way through it,
// loads into that zone and goes on to the next. Each case plays from a new game by the
// real path (every earlier zone's boss beaten, its drive pod home, the station's launch
// out of the node, the galaxy map's transfer), saves where the main menu offers the save
// (a normal or transfer node), loads the slot back with the game's own loading, checks
// what the zone, the campaign and the director hold, and plays on from the loaded game
// into the next zone, or in the last zone to the campaign's end.

#include "frontend/records/PilotRecord.h"
#include "frontend/screens/HubScreen.h"
#include "tests/frontend/flow/CampaignPathFixture.h"
#include "utility/source/QelMemoryFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
enum class EStage
{
    Arrived,    // at the zone's first node: zone 0's start node, a later zone's transfer node
    BesideBoss, // at the node beside the boss node, the boss node shown, its boss not met
    PodHome,    // the boss beaten, its pod home, the node left, one jump on toward the next zone
};

struct SSaveCase
{
    int zone;
    EStage stage;
};

std::ostream& operator<<(std::ostream& out, const SSaveCase& c)
{
    static const char* const NAMES[] = {"Arrived", "BesideBoss", "PodHome"};
    return out << "zone " << c.zone << " " << NAMES[static_cast<int>(c.stage)];
}

constexpr int SAVE_SLOT = 2;
constexpr const char* SLOT_NAME = "ZONESAVE";
constexpr int32_t ZONE0_START_NODE = 13;
constexpr int LAST_ZONE = 4;

class ZoneSaves : public CCampaignPathFixture, public ::testing::WithParamInterface<SSaveCase>
{
protected:
    // What the game holds where the save is made, and must hold again after the load.
    struct SHeld
    {
        int zone = -1;
        int32_t node = -1;
        uint32_t zoneClock = 0;
        int32_t gems[3] = {};
        std::vector<uint8_t> director;
        std::vector<uint8_t> zoneBlock; // zones, nodes, groups and rocks as a save writes them
    };

    // A new game of the campaign without the tutorial, on the zone map at zone 0's start.
    void StartAtTheStartNode()
    {
        Frame();
        ASSERT_TRUE(Flow().StartNewGame());
        GetGameCampaign()->SetNewGameResearch();
        m_director->SetProgressStage(STAGE_CAMPAIGN);
        ASSERT_EQ(Zones().GetCurrentNodeIndex(), ZONE0_START_NODE);
        Flow().SetScreen(SCREEN_ZONE_MAP);
        m_harness.WaitForInputGate();
    }
    // The current zone's transfer node into the zone given.
    int32_t FindTransferInto(int next)
    {
        const SZoneMap& map = Zones().GetCurrentZone()->m_map;
        for (int32_t node = 1; node < map.GetNodeCount(); ++node)
            if (map.GetKind(node) == ZONE_NODE_TRANSFER && map.nodes[static_cast<size_t>(node)].extra == next)
                return node;
        return -1;
    }
    SHeld Hold()
    {
        SHeld held;
        held.zone = Zones().GetZoneIndex();
        held.node = Zones().GetCurrentNodeIndex();
        held.zoneClock = Zones().GetZoneTime();
        for (int gem = 0; gem < 3; ++gem)
            held.gems[gem] = GetGameCampaign()->GetState().gems.count[gem];
        m_director->WriteState(held.director);
        CQelMemoryFile zoneBlock;
        EXPECT_TRUE(Zones().WriteSaveBlock(zoneBlock, 0, GetGameCampaign()->GetScore()));
        held.zoneBlock = zoneBlock.GetBytes();
        return held;
    }
    // Saved where the main menu offers it (the zone map's chat box read first, as the
    // player leaves the map for the menu), loaded back; the loaded game is checked
    // against what was held and against the stage's rules, and left on the zone map.
    void SaveLoadAndCheck(const SSaveCase& c)
    {
        ASSERT_TRUE(Zones().IsSavingAllowed())
            << "the main menu offers no save at node " << Zones().GetCurrentNodeIndex();
        if (m_pages.IsBoxWaiting())
            m_pages.PressOk();
        ASSERT_TRUE(RunUntil([&] { return m_director->GetChatPage() < 0; }, 100));
        ASSERT_TRUE(Flow().GetSaves().Save(SAVE_SLOT, SLOT_NAME));
        const SHeld before = Hold();

        std::string why;
        ASSERT_TRUE(Flow().GetSaves().Load(SAVE_SLOT, why)) << why;
        Flow().SetScreen(SCREEN_HUB);
        Frame();
        const SHeld after = Hold();
        EXPECT_EQ(after.zone, c.zone);
        EXPECT_EQ(after.node, before.node);
        EXPECT_EQ(after.zoneClock, before.zoneClock);
        for (int gem = 0; gem < 3; ++gem)
            EXPECT_EQ(after.gems[gem], before.gems[gem]) << "gem stock " << gem;
        EXPECT_TRUE(after.director == before.director) << "the director's block differs after the load";
        EXPECT_TRUE(after.zoneBlock == before.zoneBlock) << "the zone block differs after the load";
        EXPECT_EQ(m_director->GetProgressStage(), STAGE_CAMPAIGN);

        // Every earlier zone's boss stays beaten, this zone's only once it fell; the
        // pilot has reached one zone more than the last beaten boss's.
        const bool beaten = c.stage == EStage::PodHome;
        for (int zone = 0; zone < c.zone; ++zone)
        {
            EXPECT_TRUE(Zones().GetZone(zone)->m_nodeState->m_flags[ZONE_FLAG_BOSS_BEATEN]) << "zone " << zone;
            EXPECT_TRUE(m_director->GetFlag(DIRECTOR_BOSS_CHAT, BOSS_GO + zone)) << "zone " << zone;
        }
        EXPECT_EQ(Zones().IsBossBeaten(), beaten);
        EXPECT_EQ(m_director->GetFlag(DIRECTOR_BOSS_CHAT, BOSS_GO + c.zone), beaten)
            << "the boss's own chat comes when it is met";
        if (c.stage != EStage::Arrived)
        {
            EXPECT_TRUE(Zones().GetZoneFlag(ZONE_FLAG_BOSS_NODE_SHOWN));
        }
        EXPECT_EQ(GetGameCampaign()->GetPilot().reachedZone, c.zone + (beaten ? 1 : 0));

        m_harness.WaitForInputGate();
        m_harness.Activate(SCREEN_HUB, CHubScreen::ZONE_MAP);
        ASSERT_EQ(Flow().GetCurrentScreenId(), SCREEN_ZONE_MAP);
        m_harness.WaitForInputGate();
    }
};

TEST_P(ZoneSaves, LoadsIntoItsZoneAndGoesOnToTheNext)
{
    const SSaveCase c = GetParam();
    m_readOtherPages = true;
    ASSERT_NO_FATAL_FAILURE(StartAtTheStartNode());
    for (int zone = 0; zone < c.zone; ++zone)
    {
        SCOPED_TRACE("on the way, zone " + std::to_string(zone));
        ASSERT_NO_FATAL_FAILURE(ReachTheBoss());
        ASSERT_NO_FATAL_FAILURE(BeatTheBossAndLeave(SAMPLE_ZONES[zone]));
        ASSERT_NO_FATAL_FAILURE(CrossIntoZone(zone + 1));
    }
    if (c.stage != EStage::Arrived)
    {
        ASSERT_NO_FATAL_FAILURE(ReachTheBoss());
    }
    const int32_t transfer = c.zone < LAST_ZONE ? FindTransferInto(c.zone + 1) : -1;
    if (c.stage == EStage::PodHome)
    {
        ASSERT_NO_FATAL_FAILURE(BeatTheBossAndLeave(SAMPLE_ZONES[c.zone]));
        const std::vector<int32_t> way = FindWay(transfer);
        ASSERT_FALSE(way.empty());
        ASSERT_NO_FATAL_FAILURE(TravelTo(way[0]));
    }
    ASSERT_NO_FATAL_FAILURE(SaveLoadAndCheck(c));

    // On from the loaded game: to the boss where it still waits, and into the next zone.
    if (c.stage == EStage::Arrived)
    {
        ASSERT_NO_FATAL_FAILURE(ReachTheBoss());
    }
    if (c.zone == LAST_ZONE)
    {
        ASSERT_NO_FATAL_FAILURE(FightTheLastBossToTheEnd());
        return;
    }
    if (c.stage != EStage::PodHome)
    {
        ASSERT_NO_FATAL_FAILURE(BeatTheBossAndLeave(SAMPLE_ZONES[c.zone]));
    }
    ASSERT_NO_FATAL_FAILURE(CrossIntoZone(c.zone + 1));
    EXPECT_EQ(Zones().GetZoneIndex(), c.zone + 1);
    EXPECT_EQ(GetGameCampaign()->GetPilot().reachedZone, c.zone + 1);
}

std::vector<SSaveCase> MakeCases()
{
    std::vector<SSaveCase> cases;
    for (int zone = 0; zone <= LAST_ZONE; ++zone)
    {
        cases.push_back({zone, EStage::Arrived});
        cases.push_back({zone, EStage::BesideBoss});
        // The last zone's pod home ends the campaign: there is no node to save at after it.
        if (zone < LAST_ZONE)
            cases.push_back({zone, EStage::PodHome});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stages, ZoneSaves, ::testing::ValuesIn(MakeCases()));
} // namespace
