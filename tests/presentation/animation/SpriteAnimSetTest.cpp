/*
 * Tests CSpriteAnimSet against text definitions. The fixture writes a one-frame sprite file and
 * places the owner at (500, 400) on plane 6. LoadSet builds an "anims" block with two sprite
 * definitions, four sprites, one path and the caller's tracks. Tracks do nothing until
 * RestartTrack starts them, and each Update moves them on by one 40 ms frame, so the tests count
 * time in frames: 25 frames make a second. Load records warnings and fatal errors in the problems
 * list, which the tests check along with the sprite instances, track samples, path riders and
 * collision shapes.
 */
#include "core/DefinitionProblems.h"
#include "presentation/animation/SpriteAnimSet.h"
#include "presentation/bodies/SpriteOwner.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/CollisionTag.h"
#include "tests/presentation/sprites/AnimationFixture.h"

namespace
{
class SpriteAnimSetTest : public CAnimationFixture
{
protected:
    void SetUp() override
    {
        CAnimationFixture::SetUp();
        m_dot = WriteFrames("dot.spr", 1);
        m_owner.position = CVector2D(500.0f, 400.0f);
        m_owner.scaleX = m_owner.scaleY = 1.0f;
        // The owner's plane, position and scale are what new sprite instances are expected to
        // take.
        m_owner.drawPlane = 6;
    }
    // A set of three sprites of one definition and one sprite of a "dummy" one, a
    // path 100 units long at 10 units a frame, and the given tracks.
    bool LoadSet(const std::string& tracks, int trackCount, const std::string& sprites = "")
    {
        // sinst0 makes three sprites of def0, the dot file, and sinst1 makes one sprite of def1.
        // The sprites argument is inserted inside sinst0, so extra keys apply to its three
        // sprites.
        const std::string text = "anims\n{\n sprites\n {\n  numSpriteDefs 2\n  def0\n  {\n   spriteFile " + m_dot +
                                 "\n  }\n  def1\n  {\n   spriteFile dummy\n  }\n  numSprites 4\n"
                                 "  sinst0\n  {\n   defIdx 0\n   numInsts 3\n" +
                                 sprites +
                                 "  }\n  sinst1\n  {\n   defIdx 1\n  }\n }\n numPaths 1\n path0\n {\n"
                                 "  startForwards true\n  lockToPath true\n  numWP 2\n  wp0 0, 0, 0, 0\n"
                                 "  wp1 100, 0, 250, 0\n }\n numAnims " +
                                 std::to_string(trackCount) + "\n" + tracks + "}\n";
        // Load returns false when a fatal problem is recorded, and true with warnings only.
        return m_set.Load(*ParseFirstBlock(text), m_owner, m_problems);
    }
    // Sprites 0 to 2 come from sinst0 and sprite 3 from sinst1.
    CAnimatedSprite& Sprite(size_t index) { return m_set.GetSprites().GetSprite(index); }
    // Colours are packed with alpha in the top byte: 0x64643219 reads as alpha 100, red 100, green
    // 50, blue 25.
    uint32_t Alpha(size_t index) { return Sprite(index).GetInstance()->m_colour >> 24; }
    void Update(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_set.Update(m_owner);
    }

    std::string m_dot;
    SSpriteOwner m_owner;
    CDefinitionProblems m_problems;
    CSpriteAnimSet m_set;
};

// Keys fading in from black over two seconds, growing from 1 to 3 wide.
const char* const kFadeKeys = "  keys\n  {\n   numKeys 2\n   time0 0\n   rgb0 0, 0, 0\n   alpha0 0\n"
                              "   scale0 1, 1\n   time1 2\n   rgb1 200, 100, 50\n   alpha1 200\n   scale1 3, 1\n";
} // namespace

TEST_F(SpriteAnimSetTest, SpritesComeFromTheirBlocksHiddenAtTheOwner)
{
    // The scale is set before loading, to show that instances take the owner's scale when they are
    // created.
    m_owner.scaleX = 0.5f;
    ASSERT_TRUE(LoadSet("", 0));
    EXPECT_TRUE(m_problems.IsEmpty()) << m_problems.Describe("set");
    ASSERT_EQ(m_set.GetSprites().GetSpriteCount(), 4u);
    for (size_t i = 0; i < 3; ++i)
    {
        const SSpriteInstance* instance = Sprite(i).GetInstance();
        ASSERT_NE(instance, nullptr) << "numInsts 3 makes three sprites of one definition";
        EXPECT_FALSE(instance->IsVisible());
        EXPECT_EQ(instance->m_plane, 6);
        EXPECT_EQ(instance->m_x, 500.0f);
        EXPECT_EQ(instance->m_scaleX, 0.5f);
        EXPECT_EQ(instance->m_file, Sprite(0).GetInstance()->m_file);
    }
    // The def1 sprite gets no instance, so the bank holds only the three def0 instances, and
    // Destroy frees them.
    EXPECT_EQ(Sprite(3).GetInstance(), nullptr);
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 3);
    m_set.Destroy();
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 0);
}

// A start delay of 1 s keeps the sprites hidden for 25 frames of 40 ms.
TEST_F(SpriteAnimSetTest, StartDelayShowsSpritesAfterTwentyFiveFrames)
{
    // offsetAnimStartTime 1 delays the start by 1 s.
    ASSERT_TRUE(LoadSet(" anim0\n {\n  numSprites 3\n  offsetAnimStartTime 1\n }\n", 1));
    Update(40);
    EXPECT_FALSE(Sprite(0).IsVisible()) << "a track does nothing until it is started";
    m_set.RestartTrack(0);
    Update(25);
    EXPECT_FALSE(Sprite(0).IsVisible());
    // After 25 frames (1000 ms) the start is still pending. On the 26th frame the sprites show,
    // and the elapsed time is 40 ms, not 1040.
    EXPECT_TRUE(m_set.GetTrack(0).IsStartPending());
    Update(1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Sprite(i).IsVisible()) << i;
    EXPECT_EQ(m_set.GetTrack(0).GetElapsedMs(), 40u) << "the delay is taken off once";
    // Stopping with false hides the track's sprites.
    m_set.StopTrack(0, false);
    EXPECT_FALSE(Sprite(1).IsVisible());
    // -1 restarts every track.
    m_set.RestartTrack(-1);
    Update(25);
    EXPECT_FALSE(Sprite(1).IsVisible()) << "a restart waits out the delay again";
    Update(1);
    EXPECT_TRUE(Sprite(1).IsVisible());
}

// Three sprites 0.5 s apart through the same keys, one second in; reversed, the last
// sprite leads.
TEST_F(SpriteAnimSetTest, StaggeredSpritesRunApartThroughTheKeys)
{
    for (bool reverse : {false, true})
    {
        ASSERT_TRUE(LoadSet(std::string(" anim0\n {\n  numSprites 3\n  reverse ") + (reverse ? "true" : "false") +
                                "\n" + kFadeKeys + "   offsetStartTime 0.5\n  }\n }\n",
                            1));
        // The scale is changed after loading, so the sprites' scale below comes from the update,
        // not from creation.
        m_owner.scaleX = m_owner.scaleY = 2.0f;
        m_set.RestartTrack(0);
        Update(25);
        // Sprite k (2 - k when reversed) is sampled at 1 + 0.5k s. Alpha runs from 0 to 200 over 2
        // s, giving 100 and 150, and the last key holds 200 from 2 s on.
        const uint32_t alphas[3] = {100, 150, 200}; // t = 1.0, 1.5 and 2.0 (past the last key)
        for (size_t k = 0; k < 3; ++k)
        {
            const size_t index = reverse ? 2 - k : k;
            EXPECT_EQ(Alpha(index), alphas[k]) << reverse << " sprite " << index;
        }
        const size_t leader = reverse ? 2 : 0;
        EXPECT_EQ(Sprite(leader).GetInstance()->m_colour, 0x64643219u) << "(100, 100, 50, 25) at t = 1";
        // The key scale x goes from 1 to 3 over 2 s, so it is 2 at t = 1, and twice the owner's 2
        // makes 4. The key scale y is 1, so it stays the owner's 2.
        EXPECT_EQ(Sprite(leader).GetInstance()->m_scaleX, 4.0f) << "key scale 2 times the owner's 2";
        EXPECT_EQ(Sprite(leader).GetInstance()->m_scaleY, 2.0f);
        // With no path the sprite stays at the owner's x.
        EXPECT_EQ(Sprite(leader).GetInstance()->m_x, 500.0f);
        // Reset so the next pass loads with the owner's scale at 1.
        m_owner.scaleX = m_owner.scaleY = 1.0f;
    }
}

// Keys bracket the time and are interpolated; of equal times the later key holds;
// before the first and after the last key those keys hold. More than five keys: the
// first five.
TEST_F(SpriteAnimSetTest, KeysInterpolateAndEqualTimesTakeTheLaterKey)
{
    ASSERT_TRUE(LoadSet(" anim0\n {\n  numSprites 1\n  keys\n  {\n   numKeys 6\n   time0 0.5\n   alpha0 0\n"
                        "   time1 1\n   alpha1 100\n   time2 1\n   alpha2 200\n   time3 2\n   alpha3 250\n"
                        "   time4 3\n   alpha4 10\n   time5 4\n   alpha5 99\n  }\n }\n",
                        1));
    const CKeyTrack& track = m_set.GetTrack(0);
    // Six keys are given but only five are kept, with one non-fatal problem recorded.
    EXPECT_EQ(track.GetKeyCount(), 5u);
    ASSERT_EQ(m_problems.GetAll().size(), 1u);
    EXPECT_FALSE(m_problems.HasFatal());
    const struct
    {
        float time, alpha;
    } cases[] = {{0.0f, 0.0f},   {0.75f, 50.0f}, {0.999f, 99.8f}, {1.0f, 200.0f},
                 {1.5f, 225.0f}, {2.5f, 130.0f}, {3.0f, 10.0f},   {9.0f, 10.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(track.Sample(c.time).m_alpha, c.alpha, 1e-3f) << c.time;
    // Colours and scale that no key gives stay at 255 and 1.
    EXPECT_EQ(track.Sample(1.5f).m_red, 255.0f) << "colours not given stay white";
    EXPECT_EQ(track.Sample(1.5f).m_scaleX, 1.0f);
}

// A pulsing track wraps by its last key's time; one whose last key is at 0 does not.
TEST_F(SpriteAnimSetTest, PulsingTracksWrapByTheLastKey)
{
    // anim0 pulses alpha from 0 to 250 over 1 s. anim1 drives sprite 1 with a single key at time
    // 0.
    ASSERT_TRUE(LoadSet(" anim0\n {\n  numSprites 1\n  keys\n  {\n   pulseKeys true\n   numKeys 2\n   time0 0\n"
                        "   alpha0 0\n   time1 1\n   alpha1 250\n  }\n }\n anim1\n {\n  firstSpriteId 1\n"
                        "  numSprites 1\n  keys\n  {\n   pulseKeys true\n   numKeys 1\n   time0 0\n   alpha0 80\n"
                        "  }\n }\n",
                        2));
    m_set.RestartTrack(-1);
    Update(25);
    EXPECT_EQ(Alpha(0), 250u);
    // 30 frames make 1200 ms, which wraps by 1000 to 200. That gives 0.2 × 250 = 50.
    Update(5); // 1.2 s: 0.2 s into the next pulse
    EXPECT_EQ(m_set.GetTrack(0).GetElapsedMs(), 200u);
    EXPECT_EQ(Alpha(0), 50u);
    EXPECT_EQ(Alpha(1), 80u);
    // anim1's last key is at 0, so it never wraps, and its time keeps counting while alpha holds
    // 80.
    EXPECT_EQ(m_set.GetTrack(1).GetElapsedMs(), 1200u);
}

// A track with a path makes riders of its sprites and of its world objects when it
// starts; stopping it releases them.
TEST_F(SpriteAnimSetTest, TracksStartRidersOnTheirPath)
{
    // The track has sprites 0 and 1, world-object slots 1 and 2, and the set's only path.
    ASSERT_TRUE(LoadSet(" anim0\n {\n  numSprites 2\n  firstGameObjId 1\n  numGameObjs 2\n  pathId 0\n }\n", 1));
    m_objects.m_objects[42].position = CVector2D(0.0f, 0.0f);
    // World-object slot 1 is bound to object 42, which starts at the origin.
    m_set.SetObject(1, 42);
    m_set.RestartTrack(0);
    // Riders are made on the first update after the track starts, not by RestartTrack itself.
    Update(1);
    CPathSlot& path = m_set.GetPath(0);
    ASSERT_NE(path.FindRider(Sprite(0)), nullptr);
    ASSERT_NE(path.FindRider(Sprite(1)), nullptr);
    // Sprite 2 lies outside the track's two sprites.
    EXPECT_EQ(path.FindRider(Sprite(2)), nullptr);
    ASSERT_NE(path.FindObjectRider(42), nullptr);
    EXPECT_TRUE(m_objects.m_objects[42].visible);
    EXPECT_TRUE(Sprite(1).IsVisible());
    Update(3);
    // Three more frames at 10 units a frame put both the sprite and object 42 at the owner's x
    // plus 30.
    EXPECT_NEAR(Sprite(1).GetPosition().x, 530.0f, 1e-3f) << "10 units a frame after joining";
    EXPECT_NEAR(m_objects.m_objects[42].position.x, 530.0f, 1e-3f);
    // Stopping with true removes the riders but leaves the sprites visible.
    m_set.StopTrack(0, true);
    EXPECT_EQ(path.FindRider(Sprite(0)), nullptr);
    EXPECT_EQ(path.FindObjectRider(42), nullptr);
    EXPECT_TRUE(Sprite(0).IsVisible());
    Update(1);
    // The next update puts the sprite back at the owner.
    EXPECT_EQ(Sprite(0).GetPosition().x, 500.0f) << "back at the owner once off the path";
}

// Tagged sprites move the owner's shapes of their tag to where they are; a sprite
// that stands for n shapes moves the tags "0xxx" to "n-1xxx".
TEST_F(SpriteAnimSetTest, TaggedSpritesMoveTheOwnersShapes)
{
    // Each def0 sprite sits at (10, 5) from the owner. With numCollisionTags 3 the tag xHAT stands
    // for 0HAT, 1HAT and 2HAT.
    ASSERT_TRUE(LoadSet(" anim0\n {\n  numSprites 3\n }\n", 1,
                        "   relativePos true\n   pos 10, 5\n   collisionTag xHAT\n   numCollisionTags 3\n"));
    CollisionChain chain(new CCollisionCircle(50.0f, true));
    // 3HAT and DOOR match none of the sprites' tags, so they must not move.
    const char* tags[] = {"0HAT", "1HAT", "2HAT", "3HAT", "DOOR"};
    for (const char* tag : tags)
    {
        CollisionChain shape(new CCollisionCircle(5.0f, false));
        shape->SetTag(PackCollisionTag(tag));
        chain->Append(std::move(shape));
    }
    m_owner.shapes = chain.get();
    // The owner's x scale of 2 doubles the x offset from 10 to 20, while y keeps 5 at scale 1.
    m_owner.scaleX = 2.0f;
    m_set.RestartTrack(0);
    Update(1);
    for (const char* tag : tags)
    {
        const CVector2D offset = chain->FindByTag(tag, 0)->GetPartOffset();
        const bool moved = tag[0] >= '0' && tag[0] <= '2';
        EXPECT_EQ(offset.x, moved ? 20.0f : 0.0f) << tag;
        EXPECT_EQ(offset.y, moved ? 5.0f : 0.0f) << tag;
    }
}

// Ranges outside the set are cut to what exists with a warning; counts outside the
// tables and missing numbered blocks are fatal.
TEST_F(SpriteAnimSetTest, LoadChecksIndicesAndCounts)
{
    // Sprites 2 and 3 exist, so anim0's count of 9 is cut to 2. Path 3 does not exist, so anim0's
    // path becomes -1. anim1 starts at -1 and is left with no sprites. Four warnings in all, none
    // fatal.
    ASSERT_TRUE(LoadSet(" anim0\n {\n  firstSpriteId 2\n  numSprites 9\n  pathId 3\n  firstGameObjId 8\n"
                        "  numGameObjs 1\n }\n anim1\n {\n  firstSpriteId -1\n  numSprites 1\n  pathId 0\n }\n",
                        2));
    EXPECT_EQ(m_set.GetTrack(0).GetFirstSprite(), 2);
    EXPECT_EQ(m_set.GetTrack(0).GetSpriteCount(), 2);
    EXPECT_EQ(m_set.GetTrack(0).GetPathId(), -1);
    EXPECT_EQ(m_set.GetTrack(1).GetSpriteCount(), 0);
    EXPECT_EQ(m_set.GetTrack(1).GetPathId(), 0);
    EXPECT_EQ(m_problems.GetAll().size(), 4u) << m_problems.Describe("set");
    EXPECT_FALSE(m_problems.HasFatal());

    const struct
    {
        const char* text;
        const char* named;
    } fatal[] = {
        {"a\n{\n numPaths 17\n}\n", "numPaths"},
        {"a\n{\n numAnims -1\n}\n", "numAnims"},
        {"a\n{\n numPaths 2\n path0\n {\n }\n}\n", "path1"},
        {"a\n{\n numAnims 1\n}\n", "anim0"},
        {"a\n{\n sprites\n {\n  numSpriteDefs 65\n }\n}\n", "numSpriteDefs"},
        {"a\n{\n sprites\n {\n  numSprites 1\n  numSpriteDefs 1\n }\n}\n", "def0"},
    };
    for (const auto& c : fatal)
    {
        CDefinitionProblems problems;
        CSpriteAnimSet set;
        EXPECT_FALSE(set.Load(*ParseFirstBlock(c.text), m_owner, problems)) << c.named;
        ASSERT_TRUE(problems.HasFatal()) << c.named;
        EXPECT_NE(problems.Describe("a").find(c.named), std::string::npos) << problems.Describe("a");
    }

    CDefinitionProblems problems;
    CSpriteAnimSet set;
    // defIdx 4 names no definition, so sprite 0 gets no instance, and no further sinst blocks
    // exist for the other sprites. Both are warnings, so the set still loads with three sprites.
    ASSERT_TRUE(set.Load(*ParseFirstBlock("a\n{\n sprites\n {\n  numSprites 3\n  sinst0\n  {\n   defIdx 4\n  }\n"
                                          " }\n}\n"),
                         m_owner, problems));
    EXPECT_EQ(set.GetSprites().GetSpriteCount(), 3u);
    EXPECT_EQ(set.GetSprites().GetSprite(0).GetInstance(), nullptr);
    EXPECT_EQ(problems.GetAll().size(), 2u) << "the bad index, and the blocks running out";
    // Update must run on a set whose sprites have no instances.
    set.Update(m_owner);
}
