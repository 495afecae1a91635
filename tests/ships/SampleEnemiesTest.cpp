// The sample campaign's motherships and drones do what each is for, read from the
// sample sources themselves (their sprites left out: the test world draws none) with
// the sample enemy effects: the minelayer sows mines that wake and creep in, its beam
// guns fire only across its beams; the drone carrier's beacon drones light their own
// frames and dive in; the interdictor holds the station's call back, lances without
// turning and launches megabombs that go off on their time; the crusher sweeps and
// pulls; the spiral carrier jams shields and keeps its core shut until both of its
// generators are broken; the mining barge cuts rocks, draws in gems and spills them.

#include "core/Random.h"
#include "ships/EnemyDrone.h"
#include "ships/Mothership.h"
#include "tests/ships/CarrierFixtures.h"
#include "tests/ships/EnemyScene.h"
#include "tests/support/TestPaths.h"
#include "tests/support/core/ScopedMetRecord.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/objects/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <vector>

namespace
{
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(TestSourceDir()) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SampleEnemies : public ::testing::Test
{
protected:
    SampleEnemies() : m_scene(7, true) {}

    void SetUp() override
    {
        // The sprites are the scene's particle picture; sounds are left out.
        const std::regex sprite("spriteFile\\t[^\\r\\n]*");
        for (const char* name : {"minelayer", "mine", "dronecarrier", "beacondrone", "interdictor", "megabomb",
                                 "crusher", "spiral", "barge", "fighter"})
        {
            const std::string text = ReadSource(std::string("data-src/enemies/") + name + ".txt");
            ASSERT_FALSE(text.empty()) << name;
            m_scene.Effects().Dir().WriteFile(std::string("data/enemies/") + name + ".txt",
                                              std::regex_replace(text, sprite, "spriteFile\tdummy"));
        }
        std::string effects = ReadSource("data-src/effects/enemies.txt");
        effects = std::regex_replace(effects, sprite, "spriteFile\tfx.spr");
        effects = std::regex_replace(effects, std::regex("textureFile\\t[^\\r\\n]*"), "textureFile\tbeam.tga");
        effects = std::regex_replace(effects, std::regex("sfxName\\t[^\\r\\n]*"), "sfxName\tnone.wav");
        m_scene.Effects().LoadWithProblems(effects);
        // The sample level's asteroids (the gems' speed, the pods), without its backdrop.
        std::string level = ReadSource("data-src/levels/init1.txt");
        level = std::regex_replace(level, sprite, "spriteFile\tdummy");
        level = level.substr(0, level.find("STARFIELD"));
        level = std::regex_replace(level, std::regex("\tplayerShip[^\r\n]*"), "");
        m_scene.Game().EndLevel();
        ASSERT_TRUE(m_scene.Harness().StartLevel(level));
    }

    CEnemyMothership* SpawnMothership(const char* name, float x, float y)
    {
        CWorld& world = m_scene.Harness().GetWorld();
        int32_t handle = NO_OBJECT;
        EXPECT_TRUE(world.CreateObject(OBJECT_ENEMY_MOTHERSHIP, handle));
        CGameObject* object = world.GetObject(handle);
        if (!object)
            return nullptr;
        object->SetPosition(CVector2D(x, y));
        object->GetBody().previousPosition = object->GetPosition();
        EXPECT_TRUE(object->LoadFromFile((std::string("data\\enemies\\") + name + ".txt").c_str())) << name;
        object->PlaceShape();
        object->SetVisible(true);
        return dynamic_cast<CEnemyMothership*>(object);
    }

    // Runs frames until the test holds (true) or the frames run out.
    bool RunUntil(uint32_t frames, const std::function<bool()>& done)
    {
        for (uint32_t i = 0; i < frames && !done(); ++i)
            m_scene.RunFrames(1);
        return done();
    }

    std::vector<CEnemyDrone*> Drones()
    {
        std::vector<CEnemyDrone*> drones;
        CWorld& world = m_scene.Harness().GetWorld();
        for (int32_t slot = 0; slot < world.GetSlotCount(); ++slot)
            if (auto* drone = dynamic_cast<CEnemyDrone*>(world.GetSlot(slot)))
                drones.push_back(drone);
        return drones;
    }

    CEnemyScene m_scene;
    CScopedMetRecord m_met;
};
} // namespace

// The ship holds 350 units north of the minelayer: its north gun, a fixed frame held
// across the beam, fires at it; the mines it sows wake (the minelayer sees the ship)
// and creep in, and one goes off on the ship.
TEST_F(SampleEnemies, TheMinelayersMinesWakeCreepAndGoOffItsGunsFireAcrossItsBeams)
{
    const int32_t ship = m_scene.SpawnPlayerShip(2000, 1650);
    CEnemyMothership* layer = SpawnMothership("minelayer", 2000, 2000);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetConfig(), MOTHERSHIP_MINELAYER);
    const int32_t handle = layer->GetHandle();

    ASSERT_TRUE(RunUntil(40 * 25, [&] { return m_met.Has("launch.drone"); }));
    EXPECT_TRUE(m_met.Has("mothership.minelayer"));
    ASSERT_TRUE(RunUntil(25, [&] { return !Drones().empty(); }));
    for (CEnemyDrone* mine : Drones())
    {
        EXPECT_EQ(mine->GetKind(), DRONE_MINE);
        EXPECT_EQ(mine->GetLauncher(), handle);
    }
    m_scene.RunFrames(3 * 25);
    EXPECT_TRUE(layer->IsEngaged()) << "within its patrol range it is on the alert";
    EXPECT_TRUE(m_met.Has("turret.oneframe"));
    EXPECT_TRUE(m_met.Has("turret.arc"));
    const STurret& north = *layer->GetTurrets().GetTurret(0);
    EXPECT_FLOAT_EQ(north.sprite.GetAngle(), 270.0f);
    EXPECT_FALSE(m_scene.Target(ship)->m_hits.empty()) << "the north gun's shots reach the ship";

    // The mines rest up to 30 s, then creep; within a minute one has gone off on the ship.
    ASSERT_TRUE(RunUntil(60 * 25, [&] { return m_met.Has("mine.detonate"); }));
    EXPECT_TRUE(m_met.Has("mine.wake"));
    EXPECT_TRUE(m_met.Has("mine.creep"));
    m_scene.RunFrames(10);
    bool blasted = false;
    for (const SRecordedHit& hit : m_scene.Target(ship)->m_hits)
        blasted = blasted || hit.sourceType == OBJECT_ENEMY_DRONE;
    EXPECT_TRUE(blasted) << "the mine's blast reaches the ship";

    // Zone 0's named carrier: its wreck leaves the zone's prize.
    layer->StartDying(0);
    ASSERT_TRUE(RunUntil(5, [&] { return m_met.Has("wreck.carrier.z0"); }));
    int pods = 0;
    for (const auto& seen : m_scene.ListAsteroids())
        pods += seen.kind == ASTEROID_WRECK_POD ? 1 : 0;
    EXPECT_EQ(pods, 1);
}

// Beacon drones: out of the carrier's bay three at a time, each lights its own red
// frames once the ship is within its arm range and blows up on it.
TEST_F(SampleEnemies, TheDroneCarriersBeaconDronesLightTheirOwnFramesAndDiveIn)
{
    m_scene.SpawnPlayerShip(2400, 1500); // beyond the bow, where the drones come out
    CEnemyMothership* carrier = SpawnMothership("dronecarrier", 2000, 2000);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->GetConfig(), MOTHERSHIP_DRONE);
    ASSERT_TRUE(RunUntil(20 * 25, [&] { return m_met.Has("launch.drone"); }));
    ASSERT_TRUE(RunUntil(25, [&] { return !Drones().empty(); }));
    EXPECT_TRUE(Drones()[0]->SwapsMainSprite());
    EXPECT_EQ(Drones()[0]->GetKind(), DRONE_SUICIDE);
    ASSERT_TRUE(RunUntil(30 * 25, [&] { return m_met.Has("drone.suicide"); }));
    EXPECT_TRUE(m_met.Has("drone.beacon"));
}

// The interdictor holds the game's interdictor flag while it lives; its lances, once
// fired, hold still while they burn; its megabombs, kept away from every target, go
// off on their time (8 to 13 s).
TEST_F(SampleEnemies, TheInterdictorHoldsItsFlagLancesWithoutTurningAndLaunchesMegabombs)
{
    m_scene.SpawnPlayerShip(2000, 1600);
    m_scene.SpawnStation(1400, 2000);
    CEnemyMothership* interdictor = SpawnMothership("interdictor", 2000, 2000);
    ASSERT_NE(interdictor, nullptr);
    m_scene.RunFrames(2);
    EXPECT_TRUE(m_scene.Game().GetRun().interdictorPresent);
    const int32_t ship = m_scene.Game().GetPlayerShipHandle();
    ASSERT_TRUE(RunUntil(20 * 25, [&] { return m_met.Has("turret.stoptofire"); }));
    EXPECT_FALSE(m_scene.Target(ship)->m_hits.empty()) << "a lance burns the ship";

    ASSERT_TRUE(RunUntil(30 * 25, [&] { return m_met.Has("launch.drone"); }));
    CEnemyDrone* bomb = nullptr;
    ASSERT_TRUE(RunUntil(25, [&] {
        for (CEnemyDrone* drone : Drones())
            if (!drone->GetInfo().frozen)
                bomb = drone;
        return bomb != nullptr;
    }));
    EXPECT_EQ(bomb->GetKind(), DRONE_MEGABOMB);
    const uint32_t impact = bomb->GetImpactTime();
    const uint32_t left = impact - m_scene.Game().GetTime();
    EXPECT_LE(left, 13000u);
    const int32_t bombHandle = bomb->GetHandle();
    // Kept far from every target, it goes off at its time, not before.
    ASSERT_TRUE(RunUntil(14 * 25, [&] {
        for (CEnemyDrone* drone : Drones())
            if (!drone->GetInfo().frozen)
                m_scene.Place(drone->GetHandle(), 300, 300);
        return m_scene.Harness().Find(bombHandle) == nullptr;
    }));
    EXPECT_GE(m_scene.Game().GetTime(), impact);
    EXPECT_LE(m_scene.Game().GetTime(), impact + 80);
    EXPECT_TRUE(m_met.Has("drone.megabomb"));

    // Destroyed, it lets the flag go.
    interdictor->StartDying(0);
    m_scene.RunFrames(3);
    EXPECT_FALSE(m_scene.Game().GetRun().interdictorPresent);
}

// The crusher's guns sweep from the start; half a minute on it pulls a ship that
// stands within one and a half of its radius (420 units) toward its middle.
TEST_F(SampleEnemies, TheCrusherSweepsItsQuartersAndPullsInWhatComesNear)
{
    const int32_t ship = m_scene.SpawnPlayerShip(2000, 2400);
    CEnemyMothership* crusher = SpawnMothership("crusher", 2000, 2000);
    ASSERT_NE(crusher, nullptr);
    ASSERT_TRUE(RunUntil(50, [&] { return m_met.Has("turret.sweep"); }));
    const STurret& southEast = *crusher->GetTurrets().GetTurret(0);
    EXPECT_TRUE(southEast.constantSweep);
    ASSERT_TRUE(RunUntil(40 * 25, [&] {
        m_scene.Place(ship, 2000, 2400);
        return m_met.Has("crusher.gravity");
    }));
    EXPECT_LT(m_scene.Target(ship)->GetBody().force.y, 0.0f) << "drawn north, to the crusher";
}

// While the spiral carrier lives no shield holds; its core shrugs off every hit until
// both of its generators are broken.
TEST_F(SampleEnemies, TheSpiralJamsShieldsAndOpensItsCoreOnlyWithoutItsGenerators)
{
    m_scene.SpawnPlayerShip(2000, 1500);
    CEnemyMothership* spiral = SpawnMothership("spiral", 2000, 2000);
    ASSERT_NE(spiral, nullptr);
    m_scene.RunFrames(2);
    EXPECT_TRUE(m_scene.Game().GetRun().shieldJam);
    EXPECT_TRUE(m_met.Has("mothership.spiral"));
    const int32_t health = spiral->GetBody().health;
    for (const char* generator : {"S00", "S01"})
    {
        AimHitAt(*spiral, "CORE");
        EXPECT_FALSE(spiral->TakeDamage(OBJECT_PLAYER_SHIP, nullptr, 1, 50));
        EXPECT_EQ(spiral->GetBody().health, health);
        // 200 of health: the fourth hit of 50 breaks it, the core untouched.
        for (int i = 0; i < 4; ++i)
        {
            AimHitAt(*spiral, generator);
            EXPECT_FALSE(spiral->TakeDamage(OBJECT_PLAYER_SHIP, nullptr, 1, 50));
        }
        EXPECT_EQ(spiral->GetBody().health, health);
    }
    EXPECT_FALSE(spiral->IsPartAlive(0));
    EXPECT_FALSE(spiral->IsPartAlive(1));
    AimHitAt(*spiral, "CORE");
    spiral->TakeDamage(OBJECT_PLAYER_SHIP, nullptr, 1, 50);
    EXPECT_EQ(spiral->GetBody().health, health - 50);
    spiral->StartDying(0);
    m_scene.RunFrames(3);
    EXPECT_FALSE(m_scene.Game().GetRun().shieldJam);
}

// A zone 0 barge (its guns switched off) cuts the rock beside it with its beam, draws
// the gems near it into its vacuum, and spills three of them where a tank breaks.
TEST_F(SampleEnemies, TheBargeCutsRocksDrawsInGemsAndSpillsThemFromItsTanks)
{
    m_scene.Harness().GetZones().m_zone = 0;
    CEnemyMothership* barge = SpawnMothership("barge", 2000, 2000);
    ASSERT_NE(barge, nullptr);
    EXPECT_FALSE(barge->IsTurretAlive(0) && !barge->GetTurrets().GetTurret(0)->disabled);
    const CVector2D rockPlace(2000, 2200);
    ASSERT_NE(SpawnAsteroid(false, ASTEROID_MEDIUM, nullptr, &rockPlace), nullptr);
    for (int i = 0; i < 4; ++i)
    {
        const CVector2D gemPlace(2250.0f, 1900.0f + 20.0f * static_cast<float>(i));
        ASSERT_NE(SpawnAsteroid(false, ASTEROID_NORMAL_GEM, nullptr, &gemPlace), nullptr);
    }
    ASSERT_TRUE(RunUntil(20 * 25, [&] { return m_met.Has("turret.mining") && m_met.Has("turret.gemvac"); }));
    const STurret& vacuum = *barge->GetTurrets().GetTurret(4);
    ASSERT_TRUE(vacuum.gemSuck);
    ASSERT_GT(vacuum.gems[0], 0);
    const size_t before = m_scene.ListAsteroids().size();
    AimHitAt(*barge, "P00");
    EXPECT_FALSE(barge->TakeDamage(OBJECT_PLAYER_SHIP, nullptr, 1, 1000));
    EXPECT_FALSE(barge->IsPartAlive(0));
    EXPECT_TRUE(m_met.Has("turret.spill"));
    EXPECT_GT(m_scene.ListAsteroids().size(), before);
}
