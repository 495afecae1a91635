/*
 * Tests for CControls, which polls an input source on the game clock and keeps down, held,
 * repressed and carried flags for each action. The scripted timelines follow one key through a
 * hold (down turns into held after more than 250 ms), a pause (polls at an unchanging time age
 * nothing) and a re-press (repressed when more than 250 ms have passed since the last release).
 * Flush uses the real-time clock, so the fixture installs a manual one: a flush clears the actions
 * and locks input out for 250 ms. The remaining tests cover unbound keys, the keyboard switch,
 * joystick dead zones and keys scripted by frame through the harness.
 */
#include "core/RealTimeClock.h"
#include "tests/support/world/game/WorldHarness.h"
#include "world/session/Controls.h"

#include <gtest/gtest.h>

namespace
{
// With the default keys, KEY_UP drives action 4 (ACTION_THRUST) and KEY_DOWN drives
// ACTION_REVERSE, as the tests below expect.
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;

// A joystick with one axis pair of range 0..1000 (centre 500) and four buttons.
class CJoystickInput : public CScriptedInput
{
public:
    // Only joystick 0 exists. The state is zeroed first so that every axis and button not set here
    // reads 0, and button 0 reads 0x80 while pressed.
    bool GetJoystickState(int n, SJoystickState* state) override
    {
        if (n != 0)
            return false;
        *state = {};
        state->numAxisPairs = 1;
        state->numButtons = 4;
        state->axes[0][0] = x;
        state->axes[0][1] = y;
        state->buttons[0] = button0 ? 0x80 : 0;
        return true;
    }
    // Only pair 0 has a range: 0 to 1000 on both axes, which makes 500 the centre and 500 the half
    // range that the dead zone is measured against.
    bool GetJoystickAxisRange(int n, int pair, int32_t* min1, int32_t* max1, int32_t* min2, int32_t* max2) override
    {
        if (n != 0 || pair != 0)
            return false;
        *min1 = *min2 = 0;
        *max1 = *max2 = 1000;
        return true;
    }
    int32_t x = 500;
    int32_t y = 500;
    bool button0 = false;
};

// One poll of a timeline: the game time it runs at, whether KEY_UP is down, and the flags that
// action 4 should have afterwards.
struct SStep
{
    uint32_t time;
    bool key;
    bool down, held, repressed;
};

void RunTimeline(const char* what, const std::vector<SStep>& steps)
{
    // Each timeline gets its own controls, so no press, release or hold time carries over from one
    // timeline to the next.
    CControls controls;
    controls.SetDefaultKeys();
    CScriptedInput input;
    for (const SStep& step : steps)
    {
        input.SetKey(KEY_UP, step.key);
        controls.Poll(&input, step.time);
        const SControlAction& action = controls.GetAction(4);
        EXPECT_EQ(action.down, step.down) << what << " at " << step.time;
        EXPECT_EQ(action.held, step.held) << what << " at " << step.time;
        EXPECT_EQ(action.repressed, step.repressed) << what << " at " << step.time;
    }
}
} // namespace

TEST(Controls, HoldAndRepeatOnTheGameClock)
{
    // time, key, then down, held, repressed after the poll.
    RunTimeline("held past 250 ms: down, then held with down cleared", {{0, true, true, false, false},
                                                                        {40, true, true, false, false},
                                                                        {240, true, true, false, false},
                                                                        {280, true, false, true, false},
                                                                        {320, true, false, true, false},
                                                                        {360, false, false, false, false}});
    // Every poll is at time 40, so the press never grows older than 0 ms and stays down however
    // often it is polled.
    RunTimeline("paused: the clock stands, nothing ages", {{40, true, true, false, false},
                                                           {40, true, true, false, false},
                                                           {40, true, true, false, false},
                                                           {40, true, true, false, false},
                                                           {40, true, true, false, false},
                                                           {40, true, true, false, false},
                                                           {40, true, true, false, false},
                                                           {40, true, true, false, false}});
    RunTimeline("a tap, then a press more than 250 ms after its release",
                {{0, true, true, false, false},
                 {40, false, false, false, false},
                 {200, true, true, false, false},   // 160 ms after the release: no
                 {240, false, false, false, false}, // a new release at 240
                 {520, true, true, false, true},    // 280 ms after it
                 {560, true, true, false, false}});
    RunTimeline("a release after a hold is not noted", {{0, true, true, false, false},
                                                        {280, true, false, true, false},
                                                        {320, false, false, false, false},
                                                        {640, true, true, false, false}});
}

TEST(Controls, UnboundActionsAndTheKeyboardSwitch)
{
    CControls controls;
    CScriptedInput input;
    for (int key = 0; key < 256; ++key)
        input.SetKey(key, true);
    // After Reset no key is bound to any action, so all 256 keys held down still drive nothing.
    controls.Reset();
    controls.Poll(&input, 0);
    for (int i = 0; i < CControls::ACTION_COUNT; ++i)
        EXPECT_FALSE(controls.GetAction(i).down) << i;
    controls.SetDefaultKeys();
    controls.SetKeyboardEnabled(false);
    // With the default keys bound but the keyboard switched off, the keys still held from above
    // give no action.
    controls.Poll(&input, 40);
    EXPECT_FALSE(controls.GetAction(0).down);
    controls.SetKeyboardEnabled(true);
    controls.Poll(&input, 80);
    EXPECT_TRUE(controls.GetAction(0).down);
    EXPECT_TRUE(controls.GetAction(8).down);
    EXPECT_FALSE(controls.GetAction(9).down); // no such action
}

// The default keys on a manual real-time clock, Up (thrust) held from the first poll.
class ControlsFlush : public ::testing::Test
{
protected:
    ControlsFlush()
    {
        // The clock is installed before the first poll so that the lockout in Flush has a time to
        // count from; the destructor removes it so no later test keeps a pointer to a dead fixture
        // member.
        SetRealTimeClock(&clock);
        controls.SetDefaultKeys();
        input.SetKey(KEY_UP, true);
        controls.Poll(&input, 0);
    }
    ~ControlsFlush() override { SetRealTimeClock(nullptr); }

    CManualClock clock;
    CControls controls;
    CScriptedInput input;
};

TEST_F(ControlsFlush, AFlushLocksInputOutForRealTime)
{
    ASSERT_TRUE(controls.GetAction(ACTION_THRUST).down);

    clock.Set(1000);
    // The argument is a frame number, and this first flush clears the action at once. The lockout
    // then runs until real time 1250, so a poll at 1249 is still shut out.
    controls.Flush(10);
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).down);
    clock.Set(1249);
    controls.Poll(&input, 40);
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).down) << "locked out";
    clock.Set(1250);
    controls.Poll(&input, 80);
    EXPECT_TRUE(controls.GetAction(ACTION_THRUST).down);

    // A flush on the very next frame neither clears nor locks again.
    controls.Flush(11);
    EXPECT_TRUE(controls.GetAction(ACTION_THRUST).down);
    controls.Poll(&input, 120);
    EXPECT_TRUE(controls.GetAction(ACTION_THRUST).down);
    controls.Flush(13);
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).down);
    controls.Poll(&input, 160);
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).down);
}

// A key down at a flush and still down when the polls come back is held through it:
// down again for flight, but carried (no new press for the GUI) until it is let go. A
// key first pressed after the flush is not.
TEST_F(ControlsFlush, AKeyHeldThroughAFlushIsCarriedUntilLetGo)
{
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).carried);
    // Given the expectations below, the clock reads 0 at this flush, which makes 250 the first
    // poll the lockout lets through.
    controls.Flush(10);
    clock.Set(250);
    input.SetKey(KEY_DOWN, true);
    controls.Poll(&input, 40);
    EXPECT_TRUE(controls.GetAction(ACTION_THRUST).down);
    EXPECT_TRUE(controls.GetAction(ACTION_THRUST).carried);
    // KEY_DOWN was first pressed during the lockout, so reverse comes back as a fresh press that
    // is not carried.
    EXPECT_TRUE(controls.GetAction(ACTION_REVERSE).down);
    EXPECT_FALSE(controls.GetAction(ACTION_REVERSE).carried);
    input.SetKey(KEY_UP, false);
    controls.Poll(&input, 80);
    input.SetKey(KEY_UP, true);
    // The release at 80 ends the carry, so pressing again at 120 is an ordinary press.
    controls.Poll(&input, 120);
    EXPECT_TRUE(controls.GetAction(ACTION_THRUST).down);
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).carried);
    // Let go while locked out: the first poll after finds it up.
    controls.Flush(20);
    input.SetKey(KEY_UP, false);
    clock.Set(500);
    // The lockout from the flush at 250 ends at 500, so this poll sees the key up, and the press
    // at 200 is a new one with nothing to carry.
    controls.Poll(&input, 160);
    input.SetKey(KEY_UP, true);
    controls.Poll(&input, 200);
    EXPECT_FALSE(controls.GetAction(ACTION_THRUST).carried);
}

TEST(Controls, JoystickButtonsAndAxesBeyondTheDeadZone)
{
    CControls controls;
    CJoystickInput input;
    controls.SetJoystick(0);
    // The axis has to move more than 50 from the centre 500, so 551 and 449 count while 550 and
    // 450 do not.
    controls.SetDeadZoneStep(2); // 2 x 5% of the half range 500: 50
    struct SCase
    {
        int32_t x, y;
        bool button;
        int action;
        bool down;
    } cases[] = {
        {550, 500, false, 7, false},                             // right: exactly at the dead zone
        {551, 500, false, 7, true},  {449, 500, false, 6, true}, // left
        {450, 500, false, 6, false}, {500, 449, false, 4, true}, // thrust: up on the second axis
        {500, 551, false, 5, true},                              // reverse
        {500, 500, true, 0, true},                               // button 0
        {500, 500, false, 0, false},
    };
    for (const SCase& c : cases)
    {
        input.x = c.x;
        input.y = c.y;
        input.button0 = c.button;
        // Reset keeps the chosen joystick and its dead zone, as the cases show, and clears any
        // state left over from the case before.
        controls.Reset(); // keys unbound: only the joystick counts
        controls.Poll(&input, 0);
        EXPECT_EQ(controls.GetAction(c.action).down, c.down) << c.x << "," << c.y << " action " << c.action;
    }
    // No joystick chosen: none of it counts.
    controls.SetJoystick(-1);
    input.button0 = true;
    controls.Reset();
    controls.Poll(&input, 0);
    EXPECT_FALSE(controls.GetAction(0).down);
}

TEST(Controls, TheHarnessScriptsKeysByFrame)
{
    CWorldHarness harness;
    ASSERT_TRUE(harness.StartLevel());
    // Frames count from 0: the press scripted for frame 2 is first seen after the third frame run,
    // and the release for frame 4 after the fifth.
    harness.ScriptKey(2, KEY_UP, true);
    harness.ScriptKey(4, KEY_UP, false);
    harness.RunFrames(2);
    EXPECT_FALSE(harness.GetGame().GetControls().GetAction(4).down);
    harness.RunFrame();
    EXPECT_TRUE(harness.GetGame().GetControls().GetAction(4).down);
    harness.RunFrames(2);
    EXPECT_FALSE(harness.GetGame().GetControls().GetAction(4).down);
}
