// What the cargo hold counts for each collectable the gravity beam brings in.

#include "ships/CargoHold.h"
#include "tests/support/core/ScopedMetRecord.h"
#include "tests/support/ships/ShipWorldHarness.h"
#include "world/asteroids/AsteroidKinds.h"

#include <gtest/gtest.h>

namespace
{
// A game object of the asteroid type whose asteroid kind and spawner type are fixed when it is
// built, so a test can pass Add any mix of the two.
class CCollectable : public CGameObject
{
public:
    CCollectable(int32_t kind, int32_t spawner) : CGameObject(OBJECT_ASTEROID), m_kind(kind), m_spawner(spawner) {}
    int32_t GetAsteroidKind() const override { return m_kind; }
    int32_t GetSpawnerType() const override { return m_spawner; }

private:
    int32_t m_kind;
    int32_t m_spawner;
};
} // namespace

TEST(CargoHold, EachKindAddsItsItemsUpToTheRoomLeft)
{
    // Each case sets the ordinary gem count, adds one item of the given kind in the given zone,
    // and then checks all three gem counts and the load. In the case "... or the room left", 22
    // gems are held, so a large rare gem can add only 3 and the load stops at 25.
    struct SCase
    {
        const char* name;
        int32_t kind;
        int32_t zone;
        int32_t loadBefore;             // ordinary gems already held, of 25
        int32_t normal, rare, veryRare; // after
        int32_t load;
    } cases[] = {
        {"a gem in the first zone", ASTEROID_NORMAL_GEM, 0, 0, 1, 0, 0, 1},
        {"two beyond it", ASTEROID_RARE_GEM, 1, 0, 0, 2, 0, 2},
        {"one when one place is left", ASTEROID_VERY_RARE_GEM, 2, 24, 24, 0, 1, 25},
        {"a large gem fills up to 5", ASTEROID_NORMAL_GEM_LARGE, 0, 0, 5, 0, 0, 5},
        {"... or the room left", ASTEROID_RARE_GEM_LARGE, 0, 22, 22, 3, 0, 25},
        {"nothing once full", ASTEROID_NORMAL_GEM, 1, 25, 25, 0, 0, 25},
        {"a rock adds nothing", ASTEROID_SMALL, 0, 3, 3, 0, 0, 3},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        SCargoHold hold;
        hold.m_normalGems = test.loadBefore;
        // Recomputes the load from the gem count set just above, so AddItem sees how much room is
        // already taken.
        hold.UpdateLoad();
        // Only the kind and the zone change between cases; the two middle arguments stay -1 and 0.
        hold.AddItem(test.kind, -1, 0, test.zone);
        EXPECT_EQ(hold.m_normalGems, test.normal);
        EXPECT_EQ(hold.m_rareGems, test.rare);
        EXPECT_EQ(hold.m_veryRareGems, test.veryRare);
        EXPECT_EQ(hold.m_load, test.load);
    }
}

TEST(CargoHold, CrewAliensAndPodsAreCountedApart)
{
    CShipWorldHarness harness;
    CScopedMetRecord met;
    // The level must be started before these adds, since the director that counts the pods is
    // reached through the harness.
    ASSERT_TRUE(harness.StartLevel());
    SCargoHold hold;
    hold.AddItem(ASTEROID_CREW_MAN, -1, 0, 0);
    hold.AddItem(ASTEROID_FRIENDLY_ALIEN, -1, 0, 0);
    // The third argument picks the special cargo slot. Here it is 1, so only m_specialCargo[1] is
    // set.
    hold.AddItem(ASTEROID_WRECK_POD, -1, 1, 0);
    hold.AddItem(ASTEROID_DRIVE_POD, -1, 0, 0);
    EXPECT_EQ(hold.m_crew, 1);
    EXPECT_EQ(hold.m_aliens, 1);
    EXPECT_FALSE(hold.m_specialCargo[0]);
    EXPECT_TRUE(hold.m_specialCargo[1]);
    EXPECT_TRUE(hold.m_drive);
    EXPECT_EQ(hold.m_load, 0) << "none of these fill the hold";
    EXPECT_TRUE(met.Has("crew.collected"));
    EXPECT_TRUE(met.Has("pod.wreck.collected"));
    // A pod the lost ship dropped is salvaged; any other is found, and the director hears of it.
    hold.Add(CCollectable(ASTEROID_EQUIPMENT_POD, OBJECT_PLAYER_SHIP));
    EXPECT_FALSE(met.Has("pod.equipment.collected")) << "the record's pods are the ones found";
    hold.Add(CCollectable(ASTEROID_EQUIPMENT_POD, -1));
    EXPECT_TRUE(met.Has("pod.equipment.collected"));
    EXPECT_EQ(hold.m_salvagedEquipment, 1);
    EXPECT_EQ(hold.m_foundEquipment, 1);
    // Each equipment pod adds one to the load, whether it was salvaged or found.
    EXPECT_EQ(hold.m_load, 2);
    EXPECT_EQ(harness.GetDirector().m_podsSalvaged, 1);
    EXPECT_EQ(harness.GetDirector().m_podsFound, 1);
}

TEST(CargoHold, SurvivalScoresInstead)
{
    CShipWorldHarness harness;
    ASSERT_TRUE(harness.StartLevel());
    // With survival set, Add turns each collectable into score instead of putting it in the hold.
    harness.GetGame().GetRun().survival = true;
    SCargoHold hold;
    const int32_t kinds[] = {ASTEROID_NORMAL_GEM,     ASTEROID_NORMAL_GEM_LARGE, ASTEROID_RARE_GEM,
                             ASTEROID_RARE_GEM_LARGE, ASTEROID_VERY_RARE_GEM,    ASTEROID_VERY_RARE_GEM_LARGE,
                             ASTEROID_WRECK_POD,      ASTEROID_DRIVE_POD,        ASTEROID_EQUIPMENT_POD,
                             ASTEROID_CREW_MAN};
    for (int32_t kind : kinds)
        hold.Add(CCollectable(kind, -1));
    // Ten kinds are added, but the expected sum has nine terms and comes to 81.
    EXPECT_EQ(harness.GetGame().GetRun().survivalScore, 1 + 2 + 3 + 4 + 5 + 6 + 20 + 30 + 10);
    EXPECT_EQ(hold.m_load, 0);
    // The crew count stays at 0 in survival mode, just as the load does.
    EXPECT_EQ(hold.m_crew, 0);
}
