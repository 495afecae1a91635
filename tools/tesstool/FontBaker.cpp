/*
 * Turns a FreeType font into bitmap pages and a glyph table. BakeFont checks the sizes, opens the
 * face through CFreeType and renders each wanted code into an SCell of the full line height with
 * RenderCell; the cursor code is built by MakeCursorCell instead. It then copies the cells row by
 * row onto square pages with one-pixel gaps. WriteBakedFont later saves each page as a 32-bit TGA
 * and the glyph table as text, and must be given the page side BakeFont used. DefaultFontCodes and
 * ParseCodeList supply the code list, which BakeFont sorts and deduplicates.
 */
#include "tools/tesstool/FontBaker.h"

#include "platform/Tga.h"
#include "tools/tesstool/ToolFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
// Code 1 is never looked up in the font; BakeFont builds its cell from the advance of the digit
// zero.
constexpr uint32_t CURSOR_CODE = 1;

// A glyph's cell before packing: coverage rows of width x lineHeight.
struct SCell
{
    uint32_t code = 0;
    int width = 0;
    int advance = 0;
    // Holds width * lineHeight alpha values, row by row from the top of the line, with 0 wherever
    // nothing is drawn.
    std::vector<uint8_t> coverage;
};

// FreeType metrics are 26.6 fixed point (64ths of a pixel), and adding 63 before the shift rounds
// up: an ascender of 700 gives 763 >> 6 = 11 pixels rather than 10.
int RoundUp26Dot6(FT_Pos value)
{
    return int((value + 63) >> 6);
}

class CFreeType
{
public:
    // Frees the face before the library that owns it; either may still be null when Open failed
    // part-way or was never called.
    ~CFreeType()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    // Stops at the first FreeType call that fails, with reason filled; whatever was created so far
    // is still released by the destructor.
    bool Open(const std::string& file, int pixels, std::string& reason)
    {
        if (FT_Init_FreeType(&m_library) != 0)
        {
            reason = "FreeType could not start";
            return false;
        }
        if (FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0)
        {
            reason = "cannot read the font " + file;
            return false;
        }
        // A width of 0 makes FreeType take the width from the height, so pixels is the em height.
        if (FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels)) != 0)
        {
            reason = "the font has no size of " + std::to_string(pixels) + " pixels";
            return false;
        }
        return true;
    }
    FT_Face GetFace() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The glyph on the baseline of a cell of the line height: shifted right when it
// reaches left of its origin, rows outside the line cut off.
bool RenderCell(FT_Face face, uint32_t code, int ascent, int lineHeight, SCell& cell)
{
    // Index 0 means the font maps nothing to the code, and such codes are dropped; the space is
    // the exception and is still loaded so that it gets a cell.
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 && code != ' ')
        return false;
    // The rendered bitmap lives in face->glyph until the next load on this face, so it is copied
    // into the cell before returning.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Example: bitmap_left -2, a bitmap 7 wide and an advance of 6 give shift 2, left 0 and width
    // max(6, 7) = 7; with bitmap_left 1 there is no shift and left stays 1.
    const int shift = slot->bitmap_left < 0 ? -slot->bitmap_left : 0;
    const int left = slot->bitmap_left + shift;
    cell.code = code;
    // The advance is rounded to the nearest pixel (+32 before the shift), while the ascent rounds
    // up.
    cell.advance = int((slot->advance.x + 32) >> 6);
    cell.width = std::max(cell.advance, left + int(bitmap.width));
    cell.coverage.assign(size_t(cell.width) * size_t(lineHeight), 0);
    // bitmap_top counts upward from the baseline, so the bitmap's first row lands ascent -
    // bitmap_top rows below the cell's top: ascent 11 and bitmap_top 8 put it on row 3.
    const int top = ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
    {
        const int y = top + int(row);
        // Rows above the line or below the descent are dropped rather than growing the cell, so
        // every cell keeps exactly lineHeight rows.
        if (y < 0 || y >= lineHeight)
            continue;
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column)
        {
            // One-bit bitmaps pack eight pixels into a byte, most significant bit first, and are
            // widened to 0 or 255 so both modes give the same alpha range.
            uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? ((source[column / 8] >> (7 - column % 8)) & 1) * 255
                                : source[column];
            cell.coverage[size_t(y) * size_t(cell.width) + size_t(left) + column] = value;
        }
    }
    return true;
}

// The cursor: a block as wide as a digit's advance less a pixel each side, from the
// height of the capitals down to the baseline.
SCell MakeCursorCell(int digitAdvance, int ascent, int lineHeight)
{
    SCell cell;
    cell.code = CURSOR_CODE;
    // The block is at least 3 wide, so one column remains between the one-pixel margins.
    cell.advance = std::max(digitAdvance, 3);
    cell.width = cell.advance;
    cell.coverage.assign(size_t(cell.width) * size_t(lineHeight), 0);
    // The block is ceil(3 * ascent / 4) rows tall and ends at the baseline: ascent 10 gives (30 +
    // 3) / 4 = 8, so rows 2 to 9 are filled.
    const int top = std::max(0, ascent - (ascent * 3 + 3) / 4);
    for (int y = top; y < ascent; ++y)
        for (int x = 1; x < cell.width - 1; ++x)
            cell.coverage[size_t(y) * size_t(cell.width) + size_t(x)] = 255;
    return cell;
}
} // namespace

// Gives 192 codes: the cursor, the 95 printable ASCII codes and the 96 codes from 160 to 255.
std::vector<uint32_t> DefaultFontCodes()
{
    std::vector<uint32_t> codes{CURSOR_CODE};
    for (uint32_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        codes.push_back(c);
    return codes;
}

// Appends to codes without clearing it, and returns true only if codes is non-empty at the end, so
// an empty text fails unless codes already held entries. Each comma-separated item is a decimal
// code or an inclusive range, so "65-67" adds 65, 66 and 67. An empty item, a trailing character,
// a value above 0xFFFF or a backwards range returns false, possibly after earlier items were
// already appended.
bool ParseCodeList(const std::string& text, std::vector<uint32_t>& codes)
{
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find(',', at);
        std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A trailing comma ends the loop instead of producing an empty item.
        at = end == std::string::npos ? text.size() : end + 1;
        char* stop = nullptr;
        unsigned long first = std::strtoul(item.c_str(), &stop, 10);
        unsigned long last = first;
        if (stop == item.c_str())
            return false;
        if (*stop == '-')
        {
            const char* from = stop + 1;
            last = std::strtoul(from, &stop, 10);
            if (stop == from)
                return false;
        }
        if (*stop != '\0' || first > 0xFFFF || last > 0xFFFF || last < first)
            return false;
        for (unsigned long c = first; c <= last; ++c)
            codes.push_back(uint32_t(c));
    }
    return !codes.empty();
}

bool BakeFont(const SFontBakeOptions& options, SBakedFont& font, std::string& reason)
{
    // The font is reset first so that nothing from a previous bake remains; after a false return
    // it may still hold the pages and glyphs placed before the failure.
    font = SBakedFont();
    // Pixel size must be 4 to 128 and page side 16 to 4096, both inclusive.
    if (options.pixelSize < 4 || options.pixelSize > 128 || options.pageSide < 16 || options.pageSide > 4096)
    {
        reason = "pixel size or page side out of range";
        return false;
    }
    CFreeType freeType;
    if (!freeType.Open(options.fontFile, options.pixelSize, reason))
        return false;
    FT_Face face = freeType.GetFace();
    font.ascent = RoundUp26Dot6(face->size->metrics.ascender);
    // FreeType's descender is negative, so it is negated before rounding up: ascent 11 and a
    // descender of -3.2 pixels give a line height of 11 + 4 = 15.
    font.lineHeight = font.ascent + RoundUp26Dot6(-face->size->metrics.descender);
    // Every row of cells needs one free pixel above and one below, so a page side of 16 takes a
    // line height of at most 14.
    if (font.lineHeight + 2 > options.pageSide)
    {
        reason = "the line height does not fit a page";
        return false;
    }

    // Sorting and removing duplicates puts font.glyphs in code order and bakes each code once.
    std::vector<uint32_t> codes = options.codes;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::vector<SCell> cells;
    for (uint32_t code : codes)
    {
        SCell cell;
        if (code == CURSOR_CODE)
        {
            // The cursor's width follows the advance of '0'; when the font lacks that digit it
            // falls back to half the pixel size, which is 6 for pixelSize 12.
            SCell digit;
            int advance =
                RenderCell(face, '0', font.ascent, font.lineHeight, digit) ? digit.advance : options.pixelSize / 2;
            cells.push_back(MakeCursorCell(advance, font.ascent, font.lineHeight));
        }
        else if (RenderCell(face, code, font.ascent, font.lineHeight, cell))
            cells.push_back(std::move(cell));
    }

    // Rows of cells with a pixel around each; a new page when a row would not fit.
    const int side = options.pageSide;
    // Cells sit one pixel from the page edge and one pixel apart, so filtering never blends
    // neighbouring glyphs.
    int x = 1, y = 1;
    for (const SCell& cell : cells)
    {
        // A cell plus its two gap pixels must fit across a page; this is checked before any page
        // is touched.
        if (cell.width + 2 > side)
        {
            reason = "a glyph is wider than a page";
            return false;
        }
        // With side 256, a row takes cells while x + width + 1 <= 256, then wraps to x 1 on the
        // next row, lineHeight + 1 lower.
        if (x + cell.width + 1 > side)
        {
            x = 1;
            y += font.lineHeight + 1;
        }
        // A new page starts when none exists yet or when the next row would pass the bottom edge.
        // With side 256 and lineHeight 15, rows start at y 1, 17, ..., 225, which is fifteen rows
        // to a page.
        if (font.pages.empty() || y + font.lineHeight + 1 > side)
        {
            // White everywhere, transparent between the glyphs, so filtering at the
            // edge of a glyph never darkens it.
            font.pages.emplace_back(size_t(side) * size_t(side) * 4, 255);
            // Bytes run blue, green, red, alpha, so the alpha is offset 3 of every four and is set
            // to 0 here.
            for (size_t p = 3; p < font.pages.back().size(); p += 4)
                font.pages.back()[p] = 0;
            x = 1;
            y = 1;
        }
        std::vector<uint8_t>& page = font.pages.back();
        for (int row = 0; row < font.lineHeight; ++row)
            for (int column = 0; column < cell.width; ++column)
            {
                // Only alpha is written; the colour stays white, so a glyph shows through its
                // coverage alone.
                uint8_t* pixel = &page[(size_t(y + row) * size_t(side) + size_t(x + column)) * 4];
                pixel[3] = cell.coverage[size_t(row) * size_t(cell.width) + size_t(column)];
            }
        // Every glyph is the full line height, and x, y give the top-left pixel of its cell on its
        // page.
        SBakedGlyph glyph{cell.code, int(font.pages.size()) - 1, x, y, cell.width, font.lineHeight, cell.advance};
        font.glyphs.push_back(glyph);
        x += cell.width + 1;
    }
    // The list is empty only when no requested code was the cursor and the font rendered none of
    // the others.
    if (font.glyphs.empty())
    {
        reason = "the font has none of the glyphs asked for";
        return false;
    }
    return true;
}

// pageSide must be the side the pages were baked with, because each page is encoded as pageSide by
// pageSide.
bool WriteBakedFont(const SBakedFont& font, int pageSide, const std::string& folder, const std::string& name,
                    std::string& reason)
{
    for (size_t i = 0; i < font.pages.size(); ++i)
    {
        char number[8];
        // Pages are numbered with at least three digits: page 0 gives "<name>000.tga" and page 12
        // gives "<name>012.tga".
        std::snprintf(number, sizeof(number), "%03u", unsigned(i));
        std::string path = folder + "/" + name + number + ".tga";
        // Pages are written before the table, so a failure here can leave pages on disk without a
        // table.
        if (!WriteToolFile(path, EncodeTga32(pageSide, pageSide, font.pages[i].data())))
        {
            reason = "cannot write " + path;
            return false;
        }
    }
    // The table has the glyph count on its own line, then one line per glyph in the order of
    // font.glyphs: code, page, x, y, width, height, advance.
    std::string table = std::to_string(font.glyphs.size()) + "\n";
    for (const SBakedGlyph& g : font.glyphs)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "%u %d %d %d %d %d %d\n", g.code, g.page, g.x, g.y, g.width, g.height,
                      g.advance);
        table += line;
    }
    std::string path = folder + "/" + name + ".txt";
    if (!WriteToolFile(path, std::vector<uint8_t>(table.begin(), table.end())))
    {
        reason = "cannot write " + path;
        return false;
    }
    return true;
}
