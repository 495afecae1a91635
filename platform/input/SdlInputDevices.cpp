// The DirectInput-shaped keyboard, mouse and game controllers over CSdlInputSource.

#include "platform/GameWindow.h"
#include "platform/SdlVideo.h"
#include "platform/input/DikCodes.h"
#include "platform/input/SdlInputSource.h"

#include <cstring>

namespace
{
// Common acquisition rule: a foreground device is acquired only while the window has
// the focus, and loses its acquisition when the focus goes.
class CSdlDeviceBase : public CDiDevice
{
public:
    // Refuses to acquire until a data format is set, and a foreground device refuses while the
    // window lacks focus. Otherwise it records the focus epoch, so a later focus loss can be
    // detected.
    EDiResult Acquire() override
    {
        if (!m_hasFormat)
            return EDiResult::NotInitialised;
        CSdlInputSource& source = CSdlInputSource::Get();
        if (m_foreground && !source.HasFocus())
            return EDiResult::NotAcquired;
        m_acquired = true;
        m_epoch = source.GetFocusEpoch();
        return EDiResult::Ok;
    }

    // Keyboard and mouse state is filled in by events, so a poll only reports whether the device
    // is still acquired.
    EDiResult Poll() override { return CheckAcquired(); }

    const std::vector<SDiObjectInfo>& GetObjects() const override { return m_objects; }

protected:
    // SetFocus raises the epoch on each focus loss, so a loss followed by a regain between two
    // calls still reports InputLost once, and the caller must acquire again.
    EDiResult CheckAcquired()
    {
        if (!m_acquired)
            return EDiResult::NotAcquired;
        if (m_foreground && CSdlInputSource::Get().GetFocusEpoch() != m_epoch)
        {
            // Dropping the acquisition makes later calls return NotAcquired until Acquire succeeds
            // again.
            m_acquired = false;
            return EDiResult::InputLost;
        }
        return EDiResult::Ok;
    }

    // Checks the size and acquisition, then zeroes the buffer for the caller to fill.
    EDiResult BeginState(uint32_t size, void* buffer)
    {
        // The size must equal the format's dataSize exactly (a 16-byte format read with 20 gives
        // InvalidParam), and this is checked before acquisition.
        if (!m_hasFormat || !buffer || size != m_format.dataSize)
            return EDiResult::InvalidParam;
        EDiResult result = CheckAcquired();
        if (result != EDiResult::Ok)
            return result;
        // Zeroing first means any format object left unbound reads as 0, that is, released or
        // unmoved.
        std::memset(buffer, 0, size);
        return EDiResult::Ok;
    }

    // memcpy writes the value without treating the byte buffer as an int32_t pointer, which would
    // break the language's aliasing rules.
    void PutInt32(void* buffer, uint32_t offset, int32_t value)
    {
        std::memcpy(static_cast<uint8_t*>(buffer) + offset, &value, sizeof(value));
    }

    std::vector<SDiObjectInfo> m_objects;
    // The focus epoch at the last successful Acquire.
    uint32_t m_epoch = 0;
};

class CSdlKeyboard : public CSdlDeviceBase
{
public:
    // Creates one Key object per named code, with the code itself as its instance, so
    // GetDeviceState can index the key bytes by instance.
    CSdlKeyboard()
    {
        for (int code = 1; code < 256; ++code)
            if (const char* name = GetDikName(static_cast<uint8_t>(code)))
                m_objects.push_back({EDiObjectKind::Key, code, name});
    }
    EDiDeviceType GetType() const override { return EDiDeviceType::Keyboard; }
    std::string GetProductName() const override { return "Keyboard"; }

    EDiResult GetDeviceState(uint32_t size, void* buffer) override
    {
        EDiResult result = BeginState(size, buffer);
        if (result != EDiResult::Ok)
            return result;
        const auto& keys = CSdlInputSource::Get().GetKeyStates();
        // Each bound object receives its key's byte: 0x80 while held and 0 when released, as
        // OnEvent stores them.
        for (size_t i = 0; i < m_format.objects.size(); ++i)
            if (m_boundObjects[i] >= 0)
                static_cast<uint8_t*>(buffer)[m_format.objects[i].offset] =
                    keys[static_cast<uint8_t>(m_objects[static_cast<size_t>(m_boundObjects[i])].instance)];
        return EDiResult::Ok;
    }
};

class CSdlMouse : public CSdlDeviceBase
{
public:
    // X, Y and Z are the first three values of EDiObjectKind, which GetDeviceState relies on to
    // index the motion array.
    CSdlMouse()
    {
        m_objects = {{EDiObjectKind::XAxis, 0, "X Axis"},    {EDiObjectKind::YAxis, 0, "Y Axis"},
                     {EDiObjectKind::ZAxis, 0, "Wheel"},     {EDiObjectKind::Button, 0, "Button 0"},
                     {EDiObjectKind::Button, 1, "Button 1"}, {EDiObjectKind::Button, 2, "Button 2"},
                     {EDiObjectKind::Button, 3, "Button 3"}};
    }
    EDiDeviceType GetType() const override { return EDiDeviceType::Mouse; }
    std::string GetProductName() const override { return "Mouse"; }

    EDiResult GetDeviceState(uint32_t size, void* buffer) override
    {
        EDiResult result = BeginState(size, buffer);
        if (result != EDiResult::Ok)
            return result;
        CSdlInputSource& source = CSdlInputSource::Get();
        int32_t motion[3];
        // Taking the motion also resets it, so each read reports movement since the previous read,
        // and two reads in a row give zero the second time.
        source.TakeMouseMotion(motion[0], motion[1], motion[2]);
        for (size_t i = 0; i < m_format.objects.size(); ++i)
        {
            if (m_boundObjects[i] < 0)
                continue;
            const SDiObjectInfo& object = m_objects[static_cast<size_t>(m_boundObjects[i])];
            uint32_t offset = m_format.objects[i].offset;
            if (object.kind == EDiObjectKind::Button)
                static_cast<uint8_t*>(buffer)[offset] = source.GetMouseButtons()[static_cast<size_t>(object.instance)];
            else
                PutInt32(buffer, offset, motion[static_cast<int>(object.kind)]);
        }
        return EDiResult::Ok;
    }
};

// Hat position as hundredths of a degree clockwise from up, or -1 when centred.
int32_t PovFromHat(Uint8 hat)
{
    // For example, SDL_HAT_RIGHTDOWN gives 13500, that is 135 degrees. Any value other than the
    // eight listed, including centred, gives -1.
    switch (hat)
    {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return -1;
    }
}

class CSdlJoystick : public CSdlDeviceBase
{
public:
    // The handle is looked up by instance id on each use rather than stored, so a controller the
    // source closed on removal shows up as null.
    explicit CSdlJoystick(int instanceId) : m_id(instanceId)
    {
        m_foreground = false; // game controllers are read in the background too
        SDL_Joystick* joystick = Handle();
        // With no handle, the device has no objects and an empty name, and Acquire reports
        // NotAttached.
        if (!joystick)
            return;
        const char* name = SDL_JoystickName(joystick);
        m_name = name ? name : "";
        // Axes 0 to 5 are x, y, z and the three rotations; 6 and 7 the two sliders.
        static const EDiObjectKind AXES[] = {EDiObjectKind::XAxis,  EDiObjectKind::YAxis,  EDiObjectKind::ZAxis,
                                             EDiObjectKind::RxAxis, EDiObjectKind::RyAxis, EDiObjectKind::RzAxis};
        int axes = SDL_JoystickNumAxes(joystick);
        // Only the first eight axes are exposed. For example, axis 7 becomes Slider instance 1.
        for (int i = 0; i < axes && i < 8; ++i)
        {
            SDiObjectInfo object{i < 6 ? AXES[i] : EDiObjectKind::Slider, i < 6 ? 0 : i - 6, "Axis"};
            m_objects.push_back(object);
            m_axisOf.push_back(i);
        }
        int buttons = SDL_JoystickNumButtons(joystick);
        for (int i = 0; i < buttons && i < 128; ++i)
        {
            m_objects.push_back({EDiObjectKind::Button, i, "Button"});
            // m_axisOf runs parallel to m_objects and holds each object's SDL index.
            m_axisOf.push_back(i);
        }
        // Only the first hat is exposed, as Pov instance 0.
        if (SDL_JoystickNumHats(joystick) > 0)
        {
            m_objects.push_back({EDiObjectKind::Pov, 0, "Hat"});
            m_axisOf.push_back(0);
        }
    }

    EDiDeviceType GetType() const override { return EDiDeviceType::Joystick; }
    std::string GetProductName() const override { return m_name; }

    EDiResult Acquire() override
    {
        SDL_Joystick* joystick = Handle();
        // Checking attachment first makes a removed controller report NotAttached rather than
        // NotAcquired.
        if (!joystick || !SDL_JoystickGetAttached(joystick))
            return EDiResult::NotAttached;
        return CSdlDeviceBase::Acquire();
    }

    EDiResult Poll() override
    {
        SDL_Joystick* joystick = Handle();
        if (!joystick || !SDL_JoystickGetAttached(joystick))
        {
            m_acquired = false;
            return EDiResult::InputLost;
        }
        // Refreshes SDL's joystick state, which GetDeviceState reads next.
        SDL_JoystickUpdate();
        return CheckAcquired();
    }

    EDiResult GetDeviceState(uint32_t size, void* buffer) override
    {
        SDL_Joystick* joystick = Handle();
        if (!joystick || !SDL_JoystickGetAttached(joystick))
        {
            m_acquired = false;
            return EDiResult::InputLost;
        }
        EDiResult result = BeginState(size, buffer);
        if (result != EDiResult::Ok)
            return result;
        for (size_t i = 0; i < m_format.objects.size(); ++i)
        {
            int bound = m_boundObjects[i];
            uint32_t offset = m_format.objects[i].offset;
            if (bound < 0)
            {
                // A hat the device lacks reads as centred.
                if (m_format.objects[i].kind == EDiObjectKind::Pov)
                    PutInt32(buffer, offset, -1);
                continue;
            }
            const SDiObjectInfo& object = m_objects[static_cast<size_t>(bound)];
            int sdlIndex = m_axisOf[static_cast<size_t>(bound)];
            if (object.kind == EDiObjectKind::Button)
                static_cast<uint8_t*>(buffer)[offset] = SDL_JoystickGetButton(joystick, sdlIndex) ? 0x80 : 0;
            else if (object.kind == EDiObjectKind::Pov)
                PutInt32(buffer, offset, PovFromHat(SDL_JoystickGetHat(joystick, sdlIndex)));
            else
                PutInt32(buffer, offset, SDL_JoystickGetAxis(joystick, sdlIndex));
        }
        return EDiResult::Ok;
    }

    EDiResult GetAxisRange(EDiObjectKind kind, int instance, int32_t& minimum, int32_t& maximum) const override
    {
        for (const SDiObjectInfo& object : m_objects)
        {
            // Every axis reports the same range. A non-axis kind, or an object the controller
            // lacks, gives InvalidParam.
            if (object.kind == kind && object.instance == instance && IsDiAxisKind(kind))
            {
                minimum = -32768;
                maximum = 32767;
                return EDiResult::Ok;
            }
        }
        return EDiResult::InvalidParam;
    }

private:
    SDL_Joystick* Handle() const { return CSdlInputSource::Get().GetJoystick(m_id); }

    int m_id;
    std::string m_name;
    std::vector<int> m_axisOf; // per object, the SDL axis, button or hat index
};
} // namespace

namespace
{
// The observer receives the platform's raw event pointer, which here is always an SDL_Event.
void FeedInputSource(const void* platformEvent)
{
    CSdlInputSource::Get().OnEvent(*static_cast<const SDL_Event*>(platformEvent));
}
} // namespace

bool CSdlInputProvider::CreateDirectInput(uint32_t)
{
    // Both versions read SDL's events, which the window's message pump passes on.
    ApplySdlProcessHints();
    // SDL events are started only if nothing else has started them, and the flag records that so
    // ReleaseDirectInput quits only what was started here.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        m_eventsStarted = true;
    }
    SetRawEventObserver(&FeedInputSource);
    return true;
}

// The events' queue ends with the last of SDL's users, so nothing an ended input saw
// waits for whoever starts them next.
void CSdlInputProvider::ReleaseDirectInput()
{
    // The observer is removed first, so no event reaches the source while controllers and events
    // are being shut down.
    SetRawEventObserver(nullptr);
    CSdlInputSource::Get().CloseJoysticks();
    if (m_eventsStarted)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    m_eventsStarted = false;
}

EDiResult CSdlInputProvider::GetDeviceStatus(EDiDeviceType type)
{
    // Keyboard and mouse always count as attached, while controllers are reached only through
    // EnumJoysticks and CreateJoystick.
    return type == EDiDeviceType::Joystick ? EDiResult::NotAttached : EDiResult::Ok;
}

std::unique_ptr<CDiDevice> CSdlInputProvider::CreateSystemDevice(EDiDeviceType type)
{
    if (type == EDiDeviceType::Keyboard)
        return std::make_unique<CSdlKeyboard>();
    if (type == EDiDeviceType::Mouse)
        return std::make_unique<CSdlMouse>();
    return nullptr;
}

bool CSdlInputProvider::EnumJoysticks(std::vector<int>& joystickIds)
{
    return CSdlInputSource::Get().ListJoysticks(joystickIds);
}

std::unique_ptr<CDiDevice> CSdlInputProvider::CreateJoystick(int joystickId)
{
    // Only ids the source currently holds open can be created: ones ListJoysticks opened and no
    // removal event has closed.
    if (!CSdlInputSource::Get().GetJoystick(joystickId))
        return nullptr;
    return std::make_unique<CSdlJoystick>(joystickId);
}
