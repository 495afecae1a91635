// A station destroyed at a normal node ends the run, on the game's own classes and the
// sample campaign (CampaignPathFixture.h): the loss watch, the dead screen and its
// ending.

#include "tests/frontend/flow/CampaignPathFixture.h"

#include "frontend/flow/DirectorFlowLink.h"
#include "frontend/flow/FlightWatch.h"
#include "world/links/ZoneKinds.h"

#include <gtest/gtest.h>

namespace
{
class StationLossTest : public CCampaignPathFixture
{
};
} // namespace

TEST_F(StationLossTest, AStationDestroyedAtANormalNodeEndsTheRun6000msLater)
{
    StartCampaign();
    ASSERT_EQ(Zones().GetCurrentZone()->m_map.GetKind(Zones().GetCurrentNodeIndex()), ZONE_NODE_NORMAL);
    // The flight at the node, as the galaxy map hands over to it where enemies wait.
    Flow().EnterFlight();
    ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600));
    PressMenu(CInGameScreen::FIRST_SHIP);
    ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
    ASSERT_TRUE(WaitForStationInPlay());

    // The enemies' fire brings it down: no gems in the stocks pay for repairs.
    const int32_t station = Game().GetStationHandle();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (CStation* alive = Station())
                alive->TakeDamage(OBJECT_ENEMY_FIGHTER, nullptr, 0, 500);
            if (!m_pages.GetShowingPage().empty())
                m_pages.ClosePage(); // the station's cry for help, read
            return Find(station) == nullptr;
        },
        200))
        << "the station falls";
    // The frame after its removal the watch sees it gone; 6000 ms of game time later
    // (150 frames of 40 ms) the dead screen shows, paused frames not counting.
    Frame();
    const uint32_t gone = Game().GetTime() - 40;
    EXPECT_EQ(Flow().GetStationLossTime(), gone + CFlightWatch::STATION_LOSS_MS);
    Game().SetPaused(true);
    m_harness.RunFrames(30);
    Game().SetPaused(false);
    uint32_t shown = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Flow().GetCurrentScreenId() == SCREEN_DEAD)
                return true;
            shown = Game().GetTime();
            return false;
        },
        300))
        << "the flight goes on with no station";
    EXPECT_EQ(shown, gone + CFlightWatch::STATION_LOSS_MS);
    EXPECT_EQ(Flow().GetDeathCause(), DEATH_STATION_LOST);
    EXPECT_EQ(Flow().GetMode(), GAME_MODE_FRONT_END);
    EXPECT_EQ(m_director->GetSequenceIndex(), SEQUENCE_STATION_DESTROYED) << "its ending plays";
}
