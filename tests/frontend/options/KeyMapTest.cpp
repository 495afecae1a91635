// "keymap.dat": its 100 bytes field by field, the round trip through the file layer,
// and the defaults that stand in for whatever cannot be used.

#include "frontend/options/KeyMap.h"
#include "frontend/options/Options.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/core/ScopedConsole.h"
#include "tests/support/frontend/files/FailingWriteLayer.h"
#include "tests/support/world/game/WorldHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Q, W, E, R, up, down, left, right, Return.
const int32_t DEFAULT_KEYS[9] = {16, 17, 18, 19, 200, 208, 203, 205, 28};

// Builds a little-endian 32-bit value from four bytes; for example the bytes FF FF FF FF give
// 0xFFFFFFFF. The top byte is cast to uint32_t before its shift by 24, because a plain byte is
// promoted to int and a shift of 0xFF by 24 would overflow it. There is no bounds check here, so
// callers read only inside the buffer.
uint32_t ReadU32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Stores the value low byte first; for example 256 becomes 00 01 00 00. The function returns void
// because a failing ASSERT_LE only ends the enclosing void function; the test itself goes on.
void WriteU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    ASSERT_LE(at + 4, bytes.size());
    for (size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// A map unlike the defaults in every field: keys 30 to 38, dead zone 5, joystick 0,
// bindings of both kinds.
SKeyMap MakeCustomMap()
{
    SKeyMap map;
    for (int i = 0; i < 9; ++i)
        map.keys[i] = 30 + i;
    // The initializers below are {number, isButton, positive, firstAxis}, in the order the encoded
    // bytes confirm. Binding 7 is axis pair 0, negative, second axis, which differs from its
    // default of positive and first axis.
    map.deadZoneStep = 5;
    map.joystick = 0;
    map.bindings[0] = {3, true, false, false};
    map.bindings[4] = {1, false, true, true};
    map.bindings[7] = {0, false, false, false};
    return map;
}

// A pad of two axis pairs and eight buttons.
SScriptedJoystick MakePad()
{
    // These counts are the limits the parser checks bindings against: buttons 0 to 7 and pairs 0
    // to 1 fit, while button 8 or pair 2 do not.
    SScriptedJoystick pad;
    pad.state.numAxisPairs = 2;
    pad.state.numButtons = 8;
    return pad;
}

void ExpectDefaultKeys(const SKeyMap& map)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(map.keys[i], DEFAULT_KEYS[i]) << "action " << i;
}

// The comparison is against a freshly built SKeyMap through AreBindingsEqual, so the direction
// flags of button bindings are not compared.
void ExpectDefaultBindings(const SKeyMap& map)
{
    const SKeyMap defaults;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(AreBindingsEqual(map.bindings[i], defaults.bindings[i])) << "binding " << i;
}
} // namespace

TEST(KeyMap, DefaultsAreTheKeysAndBindingsOutOfTheBox)
{
    const SKeyMap map;
    ExpectDefaultKeys(map);
    EXPECT_EQ(map.deadZoneStep, 2);
    // -1 means that no joystick is chosen.
    EXPECT_EQ(map.joystick, -1);
    // Buttons 0 to 3 for actions 0 to 3; the first pair's second axis up and down
    // for thrust and reverse, its first axis for the turns.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(map.bindings[i].isButton);
        EXPECT_EQ(map.bindings[i].number, i);
    }
    const bool positive[4] = {false, true, false, true};
    const bool first[4] = {false, false, true, true};
    for (int i = 4; i < 8; ++i)
    {
        EXPECT_FALSE(map.bindings[i].isButton);
        EXPECT_EQ(map.bindings[i].number, 0);
        EXPECT_EQ(map.bindings[i].positive, positive[i - 4]);
        EXPECT_EQ(map.bindings[i].firstAxis, first[i - 4]);
    }
}

TEST(KeyMap, BytesLieFieldByFieldLittleEndian)
{
    // Layout: nine keys of 4 bytes at 0 to 35, the dead zone at 36, the joystick at 40, then eight
    // bindings of 7 bytes each from 44 (a u32 number followed by isButton, positive and firstAxis
    // bytes). That gives 44 + 8 × 7 = 100.
    const std::vector<uint8_t> bytes = EncodeKeyMap(MakeCustomMap());
    ASSERT_EQ(bytes.size(), 100u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ReadU32At(bytes, 4 * static_cast<size_t>(i)), 30u + static_cast<uint32_t>(i));
    EXPECT_EQ(ReadU32At(bytes, 36), 5u);
    EXPECT_EQ(ReadU32At(bytes, 40), 0u);
    // Binding 0 at 44: button 3; binding 4 at 44 + 28: pair 1, positive, first axis.
    EXPECT_EQ(ReadU32At(bytes, 44), 3u);
    // Each flag takes one byte, 0 or 1, right after its binding's number.
    EXPECT_EQ(bytes[48], 1);
    EXPECT_EQ(bytes[49], 0);
    EXPECT_EQ(bytes[50], 0);
    // Binding 4 starts at 44 + 4 × 7 = 72.
    EXPECT_EQ(ReadU32At(bytes, 72), 1u);
    EXPECT_EQ(bytes[76], 0);
    EXPECT_EQ(bytes[77], 1);
    EXPECT_EQ(bytes[78], 1);
    // No joystick is stored as -1.
    SKeyMap none;
    // In two's complement, -1 is stored as all four bytes 0xFF.
    EXPECT_EQ(ReadU32At(EncodeKeyMap(none), 40), 0xFFFFFFFFu);
}

TEST(KeyMap, RoundTripsThroughTheFile)
{
    CTempDir folder;
    CScriptedInput input;
    // A pad must be present at index 0, or the loader would reset the custom bindings to the
    // defaults and the round trip would not match.
    input.m_joysticks.push_back(MakePad());
    const SKeyMap written = MakeCustomMap();
    const std::string path = folder.Join("keymap.dat");
    ASSERT_TRUE(SaveKeyMapFile(path.c_str(), written));

    SKeyMap read;
    std::string reason;
    EXPECT_EQ(LoadKeyMapFile(path.c_str(), &input, read, &reason), EKeyMapRead::Read) << reason;
    // Comparing the encodings checks every field at once, because SKeyMap is compared here only
    // through its bytes.
    EXPECT_EQ(EncodeKeyMap(read), EncodeKeyMap(written));
    std::string bytes;
    ASSERT_TRUE(folder.ReadFile("keymap.dat", bytes));
    EXPECT_EQ(bytes.size(), 100u);
}

// Only exactly 100 bytes with every key code in 0 to 255 is accepted. Anything else replaces keys,
// dead zone, joystick and bindings alike with the defaults and gives a reason.
TEST(KeyMap, DamagedFilesGiveTheWholeDefaultMap)
{
    const std::vector<uint8_t> good = EncodeKeyMap(MakeCustomMap());
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<SCase> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"a byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});
    std::vector<uint8_t> above = good;
    // The offset is 4 × 3 = 12, and 256 is one more than the largest code kept.
    WriteU32At(above, 12, 256); // action 3, after three good codes
    cases.push_back({"a key code of 256", above});
    std::vector<uint8_t> negative = good;
    // The offset is 4 × 8 = 32, the last key, so the check must reach the end of the table.
    WriteU32At(negative, 32, 0xFFFFFFFFu); // action 8 as -1: above 255 unsigned
    cases.push_back({"a negative key code", negative});

    CScriptedInput input;
    input.m_joysticks.push_back(MakePad());
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SKeyMap map;
        std::string reason;
        EXPECT_EQ(ParseKeyMap(c.bytes.data(), c.bytes.size(), &input, map, &reason), EKeyMapRead::DefaultsWhole);
        EXPECT_FALSE(reason.empty());
        ExpectDefaultKeys(map);
        EXPECT_EQ(map.deadZoneStep, 2);
        EXPECT_EQ(map.joystick, -1);
        ExpectDefaultBindings(map);
    }

    // A missing file reads the same way.
    CTempDir folder;
    // The map starts custom, so the defaults seen afterwards show that the load overwrote it.
    SKeyMap map = MakeCustomMap();
    EXPECT_EQ(LoadKeyMapFile(folder.Join("keymap.dat").c_str(), &input, map), EKeyMapRead::DefaultsWhole);
    ExpectDefaultKeys(map);
}

TEST(KeyMap, KeyCodesUpTo255AreKept)
{
    SKeyMap custom = MakeCustomMap();
    // 255 and 0 are the two ends of the range that is kept.
    custom.keys[0] = 255;
    custom.keys[1] = 0;
    const std::vector<uint8_t> bytes = EncodeKeyMap(custom);
    SKeyMap map;
    ParseKeyMap(bytes.data(), bytes.size(), nullptr, map);
    EXPECT_EQ(map.keys[0], 255);
    EXPECT_EQ(map.keys[1], 0);
}

TEST(KeyMap, TheDeadZoneIsCutIntoItsRange)
{
    const struct
    {
        uint32_t stored;
        int32_t read;
    } cases[] = {{0, 0}, {7, 7}, {10, 10}, {11, 10}, {0x7FFFFFFF, 10}, {0xFFFFFFFFu, 10}};
    for (const auto& c : cases)
    {
        // Each case starts from default bytes and changes only the dead zone at offset 36.
        std::vector<uint8_t> bytes = EncodeKeyMap(SKeyMap());
        WriteU32At(bytes, 36, c.stored);
        SKeyMap map;
        ParseKeyMap(bytes.data(), bytes.size(), nullptr, map);
        EXPECT_EQ(map.deadZoneStep, c.read) << "stored " << c.stored;
    }
}

// The joystick and its bindings against the devices present: a pad of two pairs and
// eight buttons (active unless said), the file's joystick 0 unless said.
TEST(KeyMap, BindingsAreKeptOnlyWhenTheirJoystickIsThereAndTheyFit)
{
    struct SCase
    {
        const char* what;
        int pads;
        bool active;
        uint32_t joystick;
        SJoystickBinding changed; // put on action 2
        // The offset is counted from the start of binding 2 (byte 44 + 2 × 7 = 58): 4 is isButton,
        // 5 is positive and 6 is firstAxis. A flag byte of 2 is neither false nor true.
        int flagAt;               // a flag byte of binding 2 set to 2 (-1 none)
        EKeyMapRead result;
        int32_t joystickRead;
        bool bindingsKept;
    };
    // READ with bindingsKept false (no joystick stored) still resets the bindings, yet it does not
    // report defaults. An inactive pad keeps joystick 0 but loses its bindings, while a missing
    // pad or a bad index also clears the joystick to -1.
    constexpr EKeyMapRead READ = EKeyMapRead::Read;
    constexpr EKeyMapRead DEFAULTS = EKeyMapRead::DefaultBindings;
    // clang-format off
    const SCase cases[] = {
        {"fits",                          1, true,  0,           {7, true, false, false},  -1, READ,     0,  true},
        {"the last axis pair",            1, true,  0,           {1, false, true, false},  -1, READ,     0,  true},
        {"no joystick stored",            1, true,  0xFFFFFFFFu, {7, true, false, false},  -1, READ,     -1, false},
        {"a button beyond the count",     1, true,  0,           {8, true, false, false},  -1, DEFAULTS, 0,  false},
        {"an axis pair beyond the count", 1, true,  0,           {2, false, false, false}, -1, DEFAULTS, 0,  false},
        {"a negative number",             1, true,  0,           {-1, true, false, false}, -1, DEFAULTS, 0,  false},
        {"a flag byte of 2",              1, true,  0,           {1, true, false, false},  5,  DEFAULTS, 0,  false},
        {"the joystick is not active",    1, false, 0,           {1, true, false, false},  -1, DEFAULTS, 0,  false},
        {"the joystick has gone",         0, true,  0,           {1, true, false, false},  -1, DEFAULTS, -1, false},
        {"an index beyond the devices",   2, true,  2,           {1, true, false, false},  -1, DEFAULTS, -1, false},
        {"an index below -1",             1, true,  0xFFFFFFFEu, {1, true, false, false},  -1, DEFAULTS, -1, false},
    };
    // clang-format on
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CScriptedInput input;
        for (int i = 0; i < c.pads; ++i)
        {
            input.m_joysticks.push_back(MakePad());
            input.m_joysticks.back().active = c.active;
        }
        SKeyMap stored = MakeCustomMap();
        stored.bindings[2] = c.changed;
        std::vector<uint8_t> bytes = EncodeKeyMap(stored);
        // The joystick field is overwritten after encoding, so indexes such as 2 or 0xFFFFFFFE
        // (below -1 when signed) reach the parser unchanged.
        WriteU32At(bytes, 40, c.joystick);
        if (c.flagAt >= 0)
            bytes[44 + 2 * 7 + static_cast<size_t>(c.flagAt)] = 2;

        SKeyMap map;
        EXPECT_EQ(ParseKeyMap(bytes.data(), bytes.size(), &input, map), c.result);
        EXPECT_EQ(map.joystick, c.joystickRead);
        // Keys and dead zone stand whatever becomes of the joystick.
        EXPECT_EQ(map.keys[3], 33);
        EXPECT_EQ(map.deadZoneStep, 5);
        if (c.bindingsKept)
        {
            EXPECT_TRUE(AreBindingsEqual(map.bindings[2], c.changed));
        }
        else
            ExpectDefaultBindings(map);
    }
}

// A button binding matches on number and kind only. An axis binding must also match positive and
// firstAxis.
TEST(KeyMap, BindingsCompareDirectionsOnlyForAxes)
{
    const SJoystickBinding button = {2, true, false, false};
    EXPECT_TRUE(AreBindingsEqual(button, {2, true, true, true}));
    EXPECT_FALSE(AreBindingsEqual(button, {3, true, false, false}));
    EXPECT_FALSE(AreBindingsEqual(button, {2, false, false, false}));
    const SJoystickBinding axis = {1, false, true, false};
    EXPECT_TRUE(AreBindingsEqual(axis, {1, false, true, false}));
    EXPECT_FALSE(AreBindingsEqual(axis, {1, false, false, false}));
    EXPECT_FALSE(AreBindingsEqual(axis, {1, false, true, true}));
}

TEST(KeyMap, AFailedSaveKeepsTheOldFile)
{
    CTempDir folder;
    const std::string path = folder.Join("keymap.dat");
    ASSERT_TRUE(SaveKeyMapFile(path.c_str(), MakeCustomMap()));
    // The first round makes a write fail and the second makes the close fail. Each save then
    // reports false, and the file written earlier must still load as the custom map, so it is not
    // replaced until a write fully succeeds.
    for (int failure = 0; failure < 2; ++failure)
    {
        CFailingWriteLayer failing;
        if (failure == 0)
            failing.FailWrite(1);
        else
            failing.FailClose(1);
        EXPECT_FALSE(SaveKeyMapFile(path.c_str(), SKeyMap())) << "failure " << failure;
    }
    SKeyMap map;
    CScriptedInput input;
    input.m_joysticks.push_back(MakePad());
    EXPECT_EQ(LoadKeyMapFile(path.c_str(), &input, map), EKeyMapRead::Read);
    EXPECT_EQ(EncodeKeyMap(map), EncodeKeyMap(MakeCustomMap()));
}

TEST(KeyMap, TheOptionsKeepADamagedMapAsideAndSayWhyAnOddOneIsRefused)
{
    const std::vector<uint8_t> good = EncodeKeyMap(MakeCustomMap());
    std::vector<uint8_t> stray = good;
    stray.push_back(7);
    const struct
    {
        const char* what;
        std::string expected; // in the console line
        bool keptAside;
    } cases[] = {
        {"stray byte", "is too long", true},
        {"oversized", DescribeFileRefusal(EFileRefusal::Oversized), true},
        {"fifo", DescribeFileRefusal(EFileRefusal::Fifo), false},
        {"device", DescribeFileRefusal(EFileRefusal::Device), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTempDir user;
        // COptions reads its key map from tessavar/data under the folder named by TESSAVAR_HOME,
        // so each case gets its own home.
        CEnvOverride home("TESSAVAR_HOME", user.GetPath().c_str());
        CScopedConsole console;
        const std::string path = user.Join("tessavar/data/keymap.dat");
        ASSERT_TRUE(user.WriteFile("tessavar/data/other", ""));
        if (std::string(c.what) == "stray byte")
            ASSERT_TRUE(user.WriteFile("tessavar/data/keymap.dat", std::string(stray.begin(), stray.end())));
        else if (std::string(c.what) == "oversized")
            ASSERT_TRUE(MakeSparseFile(path, 1ull << 31));
        else
            ASSERT_TRUE(MakeOddFile(path, c.what));
        CControls controls;
        {
            COptions options(controls);
            // The console line is the file's path, a space, then the reason.
            EXPECT_TRUE(console.Holds((path + " " + c.expected).c_str()));
            // Only plain files, the stray byte and the oversized case, are moved aside to
            // ".damaged". A fifo or a device stays where it is.
            EXPECT_EQ(console.Holds((path + ".damaged").c_str()), c.keptAside);
            EXPECT_EQ(controls.GetKey(0), CControls::DEFAULT_KEYS[0]);
            // The defaults written now replace the name, never what was there.
            ASSERT_TRUE(options.SaveKeyMap());
        }
        std::string bytes;
        ASSERT_TRUE(user.ReadFile("tessavar/data/keymap.dat", bytes));
        // After the save the name holds a 100-byte default map, whatever kind of file was there
        // before.
        EXPECT_EQ(bytes.size(), SKeyMap::FILE_SIZE);
        if (std::string(c.what) == "stray byte")
        {
            // The damaged file is kept byte for byte next to the new one.
            ASSERT_TRUE(user.ReadFile("tessavar/data/keymap.dat.damaged", bytes));
            EXPECT_EQ(bytes, std::string(stray.begin(), stray.end()));
        }
    }
}
