/*
 * Runs a seeded world of 120 wandering balls and one piloted ball through 1000 ticks twice, and
 * requires the same world checksum at every tick. The checksum must also change over the run, and
 * a neighbouring seed must differ from the first tick on. The seed decides the crowd's spawn
 * points and sizes as well as the motion.
 */
#include "tests/support/world/game/WorldHarness.h"
#include "tests/world/objects/TestObjects.h"
#include "world/objects/ObjectFactory.h"

#include <gtest/gtest.h>

namespace
{
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;

// 1000 ticks of a crowd of wandering balls and one piloted by scripted keys; the
// checksum after every tick.
std::vector<uint64_t> RunCrowd(uint32_t seed)
{
    CWorldHarness harness(seed);
    EXPECT_TRUE(harness.StartLevel("LEVEL\n{\n worldWidth 1500\n treeDepth 4\n}\n"));
    // OBJECT_DUMB spawns wanderers for the crowd. It is remapped below so that only the last spawn
    // is piloted.
    RegisterObjectType(OBJECT_DUMB, &CreateObjectOf<CWandererObject>);
    // Positions and sizes come from the game's random source, so they depend on the seed.
    CRandom& random = GetGameRandom();
    for (int i = 0; i < 120; ++i)
    {
        int32_t handle = harness.Spawn(OBJECT_DUMB, static_cast<float>(random.Between(50, 1450)),
                                       static_cast<float>(random.Between(50, 1450)));
        harness.FindAs<CBallObject>(handle)->SetBall(static_cast<float>(random.Between(6, 30)), random.Between(1, 40));
    }
    RegisterObjectType(OBJECT_DUMB, &CreateObjectOf<CPilotedObject>);
    int32_t pilot = harness.Spawn(OBJECT_DUMB, 750, 750);
    harness.FindAs<CBallObject>(pilot)->SetBall(12, 20);
    harness.GetGame().GetCamera().Follow(pilot, false);
    // The key pattern repeats every 97 frames. Up is held for 30 frames from each start, left for
    // 12 frames from start + 40. The last starts (970 and after) schedule releases past frame
    // 1000, and those never run.
    for (uint32_t frame = 0; frame < 1000; frame += 97)
    {
        harness.ScriptKey(frame, KEY_UP, true);
        harness.ScriptKey(frame + 30, KEY_UP, false);
        harness.ScriptKey(frame + 40, KEY_LEFT, true);
        harness.ScriptKey(frame + 52, KEY_LEFT, false);
    }
    std::vector<uint64_t> sums;
    for (int tick = 0; tick < 1000; ++tick)
    {
        harness.RunFrame();
        sums.push_back(harness.GetWorld().ComputeChecksum());
    }
    return sums;
}
} // namespace

TEST(Determinism, SameSeedAndInputGiveTheSameWorldEveryTick)
{
    std::vector<uint64_t> first = RunCrowd(1234);
    std::vector<uint64_t> second = RunCrowd(1234);
    ASSERT_EQ(first.size(), 1000u);
    for (size_t tick = 0; tick < first.size(); ++tick)
        ASSERT_EQ(first[tick], second[tick]) << "tick " << tick;
    // The world moved: the checksum is not stuck.
    EXPECT_NE(first[10], first[999]);

    std::vector<uint64_t> other = RunCrowd(1235);
    size_t differing = 0;
    for (size_t tick = 0; tick < first.size(); ++tick)
        differing += first[tick] != other[tick];
    // Every tick must differ, tick 0 included, so the seed has to change the world from the first
    // frame on.
    EXPECT_EQ(differing, first.size()) << "another seed gives another run from the first tick";
}
