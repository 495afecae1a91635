/*
 * The edit box keeps its text as a fixed run of m_maxLength characters padded with spaces and
 * ended by a zero, with a cursor from 0 to m_maxLength. Taking the focus saves a backup and sets
 * the game keyboard flag off. Typed characters overwrite at the cursor in upper case. Enter or
 * select completes; Escape or back restores the backup. Either way the focus moves to the named
 * control, the keyboard flag is set back on, and an event is raised last.
 */
#include "presentation/gui/GuiEditBox.h"

#include "core/TextRoutines.h"
#include "platform/InputRing.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiDraw.h"
#include "presentation/gui/GuiManager.h"

#include <algorithm>
#include <cstring>

CGuiEditBox::CGuiEditBox(const SGuiEditBoxDesc& desc)
    : m_maxLength(std::clamp(desc.maxLength, 1, MAX_LENGTH)), m_completedFocusId(desc.completedFocusId),
      m_cancelledFocusId(desc.cancelledFocusId), m_fontId(desc.fontId), m_bordered(desc.bordered),
      m_alphaTest(desc.alphaTest), m_alphaBlend(desc.alphaBlend)
{
    SetFromDesc(desc);
    SetText("");
    // Until the first focus, Cancel puts back this blank text.
    std::memcpy(m_backup, m_text, sizeof(m_text));
}

void CGuiEditBox::SetText(const char* text)
{
    if (!text)
        text = "";
    // Longer text is cut, so with maxLength 4 "PILOT" is kept as "PILO"; shorter text is padded
    // with spaces to the full length.
    size_t length = std::min(std::strlen(text), size_t(m_maxLength));
    std::memcpy(m_text, text, length);
    std::memset(m_text + length, ' ', size_t(m_maxLength) - length);
    m_text[m_maxLength] = '\0';
    // Keeps the cursor from passing the end of the run.
    m_cursor = std::min(m_cursor, m_maxLength);
}

void CGuiEditBox::SetTextWide(const char16_t* text)
{
    // One byte per character plus the zero, the most SetText can keep.
    char narrow[MAX_LENGTH + 1];
    NarrowText(text ? text : u"", narrow, sizeof(narrow));
    SetText(narrow);
}

void CGuiEditBox::GetText(char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return;
    // Pad spaces are copied too; with size 4 and maxLength 8 the buffer gets the first 3
    // characters.
    const size_t length = std::min(size - 1, size_t(m_maxLength));
    std::memcpy(buffer, m_text, length);
    buffer[length] = '\0';
}

void CGuiEditBox::PlayIncDec() const
{
    if (m_manager)
        PlayGuiSound(m_manager->GetDefaultSound(CGuiManager::SOUND_INCDEC));
}

bool CGuiEditBox::FocusControl(int controlId)
{
    if (controlId < 0 || !m_manager)
        return false;
    const int handle = m_manager->FindControlNear(*this, controlId);
    // False when the id is negative, no control with it is found, or that control does not take
    // the focus.
    return handle >= 0 && m_manager->SetFocus(handle);
}

void CGuiEditBox::Complete()
{
    CGuiManager* manager = m_manager;
    FocusControl(m_completedFocusId);
    // The flag is set back on here as well, so the keyboard is given back even when no
    // completed-focus control takes over.
    manager->SetGameKeyboardFlag(true);
    PlayGuiSound(manager->GetDefaultSound(CGuiManager::SOUND_SELECT));
    RaiseEvent(GUI_EVENT_ACTIVATED, 0);
}

void CGuiEditBox::Cancel()
{
    CGuiManager* manager = m_manager;
    // Puts back the text saved when the focus was taken, before the focus moves on.
    std::memcpy(m_text, m_backup, sizeof(m_text));
    PlayGuiSound(manager->GetDefaultSound(CGuiManager::SOUND_BACKOUT));
    FocusControl(m_cancelledFocusId);
    manager->SetGameKeyboardFlag(true);
    RaiseEvent(GUI_EVENT_EDIT_CANCELLED, 0);
}

int CGuiEditBox::GetTextEnd() const
{
    int end = m_maxLength;
    // Counts back over pad spaces: "AB   " gives 2, so End lands after the B.
    while (end > 0 && m_text[end - 1] == ' ')
        --end;
    return end;
}

void CGuiEditBox::CharInput(uint32_t code)
{
    if (!m_manager)
        return;
    switch (code)
    {
    case 8: // backspace
        if (m_cursor > 0)
        {
            // The characters after the cursor shift left one place and the last place is padded:
            // "ABC  " with the cursor at 2 becomes "AC   " with the cursor at 1.
            std::memmove(m_text + m_cursor - 1, m_text + m_cursor, size_t(m_maxLength - m_cursor));
            m_text[m_maxLength - 1] = ' ';
            --m_cursor;
        }
        PlayIncDec();
        return;
    case KEY_RING_DELETE:
        if (m_cursor < m_maxLength)
        {
            // Removes the character under the cursor the same way, and the cursor does not move.
            std::memmove(m_text + m_cursor, m_text + m_cursor + 1, size_t(m_maxLength - m_cursor - 1));
            m_text[m_maxLength - 1] = ' ';
        }
        PlayIncDec();
        return;
    case KEY_RING_LEFT:
        m_cursor = std::max(0, m_cursor - 1);
        PlayIncDec();
        return;
    case KEY_RING_RIGHT:
        m_cursor = std::min(m_maxLength, m_cursor + 1);
        PlayIncDec();
        return;
    // Home goes to the first place, End after the text (a name offered in the box, so
    // that Backspace takes it back letter by letter).
    case KEY_RING_HOME:
        m_cursor = 0;
        PlayIncDec();
        return;
    case KEY_RING_END:
        m_cursor = GetTextEnd();
        PlayIncDec();
        return;
    case KEY_RING_UP:
    case KEY_RING_DOWN:
    {
        const int action = code == KEY_RING_UP ? GUI_ACTION_UP : GUI_ACTION_DOWN;
        CGuiManager* manager = m_manager;
        // The repeat restarts only when the focus actually moved; event 1 is raised either way.
        if (Navigate(action))
            manager->RestartActionRepeat(action);
        RaiseEvent(GUI_EVENT_ACTIVATED, 0);
        return;
    }
    // Enter and Escape: the action the same press makes once the box lets the keyboard
    // go must not act again on the control the focus moves to.
    case 13:
        m_manager->RestartActionRepeat(GUI_ACTION_SELECT);
        Complete();
        return;
    case 27:
        m_manager->RestartActionRepeat(GUI_ACTION_BACK);
        Cancel();
        return;
    default:
        break;
    }
    // Control codes would cut the text short or show nothing; wider codes have no
    // 8-bit form.
    if (code < 32 || code > 255)
        return;
    // At the last place typing stops; characters are overwritten, never pushed along.
    if (m_cursor < m_maxLength)
    {
        char c = char(code);
        // Only the ASCII lower-case letters are raised; other codes are stored as they come.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        m_text[m_cursor++] = c;
    }
    PlayIncDec();
}

void CGuiEditBox::Action(int code)
{
    if (!m_manager)
        return;
    switch (code)
    {
    case GUI_ACTION_SELECT:
    case GUI_ACTION_SELECT_2:
        Complete();
        break;
    case GUI_ACTION_BACK:
        Cancel();
        break;
    case GUI_ACTION_LEFT:
        // Left and right go through CharInput, so they move the cursor with the same sound as the
        // arrow keys.
        CharInput(KEY_RING_LEFT);
        break;
    case GUI_ACTION_RIGHT:
        CharInput(KEY_RING_RIGHT);
        break;
    default:
        break;
    }
}

bool CGuiEditBox::TakeFocus()
{
    // A hidden box refuses the focus.
    if (!m_visible || !m_manager)
        return false;
    m_focused = true;
    m_manager->SetGameKeyboardFlag(false);
    // This copy is what Cancel puts back.
    std::memcpy(m_backup, m_text, sizeof(m_text));
    // Each use starts at the first place, not where the last one left off.
    m_cursor = 0;
    return true;
}

void CGuiEditBox::LoseFocus()
{
    m_focused = false;
    if (m_manager)
        m_manager->SetGameKeyboardFlag(true);
}

bool CGuiEditBox::Draw(float z)
{
    if (!m_visible || !m_manager)
        return true;
    const uint32_t colour = GetControlColour(m_enabled);
    const CFont& font = m_manager->GetFontOrSystem(m_fontId);
    const SGuiSkin& skin = m_manager->GetSkin();
    const SGuiRect rect = GetScreenRect();
    bool drawn = true;
    int textX = rect.x, textY = rect.y;
    if (m_bordered)
    {
        // The frame is as wide as the widest text that fits.
        const SGuiRect frame{rect.x, rect.y, font.GetGlyphAdvance(u'W') * m_maxLength + 2 * skin.buttonBorderWidth,
                             font.GetGlyphHeight(u'W') + 2 * skin.buttonBorderHeight};
        drawn = m_manager->DrawFrame(frame, GetWindowFramePieces(0), skin.buttonBorderWidth, skin.buttonBorderHeight,
                                     colour, z, true, m_alphaBlend, m_alphaTest);
        if (m_enabled && m_focused)
            drawn = m_manager->DrawFrameGlow(frame, GetWindowFramePieces(0), skin.buttonBorderWidth,
                                             skin.buttonBorderHeight, z, true) &&
                    drawn;
        textX += skin.buttonBorderWidth;
        textY += skin.buttonBorderHeight;
    }
    // Drawn with its pad spaces, for the full m_maxLength characters.
    font.DrawText(float(textX), float(textY), z, m_text, colour, m_maxLength);
    if (m_enabled && m_focused)
    {
        int before = 0;
        // The cursor's x is the sum of the advances of the characters before it.
        for (int i = 0; i < m_cursor; ++i)
            before += font.GetGlyphAdvance(char16_t(uint8_t(m_text[i])));
        // At the end of the run the bar takes the width of a space.
        const char16_t at = m_cursor < m_maxLength ? char16_t(uint8_t(m_text[m_cursor])) : u' ';
        CRenderer& renderer = m_manager->GetRenderer();
        const float sx = renderer.GetVirtualScaleX(), sy = renderer.GetVirtualScaleY();
        // The bar lies just under the text line, as wide as the character under the cursor, and 2
        // screen pixels tall, since DrawGuiBar takes screen pixels.
        DrawGuiBar(renderer, float(textX + before) * sx, float(textY + font.GetGlyphHeight(u'W')) * sy,
                   float(font.GetGlyphAdvance(at)) * sx, 2.0f, m_manager->GetHighlightColour());
    }
    return drawn;
}
