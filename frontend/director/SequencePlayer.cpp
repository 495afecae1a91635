#include "frontend/director/SequencePlayer.h"

#include "core/Console.h"
#include "frontend/director/DirectorGates.h"
#include "frontend/director/DirectorInput.h"
#include "frontend/director/SequenceTable.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/clock/ScreenTime.h"
#include "platform/AudioSystem.h"
#include "platform/CoreInput.h"
#include "presentation/gui/GuiManager.h"
#include "world/game/Game.h"
#include "world/session/Controls.h"

CSequencePlayer::CSequencePlayer(CGame& game, CGameFlow& flow, CDirectorGates& gates)
    : m_game(game), m_flow(flow), m_gates(gates)
{
}

CSequencePlayer::~CSequencePlayer()
{
    if (m_slot >= 0)
    {
        m_animations.Release(m_slot);
        ShowGuiLayers(true);
    }
    ReleaseHeldPicture();
}

bool CSequencePlayer::Play(int index, bool shiftKeys, int startFrame)
{
    const SSequenceEntry* entry = GetSequenceEntry(index);
    if (m_sequence >= 0 || !entry || !entry->path)
        return false;
    // The last frame an ending left on the screen stays only until this one starts.
    ReleaseHeldPicture();
    const bool loadedBefore = m_animations.Find(entry->path) >= 0;
    int slot = -1;
    if (!m_animations.Load(entry->path, slot))
    {
        if (g_console)
            g_console->Printf("The sequence %s cannot play", entry->path);
        return false;
    }
    if (!loadedBefore && !m_animations.LoadMedia(slot))
    {
        m_animations.Release(slot);
        if (g_console)
            g_console->Printf("The pictures or sounds of %s cannot load", entry->path);
        return false;
    }
    if (shiftKeys && !loadedBefore && entry->keyOffset)
        m_animations.ShiftKeys(slot, entry->keyOffset);

    const CVector2D& view = m_game.GetCamera().GetView();
    m_cameraX = view.x;
    m_cameraY = view.y;
    m_game.GetCamera().SetPosition(0.0f, 0.0f);
    if (index == SEQUENCE_INTRO && g_audio)
        m_introMusic = static_cast<float>(g_audio->GetMusicVolume());
    m_sequence = index;
    m_slot = slot;
    m_still = startFrame != -1;
    if (!m_still)
    {
        m_animations.Play(slot, entry->loops);
        // A full-screen sequence that ends by itself hides the screens under it.
        if (entry->covers && !entry->loops)
            ShowGuiLayers(false);
        FlushDirectorControls(m_game);
        if (m_flow.GetMode() == GAME_MODE_FRONT_END)
            GateDirectorScreen(m_flow);
        // A still picture never touches the gates: nothing would open them again.
        if (entry->covers)
            m_gates.Set({GATE_WORLD_UPDATE, GATE_GUI_KEYBOARD}, false);
    }
    else
    {
        const uint32_t length = m_animations.GetLength(slot);
        const uint32_t last = length ? length - 1 : 0;
        const uint32_t frame = startFrame < 0 ? 0 : static_cast<uint32_t>(startFrame);
        m_animations.PlayRange(slot, frame < last ? frame : last, length, false);
    }
    // The half second before a skip counts from the first frame the sequence shows:
    // a loading screen between here and that frame would use it up.
    m_startPending = true;
    return true;
}

void CSequencePlayer::End(bool keepPicture)
{
    if (m_sequence < 0)
        return;
    const SSequenceEntry* entry = GetSequenceEntry(m_sequence);
    if (keepPicture)
        m_heldSlot = m_slot;
    else
        m_animations.Release(m_slot);
    ShowGuiLayers(true);
    if (!m_still && entry && entry->covers)
    {
        m_gates.Set({GATE_WORLD_UPDATE, GATE_GUI_KEYBOARD}, true);
        FlushDirectorControls(m_game);
        GateDirectorScreen(m_flow);
    }
    // The intro's fade gives the music back at its level.
    if (m_sequence == SEQUENCE_INTRO && g_audio)
        g_audio->SetMusicVolume(static_cast<int>(m_introMusic));
    m_sequence = -1;
    m_slot = -1;
    m_still = false;
    m_game.GetCamera().SetPosition(m_cameraX, m_cameraY);
}

void CSequencePlayer::ReleaseHeldPicture()
{
    if (m_heldSlot < 0)
        return;
    m_animations.Release(m_heldSlot);
    m_heldSlot = -1;
}

int CSequencePlayer::GetFrame() const
{
    return m_sequence >= 0 ? static_cast<int>(m_animations.GetCurrentFrame(m_slot)) : -1;
}

bool CSequencePlayer::IsCovering() const
{
    return m_sequence >= 0 && IsCoveringSequence(m_sequence);
}

void CSequencePlayer::ShowGuiLayers(bool shown)
{
    if (g_gui)
        g_gui->SetLayersHidden(!shown);
}

bool CSequencePlayer::IsSkipAsked() const
{
    if (m_game.GetControls().GetAction(ACTION_FIRE_1).down)
        return true;
    if (!g_input)
        return false;
    bool left = false;
    bool right = false;
    bool middle = false;
    g_input->GetMouseButtons(&left, &right, &middle);
    return left || IsSkipKeyDown();
}

void CSequencePlayer::Update()
{
    if (m_sequence < 0)
        return;
    m_game.GetCamera().SetPosition(0.0f, 0.0f);
    // A still picture stays on its frame.
    if (m_still)
        return;
    if (m_startPending)
    {
        m_startTime = GetScreenTime() + SKIP_DELAY_MS;
        m_startPending = false;
    }
    m_animations.Update();
    if (m_sequence == SEQUENCE_INTRO && g_audio)
    {
        m_introMusic = m_introMusic > 0.1f ? m_introMusic - 0.1f : 0.0f;
        g_audio->SetMusicVolume(static_cast<int>(m_introMusic));
    }
    const SSequenceEntry* entry = GetSequenceEntry(m_sequence);
    const bool loops = entry && entry->loops;
    if (!loops && m_animations.GetCurrentFrame(m_slot) >= m_animations.GetLength(m_slot))
    {
        // An ending that holds its last frame is over (the gates and the screens come
        // back) while that frame stays drawn under them: its tracks never step past
        // their ends, so the animation is left playing.
        const int ended = m_sequence;
        End(entry && entry->holds);
        if (ended == SEQUENCE_INTRO && g_audio)
            g_audio->SetMusicVolume(static_cast<int>(m_introMusic));
        m_flow.UpdateMusic();
        return;
    }
    if (!loops && HasTimeCome(GetScreenTime(), m_startTime) && m_flow.GetScreenId() != SEQUENCE_UNSKIPPABLE_SCREEN &&
        IsSkipAsked())
        Stop();
}

void CSequencePlayer::Draw()
{
    m_animations.Draw();
}
