/*
 * Sets up and applies the player's options. The constructor loads the key map, reports what of it
 * could not be used, hands it to the controls and then reads the live settings back. Apply pushes
 * the edited display settings, then the sound settings, each only when its changed flag is set.
 * ApplyDisplay falls back to the previous mode and re-reads the settings either way. The
 * destructor restores the player's music level.
 */
#include "frontend/options/Options.h"

#include "core/Console.h"
#include "core/PlayerFiles.h"
#include "frontend/files/UserFiles.h"
#include "frontend/clock/ScreenTime.h"
#include "frontend/options/FatalError.h"
#include "frontend/options/MusicOutput.h"
#include "platform/AudioSystem.h"
#include "platform/CoreInput.h"
#include "platform/Renderer.h"
#include "utility/source/QelFile.h"
#include "world/session/Controls.h"

// The track generator is seeded with the screen time at construction.
COptions::COptions(CControls& controls) : m_controls(controls), m_random(GetScreenTime())
{
    MakeDefaultMusicLists(m_lists);
    // The level the output holds now becomes the player's music level, before any fade changes it.
    m_musicLevel = GetMusic().GetVolume();
    // Pushed far ahead so that UpdateMusic does nothing until HoldMusic makes the next update due.
    m_nextUpdate = GetScreenTime() + NO_UPDATE_MS;

    // When the folder is not found the path stays empty, and SaveKeyMap then refuses to write.
    if (GetUserDataFolder(m_keyMapPath))
        m_keyMapPath += KEY_MAP_FILE;
    std::string reason;
    EFileRefusal refusal = EFileRefusal::None;
    const EKeyMapRead read = LoadKeyMapFile(m_keyMapPath.c_str(), g_input, m_keyMap, &reason, &refusal);
    // A refused file is reported first, then a damaged one. Lost bindings only get a console line,
    // since the keys and dead zone were still taken.
    if (refusal != EFileRefusal::None)
        ReportRefusedPlayerFile("The key map", m_keyMapPath, refusal, "the defaults stand in");
    else if (read == EKeyMapRead::DefaultsWhole)
        ReportUnreadPlayerFile("The key map", m_keyMapPath, reason, "the defaults stand in");
    else if (read == EKeyMapRead::DefaultBindings && g_console)
        g_console->Printf("The key map %s %s: the joystick's default bindings stand in", m_keyMapPath.c_str(),
                          reason.c_str());
    // Applied before ReadSettings, so the keys ReadSettings takes back from the controls are the
    // loaded ones.
    ApplyKeyMap();
    ReadSettings();
}

COptions::~COptions()
{
    GetMusic().SetVolume(m_musicLevel);
}

// ---- display and sound -------------------------------------------------------------

void COptions::ReadSettings()
{
    if (g_renderer)
    {
        const SDisplaySettings& display = g_renderer->GetSettings();
        // Only the width decides: any width other than 800 shows as 640 x 480.
        m_display.is800x600 = display.width == 800;
        m_display.fullScreen = display.fullScreen;
        m_display.hiQualityTextures = display.hiQualityTextures;
        m_display.colourBits = display.colourBits;
    }
    if (g_audio)
    {
        m_sound.disabled = g_audio->IsDisabled();
        m_sound.frequencyId = g_audio->GetOutputFrequencyId();
    }
    for (int i = 0; i < CControls::ACTION_COUNT; ++i)
        m_keyMap.keys[i] = m_controls.GetKey(i);
    // The joystick of the key map may have gone since.
    if (m_keyMap.joystick != SKeyMap::NO_JOYSTICK &&
        !DoBindingsFit(m_keyMap.bindings, CControls::JOYSTICK_ACTIONS, g_input, m_keyMap.joystick))
    {
        // A joystick that is still counted but does not fit (inactive, or too few buttons or
        // pairs) is kept with default bindings. It is dropped only when its index is beyond the
        // count or there is no input device.
        if (!g_input || m_keyMap.joystick >= g_input->GetJoystickCount())
            m_keyMap.joystick = SKeyMap::NO_JOYSTICK;
        m_keyMap.SetDefaultBindings();
        ApplyKeyMap();
    }
}

bool COptions::Apply()
{
    if (m_displayChanged && g_renderer)
    {
        // On this failure the sound changes are not applied, and the display flag stays set.
        if (!ApplyDisplay())
        {
            ReportFatalError("Error", DISPLAY_FAILURE);
            return false;
        }
        m_displayChanged = false;
        GetMusic().SetVolume(GetMusic().GetVolume());
    }
    if (m_soundChanged && g_audio)
    {
        // A failed restart only logs a line; the flag is cleared anyway, so nothing is retried
        // until the sound is changed again.
        if (!g_audio->ApplyOutputSettings(m_sound.disabled, m_sound.frequencyId) && g_console)
            g_console->Printf("The sound could not be started again");
        m_soundChanged = false;
    }
    return true;
}

// The new mode; when the renderer refuses it, the mode that ran before. What the
// renderer ends up with is read back, so the screen shows what is in effect.
bool COptions::ApplyDisplay()
{
    const SDisplaySettings previous = g_renderer->GetSettings();
    SDisplaySettings& pending = g_renderer->GetPendingSettings();
    // Starting from the running settings keeps every field the options screen does not edit.
    pending = previous;
    pending.width = m_display.is800x600 ? 800 : 640;
    pending.height = m_display.is800x600 ? 600 : 480;
    pending.fullScreen = m_display.fullScreen;
    pending.hiQualityTextures = m_display.hiQualityTextures;
    pending.colourBits = m_display.colourBits;
    bool reset = g_renderer->ResetDisplay();
    if (!reset)
    {
        if (g_console)
            g_console->Printf("The display could not be set up with the new options; the previous ones stay");
        // The previous mode is put back and tried again; the result of this second reset is what
        // Apply sees.
        g_renderer->GetPendingSettings() = previous;
        reset = g_renderer->ResetDisplay();
    }
    // Read back after either outcome, so the screen shows the mode in effect.
    ReadSettings();
    return reset;
}

// ---- key map -----------------------------------------------------------------------

void COptions::ApplyKeyMap()
{
    for (int i = 0; i < CControls::ACTION_COUNT; ++i)
        m_controls.SetKey(i, m_keyMap.keys[i]);
    m_controls.SetJoystick(m_keyMap.joystick);
    m_controls.SetDeadZoneStep(m_keyMap.deadZoneStep);
    for (int i = 0; i < CControls::JOYSTICK_ACTIONS; ++i)
        m_controls.SetBinding(i, m_keyMap.bindings[i]);
}

bool COptions::SaveKeyMap()
{
    if (m_keyMapPath.empty())
        return false;
    if (SaveKeyMapFile(m_keyMapPath.c_str(), m_keyMap))
        return true;
    if (g_console)
        g_console->Printf("The key map %s could not be written", m_keyMapPath.c_str());
    return false;
}
