/*
 * Drives the options page. Show reads the settings in effect from COptions, copies them into the
 * list buttons and turns Apply and Cancel off. HandleEvent treats left and right steps apart from
 * activations. A step on a display control or on the sound only marks that part as changed and
 * enables Apply and Cancel, while a step on a level control sets the levels at once. Apply reads
 * the lists back before COptions::Apply. Apply and Cancel both end by reading the settings again
 * and refilling the lists, so the lists then show what is in effect.
 */
#include "frontend/screens/OptionsScreen.h"

#include "frontend/flow/GameFlow.h"
#include "frontend/options/Options.h"
#include "platform/AudioSystem.h"
#include "presentation/gui/GuiListButton.h"
#include "world/game/Game.h"

namespace
{
// The settings in the order that activating one moves down.
constexpr int SETTINGS_ORDER[] = {COptionsScreen::RESOLUTION, COptionsScreen::FULL_SCREEN, COptionsScreen::TEXTURES,
                                  COptionsScreen::COLOUR,     COptionsScreen::SOUND,       COptionsScreen::EFFECTS,
                                  COptionsScreen::MUSIC};

// Steps on these controls mark the display as changed; the sound control is tested on its own
// because it marks the sound instead.
bool IsDisplayControl(int32_t id)
{
    return id == COptionsScreen::RESOLUTION || id == COptionsScreen::FULL_SCREEN || id == COptionsScreen::TEXTURES ||
           id == COptionsScreen::COLOUR;
}

// VOICE counts as a level even though Show hides it, so it is still filled and still set.
bool IsLevelControl(int32_t id)
{
    return id == COptionsScreen::EFFECTS || id == COptionsScreen::MUSIC || id == COptionsScreen::VOICE;
}
} // namespace

COptionsScreen::COptionsScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_OPTIONS, LAYOUT)
{
}

COptions& COptionsScreen::GetOptions() const
{
    return m_flow.GetOptions();
}

void COptionsScreen::Show()
{
    ShowPage();
    m_page.Focus(RESOLUTION);
    m_page.SetVisible(VOICE_LABEL, false);
    m_page.SetVisible(VOICE, false);
    m_flow.GetGame().ShowProceduralBackdrop(true);
    // The settings are read again before the lists are filled, so each visit starts from what is
    // in effect.
    GetOptions().ReadSettings();
    FillControls();
    // Nothing has been changed yet on entry.
    SetApplyEnabled(false);
    ArmInputGate();
}

// The front end's procedural backdrop shows only while the screen is current.
void COptionsScreen::Hide()
{
    CFrontEndScreen::Hide();
    m_flow.GetGame().ShowProceduralBackdrop(false);
}

int COptionsScreen::GetSelection(int controlId) const
{
    const CGuiListButton* list = m_page.FindList(controlId);
    // A list that is not on the page reads as 0, its first choice.
    return list ? list->GetSelection() : 0;
}

void COptionsScreen::SetSelection(int controlId, int selection)
{
    if (CGuiListButton* list = m_page.FindList(controlId))
        list->SetSelection(selection);
}

void COptionsScreen::FillControls()
{
    COptions& options = GetOptions();
    const SOptionsDisplay& display = options.GetDisplay();
    const SOptionsSound& sound = options.GetSound();
    SetSelection(RESOLUTION, display.is800x600 ? 1 : 0);
    SetSelection(FULL_SCREEN, display.fullScreen ? 1 : 0);
    SetSelection(TEXTURES, display.hiQualityTextures ? 1 : 0);
    SetSelection(COLOUR, display.colourBits == 32 ? 1 : 0);
    // Sound off is 0, otherwise the frequency id plus one: frequency id 2 shows as 3.
    SetSelection(SOUND, sound.disabled ? 0 : sound.frequencyId + 1);
    // Without an audio system the effects and voice levels show 0.
    SetSelection(EFFECTS, g_audio ? g_audio->GetFxVolume() : 0);
    // The player's level, not what a fade has made of it now.
    SetSelection(MUSIC, options.GetMusicLevel());
    SetSelection(VOICE, g_audio ? g_audio->GetVoiceVolume() : 0);
}

void COptionsScreen::ReadControls()
{
    SOptionsDisplay& display = GetOptions().GetDisplay();
    display.is800x600 = GetSelection(RESOLUTION) == 1;
    display.fullScreen = GetSelection(FULL_SCREEN) == 1;
    display.hiQualityTextures = GetSelection(TEXTURES) == 1;
    // Choice 1 gives 32 bits and any other choice gives 16, matching FillControls, which shows
    // every depth but 32 as 0.
    display.colourBits = GetSelection(COLOUR) == 1 ? 32 : 16;
    SOptionsSound& sound = GetOptions().GetSound();
    const int choice = GetSelection(SOUND);
    sound.disabled = choice == 0;
    // Choice 0 turns the sound off but keeps the previous frequency id; choice 3 gives frequency
    // id 2.
    if (choice > 0)
        sound.frequencyId = choice - 1;
}

void COptionsScreen::SetApplyEnabled(bool enabled)
{
    m_page.SetEnabled(APPLY, enabled);
    m_page.SetEnabled(CANCEL, enabled);
}

// The levels act at once; the music's is kept by the options, which fade to it.
void COptionsScreen::SetLevels()
{
    // The music level goes to the options even without an audio system; the effects and voice
    // levels do not.
    const int music = GetSelection(MUSIC);
    GetOptions().SetMusicLevel(music);
    if (!g_audio)
        return;
    g_audio->SetFxVolume(GetSelection(EFFECTS));
    g_audio->SetMusicVolume(music);
    g_audio->SetVoiceVolume(GetSelection(VOICE));
}

void COptionsScreen::ApplyChanges()
{
    COptions& options = GetOptions();
    if (!options.IsDisplayChanged() && !options.IsSoundChanged())
        return;
    // The lists are read only now, just before Apply hands the settings on; until then a step only
    // marks the change.
    ReadControls();
    if (!options.Apply())
    {
        // Neither the new display nor the previous one could be set up.
        m_flow.RequestQuit();
        return;
    }
    // After Apply the settings are read back, so the lists show the display that actually took
    // effect, which may be the previous one.
    options.ReadSettings();
    FillControls();
    SetApplyEnabled(false);
    // Apply and Cancel have just been turned off, so the focus moves to Back.
    m_page.Focus(BACK);
}

void COptionsScreen::CancelChanges()
{
    COptions& options = GetOptions();
    // Clearing both marks before reading discards every edit not yet applied.
    options.SetDisplayChanged(false);
    options.SetSoundChanged(false);
    options.ReadSettings();
    FillControls();
    SetApplyEnabled(false);
    m_page.Focus(BACK);
}

void COptionsScreen::FocusNext(int32_t controlId)
{
    // MUSIC is the last setting, so the focus goes to Apply when a change is pending and to
    // Controls otherwise.
    if (controlId == MUSIC)
    {
        m_page.Focus(m_page.IsEnabled(APPLY) ? APPLY : CONTROLS);
        return;
    }
    constexpr int count = static_cast<int>(sizeof(SETTINGS_ORDER) / sizeof(SETTINGS_ORDER[0]));
    // The loop stops one short of the end so that i + 1 stays in range; a control that is not in
    // the order, such as VOICE, moves nothing.
    for (int i = 0; i + 1 < count; ++i)
        if (SETTINGS_ORDER[i] == controlId)
            m_page.Focus(SETTINGS_ORDER[i + 1]);
}

void COptionsScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    if (event == GUI_EVENT_ACTION)
    {
        // Only left and right steps change a setting; every other action ends here once the back
        // check has run.
        if (FocusBackOnBackAction(event, value, BACK) || (value != GUI_ACTION_LEFT && value != GUI_ACTION_RIGHT))
            return;
        if (IsDisplayControl(controlId) || controlId == SOUND)
        {
            if (controlId == SOUND)
                GetOptions().SetSoundChanged(true);
            else
                GetOptions().SetDisplayChanged(true);
            SetApplyEnabled(true);
        }
        else if (IsLevelControl(controlId))
            SetLevels();
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    switch (controlId)
    {
    case BACK:
        HidePage();
        // Only Back turns the backdrop off here; going to the controls screen leaves it showing.
        m_flow.GetGame().ShowProceduralBackdrop(false);
        m_flow.SetScreen(SCREEN_MAIN_MENU);
        break;
    case CONTROLS:
        HidePage();
        m_flow.SetScreen(SCREEN_CONTROLS);
        break;
    case APPLY:
        ApplyChanges();
        break;
    case CANCEL:
        CancelChanges();
        break;
    default:
        // Activating any setting moves the focus down the order.
        FocusNext(controlId);
        break;
    }
}
