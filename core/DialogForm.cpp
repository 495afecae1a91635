/*
 * Builds a set-up dialog's list of controls with sizes derived from their text and a fixed row
 * height, then lets ids find controls to read or change their checked and selected states. Each
 * adder goes through Add, which copies a filled control into the vector and returns a reference to
 * the stored element; the reference holds only until the next add may grow the vector, so extra
 * fields are set right away. Find never returns labels, so state changes reach only the controls
 * that have a state.
 */
#include "core/DialogForm.h"

namespace
{
// Room for a check mark or radio circle and the text beside it, in the dialog
// font's cells (12 x 16 pixels).
constexpr int CELL_WIDTH = 12;
// The height of a row, and also the room left for a check mark or radio circle.
constexpr int ROW_HEIGHT = 24;

int TextWidth(const char* text)
{
    // Counts bytes, so "Sound" is 5 x 12 = 60 pixels.
    int count = 0;
    while (text[count])
        ++count;
    return count * CELL_WIDTH;
}
} // namespace

CDialogForm::CDialogForm(const char* name, const char* caption, int width, int height)
    : m_name(name), m_caption(caption), m_width(width), m_height(height)
{
}

SDialogControl& CDialogForm::Add(EDialogControlKind kind, int id, int x, int y, int width, int height, const char* text)
{
    SDialogControl control;
    control.id = id;
    control.kind = kind;
    control.text = text;
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    m_controls.push_back(control);
    return m_controls.back();
}

SDialogControl& CDialogForm::AddLabel(int x, int y, const char* text)
{
    // Labels get id -1 and are skipped by Find.
    return Add(EDialogControlKind::Label, -1, x, y, TextWidth(text), ROW_HEIGHT, text);
}

SDialogControl& CDialogForm::AddButton(int id, int x, int y, int width, const char* text, const char* answer)
{
    // Buttons are 8 pixels taller than a row: 32.
    SDialogControl& control = Add(EDialogControlKind::Button, id, x, y, width, ROW_HEIGHT + 8, text);
    control.answer = answer;
    return control;
}

SDialogControl& CDialogForm::AddCheckBox(int id, int x, int y, const char* text)
{
    // The mark's room plus the text: "Music" is 24 + 60 = 84 pixels wide.
    return Add(EDialogControlKind::CheckBox, id, x, y, ROW_HEIGHT + TextWidth(text), ROW_HEIGHT, text);
}

SDialogControl& CDialogForm::AddRadioButton(int id, int group, int x, int y, const char* text)
{
    SDialogControl& control =
        Add(EDialogControlKind::RadioButton, id, x, y, ROW_HEIGHT + TextWidth(text), ROW_HEIGHT, text);
    control.group = group;
    return control;
}

SDialogControl& CDialogForm::AddComboBox(int id, int x, int y, int width, const std::vector<std::string>& items)
{
    SDialogControl& control = Add(EDialogControlKind::ComboBox, id, x, y, width, ROW_HEIGHT, "");
    control.items = items;
    return control;
}

SDialogControl* CDialogForm::Find(int id)
{
    for (SDialogControl& control : m_controls)
    {
        // With duplicate ids the first non-label control wins.
        if (control.id == id && control.kind != EDialogControlKind::Label)
            return &control;
    }
    return nullptr;
}

const SDialogControl* CDialogForm::Find(int id) const
{
    return const_cast<CDialogForm*>(this)->Find(id);
}

bool CDialogForm::IsChecked(int id) const
{
    const SDialogControl* control = Find(id);
    return control && control->checked;
}

void CDialogForm::SetChecked(int id, bool checked)
{
    SDialogControl* control = Find(id);
    if (!control)
        return;
    // The group is cleared, the control itself included, before it is set, so at most one of the
    // group stays checked; setting false clears only this control and may leave none checked.
    if (control->kind == EDialogControlKind::RadioButton && checked)
    {
        for (SDialogControl& other : m_controls)
        {
            if (other.kind == EDialogControlKind::RadioButton && other.group == control->group)
                other.checked = false;
        }
    }
    control->checked = checked;
}

int CDialogForm::GetSelection(int id) const
{
    const SDialogControl* control = Find(id);
    // -1 only when no control has the id; a control that is not a combo box gives its unused
    // selection, 0.
    return control ? control->selection : -1;
}

void CDialogForm::Select(int id, int index)
{
    SDialogControl* control = Find(id);
    // With no entries no index passes, so the selection stays as it was.
    if (control && control->kind == EDialogControlKind::ComboBox && index >= 0 &&
        index < static_cast<int>(control->items.size()))
        control->selection = index;
}
