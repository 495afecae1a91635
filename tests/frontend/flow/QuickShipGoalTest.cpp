// Quick-ship mode's goal on the real game flow: the sample fighters and the sample
// mining barge dying as the world makes them die.
#include "core/DataFile.h"
#include "core/DataTree.h"
#include "frontend/flow/GameFlow.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class QuickShipGoalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One frame brings up the flow's first screen; quick-ship mode is switched on only after
        // StartNewGame, as the first test does again after its own second new game.
        m_harness.RunFrame();
        ASSERT_TRUE(Flow().StartNewGame());
        m_harness.GetGame().GetRun().quickShip = true;
    }

    CGameFlow& Flow() { return m_harness.GetFlow(); }

    // An enemy of the sample definition file dies.
    void Kill(int32_t type, const char* file)
    {
        // Builds the enemy from the first node of the sample file, checked to be a block before
        // the cast, then ends it with Die so the flow sees a real death.
        CDataNodeList nodes;
        ASSERT_TRUE(LoadDataFileNodes(file, nodes)) << file;
        ASSERT_FALSE(nodes.empty());
        ASSERT_TRUE(nodes.front()->IsBlock());
        CWorld& world = *m_harness.GetGame().GetWorld();
        int32_t handle = NO_OBJECT;
        ASSERT_TRUE(world.CreateObject(type, handle));
        CGameObject& enemy = *world.GetObject(handle);
        enemy.ParseDefinition(static_cast<const CDataTree&>(*nodes.front()));
        enemy.Die();
    }
    void KillFighters(int count)
    {
        for (int i = 0; i < count; ++i)
            Kill(OBJECT_ENEMY_FIGHTER, "data\\enemies\\fighter.txt");
    }
    void KillMiningBarge() { Kill(OBJECT_ENEMY_MOTHERSHIP, "data\\enemies\\barge.txt"); }

    CFrontEndHarness m_harness;
};
} // namespace

TEST_F(QuickShipGoalTest, TenKillsAndTheMiningBargeReachTheGoalInEitherOrder)
{
    // Nine fighters and the barge: the count stops at 9, one short of ten, while the barge is
    // already marked as watched.
    KillFighters(9);
    KillMiningBarge();
    EXPECT_EQ(Flow().GetQuickShipKills(), 9) << "the barge is watched for, not counted";
    EXPECT_TRUE(Flow().IsQuickShipWatching());
    EXPECT_FALSE(Flow().IsQuickShipGoalReached());
    KillFighters(1);
    EXPECT_TRUE(Flow().IsQuickShipGoalReached());

    // A new game clears both the kill count and the barge mark, so the reverse order starts from
    // nothing.
    ASSERT_TRUE(Flow().StartNewGame());
    EXPECT_EQ(Flow().GetQuickShipKills(), 0);
    EXPECT_FALSE(Flow().IsQuickShipWatching());
    m_harness.GetGame().GetRun().quickShip = true;
    // Twelve kills pass ten but, without the barge, do not reach the goal.
    KillFighters(12);
    EXPECT_FALSE(Flow().IsQuickShipGoalReached()) << "kills alone";
    KillMiningBarge();
    EXPECT_TRUE(Flow().IsQuickShipGoalReached());
}

TEST_F(QuickShipGoalTest, OutsideQuickShipModeNothingCounts)
{
    // Turned off after SetUp, so neither the fighters nor the barge are recorded.
    m_harness.GetGame().GetRun().quickShip = false;
    KillFighters(10);
    KillMiningBarge();
    EXPECT_EQ(Flow().GetQuickShipKills(), 0);
    EXPECT_FALSE(Flow().IsQuickShipWatching());
    EXPECT_FALSE(Flow().IsQuickShipGoalReached());
}
