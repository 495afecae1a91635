// The zone map under one of its boxes, on the game's own classes and the sample
// campaign (CampaignPathFixture.h): the map view open, a box comes over it; while the
// box waits for its OK the cursor keys choose no target and start no jump beneath it,
// the back key does not leave the map view, and once it is read the same keys jump.

#include "tests/frontend/flow/CampaignPathFixture.h"

#include <gtest/gtest.h>

namespace
{
class ZoneMapBoxTest : public CCampaignPathFixture
{
protected:
    // A press of the key as a player's, then the frames of the map's quarter second
    // between a choice and its jump, and more.
    void PressAndWatch(int key)
    {
        m_harness.HoldKey(key, 130);
        m_harness.RunFrames(20);
    }
};
} // namespace

TEST_F(ZoneMapBoxTest, NoJumpStartsUnderABoxThatWaitsForItsOk)
{
    StartCampaign();
    ASSERT_TRUE(RunUntil([&] { return m_pages.IsBoxWaiting(); }, 100)) << "the zone's arrival box";
    m_pages.PressOk();
    m_harness.RunFrames(2);
    m_harness.WaitForInputGate();
    m_harness.Activate(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_VIEW);
    m_harness.WaitForInputGate();
    CGalaxyMap& map = Zones().GetGalaxyMap();
    ASSERT_TRUE(map.IsEnabled()) << "the map view takes the keys";

    // The box on a group of enemies comes over the map view.
    m_director->RaiseFlag(DIRECTOR_FRONT_END_CHAT, MAP_HINT_ENEMY_GROUP);
    ASSERT_TRUE(RunUntil([&] { return m_pages.IsBoxWaiting(); }, 100)) << "the box on the enemies";
    for (int key : {Dik::LEFT, Dik::RIGHT, Dik::UP, Dik::DOWN})
    {
        PressAndWatch(key);
        EXPECT_EQ(map.GetJumpState(), MAP_CHOOSING) << "key " << key;
        EXPECT_EQ(map.GetTarget(), MAP_NO_TARGET) << "key " << key;
        EXPECT_EQ(Zones().GetCurrentNodeIndex(), ZONE0_BESIDE_BOSS) << "key " << key;
    }
    // Nor the back key: it would leave the map view and take the focus from the box.
    const EMapView view = map.GetView();
    PressAndWatch(BACK_KEY);
    EXPECT_EQ(map.GetView(), view);
    EXPECT_TRUE(m_pages.IsBoxWaiting());
    EXPECT_TRUE(map.IsEnabled()) << "the map view keeps the keys for after the box";

    // Read, the box goes: a key chooses the next node and the jump starts.
    m_pages.PressOk();
    m_harness.RunFrames(2);
    m_harness.WaitForInputGate();
    m_harness.HoldKey(Dik::LEFT, 130);
    EXPECT_TRUE(RunUntil([&] { return map.GetJumpState() != MAP_CHOOSING; }, 20)) << "no jump after the box";
}
