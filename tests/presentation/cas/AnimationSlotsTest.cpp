// Slots, media, groups and the lifetime of what an animation holds.

#include "tests/presentation/cas/CasFixture.h"

#include <cctype>

namespace
{
using CasSlots = CCasFixture;

const char* const ONE_SPRITE = R"(animation
{
    sprite
    {
        file a.spr
        length 10
        position 0, 100, 100, 3
        position 5, 200, 100, 3
        visible 0, 1
    }
})";
} // namespace

// Loading a name that already has a slot returns that slot. Find matches names case by case, so
// "ONE.cas" is a different name from "one.cas" even though it reads the same file.
TEST_F(CasSlots, TheSameNameGivesTheSameSlotAndNamesCompareExactly)
{
    WriteSource("one.cas", ONE_SPRITE);
    int first = -1, second = -1, other = -1;
    // The first load takes a free slot; the second load of the same name returns it instead of
    // taking another.
    ASSERT_TRUE(m_player->Load("one.cas", first));
    ASSERT_TRUE(m_player->Load("one.cas", second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_player->Find("one.cas"), first);
    EXPECT_EQ(m_player->Find("ONE.cas"), -1);
    // The file layer finds the file in any case, but the slot is matched by exact name.
    ASSERT_TRUE(m_player->Load("ONE.cas", other));
    EXPECT_NE(other, first);
    int missing = -1;
    // A file that cannot be read fails the load and leaves no slot behind under its name.
    EXPECT_FALSE(m_player->Load("missing.cas", missing));
    EXPECT_EQ(m_player->Find("missing.cas"), -1);
    // Release frees the slot: its name is no longer found, and the length query reports 0 as it
    // does for any free slot.
    EXPECT_TRUE(m_player->Release(other));
    EXPECT_EQ(m_player->Find("ONE.cas"), -1);
    EXPECT_EQ(m_player->GetLength(other), 0u);
}

// Fills every slot of the table with letter-case variants of one name, then checks that a full
// table refuses a load and that a released slot is reused.
TEST_F(CasSlots, OneHundredAndTwentyEightSlots)
{
    WriteSource("abcdefg.cas", ONE_SPRITE);
    // Names that differ in letter case are different animations of the same file.
    std::string name = "abcdefg.cas";
    // Each of the 7 low bits of i upper-cases one of the first 7 letters, so the 128 values of i
    // give 128 distinct names. For example, i = 5 (bits 0 and 2) gives "AbCdefg.cas".
    for (int i = 0; i < CAnimationManager::SLOT_COUNT; ++i)
    {
        std::string variant = name;
        for (int bit = 0; bit < 7; ++bit)
            if (i & (1 << bit))
                variant[bit] = static_cast<char>(std::toupper(variant[bit]));
        int slot = -1;
        ASSERT_TRUE(m_player->Load(variant.c_str(), slot)) << variant;
        // Slots are handed out in order here: with the lower slots all taken, the i-th load gets
        // slot i.
        EXPECT_EQ(slot, i);
    }
    int slot = -1;
    WriteSource("two.cas", ONE_SPRITE);
    // The table is full, so a new name gets no slot.
    EXPECT_FALSE(m_player->Load("two.cas", slot));
    ASSERT_TRUE(m_player->Release(17));
    // Slot 17 is the only free one, so the next load must land in it.
    ASSERT_TRUE(m_player->Load("two.cas", slot));
    EXPECT_EQ(slot, 17);
}

TEST_F(CasSlots, SlotsOutsideTheTableAndFreeSlotsAreRefusedEverywhere)
{
    WriteSource("one.cas", ONE_SPRITE);
    int loaded = -1;
    ASSERT_TRUE(m_player->Load("one.cas", loaded));
    ASSERT_EQ(loaded, 0);
    // Slot 0 is loaded. The list covers negative indices, free slots inside the table (1 and 127)
    // and indices past its end (128 and 1000).
    for (int slot : {-1, -129, 1, 127, 128, 1000})
    {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(m_player->LoadMedia(slot));
        EXPECT_FALSE(m_player->UnloadMedia(slot));
        EXPECT_FALSE(m_player->Play(slot, true));
        EXPECT_FALSE(m_player->PlayRange(slot, 0, 5, false));
        EXPECT_FALSE(m_player->Stop(slot));
        EXPECT_FALSE(m_player->CentreText(slot));
        EXPECT_FALSE(m_player->Release(slot));
        EXPECT_FALSE(m_player->IsPlaying(slot));
        // Queries on a refused slot answer 0, false or null instead of failing.
        EXPECT_EQ(m_player->GetCurrentFrame(slot), 0u);
        EXPECT_EQ(m_player->GetLength(slot), 0u);
        EXPECT_EQ(m_player->GetAnimation(slot), nullptr);
    }
    // Update and Draw must still run with only slot 0 loaded.
    m_player->Update();
    m_player->Draw();
}

TEST_F(CasSlots, ADamagedFileTakesNoSlot)
{
    std::vector<uint8_t> bytes = Compile(ONE_SPRITE);
    // Cutting the last 3 bytes leaves a file the loader must reject.
    bytes.resize(bytes.size() - 3);
    WriteBytes("cut.cas", bytes);
    int slot = -1;
    EXPECT_FALSE(m_player->Load("cut.cas", slot));
    EXPECT_EQ(m_player->Find("cut.cas"), -1);
    WriteSource("one.cas", ONE_SPRITE);
    ASSERT_TRUE(m_player->Load("one.cas", slot));
    // Getting slot 0 afterwards shows that the failed load did not keep a slot.
    EXPECT_EQ(slot, 0);
}

// Track 0 and track 2 share group 7. The group is made on track 0's plane 3, and track 2's own
// plane 9 is replaced by 3. Group -1 means no group, and group 2 gets a separate group on plane
// 12.
TEST_F(CasSlots, TracksOfOneGroupIdShareAGroupMadeOnThePlaneOfTheFirst)
{
    AddSprite("a.spr");
    AddSprite("b.spr");
    WriteSource("groups.cas", R"(animation
{
    sprite
    {
        file a.spr
        group 7
        length 5
        position 0, 0, 0, 3
    }
    sprite
    {
        file b.spr
        group -1
        length 5
        position 0, 0, 0, 9
    }
    sprite
    {
        file b.spr
        group 7
        length 5
        position 0, 0, 0, 9
    }
    sprite
    {
        file a.spr
        group 2
        length 5
        position 0, 0, 0, 12
    }
})");
    int slot = LoadPlayable("groups.cas");
    SSpriteInstance* first = Instance(slot, 0);
    SSpriteInstance* alone = Instance(slot, 1);
    SSpriteInstance* second = Instance(slot, 2);
    SSpriteInstance* other = Instance(slot, 3);
    ASSERT_TRUE(first && alone && second && other);
    ASSERT_NE(first->m_group, nullptr);
    EXPECT_EQ(second->m_group, first->m_group);
    EXPECT_EQ(first->m_group->m_plane, 3);
    EXPECT_EQ(second->m_plane, 3);
    // Group members are linked in track order, from the first track with the id to the last.
    EXPECT_EQ(first->m_group->m_members.m_first, first);
    EXPECT_EQ(first->m_group->m_members.m_last, second);
    EXPECT_EQ(alone->m_group, nullptr);
    EXPECT_EQ(alone->m_plane, 9);
    ASSERT_NE(other->m_group, nullptr);
    EXPECT_NE(other->m_group, first->m_group);
    EXPECT_EQ(other->m_group->m_plane, 12);
    for (SSpriteInstance* sprite : {first, alone, second, other})
        EXPECT_TRUE(sprite->m_flags & SPRITE_VIRTUAL);
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 4);

    // Unloading media frees every instance and takes the groups off their planes.
    ASSERT_TRUE(m_player->UnloadMedia(slot));
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 0);
    EXPECT_EQ(m_bank->GetPlane(3).m_firstGroup, nullptr);
    EXPECT_EQ(m_bank->GetPlane(12).m_firstGroup, nullptr);
    EXPECT_EQ(Instance(slot, 0), nullptr);
    // Media can be loaded again.
    ASSERT_TRUE(m_player->LoadMedia(slot));
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 4);
}

// The second track names a sprite file the fixture never added. LoadMedia must then undo
// everything the first track already made.
TEST_F(CasSlots, AFailedMediaLoadGivesBackWhatItLoaded)
{
    AddSprite("a.spr");
    WriteSource("broken.cas", R"(animation
{
    sprite
    {
        file a.spr
        group 4
        length 5
        position 0, 0, 0, 3
    }
    sprite
    {
        file missing.spr
        length 5
        position 0, 0, 0, 3
    }
})");
    int slot = -1;
    ASSERT_TRUE(m_player->Load("broken.cas", slot));
    EXPECT_FALSE(m_player->LoadMedia(slot));
    // Rollback removes track 0's instance and its group on plane 3.
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 0);
    EXPECT_EQ(m_bank->GetPlane(3).m_firstGroup, nullptr);
    // "a.spr" was released: loading it now makes it the only holder.
    int file = Load("a.spr");
    ASSERT_NE(m_bank->GetFile(file), nullptr);
    // A reference count of 1 shows the failed media load dropped its own reference to "a.spr".
    EXPECT_EQ(m_bank->GetFile(file)->m_refCount, 1u);
    // A track that was never given media is stepped without it.
    ASSERT_TRUE(m_player->Play(slot, true));
    // Length 5 and looping: after 12 updates the counter has wrapped twice and stands at 12 - 10 =
    // 2.
    Step(12);
    EXPECT_EQ(m_player->GetCurrentFrame(slot), 2u);
}

TEST_F(CasSlots, StopLeavesTheSpritesAndUnloadingStopsFirst)
{
    AddSprite("a.spr");
    WriteSource("one.cas", ONE_SPRITE);
    int slot = LoadPlayable("one.cas");
    SSpriteInstance* sprite = Instance(slot, 0);
    ASSERT_TRUE(m_player->Play(slot, true));
    EXPECT_TRUE(m_player->IsPlaying(slot));
    // Six updates apply steps 0 to 5, so the step 5 key has set x to 200.
    Step(6);
    EXPECT_EQ(sprite->m_x, 200.0f);
    // Stop freezes playback but leaves the sprite where it is, visible and alive.
    ASSERT_TRUE(m_player->Stop(slot));
    EXPECT_FALSE(m_player->IsPlaying(slot));
    Step(6); // would have looped back to x 100
    EXPECT_EQ(sprite->m_x, 200.0f);
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 1);

    ASSERT_TRUE(m_player->Play(slot, true));
    // Unloading media while playing also stops the animation.
    ASSERT_TRUE(m_player->UnloadMedia(slot));
    EXPECT_FALSE(m_player->IsPlaying(slot));
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 0);
    Step(3); // nothing left to touch
    ASSERT_TRUE(m_player->Play(slot, false));
    // Length 10, so 3 updates without looping leave the counter at 3.
    Step(3); // playing without media moves only the counters
    EXPECT_EQ(m_player->GetCurrentFrame(slot), 3u);
    // Releasing a playing animation with its media frees everything.
    ASSERT_TRUE(m_player->LoadMedia(slot));
    // Releasing the slot frees the media that was loaded again just before. The Step after it must
    // not touch the freed slot.
    ASSERT_TRUE(m_player->Release(slot));
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 0);
    Step(1);
}

TEST_F(CasSlots, TheManagerGivesBackEveryAnimationWhenItGoes)
{
    AddSprite("a.spr");
    WriteSource("one.cas", ONE_SPRITE);
    WriteSource("two.cas", ONE_SPRITE);
    int one = LoadPlayable("one.cas");
    LoadPlayable("two.cas");
    ASSERT_TRUE(m_player->Play(one, true));
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 2);
    // Destroying the player frees the sprite of each loaded animation, playing or not.
    m_player.reset();
    EXPECT_EQ(m_bank->GetLiveInstanceCount(), 0);
}

// Unlike CasSound, this fixture starts no audio system.
TEST_F(CasSlots, WithoutAnAudioSystemSoundTracksAreSilent)
{
    WriteSource("quiet.cas", R"(animation
{
    sound
    {
        file beep.wav
        length 5
        play 0, 1
    }
})");
    int slot = LoadPlayable("quiet.cas");
    ASSERT_TRUE(m_player->Play(slot, true));
    Step(7);
    const SCasSoundTrack& track = m_player->GetAnimation(slot)->m_soundTracks[0];
    // The sample stays unloaded (-1) and the track never plays, but its clock still runs: 7
    // updates over length 5 leave the counter at 2.
    EXPECT_EQ(track.m_sample, -1);
    EXPECT_FALSE(track.m_playing);
    EXPECT_EQ(m_player->GetCurrentFrame(slot), 2u);
    // A track that names no sample at all is still refused.
    SCasAnimation nameless;
    nameless.m_soundTracks.resize(1);
    nameless.m_soundTracks[0].m_clock.m_length = 5;
    WriteAnimation("nameless.cas", nameless);
    int other = -1;
    ASSERT_TRUE(m_player->Load("nameless.cas", other));
    EXPECT_FALSE(m_player->LoadMedia(other));
}
