/*
 * Turns keyboard and joystick input into the per-action timing state the game and GUI read. Poll
 * reads each action's key, falls back to its joystick binding for rows 0 to 7, and passes the
 * result to UpdateTiming, which derives down, held and repressed on the game clock. Flush wipes
 * that state and sets a real-time lockout during which Poll returns at once; carried remembers an
 * action held across a flush until it reads up.
 */
#include "world/session/Controls.h"

#include "core/Console.h"
#include "core/RealTimeClock.h"
#include "platform/CoreInput.h"
#include "platform/input/DikCodes.h"

const int32_t CControls::DEFAULT_KEYS[ACTION_COUNT] = {16, 17, 18, 19, 200, 208, 203, 205, 28};

namespace
{
// Returned by the getters for an index out of range, so callers always get a reference to an
// unbound, idle entry.
SControlAction s_noAction;
SJoystickBinding s_noBinding;
} // namespace

CControls::CControls()
{
    SetDefaultBindings();
}

const SControlAction& CControls::GetAction(int index) const
{
    return index >= 0 && index < ACTION_COUNT ? m_actions[index] : s_noAction;
}

void CControls::Reset()
{
    // Bindings, joystick, lockout and flush frame are left as they are.
    for (SControlAction& action : m_actions)
        action = SControlAction();
}

void CControls::SetKey(int action, int32_t key)
{
    if (action >= 0 && action < ACTION_COUNT)
        m_actions[action].key = key;
}

int32_t CControls::GetKey(int action) const
{
    return GetAction(action).key;
}

void CControls::SetDefaultKeys()
{
    for (int i = 0; i < ACTION_COUNT; ++i)
        m_actions[i].key = DEFAULT_KEYS[i];
}

void CControls::SetBinding(int action, const SJoystickBinding& binding)
{
    // Row 8 has no joystick binding; indexes outside 0 to 7 are ignored.
    if (action >= 0 && action < JOYSTICK_ACTIONS)
        m_bindings[action] = binding;
}

const SJoystickBinding& CControls::GetBinding(int action) const
{
    return action >= 0 && action < JOYSTICK_ACTIONS ? m_bindings[action] : s_noBinding;
}

// Actions 0 to 3 on buttons 0 to 3; thrust and reverse on the first pair's second
// axis (up is negative), the turns on its first axis.
void CControls::SetDefaultBindings()
{
    // Aggregate order: number, isButton, positive, firstAxis.
    for (int i = 0; i < 4; ++i)
        m_bindings[i] = {i, true, false, false};
    m_bindings[4] = {0, false, false, false};
    m_bindings[5] = {0, false, true, false};
    m_bindings[6] = {0, false, false, true};
    m_bindings[7] = {0, false, true, true};
}

void CControls::Flush(uint32_t frameCounter)
{
    // Unsigned difference: a flush in the same or the following frame only notes the frame, so
    // flushing every frame keeps the first lockout without extending it, while a counter that went
    // backwards gives a huge difference and a full flush. Example: flush at frame 10, again at 11
    // does nothing, at 13 clears again.
    if (!m_hasFlushed || frameCounter - m_lastFlushFrame > 1)
    {
        for (SControlAction& action : m_actions)
        {
            // A key down at the flush and still down when the polls come back was
            // held through it, not pressed anew.
            action.carried = action.carried || action.down || action.held;
            action.down = action.wasDown = action.held = action.repressed = false;
            action.hasPressStart = action.hasReleaseTime = false;
            action.pressStart = action.releaseTime = 0;
        }
        m_lockoutUntil = GetRealTimeClock().GetMs() + FLUSH_LOCKOUT_MS;
        m_lockedOut = true;
    }
    m_lastFlushFrame = frameCounter;
    m_hasFlushed = true;
}

bool CControls::IsJoystickDown(CCoreInput& input, int action, const SJoystickState& state) const
{
    const SJoystickBinding& binding = m_bindings[action];
    // A button counts as down when the high bit of its state byte is set, within 16 buttons and
    // the device's count.
    if (binding.isButton)
        return binding.number >= 0 && binding.number < 16 && binding.number < state.numButtons &&
               (state.buttons[binding.number] & 0x80) != 0;
    if (binding.number < 0 || binding.number > 3 || binding.number >= state.numAxisPairs)
        return false;
    int32_t min1 = 0, max1 = 0, min2 = 0, max2 = 0;
    // A pair without a range reads as not down.
    if (!input.GetJoystickAxisRange(m_joystick, binding.number, &min1, &max1, &min2, &max2))
        return false;
    int32_t min = binding.firstAxis ? min1 : min2;
    int32_t max = binding.firstAxis ? max1 : max2;
    float centre = (static_cast<float>(min) + static_cast<float>(max)) * 0.5f;
    // Example: range 0 to 65535 and step 2 give centre 32767.5 and dead zone 2 × 0.05 × 32767.5 =
    // 3276.75, so the positive direction needs more than 36044.25.
    float deadZone =
        static_cast<float>(m_deadZoneStep) * 0.05f * (static_cast<float>(max) - static_cast<float>(min)) * 0.5f;
    float position = static_cast<float>(state.axes[binding.number][binding.firstAxis ? 0 : 1]);
    return binding.positive ? position > centre + deadZone : position < centre - deadZone;
}

void CControls::UpdateTiming(SControlAction& action, bool down, uint32_t now)
{
    // held and repressed are recomputed every poll.
    action.held = false;
    action.repressed = false;
    action.down = down;
    if (down)
    {
        if (action.hasPressStart)
        {
            // Unsigned differences survive the clock wrapping. Example: press at 1000, poll at
            // 1200 still down, poll at 1300 held with down cleared.
            if (now - action.pressStart > HOLD_MS)
            {
                action.held = true;
                action.down = false;
            }
        }
        else
        {
            action.hasPressStart = true;
            action.pressStart = now;
        }
        // Example: released at 2000, down again at 2300: 300 > 250 sets repressed once and forgets
        // the release.
        if (action.hasReleaseTime && now - action.releaseTime > REPEAT_MS)
        {
            action.hasReleaseTime = false;
            action.releaseTime = 0;
            action.repressed = true;
        }
    }
    else
    {
        action.hasPressStart = false;
        action.pressStart = 0;
        // wasDown is the previous poll's down after held cleared it, so a release ending a long
        // hold records no release time and cannot set repressed.
        if (action.wasDown)
        {
            action.hasReleaseTime = true;
            action.releaseTime = now;
        }
    }
    action.wasDown = action.down;
}

void CControls::Poll(CCoreInput* input, uint32_t gameTimeMs)
{
    if (m_lockedOut)
    {
        // Signed difference so the lockout ends right across a clock wrap; meanwhile nothing is
        // read and the states the flush cleared stay cleared.
        if (static_cast<int32_t>(GetRealTimeClock().GetMs() - m_lockoutUntil) < 0)
            return;
        m_lockedOut = false;
    }
    SJoystickState joystick = {};
    bool haveJoystick = input && m_joystick >= 0 && input->GetJoystickState(m_joystick, &joystick);
    for (int i = 0; i < ACTION_COUNT; ++i)
    {
        SControlAction& action = m_actions[i];
        // Keys outside 0 to 255 or a disabled keyboard read as up; the joystick is asked only when
        // the key is up.
        bool down = input && m_keyboardEnabled && action.key >= 0 && action.key < 256 && input->IsKeyDown(action.key);
        if (!down && haveJoystick && i < JOYSTICK_ACTIONS)
            down = IsJoystickDown(*input, i, joystick);
        UpdateTiming(action, down, gameTimeMs);
        // carried clears on the first poll the action reads up and is never set here.
        action.carried = action.carried && down;
    }
}

bool IsSkipKeyDown()
{
    if (!g_input || (g_console && g_console->IsOpen()))
        return false;
    return g_input->IsKeyDown(Dik::RETURN) || g_input->IsKeyDown(Dik::ESCAPE) || g_input->IsKeyDown(Dik::SPACE);
}
