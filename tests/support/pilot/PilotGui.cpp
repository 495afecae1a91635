/*
 * Answers the pilot's questions about the game's menus by reading the global GUI manager, never
 * changing it. FindFocusStep searches arrow-key navigation outward from the focused control and
 * returns the first arrow on the shortest path to a control id. IsControlUsable and
 * GetListSelection look a control up by id and report its state, or false and -1 when it is
 * absent.
 */
#include "tests/support/pilot/PilotGui.h"

#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiEditBox.h"
#include "presentation/gui/GuiListButton.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiTypes.h"

#include <deque>
#include <vector>

namespace
{
// Pairs a GUI navigation action with the pilot key that posts it.
struct SGuiArrow
{
    int action;
    EPilotKey key;
};
const SGuiArrow GUI_ARROWS[] = {{GUI_ACTION_UP, PILOT_KEY_UP},
                                {GUI_ACTION_DOWN, PILOT_KEY_DOWN},
                                {GUI_ACTION_LEFT, PILOT_KEY_LEFT},
                                {GUI_ACTION_RIGHT, PILOT_KEY_RIGHT}};

// Where an arrow takes the focus from a control, as the control's own action does:
// a list button and an edit box keep left and right for themselves.
int FollowArrow(const CGuiControl& control, int action)
{
    const bool sideways = action == GUI_ACTION_LEFT || action == GUI_ACTION_RIGHT;
    // Returns -1, meaning no move, so the search never crosses these controls sideways.
    if (sideways && (dynamic_cast<const CGuiListButton*>(&control) || dynamic_cast<const CGuiEditBox*>(&control)))
        return -1;
    return g_gui->FindNavigationTarget(control, control.GetLink(action), action);
}
} // namespace

EPilotKey FindFocusStep(int focusHandle, int controlId)
{
    // PILOT_KEY_COUNT means no step: no GUI, a stale focus handle, or no path to the id.
    if (!g_gui || !g_gui->GetControl(focusHandle))
        return PILOT_KEY_COUNT;
    // Breadth first over handles, each remembering the arrow its way began with.
    std::vector<EPilotKey> first(CGuiManager::MAX_CONTROLS, PILOT_KEY_COUNT);
    std::vector<bool> seen(CGuiManager::MAX_CONTROLS, false);
    std::deque<int> open{focusHandle};
    seen[static_cast<size_t>(focusHandle)] = true;
    while (!open.empty())
    {
        const int handle = open.front();
        open.pop_front();
        const CGuiControl* control = g_gui->GetControl(handle);
        if (!control)
            continue;
        // The focused control itself never matches, so a search for the focused control's own id
        // finds a path only to another control with that id.
        if (control->GetControlId() == controlId && handle != focusHandle)
            return first[static_cast<size_t>(handle)];
        for (const SGuiArrow& arrow : GUI_ARROWS)
        {
            const int next = FollowArrow(*control, arrow.action);
            // Marking handles as seen keeps the search finite on circular links.
            if (next < 0 || next >= CGuiManager::MAX_CONTROLS || seen[static_cast<size_t>(next)])
                continue;
            seen[static_cast<size_t>(next)] = true;
            // The first arrow is inherited along the path: if Down leads from the focus to B and
            // Right from B to C, C records Down.
            first[static_cast<size_t>(next)] = handle == focusHandle ? arrow.key : first[static_cast<size_t>(handle)];
            open.push_back(next);
        }
    }
    return PILOT_KEY_COUNT;
}

bool IsControlUsable(int controlId)
{
    int handle = -1;
    if (!g_gui || !g_gui->FindControlById(controlId, handle))
        return false;
    const CGuiControl* control = g_gui->GetControl(handle);
    return control && control->IsVisible() && control->IsEnabled();
}

int GetListSelection(int controlId)
{
    int handle = -1;
    if (!g_gui || !g_gui->FindControlById(controlId, handle))
        return -1;
    const auto* list = dynamic_cast<const CGuiListButton*>(g_gui->GetControl(handle));
    // -1 also when the control is not a list button.
    return list ? list->GetSelection() : -1;
}
