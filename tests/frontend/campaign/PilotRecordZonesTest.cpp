// The pilot record as the running game fills it: the game flow refreshes it every
// frame from the real zone manager (the sample zones), and what reads it follows.
#include "frontend/campaign/Campaign.h"
#include "frontend/flow/GameFlow.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"
#include "world/game/Game.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNode.h"

#include <gtest/gtest.h>

namespace
{
class PilotRecordZonesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fixture.IsReady());
        ASSERT_TRUE(m_zones.Load(ZONE_FILE));
        ASSERT_EQ(m_zones.GetZoneCount(), 5) << "the sample campaign's zones";
        Game().SetZones(&m_zones);
        m_zones.InitNodeState();
    }
    void TearDown() override { Game().SetZones(&m_fixture.GetHarness().GetWorld().GetZones()); }

    CGame& Game() { return m_fixture.GetHarness().GetGame(); }
    // Zone z made current with its node state, as the galaxy map's zone jump does.
    void EnterZone(int zone)
    {
        m_zones.SetCurrentZone(zone);
        m_zones.InitNodeState();
    }
    void BeatCurrentBoss() { m_zones.SetZoneFlag(ZONE_FLAG_BOSS_BEATEN, true); }
    const SPilotRecord& Refreshed()
    {
        m_fixture.GetHarness().RunFrame();
        return m_fixture.GetCampaign().GetPilot();
    }

    CCampaignScreenFixture m_fixture;
    CZoneManager m_zones{m_fixture.GetHarness().GetGame()};
};
} // namespace

TEST_F(PilotRecordZonesTest, ReachedZoneIsOneMoreThanTheLastZoneWhoseBossIsBeaten)
{
    EXPECT_EQ(Refreshed().reachedZone, 0) << "no boss beaten";
    BeatCurrentBoss();
    EXPECT_EQ(Refreshed().reachedZone, 1) << "zone 0's boss";
    EnterZone(1);
    EXPECT_EQ(Refreshed().reachedZone, 1) << "in zone 1 before its boss";
    BeatCurrentBoss();
    EXPECT_EQ(Refreshed().reachedZone, 2) << "zone 1's boss";
}

TEST_F(PilotRecordZonesTest, PlayTimeSumsEveryZonesClock)
{
    // Each zone's clock starts at 1 ms.
    m_zones.AdvanceZoneClock(5000);
    EnterZone(1);
    m_zones.AdvanceZoneClock(20000);
    // Zones 2 to 4, not entered, count their 1 ms each.
    EXPECT_EQ(Refreshed().playTime, (1u + 5000u) + (1u + 20000u) + 3u);
    // A galaxy-map jump moves its zone's clock on by a minute, and the record with it.
    m_zones.Update(true);
    EXPECT_EQ(Refreshed().playTime, (1u + 5000u) + (1u + 20000u + 60000u) + 3u);
}

TEST_F(PilotRecordZonesTest, TheResearchGateOpensWithTheBeatenZone)
{
    // At difficulty 1 a stage-1 engine waits until zone 0's boss is beaten.
    SCampaignState& state = m_fixture.GetState();
    for (SResearchRecord& research : state.research)
        research.enabled = false;
    SResearchRecord& engine = state.research[COMPONENT_ENGINE];
    engine = SResearchRecord();
    engine.enabled = true;
    engine.stage = 1;
    engine.limit = 3;
    m_fixture.GetCampaign().GetPilot().difficulty = 1;
    Refreshed();
    EXPECT_FALSE(m_fixture.GetCampaign().HasReadyProject());
    BeatCurrentBoss();
    Refreshed();
    EXPECT_TRUE(m_fixture.GetCampaign().HasReadyProject());
}
