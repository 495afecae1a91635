/*
 * Tests the setup dialog, which shows a settings tree in a form and writes it back.
 * ShowSettingsInSetupForm fills a form from MakeSetupForm out of a CDataTree, and
 * WriteSetupFormToSettings writes every control's key back into the same tree, replacing values
 * already there. ShowSetupDialog runs the whole exchange through a CDialogView: either the test's
 * CActingView, whose callback acts on each form, or a CScriptedDialogView fed a comma-separated
 * script of form:choice steps. As the tests check, it returns true when Start Game! ends it and
 * false on cancel, close or an unknown step, and the advanced form it can open works on the same
 * tree.
 */
#include "core/DataTree.h"
#include "core/ScriptedDialogView.h"
#include "core/SetupDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Reads a key through a 64-char buffer and gives "(missing)" when GetString fails, so absent and
// present keys are compared as plain strings.
std::string Text(const CDataTree& tree, const char* key)
{
    char buffer[64] = {};
    return tree.GetString(key, buffer, sizeof(buffer)) ? buffer : "(missing)";
}

// Counts the children whose name matches exactly, narrowing each UTF-16 name unit by unit; the
// tests use it to prove that a write replaced a value instead of adding a second child of the same
// name.
int CountNamed(const CDataTree& tree, const char* key)
{
    int count = 0;
    for (size_t i = 0; i < tree.GetChildCount(); ++i)
    {
        const std::u16string& name = tree.GetChild(i)->GetName();
        if (std::string(name.begin(), name.end()) == key)
            ++count;
    }
    return count;
}

// A view that lets each test act on the forms it is shown.
class CActingView : public CDialogView
{
public:
    // Called for each form shown; its return value is the button id that closes that form. It must
    // be set before the view is used, because calling an empty std::function throws
    // std::bad_function_call.
    std::function<int(CDialogForm&)> act;
    // Form names in the order they were shown, so a test can check a sequence such as setup,
    // advanced, setup.
    std::vector<std::string> seen;
    int RunForm(CDialogForm& form) override
    {
        seen.push_back(form.GetName());
        return act(form);
    }
};
} // namespace

TEST(SetupDialog, EachKeyIsShownByItsControls)
{
    // Each row sets one key or leaves it out, shows the tree, and checks both sides of a pair; a
    // zero id skips that side, which the single audio and Z-relative boxes need. Values outside
    // the choices fall back: a width of 1024 shows as 640, and colour bits of 24 or missing show
    // as 32.
    const struct
    {
        const char* key;
        const char* text; // nullptr: the key is missing
        int checkedId;    // the control that must be checked (0: none of the pair)
        int uncheckedId;
    } rows[] = {
        {"r_fullscreen", nullptr, SETUP_FULLSCREEN, SETUP_WINDOWED},
        {"r_fullscreen", "true", SETUP_FULLSCREEN, SETUP_WINDOWED},
        {"r_fullscreen", "yes", SETUP_FULLSCREEN, SETUP_WINDOWED},
        {"r_fullscreen", "false", SETUP_WINDOWED, SETUP_FULLSCREEN},
        {"r_fullscreen", "maybe", SETUP_FULLSCREEN, SETUP_WINDOWED}, // does not parse: default
        {"r_backBufferWidth", "800", SETUP_WIDTH_800, SETUP_WIDTH_640},
        {"r_backBufferWidth", "640", SETUP_WIDTH_640, SETUP_WIDTH_800},
        {"r_backBufferWidth", "1024", SETUP_WIDTH_640, SETUP_WIDTH_800},
        {"r_backBufferWidth", nullptr, SETUP_WIDTH_640, SETUP_WIDTH_800},
        {"r_colorBits", "16", SETUP_COLOUR_16, SETUP_COLOUR_32},
        {"r_colorBits", "24", SETUP_COLOUR_32, SETUP_COLOUR_16},
        {"r_colorBits", nullptr, SETUP_COLOUR_32, SETUP_COLOUR_16},
        {"r_hiQualityTextures", nullptr, SETUP_TEXTURES_32, SETUP_TEXTURES_16},
        {"r_hiQualityTextures", "false", SETUP_TEXTURES_16, SETUP_TEXTURES_32},
        {"a_disableAudio", nullptr, SETUP_ENABLE_AUDIO, 0},
        {"a_disableAudio", "true", 0, SETUP_ENABLE_AUDIO},
        {"i_forcedi5", nullptr, SETUP_DIRECTINPUT_8, SETUP_DIRECTINPUT_5},
        {"i_forcedi5", "true", SETUP_DIRECTINPUT_5, SETUP_DIRECTINPUT_8},
        {"i_fudgezrelative", nullptr, 0, SETUP_FORCE_Z_RELATIVE},
        {"i_fudgezrelative", "true", SETUP_FORCE_Z_RELATIVE, 0},
    };
    for (const auto& row : rows)
    {
        CDataTree tree;
        if (row.text)
            tree.AddString(row.key, row.text);
        // A fresh form for each row keeps one row's checks from carrying over into the next.
        CDialogForm form = MakeSetupForm();
        ShowSettingsInSetupForm(tree, form);
        std::string what = std::string(row.key) + "=" + (row.text ? row.text : "(missing)");
        if (row.checkedId)
        {
            EXPECT_TRUE(form.IsChecked(row.checkedId)) << what;
        }
        if (row.uncheckedId)
        {
            EXPECT_FALSE(form.IsChecked(row.uncheckedId)) << what;
        }
    }
}

TEST(SetupDialog, RendererChoiceFollowsTheStartUpRule)
{
    // "oglx" starts with ogl and so selects OpenGL, while "vulkan" falls back to Direct3D, the
    // same prefix rule the settings test gives.
    const struct
    {
        const char* text;
        int selection; // 0 Direct3D, 1 OpenGL
    } rows[] = {
        {"d3d", 0}, {"D3D", 0}, {"ogl", 1}, {"OGL", 1}, {"oglx", 1}, {"vulkan", 0}, {nullptr, 0},
    };
    for (const auto& row : rows)
    {
        CDataTree tree;
        if (row.text)
            tree.AddString("r_renderer", row.text);
        CDialogForm form = MakeSetupForm();
        ShowSettingsInSetupForm(tree, form);
        EXPECT_EQ(form.GetSelection(SETUP_RENDERER), row.selection) << (row.text ? row.text : "(missing)");
        // A missing key is added; a present one is left as it was until "Start Game!".
        EXPECT_EQ(Text(tree, "r_renderer"), row.text ? row.text : "d3d");
        // Confirming without a change keeps the renderer that start-up would pick.
        WriteSetupFormToSettings(form, tree);
        // The write stores a normal form: D3D and vulkan come back as "d3d", and OGL and oglx as
        // "ogl".
        EXPECT_EQ(Text(tree, "r_renderer"), row.selection ? "ogl" : "d3d");
    }
}

TEST(SetupDialog, StartGameWritesEveryControlsKey)
{
    // The values are chosen so the form cannot show them as they are: a capital D3D, a width of
    // 1024 that no control offers, and keys with no control at all.
    CDataTree tree;
    tree.AddInt("g_language", 2);
    tree.AddString("r_renderer", "D3D");
    tree.AddInt("r_backBufferWidth", 1024);
    tree.AddInt("r_depthBits", 16);
    tree.AddBool("a_force8bitSamples", true);

    CDialogForm form = MakeSetupForm();
    ShowSettingsInSetupForm(tree, form);
    // Writing an untouched form rewrites each control's key from what it showed, so 1024 becomes
    // 640 and D3D becomes d3d; a_force8bitSamples, set true above, reads false afterwards.
    WriteSetupFormToSettings(form, tree);
    const std::vector<std::pair<const char*, const char*>> asShown = {
        {"r_renderer", "d3d"},   {"r_fullscreen", "true"},        {"r_backBufferWidth", "640"},
        {"r_colorBits", "32"},   {"r_hiQualityTextures", "true"}, {"a_disableAudio", "false"},
        {"i_forcedi5", "false"}, {"i_fudgezrelative", "false"},   {"a_force8bitSamples", "false"},
        {"g_language", "2"},     {"r_depthBits", "16"}, // keys without a control are kept
    };
    for (const auto& entry : asShown)
        EXPECT_EQ(Text(tree, entry.first), entry.second) << entry.first;
    // An existing value is replaced, not repeated.
    EXPECT_EQ(CountNamed(tree, "r_renderer"), 1);
    EXPECT_EQ(CountNamed(tree, "r_backBufferWidth"), 1);

    // Every control the other way round.
    form.Select(SETUP_RENDERER, 1);
    for (int id : {SETUP_WINDOWED, SETUP_WIDTH_800, SETUP_COLOUR_16, SETUP_TEXTURES_16, SETUP_DIRECTINPUT_5})
        form.SetChecked(id, true);
    form.SetChecked(SETUP_ENABLE_AUDIO, false);
    form.SetChecked(SETUP_FORCE_Z_RELATIVE, true);
    WriteSetupFormToSettings(form, tree);
    const std::vector<std::pair<const char*, const char*>> changed = {
        {"r_renderer", "ogl"},  {"r_fullscreen", "false"},        {"r_backBufferWidth", "800"},
        {"r_colorBits", "16"},  {"r_hiQualityTextures", "false"}, {"a_disableAudio", "true"},
        {"i_forcedi5", "true"}, {"i_fudgezrelative", "true"},
    };
    for (const auto& entry : changed)
        EXPECT_EQ(Text(tree, entry.first), entry.second) << entry.first;
}

TEST(SetupDialog, WithoutATreeItStartsFromDefaultsAndMakesOne)
{
    CActingView view;
    view.act = [](CDialogForm& form) {
        EXPECT_EQ(form.GetSelection(SETUP_RENDERER), 0);
        for (int id : {SETUP_FULLSCREEN, SETUP_WIDTH_640, SETUP_COLOUR_32, SETUP_TEXTURES_32, SETUP_ENABLE_AUDIO,
                       SETUP_DIRECTINPUT_8})
            EXPECT_TRUE(form.IsChecked(id)) << id;
        EXPECT_FALSE(form.IsChecked(SETUP_FORCE_Z_RELATIVE));
        // Start Game! is the only answer that makes ShowSetupDialog return true here.
        return int(SETUP_BUTTON_START);
    };
    // A null pointer asks ShowSetupDialog to create the tree; the new tree comes back through the
    // reference, and the test owns it from then on.
    CDataTree* tree = nullptr;
    EXPECT_TRUE(ShowSetupDialog(view, tree));
    std::unique_ptr<CDataTree> owner(tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Text(*tree, "r_renderer"), "d3d");
    EXPECT_EQ(Text(*tree, "a_force8bitSamples"), "false");
    EXPECT_EQ(view.seen, std::vector<std::string>{"setup"});
}

TEST(SetupDialog, QuitOrCloseWritesNothingButTheMissingRenderer)
{
    for (const char* script : {"setup:cancel", "", "setup:nonsense"})
    {
        CDataTree tree;
        tree.AddBool("r_fullscreen", false);
        CDataTree* settings = &tree;
        CScriptedDialogView view(script);
        EXPECT_FALSE(ShowSetupDialog(view, settings)) << script;
        // An existing tree is used in place and the pointer is left as it was.
        EXPECT_EQ(settings, &tree);
        EXPECT_EQ(Text(tree, "r_fullscreen"), "false") << script;
        EXPECT_EQ(Text(tree, "r_renderer"), "d3d") << script;
        EXPECT_EQ(Text(tree, "a_force8bitSamples"), "(missing)") << script;
        // The only change is the added r_renderer of d3d, so one child becomes two.
        EXPECT_EQ(tree.GetChildCount(), 2u) << script;
    }
}

TEST(SetupDialog, ScriptedAnswersMakeTheChoicesThePlayerSees)
{
    // From no settings (Direct3D, full screen, audio on): each choice is made by what
    // the dialog shows, and only "Start Game!" writes them.
    const struct
    {
        const char* script;
        bool started;
        const char* renderer; // r_renderer, r_fullscreen, a_disableAudio afterwards
        const char* fullscreen;
        const char* noAudio;
    } cases[] = {
        {"setup:OpenGL,setup:Windowed,setup:ok", true, "ogl", "false", "false"},
        {"setup:opengl,setup:direct3d,setup:ok", true, "d3d", "true", "false"},
        {"setup:Enable Audio,setup:ok", true, "d3d", "true", "true"},
        {"setup:Enable Audio,setup:Enable Audio,setup:ok", true, "d3d", "true", "false"},
        // Windowed, then the other of the pair.
        {"setup:Windowed,setup:Fullscreen,setup:ok", true, "d3d", "true", "false"},
        // A choice the dialog does not show, or no button after the choices, closes it.
        {"setup:Vulkan,setup:ok", false, "d3d", "(missing)", "(missing)"},
        {"setup:OpenGL", false, "d3d", "(missing)", "(missing)"},
        // The advanced dialog in between keeps the choices made before it.
        {"setup:OpenGL,setup:advanced,advanced:Safe Render Method,advanced:ok,setup:ok", true, "ogl", "true", "false"},
    };
    for (const auto& c : cases)
    {
        CDataTree* tree = nullptr;
        CScriptedDialogView view(c.script);
        EXPECT_EQ(ShowSetupDialog(view, tree), c.started) << c.script;
        std::unique_ptr<CDataTree> owner(tree);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(Text(*tree, "r_renderer"), c.renderer) << c.script;
        EXPECT_EQ(Text(*tree, "r_fullscreen"), c.fullscreen) << c.script;
        EXPECT_EQ(Text(*tree, "a_disableAudio"), c.noAudio) << c.script;
    }
    CDataTree* tree = nullptr;
    // Checking Safe Render Method in the advanced form writes r_safeRenderMethod as true, and the
    // untouched r_disableCVA is written as false.
    CScriptedDialogView view("setup:advanced,advanced:Safe Render Method,advanced:ok,setup:ok");
    ASSERT_TRUE(ShowSetupDialog(view, tree));
    std::unique_ptr<CDataTree> owner(tree);
    EXPECT_EQ(Text(*tree, "r_safeRenderMethod"), "true");
    EXPECT_EQ(Text(*tree, "r_disableCVA"), "false");
}

TEST(SetupDialog, AdvancedOptionsOnTheSameTree)
{
    CDataTree tree;
    tree.AddBool("r_ultraSafeRenderMethod", false);
    CActingView view;
    int round = 0;
    // round counts the forms shown: round 1 is setup, which opens Advanced; round 2 is the
    // advanced form; round 3 is setup again, which starts the game.
    view.act = [&](CDialogForm& form) -> int {
        ++round;
        if (form.GetName() == "setup")
            return round == 1 ? int(SETUP_BUTTON_ADVANCED) : int(SETUP_BUTTON_START);
        // Shown from the tree: all three off when false or missing.
        EXPECT_FALSE(form.IsChecked(ADVANCED_DISABLE_CVA));
        EXPECT_FALSE(form.IsChecked(ADVANCED_SAFE_RENDER));
        EXPECT_FALSE(form.IsChecked(ADVANCED_ULTRA_SAFE_RENDER));
        form.SetChecked(ADVANCED_SAFE_RENDER, true);
        return int(ADVANCED_BUTTON_OK);
    };
    CDataTree* settings = &tree;
    EXPECT_TRUE(ShowSetupDialog(view, settings));
    EXPECT_EQ(view.seen, (std::vector<std::string>{"setup", "advanced", "setup"}));
    EXPECT_EQ(Text(tree, "r_safeRenderMethod"), "true");
    EXPECT_EQ(Text(tree, "r_ultraSafeRenderMethod"), "false");
    EXPECT_EQ(Text(tree, "r_disableCVA"), "false");
    // The r_ultraSafeRenderMethod already in the tree is replaced in place, not added a second
    // time.
    EXPECT_EQ(CountNamed(tree, "r_ultraSafeRenderMethod"), 1);
}

TEST(SetupDialog, AdvancedCancelWritesNothing)
{
    const struct
    {
        const char* script;
        bool written;
    } cases[] = {
        {"advanced:cancel", false},
        {"", false}, // closed
        {"advanced:ok", true},
    };
    for (const auto& c : cases)
    {
        CDataTree tree;
        tree.AddBool("r_disableCVA", true);
        CDialogForm form = MakeAdvancedForm();
        ShowSettingsInAdvancedForm(tree, form);
        EXPECT_TRUE(form.IsChecked(ADVANCED_DISABLE_CVA));
        CScriptedDialogView view(c.script);
        // ShowAdvancedDialog builds its own form from the tree; the form above only checks that a
        // true r_disableCVA shows as checked.
        ShowAdvancedDialog(view, tree);
        // OK writes all three advanced keys, so the one-child tree grows to three; cancel or close
        // leaves it at one.
        EXPECT_EQ(tree.GetChildCount(), c.written ? 3u : 1u) << c.script;
        // r_disableCVA stays true even after OK, because the advanced form showed it checked.
        EXPECT_EQ(Text(tree, "r_disableCVA"), "true") << c.script;
    }
}
