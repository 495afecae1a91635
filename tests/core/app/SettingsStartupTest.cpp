/*
 * Tests how start-up loads the settings file and decides whether the launcher dialogs run.
 * LoadSettingsOrDefaults returns a heap tree that the caller owns. When the file is absent,
 * unreadable, damaged, odd or too large, the tree holds the defaults and the due flag is set. A
 * due flag that is already set stays set. RunStartupDialogs then plays the launcher through a
 * scripted view and reports whether the game goes on.
 */
#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/ScriptedDialogView.h"
#include "core/app/SettingsStartup.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/core/ScopedConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{
// An absent key gives "(missing)", so a failed lookup shows plainly in the comparison.
std::string Text(const CDataTree& tree, const char* key)
{
    char buffer[64] = {};
    return tree.GetString(key, buffer, sizeof(buffer)) ? buffer : "(missing)";
}

// Writes a settings file holding the given values.
std::string WriteSettings(const CTempDir& folder, const char* runOnce)
{
    // Every call writes the same Tessavar.cfg, so each case replaces the previous file.
    CDataTree tree(u"Tessavar");
    if (runOnce)
        tree.AddString("g_runonce", runOnce);
    tree.AddString("r_renderer", "ogl");
    std::string path = folder.Join("Tessavar.cfg");
    EXPECT_TRUE(SaveDataTree(path.c_str(), &tree, true));
    return path;
}
} // namespace

TEST(SettingsStartup, LauncherIsDueUnlessTheFileSaysItRanBefore)
{
    CTempDir folder;
    const struct
    {
        const char* runOnce; // nullptr: no such key
        bool due;
    } cases[] = {{"true", false}, {"yes", false}, {"false", true}, {nullptr, true}, {"often", true}};
    for (const auto& c : cases)
    {
        std::string path = WriteSettings(folder, c.runOnce);
        bool due = false;
        std::unique_ptr<CDataTree> tree(LoadSettingsOrDefaults(path.c_str(), due));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(due, c.due) << (c.runOnce ? c.runOnce : "(missing)");
        EXPECT_EQ(Text(*tree, "r_renderer"), "ogl"); // the file's tree, not the defaults

        // "-c" already asked for the launcher: the file does not take that back.
        due = true;
        tree.reset(LoadSettingsOrDefaults(path.c_str(), due));
        EXPECT_TRUE(due);
    }
}

TEST(SettingsStartup, MissingOrUnreadableFileGivesTheDefaultsAndTheLauncher)
{
    CTempDir folder;
    ASSERT_TRUE(folder.WriteFile("broken.cfg", std::string("\xFF\xFE", 2))); // no block at all
    // An empty path is passed as null. Every case must fall back to the defaults, where r_renderer
    // is d3d and a_masterfxvolume is 6.
    for (std::string path : {folder.Join("absent.cfg"), folder.Join("broken.cfg"), std::string()})
    {
        bool due = false;
        std::unique_ptr<CDataTree> tree(LoadSettingsOrDefaults(path.empty() ? nullptr : path.c_str(), due));
        ASSERT_NE(tree, nullptr) << path;
        EXPECT_TRUE(due) << path;
        EXPECT_EQ(Text(*tree, "r_renderer"), "d3d") << path;
        EXPECT_EQ(Text(*tree, "a_masterfxvolume"), "6") << path;
    }
}

TEST(SettingsStartup, LauncherAnswersDecideWhetherTheGameGoesOn)
{
    const struct
    {
        const char* script;
        bool goOn;
        const char* renderer; // r_renderer afterwards
    } cases[] = {
        {"launcher:start", true, "OGL"},
        {"launcher:quit", false, "OGL"},
        {"", false, "OGL"}, // the launcher closed
        {"launcher:settings,setup:cancel", false, "OGL"},
        {"launcher:settings,setup:ok", true, "ogl"},
        {"launcher:settings,setup:advanced,advanced:ok,setup:ok", true, "ogl"},
    };
    // OK in the set-up dialog writes the kind back as ogl, whether or not the advanced dialog came
    // between. Quit, cancel or a closed launcher ends start-up.
    for (const auto& c : cases)
    {
        CDataTree* settings = new CDataTree();
        settings->AddString("r_renderer", "OGL");
        CScriptedDialogView view(c.script);
        EXPECT_EQ(RunStartupDialogs(view, settings), c.goOn) << c.script;
        ASSERT_NE(settings, nullptr);
        // Only "Start Game!" of the set-up dialog rewrites the value, keeping the kind.
        EXPECT_EQ(Text(*settings, "r_renderer"), c.renderer) << c.script;
        delete settings;
    }
}

TEST(SettingsStartup, ADamagedFileIsKeptAsideAndTheDefaultsStandIn)
{
    // One bad line breaks the whole block; written back at the end, the defaults
    // would have replaced every setting the player had.
    CTempDir folder;
    CScopedConsole console;
    const std::string text = "\xFF\xFE";
    std::u16string wide = u"Tessavar\n{\n\tr_renderer \"ogl\"\n\t= broken\n}\n";
    std::string bytes = text + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    ASSERT_TRUE(folder.WriteFile("Tessavar.cfg", bytes));
    bool due = false;
    std::unique_ptr<CDataTree> tree(LoadSettingsOrDefaults(folder.Join("Tessavar.cfg").c_str(), due));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(due);
    EXPECT_EQ(Text(*tree, "r_renderer"), "d3d");
    std::string kept;
    ASSERT_TRUE(folder.ReadFile("Tessavar.cfg.damaged", kept));
    // The kept copy holds the original bytes unchanged, and the console names both the parse
    // failure and the path it was kept under.
    EXPECT_EQ(kept, bytes);
    EXPECT_TRUE(console.Holds("does not parse from line 1"));
    EXPECT_TRUE(console.Holds((folder.Join("Tessavar.cfg.damaged")).c_str()));
}

TEST(SettingsStartup, OddOrOversizedFilesAreRefusedAtOnceWithTheirReason)
{
    // Each odd file kind is used, plus a sparse 2 GiB file. All of them are refused, with the
    // reason DescribeFileRefusal gives appended to the path.
    std::vector<SOddFile> odds = GetOddFiles();
    odds.push_back({"oversized", EFileRefusal::Oversized});
    for (const SOddFile& odd : odds)
    {
        SCOPED_TRACE(odd.what);
        CTempDir folder;
        CScopedConsole console;
        const std::string path = folder.Join("Tessavar.cfg");
        // Two gigabytes on paper were once read whole at start-up.
        const bool oversized = odd.refusal == EFileRefusal::Oversized;
        // 2ull << 30 is 2 GiB; a sparse file reports that size without taking the space on disk.
        ASSERT_TRUE(oversized ? MakeSparseFile(path, 2ull << 30) : MakeOddFile(path, odd.what));
        bool due = false;
        std::unique_ptr<CDataTree> tree(LoadSettingsOrDefaults(path.c_str(), due));
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(due);
        EXPECT_EQ(Text(*tree, "r_renderer"), "d3d");
        EXPECT_TRUE(console.Holds((path + " " + DescribeFileRefusal(odd.refusal)).c_str()));
        struct stat info;
        // Only the oversized file is set aside as .damaged. lstat does not follow links, so a link
        // at that name would still count.
        EXPECT_EQ(lstat((path + ".damaged").c_str(), &info) == 0, oversized);
    }
}
