/*
 * Builds the GUI's per-frame pressed flags from the controls' actions by row, up to the shorter of
 * the two tables.
 */
#include "world/game/GuiActions.h"

#include "world/session/Controls.h"

SGuiActionInput GetGuiActions(const CControls& controls)
{
    SGuiActionInput input;
    for (int row = 0; row < GUI_ACTION_ROWS && row < CControls::ACTION_COUNT; ++row)
    {
        const SControlAction& action = controls.GetAction(row);
        // A carried press never counts, even while down or held.
        input.pressed[row] = (action.down || action.held) && !action.carried;
    }
    return input;
}
