/*
 * Checks CQelBlockReader, which reads typed little-endian values from a CQelMemoryFile. On the
 * first read that fails, it records a reason built from the value name the caller passed in. From
 * then on the reader stays failed: later reads and Fail calls return false and leave the first
 * reason in place. Tag is a look-ahead that either consumes a whole matching tag or puts the
 * position back. Text and CutText both read a length-prefixed text; Text refuses one that doesn't
 * fit its field, while CutText cuts it to the field and skips the rest.
 */
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelMemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Lets the tests write byte lists as plain ints such as 0xFE, each truncated to one byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}
} // namespace

TEST(BlockReader, ValuesAreLittleEndianAndAShortReadFailsNamingTheValue)
{
    // 0x04030201, -2, a flag of 1, the float 1.5 (0x3FC00000), then one byte short of a u32.
    CQelMemoryFile file(Bytes({1, 2, 3, 4, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0xC0, 0x3F, 9, 9, 9}));
    CQelBlockReader in(file);
    uint32_t u = 0;
    int32_t s = 0;
    bool flag = false;
    float f = 0.0f;
    // These four reads consume the first 13 bytes, leaving the three 9s, one short of the four
    // bytes a u32 needs.
    EXPECT_TRUE(in.U32(u, "u") && in.S32(s, "s") && in.Flag(flag, "flag") && in.Float(f, "f"));
    EXPECT_EQ(u, 0x04030201u);
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(flag);
    EXPECT_EQ(f, 1.5f);
    EXPECT_FALSE(in.U32(u, "the score"));
    EXPECT_EQ(in.GetReason(), "the block ends before the score");
    // Once failed, every read fails and the first reason stays.
    uint8_t byte = 0;
    EXPECT_FALSE(in.U8(byte, "a byte"));
    EXPECT_FALSE(in.Fail("something else"));
    EXPECT_EQ(in.GetReason(), "the block ends before the score");
}

TEST(BlockReader, ValuesOutsideTheirRulesAreRefusedWithTheReason)
{
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The two float cases are the little-endian bit patterns of infinity and of a quiet NaN.
    // Infinity is refused along with NaN, under the same reason.
    const SCase cases[] = {
        {"flag of 2", Bytes({2}), "the flag is 2 (0 or 1)"},
        {"infinite float", Bytes({0, 0, 0x80, 0x7F}), "the float is not a number"},
        {"NaN float", Bytes({0, 0, 0xC0, 0x7F}), "the float is not a number"},
    };
    for (const SCase& c : cases)
    {
        CQelMemoryFile file(c.bytes);
        CQelBlockReader in(file);
        bool flag = false;
        float f = 0.0f;
        // One-byte cases exercise Flag and the four-byte ones exercise Float.
        const bool read = c.bytes.size() == 1 ? in.Flag(flag, "the flag") : in.Float(f, "the float");
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(in.GetReason(), c.reason) << c.what;
    }
}

TEST(BlockReader, ATagIsReadOnlyWhenWholeAndOtherwiseLeavesThePlace)
{
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool tagged;
    };
    // A tag is stored as a u32 length that counts its NUL, followed by the letters and the NUL. A
    // mismatch in the length, the letters or the terminator, or too few bytes, makes Tag return
    // false.
    const SCase cases[] = {
        {"the tag", Bytes({4, 0, 0, 0, 'V', '4', 'e', 0, 7}), true},
        {"other letters", Bytes({4, 0, 0, 0, 'V', '1', '4', 0, 7}), false},
        {"no NUL", Bytes({4, 0, 0, 0, 'V', '4', 'e', 1, 7}), false},
        {"another length", Bytes({5, 0, 0, 0, 'V', '4', 'e', 0, 7}), false},
        {"cut short", Bytes({4, 0, 0, 0, 'V', '4'}), false},
    };
    for (const SCase& c : cases)
    {
        CQelMemoryFile file(c.bytes);
        CQelBlockReader in(file);
        EXPECT_EQ(in.Tag("V4e"), c.tagged) << c.what;
        // A missing tag is not an error: the reader stays usable and the position is back at 0. A
        // match leaves the position at 8, past the 4-byte length and "V4e" with its NUL.
        EXPECT_FALSE(in.Failed()) << c.what;
        EXPECT_EQ(file.GetPosition(), c.tagged ? 8u : 0u) << c.what;
    }
}

TEST(BlockReader, TextsFitTheirFieldOrAreCutToIt)
{
    // "ACE" with its NUL, then a 12-byte name, then a count of 0.
    std::vector<uint8_t> bytes = Bytes({4, 0, 0, 0, 'A', 'C', 'E', 0, 12, 0, 0, 0});
    const char* longName = "ABCDEFGHIJK";
    bytes.insert(bytes.end(), longName, longName + 12);
    bytes.insert(bytes.end(), {0, 0, 0, 0});

    CQelMemoryFile strict(bytes);
    CQelBlockReader in(strict);
    char field[9];
    // The 9-byte field takes at most 8 characters plus the NUL, so "ACE" fits and the 12-byte name
    // is refused.
    EXPECT_TRUE(in.Text(field, sizeof(field), "the pilot name"));
    EXPECT_STREQ(field, "ACE");
    EXPECT_FALSE(in.Text(field, sizeof(field), "the slot name"));
    EXPECT_EQ(in.GetReason(), "the slot name is missing or longer than 8 characters");

    CQelMemoryFile cut(bytes);
    CQelBlockReader lax(cut);
    char name[9];
    std::memset(name, 'x', sizeof(name));
    EXPECT_TRUE(lax.CutText(name, sizeof(name), 256, "the pilot name"));
    // CutText fills the whole unused part of the field with NULs, not just a single terminator.
    EXPECT_EQ(std::string(name, sizeof(name)), std::string("ACE\0\0\0\0\0\0", 9));
    EXPECT_TRUE(lax.CutText(name, sizeof(name), 256, "the slot name"));
    EXPECT_STREQ(name, "ABCDEFGH");
    // The rest of the long name was read past: the count of 0 comes next, and is refused.
    EXPECT_EQ(cut.GetPosition(), 24u);
    EXPECT_FALSE(lax.CutText(name, sizeof(name), 256, "a ship's name"));
    EXPECT_EQ(lax.GetReason(), "a ship's name is 0 bytes long (1 to 256)");

    CQelMemoryFile limited(Bytes({12, 0, 0, 0}));
    CQelBlockReader capped(limited);
    EXPECT_FALSE(capped.CutText(name, sizeof(name), 10, "the slot name"));
    // The caller's bound of 10 is enforced even though a 12-byte text could otherwise have been
    // cut to the field, and the reason quotes both ends of the range.
    EXPECT_EQ(capped.GetReason(), "the slot name is 12 bytes long (1 to 10)");

    // A count beyond what the file holds fails inside the text, without taking memory for it.
    CQelMemoryFile huge(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'A'}));
    CQelBlockReader past(huge);
    // The count 0x7FFFFFFF is within the UINT32_MAX bound, so the failure only comes when the
    // single byte that follows runs out.
    EXPECT_FALSE(past.CutText(name, sizeof(name), UINT32_MAX, "the pilot's name"));
    EXPECT_EQ(past.GetReason(), "the block ends inside the pilot's name");
}
