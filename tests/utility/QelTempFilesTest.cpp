/*
 * Tests how the temporary files of writes are named, recognised and removed. A temporary name is a
 * non-empty target name followed by ".tmp" and exactly six letters or digits, and its target is
 * the part before that suffix. A write through CQelFile really uses such a name beside its target.
 * RemoveTemporaryFiles deletes only plain files directly in the folder whose target the filter
 * accepts, and returns how many it removed.
 */
#include "tests/support/TempDir.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelTempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Lists only the folder's direct entries, so files below subfolders stay out.
std::set<std::string> ListFolder(const std::string& path)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.insert(entry.path().filename().string());
    return names;
}
} // namespace

TEST(TempFiles, OnlyTheWritesOwnPatternIsATemporaryName)
{
    struct SCase
    {
        const char* name;
        bool temporary;
    };
    // The suffix must match exactly: lower-case "tmp", then six letters or digits, with nothing
    // after them.
    const SCase cases[] = {
        {"save0zone.bin.tmpA1b2C3", true},
        {"records.bin.tmpzzzzzz", true},
        {"x.tmp000000", true},
        {".tmpAbCdEf", false}, // nothing before the suffix
        {"save0zone.bin", false},
        {"save0zone.bin.tmpA1b2C", false},   // five characters
        {"save0zone.bin.tmpA1b2C3D", false}, // seven
        {"save0zone.bin.tmpA1-2C3", false},  // not a letter or digit
        {"save0zone.bin.TMPA1b2C3", false},  // the suffix in other letters
        {"notes.tmp", false},
        {"save0zone.bin.tmpA1b2C3.txt", false},
        {"", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
    EXPECT_FALSE(IsTemporaryFileName(nullptr));
}

// The name a write really uses is one the clean-up takes.
TEST(TempFiles, AnUnfinishedWritesFileIsATemporaryName)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("saves/save0zone.bin", "old"));
    CQelFile file;
    // Opening for write puts a temporary sibling beside the old file, and the old file keeps its
    // name while the write is open.
    ASSERT_TRUE(file.Open((dir.GetPath() + "/saves/").c_str(), "save0zone.bin", FILE_OPEN_WRITE));
    ASSERT_TRUE(file.WriteU32(7));
    std::set<std::string> names = ListFolder(dir.Join("saves"));
    ASSERT_EQ(names.size(), 2u);
    names.erase("save0zone.bin");
    const std::string temporary = *names.begin();
    EXPECT_EQ(temporary.rfind("save0zone.bin.tmp", 0), 0u) << temporary;
    EXPECT_TRUE(IsTemporaryFileName(temporary.c_str())) << temporary;
    file.Abandon();
}

TEST(TempFiles, TheTargetOfATemporaryNameIsTheNameBeforeItsSuffix)
{
    EXPECT_EQ(GetTemporaryFileTarget("keymap.dat.tmpA1b2C3"), "keymap.dat");
    EXPECT_EQ(GetTemporaryFileTarget("tessavar.001.part.tmpzzzzzz"), "tessavar.001.part");
    EXPECT_EQ(GetTemporaryFileTarget("keymap.dat"), "");
    EXPECT_EQ(GetTemporaryFileTarget(".tmpAbCdEf"), "");
    EXPECT_EQ(GetTemporaryFileTarget(nullptr), "");
}

namespace
{
bool IsOwnSaveFile(const std::string& lowerName)
{
    return lowerName == "save0zone.bin" || lowerName == "save0ships.txt" || lowerName == "link.bin" ||
           lowerName == "folder";
}
} // namespace

TEST(TempFiles, RemovingTakesOnlyTemporaryFilesOfTheProgramsOwnFiles)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("Saves/save0zone.bin", "slot"));
    ASSERT_TRUE(dir.WriteFile("Saves/save0zone.bin.tmpA1b2C3", "stray"));
    ASSERT_TRUE(dir.WriteFile("Saves/SAVE0SHIPS.TXT.tmpQ9w8E7", "stray")); // any letter case
    ASSERT_TRUE(dir.WriteFile("Saves/notes.txt", "mine"));
    ASSERT_TRUE(dir.WriteFile("Saves/notes.txt.tmpA1b2C3", "mine, named so by chance"));
    ASSERT_TRUE(dir.WriteFile("Saves/notes.txt.tmpA1b2C", "mine"));
    ASSERT_TRUE(dir.WriteFile("Saves/old/save0zone.bin.tmpZZZZZZ", "below"));
    ASSERT_TRUE(dir.WriteFile("Saves/folder.tmpABCDEF/inside", "a folder"));
    ASSERT_TRUE(dir.WriteFile("elsewhere.bin", "linked"));
    ASSERT_EQ(symlink("../elsewhere.bin", dir.Join("Saves/link.bin.tmpLINK00").c_str()), 0);

    // The folder is found in any letter case, as the game names it.
    EXPECT_EQ(RemoveTemporaryFiles((dir.GetPath() + "/saves/").c_str(), &IsOwnSaveFile), 2u);
    const std::set<std::string> left = {"save0zone.bin",      "notes.txt", "notes.txt.tmpA1b2C3",
                                        "notes.txt.tmpA1b2C", "old",       "folder.tmpABCDEF",
                                        "link.bin.tmpLINK00"};
    EXPECT_EQ(ListFolder(dir.Join("Saves")), left);
    struct stat info;
    EXPECT_EQ(stat(dir.Join("Saves/old/save0zone.bin.tmpZZZZZZ").c_str(), &info), 0);
    EXPECT_EQ(stat(dir.Join("elsewhere.bin").c_str(), &info), 0);

    // A missing folder and an empty path remove nothing.
    EXPECT_EQ(RemoveTemporaryFiles(dir.Join("missing").c_str(), &IsOwnSaveFile), 0u);
    EXPECT_EQ(RemoveTemporaryFiles("", &IsOwnSaveFile), 0u);
}
