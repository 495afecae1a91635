// Sounds of the world on an audio system that mixes offline: the play rules, volume
// by distance from the middle of the screen, and fading.

#include "core/DataTree.h"
#include "platform/AudioSystem.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WaveFile.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/world/game/WorldHarness.h"
#include "world/effects/SoundEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<CSoundDevice> MakeOfflineDevice()
{
    return CSoundDevice::Create(ESoundOutput::Offline);
}

// The harness's world with an audio system that plays (offline) in place of its silent one.
class SoundEffectTest : public testing::Test
{
protected:
    // Order matters here: hum.wav is written first and the working directory then moves to the
    // temp dir, so effects that name "hum.wav" with no directory find it. The harness starts
    // before g_audio is swapped, because starting it sets g_audio to its silent system, which is
    // saved here for TearDown.
    void SetUp() override
    {
        SSoundFormat format;
        format.channels = 1;
        format.rate = 22050;
        // Mono 16-bit at 22050 Hz: 22050 samples of 1000 make one second, or 44100 bytes handed to
        // BuildWave.
        std::vector<int16_t> samples(22050, 1000); // one second
        std::vector<uint8_t> wave =
            BuildWave(format, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
        ASSERT_TRUE(m_dir.WriteFile("hum.wav", std::string(wave.begin(), wave.end())));
        m_cwd = std::make_unique<CCurrentDir>(m_dir.GetPath());
        m_harness = std::make_unique<CWorldHarness>();
        ASSERT_TRUE(m_harness->StartLevel());
        m_silent = g_audio;
        m_audio = std::make_unique<CAudioSystem>(&MakeOfflineDevice);
        m_audio->SetDefaultSettings();
        ASSERT_TRUE(m_audio->Init());
        // From here on, every emitter and the game reach the offline system through g_audio.
        g_audio = m_audio.get();
    }

    // Effects go first, and one more fading-sounds update runs while the offline system is still
    // g_audio. The offline system is destroyed only after the harness and after g_audio has
    // stopped pointing at it.
    void TearDown() override
    {
        m_effects.clear();
        if (m_harness)
            m_harness->GetGame().UpdateFadingSounds();
        // The harness's own audio back first: its end puts back what came before it.
        g_audio = m_silent;
        m_harness.reset();
        m_audio.reset();
        m_cwd.reset();
    }

    // The fixture owns each effect, so the returned reference stays valid until TearDown. The
    // volume is always 0.8, and the tests check channel volumes against that. EXPECT is used
    // rather than ASSERT because this helper returns a value.
    CSoundEffect& MakeEffect(bool allowMultiple, bool loop, bool screenClip = true)
    {
        CDataTree tree;
        tree.AddString("sfxName", "hum.wav");
        tree.AddString("sfxVolume", "0.8");
        tree.AddBool("allowMultipleSfx", allowMultiple);
        tree.AddBool("loopSfx", loop);
        tree.AddBool("screenClip", screenClip);
        m_effects.push_back(std::make_unique<CSoundEffect>());
        EXPECT_TRUE(m_effects.back()->Read(tree));
        return *m_effects.back();
    }

    // A channel counts while it holds a buffer. A stopped channel keeps its buffer until the audio
    // system's Update runs, which is why tests call Update before expecting zero.
    int CountPlaying() const
    {
        int count = 0;
        for (int i = 0; i < m_audio->GetChannelCount(); ++i)
            count += m_audio->GetChannel(i)->buffer ? 1 : 0;
        return count;
    }

    CTempDir m_dir;
    std::unique_ptr<CCurrentDir> m_cwd;
    std::unique_ptr<CWorldHarness> m_harness;
    std::unique_ptr<CAudioSystem> m_audio;
    CAudioSystem* m_silent = nullptr;
    std::vector<std::unique_ptr<CSoundEffect>> m_effects;
};
} // namespace

// Frames are 40 ms. A second start is refused one frame after the first (40 ms) and allowed two
// frames after it (80 ms), so the limit lies between those two.
TEST_F(SoundEffectTest, AnEffectStartsAtMostOnceIn50MillisecondsOfGameTime)
{
    CSoundEffect& boom = MakeEffect(true, false);
    CSoundEmitter first(&boom), second(&boom);
    m_harness->RunFrames(2);
    EXPECT_TRUE(first.PlayAt(false, nullptr));
    EXPECT_FALSE(second.PlayAt(false, nullptr)) << "the same moment";
    m_harness->RunFrames(1); // 40 ms later
    EXPECT_FALSE(second.PlayAt(false, nullptr));
    m_harness->RunFrames(1); // 80 ms
    EXPECT_TRUE(second.PlayAt(false, nullptr));
    EXPECT_EQ(CountPlaying(), 2);
    const SAudioChannel* channel = m_audio->GetChannel(first.GetChannel());
    ASSERT_NE(channel, nullptr);
    // The channel takes the effect's own 0.8 because no position was given.
    EXPECT_FLOAT_EQ(channel->volume, 0.8f);
    EXPECT_EQ(channel->priority, 1);
    EXPECT_FALSE(channel->looping);
}

// Looping and allowMultiple off: as long as the emitter's channel is busy, a new PlayAt is
// refused.
TEST_F(SoundEffectTest, AnEffectOfOneInstanceWaitsForItsSoundToEnd)
{
    CSoundEffect& engine = MakeEffect(false, true);
    CSoundEmitter emitter(&engine);
    EXPECT_TRUE(emitter.PlayAt(false, nullptr));
    EXPECT_TRUE(m_audio->GetChannel(emitter.GetChannel())->looping);
    m_harness->RunFrames(3);
    EXPECT_FALSE(emitter.PlayAt(false, nullptr)) << "still playing";
    EXPECT_EQ(CountPlaying(), 1);
    emitter.Stop();
    // Stop alone leaves the buffer in place; Update is what clears it.
    m_audio->Update();
    EXPECT_EQ(CountPlaying(), 0);
    EXPECT_TRUE(emitter.PlayAt(false, nullptr)) << "a stopped emitter plays again";
}

TEST_F(SoundEffectTest, AnEffectWithoutASampleNameNeverPlays)
{
    CDataTree tree;
    tree.AddString("sfxVolume", "1.0");
    CSoundEffect quiet;
    // Read fails when sfxName is missing, and the effect is left unloaded, so PlayAt refuses it.
    EXPECT_FALSE(quiet.Read(tree));
    EXPECT_FALSE(quiet.IsLoaded());
    CSoundEmitter emitter(&quiet);
    EXPECT_FALSE(emitter.PlayAt(false, nullptr));
    EXPECT_EQ(CountPlaying(), 0);
    // A name longer than the field is refused the same way.
    CSoundEffect tooLong;
    EXPECT_FALSE(tooLong.Set(std::string(60, 'a').c_str(), 1.0f, false, false));
    EXPECT_STREQ(tooLong.GetFileName(), "");
}

TEST_F(SoundEffectTest, AScreenClippedSoundStartsWithin600OfTheView)
{
    // The view is at (0, 0) and 640 x 480 wide.
    CSoundEffect& clipped = MakeEffect(true, false, true);
    CSoundEffect& everywhere = MakeEffect(true, false, false);
    CSoundEmitter emitter(&clipped), free(&everywhere);
    // beyond lies 601 right of the view's right edge. within lies 599 left of it and 599 below it,
    // so each axis is tested just inside the 600 limit.
    const CVector2D beyond(640.0f + 601.0f, 100.0f), within(-599.0f, 480.0f + 599.0f);
    EXPECT_FALSE(emitter.PlayAt(false, &beyond));
    // screenClip off: the same far point still plays.
    EXPECT_TRUE(free.PlayAt(false, &beyond));
    EXPECT_TRUE(emitter.PlayAt(false, &within));
}

TEST_F(SoundEffectTest, VolumeFallsFrom300To1000UnitsAndBeyondTheSoundFadesOut)
{
    CSoundEffect& engine = MakeEffect(false, true, false);
    CSoundEmitter emitter(&engine);
    // The middle of the screen is (320, 240).
    struct SCase
    {
        float distance;
        float volume; // of the effect's 0.8
    };
    // Full volume up to 300, then linear to zero at 1000. For example, 650 is halfway along the
    // 700-unit span: 0.8 × (1000 − 650) / 700 = 0.4.
    const SCase cases[] = {{0.0f, 0.8f}, {300.0f, 0.8f}, {650.0f, 0.4f}, {1000.0f, 0.0f}};
    for (const SCase& c : cases)
    {
        emitter.UpdatePositional(CVector2D(320.0f, 240.0f + c.distance));
        ASSERT_GE(emitter.GetChannel(), 0) << c.distance;
        const SAudioChannel* channel = m_audio->GetChannel(emitter.GetChannel());
        EXPECT_NEAR(channel->volume, c.volume, 1e-5f) << c.distance;
        EXPECT_FLOAT_EQ(channel->pan, 0.0f) << "sounds play in the middle";
        EXPECT_TRUE(channel->looping);
    }
    const int channel = emitter.GetChannel();
    // Volume is set to 1.0 so that each frame's expected value is 1 − 0.05 × frame, for example
    // 0.5 at frame 10.
    m_audio->SetChannelVolume(channel, 1.0f);
    // Past 1000 the emitter gives up its channel, and the game's fading list takes it over.
    emitter.UpdatePositional(CVector2D(320.0f + 1001.0f, 240.0f));
    EXPECT_EQ(emitter.GetChannel(), -1) << "handed to the game";
    ASSERT_EQ(m_harness->GetGame().GetFadingSounds().size(), 1u);
    // 0.05 a frame: 19 frames leave 0.05, the 20th and 21st stop it.
    for (int frame = 1; frame <= 19; ++frame)
    {
        m_harness->RunFrame();
        EXPECT_NEAR(m_audio->GetChannelVolume(channel), 1.0f - 0.05f * static_cast<float>(frame), 1e-4f) << frame;
    }
    m_harness->RunFrames(2);
    EXPECT_TRUE(m_harness->GetGame().GetFadingSounds().empty());
    m_audio->Update();
    // The fade stopped the channel, and Update has released its buffer.
    EXPECT_EQ(m_audio->GetChannel(channel)->buffer, nullptr);
}

// With every channel busy at equal priority, the newcomer must take a busy channel.
TEST_F(SoundEffectTest, AFadingChannelTakenByAnotherSoundLeavesTheFadingList)
{
    CSoundEffect& engine = MakeEffect(true, true);
    CSoundEmitter emitter(&engine);
    ASSERT_TRUE(emitter.PlayAt(false, nullptr));
    const int channel = emitter.GetChannel();
    // Every other channel busy with sounds of the same priority.
    std::vector<std::unique_ptr<CSoundEmitter>> others;
    for (int i = 1; i < m_audio->GetChannelCount(); ++i)
    {
        others.push_back(std::make_unique<CSoundEmitter>(&MakeEffect(true, true)));
        ASSERT_TRUE(others.back()->PlayAt(false, nullptr));
    }
    emitter.FadeOut();
    ASSERT_EQ(m_harness->GetGame().GetFadingSounds().size(), 1u);
    // Two frames into the fade, the channel's volume is already below 0.8.
    m_harness->RunFrames(2);
    // A new sound takes the channel that went busy first: the fading one.
    CSoundEmitter newcomer(&MakeEffect(true, true));
    ASSERT_TRUE(newcomer.PlayAt(false, nullptr));
    EXPECT_EQ(newcomer.GetChannel(), channel);
    EXPECT_TRUE(m_harness->GetGame().GetFadingSounds().empty());
    // 25 frames is more than the 20 a full fade needs, so a fade still acting on the channel would
    // show in the volume.
    m_harness->RunFrames(25);
    const SAudioChannel* taken = m_audio->GetChannel(channel);
    EXPECT_FLOAT_EQ(taken->volume, 0.8f) << "the new sound is not faded";
    EXPECT_NE(taken->buffer, nullptr);
}

// StopLooping clears only the loop flag, so the current pass goes on playing.
TEST_F(SoundEffectTest, ALoopThatStopsLoopingPlaysOutItsPass)
{
    CSoundEffect& engine = MakeEffect(false, true);
    CSoundEmitter emitter(&engine);
    ASSERT_TRUE(emitter.PlayAt(false, nullptr));
    emitter.StopLooping();
    const int index = emitter.GetChannel();
    const SAudioChannel* channel = m_audio->GetChannel(index);
    EXPECT_FALSE(channel->looping);
    EXPECT_TRUE(channel->playing);
    // Restart rewinds the channel it holds.
    emitter.Restart(nullptr);
    EXPECT_EQ(emitter.GetChannel(), index);
    EXPECT_EQ(CountPlaying(), 1);
}
