/*
 * Shows one choice at a time between two arrows. The choices are either stored texts or the
 * integers of a range, made when asked for. Keys arrive through Action and mouse clicks through
 * PointerClick. Both send left and right to Step, which moves m_selection and plays the inc/dec
 * sound; up and down go to NavigateList, and select goes to the activation event. Draw places the
 * arrows with the same GetArrows rectangles that hit testing uses, so what is clicked matches what
 * is shown. Adding a text drops a number range, and setting a range drops the texts, so the two
 * kinds never mix.
 */
#include "presentation/gui/GuiListButton.h"

#include "core/DataTree.h"
#include "presentation/gui/GuiDraw.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiText.h"

#include <climits>

// A description can carry both texts and a number range; the texts are still copied, but
// GetOptionCount ignores them while the range is on.
CGuiListButton::CGuiListButton(const SGuiListButtonDesc& desc)
    : m_options(desc.options.begin(), desc.options.end()), m_numberRange(desc.numberRange), m_rangeLow(desc.rangeLow),
      m_rangeHigh(desc.rangeHigh), m_bordered(desc.bordered), m_centred(desc.centered), m_wrapAround(desc.wrapAround),
      m_alphaTest(desc.alphaTest), m_alphaBlend(desc.alphaBlend), m_fontId(desc.fontId)
{
    SetFromDesc(desc);
}

void CGuiListButton::RefreshStrings()
{
    // Only stored texts need refreshing; range options are built anew on each GetOptionText call.
    for (CGuiShownText& option : m_options)
        option.Refresh();
}

int CGuiListButton::GetOptionCount() const
{
    if (!m_numberRange)
        return int(m_options.size());
    // Done in 64 bits so extreme ranges cannot overflow. For example, low -2147483648 and high
    // 2147483647 give 4294967296, which is clamped to INT_MAX, while low 5 and high 3 give -1 and
    // so no options.
    const int64_t count = int64_t(m_rangeHigh) - int64_t(m_rangeLow) + 1;
    return count <= 0 ? 0 : int(count > INT_MAX ? INT_MAX : count);
}

std::u16string CGuiListButton::GetOptionText(int n) const
{
    // This also covers a list with no options, where every index gives an empty string.
    if (n < 0 || n >= GetOptionCount())
        return std::u16string();
    if (!m_numberRange)
        return m_options[size_t(n)].Get();
    // Option n of a range is low + n, summed in 64 bits; for example, low -3 and n 2 give "-1".
    return WidenToU16(std::to_string(int64_t(m_rangeLow) + n).c_str());
}

void CGuiListButton::ClearOptions()
{
    m_options.clear();
    m_numberRange = false;
    // Going back to 0 keeps the selection valid for whatever options are added next.
    m_selection = 0;
}

void CGuiListButton::AddOption(const char* text)
{
    // A null text becomes an empty option rather than being skipped, so option indices still match
    // the order of the calls.
    AddOptionWide(WidenToU16(text ? text : "").c_str());
}

void CGuiListButton::AddOptionWide(const char16_t* text)
{
    // Without dropping the range first, the new text would be hidden, because the count would
    // still come from the range.
    if (m_numberRange)
        ClearOptions();
    m_options.emplace_back();
    m_options.back().SetWide(text);
}

void CGuiListButton::AddOptionById(uint32_t id)
{
    if (m_numberRange)
        ClearOptions();
    m_options.emplace_back();
    m_options.back().SetById(id);
}

void CGuiListButton::SetNumberRange(int32_t low, int32_t high)
{
    // ClearOptions also turns the range flag off, so the flag and bounds must be set after it.
    ClearOptions();
    m_numberRange = true;
    m_rangeLow = low;
    m_rangeHigh = high;
}

void CGuiListButton::SetSelection(int n)
{
    if (n >= 0 && n < GetOptionCount())
        m_selection = n;
}

void CGuiListButton::Step(int code)
{
    // With 3 options and wrap-around on, left from 0 goes to 2 and right from 2 goes to 0. With it
    // off, left at 0 and right at 2 leave the selection alone.
    const int count = GetOptionCount();
    if (count > 0)
    {
        const int before = m_selection;
        if (code == GUI_ACTION_LEFT && (m_wrapAround || m_selection > 0))
            m_selection = m_selection > 0 ? m_selection - 1 : count - 1;
        else if (code == GUI_ACTION_RIGHT && m_wrapAround)
            m_selection = m_selection < count - 1 ? m_selection + 1 : 0;
        else if (code == GUI_ACTION_RIGHT && m_selection < count - 1)
            ++m_selection;
        // Left moves (and sounds) whenever it may; right only sounds when it moved.
        const bool sounds = code == GUI_ACTION_LEFT ? (m_wrapAround || before > 0) : m_selection != before;
        if (sounds && m_manager)
            PlayGuiSound(m_manager->GetDefaultSound(CGuiManager::SOUND_INCDEC));
    }
    // Raised even with no options or no movement, so listeners see every left or right press.
    RaiseEvent(GUI_EVENT_ACTION, code);
}

void CGuiListButton::NavigateList(int code)
{
    // The manager is used unchecked here because this is reached only through Action, which
    // returns first when there is no manager.
    const int link = GetLink(code);
    CGuiManager* manager = m_manager;
    // The no-target event fires only when the link's id matches some control but no enabled
    // control can be reached along the links. An id that matches nothing raises no event.
    if (link >= 0 && manager->FindControlNear(*this, link) >= 0 && manager->FindNavigationTarget(*this, link, code) < 0)
        RaiseEvent(code == GUI_ACTION_UP ? GUI_EVENT_UP_NO_TARGET : GUI_EVENT_DOWN_NO_TARGET, link);
    Navigate(code);
    RaiseEvent(GUI_EVENT_ACTION, code);
}

bool CGuiListButton::RepeatsAction(int code) const
{
    // Only the two stepping actions report true; every other code reports false.
    return code == GUI_ACTION_LEFT || code == GUI_ACTION_RIGHT;
}

void CGuiListButton::Action(int code)
{
    if (!m_manager)
        return;
    switch (code)
    {
    // Both select codes activate with value 0, the same as a click between the arrows.
    case GUI_ACTION_SELECT:
    case GUI_ACTION_SELECT_2:
        PlayGuiSound(m_manager->GetDefaultSound(CGuiManager::SOUND_SELECT));
        RaiseEvent(GUI_EVENT_ACTIVATED, 0);
        break;
    case GUI_ACTION_BACK:
        PlayGuiSound(m_manager->GetDefaultSound(CGuiManager::SOUND_BACKOUT));
        // Back reports its code through the ordinary action event after the back-out sound.
        RaiseEvent(GUI_EVENT_ACTION, code);
        break;
    case GUI_ACTION_LEFT:
    case GUI_ACTION_RIGHT:
        Step(code);
        break;
    case GUI_ACTION_UP:
    case GUI_ACTION_DOWN:
        NavigateList(code);
        break;
    default:
        break;
    }
}

void CGuiListButton::GetArrows(SGuiRect& left, SGuiRect& right) const
{
    // When bordered, the arrows sit inside the border. For example, a 200x40 rect at (10,10) with
    // a 8x6 border and arrows 24 wide gives left (18,16,24,28) and right (178,16,24,28).
    SGuiRect rect = GetScreenRect();
    const SGuiSkin& skin = m_manager->GetSkin();
    if (m_bordered)
        rect = SGuiRect{rect.x + skin.buttonBorderWidth, rect.y + skin.buttonBorderHeight,
                        rect.w - 2 * skin.buttonBorderWidth, rect.h - 2 * skin.buttonBorderHeight};
    const int arrow = skin.listButtonArrowWidth;
    left = SGuiRect{rect.x, rect.y, arrow, rect.h};
    right = SGuiRect{rect.x + rect.w - arrow, rect.y, arrow, rect.h};
}

bool CGuiListButton::PointerClick(const SGuiPoint& point)
{
    if (!m_visible || !m_enabled || !m_manager)
        return false;
    SGuiRect left, right;
    GetArrows(left, right);
    // A point in neither arrow activates the control, and the click counts as taken in every case.
    if (left.Contains(point))
        Step(GUI_ACTION_LEFT);
    else if (right.Contains(point))
        Step(GUI_ACTION_RIGHT);
    else
    {
        PlayGuiSound(m_manager->GetDefaultSound(CGuiManager::SOUND_SELECT));
        RaiseEvent(GUI_EVENT_ACTIVATED, 0);
    }
    return true;
}

bool CGuiListButton::Draw(float z)
{
    // An invisible control counts as successfully drawn.
    if (!m_visible || !m_manager)
        return true;
    const uint32_t colour = GetControlColour(m_enabled);
    const bool glow = m_enabled && m_focused;
    const SGuiSkin& skin = m_manager->GetSkin();
    const SGuiRect rect = GetScreenRect();
    bool drawn = true;
    // Each result is and-ed after its call, so one failed piece is reported without skipping the
    // pieces drawn after it.
    if (m_bordered)
        drawn = m_manager->DrawFrame(rect, GetWindowFramePieces(0), skin.buttonBorderWidth, skin.buttonBorderHeight,
                                     colour, z, true, m_alphaBlend, m_alphaTest);
    if (m_bordered && glow)
        drawn = m_manager->DrawFrameGlow(rect, GetWindowFramePieces(0), skin.buttonBorderWidth, skin.buttonBorderHeight,
                                         z, true) &&
                drawn;
    SGuiRect left, right;
    GetArrows(left, right);
    drawn = m_manager->DrawSkinPiece(left, GUI_PIECE_LIST_LEFT_ARROW, colour, z, true, false) && drawn;
    drawn = m_manager->DrawSkinPiece(right, GUI_PIECE_LIST_RIGHT_ARROW, colour, z, true, false) && drawn;
    // The glow is added only while the control is both enabled and focused.
    if (glow)
    {
        drawn = m_manager->DrawSkinPieceGlow(left, GUI_PIECE_LIST_LEFT_ARROW, z) && drawn;
        drawn = m_manager->DrawSkinPieceGlow(right, GUI_PIECE_LIST_RIGHT_ARROW, z) && drawn;
    }
    // With no options, only the frame and arrows are drawn.
    if (GetOptionCount() == 0)
        return drawn;
    const std::u16string text = GetOptionText(m_selection);
    const CFont& font = m_manager->GetFontOrSystem(m_fontId);
    // The text is centred vertically on the glyph height of 'a' within the arrow's height.
    const int textY = left.y + (left.h - font.GetGlyphHeight(u'a')) / 2;
    const int inner = right.x + right.w - left.x;
    // The inner width runs from the left arrow's left edge to the right arrow's right edge.
    // Centred, an inner width of 184 and text 60 wide start the text 62 past left.x; otherwise the
    // text starts just past the left arrow.
    const int textX = m_centred ? left.x + (inner - font.MeasureTextWide(text.c_str())) / 2 : left.x + left.w;
    font.DrawDataTextWide(float(textX), float(textY), z, text.c_str(), colour);
    return drawn;
}
