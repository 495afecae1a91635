/*
 * Splits a script into (dialog, answer) pairs once, then answers each form passed to RunForm by
 * consuming that dialog's unused pairs in script order, pressing a named button or making a named
 * choice through Choose. m_used marks consumed pairs, so a dialog shown twice goes on with its
 * later entries. m_history records every consumed answer, and an empty answer for each dialog that
 * found no entry left.
 */
#include "core/ScriptedDialogView.h"

#include <cstdio>
#include <strings.h>

namespace
{
// Strips spaces and tabs at both ends; a piece that is all blanks gives an empty string.
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
} // namespace

CScriptedDialogView::CScriptedDialogView(const char* script)
{
    std::string text = script ? script : "";
    size_t start = 0;
    // "<=" lets the piece after the last comma be read too; an empty or trailing piece trims to
    // nothing and is skipped without a warning.
    while (start <= text.size())
    {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string entry = Trim(text.substr(start, comma - start));
        // Only the first colon splits, so "setup:a:b" answers "a:b"; an answer can never hold a
        // comma, since commas end entries.
        size_t colon = entry.find(':');
        if (colon != std::string::npos)
            m_entries.emplace_back(Trim(entry.substr(0, colon)), Trim(entry.substr(colon + 1)));
        else if (!entry.empty())
            std::fprintf(stderr, "TESSAVAR_DIALOGS: '%s' is not dialog:answer\n", entry.c_str());
        start = comma + 1;
    }
    m_used.assign(m_entries.size(), false);
}

// A person picks a choice by what it shows: a renderer entry of a combo box, a radio
// button (the first of that text in the form's order), a check box (which flips).
bool CScriptedDialogView::Choose(CDialogForm& form, const std::string& answer)
{
    for (SDialogControl& control : form.GetControls())
    {
        switch (control.kind)
        {
        case EDialogControlKind::ComboBox:
            for (size_t item = 0; item < control.items.size(); ++item)
            {
                // Names compare without regard to case, and the first control in the form's order
                // that shows the text wins.
                if (strcasecmp(control.items[item].c_str(), answer.c_str()) == 0)
                {
                    form.Select(control.id, static_cast<int>(item));
                    return true;
                }
            }
            break;
        case EDialogControlKind::RadioButton:
        case EDialogControlKind::CheckBox:
            if (strcasecmp(control.text.c_str(), answer.c_str()) == 0)
            {
                const bool radio = control.kind == EDialogControlKind::RadioButton;
                // A radio button is always set checked; a check box flips, so one that was checked
                // becomes unchecked.
                form.SetChecked(control.id, radio || !control.checked);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

int CScriptedDialogView::RunForm(CDialogForm& form)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        // Skipping used entries and other dialogs' entries keeps each dialog's own entries in
        // script order.
        if (m_used[i] || strcasecmp(m_entries[i].first.c_str(), form.GetName().c_str()) != 0)
            continue;
        m_used[i] = true;
        const std::string& answer = m_entries[i].second;
        m_history.emplace_back(form.GetName(), answer);
        for (const SDialogControl& control : form.GetControls())
        {
            if (control.kind == EDialogControlKind::Button && strcasecmp(control.answer.c_str(), answer.c_str()) == 0)
                return control.id;
        }
        // A choice leaves the dialog open for its next answer.
        if (Choose(form, answer))
            continue;
        std::fprintf(stderr, "TESSAVAR_DIALOGS: the %s dialog has no answer '%s'; it is closed\n",
                     form.GetName().c_str(), answer.c_str());
        return form.GetCancelButton();
    }
    std::fprintf(stderr, "TESSAVAR_DIALOGS: no answer left for the %s dialog; it is closed\n", form.GetName().c_str());
    // The empty answer marks in the history a dialog that was closed for lack of an entry.
    m_history.emplace_back(form.GetName(), std::string());
    return form.GetCancelButton();
}
