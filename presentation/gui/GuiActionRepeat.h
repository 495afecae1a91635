#pragma once
// The GUI's keyboard rules: which of up, down, left, right, select and back act on the
// focused control this frame. A press acts on its first frame and then every 350 ms
// while held, but repeats only on the control it first acted on, and only where that
// control repeats the action (a list steps); a press that went elsewhere, or that a
// control took from its key early, acts no more until it is let go. The pointer's held
// right button counts as back.

#include "presentation/gui/GuiTypes.h"

#include <cstdint>

class CGuiManager;

class CGuiActionRepeat
{
public:
    static constexpr int32_t REPEAT_MS = 350;

    void SetInput(const SGuiActionInput& input) { m_actions = input; }
    // The step with a focus: each action due goes to the focus, read again before each
    // (an action may close the focused window).
    void Step(CGuiManager& gui, uint32_t now, bool backHeld);
    // The step while no control can take a press: a press held now is spent, so the
    // screen that comes up while it is still held never takes it; a release frees the
    // action for the next press.
    void SpendHeld(uint32_t now, bool backHeld);
    // The press of an action has been used (select 2 counts as select).
    void Restart(int action, uint32_t now);

private:
    // Whether the step's action (its place in the step's order) is down, and the code
    // it hands a control (select or the second select).
    bool IsPressed(int step, bool backHeld, int& code) const;
    void Free(int step, uint32_t now);

    static constexpr int STEP_COUNT = 6;
    // The control each held action first acted on: PRESS_FREE while it is up,
    // PRESS_USED when the press went elsewhere.
    static constexpr int PRESS_FREE = -2;
    static constexpr int PRESS_USED = -1;
    int32_t m_repeatStamps[STEP_COUNT] = {};
    int m_pressTargets[STEP_COUNT] = {PRESS_FREE, PRESS_FREE, PRESS_FREE, PRESS_FREE, PRESS_FREE, PRESS_FREE};
    // A press a control took from its key before the controls showed it (an edit box
    // holds the keyboard): its action shows from the next poll on, and is the same press.
    bool m_pressTakenEarly[STEP_COUNT] = {};
    SGuiActionInput m_actions;
};
