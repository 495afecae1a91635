#pragma once
// Answers the set-up dialogs from a script instead of showing them, for automated
// runs with no display. The script is a comma-separated list of "dialog:answer"
// entries; each dialog takes its own entries in order, e.g.
// "launcher:settings,setup:advanced,advanced:ok,setup:ok". An answer names a button,
// which ends the dialog, or a choice the dialog shows (a combo box's entry, a radio
// button's or check box's text: "setup:OpenGL,setup:Windowed,setup:ok"), which is
// made as a click would and the dialog takes its next entry. A dialog with no entry
// left, or an answer that names neither, is closed.

#include "core/DialogForm.h"

#include <string>
#include <utility>
#include <vector>

class CScriptedDialogView : public CDialogView
{
public:
    explicit CScriptedDialogView(const char* script);

    int RunForm(CDialogForm& form) override;

    // Dialog names and answers in the order they were consumed.
    const std::vector<std::pair<std::string, std::string>>& GetHistory() const { return m_history; }

private:
    // Makes the choice the answer names; false when the form shows none of that text.
    static bool Choose(CDialogForm& form, const std::string& answer);

    std::vector<std::pair<std::string, std::string>> m_entries;
    std::vector<bool> m_used;
    std::vector<std::pair<std::string, std::string>> m_history;
};
