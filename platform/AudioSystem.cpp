/*
 * Runs the game's sound: it opens a device through a factory, creates the primary buffer, sample
 * slots, effect channels and two streams (music and voice), and tears all of it down again.
 * Settings come from a data tree or console variables and only take effect at Init, so Restart
 * (Shutdown, Init, restart callbacks, ApplyVolumes) is the way to apply them. Volume levels become
 * gains, and gains become buffer attenuations through ComputeAttenuation. Stream work is handed to
 * CAudioStream, whose threads must end before the device's buffers are released.
 */
#include "platform/AudioSystem.h"

#include "core/Console.h"
#include "core/DataTree.h"
#include "platform/AudioStream.h"
#include "platform/Renderer.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundOutput.h"

#include <algorithm>
#include <cmath>
#include <new>

CAudioSystem* g_audio = nullptr;

namespace
{
const uint32_t OUTPUT_RATES[] = {44100, 22050, 11025};

// The factory used when the constructor is given none.
std::unique_ptr<CSoundDevice> OpenMachineDevice()
{
    return CSoundDevice::Create(ESoundOutput::Device);
}

void RestartCommand(void*, const char*)
{
    if (g_audio)
        g_audio->Restart();
}

void Print(const char* text)
{
    if (g_console)
        g_console->Printf("%s", text);
}

int ClampLevel(int level)
{
    return std::clamp(level, 0, CAudioSystem::LEVEL_MAX);
}
} // namespace

// Console entries are registered only if a console exists at construction; a console created later
// never sees them.
CAudioSystem::CAudioSystem(DeviceFactory factory) : m_factory(factory ? factory : &OpenMachineDevice)
{
    // The variables point into this object: they go with it.
    if (g_console)
    {
        m_consoleEntries.AddVariable(g_console, "a_force8bitSamples", &m_force8Bit, CONSOLE_VAR_BOOL);
        m_consoleEntries.AddVariable(g_console, "a_outputFrequencyId", &m_outputFrequencyId, CONSOLE_VAR_INT);
        m_consoleEntries.AddVariable(g_console, "a_maxSimultaneousSamples", &m_channelCount, CONSOLE_VAR_INT);
        m_consoleEntries.AddVariable(g_console, "a_disableAudio", &m_disabled, CONSOLE_VAR_BOOL);
        m_consoleEntries.AddFunction(g_console, "/audiorestart", &RestartCommand, nullptr);
    }
}

CAudioSystem::~CAudioSystem()
{
    // The variables and the restart command are removed before teardown, while the fields they
    // point into still exist.
    m_consoleEntries.RemoveAll();
    Shutdown();
    while (SRestartCallback* callback = m_restartCallbacks.PopFront())
        delete callback;
}

int32_t CAudioSystem::ComputeAttenuation(double gain, double volume)
{
    // Without this cut-off even a tiny positive gain stops near -3000 (0.7 * 10000 - 10000), so
    // level 0 would never reach silence.
    if (gain < 0.000001)
        return -10000;
    // Never louder than full scale, never below silence: the buffer would refuse it.
    double value = (0.3 * gain * volume + 0.7) * 10000.0 - 10000.0;
    return static_cast<int32_t>(std::clamp(value, -10000.0, 0.0));
}

int32_t CAudioSystem::ComputePan(float pan)
{
    // Example: pan 0.5 gives 1500.7, which truncates to 1500; only pans beyond about ±3.33 reach
    // the clamp.
    double value = static_cast<double>(pan) * 3000.0 + 0.7;
    return static_cast<int32_t>(std::clamp(value, -10000.0, 10000.0));
}

void CAudioSystem::SetDefaultSettings()
{
    m_disabled = false;
    m_force8Bit = false;
    m_outputFrequencyId = 0;
    m_channelCount = 32;
    m_fxLevel = 6;
    m_musicLevel = 6;
    m_voiceLevel = 6;
}

void CAudioSystem::ReadSettings(const CDataTree& tree)
{
    bool disabled = false;
    // Audio is disabled only when the key exists and is true; a missing key leaves it enabled.
    m_disabled = tree.GetBool("a_disableAudio", disabled) && disabled;
    // The 8-bit setting is reset here, not read from the tree, so only the console can set it.
    m_force8Bit = false;
    auto readInt = [&tree](const char* name, int32_t low, int32_t high, int32_t fallback) {
        int32_t value = 0;
        // A missing or out-of-range value takes the fallback, e.g. a_maxSimultaneousSamples = 100
        // becomes 32, not 64.
        if (!tree.GetInt(name, value) || value < low || value > high)
            return fallback;
        return value;
    };
    m_outputFrequencyId = readInt("a_outputFrequencyId", 0, 2, 0);
    m_channelCount = readInt("a_maxSimultaneousSamples", 4, 64, 32);
    m_fxLevel = readInt("a_masterfxvolume", 0, LEVEL_MAX, 6);
    m_musicLevel = readInt("a_mastermusicvolume", 0, LEVEL_MAX, 6);
    m_voiceLevel = readInt("a_mastervoicevolume", 0, LEVEL_MAX, 6);
}

void CAudioSystem::WriteSettings(CDataTree& tree) const
{
    tree.SetBool("a_disableAudio", m_disabled);
    tree.SetBool("a_force8bitSamples", m_force8Bit);
    tree.SetInt("a_outputFrequencyId", m_outputFrequencyId);
    tree.SetInt("a_maxSimultaneousSamples", m_channelCount);
    tree.SetInt("a_masterfxvolume", m_fxLevel);
    tree.SetInt("a_mastermusicvolume", m_musicLevel);
    tree.SetInt("a_mastervoicevolume", m_voiceLevel);
}

bool CAudioSystem::Init()
{
    bool ok = true;
    // When disabled or already initialised, nothing is opened and the result is true.
    if (!m_disabled && !m_initialised)
    {
        m_device = m_factory();
        if (!m_device)
        {
            Print("Audio: no sound output could be opened, the game runs silent");
            ok = false;
        }
        else
        {
            if (g_console && !m_device->IsOffline())
            {
                const char* driver = GetSdlSoundDriverName();
                g_console->Printf("Audio: sound plays through SDL's %s driver", driver ? driver : "unnamed");
            }
            LogCaps();
            SSoundCaps caps;
            m_device->GetCaps(caps);
            // 16-bit samples win when the primary buffer supports them and 8 bits are not forced;
            // otherwise 8 bits are used only if secondary 8-bit buffers exist, so forcing 8 bits
            // on a device without them still yields 16.
            if ((caps.flags & SOUNDCAPS_PRIMARY_16BIT) && !m_force8Bit)
                m_eightBitSamples = false;
            else
                m_eightBitSamples = (caps.flags & SOUNDCAPS_SECONDARY_8BIT) != 0;
            m_stereoOutput = (caps.flags & SOUNDCAPS_PRIMARY_STEREO) != 0;

            m_samples.assign(SAMPLE_SLOTS, SSampleSlot());
            // The count may have been changed on the console since the settings were read.
            m_channels.assign(static_cast<size_t>(std::clamp(m_channelCount, 1, 64)), SAudioChannel());

            void* window = nullptr;
            if (g_renderer)
                g_renderer->GetWindowHandle(&window);
            // A refused priority level does not stop Init: the primary buffer is still created,
            // but its format is left as the device set it.
            bool priority = m_device->SetCooperativeLevel(window, ESoundCooperation::Priority);
            SSoundBufferDesc primary;
            primary.flags = SOUNDBUFFER_PRIMARY | SOUNDBUFFER_CTRL_VOLUME;
            m_primary = m_device->CreateBuffer(primary);
            if (!m_primary)
            {
                ok = false;
            }
            else if (priority)
            {
                SSoundFormat format;
                format.channels = 2;
                // The id is clamped before indexing: 0 gives 44100 Hz, 1 gives 22050 Hz, 2 gives
                // 11025 Hz.
                format.rate = OUTPUT_RATES[std::clamp(m_outputFrequencyId, 0, 2)];
                format.bits = m_eightBitSamples ? 8 : 16;
                if (!m_primary->SetFormat(format))
                    Print("Audio: the output format could not be set");
            }
            if (ok)
            {
                // A stream that fails is left null and Init still succeeds; the Play and Stop
                // methods below then do nothing.
                m_music = CreateStream(MUSIC_RATE, "music", "music");
                m_voice = CreateStream(VOICE_RATE, "voice", "spoken dialogue");
                m_initialised = true;
            }
        }
    }
    Print("---------------------------------------------------------------------------");
    // Shutdown releases whatever a failed Init had already created and leaves the object ready for
    // another Init.
    if (!ok)
        Shutdown();
    return ok;
}

std::unique_ptr<CAudioStream> CAudioSystem::CreateStream(uint32_t rate, const char* what, const char* disabledWhat)
{
    // On each failure below the returned null destroys the stream, whose destructor ends its
    // thread and releases its buffer.
    std::unique_ptr<CAudioStream> stream(new (std::nothrow) CAudioStream);
    if (!stream)
    {
        if (g_console)
            g_console->Printf("Failed to create %s streaming object, %s will be disabled", what, disabledWhat);
        return nullptr;
    }
    if (!stream->CreateBuffer(*m_device, rate, m_eightBitSamples))
    {
        if (g_console)
            g_console->Printf("Failed to create %s streaming buffer, %s will be disabled", what, disabledWhat);
        return nullptr;
    }
    if (!stream->StartThread())
        return nullptr;
    return stream;
}

void CAudioSystem::LogCaps() const
{
    SSoundCaps caps;
    m_device->GetCaps(caps);
    Print("Caps:");
    Print("    Flags:");
    const std::pair<uint32_t, const char*> flags[] = {
        {SOUNDCAPS_CERTIFIED, "        Certified driver"},
        {SOUNDCAPS_EMULATED, "        Emulated driver"},
        {SOUNDCAPS_CONTINUOUS_RATE, "        Continuous Rate"},
        {SOUNDCAPS_PRIMARY_16BIT, "        16 bit primary buffer available"},
        {SOUNDCAPS_PRIMARY_8BIT, "        8 bit primary buffer available"},
        {SOUNDCAPS_PRIMARY_MONO, "        Mono primary buffer available"},
        {SOUNDCAPS_PRIMARY_STEREO, "        Stereo primary buffer available"},
        {SOUNDCAPS_SECONDARY_16BIT, "        16 bit secondary buffers available"},
        {SOUNDCAPS_SECONDARY_8BIT, "        8 bit secondary buffers available"},
        {SOUNDCAPS_SECONDARY_MONO, "        Mono secondary buffers available"},
        {SOUNDCAPS_SECONDARY_STEREO, "        Stereo secondary buffers available"},
    };
    for (const auto& flag : flags)
    {
        if (caps.flags & flag.first)
            Print(flag.second);
    }
    Print("");
    if (!g_console)
        return;
    g_console->Printf("    Total audio memory (hw) = %d", static_cast<int>(caps.totalHardwareMemory));
    g_console->Printf("    Available audio memory (hw) = %d", static_cast<int>(caps.freeHardwareMemory));
    g_console->Printf("    Number of hardware mixing buffers = %d", static_cast<int>(caps.hardwareMixingBuffers));
    g_console->Printf("    Approximate CPU overhead = %d", static_cast<int>(caps.cpuOverheadPercent));
}

void CAudioSystem::Shutdown()
{
    // The stream threads end first: nothing may touch a buffer that goes away.
    for (std::unique_ptr<CAudioStream>* stream : {&m_music, &m_voice})
    {
        // EndThread sets the quit flag, and WaitForThread gives up after WAIT_LIMIT_MS; reset
        // still joins the thread in the stream's destructor, so the device outlives it either way.
        if (*stream)
        {
            (*stream)->EndThread();
            (*stream)->WaitForThread();
            stream->reset();
        }
    }
    if (m_device)
    {
        for (SAudioChannel& channel : m_channels)
        {
            if (channel.buffer)
            {
                channel.buffer->Stop();
                m_device->ReleaseBuffer(channel.buffer);
            }
        }
        // A sound that the shutdown cuts off has ended: its owner learns it as it
        // would at its end, so that after a restart it holds no channel of the old
        // system.
        for (size_t i = 0; i < m_channels.size(); ++i)
        {
            SAudioChannel& channel = m_channels[i];
            // The buffer pointer only marks channels that held a sound; it has already been
            // released above and is not used.
            if (channel.buffer && channel.callback)
            {
                const AudioEndCallback callback = channel.callback;
                // The callback is cleared before it runs, so each ending is reported once; the
                // channel index is passed as the channel number.
                channel.callback = nullptr;
                callback(channel.userValue, static_cast<int>(i));
            }
        }
        for (SSampleSlot& slot : m_samples)
        {
            if (slot.buffer)
                m_device->ReleaseBuffer(slot.buffer);
        }
        if (m_primary)
            m_device->ReleaseBuffer(m_primary);
    }
    m_primary = nullptr;
    m_channels.clear();
    m_samples.clear();
    m_device.reset();
    m_inPlaySample = false;
    m_initialised = false;
}

bool CAudioSystem::Restart()
{
    Shutdown();
    if (!Init())
        return false;
    // Restart callbacks run only after a successful Init, so owners reload into the new system,
    // never into a half-built one.
    m_restartCallbacks.ForEach([](SRestartCallback* callback) { callback->function(callback->userValue); });
    // Reapplies the stored levels to the new streams and channels, which are created at device
    // defaults.
    ApplyVolumes();
    return true;
}

bool CAudioSystem::ApplyOutputSettings(bool disabled, int32_t frequencyId)
{
    m_disabled = disabled;
    // The id is clamped the same way Init indexes OUTPUT_RATES.
    m_outputFrequencyId = std::clamp(frequencyId, 0, 2);
    return Restart();
}

bool CAudioSystem::RegisterRestartCallback(AudioRestartCallback callback, void* userValue)
{
    if (!callback)
        return false;
    SRestartCallback* entry = new (std::nothrow) SRestartCallback{callback, userValue};
    if (!entry)
        return false;
    // If the list cannot take the entry, it is freed here; otherwise the list owns it until
    // Unregister or the destructor.
    if (!m_restartCallbacks.Append(entry))
    {
        delete entry;
        return false;
    }
    return true;
}

bool CAudioSystem::UnregisterRestartCallback(AudioRestartCallback callback, void* userValue)
{
    // Only the first matching pair is removed; a pair registered twice needs two calls.
    for (uint32_t i = 0; i < m_restartCallbacks.GetCount(); ++i)
    {
        SRestartCallback* entry = nullptr;
        if (m_restartCallbacks.GetAt(i, entry) && entry->function == callback && entry->userValue == userValue)
        {
            m_restartCallbacks.RemoveAt(i);
            delete entry;
            return true;
        }
    }
    return false;
}

void CAudioSystem::SetFxVolume(int level)
{
    // While disabled the level is not stored, so the earlier level comes back at the next
    // ApplyVolumes.
    if (m_disabled)
        return;
    m_fxLevel = ClampLevel(level);
    m_fxGain = m_fxLevel * 2.0 / 3.0 / 9.0;
    for (SAudioChannel& channel : m_channels)
    {
        // Idle channels are skipped here; ApplyVolumes refreshes every channel that has a buffer.
        if (channel.buffer && (channel.playing || channel.looping))
            ApplyChannelVolume(channel);
    }
}

void CAudioSystem::SetMusicVolume(int level)
{
    m_musicLevel = ClampLevel(level);
    m_musicGain = m_musicLevel * 2.0 / 3.0 / 9.0;
    ApplyStreamLevel(m_music.get(), m_musicLevel, m_musicGain);
}

void CAudioSystem::SetVoiceVolume(int level)
{
    m_voiceLevel = ClampLevel(level);
    // Voice gain has no 2/3 factor: level 6 gives 0.667, where music at level 6 gets 0.444.
    m_voiceGain = m_voiceLevel / 9.0;
    ApplyStreamLevel(m_voice.get(), m_voiceLevel, m_voiceGain);
}

// Level 0 pauses a stream rather than only silencing it; any other level resumes it.
void CAudioSystem::ApplyStreamLevel(CAudioStream* stream, int level, double gain)
{
    if (!stream)
        return;
    stream->SetVolume(ComputeAttenuation(gain, 1.0));
    if (level == 0)
        stream->RequestPause();
    else
        stream->RequestResume();
}

void CAudioSystem::ApplyVolumes()
{
    SetFxVolume(m_fxLevel);
    SetMusicVolume(m_musicLevel);
    SetVoiceVolume(m_voiceLevel);
    for (SAudioChannel& channel : m_channels)
    {
        if (channel.buffer)
            ApplyChannelVolume(channel);
    }
}

void CAudioSystem::ApplyChannelVolume(SAudioChannel& channel)
{
    channel.buffer->SetVolume(ComputeAttenuation(m_fxGain, channel.volume));
}

bool CAudioSystem::PlayMusic(const char* fileName)
{
    // True when disabled or without a music stream, so callers carry on as if the file had
    // started.
    return m_disabled || !m_music || m_music->PlayStream(fileName);
}

bool CAudioSystem::IsMusicFinished() const
{
    // With no stream the music counts as finished, so whoever waits for the end of a file is never
    // held up.
    return m_disabled || !m_music || m_music->IsFinished();
}

void CAudioSystem::StopMusic()
{
    // Silences the buffer at once, unlike StopVoice, which lets the voice thread close the file on
    // its next pass.
    if (!m_disabled && m_music)
        m_music->StopNow();
}

void CAudioSystem::EndMusicThread()
{
    if (!m_disabled && m_music)
        m_music->EndThread();
}

bool CAudioSystem::WaitForMusicThread()
{
    // Pairs with EndMusicThread; true at once when there is no thread to wait for.
    return m_disabled || !m_music || m_music->WaitForThread();
}

bool CAudioSystem::PlayVoice(const char* fileName)
{
    return m_disabled || !m_voice || m_voice->PlayStream(fileName);
}

void CAudioSystem::StopVoice()
{
    if (!m_disabled && m_voice)
        m_voice->RequestStop();
}

void CAudioSystem::StopVoiceNow()
{
    if (!m_disabled && m_voice)
        m_voice->StopNow();
}
