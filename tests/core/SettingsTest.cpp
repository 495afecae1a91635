/*
 * Checks the default settings tree and the rule that picks the renderer. The first test builds the
 * default set with MakeDefaultSettings and compares its children's names and trimmed texts in
 * order. It then saves that set with SaveDataTree into a temporary folder, loads it back with
 * LoadDataTree and expects the same list, so order and values must survive the file. The second
 * test runs each renderer text through IsOpenGLRendererName and through SettingsChooseOpenGL on a
 * tree holding it, so both readers must agree on every case, including a missing key and a null
 * tree.
 */
#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Copies each UTF-16 unit into one char; the names and values compared here are plain ASCII, so
// they read the same after the copy.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Names and value texts of a tree's children, in order.
std::vector<std::pair<std::string, std::string>> Entries(const CDataTree& tree)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < tree.GetChildCount(); ++i)
    {
        const CDataNode* node = tree.GetChild(i);
        // A block shows as "{}" instead of a value, so a nested block still takes its place in the
        // list and would break the comparison.
        std::string text = node->IsBlock() ? "{}" : Narrow(static_cast<const CDataValue*>(node)->GetTrimmedText());
        entries.emplace_back(Narrow(node->GetName()), text);
    }
    return entries;
}
} // namespace

TEST(Settings, DefaultSetSurvivesTheFileInItsOrder)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"r_renderer", "d3d"},
        {"r_fullscreen", "true"},
        {"r_backBufferWidth", "640"},
        {"r_colorBits", "32"},
        {"r_depthBits", "24"},
        {"r_hiQualityTextures", "true"},
        {"r_disableCVA", "false"},
        {"r_ultraSafeRenderMethod", "false"},
        {"r_safeRenderMethod", "false"},
        {"r_forcewindowed", "false"},
        {"r_forcesinglestage", "true"},
        {"a_disableAudio", "false"},
        {"a_force8bitSamples", "false"},
        {"a_outputFrequencyId", "1"},
        {"a_maxSimultaneousSamples", "32"},
        {"a_masterfxvolume", "6"},
        {"a_mastermusicvolume", "6"},
        {"a_mastervoicevolume", "0"},
        {"i_forcedi5", "false"},
        {"i_fudgezrelative", "false"},
    };
    // Held in a unique_ptr so the tree is deleted when the test ends, even after a failed EXPECT.
    std::unique_ptr<CDataTree> defaults(MakeDefaultSettings());
    EXPECT_EQ(Entries(*defaults), expected);
    // No "g_runonce": a default set always brings up the launcher.
    bool runOnce = false;
    EXPECT_FALSE(defaults->GetBool("g_runonce", runOnce));

    CTempDir folder;
    std::string path = folder.Join("Tessavar.cfg");
    ASSERT_TRUE(SaveDataTree(path.c_str(), defaults.get(), true));
    CDataTree* loaded = nullptr;
    // LoadDataTree hands the new tree back through the out-parameter; owner takes it at once so it
    // is freed on every path below.
    ASSERT_TRUE(LoadDataTree(path.c_str(), &loaded));
    std::unique_ptr<CDataTree> owner(loaded);
    EXPECT_EQ(Entries(*loaded), expected);
}

TEST(Settings, OneRendererRuleForEveryReader)
{
    // The rule these cases pin down is a case-blind "ogl" at the start: "oGl2" passes on its first
    // three letters, "og" is too short, and "opengl" fails at its third letter.
    const struct
    {
        const char* text;
        bool openGL;
    } cases[] = {
        {"ogl", true}, {"OGL", true}, {"oGl2", true},    {"d3d", false},   {"D3D", false},
        {"og", false}, {"", false},   {"opengl", false}, {nullptr, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsOpenGLRendererName(c.text), c.openGL) << (c.text ? c.text : "(null)");
        CDataTree tree;
        if (c.text)
            tree.AddString("r_renderer", c.text);
        // A null text leaves r_renderer out of the tree, so this also checks that a missing key
        // means Direct3D.
        EXPECT_EQ(SettingsChooseOpenGL(&tree), c.openGL) << (c.text ? c.text : "(null)");
    }
    EXPECT_FALSE(SettingsChooseOpenGL(nullptr));
}
