// The TESSAVAR_SCRIPT reader: what each line becomes, and the lines it refuses.

#include "platform/InputScript.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Entries come back ordered by frame, not by line, and leading spaces, CR LF line ends and
// upper-case key names are all accepted. "key" at frame 5 becomes a key down at 5 and a key up at
// 6. "click" at 7 becomes a button down at 7 and a button up at 8. Entries that share a frame keep
// their order in the script.
TEST(InputScript, LinesBecomeInputsInFrameOrder)
{
    const std::string script = "# a comment, then a blank line\n"
                               "\n"
                               "5 key Grave\n"
                               "  2 type /set x 1\r\n"
                               "7 click left 10 20\n"
                               "3 down left shift\n"
                               "4 up LEFT SHIFT\n"
                               "6 move -5 600\n"
                               "6 press right 1 2\n"
                               "6 release right 3 4\n";
    std::vector<SScriptInput> entries;
    std::string reason;
    ASSERT_TRUE(ParseInputScript(script, entries, reason)) << reason;
    struct SExpected
    {
        uint32_t frame;
        EScriptInput kind;
    };
    const SExpected expected[] = {
        {2, EScriptInput::Text},       {3, EScriptInput::KeyDown},  {4, EScriptInput::KeyUp},
        {5, EScriptInput::KeyDown},    {6, EScriptInput::KeyUp},    {6, EScriptInput::Move},
        {6, EScriptInput::ButtonDown}, {6, EScriptInput::ButtonUp}, {7, EScriptInput::ButtonDown},
        {8, EScriptInput::ButtonUp},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].frame, expected[i].frame) << i;
        EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
    }
    EXPECT_EQ(entries[0].text, "/set x 1");
    EXPECT_EQ(entries[1].scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(entries[2].scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(entries[3].scancode, SDL_SCANCODE_GRAVE);
    EXPECT_EQ(entries[5].x, -5);
    EXPECT_EQ(entries[5].y, 600);
    // Right is button 1, and the click's left button (entries[9]) is 0.
    EXPECT_EQ(entries[6].button, 1);
    EXPECT_EQ(entries[9].button, 0);
    // The release from a click carries the click's own coordinates.
    EXPECT_EQ(entries[9].x, 10);
    EXPECT_EQ(entries[9].y, 20);
}

TEST(InputScript, UnreadableLinesAreRefusedWithTheirNumber)
{
    const char* const bad[] = {
        "key Return",         // no frame
        "-1 key Return",      // a frame before the first
        "1 key NoSuchKey",    // unknown key
        "1 wiggle",           // unknown input
        "1 move 10",          // a coordinate missing
        "1 click middle 1 1", // no such button
        "1 press left 1 y",   // not a number
        "1x key Return",      // not a frame number
    };
    for (const char* line : bad)
    {
        std::vector<SScriptInput> entries;
        std::string reason;
        EXPECT_FALSE(ParseInputScript(std::string("0 key A\n") + line + "\n", entries, reason)) << line;
        // An rfind starting at position 0 can only match there, so this checks that the reason
        // begins with the text.
        EXPECT_EQ(reason.rfind("line 2:", 0), 0u) << reason;
        EXPECT_TRUE(entries.empty()) << line;
    }
}

// A frame may be any that the frame counter (32 bits) holds; a line beyond a limit is
// refused with the limit it broke.
TEST(InputScript, FramesRunToTheLastTheCounterHolds)
{
    // "key" and "click" also produce a release one frame later, so frame 4294967295 is accepted
    // for "down" but refused for "key" and "click". Leading zeros are accepted. Coordinates must
    // lie within 100000 of zero, with 100000 itself allowed.
    struct SCase
    {
        const char* line;
        bool reads;
        uint32_t frame;       // the first entry's frame, when it reads
        const char* inReason; // a part of the reason, when it does not
    };
    const SCase cases[] = {
        {"100001 key A", true, 100001, ""},
        {"4294967294 key A", true, 4294967294u, ""},
        {"4294967295 down A", true, 4294967295u, ""},
        {"004294967295 up A", true, 4294967295u, ""},
        {"4294967295 key A", false, 0, "beyond the last that the frame counter holds"},
        {"4294967295 click left 1 1", false, 0, "would release in frame 4294967296"},
        {"4294967296 down A", false, 0, "beyond frame 4294967295"},
        {"99999999999999999999999 down A", false, 0, "beyond frame 4294967295"},
        {"-1 key A", false, 0, "before frame 0"},
        {"1 move 100001 0", false, 0, "beyond 100000 pixels"},
        {"1 click left 0 -100001", false, 0, "beyond 100000 pixels"},
        {"1 move 100000 -100000", true, 1, ""},
    };
    for (const SCase& c : cases)
    {
        std::vector<SScriptInput> entries;
        std::string reason;
        EXPECT_EQ(ParseInputScript(std::string(c.line) + "\n", entries, reason), c.reads) << c.line;
        if (c.reads)
        {
            ASSERT_FALSE(entries.empty()) << c.line;
            EXPECT_EQ(entries[0].frame, c.frame) << c.line;
        }
        else
            EXPECT_NE(reason.find(c.inReason), std::string::npos) << c.line << ": " << reason;
    }
}
