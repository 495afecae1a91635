/*
 * Push controls share their input handling and pressed look here. Click and Action call Press,
 * which stamps the frame time that IsPressed and GetDrawColour read back, and they raise the event
 * last. The button adds its caption, its own select and back samples, and a skinned frame with the
 * caption centred vertically inside the borders.
 */
#include "presentation/gui/GuiButton.h"

#include "presentation/gui/GuiDraw.h"
#include "presentation/gui/GuiManager.h"

// ---- what buttons and image buttons share -----------------------------------------

int CGuiPushControl::GetSelectSample() const
{
    // No manager means no sound, reported as -1.
    return m_manager ? m_manager->GetDefaultSound(CGuiManager::SOUND_SELECT) : -1;
}

int CGuiPushControl::GetBackoutSample() const
{
    return m_manager ? m_manager->GetDefaultSound(CGuiManager::SOUND_BACKOUT) : -1;
}

bool CGuiPushControl::IsPressed() const
{
    if (!m_pressed)
        return false;
    // The difference of frame times is unsigned: pressed at 1000, the look holds at 1349 and ends
    // at 1350. Without a manager there is no clock, so it stays pressed.
    return m_sticks || !m_manager || m_manager->GetFrameTime() - m_pressTime < PRESSED_LOOK_MS;
}

void CGuiPushControl::Press()
{
    // A sticking control turns over; any other is pressed again, which restarts its 350 ms.
    m_pressed = m_sticks ? !m_pressed : true;
    m_pressTime = m_manager ? m_manager->GetFrameTime() : 0;
}

bool CGuiPushControl::Click(bool sound)
{
    if (!m_visible || !m_enabled || !m_parent || !m_manager)
        return false;
    // Focus and press come before the event, so its handler already sees this control focused and
    // pressed.
    m_manager->SetFocus(m_handle);
    Press();
    if (sound)
        PlayGuiSound(GetSelectSample());
    RaiseEvent(GUI_EVENT_ACTIVATED, 0);
    return true;
}

void CGuiPushControl::Action(int code)
{
    if (!m_manager)
        return;
    switch (code)
    {
    case GUI_ACTION_SELECT:
    case GUI_ACTION_SELECT_2:
        Press();
        PlayGuiSound(GetSelectSample());
        RaiseEvent(GUI_EVENT_ACTIVATED, 0);
        break;
    case GUI_ACTION_BACK:
        PlayGuiSound(GetBackoutSample());
        RaiseEvent(GUI_EVENT_ACTION, code);
        break;
    case GUI_ACTION_UP:
    case GUI_ACTION_DOWN:
    case GUI_ACTION_LEFT:
    case GUI_ACTION_RIGHT:
        // The event goes out with the direction's code whether or not the focus moved.
        Navigate(code);
        RaiseEvent(GUI_EVENT_ACTION, code);
        break;
    default:
        break;
    }
}

uint32_t CGuiPushControl::GetDrawColour() const
{
    if (m_enabled && IsPressed())
        return m_focused ? GUI_COLOUR_WHITE : GUI_COLOUR_NORMAL;
    return GetControlColour(m_enabled);
}

// ---- button -----------------------------------------------------------------------

CGuiButton::CGuiButton(const SGuiButtonDesc& desc)
    : CGuiPushControl(desc.sticky), m_caption(desc.caption), m_fontId(desc.fontId), m_centred(desc.centered),
      m_alphaTest(desc.alphaTest), m_alphaBlend(desc.alphaBlend), m_selectName(desc.selectEffect),
      m_backoutName(desc.backoutEffect)
{
    SetFromDesc(desc);
}

bool CGuiButton::Initialise()
{
    m_select.Load(m_selectName);
    m_backout.Load(m_backoutName);
    return true;
}

void CGuiButton::RefreshStrings()
{
    m_caption.Refresh();
}

void CGuiButton::ResolveSounds()
{
    m_select.Resolve();
    m_backout.Resolve();
}

int CGuiButton::GetSelectSample() const
{
    // The base's default is handed to the sample to fall back on.
    return m_select.Get(CGuiPushControl::GetSelectSample());
}

int CGuiButton::GetBackoutSample() const
{
    return m_backout.Get(CGuiPushControl::GetBackoutSample());
}

bool CGuiButton::PointerClick(const SGuiPoint&)
{
    return Click(true);
}

void CGuiButton::OnFocusGained()
{
    RaiseEvent(GUI_EVENT_FOCUS_GAINED, 0);
}

bool CGuiButton::Draw(float z)
{
    if (!m_visible || !m_manager)
        return true;
    const uint32_t colour = GetDrawColour();
    const SGuiSkin& skin = m_manager->GetSkin();
    const SGuiRect rect = GetScreenRect();
    const int bw = skin.buttonBorderWidth, bh = skin.buttonBorderHeight;
    bool drawn =
        m_manager->DrawFrame(rect, GetWindowFramePieces(0), bw, bh, colour, z, true, m_alphaBlend, m_alphaTest);
    if (ShowsFocusGlow())
        drawn = m_manager->DrawFrameGlow(rect, GetWindowFramePieces(0), bw, bh, z, true) && drawn;
    const CFont& font = m_manager->GetFontOrSystem(m_fontId);
    const std::u16string& caption = m_caption.Get();
    // Centres the glyph height of 'a' inside the borders: y 100, h 40, border 6 and height 12 give
    // 100 + 6 + (40 - 12 - 12) / 2 = 114.
    const int textY = rect.y + bh + (rect.h - 2 * bh - font.GetGlyphHeight(u'a')) / 2;
    const int textX = m_centred ? rect.x + (rect.w - font.MeasureTextWide(caption.c_str())) / 2 : rect.x + bw;
    font.DrawDataTextWide(float(textX), float(textY), z, caption.c_str(), colour);
    // Reports the frame and glow only; the caption's drawing does not count.
    return drawn;
}
