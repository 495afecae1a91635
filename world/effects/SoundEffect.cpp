/*
 * Loads and plays sound samples through the global audio system. Every live CSoundEffect sits in a
 * doubly linked list headed by s_live, so ReloadAll can reach each one after an audio restart. A
 * CSoundEffect holds one loaded sample index, which Release gives back. Each CSoundEmitter plays
 * that sample on a channel and registers itself as the channel's end callback. LetGo, Stop and the
 * destructor remove that callback before the emitter stops tracking the channel.
 */
#include "world/effects/SoundEffect.h"

#include "core/DataTree.h"
#include "core/Vector2D.h"
#include "platform/AudioSystem.h"
#include "world/objects/Camera.h"
#include "world/session/GameServices.h"

#include <cmath>
#include <cstring>

bool IsGameAudioOn()
{
    // A null g_audio counts as off, so callers need no separate check.
    return g_audio && !g_audio->IsDisabled();
}

CSoundEffect* CSoundEffect::s_live = nullptr;

// New effects go to the head of the list.
CSoundEffect::CSoundEffect() : m_nextLive(s_live)
{
    if (s_live)
        s_live->m_previousLive = this;
    s_live = this;
}

CSoundEffect::~CSoundEffect()
{
    // The sample is released before unlinking. The unlink then joins the neighbours, or moves the
    // head when this effect was first.
    Release();
    if (m_previousLive)
        m_previousLive->m_nextLive = m_nextLive;
    else
        s_live = m_nextLive;
    if (m_nextLive)
        m_nextLive->m_previousLive = m_previousLive;
}

void CSoundEffect::ReloadAll()
{
    for (CSoundEffect* effect = s_live; effect; effect = effect->m_nextLive)
    {
        // The old index names a slot of the system that went: never released.
        effect->m_sample = -1;
        effect->m_loaded = false;
        // Load puts the name read earlier into the new system; while audio is off the effect stays
        // unloaded.
        effect->Load();
    }
}

bool CSoundEffect::StoreName(const char* fileName)
{
    // Any failure leaves an empty name. A 47-character name fits with its terminator; a
    // 48-character one is refused.
    m_fileName[0] = '\0';
    if (!fileName || std::strlen(fileName) >= NAME_SIZE)
        return false;
    std::strcpy(m_fileName, fileName);
    return m_fileName[0] != '\0';
}

bool CSoundEffect::Read(const CDataTree& tree)
{
    char name[DATA_VALUE_MAX + 1] = "";
    // Without "sfxName", nothing in the effect changes.
    if (!tree.GetString("sfxName", name, sizeof(name)))
        return false;
    bool named = StoreName(name);
    float volume = m_volume;
    // A missing or non-finite volume keeps the current one.
    if (tree.GetFloat("sfxVolume", volume) && std::isfinite(volume))
        m_volume = volume;
    tree.GetBool("allowMultipleSfx", m_allowMultiple);
    tree.GetBool("loopSfx", m_loop);
    tree.GetBool("screenClip", m_screenClip);
    // The name must be non-empty and the sample must load for the call to report true.
    return named && Load();
}

bool CSoundEffect::Set(const char* fileName, float volume, bool loop, bool allowMultiple)
{
    if (!StoreName(fileName))
        return false;
    m_volume = volume;
    m_loop = loop;
    m_allowMultiple = allowMultiple;
    return Load();
}

bool CSoundEffect::Load()
{
    if (!IsGameAudioOn() || !m_fileName[0])
        return false;
    // Gives back any sample already held, so a second Load does not keep two.
    Release();
    int index = -1;
    // The index is stored only on success; on failure the effect stays unloaded with index -1.
    if (!g_audio->LoadSample(m_fileName, index))
        return false;
    m_sample = index;
    m_loaded = true;
    return true;
}

void CSoundEffect::Release()
{
    if (m_loaded && g_audio)
        g_audio->ReleaseSample(m_sample);
    m_sample = -1;
    m_loaded = false;
}

bool CSoundEffect::TakeStart(uint32_t now)
{
    // The unsigned subtraction also works across a clock wrap: last start at 1000 refuses now =
    // 1030 and allows 1050.
    if (m_started && now - m_lastStart < RESTART_GAP_MS)
        return false;
    m_started = true;
    m_lastStart = now;
    return true;
}

namespace
{
bool IsBeyondClip(const CVector2D& position)
{
    CGameServices* game = GetGameServices();
    // Without game services, nothing counts as off screen.
    if (!game)
        return false;
    const CCamera& camera = game->GetCamera();
    const CVector2D& view = camera.GetView();
    const float margin = CSoundEmitter::CLIP_MARGIN;
    // The view is the top-left corner: with view.x = 100 and a width of 800, x from -500 to 1500
    // may start.
    return position.x < view.x - margin || position.y < view.y - margin ||
           position.x > view.x + camera.GetScreenWidth() + margin ||
           position.y > view.y + camera.GetScreenHeight() + margin;
}
} // namespace

void CSoundEmitter::OnChannelEnd(void* userValue, int)
{
    // userValue is the emitter that Play registered, so the channel's end marks it idle.
    CSoundEmitter* emitter = static_cast<CSoundEmitter*>(userValue);
    emitter->m_channel = -1;
    emitter->m_playing = false;
}

void CSoundEmitter::LetGo()
{
    if (m_channel >= 0 && g_audio)
        g_audio->SetChannelCallback(m_channel, nullptr, nullptr);
    m_channel = -1;
}

bool CSoundEmitter::Play(bool loop, bool startPaused, const CVector2D* position)
{
    if (!m_effect || !m_effect->IsLoaded() || !g_audio)
        return false;
    if (m_effect->ClipsToScreen() && position && IsBeyondClip(*position))
        return false;
    if (!m_effect->AllowsMultiple() && m_playing)
        return false;
    CGameServices* game = GetGameServices();
    // The shared gap is checked only after the other rules pass, so a refused play does not use it
    // up.
    if (!m_effect->TakeStart(game ? game->GetTime() : 0))
        return false;
    // A channel still held from an earlier play keeps playing, detached from this emitter.
    LetGo();
    int channel = -1;
    if (!g_audio->PlaySample(m_effect->GetSample(), 1, 0, m_effect->GetVolume(), 0.0f, startPaused, loop,
                             &CSoundEmitter::OnChannelEnd, this, channel))
        return false;
    m_channel = channel;
    m_playing = true;
    return true;
}

bool CSoundEmitter::PlayAt(bool startPaused, const CVector2D* position)
{
    return Play(m_effect && m_effect->Loops(), startPaused, position);
}

void CSoundEmitter::Restart(const CVector2D* position)
{
    // Reuses the held channel when the audio system can start it. Otherwise a new play follows the
    // normal rules.
    if (m_channel >= 0 && g_audio && g_audio->StartChannel(m_channel))
    {
        m_playing = true;
        return;
    }
    PlayAt(false, position);
}

void CSoundEmitter::Stop()
{
    if (m_channel < 0)
        return;
    if (g_audio)
    {
        g_audio->StopChannel(m_channel);
        // The callback is cleared after the stop as well.
        g_audio->SetChannelCallback(m_channel, nullptr, nullptr);
    }
    m_channel = -1;
    // A stopped emitter may play again, also a sound that allows one instance only.
    m_playing = false;
}

void CSoundEmitter::FadeOut()
{
    if (m_channel < 0)
        return;
    // The channel number is kept because LetGo resets m_channel. With no game to fade it, the
    // channel stops at once.
    int channel = m_channel;
    LetGo();
    m_playing = false;
    CGameServices* game = GetGameServices();
    if (game)
        game->AddFadingSound(channel);
    else if (g_audio)
        g_audio->StopChannel(channel);
}

void CSoundEmitter::StopLooping()
{
    if (m_channel >= 0 && g_audio)
        g_audio->SetChannelLoop(m_channel, false);
}

void CSoundEmitter::UpdatePositional(const CVector2D& position)
{
    CGameServices* game = GetGameServices();
    if (!game || !m_effect)
        return;
    const CCamera& camera = game->GetCamera();
    CVector2D centre(camera.GetView().x + camera.GetScreenWidth() * 0.5f,
                     camera.GetView().y + camera.GetScreenHeight() * 0.5f);
    float distance = (position - centre).Length();
    // Distance is measured from the middle of the screen, not the view's corner.
    if (distance > SILENT_DISTANCE)
    {
        FadeOut();
        return;
    }
    float volume = m_effect->GetVolume();
    if (distance >= FULL_VOLUME_DISTANCE)
        volume *= 1.0f - (distance - FULL_VOLUME_DISTANCE) / (SILENT_DISTANCE - FULL_VOLUME_DISTANCE);
    if (m_channel < 0)
        Play(true, false, &position);
    if (m_channel >= 0 && g_audio)
        g_audio->SetChannelVolume(m_channel, volume);
}
