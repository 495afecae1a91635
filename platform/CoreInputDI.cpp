/*
 * Implements the input device over the DirectInput-shaped provider layer. Init obtains the layer,
 * builds the keyboard and mouse with fixed state layouts, and enumerates controllers. Each
 * controller is kept in an SJoystickRecord with its chosen layout, axis ranges and raw state
 * buffer. Poll refreshes the key bytes, the mouse values and every active controller's raw buffer,
 * re-acquiring a lost device once. The Get methods only translate those stored buffers, so they
 * answer with the state of the last Poll. The two subclasses differ only in which axis kinds their
 * own controller layout holds and in whether the fixed layouts are tried after it is refused.
 */
#include "platform/CoreInputDI.h"

#include "core/Console.h"
#include "core/DataTree.h"
#include "core/WString.h"
#include "platform/Renderer.h"
#include "platform/input/SdlInputSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CCoreInput* g_input = nullptr;

namespace
{
// State buffer sizes in bytes for the three controller layouts and the mouse; PollJoystick picks
// its read size from the record's layout.
constexpr uint32_t OWN_FORMAT_SIZE = 60;
constexpr uint32_t STANDARD_FORMAT_SIZE = 80;
constexpr uint32_t EXTENDED_FORMAT_SIZE = 272;
constexpr uint32_t MOUSE_STATE_SIZE = 16;
// The hat, reported as an extra pair, swings each axis to plus or minus this value, and
// ReadAxisRanges gives that pair the matching range.
constexpr int32_t POV_PAIR_RANGE = 255;

// Key names indexed by key code, each at most 259 characters plus terminator; an empty first byte
// means the code has no name.
char s_keyNames[256][260];
int s_keyNameCount = 0;

// Set by SetSystemDiProvider; while it is null, GetSystemDiProvider hands out its SDL provider.
CDiProvider* s_provider = nullptr;

void PrintMessage(const char* text)
{
    if (g_console)
        g_console->Printf("%s", text);
    else
        std::fprintf(stderr, "%s\n", text);
}

// Copies through memcpy so that offsets which are not 4-byte aligned can be read from the raw byte
// buffers.
int32_t GetInt32(const uint8_t* buffer, uint32_t offset)
{
    int32_t value;
    std::memcpy(&value, buffer + offset, sizeof(value));
    return value;
}

// The fixed layouts: axes x, y, z, rx, ry, rz, two sliders, four hats, then buttons.
void BuildFixedFormat(SDiDataFormat& format, uint32_t size, int buttons)
{
    static const EDiObjectKind AXES[] = {EDiObjectKind::XAxis,  EDiObjectKind::YAxis,  EDiObjectKind::ZAxis,
                                         EDiObjectKind::RxAxis, EDiObjectKind::RyAxis, EDiObjectKind::RzAxis};
    format = SDiDataFormat();
    format.dataSize = size;
    // Axes fill bytes 0 to 20, sliders 24 and 28, hats 32 to 44, so buttons start at byte 48, one
    // byte each; GetJoystickState reads from these same offsets.
    uint32_t offset = 0;
    for (EDiObjectKind kind : AXES)
    {
        format.objects.push_back({kind, DI_ANY_INSTANCE, offset, true});
        offset += 4;
    }
    for (int slider = 0; slider < 2; ++slider, offset += 4)
        format.objects.push_back({EDiObjectKind::Slider, DI_ANY_INSTANCE, offset, true});
    for (int hat = 0; hat < 4; ++hat, offset += 4)
        format.objects.push_back({EDiObjectKind::Pov, DI_ANY_INSTANCE, offset, true});
    for (int button = 0; button < buttons; ++button)
        format.objects.push_back({EDiObjectKind::Button, DI_ANY_INSTANCE, offset++, true});
}

// The fixed layouts' pairs: (x, y), (z, rz), (rx, ry), (slider 0, slider 1), by byte offset.
constexpr uint32_t FIXED_PAIR_OFFSETS[4][2] = {{0, 4}, {8, 20}, {12, 16}, {24, 28}};

// Own format: each axis the device has in the next 32-bit slot after the two counts,
// up to sixteen buttons from byte 40, the hat at byte 56.
void BuildOwnLayout(const SJoystickRecord& record, const EDiObjectKind* axes, size_t axisCount, SDiDataFormat& format)
{
    format = SDiDataFormat();
    format.dataSize = OWN_FORMAT_SIZE;
    const auto& objects = record.device->GetObjects();
    // Slots 8 to 36 hold eight axes, read back as four pairs of consecutive slots. Each kind in
    // the list may take up to two of the device's instances, in the device's object order. Example
    // for the version-8 list and a device with x, y, z and two sliders: x 8, y 12, z 16, sliders
    // 20 and 24, giving pairs (x, y), (z, slider) and (slider, empty).
    uint32_t slot = 8;
    for (size_t a = 0; a < axisCount && slot < 40; ++a)
    {
        int instances = 0;
        for (const SDiObjectInfo& object : objects)
        {
            if (object.kind == axes[a] && slot < 40)
            {
                format.objects.push_back({axes[a], object.instance, slot, false});
                slot += 4;
                if (++instances == 2)
                    break;
            }
        }
    }
    // Sixteen button bytes, 40 to 55; any further buttons are left out of the format.
    uint32_t button = 40;
    for (const SDiObjectInfo& object : objects)
        if (object.kind == EDiObjectKind::Button && button < 56)
            format.objects.push_back({EDiObjectKind::Button, object.instance, button++, false});
    for (const SDiObjectInfo& object : objects)
    {
        if (object.kind == EDiObjectKind::Pov)
        {
            // Only the first hat goes in, at byte 56, the last four bytes of the 60.
            format.objects.push_back({EDiObjectKind::Pov, object.instance, 56, false});
            break;
        }
    }
}

// Turns the result of a refused data format into the console message SetUpJoystick prints.
const char* FormatErrorText(EDiResult result)
{
    switch (result)
    {
    case EDiResult::NotInitialised:
        return "Error, not initialised";
    case EDiResult::InvalidParam:
        return "Error, invalid param";
    case EDiResult::Acquired:
        return "Error, device has been acquired";
    default:
        return "Error, some other error";
    }
}

// The hat as a stick: full deflection towards where it points.
void PovToAxes(int32_t pov, int32_t& x, int32_t& y)
{
    // Up is negative y. For example, 4500 gives x 255 and y -255; exactly 9000 gives x 255 and y
    // 0; 0 gives x 0 and y -255; -1, or any value from 36000 up, gives 0 and 0.
    x = y = 0;
    if (pov < 0 || pov >= 36000)
        return;
    if (pov > 0 && pov < 18000)
        x = POV_PAIR_RANGE;
    else if (pov > 18000)
        x = -POV_PAIR_RANGE;
    if (pov < 9000 || pov > 27000)
        y = -POV_PAIR_RANGE;
    else if (pov > 9000 && pov < 27000)
        y = POV_PAIR_RANGE;
}

// Devices are read only while the game window is active.
bool IsInputWindowActive()
{
    // Falls back to the SDL input source's focus when no renderer exists.
    return g_renderer ? g_renderer->IsActive() : CSdlInputSource::Get().HasFocus();
}

std::u16string Widen(const std::string& text)
{
    // Product names are shown as they are; bytes above 127 are taken as Latin-1.
    std::u16string wide;
    // Cut to 259 bytes before widening.
    for (unsigned char c : text.substr(0, 259))
        wide.push_back(static_cast<char16_t>(c));
    return wide;
}
} // namespace

const char* GetKeyName(int code)
{
    // Null for codes outside 0..255 and for codes the keyboard did not name; names exist only once
    // a keyboard has been created.
    if (code < 0 || code > 255 || !s_keyNames[code][0])
        return nullptr;
    return s_keyNames[code];
}

int GetKeyNameCount()
{
    // Counts the named key objects of the last keyboard created; zero until one has been.
    return s_keyNameCount;
}

CDiProvider* GetSystemDiProvider()
{
    // Created on first call. A provider set through SetSystemDiProvider takes precedence, and
    // setting null brings this one back.
    static CSdlInputProvider s_sdl;
    return s_provider ? s_provider : &s_sdl;
}

void SetSystemDiProvider(CDiProvider* provider)
{
    s_provider = provider;
}

// The provider is taken once here, so a later SetSystemDiProvider does not affect an existing
// input object.
CCoreInputDIBase::CCoreInputDIBase(uint32_t version, CDiProvider* provider)
    : m_version(version), m_provider(provider ? provider : GetSystemDiProvider())
{
}

CCoreInputDIBase::~CCoreInputDIBase()
{
    m_joysticks.clear();
    m_mouse.reset();
    m_keyboard.reset();
    if (m_ready)
        m_provider->ReleaseDirectInput();
}

const char* CCoreInputDIBase::GetMessagePrefix() const
{
    // Versions from 0x0800 up are reported as 8, anything lower as 5.
    return m_version >= 0x0800 ? "(CCoreInput - 8)" : "(CCoreInput - 5)";
}

void CCoreInputDIBase::ReadSettings(CDataTree* tree)
{
    // Without the key the fresh file's value holds, so both ways of starting agree.
    bool fudge = false;
    if (tree)
        tree->GetBool("i_fudgezrelative", fudge);
    // Used by ReadAxisRanges at controller setup, so controllers already enumerated keep their
    // ranges until ReenumerateJoysticks.
    m_fudgeZRelative = fudge;
}

void CCoreInputDIBase::WriteSettings(CDataTree* tree)
{
    if (tree)
        tree->AddBool("i_fudgezrelative", m_fudgeZRelative);
}

bool CCoreInputDIBase::Init(void* /*instance*/)
{
    // Init fails only when the layer itself cannot be created; a missing keyboard, mouse or
    // controller still returns true.
    if (!m_provider->CreateDirectInput(m_version))
        return false;
    m_ready = true;
    // Without a renderer, the window handle stays null when cooperative levels are set.
    if (g_renderer)
        g_renderer->GetWindowHandle(&m_window);
    // Devices the layer reports as not attached are not created; a missing keyboard is retried in
    // Poll, but a missing mouse never is.
    if (m_provider->GetDeviceStatus(EDiDeviceType::Keyboard) != EDiResult::NotAttached)
        m_keyboardPresent = CreateKeyboard();
    if (m_provider->GetDeviceStatus(EDiDeviceType::Mouse) != EDiResult::NotAttached)
        m_mousePresent = CreateMouse();
    EnumerateJoysticks();
    return true;
}

bool CCoreInputDIBase::CreateKeyboard()
{
    m_keyboard = m_provider->CreateSystemDevice(EDiDeviceType::Keyboard);
    if (!m_keyboard)
        return false;
    SDiDataFormat format;
    // One byte per key code, at an offset equal to the code, which is how IsKeyDown and
    // GetKeyStates index it.
    format.dataSize = 256;
    for (uint32_t code = 0; code < 256; ++code)
        format.objects.push_back({EDiObjectKind::Key, static_cast<int>(code), code, true});
    if (m_keyboard->SetCooperativeLevel(m_window, true) != EDiResult::Ok ||
        m_keyboard->SetDataFormat(format) != EDiResult::Ok)
    {
        m_keyboard.reset();
        return false;
    }
    // Names are cleared only after the format is accepted, so a failed creation leaves the
    // previous names in place.
    std::memset(s_keyNames, 0, sizeof(s_keyNames));
    s_keyNameCount = 0;
    for (const SDiObjectInfo& object : m_keyboard->GetObjects())
    {
        if (object.kind != EDiObjectKind::Key || object.instance < 0 || object.instance > 255)
            continue;
        std::snprintf(s_keyNames[object.instance], sizeof(s_keyNames[0]), "%s", object.name.c_str());
        ++s_keyNameCount;
    }
    // The result of Acquire is not checked here; ReadState acquires again when a read reports the
    // device lost or not acquired.
    m_keyboard->Acquire();
    return true;
}

bool CCoreInputDIBase::CreateMouse()
{
    m_mouse = m_provider->CreateSystemDevice(EDiDeviceType::Mouse);
    if (!m_mouse)
        return false;
    SDiDataFormat format;
    // Three relative 32-bit axes x, y and z at bytes 0, 4 and 8, then four button bytes from 12;
    // Poll reads them at these offsets.
    format.dataSize = MOUSE_STATE_SIZE;
    format.absoluteAxes = false;
    format.objects = {
        {EDiObjectKind::XAxis, DI_ANY_INSTANCE, 0, false},   {EDiObjectKind::YAxis, DI_ANY_INSTANCE, 4, false},
        {EDiObjectKind::ZAxis, DI_ANY_INSTANCE, 8, true},    {EDiObjectKind::Button, DI_ANY_INSTANCE, 12, false},
        {EDiObjectKind::Button, DI_ANY_INSTANCE, 13, false}, {EDiObjectKind::Button, DI_ANY_INSTANCE, 14, true},
        {EDiObjectKind::Button, DI_ANY_INSTANCE, 15, true}};
    if (m_mouse->SetCooperativeLevel(m_window, true) != EDiResult::Ok ||
        m_mouse->SetDataFormat(format) != EDiResult::Ok)
    {
        m_mouse.reset();
        return false;
    }
    m_mouse->Acquire();
    return true;
}

void CCoreInputDIBase::EnumerateJoysticks()
{
    std::vector<int> ids;
    // On failure no controllers are added. Records that cannot be created or set up are skipped,
    // so controller numbers count only the successful ones, in enumeration order.
    if (!m_provider->EnumJoysticks(ids))
    {
        char text[128];
        std::snprintf(text, sizeof(text), "%s - EnumDevices failed, no joysticks enumerated", GetMessagePrefix());
        PrintMessage(text);
        return;
    }
    for (int id : ids)
    {
        auto record = std::make_unique<SJoystickRecord>();
        record->device = m_provider->CreateJoystick(id);
        if (!record->device)
            continue;
        std::string name = record->device->GetProductName();
        record->name = name.empty() ? u"Unknown device" : Widen(name);
        if (SetUpJoystick(*record))
            m_joysticks.push_back(std::move(record));
    }
}

bool CCoreInputDIBase::SetUpJoystick(SJoystickRecord& record)
{
    SDiDataFormat format;
    // The own layout is tried first, and record.format follows each attempt. Version 8 then tries
    // the 80-byte layout with 32 buttons and the 272-byte one with 128; version 5 has no fallback
    // and drops the controller.
    BuildOwnFormat(record, format);
    record.format = EJoystickFormat::Own;
    EDiResult result = record.device->SetDataFormat(format);
    if (result != EDiResult::Ok && HasFormatFallback())
    {
        BuildFixedFormat(format, STANDARD_FORMAT_SIZE, 32);
        record.format = EJoystickFormat::Standard;
        result = record.device->SetDataFormat(format);
        if (result != EDiResult::Ok)
        {
            BuildFixedFormat(format, EXTENDED_FORMAT_SIZE, 128);
            record.format = EJoystickFormat::Extended;
            result = record.device->SetDataFormat(format);
        }
    }
    if (result != EDiResult::Ok)
    {
        PrintMessage(FormatErrorText(result));
        return false;
    }
    record.hasPov = false;
    record.numButtons = 0;
    // The counts come from the device's objects, not from the format; buttons are capped at the
    // sixteen that SJoystickState holds.
    for (const SDiObjectInfo& object : record.device->GetObjects())
    {
        record.hasPov = record.hasPov || object.kind == EDiObjectKind::Pov;
        if (object.kind == EDiObjectKind::Button)
            ++record.numButtons;
    }
    record.numButtons = std::min(record.numButtons, 16);
    // Ranges need the final format, so they are read once the layout is settled and before the
    // controller is marked active.
    ReadAxisRanges(record, format);
    record.active = true;
    record.device->Acquire();
    return true;
}

void CCoreInputDIBase::ReadAxisRanges(SJoystickRecord& record, const SDiDataFormat& format)
{
    std::memset(record.ranges, 0, sizeof(record.ranges));
    // Find which axis object fills each 32-bit slot of the pairs.
    auto rangeAt = [&](uint32_t offset, int32_t& minimum, int32_t& maximum, bool& isZ) {
        // Finds the format object at that slot, then the first device object of the same kind (and
        // the same instance unless any instance was asked for) whose range can be read; isZ tells
        // the caller the pair holds a z axis.
        for (const SDiObjectFormat& object : format.objects)
        {
            if (object.offset != offset || !IsDiAxisKind(object.kind))
                continue;
            for (const SDiObjectInfo& info : record.device->GetObjects())
            {
                if (info.kind == object.kind &&
                    (object.instance == DI_ANY_INSTANCE || info.instance == object.instance) &&
                    record.device->GetAxisRange(info.kind, info.instance, minimum, maximum) == EDiResult::Ok)
                {
                    isZ = info.kind == EDiObjectKind::ZAxis;
                    return true;
                }
            }
        }
        return false;
    };

    record.numAxisPairs = 0;
    for (int pair = 0; pair < 4; ++pair)
    {
        uint32_t offsets[2];
        if (record.format == EJoystickFormat::Own)
        {
            // In the own layout, pair n is the two consecutive slots from 8 + 8n; for example,
            // pair 2 is bytes 24 and 28.
            offsets[0] = 8 + static_cast<uint32_t>(pair) * 8;
            offsets[1] = offsets[0] + 4;
        }
        else
        {
            offsets[0] = FIXED_PAIR_OFFSETS[pair][0];
            offsets[1] = FIXED_PAIR_OFFSETS[pair][1];
        }
        bool any = false, holdsZ = false;
        for (int axis = 0; axis < 2; ++axis)
        {
            bool isZ = false;
            if (rangeAt(offsets[axis], record.ranges[pair][axis * 2], record.ranges[pair][axis * 2 + 1], isZ))
            {
                any = true;
                holdsZ = holdsZ || isZ;
            }
        }
        // The own layout packs axes from slot 8, so the first empty pair ends the list; a pair
        // with only one axis still counts.
        if (record.format == EJoystickFormat::Own && !any)
            break;
        // A z axis that rests at one end of its range is treated as centred on zero.
        if (holdsZ && m_fudgeZRelative)
            for (int axis = 0; axis < 2; ++axis)
                record.ranges[pair][axis * 2] = -record.ranges[pair][axis * 2 + 1];
        // When that fudge applies, both axes of the pair take minimum = -maximum: a z range of 0
        // to 1000 becomes -1000 to 1000, and in the fixed layouts rz, which shares the pair,
        // changes too.
        record.numAxisPairs = pair + 1;
    }
    // The fixed layouts always report four pairs, with zero ranges where the device lacks an axis,
    // so the hat never gets a pair of its own there.
    if (record.format != EJoystickFormat::Own)
        record.numAxisPairs = 4;
    // The hat stands for one more pair when there is room for it.
    if (record.hasPov && record.numAxisPairs < 4)
    {
        // The hat's range goes into the pair after the last real one; numAxisPairs stays the count
        // of real pairs, and GetJoystickState adds the hat pair when reading.
        int32_t* range = record.ranges[record.numAxisPairs];
        range[0] = range[2] = -POV_PAIR_RANGE;
        range[1] = range[3] = POV_PAIR_RANGE;
    }
}

EDiResult CCoreInputDIBase::ReadState(CDiDevice& device, uint32_t size, void* buffer)
{
    // Retried once after a successful Acquire; any other failure is returned unchanged.
    EDiResult result = device.GetDeviceState(size, buffer);
    if (result == EDiResult::InputLost || result == EDiResult::NotAcquired)
    {
        if (device.Acquire() != EDiResult::Ok)
            return result;
        result = device.GetDeviceState(size, buffer);
    }
    return result;
}

void CCoreInputDIBase::Poll()
{
    // While the window is inactive nothing is read, so keys, mouse movement and buttons keep the
    // values of the last read.
    if (!m_ready || !IsInputWindowActive())
        return;

    if (m_keyboardPresent)
    {
        ReadState(*m_keyboard, sizeof(m_keys), m_keys);
    }
    else
    {
        // An absent keyboard is looked for on every poll, unless the layer says it is not attached
        // or its input is lost.
        EDiResult status = m_provider->GetDeviceStatus(EDiDeviceType::Keyboard);
        if (status != EDiResult::NotAttached && status != EDiResult::InputLost && CreateKeyboard())
        {
            m_keyboardPresent = true;
            ReadState(*m_keyboard, sizeof(m_keys), m_keys);
        }
    }

    if (m_mousePresent)
    {
        uint8_t state[MOUSE_STATE_SIZE];
        if (ReadState(*m_mouse, sizeof(state), state) == EDiResult::Ok)
        {
            // Only x and y are handed out by GetMouseDelta; the wheel axis is stored as well.
            for (int axis = 0; axis < 3; ++axis)
                m_mouseState[axis] = GetInt32(state, static_cast<uint32_t>(axis) * 4);
            std::memcpy(m_mouseButtons, state + 12, 4);
        }
        else
        {
            // No movement is reported from a mouse that could not be read.
            std::memset(m_mouseState, 0, sizeof(m_mouseState));
        }
    }

    for (auto& record : m_joysticks)
        if (record->active)
            PollJoystick(*record);
}

void CCoreInputDIBase::PollJoystick(SJoystickRecord& record)
{
    CDiDevice& device = *record.device;
    // A lost controller gets one Acquire. If it is unplugged, it becomes inactive; any other
    // failure skips this frame, and the controller is tried again on the next poll.
    EDiResult result = device.Poll();
    if (result == EDiResult::InputLost || result == EDiResult::NotAcquired)
    {
        EDiResult acquired = device.Acquire();
        if (acquired == EDiResult::NotAttached)
        {
            // Unplugged: its last state must not stay "held" for ever.
            record.active = false;
            return;
        }
        if (acquired != EDiResult::Ok)
            return; // skipped this frame
        device.Poll();
    }
    uint32_t size = record.format == EJoystickFormat::Own        ? OWN_FORMAT_SIZE
                    : record.format == EJoystickFormat::Standard ? STANDARD_FORMAT_SIZE
                                                                 : EXTENDED_FORMAT_SIZE;
    result = device.GetDeviceState(size, record.state);
    if (result == EDiResult::InputLost || result == EDiResult::NotAcquired)
    {
        if (device.Acquire() != EDiResult::Ok)
        {
            record.active = false;
            return;
        }
        result = device.GetDeviceState(size, record.state);
    }
    // An inactive controller is not polled again, and GetJoystickState refuses it until
    // ReenumerateJoysticks rebuilds the list.
    if (result != EDiResult::Ok)
        record.active = false;
}

SJoystickRecord* CCoreInputDIBase::FindJoystick(int n)
{
    if (n < 0 || n >= static_cast<int>(m_joysticks.size()))
        return nullptr;
    return m_joysticks[static_cast<size_t>(n)].get();
}

bool CCoreInputDIBase::IsJoystickActive(int n)
{
    SJoystickRecord* record = FindJoystick(n);
    return record && record->active;
}

bool CCoreInputDIBase::IsKeyDown(int code)
{
    // Any non-zero byte counts as down, not only bit 7.
    return code >= 0 && code < 256 && m_keys[code] != 0;
}

void CCoreInputDIBase::GetMouseDelta(int32_t* x, int32_t* y)
{
    if (x)
        *x = m_mouseState[0];
    if (y)
        *y = m_mouseState[1];
}

void CCoreInputDIBase::GetMouseButtons(bool* left, bool* right, bool* middle)
{
    // Bit 7 of the first three button bytes, mouse bytes 12 to 14.
    if (left)
        *left = (m_mouseButtons[0] & 0x80) != 0;
    if (right)
        *right = (m_mouseButtons[1] & 0x80) != 0;
    if (middle)
        *middle = (m_mouseButtons[2] & 0x80) != 0;
}

bool CCoreInputDIBase::GetJoystickState(int n, SJoystickState* state)
{
    SJoystickRecord* record = FindJoystick(n);
    if (!record || !record->active || !state)
        return false;
    // Zeroed first, so axes and buttons the layout lacks read as zero.
    std::memset(state, 0, sizeof(*state));
    const uint8_t* raw = record->state;
    if (record->format == EJoystickFormat::Own)
    {
        for (int pair = 0; pair < 4; ++pair)
            for (int axis = 0; axis < 2; ++axis)
                state->axes[pair][axis] = GetInt32(raw, 8 + static_cast<uint32_t>(pair * 8 + axis * 4));
        // Own layout: pairs from byte 8, sixteen button bytes at 40, hat at 56.
        std::memcpy(state->buttons, raw + 40, 16);
        state->pov = record->hasPov ? GetInt32(raw, 56) : -1;
    }
    else
    {
        // Fixed layouts: pairs through the pair table, the first sixteen button bytes at 48, and
        // the first hat at 32.
        for (int pair = 0; pair < 4; ++pair)
            for (int axis = 0; axis < 2; ++axis)
                state->axes[pair][axis] = GetInt32(raw, FIXED_PAIR_OFFSETS[pair][axis]);
        std::memcpy(state->buttons, raw + 48, 16);
        state->pov = record->hasPov ? GetInt32(raw, 32) : -1;
    }
    state->numAxisPairs = record->numAxisPairs;
    state->numButtons = record->numButtons;
    // Only the own layout has room for the hat pair. For example, two real pairs and a hat at
    // 27000 give pair 2 = (-255, 0) and numAxisPairs 3.
    if (record->hasPov && record->numAxisPairs < 4)
    {
        PovToAxes(state->pov, state->axes[record->numAxisPairs][0], state->axes[record->numAxisPairs][1]);
        state->numAxisPairs = record->numAxisPairs + 1;
    }
    return true;
}

bool CCoreInputDIBase::GetJoystickName(int n, CWString* name)
{
    // Answers for inactive controllers too; only the index is checked.
    SJoystickRecord* record = FindJoystick(n);
    if (!record || !name)
        return false;
    name->AssignWideN(record->name.data(), record->name.size());
    return true;
}

bool CCoreInputDIBase::GetJoystickAxisRange(int n, int pair, int32_t* min1, int32_t* max1, int32_t* min2, int32_t* max2)
{
    SJoystickRecord* record = FindJoystick(n);
    // Any pair from 0 to 3 answers, whether or not numAxisPairs covers it; pairs never filled read
    // as zero.
    if (!record || pair < 0 || pair > 3)
        return false;
    const int32_t* range = record->ranges[pair];
    if (min1)
        *min1 = range[0];
    if (max1)
        *max1 = range[1];
    if (min2)
        *min2 = range[2];
    if (max2)
        *max2 = range[3];
    return true;
}

void CCoreInputDIBase::ReenumerateJoysticks()
{
    // Destroys every controller device first, so controller numbers and active states start again;
    // nothing is enumerated before Init.
    m_joysticks.clear();
    if (m_ready)
        EnumerateJoysticks();
}

void CCoreInputDI8::BuildOwnFormat(const SJoystickRecord& record, SDiDataFormat& format) const
{
    // Seven kinds, up to two instances each, compete for the eight slots; for example, a device
    // with two sliders gets both.
    static const EDiObjectKind AXES[] = {EDiObjectKind::XAxis,  EDiObjectKind::YAxis,  EDiObjectKind::ZAxis,
                                         EDiObjectKind::RxAxis, EDiObjectKind::RyAxis, EDiObjectKind::RzAxis,
                                         EDiObjectKind::Slider};
    BuildOwnLayout(record, AXES, sizeof(AXES) / sizeof(AXES[0]), format);
}

void CCoreInputDI5::BuildOwnFormat(const SJoystickRecord& record, SDiDataFormat& format) const
{
    // Only x, y, rx and ry: z, rz and sliders are left out of version 5's own layout.
    static const EDiObjectKind AXES[] = {EDiObjectKind::XAxis, EDiObjectKind::YAxis, EDiObjectKind::RxAxis,
                                         EDiObjectKind::RyAxis};
    BuildOwnLayout(record, AXES, sizeof(AXES) / sizeof(AXES[0]), format);
}
