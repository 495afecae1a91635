#include "presentation/gui/GuiActionRepeat.h"

#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"

namespace
{
// The actions of the keyboard step, in their order, beside their repeat stamps.
constexpr int STEP_ACTIONS[6] = {GUI_ACTION_UP,    GUI_ACTION_DOWN,   GUI_ACTION_LEFT,
                                 GUI_ACTION_RIGHT, GUI_ACTION_SELECT, GUI_ACTION_BACK};

bool IsActionPressed(const SGuiActionInput& input, int action)
{
    return action >= 0 && action < GUI_ACTION_ROWS && input.pressed[action];
}
} // namespace

bool CGuiActionRepeat::IsPressed(int step, bool backHeld, int& code) const
{
    const int action = STEP_ACTIONS[step];
    code = action;
    if (IsActionPressed(m_actions, action))
        return true;
    if (action == GUI_ACTION_SELECT && IsActionPressed(m_actions, GUI_ACTION_SELECT_2))
    {
        code = GUI_ACTION_SELECT_2;
        return true;
    }
    return action == GUI_ACTION_BACK && backHeld;
}

void CGuiActionRepeat::Free(int step, uint32_t now)
{
    m_repeatStamps[step] = int32_t(now) - REPEAT_MS;
    m_pressTargets[step] = PRESS_FREE;
}

void CGuiActionRepeat::SpendHeld(uint32_t now, bool backHeld)
{
    for (int i = 0; i < STEP_COUNT; ++i)
    {
        int code = 0;
        const bool takenEarly = m_pressTakenEarly[i];
        m_pressTakenEarly[i] = false;
        if (IsPressed(i, backHeld, code) || takenEarly)
        {
            m_pressTargets[i] = PRESS_USED;
            continue;
        }
        Free(i, now);
    }
}

void CGuiActionRepeat::Step(CGuiManager& gui, uint32_t now, bool backHeld)
{
    for (int i = 0; i < STEP_COUNT; ++i)
    {
        int code = 0;
        const bool pressed = IsPressed(i, backHeld, code);
        const bool takenEarly = m_pressTakenEarly[i];
        m_pressTakenEarly[i] = false;
        if (!pressed && takenEarly)
            continue; // the controls show the key's press from their next poll: it is used
        if (!pressed)
        {
            Free(i, now);
            continue;
        }
        if (int32_t(now) - m_repeatStamps[i] <= REPEAT_MS)
            continue;
        const int focusHandle = gui.GetFocusHandle();
        CGuiControl* focus = gui.GetControl(focusHandle);
        if (!focus)
            return;
        // A press acts once, however long it is held (a slow frame included); it
        // repeats only on the control it first acted on, where that steps a list.
        if (m_pressTargets[i] != PRESS_FREE && (m_pressTargets[i] != focusHandle || !focus->RepeatsAction(code)))
            continue;
        m_repeatStamps[i] = int32_t(now);
        m_pressTargets[i] = focusHandle;
        focus->Action(code);
    }
}

void CGuiActionRepeat::Restart(int action, uint32_t now)
{
    for (int i = 0; i < STEP_COUNT; ++i)
        if (STEP_ACTIONS[i] == action || (action == GUI_ACTION_SELECT_2 && STEP_ACTIONS[i] == GUI_ACTION_SELECT))
        {
            m_repeatStamps[i] = int32_t(now);
            m_pressTargets[i] = PRESS_USED;
            m_pressTakenEarly[i] = true;
        }
}
