/*
 * Tests the check of game data text: FindDataTextBreak on text in memory, then the listing and
 * checking of definition files in a temporary directory plus a mounted pack. The temporary
 * directory, the unmount guard and the change of working directory are declared in that order, so
 * they are undone in reverse: the current directory is restored, then the pack is unmounted, then
 * the files go. The pack is mounted only after the working directory is the one holding the pack
 * file.
 */
#include "core/GameDataCheck.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/PackBytes.h"
#include "tests/support/TempDir.h"
#include "utility/source/QelPackArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Unmounts whatever a test mounted.
struct SPacksGone
{
    // Runs at scope exit, so the pack is unmounted even when an ASSERT leaves the test early.
    ~SPacksGone() { FreePackArchive(); }
};

// One "file:line: text" line per problem, so a whole report compares as one string.
std::string Lines(const std::vector<SDataFileProblem>& problems)
{
    std::string text;
    for (const SDataFileProblem& problem : problems)
        text += problem.file + ":" + std::to_string(problem.line) + ": " + problem.text + "\n";
    return text;
}
} // namespace

TEST(GameDataCheck, FindsWhereTheTextStopsBeingRead)
{
    struct SCase
    {
        const char* what;
        std::string text;
        bool breaks;
        uint32_t line;
        const char* block;
    };
    const SCase cases[] = {
        {"whole", "A\n{\n\tx\t1\n}\nB\n{\n}\n", false, 0, ""},
        {"only comments and blanks", "// nothing\n\n", false, 0, ""},
        {"cut inside the second block", "A\n{\n\tx\t1\n}\nSECOND\n{\n\ty\t2\n", true, 5, "SECOND"},
        {"cut inside a nested block", "OUTER\n{\n\tINNER\n\t{\n\t\tz\t3\n", true, 1, "OUTER"},
        {"a name glued to its brace", "A\n{\n}\nGLUED{\n}\n", true, 4, "GLUED{"},
        {"garbage bytes", std::string("\x01\x02\x03 junk\n", 9), true, 1, "\x01\x02\x03"},
        {"an anonymous block that never closes", "{\n\tx\t1\n", true, 1, "{"},
    };
    for (const SCase& c : cases)
    {
        SDataTextBreak found;
        const bool breaks = FindDataTextBreak(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), found);
        EXPECT_EQ(breaks, c.breaks) << c.what;
        EXPECT_EQ(found.line, c.line) << c.what;
        EXPECT_EQ(found.block, c.block) << c.what;
    }
}

// The files the game reads: loose ones, packed ones no loose file hides, never a font's
// glyph table; each damaged one said once with its line.
TEST(GameDataCheck, ChecksTheDefinitionFilesAsTheGameFindsThem)
{
    CTempDir dir;
    SPacksGone unmount;
    ASSERT_TRUE(dir.WriteFile("data/init1.txt", "LEVEL\n{\n\tx\t1\n}\nASTEROID_DEFS\n{\n\tnumDefs\t2\n"));
    ASSERT_TRUE(dir.WriteFile("data/Sub/Deep/whole.TXT", "A\n{\n}\n"));
    ASSERT_TRUE(dir.WriteFile("data/gui/defaultSkin.skin", "SKIN\n{\n"));
    ASSERT_TRUE(dir.WriteFile("data/gui/gui_small.txt", "glyph table, no data tree\n"));
    ASSERT_TRUE(dir.WriteFile("data/gui/gui_small000.tga", "page"));
    ASSERT_TRUE(dir.WriteFile("data/gui/lonely.txt", "no page beside it\n"));
    ASSERT_TRUE(dir.WriteFile("data/sounds/x.wav", "not a definition"));
    ASSERT_TRUE(dir.WriteFile("Tessavar.000", MakeStoredRecord("data/packed.txt", "P\n{\n") +
                                                  MakeStoredRecord("data/init1.txt", "LEVEL\n{\n}\n") +
                                                  MakeStoredRecord("data/sprites/a.spr", "{")));
    CCurrentDir inside(dir.GetPath());
    ASSERT_TRUE(InitPackArchive());

    // gui_small.txt is left out because a gui_small000.tga page lies beside it, while lonely.txt
    // has none; the .wav and .spr files are not listed, and the sorted order puts "Sub" before
    // "gui".
    const std::vector<std::string> expected = {"data/Sub/Deep/whole.TXT", "data/gui/defaultSkin.skin",
                                               "data/gui/lonely.txt", "data/init1.txt", "data/packed.txt"};
    EXPECT_EQ(ListDefinitionFiles(), expected);
    EXPECT_EQ(Lines(CheckDefinitionFiles()),
              "data/gui/defaultSkin.skin:1: block \"SKIN\" does not parse; it and everything after it are lost\n"
              "data/gui/lonely.txt:1: block \"no\" does not parse; it and everything after it are lost\n"
              "data/init1.txt:5: block \"ASTEROID_DEFS\" does not parse; it and everything after it are lost\n"
              "data/packed.txt:1: block \"P\" does not parse; it and everything after it are lost\n");
}
