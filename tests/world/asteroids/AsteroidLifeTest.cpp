/*
 * Exercises live asteroids in the AsteroidWorld fixture. Each test calls Start, spawns asteroids
 * with Spawn, advances time with RunFor or RunFrame, and then reads health, death times, world
 * slots, the zone node's asteroid map, director gates and flags, and counts of played effects. The
 * first argument of Spawn decides whether the node keeps the asteroid in its map, as the gem decay
 * test shows. Many steps first run past the one-second grace in which a new asteroid takes no harm
 * and does not bump. The tests cover which hits hurt, how killing blows and removal are timed,
 * what a broken rock leaves and where it is recorded, how loose gems decay, and what crew sites,
 * alien stations and touching rocks do.
 */
#include "tests/world/asteroids/AsteroidWorld.h"
#include "tests/support/core/ScopedMetRecord.h"
#include "tests/world/objects/TestObjects.h"
#include "world/game/Game.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/World.h"

#include <algorithm>
#include <map>

// Each case is spawned at its own place and time runs past the first second. Then one point of
// damage of the case's kind, from the case's source type, is dealt and the health compared.
TEST_F(AsteroidWorld, DamageIsRefusedByTheImmunityRules)
{
    Start();
    struct SCase
    {
        const char* what;
        int32_t asteroidKind;
        // -1 for no spawner; otherwise the object type that spawned the asteroid.
        int32_t spawner;
        int32_t sourceType;
        // In the cases, 0 is a bump, 1 a gun or weapon and 2 an asteroid's blast.
        int32_t damageKind;
        bool young;       // hit within its first second
        bool heldSafe;    // held by a beam that keeps it safe from asteroids
        int32_t nodeKind; // when hit
        // Whether the hit takes exactly the one point of health.
        bool hurt;
    } cases[] = {
        {"a weapon", ASTEROID_LARGE, -1, OBJECT_ENEMY_FIGHTER, 1, false, false, ZONE_NODE_NORMAL, true},
        {"its own spawner's type", ASTEROID_CREW_MAN, OBJECT_ENEMY_FIGHTER, OBJECT_ENEMY_FIGHTER, 1, false, false,
         ZONE_NODE_NORMAL, false},
        {"a special hit by an asteroid", ASTEROID_CREW_SITE, -1, OBJECT_ASTEROID, 1, false, false, ZONE_NODE_NORMAL,
         false},
        {"a special hit by a weapon", ASTEROID_CREW_SITE, -1, OBJECT_ENEMY_FIGHTER, 1, false, false, ZONE_NODE_NORMAL,
         true},
        {"the station bumping", ASTEROID_LARGE, -1, OBJECT_STATION, 0, false, false, ZONE_NODE_NORMAL, false},
        {"the station's guns", ASTEROID_LARGE, -1, OBJECT_STATION, 1, false, false, ZONE_NODE_NORMAL, true},
        {"the player bumping", ASTEROID_LARGE, -1, OBJECT_PLAYER_SHIP, 0, false, false, ZONE_NODE_NORMAL, false},
        {"the player's guns", ASTEROID_LARGE, -1, OBJECT_PLAYER_SHIP, 1, false, false, ZONE_NODE_NORMAL, true},
        {"the player's guns on a drive pod", ASTEROID_DRIVE_POD, -1, OBJECT_PLAYER_SHIP, 1, false, false,
         ZONE_NODE_NORMAL, false},
        {"a held gem bumped by an asteroid", ASTEROID_RARE_GEM, -1, OBJECT_ASTEROID, 0, false, true, ZONE_NODE_NORMAL,
         false},
        {"a loose gem bumped by an asteroid", ASTEROID_RARE_GEM, -1, OBJECT_ASTEROID, 0, false, false, ZONE_NODE_NORMAL,
         true},
        {"a young rock", ASTEROID_LARGE, -1, OBJECT_ENEMY_FIGHTER, 1, true, false, ZONE_NODE_NORMAL, false},
        {"rocks bumping at a danger node", ASTEROID_LARGE, -1, OBJECT_ASTEROID, 0, false, false, ZONE_NODE_DANGER_1,
         false},
        {"rocks bumping elsewhere", ASTEROID_LARGE, -1, OBJECT_ASTEROID, 0, false, false, ZONE_NODE_NORMAL, true},
        {"an asteroid's blast at a danger node", ASTEROID_LARGE, -1, OBJECT_ASTEROID, 2, false, false, ZONE_NODE_DANGER,
         true},
    };
    std::vector<int32_t> old, young;
    // The asteroids are spaced 250 units apart along one row so no two of them touch.
    float x = 100.0f;
    for (const SCase& c : cases)
    {
        CAsteroid* asteroid = Spawn(false, c.asteroidKind, x, 2000.0f, c.spawner);
        ASSERT_TRUE(asteroid) << c.what;
        (c.young ? young : old).push_back(asteroid->GetHandle());
        x += 250.0f;
    }
    // Every asteroid stands still on its own; the old ones are past their first second.
    RunFor(1040);
    // o counts only the old cases, so it follows the order in which their handles were pushed into
    // old.
    for (size_t i = 0, o = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const SCase& c = cases[i];
        if (c.young)
            continue;
        CAsteroid* asteroid = Find(old[o++]);
        ASSERT_TRUE(asteroid) << c.what;
        // The node kind is set only for this hit and put back to normal afterwards, so no case
        // carries into the next.
        Zone().m_nodeKind = c.nodeKind;
        if (c.heldSafe)
            asteroid->HoldInBeam(false, harness->GetGame().GetFrameCount());
        const int32_t before = asteroid->GetBody().health;
        // One point never kills in these cases, so TakeDamage, which reports a killing blow, must
        // return false.
        EXPECT_FALSE(asteroid->TakeDamage(c.sourceType, nullptr, c.damageKind, 1)) << c.what;
        EXPECT_EQ(asteroid->GetBody().health, c.hurt ? before - 1 : before) << c.what;
        Zone().m_nodeKind = ZONE_NODE_NORMAL;
    }
    // Spawned after the clock has advanced, this rock is still within its first second. Its health
    // stays at the large rock's full 10 even against 5 points.
    CAsteroid* fresh = Spawn(false, ASTEROID_LARGE, 3000, 3000);
    EXPECT_FALSE(fresh->TakeDamage(OBJECT_ENEMY_FIGHTER, nullptr, 1, 5));
    EXPECT_EQ(fresh->GetBody().health, 10) << "no harm in its first second";
}

TEST_F(AsteroidWorld, KillingBlowsRocksDieLaterOthersAtOnce)
{
    Start();
    CAsteroid* rock = Spawn(true, ASTEROID_MEDIUM, 1000, 1000);
    CAsteroid* pod = Spawn(false, ASTEROID_WRECK_POD, 3000, 3000);
    ASSERT_TRUE(rock && pod);
    const int32_t rockHandle = rock->GetHandle();
    const int32_t podHandle = pod->GetHandle();
    RunFor(1040);
    // A killing blow returns true. The rock then waits DYING_MS with its shape disabled before it
    // goes.
    EXPECT_TRUE(rock->TakeDamage(OBJECT_ENEMY_FIGHTER, nullptr, 1, 99));
    EXPECT_EQ(rock->GetDeathTime(), Now() + CAsteroid::DYING_MS);
    EXPECT_TRUE(rock->GetBody().shape->IsDisabled());
    // A second blow on a dying rock counts for nothing and returns false.
    EXPECT_FALSE(rock->TakeDamage(OBJECT_ENEMY_FIGHTER, nullptr, 1, 99)) << "dead already";
    EXPECT_EQ(CountEffects("mediumDeath"), 1);
    EXPECT_TRUE(pod->TakeDamage(OBJECT_ENEMY_FIGHTER, nullptr, 1, 99));
    // A death time of 1 rather than a future time: the pod goes at once instead of waiting out
    // DYING_MS.
    EXPECT_EQ(pod->GetDeathTime(), 1u);

    harness->RunFrame(); // it dies at its next think, and leaves at the next update
    harness->RunFrame();
    EXPECT_EQ(Find(podHandle), nullptr);
    // Removing the wreck pod clears the director entry (DIRECTOR_VISIT_CHAT, 0).
    EXPECT_EQ(Director().m_cleared.back(), std::make_pair(int(DIRECTOR_VISIT_CHAT), 0)) << "the wreck pod's flag";
    ASSERT_TRUE(Find(rockHandle));
    EXPECT_FLOAT_EQ(Find(rockHandle)->GetBody().velocity.Length(), 0.0f) << "a dying rock stands still";
    // After DYING_MS has passed, one more frame takes the rock out.
    RunFor(CAsteroid::DYING_MS);
    harness->RunFrame();
    EXPECT_EQ(Find(rockHandle), nullptr);
    // Recorded first, the rock held entry 0 of the node's map, and its removal freed that entry.
    EXPECT_FALSE(Zone().m_node.asteroidMap[0].IsPresent()) << "the rock left the node's map";
}

TEST_F(AsteroidWorld, BrokenRocksLeaveRecordedPiecesWhereAllowed)
{
    Start();
    struct SCase
    {
        const char* what;
        float x;
        bool atBoss;
        bool pieces;
    } cases[] = {
        {"inside the playfield", 2000.0f, false, true},
        {"at the boss node", 2000.0f, true, false},
        {"off the playfield", -10.0f, false, false},
    };
    for (const SCase& c : cases)
    {
        // The world and node are reset for each case, so the large rock takes map entry 0 and its
        // pieces take the entries after it.
        harness->GetWorld().Clear();
        Zone().m_node = SZoneNode();
        Zone().m_atBossNode = c.atBoss;
        CAsteroid* large = Spawn(true, ASTEROID_LARGE, 2000, 2000);
        ASSERT_TRUE(large);
        // The rock is moved after spawning so the break happens at the case's x; x = -10 lies off
        // the playfield.
        large->SetPosition(CVector2D(c.x, 2000.0f));
        // Die is called directly and FlushRemovals processes it, with no dying delay and no frames
        // run.
        large->Die();
        harness->GetWorld().FlushRemovals();
        const int count = CountAsteroids();
        if (!c.pieces)
        {
            EXPECT_EQ(count, 0) << c.what;
            continue;
        }
        EXPECT_GE(count, 2) << c.what;
        EXPECT_LE(count, 4) << c.what;
        // The large rock's entry went; every medium piece has its own.
        EXPECT_EQ(Zone().m_node.asteroidCount, count) << c.what;
        for (int32_t i = 1; i <= count; ++i)
        {
            const SAsteroidMapEntry& entry = Zone().m_node.asteroidMap[i];
            CAsteroid* piece = Find(entry.asteroid);
            ASSERT_TRUE(piece) << c.what;
            EXPECT_EQ(piece->GetAsteroidKind(), ASTEROID_MEDIUM);
            EXPECT_EQ(piece->GetSizeIndex(), 1);
            // Every piece is a size-1 medium rock set 48 units from the large rock's centre.
            EXPECT_NEAR((piece->GetPosition() - CVector2D(2000, 2000)).Length(), 48.0f, 0.01f);
        }
    }
}

TEST_F(AsteroidWorld, AMediumRockBreaksAtTheExpectedRates)
{
    // Break many medium rocks in a world and count what comes out: 4 pieces on average,
    // with chanceOfGems 0.5 a normal-gem trio half the time, a small rock a quarter.
    Start();
    std::map<int32_t, int> made;
    const int rocks = 400;
    for (int i = 0; i < rocks; ++i)
    {
        harness->GetWorld().Clear();
        Zone().m_node = SZoneNode();
        CAsteroid* medium = Spawn(false, ASTEROID_MEDIUM, 2000, 2000);
        ASSERT_TRUE(medium);
        medium->Die();
        CWorld& world = harness->GetWorld();
        world.FlushRemovals();
        // The world was cleared before the break, so every object in a slot is one of the medium
        // rock's pieces.
        for (int32_t slot = 0; slot < world.GetSlotCount(); ++slot)
            if (CGameObject* piece = world.GetSlot(slot))
                ++made[piece->GetAsteroidKind()];
    }
    // About 6 normal gems, 0.95 small rocks and 1 large normal gem per rock. These match 4 x 3 x
    // 0.5, 4 x 0.238 and 4 x 2 x 0.125 from the breakup odds.
    EXPECT_NEAR(double(made[ASTEROID_NORMAL_GEM]) / rocks, 6.0, 0.5);
    EXPECT_NEAR(double(made[ASTEROID_SMALL]) / rocks, 0.95, 0.15);
    EXPECT_NEAR(double(made[ASTEROID_NORMAL_GEM_LARGE]) / rocks, 1.0, 0.2);
    EXPECT_EQ(made.count(ASTEROID_MEDIUM), 0u);
}

TEST_F(AsteroidWorld, TransientGemsDecayBetweenOneAndTwoMinutes)
{
    Start();
    std::vector<int32_t> loose;
    std::vector<uint32_t> made;
    for (int i = 0; i < 36; ++i)
    {
        // The kind cycles through ASTEROID_NORMAL_GEM and the five kinds after it by i % 6, on a 6
        // x 6 grid 100 units apart, giving six gems of each kind.
        CAsteroid* gem =
            Spawn(false, ASTEROID_NORMAL_GEM + (i % 6), 200.0f + 100.0f * float(i % 6), 200.0f + 100.0f * float(i / 6));
        ASSERT_TRUE(gem);
        ASSERT_TRUE(gem->IsTransient());
        loose.push_back(gem->GetHandle());
        made.push_back(Now());
    }
    // Spawned as kept by the node, this gem is not transient and must never get a decay time.
    CAsteroid* kept = Spawn(true, ASTEROID_RARE_GEM, 3000, 3000);
    ASSERT_TRUE(kept && !kept->IsTransient());
    const int32_t keptHandle = kept->GetHandle();
    std::vector<uint32_t> decay(loose.size(), 0), gone(loose.size(), 0);
    // 125 seconds covers the two-minute upper bound plus room for the death delay.
    while (Now() < 125000)
    {
        harness->RunFrame();
        for (size_t i = 0; i < loose.size(); ++i)
        {
            CAsteroid* gem = Find(loose[i]);
            // decay[i] stays 0 until a reading is taken from the gem while it still exists.
            if (gem && decay[i] == 0)
                decay[i] = gem->GetGemDecayTime();
            // Set once, on the first frame the gem is no longer found.
            if (!gem && gone[i] == 0)
                gone[i] = Now();
        }
    }
    uint32_t earliest = ~0u, latest = 0;
    for (size_t i = 0; i < loose.size(); ++i)
    {
        // Decay falls from one minute after spawning up to two minutes plus 40 ms. A gem made at 0
        // must decay between 60000 and 120039.
        EXPECT_GE(decay[i], made[i] + 60000) << i;
        EXPECT_LT(decay[i], made[i] + 40 + 120000) << i;
        ASSERT_NE(gone[i], 0u) << i;
        // Its effect at the decay time, then gone half a second later: the thinks that
        // see the times come and the update that takes it out are a frame each.
        EXPECT_GE(gone[i], decay[i] + CAsteroid::DYING_MS) << i;
        // Gone no earlier than DYING_MS after decay and no more than 160 ms after that.
        EXPECT_LE(gone[i], decay[i] + CAsteroid::DYING_MS + 4 * 40) << i;
        earliest = std::min(earliest, decay[i]);
        latest = std::max(latest, decay[i]);
    }
    // Some gems decay before 75 s and some after 105 s, so the times are not bunched together.
    EXPECT_LT(earliest, 75000u) << "the decay times spread over the minute";
    EXPECT_GT(latest, 105000u);
    int decayEffects = 0;
    for (const char* gem :
         {"normalGem", "normalGemLarge", "rareGem", "rareGemLarge", "veryRareGem", "veryRareGemLarge"})
        decayEffects += CountEffects(std::string(gem) + "Death");
    // Each of the 36 gems played its kind's death effect once.
    EXPECT_EQ(decayEffects, 36);
    EXPECT_TRUE(Find(keptHandle)) << "a gem the node keeps never decays";
    EXPECT_EQ(Find(keptHandle)->GetGemDecayTime(), 0u);
}

TEST_F(AsteroidWorld, LeavingThePlayfieldRemovesWithoutPieces)
{
    Start();
    CAsteroid* large = Spawn(true, ASTEROID_LARGE, 2000, 2000);
    ASSERT_TRUE(large);
    large->SetPosition(CVector2D(30.0f, 2000.0f));
    // Zero force and a damping of 1 keep the velocity as set, so the rock drifts left 1.5 units a
    // frame.
    large->GetBody().force = CVector2D();
    large->GetBody().damping = 1.0f;
    large->GetBody().velocity = CVector2D(-1.5f, 0.0f); // the velocity limit: 40 a second
    // Up to 100 frames, stopping as soon as the rock is gone.
    for (int i = 0; i < 100 && CountAsteroids() > 0; ++i)
        harness->RunFrame();
    EXPECT_EQ(CountAsteroids(), 0) << "wholly off the left edge it went, in nothing";
    EXPECT_EQ(Zone().m_node.asteroidCount, 0);
    // Leaving the playfield frees the map entry but plays no death effect and leaves no pieces.
    EXPECT_EQ(CountEffects("largeDeath"), 0);
}

TEST_F(AsteroidWorld, CrewSitesAndAlienStationsActWhenThePlayerComesNear)
{
    Start();
    // The player ship and station types are created as CBallObject here, so the test can spawn
    // them.
    RegisterObjectType(OBJECT_PLAYER_SHIP, &CreateObjectOf<CBallObject>);
    RegisterObjectType(OBJECT_STATION, &CreateObjectOf<CBallObject>);
    CAsteroid* site = Spawn(true, ASTEROID_CREW_SITE, 2000, 2000);
    ASSERT_TRUE(site);
    // Spawning a crew site opens the asteroid-chat gate at once.
    EXPECT_EQ(Director().m_opened, std::vector<int>{GATE_ASTEROID_CHAT}) << "the crew-site hint";
    const int32_t ship = harness->Spawn(OBJECT_PLAYER_SHIP, 2400, 2000);
    harness->FindAs<CBallObject>(ship)->SetBall(10, 5);
    harness->GetGame().SetPlayerShipHandle(ship);
    harness->RunFrame();
    // At 400 units from the site, the ship sets off nothing.
    EXPECT_EQ(CountAsteroids(), 1) << "400 units away: too far";
    harness->Find(ship)->SetPosition(CVector2D(2250, 2000));
    // PlaceShape after SetPosition makes the ship's collision shape follow it.
    harness->Find(ship)->PlaceShape();
    // Records the metrics raised while in scope, so crew.released can be checked.
    CScopedMetRecord met;
    harness->RunFrame();
    harness->RunFrame();
    EXPECT_TRUE(Zone().GetZoneFlag(ZONE_FLAG_CREW_RELEASED));
    EXPECT_TRUE(met.Has("crew.released"));
    std::vector<CAsteroid*> crew;
    CWorld& world = harness->GetWorld();
    for (int32_t slot = 0; slot < world.GetSlotCount(); ++slot)
        if (CGameObject* object = world.GetSlot(slot))
            if (object->GetAsteroidKind() == ASTEROID_CREW_MAN)
                crew.push_back(static_cast<CAsteroid*>(object));
    // Five crew men and no more, so the release happened once over both frames.
    ASSERT_EQ(crew.size(), 5u) << "once";
    for (CAsteroid* man : crew)
    {
        EXPECT_TRUE(man->IsTransient());
        EXPECT_EQ(man->GetSpawnerType(), OBJECT_ASTEROID);
        // Each crew man lies within 56 units of the site's centre: 24 x 0.25 + 50.
        EXPECT_LE((man->GetPosition() - CVector2D(2000, 2000)).Length(), 24.0f * 0.25f + 50.0f);
    }
    // Crew men do not bump into rocks during their first second.
    CAsteroid* rock = Spawn(false, ASTEROID_MEDIUM, 1000, 3000);
    crew[0]->SetPosition(CVector2D(1000, 3010));
    crew[0]->PlaceShape();
    rock->SetPosition(CVector2D(1000, 3000));
    rock->PlaceShape();
    rock->GetBody().velocity = CVector2D();
    crew[0]->GetBody().velocity = CVector2D();
    // A direct collision while the crew man is in his first second leaves both bodies at rest.
    crew[0]->Collide(*rock);
    EXPECT_FLOAT_EQ(crew[0]->GetBody().velocity.Length(), 0.0f);
    EXPECT_FLOAT_EQ(rock->GetBody().velocity.Length(), 0.0f);

    // The site's death marks the Zone().
    RunFor(1000);
    site->TakeDamage(OBJECT_PLAYER_SHIP, nullptr, 1, 1000);
    harness->RunFrame();
    EXPECT_TRUE(Zone().GetZoneFlag(ZONE_FLAG_CREW_SITE_DESTROYED));

    // A broken alien station releases its aliens in zone 0 only; a friendly one mends.
    Zone().m_zone = 1;
    CAsteroid* broken = Spawn(false, ASTEROID_BROKEN_ALIEN_STATION, 2100, 2000);
    harness->RunFrame();
    EXPECT_FALSE(Zone().GetZoneFlag(ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED));
    Zone().m_zone = 0;
    harness->RunFrame();
    EXPECT_TRUE(Zone().GetZoneFlag(ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED));
    int aliens = 0;
    for (int32_t slot = 0; slot < world.GetSlotCount(); ++slot)
        if (CGameObject* object = world.GetSlot(slot))
            aliens += object->GetAsteroidKind() == ASTEROID_FRIENDLY_ALIEN;
    // Handling the broken station released five friendly aliens.
    EXPECT_EQ(aliens, 5);
    world.RemoveObject(broken->GetHandle());

    const int32_t station = harness->Spawn(OBJECT_STATION, 500, 500);
    harness->FindAs<CBallObject>(station)->SetBall(40, 100);
    harness->GetGame().SetStationHandle(station);
    CAsteroid* friendly = Spawn(false, ASTEROID_FRIENDLY_ALIEN_STATION, 2300, 2000);
    // The heal effect exists as soon as the friendly station spawns, but it is not running.
    CEffect* glow = FindEffect(CAsteroid::HEAL_EFFECT);
    ASSERT_TRUE(glow) << "kept from the start";
    EXPECT_FALSE(glow->IsRunning());
    harness->RunFrame();
    const int32_t shipHealth = harness->Find(ship)->GetBody().health;
    const int32_t stationHealth = harness->Find(station)->GetBody().health;
    // These campaign flags mark the ship's hull as damaged and the station as below its limit, and
    // the friendly station acts on them.
    Campaign().m_hullDamaged = true;
    Campaign().m_stationBelowLimit = true;
    harness->RunFrame();
    harness->RunFrame();
    // Two frames raised the ship's health by 2.
    EXPECT_EQ(harness->Find(ship)->GetBody().health, shipHealth + 2);
    EXPECT_TRUE(glow->IsRunning());
    // The glow follows the ship's x.
    EXPECT_EQ(glow->GetPosition().x, harness->Find(ship)->GetPosition().x) << "the glow is on the ship";
    Campaign().m_hullDamaged = false;
    harness->RunFrame();
    // Once the hull is no longer damaged, the glow stops emitting.
    EXPECT_TRUE(glow->IsEmittingStopped()) << "healed: the glow stops";
    // Three frames with the station below its limit raised the station's health by 3, even though
    // it lies far from the friendly station.
    EXPECT_EQ(harness->Find(station)->GetBody().health, stationHealth + 3) << "the station, wherever it is";
    harness->GetGame().GetRun().stationRepairLocked = true;
    harness->RunFrame();
    // stationRepairLocked holds the station's health where it is.
    EXPECT_EQ(harness->Find(station)->GetBody().health, stationHealth + 3) << "held while locked";
    // The glow goes back to its pool with the station.
    world.RemoveObject(friendly->GetHandle());
    harness->RunFrame();
    // After the friendly station is removed and one frame runs, the heal effect is no longer
    // found.
    EXPECT_EQ(FindEffect(CAsteroid::HEAL_EFFECT), nullptr);
}

TEST_F(AsteroidWorld, TouchingRocksShowOneContactEffectAFrame)
{
    Start();
    // Two pairs, 1000/1060 and 3000/3060, with 2000 units between the pairs.
    const float places[4] = {1000.0f, 1060.0f, 3000.0f, 3060.0f};
    std::vector<CAsteroid*> rocks;
    for (float x : places)
        rocks.push_back(Spawn(false, ASTEROID_MEDIUM, x, 2000.0f));
    // The wait takes the rocks past their first second so they can collide.
    RunFor(1100); // past the grace of their first second
    for (size_t i = 0; i < rocks.size(); ++i)
    {
        CAsteroid* rock = rocks[i];
        rock->GetBody().velocity = CVector2D();
        rock->GetBody().force = CVector2D();
        rock->SetPosition(CVector2D(places[i], 2000.0f));
        // previousPosition is set to the current place so the next step sees no movement.
        rock->GetBody().previousPosition = rock->GetPosition();
        rock->PlaceShape();
        // A medium rock's full health is 5, so any drop shows a knock.
        ASSERT_EQ(rock->GetBody().health, 5);
    }
    const int before = CountEffects("mediumTouch");
    // Two pairs overlap (64 apart would touch; 60 overlaps): one effect for the frame.
    harness->RunFrame();
    // Two touching pairs still give only one mediumTouch effect in a frame.
    EXPECT_EQ(CountEffects("mediumTouch"), before + 1);
    int hurt = 0;
    for (CAsteroid* rock : rocks)
        hurt += rock->GetBody().health < 5;
    EXPECT_GE(hurt, 2) << "both pairs took their knock";
}
