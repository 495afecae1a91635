// Entering a zone node on the sample data, with the game's own zones and campaign.

#include "frontend/Campaign.h"
#include "tests/frontend/CampaignScreenFixture.h"
#include "world/Game.h"
#include "world/ZoneManager.h"

#include <gtest/gtest.h>

namespace
{
class NodeEntryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fixture.IsReady());
        CZoneManager* zones = Game().GetZoneManager();
        ASSERT_NE(zones, nullptr);
        ASSERT_GT(zones->GetZoneCount(), 0);
        Game().SetZones(zones);
        zones->SetCurrentZone(0);
        zones->InitNodeState();
    }

    CGame& Game() { return m_fixture.GetHarness().GetGame(); }
    CZoneManager& Zones() { return *Game().GetZoneManager(); }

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
