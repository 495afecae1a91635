/*
 * Tests the skin reader. Skin text from the shared fixture is parsed into data nodes, and the
 * first node is read into a skin definition. The tests check where pieces land and which sizes,
 * fonts and sounds are read, which keys and blocks are required or optional, and whether a piece's
 * format is accepted. A separate check tests that pieces fit inside a texture. A failed read is
 * judged through the problem list, whose description must name the missing key or block.
 */
#include "presentation/gui/GuiSkinFile.h"

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "tests/presentation/gui/GuiSkinText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Reads skin text; the problems of a failed read land in problems.
bool ReadSkin(const std::string& text, SGuiSkinDefinition& skin, CDefinitionProblems& problems)
{
    // A failed parse or an input with no nodes returns false before the skin reader runs, so
    // problems stays untouched in that case.
    CDataNodeList nodes;
    if (!ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes) || nodes.empty())
        return false;
    // Only the first top-level node is read, cast to a tree.
    return ReadGuiSkinDefinition(static_cast<const CDataTree&>(*nodes[0]), skin, problems);
}

// Every piece in the fixture is 8 by 6 pixels, so only the position varies from call to call.
void ExpectPiece(const SGuiSkinDefinition& skin, int index, float x, float y)
{
    EXPECT_EQ(skin.pieces[index].x, x) << "piece " << index;
    EXPECT_EQ(skin.pieces[index].y, y) << "piece " << index;
    EXPECT_EQ(skin.pieces[index].w, 8.0f) << "piece " << index;
    EXPECT_EQ(skin.pieces[index].h, 6.0f) << "piece " << index;
}
} // namespace

TEST(GuiSkinFile, CompleteSkinPutsEveryPieceAtItsPlaceAndReadsSizesFontsAndSounds)
{
    SGuiSkinDefinition skin;
    CDefinitionProblems problems;
    ASSERT_TRUE(ReadSkin(MakeSkinText(), skin, problems)) << problems.Describe("skin");
    EXPECT_TRUE(problems.IsEmpty());
    // The fixture numbers pieces in file order, 8 to a row of 16-pixel cells.
    ExpectPiece(skin, 0, 0, 0);     // window0.frame_tl_corner
    ExpectPiece(skin, 9, 16, 16);   // window0.frame_caption
    ExpectPiece(skin, 11, 48, 16);  // window1.frame_tl_corner
    // Index 43 is row 43 / 8 = 5 and column 43 % 8 = 3, which gives 3 × 16 = 48 and 5 × 16 = 80.
    ExpectPiece(skin, 43, 48, 80);  // window3.background_color
    ExpectPiece(skin, 48, 0, 96);   // tooltips.frame_br_corner_sb
    ExpectPiece(skin, 53, 80, 96);  // tooltips.background_color
    ExpectPiece(skin, 54, 96, 96);  // alertbox.frame_tl_corner
    ExpectPiece(skin, 62, 96, 112); // alertbox.background_color
    // Index 72 is row 9, column 0, so it sits at y 144, the last row the texture check later
    // depends on.
    ExpectPiece(skin, 72, 0, 144);  // conversation.flashy_thing
    ExpectPiece(skin, 73, 16, 144); // mouse_normal
    ExpectPiece(skin, 74, 32, 144); // mouse_wait
    ExpectPiece(skin, 75, 48, 144); // listbutton_leftarrow
    ExpectPiece(skin, 76, 64, 144); // listbutton_rightarrow
    EXPECT_TRUE(skin.hasTooltips && skin.hasAlertBox && skin.hasConversation);

    const SGuiSkinSizes& s = skin.sizes;
    EXPECT_EQ(s.windowBorderWidth, 4);
    EXPECT_EQ(s.windowBorderHeight, 5);
    EXPECT_EQ(s.buttonBorderWidth, 3);
    EXPECT_EQ(s.buttonBorderHeight, 2);
    EXPECT_EQ(s.windowCaptionHeight, 12);
    EXPECT_EQ(s.closeBoxWidth, 9);
    EXPECT_EQ(s.closeBoxHeight, 8);
    EXPECT_EQ(s.conversationBorderWidth, 6);
    EXPECT_EQ(s.conversationBorderHeight, 7);
    EXPECT_EQ(s.conversationFlashyWidth, 10);
    EXPECT_EQ(s.conversationFlashyHeight, 11);
    EXPECT_EQ(s.listButtonArrowWidth, 14);
    EXPECT_EQ(s.tooltipBorderWidth, 2);
    EXPECT_EQ(s.tooltipBorderHeight, 3);
    EXPECT_EQ(s.tooltipSpeechBubbleWidth, 12);
    EXPECT_EQ(s.tooltipSpeechBubbleHeight, 13);
    EXPECT_EQ(s.alertBorderWidth, 5);
    EXPECT_EQ(s.alertBorderHeight, 4);

    EXPECT_EQ(skin.systemFont, "sysfont");
    EXPECT_TRUE(skin.fonts[0].named);
    EXPECT_EQ(skin.fonts[0].name, "f0");
    EXPECT_EQ(skin.fonts[0].numberSpaceFixup, 1);
    EXPECT_EQ(skin.fonts[0].verticalSpaceFixup, 2);
    EXPECT_EQ(skin.fonts[0].defaultVerticalFudge, 3);
    EXPECT_TRUE(skin.fonts[1].named);
    EXPECT_EQ(skin.fonts[1].numberSpaceFixup, 0);
    EXPECT_FALSE(skin.fonts[2].named);
    EXPECT_FALSE(skin.fonts[3].named);
    EXPECT_EQ(skin.sounds[0], "sel.wav");
    EXPECT_EQ(skin.sounds[1], "");
    EXPECT_EQ(skin.sounds[4], "alert.wav");
}

// In each case an empty key removes the whole block, and an empty block means a top-level key.
TEST(GuiSkinFile, EveryRequiredKeyAndEveryPieceOfAPresentBlockIsNeeded)
{
    struct SCase
    {
        const char* block;
        const char* key;
    };
    const SCase cases[] = {
        {"window0", ""},
        {"window3", ""},
        {"window2", "frame_top"},
        {"window1", "background_color"},
        {"tooltips", "frame_br_corner_sb"},
        {"alertbox", "frame_bottom"},
        {"conversation", "flashy_thing"},
        {"", "mouse_normal"},
        {"", "mouse_wait"},
        {"", "listbutton_leftarrow"},
        {"", "listbutton_rightarrow"},
        {"", "windowborderwidth"},
        {"", "windowborderheight"},
        {"", "buttonborderwidth"},
        {"", "buttonborderheight"},
        {"", "windowcaptionheight"},
        {"", "closeboxwidth"},
        {"", "closeboxheight"},
        {"", "conversationborderwidth"},
        {"", "conversationborderheight"},
        {"", "conversationflashythingwidth"},
        {"", "conversationflashythingheight"},
        {"", "listbuttonarrowwidth"},
    };
    for (const SCase& c : cases)
    {
        std::string text = RemoveSkinKey(MakeSkinText(), c.block, c.key);
        // The text must differ after removal, so a misspelt fixture key cannot let a case pass
        // without removing anything.
        ASSERT_NE(text, MakeSkinText()) << c.block << " " << c.key;
        SGuiSkinDefinition skin;
        CDefinitionProblems problems;
        EXPECT_FALSE(ReadSkin(text, skin, problems)) << c.block << " " << c.key;
        EXPECT_TRUE(problems.HasFatal()) << c.block << " " << c.key;
        // The description must name the key, or the block when the whole block was removed.
        const std::string named = *c.key ? c.key : c.block;
        EXPECT_NE(problems.Describe("skin").find(named), std::string::npos) << problems.Describe("skin");
    }
}

TEST(GuiSkinFile, OptionalBlocksAndValuesMayBeLeftOut)
{
    std::string text = MakeSkinText();
    // Removing the three optional blocks and the seven optional values leaves a skin that must
    // still read.
    for (const char* block : {"tooltips", "alertbox", "conversation"})
        text = RemoveSkinKey(text, block, "");
    for (const char* key : {"tooltip_borderwidth", "tooltip_frame_br_sb_xsize", "alertbox_borderheight", "systemfont",
                            "font0", "numberspacefixup0", "default_select"})
        text = RemoveSkinKey(text, "", key);
    SGuiSkinDefinition skin;
    CDefinitionProblems problems;
    ASSERT_TRUE(ReadSkin(text, skin, problems)) << problems.Describe("skin");
    EXPECT_FALSE(skin.hasTooltips || skin.hasAlertBox || skin.hasConversation);
    // Pieces 44 to 72 belong to the tooltip, alert and conversation blocks; with those blocks
    // gone, their widths stay 0.
    for (int piece = 44; piece < 73; ++piece)
        EXPECT_EQ(skin.pieces[piece].w, 0.0f) << piece;
    EXPECT_EQ(skin.sizes.tooltipBorderWidth, 0);
    // The tooltip border height keeps its value of 3 because only the width key was removed.
    EXPECT_EQ(skin.sizes.tooltipBorderHeight, 3);
    EXPECT_EQ(skin.sizes.tooltipSpeechBubbleWidth, 0);
    EXPECT_EQ(skin.sizes.alertBorderHeight, 0);
    // With systemfont removed, the name falls back to "system_font".
    EXPECT_EQ(skin.systemFont, "system_font");
    EXPECT_FALSE(skin.fonts[0].named);
    EXPECT_EQ(skin.fonts[0].numberSpaceFixup, 0);
    // Removing default_select empties sound 0, while sound 4 keeps its name.
    EXPECT_EQ(skin.sounds[0], "");
    EXPECT_EQ(skin.sounds[4], "alert.wav");
}

TEST(GuiSkinFile, APieceMustBeFourCommaSeparatedNumbers)
{
    std::string text = RemoveSkinKey(MakeSkinText(), "", "mouse_wait");
    // mouse_wait comes back separated by spaces instead of commas, and the read must then fail and
    // name it.
    text.insert(text.find("\tmouse_normal"), "\tmouse_wait 0 0 16 16\n");
    SGuiSkinDefinition skin;
    CDefinitionProblems problems;
    EXPECT_FALSE(ReadSkin(text, skin, problems));
    EXPECT_NE(problems.Describe("skin").find("mouse_wait"), std::string::npos);
}

TEST(GuiSkinFile, PiecesMustLieInsideATextureThatHasPixels)
{
    SGuiSkinDefinition skin;
    CDefinitionProblems problems;
    ASSERT_TRUE(ReadSkin(MakeSkinText(), skin, problems));
    std::string reason;
    // The unchanged fixture must pass against its own texture size before any case changes it.
    EXPECT_TRUE(CheckGuiSkinPieces(skin, SKIN_TEXT_TEXTURE_WIDTH, SKIN_TEXT_TEXTURE_HEIGHT, reason)) << reason;

    struct SCase
    {
        int width, height, piece;
        SGuiSkinPiece changed;
        const char* named;
    };
    // A zero width or height reports "no pixels". A height of 149 cuts row 9, which spans 144 to
    // 150. An x of 120.5 plus 8 reaches 128.5, past the 128-pixel width. A negative x or a
    // negative height also fails.
    const SCase cases[] = {
        {0, 160, -1, {}, "no pixels"},
        {128, 0, -1, {}, "no pixels"},
        {128, 149, -1, {}, "conversation.flashy_thing"}, // row 9 reaches y 150
        {128, 160, 5, {120.5f, 0, 8, 6}, "window0.frame_left"},
        {128, 160, 75, {-1, 0, 8, 6}, "listbutton_leftarrow"},
        {128, 160, 50, {0, 0, 8, -6}, "tooltips.frame_left"},
    };
    for (const SCase& c : cases)
    {
        // Each case copies the good skin and replaces at most one piece; a piece index of -1
        // leaves every piece as it is, so only the texture size differs.
        SGuiSkinDefinition changed = skin;
        if (c.piece >= 0)
            changed.pieces[c.piece] = c.changed;
        // The reason is cleared before each check, so the search only finds the name reported for
        // this case.
        reason.clear();
        EXPECT_FALSE(CheckGuiSkinPieces(changed, c.width, c.height, reason)) << c.named;
        EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
    }
}
