/*
 * Reads and writes the 100-byte key map. ParseKeyMap starts from the default map and checks the
 * size. It then reads the keys, the dead-zone step and the joystick index through a block reader.
 * Only when the index names a present joystick does it read the bindings and check them against
 * that joystick's state with DoBindingsFit. Each failed check returns at once with a reason, so
 * defaults stay for whatever was not taken. EncodeKeyMap writes the same fields in the same order,
 * and LoadKeyMapFile and SaveKeyMapFile join these to the user's files.
 */
#include "frontend/options/KeyMap.h"

#include "frontend/files/FileWriteLayer.h"
#include "platform/CoreInput.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelMemoryFile.h"

#include <algorithm>

namespace
{
// Axis pairs at or above this count never fit, whatever the joystick reports.
constexpr int32_t MAX_AXIS_PAIRS = 4;
constexpr size_t READ_LIMIT = 4096;

void SetReason(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
}

// The 8 bindings, each 7 bytes; false when a flag byte is neither 0 nor 1.
bool ReadBindings(CQelBlockReader& in, SJoystickBinding* bindings)
{
    // The flag reads do not return early: a bad byte marks the reader as failed, the loop goes on,
    // and Failed is checked once after all 8 bindings.
    for (int i = 0; i < CControls::JOYSTICK_ACTIONS; ++i)
    {
        SJoystickBinding& binding = bindings[i];
        in.S32(binding.number, "a binding's number");
        in.Flag(binding.isButton, "a binding's button flag");
        in.Flag(binding.positive, "a binding's direction flag");
        in.Flag(binding.firstAxis, "a binding's axis flag");
    }
    return !in.Failed();
}
} // namespace

SKeyMap::SKeyMap()
{
    SetDefaultKeys();
    SetDefaultBindings();
}

void SKeyMap::SetDefaultKeys()
{
    std::copy(CControls::DEFAULT_KEYS, CControls::DEFAULT_KEYS + CControls::ACTION_COUNT, keys);
}

void SKeyMap::SetDefaultBindings()
{
    CControls defaults;
    for (int i = 0; i < CControls::JOYSTICK_ACTIONS; ++i)
        bindings[i] = defaults.GetBinding(i);
}

bool AreBindingsEqual(const SJoystickBinding& a, const SJoystickBinding& b)
{
    if (a.number != b.number || a.isButton != b.isButton)
        return false;
    // Buttons have no direction, so their flags are ignored. Button 3 with positive set equals
    // button 3 with it clear, while axis bindings must also agree on both flags.
    return a.isButton || (a.positive == b.positive && a.firstAxis == b.firstAxis);
}

bool DoBindingsFit(const SJoystickBinding* bindings, int count, CCoreInput* input, int32_t joystick)
{
    SJoystickState state = {};
    if (!input || joystick < 0 || !input->IsJoystickActive(joystick) || !input->GetJoystickState(joystick, &state))
        return false;
    // Buttons are capped at 16 and axis pairs at MAX_AXIS_PAIRS. With 20 buttons reported, button
    // 16 still fails; with 6 pairs, pair 4 fails.
    const int32_t buttons = std::min<int32_t>(state.numButtons, 16);
    const int32_t pairs = std::min(state.numAxisPairs, MAX_AXIS_PAIRS);
    for (int i = 0; i < count; ++i)
    {
        const int32_t limit = bindings[i].isButton ? buttons : pairs;
        if (bindings[i].number < 0 || bindings[i].number >= limit)
            return false;
    }
    return true;
}

EKeyMapRead ParseKeyMap(const uint8_t* data, size_t size, CCoreInput* input, SKeyMap& map, std::string* reason)
{
    // Reset first, so every early return leaves the whole default map.
    map = SKeyMap();
    if (!data || size != SKeyMap::FILE_SIZE)
    {
        SetReason(reason, size < SKeyMap::FILE_SIZE ? "is too short" : "is too long");
        return EKeyMapRead::DefaultsWhole;
    }
    // The size is checked, so only a flag byte can fail a read.
    CQelMemoryFile file(data, size);
    CQelBlockReader in(file);
    SKeyMap read;
    for (int32_t& key : read.keys)
    {
        uint32_t code = 0;
        // Read unsigned: a stored -1 arrives as 4294967295, which is above 255 and rejects the
        // whole file.
        in.U32(code, "a key code");
        if (code > 255)
        {
            SetReason(reason, "holds a key code above 255");
            return EKeyMapRead::DefaultsWhole;
        }
        key = static_cast<int32_t>(code);
    }
    uint32_t step = 0;
    uint32_t joystick = 0;
    in.U32(step, "the dead-zone step");
    in.U32(joystick, "the joystick");
    // Keys and the dead zone are committed before the joystick checks, so a DefaultBindings result
    // still carries them.
    std::copy(read.keys, read.keys + CControls::ACTION_COUNT, map.keys);
    // Unsigned, so a negative step is the largest of all.
    map.deadZoneStep = static_cast<int32_t>(std::min<uint32_t>(step, SKeyMap::MAX_DEAD_ZONE_STEP));
    // A stored 0xFFFFFFFF becomes -1, NO_JOYSTICK. The bindings are then never read and stay the
    // defaults, yet the result is Read.
    const int32_t index = static_cast<int32_t>(joystick);
    // Without an input device no joystick counts as present, so any index other than -1 gives
    // DefaultBindings.
    const int32_t present = input ? input->GetJoystickCount() : 0;
    if (index == SKeyMap::NO_JOYSTICK)
        return EKeyMapRead::Read;
    if (index < 0 || index >= present)
    {
        SetReason(reason, "names a joystick that is not present");
        return EKeyMapRead::DefaultBindings;
    }
    // The index is kept from here on, so a later binding failure leaves this joystick in the map
    // with the default bindings.
    map.joystick = index;
    if (!ReadBindings(in, read.bindings))
    {
        SetReason(reason, "holds a binding flag other than 0 or 1");
        return EKeyMapRead::DefaultBindings;
    }
    if (!DoBindingsFit(read.bindings, CControls::JOYSTICK_ACTIONS, input, index))
    {
        SetReason(reason, "holds bindings that do not fit the joystick");
        return EKeyMapRead::DefaultBindings;
    }
    std::copy(read.bindings, read.bindings + CControls::JOYSTICK_ACTIONS, map.bindings);
    return EKeyMapRead::Read;
}

std::vector<uint8_t> EncodeKeyMap(const SKeyMap& map)
{
    CQelMemoryFile file;
    for (int32_t key : map.keys)
        file.WriteS32(key);
    file.WriteS32(map.deadZoneStep);
    file.WriteS32(map.joystick);
    for (const SJoystickBinding& binding : map.bindings)
    {
        file.WriteS32(binding.number);
        file.WriteU8(binding.isButton ? 1 : 0);
        file.WriteU8(binding.positive ? 1 : 0);
        file.WriteU8(binding.firstAxis ? 1 : 0);
    }
    return file.GetBytes();
}

EKeyMapRead LoadKeyMapFile(const char* path, CCoreInput* input, SKeyMap& map, std::string* reason,
                           EFileRefusal* refusal)
{
    map = SKeyMap();
    // Room for a longer file, to say so.
    std::vector<uint8_t> bytes;
    // A null path counts as Missing; otherwise the read fills in the refusal.
    EFileRefusal why = path ? EFileRefusal::None : EFileRefusal::Missing;
    if (refusal)
        *refusal = EFileRefusal::None;
    if (!path || !ReadWholeUserFile(path, bytes, READ_LIMIT, &why))
    {
        SetReason(reason, DescribeFileRefusal(why));
        if (refusal)
            *refusal = why;
        return EKeyMapRead::DefaultsWhole;
    }
    return ParseKeyMap(bytes.data(), bytes.size(), input, map, reason);
}

bool SaveKeyMapFile(const char* path, const SKeyMap& map)
{
    // A null path or a failed write gives false.
    return path && WriteWholeFile(path, EncodeKeyMap(map));
}
