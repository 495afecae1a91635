/*
 * Checks two links between presentation and world: the sprite animation clock follows the game's
 * clock, and a sprite path moves a world object that it holds only by handle. Each test starts a
 * level in a CWorldHarness. The first runs frames paused and unpaused and compares
 * GetAnimationTime with the game time. The second loads a two-waypoint path from text and updates
 * it against a sprite owner.
 */
#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "presentation/animation/RiderObjects.h"
#include "presentation/animation/SpritePath.h"
#include "presentation/bodies/SpriteOwner.h"
#include "presentation/sprites/AnimationClock.h"
#include "tests/support/world/game/WorldHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Parses the text as data bytes and returns the first top-level node as a tree, or null when the
// text yields no node; the cast takes that first node to be a CDataTree.
std::unique_ptr<CDataTree> ParsePath(const std::string& text)
{
    CDataNodeList nodes;
    ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes);
    return nodes.empty() ? nullptr : std::unique_ptr<CDataTree>(static_cast<CDataTree*>(nodes.front().release()));
}
} // namespace

// Sprites animate on the game clock, which stands still on paused frames.
TEST(PresentationLinks, AnimationsRunOnTheGameClock)
{
    {
        CWorldHarness harness;
        ASSERT_TRUE(harness.StartLevel());
        harness.RunFrames(3);
        EXPECT_EQ(GetAnimationTime(), harness.GetGame().GetTime());
        const uint32_t before = GetAnimationTime();
        harness.GetGame().SetPaused(true);
        harness.RunFrames(2);
        EXPECT_EQ(GetAnimationTime(), before);
        harness.GetGame().SetPaused(false);
        harness.RunFrame();
        // One unpaused frame moves the animation time on by exactly one game tick from the value
        // frozen during the pause.
        EXPECT_EQ(GetAnimationTime(), before + GAME_TICK_MS);
    }
    // The harness is destroyed at the closing brace above, so the animation time now reads 0.
    EXPECT_EQ(GetAnimationTime(), 0u) << "the game's clock went with the game";
}

// A path carries a world object by its handle; once the world has removed the object
// the handle names nothing and the path drops its rider.
TEST(PresentationLinks, PathsCarryWorldObjectsByHandle)
{
    CWorldHarness harness;
    ASSERT_TRUE(harness.StartLevel());
    const int32_t rider = harness.Spawn(OBJECT_DUMB, 100.0f, 100.0f);
    ASSERT_NE(rider, NO_OBJECT);
    CDefinitionProblems problems;
    CPathSlot path;
    // Waypoint 0 lies at x offset 10 and waypoint 1 at 50 with draw plane 2; offsets are added to
    // the owner's position, so the rider is expected at 1010 after one update and at 1050 after
    // four more.
    path.Load(*ParsePath("p\n{\n startForwards true\n lockToPath true\n numWP 2\n wp0 10, 0, 0, 0\n"
                         " wp1 50, 0, 250, 0\n wp1DrawPlane 2\n}\n"),
              problems);
    SSpriteOwner owner;
    owner.position = CVector2D(1000.0f, 1000.0f);
    owner.drawPlane = 7;
    ASSERT_TRUE(path.AddObjectRider(rider, owner));
    path.Update(owner);
    EXPECT_EQ(harness.Find(rider)->GetPosition().x, 1010.0f);
    for (int frame = 0; frame < 4; ++frame)
        path.Update(owner);
    EXPECT_EQ(harness.Find(rider)->GetPosition().x, 1050.0f);
    // 9 is waypoint 1's plane 2 plus the owner's drawPlane of 7.
    EXPECT_EQ(harness.Find(rider)->GetInfo().drawPlane, 9) << "the waypoint's plane plus the owner's";

    harness.GetWorld().RemoveObject(rider);
    // A frame runs between the removal and the check so the world has processed the removal before
    // the path sees the handle again.
    harness.RunFrame();
    ASSERT_EQ(harness.Find(rider), nullptr);
    path.Update(owner);
    EXPECT_EQ(path.FindObjectRider(rider), nullptr);
    const int32_t next = harness.Spawn(OBJECT_DUMB, 5.0f, 5.0f);
    EXPECT_FALSE(path.AddObjectRider(rider, owner)) << "a stale handle names no object";
    EXPECT_TRUE(path.AddObjectRider(next, owner));
}
