/*
 * Tests a turret group mounted on an owner object in a small enemy scene, with the turrets parsed
 * from compact definition text and enemies and asteroids placed around the owner. ChooseTargets
 * hands the turrets their targets; each test step then runs one world frame, places the group on
 * the owner and updates it, and Update's result tells whether anything fired. The free geometry
 * helpers for turning and firing arcs are checked on their own first. Later tests cover targeting
 * rules per turret kind, fire timing and charge glow, turning, sweeping, gem vacuums feeding a
 * carried count or a station's stocks, and damage routed by collision tag, with recorded metrics
 * showing which behaviours ran.
 */
#include "ships/TurretGroup.h"

#include "core/DefinitionProblems.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/CollisionTag.h"
#include "ships/ComponentDef.h"
#include "tests/ships/CarrierFixtures.h"
#include "tests/ships/DockingFixtures.h"
#include "tests/ships/EnemyScene.h"
#include "tests/support/core/ScopedMetRecord.h"
#include "tests/support/presentation/sprites/RecordedEffects.h"
#include "presentation/bodies/ObjectBody.h"
#include "world/objects/ObjectSpriteOwner.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/objects/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Every spawn and placement below is an offset from this point, so the distances in the tests are
// distances to the owner.
constexpr float OWNER_X = 3000.0f;
constexpr float OWNER_Y = 3000.0f;

// One turret on the owner: compact keys ("range 500; fireRate 2").
std::string Turret(int index, const std::string& keys)
{
    // Each turret gets health 10 and sprite index -1 ahead of the given keys; the index must match
    // the turret's place in the group, since Group only counts them.
    return "turret" + std::to_string(index) + " { health 10; bodySpriteIdx -1; " + keys + " } ";
}

std::string Group(const std::vector<std::string>& turrets)
{
    // numTurrets is taken from the number of turret strings given, so it agrees with the blocks
    // that follow.
    std::string text = "turretGroup { numSpriteDefs 0; numTurrets " + std::to_string(turrets.size()) + "; ";
    for (const std::string& turret : turrets)
        text += turret;
    return DefinitionText(text + "}");
}

// A station's gem stocks, as the campaign keeps them.
class CStocks : public CTurretGemStore
{
public:
    // Stocks are plain array entries 0 to 3; the station test sets and reads stocks 1 to 3
    // directly.
    int32_t GetStock(int stock) const override { return m_stock[stock]; }
    void AddToStock(int stock, int32_t amount) override { m_stock[stock] += amount; }
    // Counted so the station test can check exactly one delivery per gem taken and none per gem
    // refused.
    void CountDelivered() override { ++m_delivered; }
    int32_t m_stock[4] = {};
    int m_delivered = 0;
};

class TurretGroupTest : public testing::Test
{
protected:
    TurretGroupTest() : m_scene(1, true)
    {
        // The owner is spawned once per test; later lookups go through its handle.
        m_owner = m_scene.Effects().SpawnTarget(OWNER_X, OWNER_Y, 40.0f, BAD_TEAM, 1000);
        // Loads the glow effect that turrets name as their notFiringEffect or weaponEffect below.
        EXPECT_TRUE(m_scene.Effects().Load(GlowEffectText()));
    }

    // Looks the owner up by handle on each call instead of holding a reference to it.
    CGameObject& Owner() { return *m_scene.Harness().Find(m_owner); }

    bool Parse(const std::vector<std::string>& turrets)
    {
        std::unique_ptr<CDataTree> node = ParseBlock(Group(turrets));
        // Cleared first so a failed assertion describes only the problems of this parse.
        m_problems.Clear();
        // A block that fails to parse gives false without the group being touched.
        return node && m_group.Parse(*node, Owner(), m_problems);
    }

    // An asteroid of the kind standing still at the point.
    int32_t Rock(int32_t kind, float x, float y, const CVector2D& velocity = CVector2D())
    {
        const CVector2D point(x, y);
        // The rock is then placed again at the point, and its velocity and force are set, so it
        // stands still unless a velocity is given.
        CGameObject* rock = SpawnAsteroid(false, kind, nullptr, &point);
        EXPECT_NE(rock, nullptr);
        // On a failed spawn the caller gets NO_OBJECT, so later lookups fail an expectation
        // instead of dereferencing null.
        if (!rock)
            return NO_OBJECT;
        m_scene.Place(rock->GetHandle(), x, y);
        rock->GetBody().velocity = velocity;
        rock->GetBody().force = CVector2D();
        return rock->GetHandle();
    }

    // A frame of the world, then the group as its owner runs it; gives Update's result.
    bool Step()
    {
        // The world frame runs first, then the group is placed on the owner's current position,
        // then updated.
        m_scene.RunFrames(1);
        m_group.Place(Owner(), nullptr, 0);
        return m_group.Update(Owner());
    }

    // Reads the turret's current target handle; the index must name an existing turret.
    int32_t TargetOf(int index) { return m_group.GetTurret(index)->target; }

    CEnemyScene m_scene;
    int32_t m_owner = NO_OBJECT;
    CTurretGroup m_group;
    CDefinitionProblems m_problems;
};

// TurnToward moves the angle by at most the step the shorter way round and returns true once the
// heading is within a step, leaving the angle on the heading. From 90 to 280 the way down is 170
// degrees against 190 up, so 90 becomes 80; a zero step leaves 0 unchanged even when 180 degrees
// apart.
TEST(TurretGeometryTest, TurnsTheShorterWayAcrossNorth)
{
    struct SCase
    {
        float angle, heading, step, after;
        bool onTarget;
    };
    const SCase cases[] = {
        {350.0f, 10.0f, 8.0f, 358.0f, false}, // 20 degrees clockwise through 0
        {10.0f, 350.0f, 8.0f, 2.0f, false},   // and back the other way
        {356.0f, 2.0f, 8.0f, 2.0f, true},     // within a step: on target
        {90.0f, 280.0f, 10.0f, 80.0f, false}, // 190 one way is 170 the other
        {0.0f, 180.0f, 0.0f, 0.0f, false},    // no step, no turn
    };
    for (const SCase& c : cases)
    {
        float angle = c.angle;
        EXPECT_EQ(TurnToward(angle, c.heading, c.step), c.onTarget) << c.angle << " -> " << c.heading;
        EXPECT_NEAR(angle, c.after, 1e-3f) << c.angle << " -> " << c.heading;
    }
}

// An arc of 300 to 60 wraps through 0 and covers 120 degrees, holding 0 and 59 but not 61, 180 or
// 299; the minimum itself is inside. A negative minimum or maximum means no arc, so the width is a
// full 360.
TEST(TurretGeometryTest, ArcsRunCounterClockwiseFromTheirMinimum)
{
    struct SCase
    {
        float heading, arcMin, arcMax;
        bool inside;
    };
    const SCase cases[] = {
        {0.0f, 300.0f, 60.0f, true},    {59.0f, 300.0f, 60.0f, true},   {61.0f, 300.0f, 60.0f, false},
        {299.0f, 300.0f, 60.0f, false}, {180.0f, 300.0f, 60.0f, false}, {90.0f, 45.0f, 135.0f, true},
        {200.0f, 45.0f, 135.0f, false}, {45.0f, 45.0f, 135.0f, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsHeadingInArc(c.heading, c.arcMin, c.arcMax), c.inside)
            << c.heading << " in " << c.arcMin << ".." << c.arcMax;
    EXPECT_FLOAT_EQ(GetArcWidth(300.0f, 60.0f), 120.0f);
    EXPECT_FLOAT_EQ(GetArcWidth(-1.0f, 60.0f), 360.0f);
    EXPECT_FLOAT_EQ(GetArcWidth(45.0f, -1.0f), 360.0f);
}

TEST_F(TurretGroupTest, EachKindOfTurretTakesWhatItsRuleAllows)
{
    ASSERT_TRUE(Parse({Turret(0, "range 500; fireRate 1"), Turret(1, "range 500; fireRate 1; mining true"),
                       Turret(2, "range 500; fireRate 1; gemSuck true")}))
        << m_problems.Describe("turrets");
    // The enemy sits 300 to the east, within the 500 range; the third rock at 600 lies outside it
    // for every turret.
    const int32_t enemy = m_scene.Effects().SpawnTarget(OWNER_X + 300, OWNER_Y, 10, BAD_TEAM, 10);
    const int32_t gem = Rock(ASTEROID_RARE_GEM, OWNER_X - 100, OWNER_Y);
    const int32_t rock = Rock(ASTEROID_MEDIUM, OWNER_X, OWNER_Y + 150);
    const int32_t far = Rock(ASTEROID_NORMAL_GEM, OWNER_X + 600, OWNER_Y);
    m_group.ChooseTargets(Owner(), {enemy, gem, rock, far}, false);
    // The weapon passes the still rock (it comes no nearer) and the gem, and takes the
    // enemy; the mining beam takes the rock; the vacuum the gem within range.
    EXPECT_EQ(TargetOf(0), enemy);
    EXPECT_EQ(TargetOf(1), rock);
    EXPECT_EQ(TargetOf(2), gem);

    // A rock coming 5 units a frame nearer is the nearest target now; one leaving is not.
    const int32_t coming = Rock(ASTEROID_SMALL, OWNER_X, OWNER_Y - 200, CVector2D(0.0f, 5.0f));
    const int32_t leaving = Rock(ASTEROID_SMALL, OWNER_X - 120, OWNER_Y, CVector2D(-5.0f, 0.0f));
    // The coming rock starts 200 north moving 5 a frame toward the owner; the leaving one is only
    // 120 away but moves off, and the weapon takes the coming rock over the enemy at 300.
    m_group.ChooseTargets(Owner(), {enemy, leaving, coming}, false);
    EXPECT_EQ(TargetOf(0), coming);

    // Suppressed or with nothing to choose, every turret lets go.
    m_group.ChooseTargets(Owner(), {enemy, gem}, true);
    EXPECT_EQ(TargetOf(0), NO_OBJECT);
    EXPECT_EQ(TargetOf(2), NO_OBJECT);
    m_group.ChooseTargets(Owner(), {}, false);
    EXPECT_EQ(TargetOf(0), NO_OBJECT);
}

TEST_F(TurretGroupTest, TwoVacuumsNeverChaseOneGem)
{
    ASSERT_TRUE(
        Parse({Turret(0, "range 500; fireRate 1; gemSuck true"), Turret(1, "range 500; fireRate 1; gemSuck true"),
               Turret(2, "range 500; fireRate 1; gemSuck true")}))
        << m_problems.Describe("turrets");
    // Two gems for three vacuums: the first vacuum takes the nearer, the second the other, and the
    // third is left with none.
    const int32_t near = Rock(ASTEROID_NORMAL_GEM, OWNER_X + 100, OWNER_Y);
    const int32_t farther = Rock(ASTEROID_VERY_RARE_GEM, OWNER_X + 300, OWNER_Y);
    m_group.ChooseTargets(Owner(), {farther, near}, false);
    EXPECT_EQ(TargetOf(0), near);
    EXPECT_EQ(TargetOf(1), farther);
    EXPECT_EQ(TargetOf(2), NO_OBJECT);

    // A dead or disabled vacuum holds nothing back.
    m_group.SetDisabled(true, 0);
    m_group.ChooseTargets(Owner(), {farther, near}, false);
    EXPECT_EQ(TargetOf(1), near);
    EXPECT_EQ(TargetOf(2), farther);
}

TEST_F(TurretGroupTest, FiresAtItsRateAndGlowsForTheChargeBeforeEachShot)
{
    ASSERT_TRUE(Parse({Turret(0, "range 500; fireRate 2; chargeTime 0.3; notFiringEffect glow")}))
        << m_problems.Describe("turrets");
    // The enemy at 200 is in range; at fireRate 2 the interval is 500 ms.
    const int32_t enemy = m_scene.Effects().SpawnTarget(OWNER_X + 200, OWNER_Y, 10, BAD_TEAM, 10);
    m_group.ChooseTargets(Owner(), {enemy}, false);
    std::vector<uint32_t> shots;
    std::vector<uint32_t> glowStarts;
    bool glowing = false;
    for (int frame = 0; frame < 60; ++frame)
    {
        if (Step())
            shots.push_back(GetGameClock());
        // Glowing means the effect runs and still emits; only the frames where this turns on are
        // recorded as glow starts.
        const bool now = m_group.GetTurret(0)->notFiringEffect.IsRunning() &&
                         !m_group.GetTurret(0)->notFiringEffect.IsEmittingStopped();
        if (now && !glowing)
            glowStarts.push_back(GetGameClock());
        glowing = now;
    }
    ASSERT_GE(shots.size(), 3u);
    // Frames are 40 ms apart, so the first frame past 500 ms after a shot is the 13th, 520 ms on.
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(shots[i] - shots[i - 1], 520u) << "more than 500 ms: the 13th frame after a shot";
    // After a shot the glow waits 500 - 300 = 200 ms (it starts in the first frame past it).
    size_t checked = 0;
    // Pairs each glow start with the shot before it in the same interval; 240 ms is the 6th frame,
    // the first past 500 - 300 = 200 ms.
    for (uint32_t shot : shots)
        for (uint32_t glow : glowStarts)
            if (glow > shot && glow < shot + 520)
            {
                EXPECT_EQ(glow - shot, 240u);
                ++checked;
            }
    EXPECT_GE(checked, 2u);
}

TEST_F(TurretGroupTest, BrokenRatesAndChargesAreSafe)
{
    // No fire rate never fires; a charge longer than the interval glows at once after a shot.
    ASSERT_TRUE(Parse(
        {Turret(0, "range 500; fireRate 0"), Turret(1, "range 500; fireRate 5; chargeTime 2; notFiringEffect glow")}))
        << m_problems.Describe("turrets");
    const int32_t enemy = m_scene.Effects().SpawnTarget(OWNER_X + 200, OWNER_Y, 10, BAD_TEAM, 10);
    m_group.ChooseTargets(Owner(), {enemy}, false);
    // Counts frames in which the rate-0 turret reports a shot; the total must stay 0.
    int firstShots = 0;
    for (int frame = 0; frame < 50; ++frame)
    {
        Step();
        firstShots += m_group.GetTurret(0)->fired ? 1 : 0;
        // Checked only once the second turret has fired and the clock has moved past that shot:
        // its 2 s charge is longer than its 200 ms interval, so the glow runs from the next frame.
        if (m_group.GetTurret(1)->lastFire != 0 && GetGameClock() > m_group.GetTurret(1)->lastFire)
        {
            EXPECT_TRUE(m_group.GetTurret(1)->notFiringEffect.IsRunning()) << GetGameClock();
        }
    }
    EXPECT_EQ(firstShots, 0);
    EXPECT_NE(m_group.GetTurret(1)->lastFire, 0u);
}

TEST_F(TurretGroupTest, TurnsAtItsRateAndFiresOnlyOnTargetAndInArc)
{
    CScopedMetRecord met;
    // 250 degrees a second: 10 a frame. Starting at the arc's minimum 300, the target at
    // heading 30 lies 90 degrees on, the shorter way through 0.
    ASSERT_TRUE(Parse({Turret(0, "range 500; fireRate 25; turnRate 250; fireAngleMinMax 300, 60")}))
        << m_problems.Describe("turrets");
    EXPECT_FLOAT_EQ(m_group.GetTurret(0)->angle, 300.0f);
    // Headings here grow with y, so a target at 30 degrees lies to the south-east; the later cases
    // place heading 90 due south.
    const CVector2D direction(std::cos(30.0f * 3.14159265f / 180.0f), std::sin(30.0f * 3.14159265f / 180.0f));
    const int32_t enemy =
        m_scene.Effects().SpawnTarget(OWNER_X + direction.x * 200, OWNER_Y + direction.y * 200, 10, BAD_TEAM, 10);
    m_group.ChooseTargets(Owner(), {enemy}, false);
    int frames = 0;
    // Counts the frames before the first one that fires, capped at 20 in case it never does.
    while (!Step() && frames < 20)
        ++frames;
    // 250 degrees a second at 40 ms frames is 10 a frame; 90 degrees takes 9 steps, and the 9th
    // frame, on target, fires.
    EXPECT_EQ(frames, 8) << "8 turning frames, the 9th on target";
    EXPECT_TRUE(met.Has("turret.arc"));
    EXPECT_NEAR(m_group.GetTurret(0)->angle, 30.0f, 0.01f);

    // Outside the arc it turns but never fires.
    m_scene.Place(enemy, OWNER_X - 200, OWNER_Y);
    int shots = 0;
    for (int i = 0; i < 40; ++i)
        shots += Step() ? 1 : 0;
    EXPECT_EQ(shots, 0);
}

// A turret of one frame never turns its sprite: it fires along its own orientation
// whenever its target lies in its arc. A turret that stops to fire holds its aim while
// its shot runs, then turns on. A mining beam fires on the rock it took.
TEST_F(TurretGroupTest, FixedFramesHeldAimsAndMiningBeams)
{
    CScopedMetRecord met;
    ASSERT_TRUE(Parse({Turret(0, "range 500; fireRate 5; oneFrame 2; fireAngleMinMax 45, 135; weaponEffect glow"),
                       Turret(1, "range 500; fireRate 25; turnRate 250; stopToFire true; weaponEffect glow"),
                       Turret(2, "range 500; fireRate 5; mining true; weaponEffect glow")}))
        << m_problems.Describe("turrets");
    STurret& fixed = *m_group.GetTurret(0);
    STurret& held = *m_group.GetTurret(1);
    EXPECT_FLOAT_EQ(fixed.sprite.GetAngle(), 45.0f) << "it starts at its arc's minimum";
    const int32_t enemy = m_scene.Effects().SpawnTarget(OWNER_X + 200, OWNER_Y, 10, BAD_TEAM, 10);
    const int32_t rock = Rock(ASTEROID_MEDIUM, OWNER_X - 100, OWNER_Y);
    // The enemy due east is heading 0, outside the fixed turret's 45 to 135 arc; the mining turret
    // takes the rock instead.
    m_group.ChooseTargets(Owner(), {enemy, rock}, false);
    EXPECT_EQ(TargetOf(2), rock);
    bool fixedFired = false;
    for (int i = 0; i < 10; ++i)
    {
        Step();
        // Remembers a shot in any of the ten frames, since fired holds only for the frame it
        // happened in.
        fixedFired = fixedFired || fixed.fired;
    }
    EXPECT_FALSE(fixedFired) << "heading 0 lies outside its arc";
    EXPECT_TRUE(met.Has("turret.mining"));

    // Due south (heading 90) lies in the arc: it fires, its sprite still at 45.
    m_scene.Place(enemy, OWNER_X, OWNER_Y + 200);
    // Steps until the fixed turret fires, at most ten frames, so its aim and sprite are read in
    // the firing frame.
    for (int i = 0; i < 10 && !fixed.fired; ++i)
        Step();
    EXPECT_TRUE(fixed.fired);
    EXPECT_FLOAT_EQ(fixed.angle, 90.0f) << "its aim is on the target";
    EXPECT_FLOAT_EQ(fixed.sprite.GetAngle(), 45.0f) << "its sprite is not";
    EXPECT_TRUE(met.Has("turret.oneframe"));
    EXPECT_TRUE(met.Has("turret.arc"));

    // The held turret, on target at 90, fires; moved to 180 the target waits while the
    // shot runs, and the turret turns 10 degrees in the frame it has ended.
    for (int i = 0; i < 20 && !held.fired; ++i)
        Step();
    ASSERT_TRUE(held.fired);
    EXPECT_FLOAT_EQ(held.angle, 90.0f);
    m_scene.Place(enemy, OWNER_X - 200, OWNER_Y);
    int heldFrames = 0;
    // While its weapon effect runs after the shot, the held turret stays at 90 though its target
    // has moved to heading 180; the loop ends in the frame the effect stops, having turned once.
    while (held.weaponEffect.IsRunning() && heldFrames < 20)
    {
        Step();
        if (held.weaponEffect.IsRunning())
        {
            EXPECT_FLOAT_EQ(held.angle, 90.0f) << "frame " << heldFrames;
        }
        ++heldFrames;
    }
    EXPECT_GT(heldFrames, 1);
    EXPECT_TRUE(met.Has("turret.stoptofire"));
    // 90 plus one step of 10 toward 180.
    EXPECT_FLOAT_EQ(held.angle, 100.0f);
}

TEST_F(TurretGroupTest, SweepsAcrossTheArcOrAFullTurnWithoutOne)
{
    // 1250 degrees a second: 50 a frame.
    CScopedMetRecord met;
    ASSERT_TRUE(Parse({Turret(0, "range 500; turnRate 1250; constantSweep true; fireAngleMinMax 0, 100"),
                       Turret(1, "range 500; turnRate 1250; constantSweep true")}))
        << m_problems.Describe("turrets");
    const int32_t enemy = m_scene.Effects().SpawnTarget(OWNER_X + 200, OWNER_Y, 10, BAD_TEAM, 10);
    m_group.ChooseTargets(Owner(), {enemy}, false);
    // sweepOffset of each turret, recorded frame by frame.
    std::vector<float> arc;
    std::vector<float> full;
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE(Step()) << "a sweeping turret counts as firing";
        arc.push_back(m_group.GetTurret(0)->sweepOffset);
        full.push_back(m_group.GetTurret(1)->sweepOffset);
    }
    EXPECT_TRUE(met.Has("turret.sweep"));
    // At 50 a frame the offset turns back only after a step has carried it past an end: 150 past
    // the arc's 100, -50 past 0, and for the turret with no arc 400 past a full 360.
    const std::vector<float> arcExpected = {50, 100, 150, 100, 50, 0, -50, 0, 50, 100};
    const std::vector<float> fullExpected = {50, 100, 150, 200, 250, 300, 350, 400, 350, 300};
    EXPECT_EQ(arc, arcExpected);
    EXPECT_EQ(full, fullExpected);
}

TEST_F(TurretGroupTest, AVacuumAtItsCapLeavesThatKindAlone)
{
    CScopedMetRecord met;
    ASSERT_TRUE(Parse({Turret(0, "range 500; fireRate 25; gemSuck true")})) << m_problems.Describe("turrets");
    STurret& vacuum = *m_group.GetTurret(0);
    // gems is indexed by kind minus ASTEROID_NORMAL_GEM; the rare slot is filled to the cap before
    // the rare gem is offered.
    vacuum.gems[ASTEROID_RARE_GEM - ASTEROID_NORMAL_GEM] = STurret::GEM_COUNT_MAX;
    const int32_t rare = Rock(ASTEROID_RARE_GEM, OWNER_X + 30, OWNER_Y);
    m_group.ChooseTargets(Owner(), {rare}, false);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_NE(m_scene.Harness().Find(rare), nullptr) << "a full vacuum would lose the gem";
    EXPECT_FALSE(met.Has("turret.gemvac"));

    // A normal gem, whose slot is empty, is taken within three frames and counted once.
    const int32_t normal = Rock(ASTEROID_NORMAL_GEM, OWNER_X + 30, OWNER_Y);
    m_group.ChooseTargets(Owner(), {normal}, false);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(m_scene.Harness().Find(normal), nullptr);
    EXPECT_EQ(vacuum.gems[0], 1);
    EXPECT_TRUE(met.Has("turret.gemvac"));

    // Hit, the vacuum lets three of its gems go, kinds in turn.
    vacuum.gems[0] = 1;
    vacuum.gems[5] = 4;
    vacuum.gems[2] = STurret::GEM_COUNT_MAX;
    // Spilled gems become asteroids in the scene, so the asteroid count must grow by exactly
    // three.
    const size_t before = m_scene.ListAsteroids().size();
    EXPECT_FALSE(met.Has("turret.spill"));
    m_group.SpillGems(Owner());
    EXPECT_EQ(m_scene.ListAsteroids().size(), before + 3);
    EXPECT_TRUE(met.Has("turret.spill"));
    EXPECT_EQ(vacuum.gems[0], 0);
    EXPECT_EQ(vacuum.gems[2], STurret::GEM_COUNT_MAX - 1);
    EXPECT_EQ(vacuum.gems[5], 3);
}

TEST_F(TurretGroupTest, AStationVacuumFillsTheStocksWithinTheirLimits)
{
    // Defined in code rather than text; an arc of -1, -1 is no arc, as with GetArcWidth.
    CStationWeaponDef def(COMPONENT_STATION_VAC);
    def.m_health = 50;
    def.m_range = 500.0f;
    def.m_fireRate = 25.0f;
    def.m_gemSuck = true;
    def.m_fireAngleMinMax = CVector2D(-1.0f, -1.0f);
    // The second mount has no definition, and the parsed group gives it health 0.
    const CStationWeaponDef* fitted[] = {&def, nullptr};
    CStocks stocks;
    std::unique_ptr<CDataTree> node =
        ParseBlock(DefinitionText("turretGroup { numTurrets 2; turret0 { turretPos 0, 0 } }"));
    ASSERT_TRUE(node && m_group.ParseStation(*node, Owner(), fitted, &stocks, m_problems))
        << m_problems.Describe("turrets");
    EXPECT_EQ(m_group.GetTurret(1)->health, 0) << "an empty mount is a dead turret";

    struct SCase
    {
        int32_t kind;
        int stock;
        int32_t before;
        int32_t after; // -1: left in space
    };
    // Stocks hold at most 100: a normal gem adds 1 (99 to 100) and is refused at 100; a large one
    // adds 5 (94 to 99) and is refused at 95. A large rare gem adds 5 to stock 2, a very rare one
    // 1 to stock 3.
    const SCase cases[] = {
        {ASTEROID_NORMAL_GEM, 1, 99, 100},      {ASTEROID_NORMAL_GEM, 1, 100, -1},
        {ASTEROID_NORMAL_GEM_LARGE, 1, 94, 99}, {ASTEROID_NORMAL_GEM_LARGE, 1, 95, -1},
        {ASTEROID_RARE_GEM_LARGE, 2, 0, 5},     {ASTEROID_VERY_RARE_GEM, 3, 50, 51},
    };
    for (const SCase& c : cases)
    {
        stocks.m_stock[c.stock] = c.before;
        const int delivered = stocks.m_delivered;
        const int32_t gem = Rock(c.kind, OWNER_X + 60, OWNER_Y);
        m_group.ChooseTargets(Owner(), {gem}, false);
        for (int i = 0; i < 3; ++i)
            Step();
        const bool taken = m_scene.Harness().Find(gem) == nullptr;
        EXPECT_EQ(taken, c.after >= 0) << c.kind << " at " << c.before;
        EXPECT_EQ(stocks.m_stock[c.stock], c.after >= 0 ? c.after : c.before) << c.kind << " at " << c.before;
        EXPECT_EQ(stocks.m_delivered, delivered + (taken ? 1 : 0));
        // A refused gem is removed by hand and a frame runs, so it is gone before the next case
        // places its gem.
        if (!taken)
            m_scene.Harness().GetWorld().RemoveObject(gem);
        m_scene.RunFrames(1);
    }
}

TEST_F(TurretGroupTest, DamageByTagTakesTheBodyPartUnlessDamageOnly)
{
    // Records spawned effects by name, so the death effect can be counted.
    CRecordedEffects effects;
    ASSERT_TRUE(Parse({Turret(0, "range 500; health 10; collisionTag GUN0; deathEffect boom"),
                       Turret(1, "range 500; health 10; collisionTag GUN1; damageOnly true"),
                       Turret(2, "range 500; health 10; owningCollisionTag HULL")}))
        << m_problems.Describe("turrets");
    CGameObject& owner = Owner();
    // The owner's body: its root, a shape for each gun and one for the hull, and a part
    // for each gun.
    std::unique_ptr<CDataTree> text = ParseBlock(DefinitionText(
        "BODY { mass 10; health 100; bodySprite { spriteFile dummy } collision { numObj 4;"
        " c0 { type rootCircle; radius 60; offset 0, 0 } c1 { type circle; radius 5; offset 30, 0; collisionTag GUN0 }"
        " c2 { type circle; radius 5; offset 0, 30; collisionTag GUN1 }"
        " c3 { type circle; radius 5; offset -30, 0; collisionTag HULL } }"
        " extraSprites { numDefs 0; numSprites 2; sprite0 { defIdx -1; collisionTag GUN0; health 5 }"
        " sprite1 { defIdx -1; collisionTag GUN1; health 5 } } }"));
    ASSERT_TRUE(text);
    CObjectBody body;
    CDefinitionProblems bodyProblems;
    ASSERT_TRUE(body.Load(*text, MakeSpriteOwner(owner), bodyProblems)) << bodyProblems.Describe("body");
    // The loaded shapes are handed to the owner and placed, so hits and tag lookups below work on
    // the owner's body.
    owner.GetBody().shape = body.TakeShapes();
    owner.PlaceShape();
    // A small probe touching the shape at the offset records the hit there.
    auto hitAt = [&](float dx, float dy) {
        CCollisionCircle probe(3.0f, true);
        probe.SetPosition(CVector2D(OWNER_X + dx, OWNER_Y + dy));
        CVector2D point;
        CVector2D data;
        EXPECT_TRUE(owner.GetBody().shape->Collide(probe, &point, &data, nullptr));
    };

    // Before any collision there is no hit shape, so nothing is damaged.
    EXPECT_FALSE(m_group.Damage(owner, &body, 4, false, -1)) << "no shape was hit yet";
    hitAt(30.0f, 0.0f);
    // GUN0 matches the first turret: 10 - 4 leaves 6, the second turret keeps 10, and a flash end
    // is set.
    EXPECT_TRUE(m_group.Damage(owner, &body, 4, false, -1));
    EXPECT_EQ(m_group.GetTurret(0)->health, 6);
    EXPECT_EQ(m_group.GetTurret(1)->health, 10);
    EXPECT_NE(m_group.GetTurret(0)->flashEnd, 0u);
    // 50 kills it: its death effect plays once, and the body part and shape sharing its tag go
    // with it.
    EXPECT_TRUE(m_group.Damage(owner, &body, 50, false, -1));
    EXPECT_EQ(m_group.GetTurret(0)->health, 0);
    EXPECT_EQ(effects.Count("boom"), 1u);
    EXPECT_EQ(body.GetPart(0).m_health, 0) << "the gun's part goes with it";
    EXPECT_TRUE(owner.GetBody().shape->FindByTag("GUN0", 0)->IsDisabled());

    // Damage-only: the turret dies, its part and shape stay.
    hitAt(0.0f, 30.0f);
    // With damageOnly the second turret dies but its part keeps health 5 and its shape stays
    // enabled.
    EXPECT_TRUE(m_group.Damage(owner, &body, 50, false, -1));
    EXPECT_EQ(m_group.GetTurret(1)->health, 0);
    EXPECT_EQ(body.GetPart(1).m_health, 5);
    EXPECT_FALSE(owner.GetBody().shape->FindByTag("GUN1", 0)->IsDisabled());

    // By the owning tag.
    hitAt(-30.0f, 0.0f);
    // A shape matching only an owning tag is passed over unless the fourth argument is true; then
    // the third turret drops from 10 to 6.
    EXPECT_FALSE(m_group.Damage(owner, &body, 4, false, -1));
    EXPECT_TRUE(m_group.Damage(owner, &body, 4, true, -1));
    EXPECT_EQ(m_group.GetTurret(2)->health, 6);

    // Indices past the group are ignored; a dead turret takes nothing.
    EXPECT_FALSE(m_group.Damage(owner, &body, 4, false, 7));
    EXPECT_FALSE(m_group.Damage(owner, &body, 4, false, 0));
    EXPECT_TRUE(m_group.Damage(owner, &body, 4, false, 2));
    EXPECT_EQ(m_group.GetTurret(2)->health, 2);
    // Disabling index 9, past the group, leaves the group not disabled.
    m_group.SetDisabled(true, 9);
    EXPECT_FALSE(m_group.IsDisabled());
    // Releases the shapes given to the owner before the test ends.
    owner.GetBody().shape.reset();
}
} // namespace
