// Lasers against a recording renderer: the straight beam's length and hits, its time
// on, and the homing, bounce and lightning beams with their steps, budgets and chains.

#include "tests/support/world/effects/EffectScene.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/StraightLaserEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Every laser here shares width 6, a colour fade from (255, 128, 0) to (0, 0, 255) and an alpha
// fade from 255 to 51. The tests therefore expect a width of 6, a green of 128/255 and an end
// alpha of 51/255 = 0.2. maxEmitters sets how many instances of the laser the pool holds.
std::string Laser(const std::string& name, const std::string& keys, int maxEmitters = 4)
{
    return DefinitionText("EFFECT { name " + name + "; maxParticles 0; maxEmitters " + std::to_string(maxEmitters) +
                          "; particle { appearance { type DUMMY } } controller { type STATIC }"
                          " emitter { type STRAIGHT_LASER; textureFile beam.tga; beamWidth 6;"
                          " startColor 255, 128, 0; endColor 0, 0, 255; startAlpha 255; endAlpha 51;"
                          " blendMode additive; " +
                          keys + " } }");
}

// A spark for the collision effects.
std::string Spark()
{
    // One particle living 5 s keeps a spawned spark in use until the test checks it.
    return DefinitionText("EFFECT { name spark; maxParticles 16; maxEmitters 16;"
                          " particle { appearance { type DUMMY } } controller { type STATIC }"
                          " emitter { type SIMPLE_PARTICLE; randomNumCreated 1, 1; randomLife 5, 5 } }");
}

class LaserTest : public testing::Test
{
protected:
    // The recording renderer keeps every ribbon it is given across frames until ClearRecords.
    // Counts are therefore read only after the records have been cleared.
    CVertexRecordingRenderer& Renderer() { return m_scene.Harness().GetRenderer(); }
    const std::vector<SRecordedRibbon>& Ribbons() { return Renderer().m_ribbons; }

    // An owner of the player's side at (1000, 1000), filed by the next frame.
    void MakeOwner(ETeam team = GOOD_TEAM)
    {
        // The owner's type is what a hit reports as its source type. The handle is kept so that
        // Fire can find the owner again, and so it can be removed.
        m_owner = m_scene.SpawnTarget(1000, 1000, 10, team, 100, OBJECT_PLAYER_SHIP);
    }

    // The owner is looked up by handle, so it is null once the owner has been removed from the
    // world. The cast holds only for STRAIGHT_LASER definitions, which is all that the Laser
    // helper builds.
    CStraightLaserEffect* Fire(const char* name, float heading, bool recyclable = false)
    {
        CEffect* effect = m_scene.Cache().SpawnEffect(name, m_scene.Harness().Find(m_owner), recyclable);
        EXPECT_NE(effect, nullptr);
        if (!effect)
            return nullptr;
        effect->SetPosition(CVector2D(1000, 1000));
        effect->SetHeading(heading);
        effect->Start();
        return static_cast<CStraightLaserEffect*>(effect);
    }

    // A target with a square outline of half size 10, so a beam's contact point is its middle.
    int32_t Square(float x, float y, ETeam team = BAD_TEAM)
    {
        // Health 100 with radius 15; the square outline set after spawning is what beams measure
        // their contact point against.
        int32_t handle = m_scene.SpawnTarget(x, y, 15, team, 100);
        m_scene.Target(handle)->SetSquare(10.0f);
        return handle;
    }

    // Walks the emitter's pool of effect instances for that definition and counts those in use.
    // The name must be loaded, because the definition is dereferenced without a check.
    int CountInUse(const char* name)
    {
        const CEffectDef* definition = m_scene.Cache().FindDefinition(name);
        int count = 0;
        for (int32_t i = 0; i < definition->GetEmitter()->GetPoolSize(); ++i)
            count += definition->GetEmitter()->GetPoolEffect(i)->IsInUse() ? 1 : 0;
        return count;
    }

    // A fresh scene for every test, so pools, seeds and targets never carry over between tests.
    CEffectScene m_scene;
    int32_t m_owner = -1;
};
} // namespace

TEST_F(LaserTest, AStraightBeamStopsAtItsFirstHitAndDrawsForItsTimeOn)
{
    ASSERT_TRUE(m_scene.Load(Laser("lance", "maxBeamLength 400; onTimeSec 0.2; damage 12;"
                                            " collisionEffect spark; randomStartOffsetX 20, 20") +
                             Spark()));
    MakeOwner();
    const int32_t enemy = Square(1000, 1220); // 200 beyond the beam's start at (1000, 1020)
    // Files the owner and the enemy before the laser is fired, because a beam only finds objects
    // the world has already filed.
    m_scene.RunFrames(1);
    // Clears anything recorded before firing, so the count below holds only the lance's ribbons.
    Renderer().ClearRecords();
    CStraightLaserEffect* lance = Fire("lance", 90.0f, true);
    EXPECT_TRUE(lance->IsAlive());
    m_scene.RunFrames(8);
    // 0.2 s: the frames at 0, 40, 80, 120 and 160 ms.
    ASSERT_EQ(Ribbons().size(), 5u);
    // The points are start x, start y, end x, end y. Heading 90 points along +y and turns the
    // start offset of 20 into (0, 20). The start is therefore (1000, 1020), and the end is (1000,
    // 1220), the middle of the enemy's square.
    const SRecordedRibbon& beam = Ribbons()[0];
    EXPECT_EQ(beam.segments, 1);
    ASSERT_EQ(beam.points.size(), 4u);
    EXPECT_NEAR(beam.points[0], 1000.0f, 1e-3f);
    EXPECT_NEAR(beam.points[1], 1020.0f, 1e-3f);
    EXPECT_NEAR(beam.points[2], 1000.0f, 1e-3f);
    EXPECT_NEAR(beam.points[3], 1220.0f, 1e-3f);
    EXPECT_FLOAT_EQ(beam.width, 6.0f);
    // Colours are recorded as fractions of 255: 255 gives 1.0 and 128 gives 128/255.
    EXPECT_FLOAT_EQ(beam.startColour[0], 1.0f);
    EXPECT_FLOAT_EQ(beam.startColour[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(beam.endColour[2], 1.0f);
    EXPECT_FLOAT_EQ(beam.endAlpha, 0.2f);
    EXPECT_TRUE(beam.additive);
    EXPECT_FALSE(beam.blend);
    EXPECT_FALSE(beam.quads);
    EXPECT_GE(beam.texture, 0);
    // The ribbon uses the texture the emitter loaded for beam.tga, not a texture of its own.
    EXPECT_EQ(beam.texture,
              static_cast<CStraightLaserEmitter*>(m_scene.Cache().FindDefinition("lance")->GetEmitter())->GetTexture());
    // Hit once (tested on the first frame only), by the owner's type, kind 1.
    CTargetObject* target = m_scene.Target(enemy);
    ASSERT_EQ(target->m_hits.size(), 1u);
    EXPECT_EQ(target->m_hits[0].sourceType, OBJECT_PLAYER_SHIP);
    EXPECT_EQ(target->m_hits[0].source, m_owner);
    EXPECT_EQ(target->m_hits[0].kind, 1);
    EXPECT_EQ(target->m_hits[0].amount, 12);
    // The collision effect is spawned once, at the beam's end, with the beam's heading of 90.
    ASSERT_EQ(CountInUse("spark"), 1);
    const CEffect* spark = m_scene.Cache().FindDefinition("spark")->GetEmitter()->GetPoolEffect(0);
    EXPECT_NEAR(spark->GetPosition().y, 1220.0f, 1e-3f) << "where the beam ends";
    EXPECT_FLOAT_EQ(spark->GetHeading(), 90.0f);
    EXPECT_FALSE(lance->IsInUse()) << "a recyclable laser gives itself back when its time is over";
}

// A beam runs from its start for its time on, as any effect runs until it is done (a
// turret that stops to fire holds its aim while its beam runs, and fires the next only
// after it); started again, it runs again.
TEST_F(LaserTest, AStraightBeamRunsForItsTimeOnAndAgainWhenStartedAgain)
{
    ASSERT_TRUE(m_scene.Load(Laser("lance", "maxBeamLength 400; onTimeSec 0.2")));
    MakeOwner();
    m_scene.RunFrames(1);
    CStraightLaserEffect* lance = Fire("lance", 0.0f);
    ASSERT_NE(lance, nullptr);
    // IsRunning is sampled before each of seven frames. The last sample is taken after six frames,
    // at 240 ms of simulated time, once the frame at 200 ms has ended the run.
    std::vector<bool> running;
    for (int frame = 0; frame < 7; ++frame)
    {
        running.push_back(lance->IsRunning());
        m_scene.RunFrames(1);
    }
    // Drawn in the frames at 0, 40, 80, 120 and 160 ms: running until the frame at 200
    // finds its time over.
    EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_TRUE(lance->IsInUse()) << "a laser that is not recyclable is kept for the next shot";
    // The same kept instance starts a new run, and Stop ends that run at once.
    lance->Start();
    EXPECT_TRUE(lance->IsRunning());
    lance->Stop();
    EXPECT_FALSE(lance->IsRunning());
}

TEST_F(LaserTest, AStraightBeamSparesItsOwnSideAndTestsLateComersOnlyWhenAskedTo)
{
    ASSERT_TRUE(m_scene.Load(Laser("once", "maxBeamLength 400; onTimeSec 1; damage 3") +
                             Laser("always", "maxBeamLength 400; onTimeSec 1; damage 3; constCollision true")));
    MakeOwner();
    // The friendly square sits in the path on the owner's side, so neither beam stops at it.
    const int32_t friendly = Square(1150, 1000, GOOD_TEAM);
    m_scene.RunFrames(1);
    Fire("once", 0.0f);
    Fire("always", 0.0f);
    m_scene.RunFrames(1);
    EXPECT_TRUE(m_scene.Target(friendly)->m_hits.empty());
    ASSERT_GE(Ribbons().size(), 2u);
    // Ribbons are recorded in firing order: index 0 is "once" and index 1 is "always".
    EXPECT_NEAR(Ribbons()[0].points[2], 1400.0f, 1e-3f) << "through its own side at full length";
    // An enemy steps into both beams.
    const int32_t late = Square(1300, 1000);
    m_scene.RunFrames(3);
    // Only the beam that tests every frame finds it, on every frame: the world files
    // it before the effects run.
    EXPECT_EQ(m_scene.Target(late)->m_hits.size(), 3u);
    Renderer().ClearRecords();
    m_scene.RunFrames(1);
    ASSERT_EQ(Ribbons().size(), 2u);
    EXPECT_NEAR(Ribbons()[0].points[2], 1400.0f, 1e-3f) << "the length of its only test holds";
    // The beam that tests again stops at the late enemy's middle, 300 along.
    EXPECT_NEAR(Ribbons()[1].points[2], 1300.0f, 1e-3f);
}

TEST_F(LaserTest, OfTwoEnemiesInLineOnlyOneIsHitAndTheBeamEndsThere)
{
    ASSERT_TRUE(m_scene.Load(Laser("lance", "maxBeamLength 400; onTimeSec 1; damage 5")));
    MakeOwner();
    const int32_t first = Square(1100, 1000);
    const int32_t second = Square(1250, 1000);
    m_scene.RunFrames(1);
    Fire("lance", 0.0f);
    m_scene.RunFrames(1);
    const size_t hitsFirst = m_scene.Target(first)->m_hits.size();
    const size_t hitsSecond = m_scene.Target(second)->m_hits.size();
    EXPECT_EQ(hitsFirst + hitsSecond, 1u);
    ASSERT_EQ(Ribbons().size(), 1u);
    // The test does not fix which of the two is hit. It fixes only that exactly one hit happens
    // and that the beam ends at that target's middle.
    EXPECT_NEAR(Ribbons()[0].points[2], hitsFirst ? 1100.0f : 1250.0f, 1e-3f);
}

TEST_F(LaserTest, ABeamWithoutItsOwnerDrawsNothing)
{
    ASSERT_TRUE(m_scene.Load(Laser("lance", "maxBeamLength 400; onTimeSec 1")));
    MakeOwner();
    m_scene.RunFrames(1);
    CStraightLaserEffect* lance = Fire("lance", 0.0f);
    // The owner is removed after the laser has started.
    m_scene.Game().GetWorld()->RemoveObject(m_owner);
    Renderer().ClearRecords();
    m_scene.RunFrames(3);
    EXPECT_TRUE(Ribbons().empty());
    EXPECT_TRUE(lance->IsInUse()) << "it runs out its time";
    // 28 frames of 40 ms after firing come to 1120 ms, which passes the 1 s time on.
    m_scene.RunFrames(25);
    EXPECT_TRUE(lance->IsFinished());
}

TEST_F(LaserTest, LightningBoltsGrowWithinShrinkingBudgetsAndFade)
{
    ASSERT_TRUE(m_scene.Load(Laser("bolt", "maxBeamLength 2000; onTimeSec 10; lightning true; numBeams 3;"
                                           " maxSegments 25; beamLength 2000")));
    MakeOwner();
    m_scene.RunFrames(1);
    CStraightLaserEffect* bolt = Fire("bolt", 0.0f);
    // There is no target here, so each bolt grows only within its budget.
    EXPECT_TRUE(bolt->GetTargets().empty()) << "nothing of another side within reach";
    EXPECT_EQ(bolt->GetActiveBeams(), 3);
    // 40 frames give every bolt time to use up its budget and be marked done.
    m_scene.RunFrames(40);
    // Budgets trunc(25 x 0.85) = 21, then 17 and 14 points.
    EXPECT_EQ(bolt->GetBeam(0).points, 21);
    EXPECT_EQ(bolt->GetBeam(1).points, 17);
    EXPECT_EQ(bolt->GetBeam(2).points, 14);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bolt->GetBeam(i).done) << i;
    // Done bolts fade by 0.9 a frame.
    const float fade = bolt->GetBeam(0).fade;
    EXPECT_LT(fade, 1.0f);
    Renderer().ClearRecords();
    m_scene.RunFrames(1);
    EXPECT_FLOAT_EQ(bolt->GetBeam(0).fade, fade * 0.9f);
    ASSERT_EQ(Ribbons().size(), 3u);
    EXPECT_TRUE(Ribbons()[0].quads) << "lightning draws in quads";
    // 21 points make 20 segments.
    EXPECT_EQ(Ribbons()[0].segments, 20);
    // Fading scales the start colour by the beam's fade while the start alpha stays at 1.
    EXPECT_FLOAT_EQ(Ribbons()[0].startColour[0], bolt->GetBeam(0).fade);
    EXPECT_FLOAT_EQ(Ribbons()[0].startAlpha, 1.0f);
    // Every bolt leaves along one first segment of 20.
    EXPECT_FLOAT_EQ(Ribbons()[1].points[2], 1020.0f);
    EXPECT_FLOAT_EQ(Ribbons()[2].points[2], 1020.0f);
}

TEST_F(LaserTest, ALightningBoltThatStrikesEndsThereWhileTheOthersGoOn)
{
    ASSERT_TRUE(m_scene.Load(Laser("bolt", "maxBeamLength 600; onTimeSec 10; lightning true; numBeams 3;"
                                           " maxSegments 60; beamLength 600; damage 4")));
    MakeOwner();
    // The enemy is 200 away, within the reach of 600. The far target at (3000, 3000) is not.
    const int32_t enemy = m_scene.SpawnTarget(1200, 1000, 30, BAD_TEAM, 1000);
    const int32_t faraway = m_scene.SpawnTarget(3000, 3000, 30, BAD_TEAM, 1000);
    m_scene.RunFrames(1);
    CStraightLaserEffect* bolt = Fire("bolt", 0.0f);
    EXPECT_EQ(bolt->GetTargets(), std::vector<int32_t>{enemy}) << "only what lies within reach";
    m_scene.RunFrames(30);
    EXPECT_TRUE(m_scene.Target(faraway)->m_hits.empty());
    const std::vector<SRecordedHit>& hits = m_scene.Target(enemy)->m_hits;
    ASSERT_FALSE(hits.empty());
    // Each of the three bolts strikes at most once, so the enemy takes between one and three hits.
    EXPECT_LE(hits.size(), 3u) << "a bolt strikes once and ends";
    EXPECT_EQ(hits[0].amount, 4);
    EXPECT_EQ(hits[0].kind, 1);
}

TEST_F(LaserTest, HomingBeamsStepEvery10MillisecondsTowardsTheNearestEnemy)
{
    ASSERT_TRUE(m_scene.Load(Laser("seeker", "maxBeamLength 800; onTimeSec 10; homing true; numBeams 4")));
    MakeOwner();
    const int32_t nearEnemy = m_scene.SpawnTarget(1300, 1000, 10, BAD_TEAM, 100);
    m_scene.SpawnTarget(1500, 1000, 10, BAD_TEAM, 100);
    // The asteroid is nearer than either enemy, but the held target is the enemy at 1300, the
    // nearest one that is not an asteroid.
    m_scene.SpawnTarget(1100, 1000, 10, ASTEROID_TEAM, 100, OBJECT_ASTEROID);
    m_scene.RunFrames(1);
    CStraightLaserEffect* seeker = Fire("seeker", 0.0f);
    // 200 / 25 = 8 units a step at 800 a second: 10 ms.
    EXPECT_EQ(seeker->GetStepPeriod(), 10u);
    EXPECT_EQ(seeker->GetHeldTarget(), nearEnemy) << "asteroids are no target";
    EXPECT_EQ(seeker->GetActiveBeams(), 4);
    m_scene.RunFrames(1); // the start's own time: no step yet
    // Two points, the start and the first head, before any 10 ms step has been taken.
    EXPECT_EQ(seeker->GetBeam(0).points, 2);
    m_scene.RunFrames(1); // 40 ms: four steps
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seeker->GetBeam(i).points, 6) << i;
}

TEST_F(LaserTest, AnEnemysHomingBeamSeeksThePlayerWhereverItIs)
{
    ASSERT_TRUE(m_scene.Load(Laser("seeker", "maxBeamLength 100; onTimeSec 10; homing true; numBeams 1")));
    // The player is at (3500, 3500), far beyond the beam's reach of 100. The held target is still
    // the handle the game holds as the player's ship.
    const int32_t player = m_scene.SpawnTarget(3500, 3500, 10, GOOD_TEAM, 100, OBJECT_PLAYER_SHIP);
    m_scene.Game().SetPlayerShipHandle(player);
    MakeOwner(BAD_TEAM);
    m_scene.RunFrames(1);
    CStraightLaserEffect* seeker = Fire("seeker", 0.0f);
    EXPECT_EQ(seeker->GetHeldTarget(), player);
}

TEST_F(LaserTest, BounceBeamsLiveHalfASecondThenFade)
{
    ASSERT_TRUE(m_scene.Load(Laser("ricochet", "maxBeamLength 100; onTimeSec 1; bounce true; numBeams 3;"
                                               " speed 250; beamLength 60; randomStartOri -30, 30")));
    MakeOwner();
    m_scene.RunFrames(1);
    CStraightLaserEffect* ricochet = Fire("ricochet", 0.0f);
    ASSERT_EQ(ricochet->GetActiveBeams(), 3);
    // Headings -30, 0 and 30, a first step of 250 / 25 = 10.
    const float headings[] = {-30.0f, 0.0f, 30.0f};
    for (int i = 0; i < 3; ++i)
    {
        CVector2D expected;
        expected.SetFromAngle(headings[i]);
        EXPECT_NEAR(ricochet->GetBeam(i).direction.x, expected.x, 1e-5f) << i;
        EXPECT_NEAR(ricochet->GetBeam(i).direction.y, expected.y, 1e-5f) << i;
    }
    // Frames at 0 .. 480 ms move the heads 10 a frame; the beams never get longer than 60.
    m_scene.RunFrames(13);
    EXPECT_FLOAT_EQ(ricochet->GetBeam(1).fade, 1.0f);
    Renderer().ClearRecords();
    m_scene.RunFrames(1); // 520 ms: fading
    EXPECT_FLOAT_EQ(ricochet->GetBeam(1).fade, 0.8f);
    ASSERT_EQ(Ribbons().size(), 3u);
    const std::vector<float>& points = Ribbons()[1].points;
    const float length = std::hypot(points[points.size() - 2] - points[0], points.back() - points[1]);
    // The beam's length is measured from its first point to its last point, about 60, the
    // beamLength key.
    EXPECT_NEAR(length, 60.0f, 1.0f);
    EXPECT_FLOAT_EQ(Ribbons()[1].startColour[0], 0.8f);
    // 0.8^n falls below 0.01 at n = 21: the beams end and the laser is done.
    m_scene.RunFrames(19);
    EXPECT_EQ(ricochet->GetActiveBeams(), 3);
    m_scene.RunFrames(1);
    EXPECT_EQ(ricochet->GetActiveBeams(), 0);
    m_scene.RunFrames(1);
    EXPECT_TRUE(ricochet->IsFinished());
}

TEST_F(LaserTest, WhenEveryChainIsTakenALaserGetsNoBeams)
{
    // A pool of 8 lasers with 40 beams each asks for 320 beams in all.
    ASSERT_TRUE(m_scene.Load(Laser("swarm", "maxBeamLength 100; onTimeSec 10; homing true; numBeams 40", 8)));
    MakeOwner();
    m_scene.RunFrames(1);
    // The first six lasers get all 40 beams, the seventh gets only the 10 left, and the eighth
    // gets none, after which no chain is free.
    const int beams[] = {40, 40, 40, 40, 40, 40, 10, 0};
    for (int expected : beams)
    {
        CStraightLaserEffect* laser = Fire("swarm", 0.0f);
        EXPECT_EQ(laser->GetActiveBeams(), expected);
        EXPECT_EQ(laser->IsFinished(), expected == 0) << "no beams: the start ends there";
    }
    const auto& emitter = static_cast<CStraightLaserEmitter&>(*m_scene.Cache().FindDefinition("swarm")->GetEmitter());
    EXPECT_EQ(emitter.CountFreeChains(), 0);
    // Released lasers give their chains back.
    m_scene.Cache().Reset();
    EXPECT_EQ(emitter.CountFreeChains(), CStraightLaserEmitter::CHAINS);
}

TEST_F(LaserTest, APooledLaserKeepsItsLaunchEffectUntilTheCacheIsReset)
{
    // A pool of one laser, so a fire after Release returns the very same instance.
    ASSERT_TRUE(m_scene.Load(Laser("lance", "maxBeamLength 100; onTimeSec 0.1; launchEffect glow", 1) +
                             DefinitionText("EFFECT { name glow; maxParticles 4; maxEmitters 4;"
                                            " particle { appearance { type DUMMY } } controller { type STATIC }"
                                            " emitter { type SIMPLE_PARTICLE; randomNumCreated 1, 1;"
                                            " randomLife 0.1, 0.1 } }")));
    MakeOwner();
    m_scene.RunFrames(1);
    CStraightLaserEffect* lance = Fire("lance", 45.0f);
    CEffect* glow = lance->GetLaunchEffect();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->IsRunning());
    // The launch effect is started with the laser's heading.
    EXPECT_FLOAT_EQ(glow->GetHeading(), 45.0f);
    m_scene.RunFrames(5);
    lance->Release();
    CStraightLaserEffect* again = Fire("lance", 0.0f);
    ASSERT_EQ(again, lance);
    EXPECT_EQ(again->GetLaunchEffect(), glow) << "the same launch effect, started again";
    EXPECT_TRUE(glow->IsRunning());
    // Reset drops the pooled laser's launch effect and gives that effect back to its own pool.
    m_scene.Cache().Reset();
    EXPECT_EQ(lance->GetLaunchEffect(), nullptr);
    EXPECT_FALSE(glow->IsInUse());
}
