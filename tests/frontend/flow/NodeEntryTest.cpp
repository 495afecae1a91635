// Entering a zone node on the sample data, with the game's own zones and campaign.

#include "frontend/campaign/Campaign.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/flow/GameFlow.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"
#include "tests/support/frontend/director/ScriptedDirectorPages.h"
#include "tests/support/world/zones/GameZones.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace
{
class NodeEntryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fixture.IsReady());
        ASSERT_NE(PlayGameZones(Game()), nullptr);
    }

    CGame& Game() { return m_fixture.GetHarness().GetGame(); }
    CZoneManager& Zones() { return *Game().GetZoneManager(); }

    // The enemy fighters in the world, by handle.
    std::vector<int32_t> FindFighters()
    {
        std::vector<int32_t> fighters;
        CWorld* world = Game().GetWorld();
        for (int32_t slot = 0; world && slot < world->GetSlotCount(); ++slot)
            if (const CGameObject* object = world->GetSlot(slot))
                if (object->GetType() == OBJECT_ENEMY_FIGHTER)
                    fighters.push_back(object->GetHandle());
        return fighters;
    }

    CCampaignScreenFixture m_fixture;
};
} // namespace

TEST_F(NodeEntryTest, EveryNodeEntryMendsShipStateZeroToTheFirstHull)
{
    // The sample's first hull definition (the escape pod's) holds 40; the other ship
    // states keep what they had.
    SCampaignState& state = m_fixture.GetState();
    for (int32_t node : {0, 1})
    {
        state.ships[0].storedHealth = 5;
        state.ships[2].storedHealth = 7;
        ASSERT_TRUE(Zones().SetCurrentNode(node));
        Zones().EnterNode();
        EXPECT_EQ(state.ships[0].storedHealth, 40) << node;
        EXPECT_EQ(state.ships[2].storedHealth, 7) << node;
    }
}

TEST_F(NodeEntryTest, EveryNodeEntryStartsTheLevelAfreshWhileTheRunGoesOn)
{
    // The cheats typed at one node and its shield jam are gone at the next; a
    // quick-action or survival run stays one, on its own clock, with the survival
    // game's values; the station's warp between the nodes goes on until it arrives.
    for (const bool survival : {false, true})
    {
        SRunState& run = Game().GetRun();
        run.noDeath = true;
        run.noSuction = true;
        run.shipOutOfPlay = true;
        run.stationWarping = true;
        run.shieldJam = true;
        run.survival = survival;
        run.quickShip = !survival;
        run.timedRun = survival;
        run.clockCopy = 1234;
        run.waveIndex = 3;
        run.gemsInHand = 17;
        run.shipLevel = 4;
        ASSERT_TRUE(Zones().SetCurrentNode(1));
        Zones().EnterNode();
        EXPECT_FALSE(run.noDeath) << survival;
        EXPECT_FALSE(run.noSuction) << survival;
        EXPECT_TRUE(run.shipOutOfPlay) << survival;
        EXPECT_TRUE(run.stationWarping) << survival;
        EXPECT_FALSE(run.shieldJam) << survival;
        EXPECT_EQ(run.survival, survival);
        EXPECT_EQ(run.quickShip, !survival);
        EXPECT_EQ(run.timedRun, survival);
        EXPECT_EQ(run.clockCopy, 1234u) << survival;
        EXPECT_EQ(run.waveIndex, 3) << survival;
        EXPECT_EQ(run.gemsInHand, 17) << survival;
        EXPECT_EQ(run.shipLevel, 4) << survival;
    }
}

TEST_F(NodeEntryTest, ZoneZerosSecondAlienNodeSpringsItsAmbushOfTwentyOnce)
{
    // The campaign's director; the flight goes to zone 0's second alien node. Once the
    // station has settled, twenty fighters warp in, each a sample basic drone (health
    // 12) or basic fighter (health 25); never again in the same game.
    CScriptedDirectorPages pages;
    CSequenceDirector director(Game(), m_fixture.GetFlow(), pages);
    director.Install();
    director.SetProgressStage(STAGE_CAMPAIGN);
    ASSERT_TRUE(Zones().SetCurrentNode(Zones().GetCurrentZone()->m_map.alienNode2));
    m_fixture.GetFlow().SetMode(GAME_MODE_FLIGHT);

    std::vector<int32_t> before = FindFighters();
    std::vector<int32_t> ambush;
    for (int frame = 0; frame < 600 && ambush.empty(); ++frame)
    {
        // The flight begins aboard the station, in its menu: the ship launches.
        if (m_fixture.GetFlow().GetMode() == GAME_MODE_IN_GAME_MENU)
            m_fixture.GetFlow().SetMode(GAME_MODE_FLIGHT);
        m_fixture.GetHarness().RunFrame();
        const std::vector<int32_t> now = FindFighters();
        if (now.size() > before.size())
            for (int32_t handle : now)
                if (std::find(before.begin(), before.end(), handle) == before.end())
                    ambush.push_back(handle);
        before = now;
    }
    ASSERT_EQ(ambush.size(), 20u);
    int drones = 0;
    for (int32_t handle : ambush)
    {
        const CGameObject* fighter = Game().GetWorld()->GetObject(handle);
        ASSERT_NE(fighter, nullptr);
        EXPECT_TRUE(fighter->GetBody().health == 12 || fighter->GetBody().health == 25) << fighter->GetBody().health;
        drones += fighter->GetBody().health == 12;
        EXPECT_EQ(fighter->GetInfo().warpState, WARP_IN);
    }
    // A coin for each: both kinds come (with the game's seed, not all of one).
    EXPECT_GT(drones, 0);
    EXPECT_LT(drones, 20);

    const size_t fighters = FindFighters().size();
    m_fixture.GetHarness().RunFrames(100);
    EXPECT_LE(FindFighters().size(), fighters) << "no second ambush";
    director.Uninstall();
}
