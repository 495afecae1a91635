// From a beaten boss into the next zone, zone by zone to the campaign's end, on the
// game's own classes and the sample campaign (CampaignPathFixture.h plays the way).

#include "tests/frontend/flow/CampaignPathFixture.h"

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "world/zones/ZoneFile.h"

#include <gtest/gtest.h>

namespace
{
class BossToNextZoneTest : public CCampaignPathFixture
{
};
} // namespace

TEST_F(BossToNextZoneTest, TheBeatenStarBossOpensTheWayIntoZoneOne)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromTheBossToTheZoneMap());
    ASSERT_NO_FATAL_FAILURE(CrossIntoZone(1));
}

// A save made on the way loads into its zone and goes on from there.
TEST_F(BossToNextZoneTest, ASaveOnTheWayLoadsIntoItsZoneAndGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromTheBossToTheZoneMap());
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_EQ(Zones().GetZoneIndex(), 0);
    EXPECT_EQ(Zones().GetCurrentNodeIndex(), BOSS_NODE);
    EXPECT_TRUE(Zones().IsBossBeaten());
    ASSERT_NO_FATAL_FAILURE(CrossIntoZone(1));
    const int32_t arrival = Zones().GetCurrentNodeIndex();
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_EQ(Zones().GetZoneIndex(), 1);
    EXPECT_EQ(Zones().GetCurrentNodeIndex(), arrival);
    // Zone 0's boss stays beaten: the galaxy view still leads back there.
    const CZoneDefinition* zone0 = Zones().GetZone(0);
    ASSERT_NE(zone0, nullptr);
    ASSERT_NE(zone0->m_nodeState, nullptr);
    EXPECT_TRUE(zone0->m_nodeState->m_flags[ZONE_FLAG_BOSS_BEATEN]);
}

// A ship lost with the drive pod aboard leaves the pod drifting where it was, and the
// station tells of it again: the next ship (the escape pod, with the beam every ship has
// at a boss node) takes it home, and the way on stays open.
TEST_F(BossToNextZoneTest, ADrivePodAboardALostShipDriftsFreeForTheNext)
{
    StartCampaign();
    ASSERT_TRUE(JumpOnMap(BOSS_NODE));
    ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600));
    PressMenu(CInGameScreen::FIRST_SHIP);
    ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
    ASSERT_TRUE(ReadPage("ingame44.txt"));
    ASSERT_TRUE(WaitForStationInPlay());
    StrikeDownBossAndQueen(OBJECT_STAR_BOSS);
    ASSERT_TRUE(ReadPage("ingame61.txt"));
    ASSERT_TRUE(BeamInDrivePod());
    ASSERT_TRUE(RunUntil([&] { return FindDrivePod() == nullptr; }, 50)) << "the pod is aboard";

    const int32_t lost = Ship()->GetHandle();
    const CVector2D where = Ship()->GetPosition();
    Ship()->TakeDamage(OBJECT_ENEMY_FIGHTER, nullptr, 0, 99999);
    ASSERT_TRUE(RunUntil([&] { return Ship() && Ship()->GetHandle() != lost; }, 300)) << "the next ship";
    CGameObject* pod = FindDrivePod();
    ASSERT_NE(pod, nullptr) << "the pod drifts free again";
    EXPECT_LT((pod->GetPosition() - where).Length(), 100.0f) << "where the ship was lost";
    ASSERT_TRUE(ReadPage("ingame61.txt")) << "the station tells of the pod again; shown: " << Shown();

    ASSERT_TRUE(BeamInDrivePod());
    m_harness.RunFrames(100); // the flight back to the station
    ASSERT_TRUE(Dock(false));
    ASSERT_TRUE(ReadPage("ingame49.txt")) << Shown();
    EXPECT_EQ(Game().GetRun().bossState, BOSS_STATE_BEATEN);
}

// The last zone: the magma boss falls and leaves its queen; struck down to her last
// health she freezes, and her first shot at the ship calls the station, whose strike
// ends her; the drive pod she leaves, brought home, takes the station away for good,
// and the outro ends the campaign in the hall of fame with the end bonus.
TEST_F(BossToNextZoneTest, TheLastZonesQueenEndsTheCampaignWon)
{
    // Five small zones; the last one's boss the magma boss, its node 3 beside the boss.
    constexpr int32_t ZONE4_BESIDE_BOSS = 3;
    std::vector<SZoneSpec> specs(5, SZoneSpec::MakeLine(3));
    specs[0] = SZoneSpec::MakeStart();
    for (SZoneSpec& spec : specs)
        spec.infiniteText = "infResource0 { num 100; maxInWorld 10; maxInGame 5; iniFile data\\enemies\\fighter.txt; "
                            "type ENEMY_FIGHTER }";
    specs[0].bossText = "boss { iniFile data\\enemies\\bossstar.txt; type STAR_BOSS }";
    specs[4].bossText = "boss { iniFile data\\enemies\\bossmagma.txt; type MAGMA_BOSS }";
    const std::string text = MakeZoneText(specs);
    CDataNodeList nodes;
    ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes);
    ZoneVector zones;
    CDefinitionProblems problems;
    ASSERT_FALSE(nodes.empty());
    ASSERT_TRUE(ReadZones(static_cast<const CDataTree&>(*nodes[0]), zones, problems)) << problems.Describe("zones");
    Zones().SetZones(std::move(zones));
    ASSERT_EQ(Zones().GetZoneCount(), 5);

    Frame();
    ASSERT_TRUE(Flow().StartNewGame());
    GetGameCampaign()->SetNewGameResearch();
    m_director->SetProgressStage(STAGE_CAMPAIGN);
    Zones().SetCurrentZone(4);
    Zones().InitNodeState();
    Zones().ShowBoss();
    ASSERT_TRUE(Zones().SetCurrentNode(ZONE4_BESIDE_BOSS));
    Flow().SetScreen(SCREEN_ZONE_MAP);
    m_harness.WaitForInputGate();
    ASSERT_NO_FATAL_FAILURE(FightTheLastBossToTheEnd());
}

// The sample campaign, won zone by zone: each zone's boss beaten, its pod home and the
// way taken by the galaxy map into the next zone, where a save loads into that zone and
// goes on; in the last zone the queen's end and the outro.
TEST_F(BossToNextZoneTest, TheSampleCampaignIsWonZoneByZoneWithASaveInEach)
{
    m_readOtherPages = true;
    ASSERT_NO_FATAL_FAILURE(PlayFromTheBossToTheZoneMap());
    for (int zone = 1; zone < Zones().GetZoneCount(); ++zone)
    {
        SCOPED_TRACE("zone " + std::to_string(zone));
        ASSERT_NO_FATAL_FAILURE(CrossIntoZone(zone));
        const int32_t arrival = Zones().GetCurrentNodeIndex();
        ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
        EXPECT_EQ(Zones().GetZoneIndex(), zone);
        EXPECT_EQ(Zones().GetCurrentNodeIndex(), arrival);
        EXPECT_EQ(GetGameCampaign()->GetPilot().reachedZone, zone) << "one more than the last beaten boss's zone";
        EXPECT_TRUE(Zones().GetZone(zone - 1)->m_nodeState->m_flags[ZONE_FLAG_BOSS_BEATEN]);
        ASSERT_NO_FATAL_FAILURE(ReachTheBoss());
        if (zone + 1 < Zones().GetZoneCount())
            ASSERT_NO_FATAL_FAILURE(BeatTheBossAndLeave(SAMPLE_ZONES[zone]));
        else
            ASSERT_NO_FATAL_FAILURE(FightTheLastBossToTheEnd());
    }
}

// The new zones' enemies in a flight: in each of zones 2 to 4 the group with a drone
// carrier waits at a node beside the pilot; the jump there holds the map, the flight
// begins, and the carrier and its escort warp in one by one.
class LaterZoneGroups : public BossToNextZoneTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(LaterZoneGroups, TheCarrierGroupComesIntoTheFight)
{
    Frame();
    ASSERT_TRUE(Flow().StartNewGame());
    GetGameCampaign()->SetNewGameResearch();
    m_director->SetProgressStage(STAGE_CAMPAIGN);
    m_readOtherPages = true;
    {
        const int zone = GetParam();
        Zones().SetCurrentZone(zone);
        Zones().InitNodeState();
        CZoneDefinition& definition = *Zones().GetCurrentZone();
        CZoneNodeState& state = *Zones().GetNodeState();
        int32_t carrierGroup = -1;
        for (size_t g = 0; g < definition.m_attackGroups.size(); ++g)
            for (const SGroupEntry& entry : definition.m_attackGroups[g].infinite)
                if (definition.m_infinite[static_cast<size_t>(entry.idx)].type == OBJECT_ENEMY_MOTHERSHIP)
                    carrierGroup = static_cast<int32_t>(g);
        ASSERT_GE(carrierGroup, 0) << "a group with a carrier";
        // The pilot at the transfer node from the zone before, the group at the first
        // node of the way on; every other group gone.
        int32_t start = -1;
        for (int32_t node = 1; node < definition.m_map.GetNodeCount(); ++node)
            if (definition.m_map.GetKind(node) == ZONE_NODE_TRANSFER &&
                definition.m_map.nodes[static_cast<size_t>(node)].extra == zone - 1)
                start = node;
        ASSERT_TRUE(Zones().SetCurrentNode(start));
        for (SZoneNode& node : state.m_nodes)
            for (SParkedGroup& group : node.parked)
                group = SParkedGroup();
        const std::vector<int32_t> way = FindWay(BOSS_NODE);
        ASSERT_FALSE(way.empty());
        const int32_t ahead = way[0];
        Zones().FillGroup(definition, state, carrierGroup, state.m_nodes[static_cast<size_t>(ahead)].parked[0], false);
        Flow().SetScreen(SCREEN_ZONE_MAP);
        m_harness.WaitForInputGate();
        if (m_pages.IsBoxWaiting())
            m_pages.PressOk();

        ASSERT_TRUE(JumpOnMap(ahead));
        ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600)) << "the waiting group holds the map";
        PressMenu(CInGameScreen::FIRST_SHIP);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
        const int32_t expected = definition.m_attackGroups[static_cast<size_t>(carrierGroup)].totalCount;
        ASSERT_TRUE(RunUntil([&] { return World().CountEnemies() >= expected; }, 600))
            << World().CountEnemies() << " of " << expected << " enemies";
        EXPECT_NE(FindFirst(OBJECT_ENEMY_MOTHERSHIP), nullptr) << "the carrier";
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, LaterZoneGroups, ::testing::Values(2, 3, 4));
