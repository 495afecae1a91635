// Game controllers through SDL's virtual joysticks: a real SDL path with no hardware.

#include "core/DataTree.h"
#include "core/WString.h"
#include "platform/CoreInputDI.h"
#include "platform/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// Fixture that gives each test one virtual game controller with 6 axes, 12 buttons and 1 hat. It
// is attached and opened through SDL, and the tests expect the input code to find it as device 0
// and as the only device.
class VirtualJoystick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The virtual device can only be attached once the joystick subsystem is up.
        // SDL_InitSubSystem returns 0 on success.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // The arguments are the type, 6 axes, 12 buttons and 1 hat. The returned device index is
        // needed both to open the device now and to detach it in TearDown.
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 12, 1);
        ASSERT_GE(m_index, 0) << SDL_GetError();
        // The Set helper and the button and hat calls all write through this opened handle.
        m_joystick = SDL_JoystickOpen(m_index);
        ASSERT_NE(m_joystick, nullptr);
    }
    void TearDown() override
    {
        // Each release is guarded because the unplug test closes and detaches the device itself
        // and resets these members to nullptr and -1.
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        if (m_index >= 0)
            SDL_JoystickDetachVirtual(m_index);
        // Quitting the subsystem balances the init in SetUp, so each test starts from a fresh
        // joystick subsystem.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Sets one virtual axis; the tests call Poll on the input object afterwards so the value is
    // read.
    void Set(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }

    // -1 and nullptr mean that TearDown has nothing to release.
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};
} // namespace

TEST_F(VirtualJoystick, Version8StateRangesAndHat)
{
    CCoreInputDI8 input;
    CDataTree settings;
    // Settings are read before Init, so the symmetric z-pair range asserted below is in force from
    // the first query.
    settings.AddBool("i_fudgezrelative", true);
    input.ReadSettings(&settings);
    ASSERT_TRUE(input.Init(nullptr));
    CWString name;
    ASSERT_TRUE(input.GetJoystickName(0, &name));
    EXPECT_GT(name.GetTextLength(), 0u);
    // With one device, index 1 is out of range, so the lookup fails.
    EXPECT_FALSE(input.GetJoystickName(1, &name));
    ASSERT_EQ(input.GetJoystickCount(), 1);
    EXPECT_TRUE(input.IsJoystickActive(0));
    EXPECT_FALSE(input.IsJoystickActive(1));
    EXPECT_FALSE(input.IsJoystickActive(-1));

    // The six axes pair up as (x, y), (z, rx) and (ry, rz). So axis 2 (z) lands in axes[1][0] and
    // axis 5 (rz) in axes[2][1].
    Set(0, 1000);  // x
    Set(1, -2000); // y
    Set(2, 32767); // z
    Set(5, -5);    // rz
    SDL_JoystickSetVirtualButton(m_joystick, 0, 1);
    SDL_JoystickSetVirtualButton(m_joystick, 11, 1);
    SDL_JoystickSetVirtualHat(m_joystick, 0, SDL_HAT_RIGHT);
    input.Poll();

    SJoystickState state{};
    ASSERT_TRUE(input.GetJoystickState(0, &state));
    // Six axes make three pairs; the hat makes a fourth.
    EXPECT_EQ(state.numAxisPairs, 4);
    EXPECT_EQ(state.numButtons, 12);
    EXPECT_EQ(state.axes[0][0], 1000);
    EXPECT_EQ(state.axes[0][1], -2000);
    EXPECT_EQ(state.axes[1][0], 32767);
    EXPECT_EQ(state.axes[2][1], -5);
    // A pressed button reads 0x80 and a released one reads 0.
    EXPECT_EQ(state.buttons[0], 0x80);
    EXPECT_EQ(state.buttons[1], 0);
    EXPECT_EQ(state.buttons[11], 0x80);
    // The hat gives pov in hundredths of a degree, so right is 9000. It is mirrored as the fourth
    // axis pair: right gives x = 255 and y = 0.
    EXPECT_EQ(state.pov, 9000);
    EXPECT_EQ(state.axes[3][0], 255);
    EXPECT_EQ(state.axes[3][1], 0);

    int32_t min1, max1, min2, max2;
    // Pair 0 keeps the device's full 16-bit signed range, -32768 to 32767.
    ASSERT_TRUE(input.GetJoystickAxisRange(0, 0, &min1, &max1, &min2, &max2));
    EXPECT_EQ(min1, -32768);
    EXPECT_EQ(max2, 32767);
    // The pair holding z is made symmetric while "i_fudgezrelative" is on.
    ASSERT_TRUE(input.GetJoystickAxisRange(0, 1, &min1, &max1, &min2, &max2));
    // The minimum is raised from -32768 to -32767 on both axes so the range is symmetric about 0.
    EXPECT_EQ(min1, -32767);
    EXPECT_EQ(min2, -32767);
    // The hat pair reports -255 to 255 on both axes, the same scale as its values.
    ASSERT_TRUE(input.GetJoystickAxisRange(0, 3, &min1, &max1, &min2, &max2));
    EXPECT_EQ(min1, -255);
    EXPECT_EQ(max1, 255);
    EXPECT_EQ(min2, -255);
    EXPECT_EQ(max2, 255);
    // There are only pairs 0 to 3, and device 1 does not exist, so both calls fail.
    EXPECT_FALSE(input.GetJoystickAxisRange(0, 4, &min1, &max1, &min2, &max2));
    EXPECT_FALSE(input.GetJoystickAxisRange(1, 0, &min1, &max1, &min2, &max2));
}

TEST_F(VirtualJoystick, SettingsKeyDefaultsToOffAndIsWrittenBack)
{
    CCoreInputDI8 input;
    CDataTree empty;
    // An empty tree leaves "i_fudgezrelative" off.
    input.ReadSettings(&empty);
    ASSERT_TRUE(input.Init(nullptr));
    int32_t min1, max1, min2, max2;
    ASSERT_TRUE(input.GetJoystickAxisRange(0, 1, &min1, &max1, &min2, &max2));
    EXPECT_EQ(min1, -32768); // the pair holding z keeps the device's range

    CDataTree written;
    // The key is written even though it was never given, so GetBool finds it. fudge starts true,
    // so a key that was not written back would make the test fail.
    input.WriteSettings(&written);
    bool fudge = true;
    ASSERT_TRUE(written.GetBool("i_fudgezrelative", fudge));
    EXPECT_FALSE(fudge);
}

TEST_F(VirtualJoystick, Version5UsesOnlyItsAxes)
{
    // The version-5 interface reads x, y, rx and ry but not z, so it reports only two axis pairs
    // plus the hat.
    CCoreInputDI5 input;
    ASSERT_TRUE(input.Init(nullptr));
    ASSERT_EQ(input.GetJoystickCount(), 1);
    Set(2, 1234); // z: not read by this version
    Set(3, 777);  // rx
    SDL_JoystickSetVirtualHat(m_joystick, 0, SDL_HAT_LEFTUP);
    input.Poll();
    SJoystickState state{};
    ASSERT_TRUE(input.GetJoystickState(0, &state));
    EXPECT_EQ(state.numAxisPairs, 3); // (x, y), (rx, ry), the hat
    EXPECT_EQ(state.axes[1][0], 777);
    // Left-up is 315 degrees, which is 31500. Its hat pair is -255 on both axes, so left and up
    // read as negative.
    EXPECT_EQ(state.pov, 31500);
    EXPECT_EQ(state.axes[2][0], -255);
    EXPECT_EQ(state.axes[2][1], -255);
}

TEST_F(VirtualJoystick, UnpluggedControllerGoesInactiveAndIsDropped)
{
    CCoreInputDI8 input;
    ASSERT_TRUE(input.Init(nullptr));
    ASSERT_EQ(input.GetJoystickCount(), 1);
    // The removal event names the device by instance id, so the id must be taken while the handle
    // is still open.
    int id = SDL_JoystickInstanceID(m_joystick);
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    // The members are reset so TearDown does not close or detach the device a second time.
    SDL_JoystickDetachVirtual(m_index);
    m_index = -1;
    SDL_Event removed{};
    removed.type = SDL_JOYDEVICEREMOVED;
    removed.jdevice.which = id;
    // The event is passed straight to the shared input source, which is how the input object
    // learns of the removal here.
    CSdlInputSource::Get().OnEvent(removed);

    // After Poll the slot is still counted but is inactive, and reading its state fails. Only
    // ReenumerateJoysticks drops it from the count.
    input.Poll();
    EXPECT_FALSE(input.IsJoystickActive(0));
    SJoystickState state;
    EXPECT_FALSE(input.GetJoystickState(0, &state));
    input.ReenumerateJoysticks();
    EXPECT_EQ(input.GetJoystickCount(), 0);

    // A controller plugged in later is found by the next enumeration.
    m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(m_index, 0);
    // The new device has 2 axes, 4 buttons and no hat. It is kept in the fixture members so
    // TearDown releases it.
    m_joystick = SDL_JoystickOpen(m_index);
    input.ReenumerateJoysticks();
    EXPECT_EQ(input.GetJoystickCount(), 1);
}
