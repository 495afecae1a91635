/*
 * Wraps one GUI layout loaded through g_gui. The object keeps the control handles the layout
 * produced, finds controls by id among them, and reads or sets visibility, enabled state, focus
 * and text, choosing the control class by its reported type. Each access goes through Find, so a
 * missing GUI or an unknown id turns setters into no-ops and getters into defaults. The two lookup
 * helpers turn string-table ids or keys into text, giving an empty string on any miss.
 */
#include "frontend/layouts/ScreenLayout.h"

#include "core/StringTable.h"
#include "presentation/gui/GuiButton.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiEditBox.h"
#include "presentation/gui/GuiListButton.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiTextBox.h"

std::u16string LookUpText(uint32_t stringId)
{
    const CWString* text = nullptr;
    // A missing table, an unknown id or a null text all give an empty string.
    if (!g_stringTable || !g_stringTable->GetText(stringId, text) || !text)
        return std::u16string();
    return std::u16string(text->GetText());
}

std::u16string LookUpKeyedText(const char16_t* key)
{
    uint32_t id = 0;
    // Failing to find the key gives an empty string; otherwise the lookup goes through the id.
    if (!g_stringTable || !g_stringTable->FindIdW(key, id))
        return std::u16string();
    return LookUpText(id);
}

bool CScreenLayout::Load(const char* file, int32_t owner)
{
    // The previous layout is always torn down first; without a GUI the result is false with no
    // handles kept.
    Destroy();
    return g_gui && g_gui->LoadLayout(file, owner, &m_handles);
}

void CScreenLayout::Destroy()
{
    if (g_gui)
        for (int handle : m_handles)
        {
            CGuiControl* control = g_gui->GetControl(handle);
            // Only controls without a parent are destroyed here; handles of child controls are
            // simply dropped from the list.
            if (control && !control->GetParent())
                g_gui->DestroyControl(handle);
        }
    m_handles.clear();
}

int CScreenLayout::FindHandle(int controlId) const
{
    // Without a GUI the handle is −1; callers treat any negative handle as not found.
    return g_gui ? g_gui->FindControlInLayout(m_handles, controlId) : -1;
}

CGuiControl* CScreenLayout::Find(int controlId) const
{
    const int handle = FindHandle(controlId);
    // A handle of 0 or more can only come from FindHandle with g_gui present, so g_gui is not null
    // here.
    return handle >= 0 ? g_gui->GetControl(handle) : nullptr;
}

CGuiListButton* CScreenLayout::FindList(int controlId) const
{
    CGuiControl* control = Find(controlId);
    // The type is checked before the cast; a control of any other type gives null.
    return control && control->GetType() == GUI_TYPE_LIST_BUTTON ? static_cast<CGuiListButton*>(control) : nullptr;
}

void CScreenLayout::SetVisible(int controlId, bool visible) const
{
    if (CGuiControl* control = Find(controlId))
        control->SetVisible(visible);
}

void CScreenLayout::SetEnabled(int controlId, bool enabled) const
{
    if (CGuiControl* control = Find(controlId))
        control->SetEnabled(enabled);
}

bool CScreenLayout::IsVisible(int controlId) const
{
    CGuiControl* control = Find(controlId);
    return control && control->IsVisible();
}

bool CScreenLayout::IsEnabled(int controlId) const
{
    CGuiControl* control = Find(controlId);
    return control && control->IsEnabled();
}

bool CScreenLayout::Focus(int controlId) const
{
    const int handle = FindHandle(controlId);
    // An unknown id gives false without touching focus.
    return handle >= 0 && g_gui->SetFocus(handle);
}

void CScreenLayout::SetText(int controlId, const std::u16string& text) const
{
    CGuiControl* control = Find(controlId);
    if (!control)
        return;
    // Only these four control types take text; any other type is left unchanged.
    switch (control->GetType())
    {
    case GUI_TYPE_BUTTON:
        static_cast<CGuiButton*>(control)->SetCaptionWide(text.c_str());
        break;
    case GUI_TYPE_STATIC_TEXT:
        static_cast<CGuiStaticText*>(control)->SetTextWide(text.c_str());
        break;
    case GUI_TYPE_TEXT_BOX:
        static_cast<CGuiTextBox*>(control)->SetTextWide(text.c_str());
        break;
    case GUI_TYPE_EDIT_BOX:
        static_cast<CGuiEditBox*>(control)->SetTextWide(text.c_str());
        break;
    default:
        break;
    }
}

// By id, the text follows the string table (and the pilot's name) as the control's
// own texts do.
void CScreenLayout::SetTextById(int controlId, uint32_t stringId) const
{
    CGuiControl* control = Find(controlId);
    if (!control)
        return;
    switch (control->GetType())
    {
    case GUI_TYPE_BUTTON:
        static_cast<CGuiButton*>(control)->SetCaptionById(stringId);
        break;
    case GUI_TYPE_STATIC_TEXT:
        static_cast<CGuiStaticText*>(control)->SetTextById(stringId);
        break;
    case GUI_TYPE_TEXT_BOX:
        static_cast<CGuiTextBox*>(control)->SetTextById(stringId);
        break;
    default:
        // Other types, edit boxes among them, get the text looked up once, so it does not follow
        // later changes to the string table.
        SetText(controlId, LookUpText(stringId));
        break;
    }
}

std::u16string CScreenLayout::GetText(int controlId) const
{
    CGuiControl* control = Find(controlId);
    if (!control)
        return std::u16string();
    // Only buttons and static texts report their text; every other type gives an empty string.
    switch (control->GetType())
    {
    case GUI_TYPE_BUTTON:
        return static_cast<CGuiButton*>(control)->GetCaption();
    case GUI_TYPE_STATIC_TEXT:
        return static_cast<CGuiStaticText*>(control)->GetText();
    default:
        return std::u16string();
    }
}

std::string CScreenLayout::GetEditText(int controlId, size_t size) const
{
    CGuiControl* control = Find(controlId);
    if (!control || control->GetType() != GUI_TYPE_EDIT_BOX || size == 0)
        return std::string();
    // The edit box writes into a buffer of size chars, which is then cut at the first NUL. With
    // size 32 and "Ace", the result has length 3. A size of 0 returns empty before any buffer is
    // made.
    std::string text(size, '\0');
    static_cast<CGuiEditBox*>(control)->GetText(&text[0], size);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

int CScreenLayout::GetEditCursor(int controlId) const
{
    CGuiControl* control = Find(controlId);
    // −1 means the id names no edit box.
    if (!control || control->GetType() != GUI_TYPE_EDIT_BOX)
        return -1;
    return static_cast<CGuiEditBox*>(control)->GetCursor();
}
