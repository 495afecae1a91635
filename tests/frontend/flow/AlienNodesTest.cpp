// Zone 0's alien nodes on the game's own classes and the sample campaign
// (CampaignPathFixture.h): the first shown from the arrival in the zone with the
// zone's arrival box, its station and chat, the second node with its ambush and broken
// station, the friendly aliens brought home, and the first node's reward: the research
// of shields, with the research screen's box.

#include "tests/frontend/flow/CampaignPathFixture.h"

#include "frontend/screens/ResearchScreen.h"
#include "world/links/ZoneKinds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr int32_t ALIEN_NODE_1 = 2;
constexpr int32_t ALIEN_NODE_2 = 3;
constexpr int32_t BESIDE_ALIEN_NODE_1 = 14; // 50 map units away
constexpr int32_t BESIDE_ALIEN_NODE_2 = 15;
constexpr int32_t SHIELD = 9;
constexpr int AMBUSH = 20;

class AlienNodesTest : public CCampaignPathFixture
{
protected:
    bool WasBoxShown(const std::string& file)
    {
        const std::vector<std::string>& boxes = m_pages.GetShownBoxes();
        return std::find(boxes.begin(), boxes.end(), file) != boxes.end();
    }
    int CountAsteroids(int32_t kind)
    {
        int count = 0;
        for (int32_t slot = 0; Game().GetWorld() && slot < World().GetSlotCount(); ++slot)
            if (CGameObject* object = World().GetSlot(slot))
                count += object->GetInfo().type == OBJECT_ASTEROID && object->GetAsteroidKind() == kind;
        return count;
    }
    // From the zone map, the jump to the alien node: the map holds and the station
    // brings the pilot into the flight there, ship 1 launched.
    void FlyInto(int32_t node)
    {
        ASSERT_TRUE(JumpOnMap(node)) << "to alien node " << node;
        ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600))
            << "no flight at the alien node: mode " << Flow().GetMode() << " node " << Zones().GetCurrentNodeIndex()
            << " map " << Zones().GetGalaxyMap().GetJumpState() << " box " << m_pages.IsBoxWaiting() << " page "
            << m_pages.GetShowingPage();
        PressMenu(CInGameScreen::FIRST_SHIP);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
    }
    // Docked, out by the launch button once the station calls, to the zone map.
    void LeaveNode()
    {
        ASSERT_TRUE(RunUntil([&] { return Station() && Ship() && !Ship()->GetInfo().frozen; }, 600))
            << "out of the port";
        m_harness.RunFrames(50); // and clear of it
        ASSERT_TRUE(RunUntil([&] { return Station() && Station()->HasAttention(); }, 1700))
            << "the station's icon never calls";
        ASSERT_TRUE(DockAtStation()) << "page " << m_pages.GetShowingPage() << " chat " << m_director->GetChatPage()
                                     << " ship " << (Ship() ? Ship()->GetInfo().frozen : -1);
        PressMenu(CInGameScreen::LAUNCH);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FRONT_END, 600));
        ASSERT_TRUE(RunUntil([&] { return Flow().GetCurrentScreenId() == SCREEN_ZONE_MAP; }, 200));
        m_harness.WaitForInputGate();
    }
    // The ship brought to each asteroid of the kind in turn, the beam held until it is
    // aboard.
    void BeamInAll(int32_t kind)
    {
        for (int tries = 0; tries < 10; ++tries)
        {
            CGameObject* target =
                FindFirst(OBJECT_ASTEROID, [&](CGameObject& object) { return object.GetAsteroidKind() == kind; });
            if (!target)
                return;
            const int32_t handle = target->GetHandle();
            CPlayerShip* ship = Ship();
            ASSERT_NE(ship, nullptr);
            PlaceShipBefore(*ship, *target);
            m_harness.PressKey(BEAM_KEY);
            RunUntil([&] { return Find(handle) == nullptr; }, 200);
            m_harness.ReleaseKey(BEAM_KEY);
        }
        ADD_FAILURE() << "asteroids of kind " << kind << " stay out of the hold";
    }
};
} // namespace

TEST_F(AlienNodesTest, ZoneZerosAlienNodesFromTheArrivalToTheResearchOfShields)
{
    StartCampaign();
    m_readOtherPages = true;
    Game().GetRun().noDeath = true; // the ambush is not what this test plays
    // The arrival in zone 0 shows its first alien node, and the zone map its box.
    EXPECT_TRUE(Zones().GetZoneFlag(ZONE_FLAG_ALIEN_NODE_1_SHOWN));
    EXPECT_FALSE(Zones().GetZoneFlag(ZONE_FLAG_ALIEN_NODE_2_SHOWN));
    ASSERT_TRUE(RunUntil([&] { return m_pages.IsBoxWaiting(); }, 100)) << "the zone's arrival box";
    EXPECT_TRUE(WasBoxShown("feIngame10.txt"));
    m_pages.PressOk();

    // The first visit: the friendly station, chat 30, the second node shown.
    ASSERT_NO_FATAL_FAILURE(TravelTo(BESIDE_ALIEN_NODE_1));
    ASSERT_NO_FATAL_FAILURE(FlyInto(ALIEN_NODE_1));
    EXPECT_EQ(CountAsteroids(ASTEROID_FRIENDLY_ALIEN_STATION), 1);
    ASSERT_TRUE(ReadPage("ingame30.txt")) << Shown();
    EXPECT_TRUE(Zones().GetZoneFlag(ZONE_FLAG_ALIEN_NODE_2_SHOWN));
    ASSERT_NO_FATAL_FAILURE(LeaveNode());

    // The second node: twenty enemies wait in ambush beside the broken station, which
    // lets its five friendly aliens go as the ship comes near; chat 63 tells of them.
    ASSERT_NO_FATAL_FAILURE(TravelTo(BESIDE_ALIEN_NODE_2));
    ASSERT_NO_FATAL_FAILURE(FlyInto(ALIEN_NODE_2));
    EXPECT_EQ(CountAsteroids(ASTEROID_BROKEN_ALIEN_STATION), 1);
    ASSERT_TRUE(RunUntil([&] { return m_director->IsFlagRaised(DIRECTOR_VISIT_CHAT, 10); }, 100)) << "no ambush";
    CGameObject* broken = FindFirst(
        OBJECT_ASTEROID, [](CGameObject& object) { return object.GetAsteroidKind() == ASTEROID_BROKEN_ALIEN_STATION; });
    ASSERT_NE(broken, nullptr);
    if (Ship())
        Ship()->SetPosition(broken->GetPosition() + CVector2D(150.0f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return Zones().GetZoneFlag(ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED); }, 100))
        << "the broken station lets nothing go";
    EXPECT_EQ(CountAsteroids(ASTEROID_FRIENDLY_ALIEN), 5);
    ASSERT_TRUE(ReadPage("ingame63.txt")) << Shown();
    ASSERT_TRUE(RunUntil([&] { return Ship() && !Ship()->GetInfo().frozen; }, 600)) << "out of the port";
    ASSERT_NO_FATAL_FAILURE(BeamInAll(ASTEROID_FRIENDLY_ALIEN));
    const int32_t before = GetGameCampaign()->GetState().friendlyAliens;
    ASSERT_NO_FATAL_FAILURE(LeaveNode());
    EXPECT_EQ(GetGameCampaign()->GetState().friendlyAliens, before + 5) << "the station took them in";

    // Back at the first node, with friendly aliens home: chat 31 and the research of
    // shields, whose box the research screen shows.
    EXPECT_FALSE(GetGameCampaign()->GetState().research[SHIELD].enabled);
    ASSERT_NO_FATAL_FAILURE(TravelTo(BESIDE_ALIEN_NODE_1));
    ASSERT_NO_FATAL_FAILURE(FlyInto(ALIEN_NODE_1));
    EXPECT_TRUE(GetGameCampaign()->GetState().research[SHIELD].enabled);
    ASSERT_TRUE(ReadPage("ingame31.txt")) << Shown();
    ASSERT_NO_FATAL_FAILURE(LeaveNode());
    Flow().SetScreen(SCREEN_RESEARCH);
    ASSERT_TRUE(RunUntil([&] { return m_pages.IsBoxWaiting(); }, 100)) << "the research box";
    EXPECT_TRUE(WasBoxShown("feIngame0.txt"));
}

// Each later zone's first alien node shows from the arrival, with the later zones'
// arrival box; a game saved and loaded keeps it.
TEST_F(AlienNodesTest, TheNextZonesFirstAlienNodeShowsFromTheArrival)
{
    m_readOtherPages = true;
    ASSERT_NO_FATAL_FAILURE(PlayFromTheBossToTheZoneMap());
    const CZoneDefinition* zone1 = Zones().GetZone(1);
    ASSERT_NE(zone1, nullptr);
    EXPECT_EQ(zone1->m_nodeState, nullptr) << "zone 1 not yet reached";
    if (m_pages.IsBoxWaiting())
        m_pages.PressOk();
    ASSERT_NO_FATAL_FAILURE(CrossIntoZone(1));
    EXPECT_TRUE(Zones().GetZoneFlag(ZONE_FLAG_ALIEN_NODE_1_SHOWN));
    // Other boxes of the zone map may come first: each is read.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (m_pages.IsBoxWaiting())
                m_pages.PressOk();
            return WasBoxShown("feIngame11.txt");
        },
        300))
        << "the arrival box of zone 1";
    m_pages.PressOk();
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_TRUE(Zones().GetZoneFlag(ZONE_FLAG_ALIEN_NODE_1_SHOWN));
}
