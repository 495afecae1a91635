/*
 * Checks the audio system against an offline sound device: how levels map to attenuation, shared
 * reference-counted sample slots, sample conversion to the output's capabilities, channel
 * allocation by priority with end callbacks, settings, running without output, restart callbacks,
 * music pausing, and the machine device under SDL's dummy driver. The fixture writes two mono
 * 16-bit WAV files into a temporary directory and makes that directory current, so relative sample
 * paths resolve inside it. It then builds the system through a device factory and publishes it as
 * g_audio, so callbacks can call back into it. The factory reads the file-level caps when it
 * creates the device, so a test that narrows the output clears flags in s_caps before Init. Static
 * vectors record end and restart callbacks; SetUp or the test clears them.
 */
#include "platform/AudioSystem.h"

#include "core/Console.h"
#include "core/DataTree.h"
#include "platform/AudioStream.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WaveFile.h"
#include "tests/platform/OggEncode.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/PackBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/core/ScopedConsole.h"
#include "utility/source/QelPackArchive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Caps forced onto every offline device the factory creates. SetUp resets them to the full set, so
// a narrowing made by one test never reaches the next.
SSoundCaps s_caps;

// Device factory handed to CAudioSystem; it applies s_caps as they stand when the system asks for
// a device, not when the factory is named.
std::unique_ptr<CSoundDevice> MakeOfflineDevice()
{
    std::unique_ptr<CSoundDevice> device = CSoundDevice::Create(ESoundOutput::Offline);
    device->OverrideCaps(s_caps);
    return device;
}

// Factory that yields no device, for the case where no output exists; Init is then expected to
// return false.
std::unique_ptr<CSoundDevice> MakeNoDevice()
{
    return nullptr;
}

// Caps that an unmodified offline device reports, the starting point from which tests remove
// flags.
SSoundCaps FullCaps()
{
    std::unique_ptr<CSoundDevice> device = CSoundDevice::Create(ESoundOutput::Offline);
    SSoundCaps caps;
    device->GetCaps(caps);
    return caps;
}

// Builds a 16-bit PCM WAV in memory from interleaved samples, passing two bytes per sample; for
// example, 2205 mono samples give 4410 data bytes.
std::string Wave16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    SSoundFormat format;
    format.channels = channels;
    format.rate = rate;
    format.bits = 16;
    std::vector<uint8_t> file = BuildWave(format, samples.data(), static_cast<uint32_t>(samples.size() * 2));
    return std::string(file.begin(), file.end());
}

struct SEndEvent
{
    void* user;
    int channel;
};
// Every RecordEnd call in order; cleared in SetUp.
std::vector<SEndEvent> s_ended;

void RecordEnd(void* user, int channel)
{
    s_ended.push_back({user, channel});
}

class AudioSystemTest : public testing::Test
{
protected:
    // Caps are reset before anything else is built. beep.wav holds 2205 samples at 22050 Hz (0.1
    // s), and long.wav holds 22050 samples (1 s), so it outlasts any mixing these tests do.
    void SetUp() override
    {
        s_caps = FullCaps();
        s_ended.clear();
        m_cwd = std::make_unique<CCurrentDir>(m_dir.GetPath());
        ASSERT_TRUE(m_dir.WriteFile("sounds/beep.wav", Wave16(1, 22050, std::vector<int16_t>(2205, 1000))));
        ASSERT_TRUE(m_dir.WriteFile("sounds/long.wav", Wave16(1, 22050, std::vector<int16_t>(22050, 1000))));
    }

    void TearDown() override
    {
        // The system is destroyed while g_audio still points to it; the global is then cleared so
        // no later test sees a dangling pointer.
        m_audio.reset();
        g_audio = nullptr;
    }

    // g_audio is set before Init, so callbacks run during this test find the system. Init must
    // succeed only with the offline factory; another factory may fail without failing the test.
    CAudioSystem& Start(CAudioSystem::DeviceFactory factory = &MakeOfflineDevice)
    {
        m_audio = std::make_unique<CAudioSystem>(factory);
        g_audio = m_audio.get();
        m_audio->SetDefaultSettings();
        EXPECT_TRUE(m_audio->Init() || factory != &MakeOfflineDevice);
        return *m_audio;
    }

    // Starts at 1, a value none of the expected tables holds, so an unread volume shows up as a
    // mismatch.
    int32_t ChannelAttenuation(int channel)
    {
        int32_t volume = 1;
        EXPECT_TRUE(m_audio->GetChannel(channel)->buffer->GetVolume(&volume));
        return volume;
    }

    bool ConsoleHas(const char* text) const { return m_console.Holds(text); }

    CTempDir m_dir;
    std::unique_ptr<CCurrentDir> m_cwd;
    CScopedConsole m_console;
    std::unique_ptr<CAudioSystem> m_audio;
};
} // namespace

// Effects and music map level L to the linear value L*2/3/9, so level 9 gives 2/3 and the table's
// -1000; voice maps L/9 and reaches 0 at level 9. The second argument is the sound's own volume.
TEST(AudioLevels, AttenuationOfEveryLevelAndThePanRule)
{
    const int32_t effects[10] = {-10000, -2777, -2555, -2333, -2111, -1888, -1666, -1444, -1222, -1000};
    const int32_t voice[10] = {-10000, -2666, -2333, -2000, -1666, -1333, -1000, -666, -333, 0};
    for (int level = 0; level <= 9; ++level)
    {
        EXPECT_EQ(CAudioSystem::ComputeAttenuation(level * 2.0 / 3.0 / 9.0, 1.0), effects[level]) << level;
        EXPECT_EQ(CAudioSystem::ComputeAttenuation(level / 9.0, 1.0), voice[level]) << level;
    }
    // A zero sound volume at full level gives -3000, not the -10000 of level zero.
    EXPECT_EQ(CAudioSystem::ComputeAttenuation(1.0, 0.0), -3000); // the volume's own floor
    EXPECT_EQ(CAudioSystem::ComputeAttenuation(2.0, 1.0), 0);     // never above full scale
    // The pan is not symmetric: full left gives -2999 and full right gives 3000.
    EXPECT_EQ(CAudioSystem::ComputePan(-1.0f), -2999);
    EXPECT_EQ(CAudioSystem::ComputePan(1.0f), 3000);
    EXPECT_EQ(CAudioSystem::ComputePan(0.0f), 0);
    EXPECT_EQ(CAudioSystem::ComputePan(0.5f), 1500);
}

// Each level setter pushes its attenuation at once to the playing channel and to both streams, but
// it skips paused channels until ApplyVolumes runs.
TEST_F(AudioSystemTest, LevelsReachChannelsAndStreams)
{
    CAudioSystem& audio = Start();
    int sample = -1;
    ASSERT_TRUE(audio.LoadSample("sounds/long.wav", sample));
    int playing = -1, paused = -1;
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, playing));
    // Paused, and at sound volume 0.5, so its attenuation later combines the level with 0.5.
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 0.5f, 0.0f, true, false, nullptr, nullptr, paused));
    const int32_t effects[10] = {-10000, -2777, -2555, -2333, -2111, -1888, -1666, -1444, -1222, -1000};
    const int32_t voice[10] = {-10000, -2666, -2333, -2000, -1666, -1333, -1000, -666, -333, 0};
    for (int level = 0; level <= 9; ++level)
    {
        // Music follows the same table as effects; voice follows its own.
        audio.SetFxVolume(level);
        audio.SetMusicVolume(level);
        audio.SetVoiceVolume(level);
        EXPECT_EQ(ChannelAttenuation(playing), effects[level]) << level;
        int32_t music = 1, spoken = 1;
        audio.GetMusicStream()->GetBuffer()->GetVolume(&music);
        audio.GetVoiceStream()->GetBuffer()->GetVolume(&spoken);
        EXPECT_EQ(music, effects[level]) << level;
        EXPECT_EQ(spoken, voice[level]) << level;
    }
    // The level setter leaves a paused channel to ApplyVolumes, which reaches every channel.
    int32_t before = ChannelAttenuation(paused);
    audio.SetFxVolume(0);
    EXPECT_EQ(ChannelAttenuation(paused), before);
    audio.ApplyVolumes();
    EXPECT_EQ(ChannelAttenuation(paused), -10000);
    audio.SetFxVolume(9);
    audio.ApplyVolumes();
    // Level 9 with the channel's 0.5 volume gives ComputeAttenuation(2/3, 0.5).
    EXPECT_EQ(ChannelAttenuation(paused), CAudioSystem::ComputeAttenuation(9 * 2.0 / 3.0 / 9.0, 0.5));
    // Levels outside 0..9 are clamped, the voice's too.
    audio.SetFxVolume(12);
    EXPECT_EQ(audio.GetFxVolume(), 9);
    audio.SetVoiceVolume(20);
    int32_t spoken = 1;
    audio.GetVoiceStream()->GetBuffer()->GetVolume(&spoken);
    EXPECT_EQ(spoken, 0);
}

TEST_F(AudioSystemTest, SamplesAreSharedByNameWithReferenceCounts)
{
    CAudioSystem& audio = Start();
    int a = -1, b = -1, c = -1, d = -1;
    ASSERT_TRUE(audio.LoadSample("sounds/beep.wav", a));
    // A name that differs only in letter case finds the same slot and raises its count to 2.
    ASSERT_TRUE(audio.LoadSample("SOUNDS/BEEP.WAV", b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(audio.GetSampleSlot(a)->refCount, 2);
    ASSERT_TRUE(audio.LoadSample("sounds\\beep.wav", c)); // only letter case is ignored
    // A backslash makes a different name, so the sample gets a separate slot.
    EXPECT_NE(c, a);
    audio.ReleaseSample(a);
    EXPECT_EQ(audio.GetSampleSlot(a)->refCount, 1);
    audio.ReleaseSample(a);
    // When the count reaches zero, the slot is emptied: its buffer is null and its name is empty.
    EXPECT_EQ(audio.GetSampleSlot(a)->buffer, nullptr);
    EXPECT_TRUE(audio.GetSampleSlot(a)->name.IsEmpty());
    audio.ReleaseSample(a); // already free
    // Indices outside 0..SAMPLE_SLOTS-1 are ignored.
    audio.ReleaseSample(-2);
    audio.ReleaseSample(CAudioSystem::SAMPLE_SLOTS);
    EXPECT_EQ(audio.GetSampleSlot(c)->refCount, 1);
    ASSERT_TRUE(audio.LoadSample("sounds/long.wav", d));
    EXPECT_EQ(d, a); // the first free slot

    // A failed load writes -1 to the out index.
    EXPECT_FALSE(audio.LoadSample("sounds/missing.wav", d));
    EXPECT_EQ(d, -1);
    // A RIFF/WAVE header with no usable chunks; the load fails and the console names the file.
    ASSERT_TRUE(m_dir.WriteFile("sounds/bad.wav", "RIFF\x04\0\0\0WAVEjunk"));
    EXPECT_FALSE(audio.LoadSample("sounds/bad.wav", d));
    EXPECT_TRUE(ConsoleHas("sounds/bad.wav"));

    // Eighty slots, then no more.
    int loaded = 2;
    // Two slots are in use here (d reusing a for long.wav, and c), so the loop loads
    // SAMPLE_SLOTS-2 two-sample files to fill the table.
    for (int i = 0; loaded < CAudioSystem::SAMPLE_SLOTS; ++i, ++loaded)
    {
        std::string name = "sounds/s" + std::to_string(i) + ".wav";
        ASSERT_TRUE(m_dir.WriteFile(name, Wave16(1, 11025, {1, 2})));
        ASSERT_TRUE(audio.LoadSample(name.c_str(), d)) << name;
    }
    ASSERT_TRUE(m_dir.WriteFile("sounds/extra.wav", Wave16(1, 11025, {1, 2})));
    // With every slot taken, a new name is refused.
    EXPECT_FALSE(audio.LoadSample("sounds/extra.wav", d));
    EXPECT_TRUE(audio.LoadSample("sounds/long.wav", d)); // a loaded one is still found
}

// A stereo 16-bit file is loaded under each output configuration. The buffer must hold only the
// converted frames, keep the 22050 Hz rate, and match the channels and bits the output allows.
TEST_F(AudioSystemTest, SampleBuffersHoldTheConvertedSamplesOnly)
{
    struct SCase
    {
        const char* name;
        uint32_t removedCaps;
        bool force8Bit;
        uint16_t channels;
        uint16_t bits;
        std::vector<uint8_t> bytes;
    };
    // Stereo 16-bit frames (1000, 3000) and (-500, -1500).
    const SCase cases[] = {
        {"stereo output", 0, false, 2, 16, {0xE8, 0x03, 0xB8, 0x0B, 0x0C, 0xFE, 0x24, 0xFA}},
        {"mono output averages", SOUNDCAPS_PRIMARY_STEREO, false, 1, 16, {0xD0, 0x07, 0x18, 0xFC}},
        {"8-bit output", SOUNDCAPS_PRIMARY_16BIT, false, 2, 8, {131, 139, 126, 122}},
        {"forced 8 bits on mono", SOUNDCAPS_PRIMARY_STEREO, true, 1, 8, {135, 124}},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(m_dir.WriteFile("stereo.wav", Wave16(2, 22050, {1000, 3000, -500, -1500})));
        s_caps = FullCaps();
        // Removing PRIMARY_STEREO gives a mono output; removing PRIMARY_16BIT gives an 8-bit
        // output.
        s_caps.flags &= ~c.removedCaps;
        CScopedConsole console; // its variables point into this audio system only
        CAudioSystem audio(&MakeOfflineDevice);
        audio.SetDefaultSettings();
        // Set after SetDefaultSettings and before Init, so Init reads the forced-8-bit choice.
        console->ExecuteLine(c.force8Bit ? "/set a_force8bitSamples true" : "/set a_force8bitSamples false");
        ASSERT_TRUE(audio.Init());
        int sample = -1;
        ASSERT_TRUE(audio.LoadSample("stereo.wav", sample)) << c.name;
        CSoundBuffer* buffer = audio.GetSampleSlot(sample)->buffer;
        EXPECT_EQ(buffer->GetFormat().channels, c.channels) << c.name;
        EXPECT_EQ(buffer->GetFormat().bits, c.bits) << c.name;
        EXPECT_EQ(buffer->GetFormat().rate, 22050u) << c.name;
        // Two frames times channels times bytes per sample; for example, mono 16-bit gives 2*1*2 =
        // 4 bytes.
        ASSERT_EQ(buffer->GetSize(), c.bytes.size()) << c.name;
        SSoundLock lock;
        ASSERT_TRUE(buffer->Lock(0, buffer->GetSize(), lock));
        EXPECT_EQ(std::vector<uint8_t>(lock.first, lock.first + lock.firstBytes), c.bytes) << c.name;
        buffer->Unlock(lock);
        EXPECT_EQ(audio.UsesEightBitSamples(), c.bits == 8) << c.name;
        // Shut down before this iteration's system and console go out of scope.
        audio.Shutdown();
    }
}

// A one-record pack file is written in the current directory; the sample is then found in the pack
// under a path that differs in case and uses a backslash.
TEST_F(AudioSystemTest, SamplesLoadFromThePackToo)
{
    SPackRecordBytes record;
    record.name = "sounds/Packed.wav";
    record.data = Wave16(1, 22050, {100, 200, 300});
    ASSERT_TRUE(m_dir.WriteFile("Tessavar.000", MakePackRecord(record)));
    ASSERT_TRUE(InitPackArchive());
    CAudioSystem& audio = Start();
    int sample = -1;
    EXPECT_TRUE(audio.LoadSample("SOUNDS\\packed.wav", sample));
    ASSERT_NE(sample, -1);
    // Three mono 16-bit samples: 6 bytes.
    EXPECT_EQ(audio.GetSampleSlot(sample)->buffer->GetSize(), 6u);
    // Destroyed here, while the archive is still loaded, rather than in TearDown after
    // FreePackArchive.
    m_audio.reset();
    FreePackArchive();
}

TEST_F(AudioSystemTest, EveryPcmFormatLoadsOnEveryOutput)
{
    struct SOutput
    {
        uint32_t removedCaps;
        uint16_t channels; // for a stereo file
        uint16_t bits;     // for a 16-bit file
    };
    const SOutput outputs[] = {{0, 2, 16}, {SOUNDCAPS_PRIMARY_STEREO, 1, 16}, {SOUNDCAPS_PRIMARY_16BIT, 2, 8}};
    const uint32_t frames = 10;
    for (const SOutput& output : outputs)
    {
        s_caps = FullCaps();
        s_caps.flags &= ~output.removedCaps;
        // A console for each output; the inner block destroys the audio system before this
        // console.
        CScopedConsole console;
        {
            CAudioSystem audio(&MakeOfflineDevice);
            audio.SetDefaultSettings();
            ASSERT_TRUE(audio.Init());
            for (uint16_t channels : {1, 2})
            {
                for (uint16_t bits : {8, 16})
                {
                    SSoundFormat format;
                    format.channels = channels;
                    format.bits = bits;
                    // For example, stereo 16-bit gives 8000*2*16/8 = 32000; the slot must keep the
                    // file's rate unchanged.
                    format.rate = 8000u * channels * bits / 8;
                    std::vector<uint8_t> samples(frames * format.GetBlockAlign(), 0x40);
                    std::vector<uint8_t> file =
                        BuildWave(format, samples.data(), static_cast<uint32_t>(samples.size()));
                    std::string name = "f" + std::to_string(channels) + "x" + std::to_string(bits) + ".wav";
                    ASSERT_TRUE(m_dir.WriteFile(name, std::string(file.begin(), file.end())));
                    int sample = -1, channel = -1;
                    ASSERT_TRUE(audio.LoadSample(name.c_str(), sample)) << name;
                    const SSampleSlot* slot = audio.GetSampleSlot(sample);
                    // A mono file stays mono; a stereo file follows the output's channel count.
                    // Only an 8-bit output lowers the bits.
                    uint16_t wantChannels = channels == 2 ? output.channels : 1;
                    uint16_t wantBits = output.bits == 8 ? 8 : bits;
                    SCOPED_TRACE(testing::Message() << name << " on output " << output.removedCaps);
                    EXPECT_EQ(slot->rate, format.rate);
                    EXPECT_EQ(slot->buffer->GetFormat().channels, wantChannels);
                    EXPECT_EQ(slot->buffer->GetFormat().bits, wantBits);
                    // For example, a stereo 16-bit file on a mono output gives 10*1*2 = 20 bytes.
                    EXPECT_EQ(slot->buffer->GetSize(), frames * wantChannels * wantBits / 8);
                    EXPECT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
                }
            }
        }
    }
}

// 32 channels by default. Each request takes the first channel of the lowest priority, if that
// priority is not above its own, and tells the channel's previous owner first.
TEST_F(AudioSystemTest, BusyChannelsGoToTheLowestPriorityAfterTheirCallback)
{
    CAudioSystem& audio = Start();
    ASSERT_EQ(audio.GetChannelCount(), 32);
    int sample = -1;
    ASSERT_TRUE(audio.LoadSample("sounds/long.wav", sample));
    int users[32];
    for (int i = 0; i < 32; ++i)
    {
        int channel = -1;
        // Each of the 32 sounds loops at priority 2 and has its own user pointer, so the callback
        // shows which one was displaced.
        ASSERT_TRUE(audio.PlaySample(sample, 2, 0, 1.0f, 0.0f, false, true, &RecordEnd, &users[i], channel));
        EXPECT_EQ(channel, i);
    }
    int channel = 99;
    // Priority 1 is below every busy channel: the request is refused, -1 is written, and no
    // callback runs.
    EXPECT_FALSE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    EXPECT_EQ(channel, -1);
    EXPECT_TRUE(s_ended.empty());

    // An equal priority takes over the first of them, whose owner hears of it first.
    ASSERT_TRUE(audio.PlaySample(sample, 2, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    EXPECT_EQ(channel, 0);
    ASSERT_EQ(s_ended.size(), 1u);
    EXPECT_EQ(s_ended[0].user, &users[0]);
    EXPECT_EQ(s_ended[0].channel, 0);

    // Each request takes the first channel of the lowest priority: raising all but
    // the last leaves that one to go next, and then nothing below 3 gets in.
    for (int i = 0; i < 31; ++i)
    {
        ASSERT_TRUE(audio.PlaySample(sample, 5, 0, 1.0f, 0.0f, false, true, nullptr, nullptr, channel));
        EXPECT_EQ(channel, i);
    }
    // Channel 31 is the last at priority 2 and is taken; after that the lowest priority is 3, so
    // priority 2 is refused.
    ASSERT_TRUE(audio.PlaySample(sample, 3, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    EXPECT_EQ(channel, 31);
    EXPECT_FALSE(audio.PlaySample(sample, 2, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));

    // A freed channel takes any request, whatever priority it last had.
    ASSERT_TRUE(audio.StopChannel(4));
    audio.Update();
    ASSERT_TRUE(audio.PlaySample(sample, 0, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    EXPECT_EQ(channel, 4);

    // Bad indices are refused and write -1.
    for (int bad : {-2, CAudioSystem::SAMPLE_SLOTS, 79})
    {
        channel = 5;
        EXPECT_FALSE(audio.PlaySample(bad, 9, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel)) << bad;
        EXPECT_EQ(channel, -1);
    }
    // Sample -1 is refused, while channel -1 is a successful no-op for stop and volume; channel
    // indices out of range fail.
    EXPECT_FALSE(audio.PlaySample(-1, 9, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    EXPECT_TRUE(audio.StopChannel(-1));
    EXPECT_FALSE(audio.StopChannel(32));
    EXPECT_TRUE(audio.SetChannelVolume(-1, 0.5f));
    EXPECT_FALSE(audio.SetChannelPan(-3, 0.5f));
}

namespace
{
// The channel PlayAgain received, and the sample it plays.
int s_replayed = -1;
int s_sample = -1;

// End callback that plays again through g_audio, proving the ended channel is already free inside
// its own callback.
void PlayAgain(void*, int)
{
    g_audio->PlaySample(s_sample, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, s_replayed);
}
} // namespace

TEST_F(AudioSystemTest, EndedSoundsFreeTheirChannelBeforeTheCallback)
{
    CAudioSystem& audio = Start();
    ASSERT_TRUE(audio.LoadSample("sounds/beep.wav", s_sample));
    int user = 0, channel = -1;
    ASSERT_TRUE(audio.PlaySample(s_sample, 1, 0, 1.0f, 0.0f, false, false, &RecordEnd, &user, channel));
    // A tenth of a second at 22050 Hz on a 44100 Hz output.
    std::vector<int16_t> mix(2 * 4000);
    // The beep covers 2205*2 = 4410 output frames; 4000 frames leave it playing, and the second
    // 4000 (8000 in total) pass its end.
    ASSERT_TRUE(audio.GetSoundDevice()->MixOffline(mix.data(), 4000));
    audio.Update();
    EXPECT_TRUE(s_ended.empty()); // still playing
    ASSERT_TRUE(audio.GetSoundDevice()->MixOffline(mix.data(), 4000));
    audio.Update();
    ASSERT_EQ(s_ended.size(), 1u);
    EXPECT_EQ(s_ended[0].user, &user);
    EXPECT_EQ(s_ended[0].channel, channel);
    EXPECT_EQ(audio.GetChannel(channel)->buffer, nullptr);
    // The priority outlives the release, which is why a freed channel is matched by its stored
    // priority in the test above.
    EXPECT_EQ(audio.GetChannel(channel)->priority, 1); // kept

    // A callback that plays a sound again gets the channel, and that sound lives on.
    ASSERT_TRUE(audio.PlaySample(s_sample, 1, 0, 1.0f, 0.0f, false, false, &PlayAgain, nullptr, channel));
    // The stop is pending until Update, so the buffer still exists here.
    ASSERT_TRUE(audio.StopChannel(channel));
    EXPECT_NE(audio.GetChannel(channel)->buffer, nullptr); // freed at the update, not before
    audio.Update();
    EXPECT_EQ(s_replayed, channel);
    // The callback replayed onto the same channel with no callback of its own.
    ASSERT_NE(audio.GetChannel(channel)->buffer, nullptr);
    EXPECT_TRUE(audio.GetChannel(channel)->buffer->IsPlaying());
    EXPECT_EQ(audio.GetChannel(channel)->callback, nullptr);

    // A paused sound waits for StartChannel; it plays from the start, looping per its flag.
    int pausedChannel = -1;
    // Paused and looping, at 11025 Hz and pan -1, which maps to -2999.
    ASSERT_TRUE(audio.PlaySample(s_sample, 1, 11025, 1.0f, -1.0f, true, true, nullptr, nullptr, pausedChannel));
    const SAudioChannel* paused = audio.GetChannel(pausedChannel);
    EXPECT_FALSE(paused->buffer->IsPlaying());
    uint32_t hz = 0;
    int32_t pan = 0;
    paused->buffer->GetFrequency(&hz);
    paused->buffer->GetPan(&pan);
    EXPECT_EQ(hz, 11025u);
    EXPECT_EQ(pan, -2999);
    ASSERT_TRUE(audio.StartChannel(pausedChannel));
    EXPECT_TRUE(paused->buffer->IsPlaying());
    EXPECT_TRUE(paused->playing);
    // Stopped and started again before the update: it plays on.
    ASSERT_TRUE(audio.StopChannel(pausedChannel));
    ASSERT_TRUE(audio.StartChannel(pausedChannel));
    audio.Update();
    ASSERT_NE(paused->buffer, nullptr);
    EXPECT_TRUE(paused->buffer->IsPlaying());
}

TEST_F(AudioSystemTest, ALoopTurnedOffPlaysToTheEndOfItsPassAndEnds)
{
    CAudioSystem& audio = Start();
    ASSERT_TRUE(audio.LoadSample("sounds/beep.wav", s_sample));
    int user = 0, channel = -1;
    ASSERT_TRUE(audio.PlaySample(s_sample, 1, 0, 1.0f, 0.0f, false, true, &RecordEnd, &user, channel));
    // 0.15 s of a 0.1 s sample: the loop carries it into its second pass.
    std::vector<int16_t> mix(2 * 6615);
    ASSERT_TRUE(audio.GetSoundDevice()->MixOffline(mix.data(), 6615));
    audio.Update();
    EXPECT_TRUE(s_ended.empty());
    ASSERT_TRUE(audio.SetChannelLoop(channel, false));
    EXPECT_FALSE(audio.GetChannel(channel)->looping);
    EXPECT_TRUE(audio.GetChannel(channel)->buffer->IsPlaying()); // the pass goes on
    // This brings the total to 13230 frames, past the second pass's end at 8820, so the sound ends
    // and calls back.
    ASSERT_TRUE(audio.GetSoundDevice()->MixOffline(mix.data(), 6615));
    audio.Update();
    ASSERT_EQ(s_ended.size(), 1u);
    EXPECT_EQ(s_ended[0].channel, channel);
    // Channel -1 is nothing to do; an index out of range is refused.
    EXPECT_TRUE(audio.SetChannelLoop(-1, true));
    EXPECT_FALSE(audio.SetChannelLoop(audio.GetChannelCount(), true));
}

TEST_F(AudioSystemTest, SettingsAreReadWithTheirLimitsAndWrittenBack)
{
    struct SCase
    {
        const char* key;
        int32_t value;
        int channels;
        uint32_t rate;
        int fxLevel;
    };
    // Out-of-range channel counts (100, 3) and fx levels (10, -1) keep the defaults of 32 and 6
    // rather than clamping; frequency id 1 gives 22050, 2 gives 11025, and 3 falls back to 44100.
    // Output stays 16-bit throughout.
    const SCase cases[] = {
        {"a_maxSimultaneousSamples", 100, 32, 44100, 6}, {"a_maxSimultaneousSamples", 3, 32, 44100, 6},
        {"a_maxSimultaneousSamples", 4, 4, 44100, 6},    {"a_maxSimultaneousSamples", 64, 64, 44100, 6},
        {"a_outputFrequencyId", 1, 32, 22050, 6},        {"a_outputFrequencyId", 2, 32, 11025, 6},
        {"a_outputFrequencyId", 3, 32, 44100, 6},        {"a_masterfxvolume", 0, 32, 44100, 0},
        {"a_masterfxvolume", 10, 32, 44100, 6},          {"a_masterfxvolume", -1, 32, 44100, 6},
    };
    for (const SCase& c : cases)
    {
        CDataTree tree;
        tree.SetInt(c.key, c.value);
        tree.SetBool("a_force8bitSamples", true); // never read from the file
        CAudioSystem audio(&MakeOfflineDevice);
        audio.SetDefaultSettings();
        audio.ReadSettings(tree);
        ASSERT_TRUE(audio.Init());
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        EXPECT_EQ(audio.GetChannelCount(), c.channels);
        EXPECT_EQ(audio.GetSoundDevice()->GetOutputFormat().rate, c.rate);
        EXPECT_EQ(audio.GetSoundDevice()->GetOutputFormat().bits, 16);
        EXPECT_EQ(audio.GetFxVolume(), c.fxLevel);
        EXPECT_FALSE(audio.UsesEightBitSamples());
    }

    // Values read from the tree are written back; unread keys are written with their defaults, and
    // the force-8-bit flag is written as false even though nothing read set it.
    CDataTree in;
    in.SetBool("a_disableAudio", true);
    in.SetInt("a_mastermusicvolume", 3);
    in.SetInt("a_mastervoicevolume", 8);
    CAudioSystem audio(&MakeOfflineDevice);
    audio.SetDefaultSettings();
    audio.ReadSettings(in);
    CDataTree out;
    audio.WriteSettings(out);
    bool flag = false;
    int32_t value = -1;
    EXPECT_TRUE(out.GetBool("a_disableAudio", flag) && flag);
    EXPECT_TRUE(out.GetBool("a_force8bitSamples", flag) && !flag);
    EXPECT_TRUE(out.GetInt("a_outputFrequencyId", value) && value == 0);
    EXPECT_TRUE(out.GetInt("a_maxSimultaneousSamples", value) && value == 32);
    EXPECT_TRUE(out.GetInt("a_masterfxvolume", value) && value == 6);
    EXPECT_TRUE(out.GetInt("a_mastermusicvolume", value) && value == 3);
    EXPECT_TRUE(out.GetInt("a_mastervoicevolume", value) && value == 8);
}

// When disabled, Init succeeds but the system stays uninitialised; with no device, Init fails. In
// both cases, loads succeed with -1 and music and voice calls answer quietly.
TEST_F(AudioSystemTest, DisabledOrWithoutOutputEverythingAnswersQuietly)
{
    for (bool disabled : {true, false})
    {
        SCOPED_TRACE(disabled ? "disabled" : "no output");
        CAudioSystem audio(disabled ? &MakeOfflineDevice : &MakeNoDevice);
        audio.SetDefaultSettings();
        CDataTree tree;
        tree.SetBool("a_disableAudio", disabled);
        audio.ReadSettings(tree);
        EXPECT_EQ(audio.Init(), disabled);
        EXPECT_FALSE(audio.IsInitialised());
        int sample = 5, channel = 5;
        EXPECT_TRUE(audio.LoadSample("sounds/beep.wav", sample));
        EXPECT_EQ(sample, -1);
        EXPECT_FALSE(audio.PlaySample(-1, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
        // A valid-looking index plays successfully only while disabled; either way, no channel is
        // given.
        EXPECT_EQ(audio.PlaySample(0, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel), disabled);
        EXPECT_EQ(channel, -1);
        EXPECT_TRUE(audio.PlayMusic("music/none.ogg"));
        EXPECT_TRUE(audio.IsMusicFinished());
        EXPECT_TRUE(audio.PlayVoice("voice/none.ogg"));
        audio.StopVoice();
        audio.StopVoiceNow();
        audio.ApplyVolumes();
        audio.Update();
        EXPECT_TRUE(audio.StopChannel(-1));
        audio.EndMusicThread();
        EXPECT_TRUE(audio.WaitForMusicThread());
    }
}

namespace
{
// User values of restart callbacks, in the order they ran.
std::vector<int> s_restarts;
void NoteRestart(void* user)
{
    s_restarts.push_back(*static_cast<int*>(user));
}
} // namespace

TEST_F(AudioSystemTest, RestartRunsItsCallbacksInOrderAfterANewStart)
{
    CAudioSystem& audio = Start();
    s_restarts.clear();
    int first = 1, second = 2;
    ASSERT_TRUE(audio.RegisterRestartCallback(&NoteRestart, &first));
    ASSERT_TRUE(audio.RegisterRestartCallback(&NoteRestart, &second));
    int sample = -1, channel = -1;
    ASSERT_TRUE(audio.LoadSample("sounds/long.wav", sample));
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, true, nullptr, nullptr, channel));
    audio.SetMusicVolume(9);

    // The console restart applies the new channel count, runs the callbacks in registration order,
    // empties every sample slot and channel, and reapplies the levels: music at level 9 gives
    // -1000.
    m_console->ExecuteLine("/set a_maxSimultaneousSamples 8");
    m_console->ExecuteLine("/audiorestart");
    EXPECT_EQ(s_restarts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(audio.IsInitialised());
    EXPECT_EQ(audio.GetChannelCount(), 8);
    EXPECT_EQ(audio.GetSampleSlot(sample)->buffer, nullptr); // owners load them again
    EXPECT_EQ(audio.GetChannel(channel)->buffer, nullptr);
    int32_t music = 1;
    audio.GetMusicStream()->GetBuffer()->GetVolume(&music);
    EXPECT_EQ(music, -1000); // the levels were applied again
    // The restart prints a device report, and its last line is 75 dashes.
    EXPECT_TRUE(ConsoleHas("    Approximate CPU overhead = 0"));
    EXPECT_STREQ(m_console->GetLine(m_console->GetLineCount() - 1), std::string(75, '-').c_str());

    // Disabled through the console and restarted: silent, and the callbacks still run.
    m_console->ExecuteLine("/set a_disableAudio true");
    // A disabled restart still returns true and runs both callbacks again, making four calls in
    // all.
    EXPECT_TRUE(audio.Restart());
    EXPECT_FALSE(audio.IsInitialised());
    EXPECT_EQ(s_restarts.size(), 4u);
}

TEST_F(AudioSystemTest, MusicLevelZeroPausesTheStreamAndRaisingItResumes)
{
    // A 3-second 440 Hz mono tone at 22050 Hz.
    ASSERT_TRUE(m_dir.WriteFile("music/tune.ogg", EncodeOggTone(22050, 1, 3.0, 440.0, 0.5)));
    CAudioSystem& audio = Start();
    audio.ApplyVolumes();
    ASSERT_TRUE(audio.PlayMusic("music/tune.ogg"));
    // A second PlayMusic is refused while a piece is playing.
    EXPECT_FALSE(audio.PlayMusic("music/tune.ogg")); // one at a time
    EXPECT_FALSE(audio.IsMusicFinished());
    CAudioStream* music = audio.GetMusicStream();
    // Polls for up to 10 s, because the stream is started and paused by the music thread, not by
    // these calls.
    auto waitFor = [](auto condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    };
    ASSERT_TRUE(waitFor([music] { return music->GetBuffer()->IsPlaying(); }));
    audio.SetMusicVolume(0);
    EXPECT_TRUE(waitFor([music] { return music->IsPaused(); }));
    EXPECT_FALSE(music->GetBuffer()->IsPlaying());
    audio.SetMusicVolume(0); // every frame: stays paused
    audio.SetMusicVolume(4);
    EXPECT_TRUE(waitFor([music] { return !music->IsPaused() && music->GetBuffer()->IsPlaying(); }));

    // The thread ends, and the music then reports finished.
    audio.EndMusicThread();
    EXPECT_TRUE(audio.WaitForMusicThread());
    EXPECT_TRUE(audio.IsMusicFinished());
}

// SDL_AUDIODRIVER is saved and restored around the test with POSIX setenv and unsetenv.
TEST_F(AudioSystemTest, TheMachineDeviceOpensWithTheDummyDriverAndAMissingOneRunsSilent)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // Built without a factory; with the dummy driver the test expects an initialised device
        // that is not offline.
        CAudioSystem audio;
        audio.SetDefaultSettings();
        EXPECT_TRUE(audio.Init());
        EXPECT_FALSE(audio.GetSoundDevice()->IsOffline());
        int sample = -1, channel = -1;
        ASSERT_TRUE(audio.LoadSample("sounds/beep.wav", sample));
        EXPECT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
        EXPECT_TRUE(audio.Restart());
    }
    // An unknown driver makes Init fail, leaving a system that answers quietly.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        CAudioSystem audio;
        audio.SetDefaultSettings();
        EXPECT_FALSE(audio.Init());
        EXPECT_FALSE(audio.IsInitialised());
        int sample = 3;
        EXPECT_TRUE(audio.LoadSample("sounds/beep.wav", sample));
        EXPECT_EQ(sample, -1);
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
