/*
 * Loads a bitmap font's texture pages and glyph table, groups the glyphs into runs of consecutive
 * codes, and measures text from the glyph advances. Load runs LoadPages before LoadGlyphs because
 * each glyph's texture corners are its pixels divided by its page's size. Any failure, allocation
 * failure included, releases everything and leaves an empty font. Lookups scan the runs in order
 * and index into the matching one. CopyDataText gives the text that a format without arguments
 * would show.
 */
#include "presentation/fonts/Font.h"

#include "core/Console.h"
#include "core/FileBytes.h"
#include "core/TextRoutines.h"
#include "platform/Renderer.h"
#include "presentation/fonts/FontGlyphTable.h"
#include "utility/source/QelFile.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
constexpr const char* FONT_FOLDER = "data/gui/";
constexpr int MAX_PAGES = 1000; // three digits of page number

// Nothing is logged when there is no console.
void Log(const std::string& text)
{
    if (g_console)
        g_console->Printf("%s", text.c_str());
}

// Loose file or pack entry, without the renderer's message for a missing file: the
// page after the last one is always missing.
bool PageExists(const std::string& path)
{
    // The path is split at its last slash, so "data/gui/ab000.tga" gives "data/gui/" and
    // "ab000.tga". Without a slash, npos + 1 wraps to 0, giving an empty folder and the whole path
    // as the name.
    size_t slash = path.rfind('/');
    return FileExists(path.substr(0, slash + 1).c_str(), path.substr(slash + 1).c_str());
}
} // namespace

std::vector<SFontRange> BuildFontRanges(const std::vector<SFontGlyph>& sortedGlyphs)
{
    std::vector<SFontRange> ranges;
    for (size_t i = 0; i < sortedGlyphs.size(); ++i)
    {
        const SFontGlyph& glyph = sortedGlyphs[i];
        // A new run starts at the first glyph and at any code that is not one above the previous.
        // Codes 32, 33, 34 and 65 give the runs (32, count 3) and (65, count 1).
        if (ranges.empty() || i == 0 || glyph.code != sortedGlyphs[i - 1].code + 1)
        {
            ranges.emplace_back();
            ranges.back().first = uint16_t(glyph.code);
        }
        ranges.back().glyphs.push_back(glyph);
        ranges.back().count = uint16_t(ranges.back().glyphs.size());
    }
    return ranges;
}

CFont::~CFont()
{
    Release();
}

bool CFont::Load(CRenderer& renderer, const char* name, int numberSpaceFixup, int verticalSpaceFixup,
                 int defaultVerticalFudge)
{
    // The old pages are released first, so loading again never keeps a previous font's textures.
    Release();
    if (!name || !*name)
        return false;
    m_renderer = &renderer;
    m_numberSpaceFixup = numberSpaceFixup;
    m_verticalSpaceFixup = verticalSpaceFixup;
    m_defaultVerticalFudge = defaultVerticalFudge;
    try
    {
        if (!LoadPages(name) || !LoadGlyphs(name))
        {
            Release();
            return false;
        }
        // The name is set only after both loads succeed.
        m_name = name;
    }
    catch (const std::bad_alloc&)
    {
        Release();
        return false;
    }
    return true;
}

bool CFont::LoadPages(const char* name)
{
    // A missing file, a failed texture or a size of zero or less ends the page list, and a loaded
    // zero-size texture is released first. The stored reciprocals turn pixel positions into
    // texture coordinates by multiplication.
    auto loadPage = [&](const std::string& path) {
        SFontPage page;
        if (!PageExists(path) ||
            !m_renderer->LoadTexture(path.c_str(), true, 0, 0, 1, true, &page.texture, &page.width, &page.height))
            return false;
        if (page.width <= 0 || page.height <= 0)
        {
            m_renderer->ReleaseTexture(page.texture);
            return false;
        }
        page.invWidth = 1.0f / float(page.width);
        page.invHeight = 1.0f / float(page.height);
        m_pages.push_back(page);
        return true;
    };
    char number[8];
    // Pages are tried from 000 upward, and the first missing one ends the list. With 000 and 002
    // present, only 000 loads.
    for (int i = 0; i < MAX_PAGES; ++i)
    {
        std::snprintf(number, sizeof(number), "%03d", i);
        if (!loadPage(std::string(FONT_FOLDER) + name + number + ".tga"))
            break;
    }
    // The single unnumbered page is tried only when no numbered page loaded.
    if (m_pages.empty())
        loadPage(std::string(FONT_FOLDER) + name + ".tga");
    return !m_pages.empty();
}

bool CFont::LoadGlyphs(const char* name)
{
    std::string path = std::string(FONT_FOLDER) + name + ".txt";
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path.c_str(), bytes))
    {
        Log("Failed to open texture definition file " + path);
        return false;
    }
    std::string reason;
    if (!BuildFontGlyphs(bytes.data(), bytes.size(), m_pages, m_ranges, reason))
    {
        Log("Bad font glyph table " + path + ": " + reason);
        return false;
    }
    return true;
}

bool BuildFontGlyphs(const uint8_t* data, size_t size, const std::vector<SFontPage>& pages,
                     std::vector<SFontRange>& ranges, std::string& reason)
{
    // Cleared first, so a failed table leaves no ranges.
    ranges.clear();
    std::vector<SFontGlyphRecord> records;
    if (!ParseGlyphTable(data, size, records, reason))
        return false;
    std::vector<SFontGlyph> glyphs;
    glyphs.reserve(records.size());
    for (const SFontGlyphRecord& record : records)
    {
        // A page number past the loaded pages fails the whole table.
        if (record.page >= int32_t(pages.size()))
        {
            reason = "a glyph names a page that does not exist";
            return false;
        }
        const SFontPage& page = pages[size_t(record.page)];
        SFontGlyph glyph;
        glyph.code = record.code;
        glyph.page = record.page;
        // For example, x = 16 and width 8 on a 256-wide page give u0 = 0.0625 and u1 = 0.09375.
        // The 64-bit sums keep x + width from overflowing 32 bits.
        glyph.u0 = float(record.x) * page.invWidth;
        glyph.v0 = float(record.y) * page.invHeight;
        glyph.u1 = float(int64_t(record.x) + record.width) * page.invWidth;
        glyph.v1 = float(int64_t(record.y) + record.height) * page.invHeight;
        glyph.width = record.width;
        glyph.height = record.height;
        glyph.advance = record.advance;
        glyphs.push_back(glyph);
    }
    // Codes are 0..65535 here, so the unsigned order is the numeric one.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const SFontGlyph& a, const SFontGlyph& b) { return a.code < b.code; });
    ranges = BuildFontRanges(glyphs);
    return true;
}

void CFont::Release()
{
    // Textures are released only when a renderer was set.
    if (m_renderer)
        for (const SFontPage& page : m_pages)
            m_renderer->ReleaseTexture(page.texture);
    m_pages.clear();
    m_ranges.clear();
    m_name.clear();
}

const SFontGlyph* CFont::FindExactGlyph(char16_t code) const
{
    for (const SFontRange& range : m_ranges)
        if (code >= range.first && uint32_t(code) < uint32_t(range.first) + range.count)
            return &range.glyphs[code - range.first];
    return nullptr;
}

const SFontGlyph* CFont::FindGlyph(char16_t code) const
{
    if (code == u'\n' || code == u'\r')
        code = u' ';
    const SFontGlyph* glyph = FindExactGlyph(code);
    // A code without a glyph falls back to the space glyph.
    return glyph ? glyph : FindExactGlyph(u' ');
}

int CFont::GetGlyphAdvance(char16_t code) const
{
    // These use the exact lookup, so a code without a glyph measures 0 even though it is drawn as
    // a space.
    const SFontGlyph* glyph = FindExactGlyph(code);
    return glyph ? glyph->advance : 0;
}

int CFont::GetGlyphWidth(char16_t code) const
{
    const SFontGlyph* glyph = FindExactGlyph(code);
    return glyph ? glyph->width : 0;
}

int CFont::GetGlyphHeight(char16_t code) const
{
    const SFontGlyph* glyph = FindExactGlyph(code);
    return glyph ? glyph->height : 0;
}

int CFont::MeasureTextWide(const char16_t* text) const
{
    if (!text)
        return 0;
    int width = 0;
    for (const char16_t* c = text; *c; ++c)
    {
        width += GetGlyphAdvance(*c);
        // Reading c[1] stays inside the text because c[0] is not the terminator. "A1" measures
        // advance(A) + advance(1) + the fix-up.
        if (IsAsciiLetterUnit(c[0]) && IsDigitUnit(c[1]))
            width += m_numberSpaceFixup;
    }
    return width;
}

int CFont::MeasureTextExact(const char16_t* text) const
{
    if (!text || !*text)
        return 0;
    size_t last = WideLength(text) - 1;
    // The last advance is swapped for the last glyph's width: for "ab", with b's advance 7 and
    // width 5, the result is the full measure minus 2.
    return MeasureTextWide(text) - GetGlyphAdvance(text[last]) + GetGlyphWidth(text[last]);
}

void CopyDataText(const char16_t* text, char16_t* out, size_t size)
{
    if (!out || size == 0)
        return;
    size_t n = 0;
    // A null text copies as empty.
    for (const char16_t* c = text ? text : u""; *c && n + 1 < size; ++c)
    {
        out[n++] = *c;
        // After the first '%' of a pair is written, the second is skipped, so "50%%" gives "50%"
        // while "%d" stays "%d".
        if (c[0] == u'%' && c[1] == u'%')
            ++c;
    }
    // The index stays below size, so the terminator always fits, even when the text is cut.
    out[n] = 0;
}

void CopyDataText(const char* text, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    size_t n = 0;
    for (const char* c = text ? text : ""; *c && n + 1 < size; ++c)
    {
        // Same rule in 8 bits: "%%" gives one '%' and every other unit is copied as it stands.
        out[n++] = *c;
        if (c[0] == '%' && c[1] == '%')
            ++c;
    }
    out[n] = 0;
}
