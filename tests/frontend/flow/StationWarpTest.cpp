// The sample station's warps on the real game flow and warp sequences: what the
// sequences do to its ports and engine flames, its warp flags, and a boss that the
// station's warp holds still.
#include "core/DataFile.h"
#include "core/DataTree.h"
#include "frontend/flow/GameFlow.h"
#include "ships/EnemyObject.h"
#include "ships/Station.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "world/game/Game.h"
#include "world/objects/World.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t FRAME_MS = 40;

class StationWarpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Flight begins with the station warping in (no boss: a full-screen arrival).
        ASSERT_TRUE(m_harness.StartFlight());
        m_station = Game().GetStationHandle();
        ASSERT_NE(Station(), nullptr);
        ASSERT_GT(Station()->GetPortCount(), 0u);
        ASSERT_GT(Station()->GetFlames().GetCount(), 0);
    }

    CGame& Game() { return m_harness.GetGame(); }
    CStation* Station() { return m_harness.GetWorld().FindAs<CStation>(m_station); }
    void RunFor(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += FRAME_MS)
            m_harness.RunFrame();
    }
    void ExpectPortsWarpValue(int32_t value)
    {
        for (size_t i = 0; i < Station()->GetPortCount(); ++i)
            EXPECT_EQ(Station()->GetPort(i)->GetWarpValue(), value) << "port " << i;
    }
    int CountLitFlames()
    {
        const CEngineFlameSet& flames = Station()->GetFlames();
        int lit = 0;
        for (int32_t i = 0; i < flames.GetCount(); ++i)
            lit += flames.GetFlame(i)->lit && flames.GetFlame(i)->sprite.IsVisible() ? 1 : 0;
        return lit;
    }
    // The arrival over; the station, finding no player ship about, asked for the
    // in-game menu: back to flight.
    void FinishArrival()
    {
        RunFor(9600);
        ASSERT_EQ(Station()->GetInfo().warpState, WARP_NONE);
        m_harness.GetFlow().SetMode(GAME_MODE_FLIGHT);
        m_harness.RunFrame();
        ASSERT_EQ(m_harness.GetFlow().GetMode(), GAME_MODE_FLIGHT);
    }
    // The station leaves in sight, the player staying in play: the boss is beaten.
    void StartDepartureBesideABoss()
    {
        SRunState& run = Game().GetRun();
        run.bossPresent = true;
        run.bossState = BOSS_STATE_BEATEN;
        Station()->SetWarpState(WARP_OUT);
        Game().GetWorld()->AddWarp(m_station);
    }

    CFrontEndHarness m_harness;
    int32_t m_station = NO_OBJECT;
};
} // namespace

TEST_F(StationWarpTest, AnArrivalGivesThePortsFifteenAndEndsTheWarpFlags)
{
    EXPECT_EQ(Station()->GetInfo().warpState, WARP_IN);
    ExpectPortsWarpValue(15);
    EXPECT_TRUE(Game().GetRun().stationWarping);
    EXPECT_TRUE(Game().GetRun().shipOutOfPlay) << "a full-screen arrival holds the game";
    EXPECT_TRUE(Station()->IsMarkedWarping());
    RunFor(7100);
    EXPECT_EQ(Station()->GetInfo().warpState, WARP_NONE);
    EXPECT_FALSE(Game().GetRun().stationWarping);
    EXPECT_FALSE(Game().GetRun().shipOutOfPlay);
    EXPECT_FALSE(Station()->IsMarkedWarping());
    ExpectPortsWarpValue(15);
}

TEST_F(StationWarpTest, ADepartureInSightBurnsEveryFlameForTwoSecondsThenShrinksMarked)
{
    FinishArrival();
    ASSERT_EQ(CountLitFlames(), 0) << "at rest no engine burns";
    StartDepartureBesideABoss();
    RunFor(2 * FRAME_MS);
    ExpectPortsWarpValue(0);
    EXPECT_EQ(CountLitFlames(), Station()->GetFlames().GetCount());
    EXPECT_TRUE(Game().GetRun().stationWarping);
    EXPECT_FALSE(Game().GetRun().shipOutOfPlay) << "the beaten boss's departure leaves the player in play";
    RunFor(2000);
    EXPECT_EQ(CountLitFlames(), Station()->GetFlames().GetCount()) << "nothing puts them out before the shrink";
    RunFor(5000); // 7000 ms in: the station shrinks, its flames out, marked as warping
    EXPECT_EQ(CountLitFlames(), 0);
    EXPECT_TRUE(Station()->IsMarkedWarping());
    EXPECT_LT(Station()->GetBody().scale[0], 1.0f);
}

TEST_F(StationWarpTest, TheStationsWarpHoldsABossWhereThePlayerStaysInPlay)
{
    FinishArrival();
    CDataNodeList nodes;
    ASSERT_TRUE(LoadDataFileNodes("data\\enemies\\bossmagma.txt", nodes));
    ASSERT_FALSE(nodes.empty());
    CWorld& world = *Game().GetWorld();
    int32_t handle = NO_OBJECT;
    ASSERT_TRUE(world.CreateObject(OBJECT_MAGMA_BOSS, handle));
    CGameObject& boss = *world.GetObject(handle);
    boss.ParseDefinition(static_cast<const CDataTree&>(*nodes.front()));
    boss.SetPosition(CVector2D(1000.0f, 1000.0f));
    boss.GetBody().previousPosition = boss.GetPosition();
    ASSERT_TRUE(static_cast<CEnemyObject&>(boss).IsLoaded());

    StartDepartureBesideABoss();
    m_harness.RunFrame();
    ASSERT_FALSE(Game().GetRun().shipOutOfPlay);
    boss.GetBody().velocity = CVector2D(5.0f, 0.0f);
    boss.Move();
    EXPECT_EQ(boss.GetPosition().x, 1000.0f) << "held while the station warps";
    Game().GetRun().stationWarping = false;
    boss.Move();
    EXPECT_GT(boss.GetPosition().x, 1000.0f);
}
