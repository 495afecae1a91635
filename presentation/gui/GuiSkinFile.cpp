/*
 * Turns a parsed .skin data tree into an SGuiSkinDefinition and checks its pieces against the
 * texture size. Name tables list each block's piece keys in file order. SPieceBlock pairs such a
 * table with the first index its pieces take in SGuiSkinDefinition::pieces, and the same layout
 * drives both reading and GetGuiSkinPieceName. ReadGuiSkinDefinition resets its output, then reads
 * the required and optional blocks, the single pieces and the sizes, stopping at the first
 * failure; after that it fills the fonts and sounds, which never fail. CheckGuiSkinPieces is a
 * separate pass that needs the texture's width and height.
 */
#include "presentation/gui/GuiSkinFile.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"

#include <cstdio>

namespace
{
// Window frame piece names in the order they are read. Each of the four window blocks stores its
// eleven pieces from index set * 11, so the window sets fill indices 0 to 43.
const char* const WINDOW_PIECES[] = {"frame_tl_corner", "frame_tr_corner", "frame_bl_corner", "frame_br_corner",
                                     "frame_top",       "frame_left",      "frame_right",     "frame_bottom",
                                     "frame_closebox",  "frame_caption",   "background_color"};
const char* const TOOLTIP_PIECES[] = {"frame_tl_corner",    "frame_tr_corner", "frame_bl_corner", "frame_br_corner",
                                      "frame_br_corner_sb", "frame_top",       "frame_left",      "frame_right",
                                      "frame_bottom",       "background_color"};
const char* const ALERT_PIECES[] = {"frame_tl_corner", "frame_tr_corner", "frame_bl_corner",
                                    "frame_br_corner", "frame_top",       "frame_left",
                                    "frame_right",     "frame_bottom",    "background_color"};
const char* const CONVERSATION_PIECES[] = {"frame_tl_corner",  "frame_tr_corner", "frame_bl_corner", "frame_br_corner",
                                           "frame_top",        "frame_left",      "frame_right",     "frame_bottom",
                                           "background_color", "flashy_thing"};
// Indexed like SGuiSkinDefinition::sounds, so the order of these keys decides which sample is
// select, backout, incdec, navigate and alert.
const char* const SOUND_KEYS[GUI_SKIN_SOUND_COUNT] = {"default_select", "default_backout", "default_incdec",
                                                      "default_navigate", "default_alert"};

constexpr int FIRST_TOOLTIP_PIECE = GUI_PIECE_TOOLTIPS;
constexpr int FIRST_ALERT_PIECE = GUI_PIECE_ALERTBOX;
constexpr int FIRST_CONVERSATION_PIECE = GUI_PIECE_CONVERSATION;
constexpr int MOUSE_NORMAL_PIECE = GUI_PIECE_MOUSE_NORMAL;
constexpr int MOUSE_WAIT_PIECE = GUI_PIECE_MOUSE_WAIT;
constexpr int LEFT_ARROW_PIECE = GUI_PIECE_LIST_LEFT_ARROW;
constexpr int RIGHT_ARROW_PIECE = GUI_PIECE_LIST_RIGHT_ARROW;

// The element count of a name table as an int, so block sizes follow the tables and cannot drift
// from them.
template <size_t N>
constexpr int CountOf(const char* const (&)[N])
{
    return int(N);
}

// A block of pieces, names in file order, stored from piece index first.
struct SPieceBlock
{
    const char* name;
    const char* const* pieces;
    int count;
    int first;
};

// Used both for reading and by GetGuiSkinPieceName, so a piece's index and its reported name come
// from the same table.
const SPieceBlock OPTIONAL_BLOCKS[] = {
    {"tooltips", TOOLTIP_PIECES, CountOf(TOOLTIP_PIECES), FIRST_TOOLTIP_PIECE},
    {"alertbox", ALERT_PIECES, CountOf(ALERT_PIECES), FIRST_ALERT_PIECE},
    {"conversation", CONVERSATION_PIECES, CountOf(CONVERSATION_PIECES), FIRST_CONVERSATION_PIECE},
};

// Parses one piece from four numbers. A key that is there but is not four numbers is reported as
// fatal, and an absent key is reported as missing. On failure the piece is left untouched.
bool ReadPiece(const CDataTree& block, const char* key, SGuiSkinPiece& piece, CDefinitionProblems& problems)
{
    float values[4];
    if (!block.GetVec4(key, values))
    {
        if (block.FindChild(key))
            problems.AddFatal(block.FindChild(key), "\"%s\" is not four numbers \"x, y, w, h\"", key);
        else
            problems.AddMissingKey(&block, key);
        return false;
    }
    piece = SGuiSkinPiece{values[0], values[1], values[2], values[3]};
    return true;
}

// Stops at the first bad piece; the pieces read before it have already been written into out.
bool ReadPieceBlock(const CDataTree& block, const SPieceBlock& layout, SGuiSkinDefinition& out,
                    CDefinitionProblems& problems)
{
    for (int i = 0; i < layout.count; ++i)
        if (!ReadPiece(block, layout.pieces[i], out.pieces[layout.first + i], problems))
            return false;
    return true;
}

// A block that must be there.
bool ReadRequiredBlock(const CDataTree& root, const SPieceBlock& layout, SGuiSkinDefinition& out,
                       CDefinitionProblems& problems)
{
    const CDataTree* block = root.FindBlock(layout.name);
    if (!block)
    {
        problems.AddFatal(&root, "missing block \"%s\"", layout.name);
        return false;
    }
    return ReadPieceBlock(*block, layout, out, problems);
}

// A block that may be left out; present says whether it was there.
bool ReadOptionalBlock(const CDataTree& root, const SPieceBlock& layout, SGuiSkinDefinition& out, bool& present,
                       CDefinitionProblems& problems)
{
    const CDataTree* block = root.FindBlock(layout.name);
    // present is set before reading, so a block that is there but incomplete still counts as
    // present while the call returns false. An absent block succeeds and leaves its pieces at
    // zero.
    present = block != nullptr;
    return !block || ReadPieceBlock(*block, layout, out, problems);
}

// Leaves out unchanged when the key can't be read, so defaults such as "system_font" are kept.
void ReadOptionalString(const CDataTree& root, const char* key, std::string& out)
{
    char text[260];
    if (root.GetString(key, text, sizeof(text)))
        out = text;
}
} // namespace

std::string GetGuiSkinTexturePath(const char* name)
{
    // A null name gives the path with an empty name, "data/gui/.tga".
    return std::string("data/gui/") + (name ? name : "") + ".tga";
}

std::string GetGuiSkinDefinitionPath(const char* name)
{
    return std::string("data/gui/") + (name ? name : "") + ".skin";
}

bool ReadGuiSkinSizes(const CDataTree& root, SGuiSkinSizes& sizes, CDefinitionProblems& problems)
{
    struct SSizeKey
    {
        const char* key;
        int32_t SGuiSkinSizes::*field;
        bool required;
    };
    // Six optional keys come first, then twelve required ones. A missing required key ends reading
    // at once, so keys after it are not read and only that one is reported.
    static const SSizeKey KEYS[] = {
        {"tooltip_borderwidth", &SGuiSkinSizes::tooltipBorderWidth, false},
        {"tooltip_borderheight", &SGuiSkinSizes::tooltipBorderHeight, false},
        {"tooltip_frame_br_sb_xsize", &SGuiSkinSizes::tooltipSpeechBubbleWidth, false},
        {"tooltip_frame_br_sb_ysize", &SGuiSkinSizes::tooltipSpeechBubbleHeight, false},
        {"alertbox_borderwidth", &SGuiSkinSizes::alertBorderWidth, false},
        {"alertbox_borderheight", &SGuiSkinSizes::alertBorderHeight, false},
        {"windowborderwidth", &SGuiSkinSizes::windowBorderWidth, true},
        {"windowborderheight", &SGuiSkinSizes::windowBorderHeight, true},
        {"buttonborderwidth", &SGuiSkinSizes::buttonBorderWidth, true},
        {"buttonborderheight", &SGuiSkinSizes::buttonBorderHeight, true},
        {"windowcaptionheight", &SGuiSkinSizes::windowCaptionHeight, true},
        {"closeboxwidth", &SGuiSkinSizes::closeBoxWidth, true},
        {"closeboxheight", &SGuiSkinSizes::closeBoxHeight, true},
        {"conversationborderwidth", &SGuiSkinSizes::conversationBorderWidth, true},
        {"conversationborderheight", &SGuiSkinSizes::conversationBorderHeight, true},
        {"conversationflashythingwidth", &SGuiSkinSizes::conversationFlashyWidth, true},
        {"conversationflashythingheight", &SGuiSkinSizes::conversationFlashyHeight, true},
        {"listbuttonarrowwidth", &SGuiSkinSizes::listButtonArrowWidth, true},
    };
    // Reset first so that nothing from an earlier call stays in sizes.
    sizes = SGuiSkinSizes();
    for (const SSizeKey& key : KEYS)
        if (!root.GetInt(key.key, sizes.*key.field) && key.required)
        {
            problems.AddMissingKey(&root, key.key);
            return false;
        }
    return true;
}

bool ReadGuiSkinDefinition(const CDataTree& root, SGuiSkinDefinition& out, CDefinitionProblems& problems)
{
    // Reset so that optional blocks left out keep all-zero pieces and the has-flags start false.
    out = SGuiSkinDefinition();
    for (int set = 0; set < 4; ++set)
    {
        char name[16];
        // "window3" needs eight bytes, which fits the buffer easily.
        std::snprintf(name, sizeof(name), "window%d", set);
        const SPieceBlock layout{name, WINDOW_PIECES, CountOf(WINDOW_PIECES), set * CountOf(WINDOW_PIECES)};
        if (!ReadRequiredBlock(root, layout, out, problems))
            return false;
    }
    // Reads the parts in this order through short-circuit ||, so only the first failure is
    // reported and later parts, the sizes included, are not read.
    if (!ReadOptionalBlock(root, OPTIONAL_BLOCKS[0], out, out.hasTooltips, problems) ||
        !ReadOptionalBlock(root, OPTIONAL_BLOCKS[1], out, out.hasAlertBox, problems) ||
        !ReadPiece(root, "mouse_normal", out.pieces[MOUSE_NORMAL_PIECE], problems) ||
        !ReadPiece(root, "mouse_wait", out.pieces[MOUSE_WAIT_PIECE], problems) ||
        !ReadOptionalBlock(root, OPTIONAL_BLOCKS[2], out, out.hasConversation, problems) ||
        !ReadPiece(root, "listbutton_leftarrow", out.pieces[LEFT_ARROW_PIECE], problems) ||
        !ReadPiece(root, "listbutton_rightarrow", out.pieces[RIGHT_ARROW_PIECE], problems) ||
        !ReadGuiSkinSizes(root, out.sizes, problems))
        return false;

    ReadOptionalString(root, "systemfont", out.systemFont);
    for (int n = 0; n < GUI_SKIN_FONT_COUNT; ++n)
    {
        SGuiSkinFont& font = out.fonts[n];
        char key[32];
        std::snprintf(key, sizeof(key), "font%d", n);
        // named records only that the key exists, whether or not its string could be read into
        // name.
        font.named = root.FindValue(key) != nullptr;
        ReadOptionalString(root, key, font.name);
        std::snprintf(key, sizeof(key), "numberspacefixup%d", n);
        // The fix-ups are optional; the return value is ignored.
        root.GetInt(key, font.numberSpaceFixup);
        std::snprintf(key, sizeof(key), "verticalspacefixup%d", n);
        root.GetInt(key, font.verticalSpaceFixup);
        std::snprintf(key, sizeof(key), "defaultverticalfudge%d", n);
        root.GetInt(key, font.defaultVerticalFudge);
    }
    for (int n = 0; n < GUI_SKIN_SOUND_COUNT; ++n)
        ReadOptionalString(root, SOUND_KEYS[n], out.sounds[n]);
    return true;
}

bool CheckGuiSkinPieces(const SGuiSkinDefinition& skin, int32_t width, int32_t height, std::string& reason)
{
    // A texture without pixels fails before any piece is looked at.
    if (width <= 0 || height <= 0)
    {
        reason = "the skin texture has no pixels";
        return false;
    }
    // Every piece is checked, including those of optional blocks left out; those stay all zero and
    // pass, since 0 + 0 fits any texture. Example: x 200 and w 64 on a 256-wide texture give 264 >
    // 256, so the check fails.
    for (int i = 0; i < GUI_PIECE_COUNT; ++i)
    {
        const SGuiSkinPiece& p = skin.pieces[i];
        // Written so that a NaN fails too.
        bool inside = p.x >= 0.0f && p.y >= 0.0f && p.w >= 0.0f && p.h >= 0.0f && p.x + p.w <= float(width) &&
                      p.y + p.h <= float(height);
        if (!inside)
        {
            // snprintf cuts the message to fit the buffer instead of writing past it.
            char text[200];
            std::snprintf(text, sizeof(text), "piece %s (%g, %g, %g, %g) lies outside the %d x %d texture",
                          GetGuiSkinPieceName(i).c_str(), double(p.x), double(p.y), double(p.w), double(p.h),
                          int(width), int(height));
            reason = text;
            return false;
        }
    }
    return true;
}

std::string GetGuiSkinPieceName(int piece)
{
    if (piece < 0 || piece >= GUI_PIECE_COUNT)
        return "?";
    // Below the first tooltip piece lie the window sets: piece 25 is set 25 / 11 = 2, slot 25 % 11
    // = 3, which gives "window2.frame_br_corner".
    if (piece < FIRST_TOOLTIP_PIECE)
    {
        const int per = CountOf(WINDOW_PIECES);
        return "window" + std::to_string(piece / per) + "." + WINDOW_PIECES[piece % per];
    }
    for (const SPieceBlock& block : OPTIONAL_BLOCKS)
        if (piece >= block.first && piece < block.first + block.count)
            return std::string(block.name) + "." + block.pieces[piece - block.first];
    switch (piece)
    {
    case MOUSE_NORMAL_PIECE:
        return "mouse_normal";
    case MOUSE_WAIT_PIECE:
        return "mouse_wait";
    case LEFT_ARROW_PIECE:
        return "listbutton_leftarrow";
    default:
        return "listbutton_rightarrow";
    }
}
