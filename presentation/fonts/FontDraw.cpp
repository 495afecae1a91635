// Drawing of bitmap fonts: six vertices a glyph into the renderer's batch, a new
// batch only when the texture page changes.

#include "presentation/fonts/Font.h"

#include "core/TextRoutines.h"
#include "core/WideFormat.h"
#include "platform/Renderer.h"
#include "presentation/sprites/ScreenQuad.h"
#include "presentation/sprites/SpriteQuad.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <type_traits>

// The drawing state of one call, shared by the drawing loops with BeginPage and EmitGlyph.
// Positions are already in renderer pixels, scaled by the renderer's virtual scale.
struct CFont::SPen
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shift = 0.0f;  // the renderer's pixel-centre shift
    uint32_t colour = 0; // in the renderer's order
    int page = -1;       // the bound page
    float insetU = 0.0f; // texture inset against bleeding when scaled up
    float insetV = 0.0f;
};

// A batch is flushed only once one has begun. The insets are computed again for each page because
// they depend on that page's size. Example: scaleX 2 on a page 256 wide gives insetU = 1/256. A
// scale of 1 or less gives no inset.
void CFont::BeginPage(SPen& pen, int page) const
{
    if (pen.page >= 0)
        m_renderer->FlushBatch(false);
    pen.page = page;
    const SFontPage& bound = m_pages[size_t(page)];
    m_renderer->BeginBatch(&bound.texture, true, true, false);
    pen.insetU = std::max(0.0f, (pen.scaleX - 1.0f) * bound.invWidth);
    pen.insetV = std::max(0.0f, (pen.scaleY - 1.0f) * bound.invHeight);
}

// Switches pages when the glyph lies on another one, then writes the glyph's two triangles. If the
// renderer cannot reserve six vertices, the glyph is dropped, but the caller still advances the
// pen.
void CFont::EmitGlyph(SPen& pen, const SFontGlyph& glyph, const SQuadBox& at, const SQuadBox& uv) const
{
    if (glyph.page != pen.page)
        BeginPage(pen, glyph.page);
    SScreenVertex* v = nullptr;
    if (!m_renderer->ReserveVertices(6, &v))
        return;
    FillScreenQuad(v, ShiftQuadBox(at, pen.shift), pen.z, pen.colour, uv);
}

// One body serves both 8-bit and 16-bit text. A negative maxChars means no limit, and zero draws
// nothing. The vertical fudge is added before scaling.
template <typename Unit>
void CFont::DrawUnits(float x, float y, float z, const Unit* text, uint32_t colour, int maxChars) const
{
    if (m_pages.empty() || !m_renderer || !text || maxChars == 0)
        return;
    SPen pen;
    pen.scaleX = m_renderer->GetVirtualScaleX();
    pen.scaleY = m_renderer->GetVirtualScaleY();
    pen.x = x * pen.scaleX;
    pen.y = (y + float(m_defaultVerticalFudge)) * pen.scaleY;
    pen.z = z;
    pen.shift = m_renderer->GetPixelCentreShift();
    pen.colour = ToVertexColour(colour, m_renderer->IsColourArgb());
    for (int i = 0; text[i] && (maxChars < 0 || i < maxChars); ++i)
    {
        // 8-bit text: each byte (0 to 255) is the code.
        const SFontGlyph* glyph = FindGlyph(char16_t(std::make_unsigned_t<Unit>(text[i])));
        // A character missing from the font is skipped and takes no space.
        if (!glyph)
            continue;
        if (pen.page < 0)
            BeginPage(pen, glyph->page);
        // The insets pull the texture rectangle inward on every side.
        EmitGlyph(pen, *glyph,
                  {pen.x, pen.y, pen.x + float(glyph->width) * pen.scaleX, pen.y + float(glyph->height) * pen.scaleY},
                  {glyph->u0 + pen.insetU, glyph->v0 + pen.insetV, glyph->u1 - pen.insetU, glyph->v1 - pen.insetV});
        pen.x += float(glyph->advance) * pen.scaleX;
    }
    // The last batch is flushed only if some glyph bound a page.
    if (pen.page >= 0)
        m_renderer->FlushBatch(false);
}

void CFont::DrawTextWide(float x, float y, float z, const char16_t* text, uint32_t colour, int maxChars) const
{
    DrawUnits(x, y, z, text, colour, maxChars);
}

void CFont::DrawText(float x, float y, float z, const char* text, uint32_t colour, int maxChars) const
{
    DrawUnits(x, y, z, text, colour, maxChars);
}

void CFont::DrawFormatted(float x, float y, float z, uint32_t colour, const char* format, ...) const
{
    if (!format)
        return;
    char buffer[FORMAT_BUFFER];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates longer output and still ends it with a NUL; a negative result draws
    // nothing.
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        return;
    DrawText(x, y, z, buffer, colour);
}

void CFont::DrawFormattedWide(float x, float y, float z, uint32_t colour, const char16_t* format, ...) const
{
    if (!format)
        return;
    CWString formatted;
    va_list args;
    va_start(args, format);
    FormatWideV(formatted, format, args);
    va_end(args);
    // The wide text is capped at the same length that fits the narrow buffer.
    DrawTextWide(x, y, z, formatted.GetText(), colour, FORMAT_BUFFER - 1);
}

void CFont::DrawDataTextWide(float x, float y, float z, const char16_t* text, uint32_t colour) const
{
    char16_t buffer[FORMAT_BUFFER];
    CopyDataText(text, buffer, FORMAT_BUFFER);
    DrawTextWide(x, y, z, buffer, colour);
}

void CFont::DrawDataText(float x, float y, float z, const char* text, uint32_t colour) const
{
    char buffer[FORMAT_BUFFER];
    CopyDataText(text, buffer, FORMAT_BUFFER);
    DrawText(x, y, z, buffer, colour);
}

// The clip rectangle is given in the same units as x and y and scaled like the pen. The whole
// string is rejected when its first line, measured by the height of 'A', lies fully above, below
// or right of the clip.
void CFont::DrawTextClipped(float x, float y, float z, const char16_t* text, uint32_t colour, const STextClip& clip,
                            int count) const
{
    if (m_pages.empty() || !m_renderer || !text || m_ranges.empty())
        return;
    SPen pen;
    pen.scaleX = m_renderer->GetVirtualScaleX();
    pen.scaleY = m_renderer->GetVirtualScaleY();
    pen.x = x * pen.scaleX;
    pen.y = (y - float(m_defaultVerticalFudge)) * pen.scaleY;
    pen.z = z;
    pen.shift = m_renderer->GetPixelCentreShift();
    pen.colour = ToVertexColour(colour, m_renderer->IsColourArgb());
    const float left = clip.x * pen.scaleX, top = clip.y * pen.scaleY;
    const float right = (clip.x + clip.w) * pen.scaleX, bottom = (clip.y + clip.h) * pen.scaleY;
    if (pen.y + float(GetGlyphHeight(u'A')) * pen.scaleY < top || pen.y > bottom || pen.x > right)
        return;
    for (int i = 0; text[i] && (count < 0 || i < count); ++i)
    {
        const SFontGlyph* glyph = FindGlyph(text[i]);
        if (!glyph)
            continue;
        if (pen.page < 0)
            BeginPage(pen, glyph->page);
        const float x0 = pen.x, y0 = pen.y;
        const float x1 = x0 + float(glyph->width) * pen.scaleX, y1 = y0 + float(glyph->height) * pen.scaleY;
        // The pen advances before the clip test, so hidden glyphs still take their space. A letter
        // followed by a digit, as in "A1", gets the extra number spacing.
        pen.x += float(glyph->advance) * pen.scaleX;
        if (IsAsciiLetterUnit(text[i]) && IsDigitUnit(text[i + 1]))
            pen.x += float(m_numberSpaceFixup) * pen.scaleX;
        // Zero-width or zero-height glyphs are skipped, which also keeps the divisors of the
        // interpolation below non-zero.
        if (x1 <= left || x0 >= right || y1 <= top || y0 >= bottom || x1 <= x0 || y1 <= y0)
            continue;
        // Only drawn glyphs can switch pages, so clipped glyphs on other pages cause no flush.
        if (glyph->page != pen.page)
            BeginPage(pen, glyph->page);
        // A cut side takes the texture coordinate at the same share of the glyph.
        const float u0 = glyph->u0 + pen.insetU, u1 = glyph->u1 - pen.insetU;
        const float v0 = glyph->v0 + pen.insetV, v1 = glyph->v1 - pen.insetV;
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        // Example: with x0 = 10, x1 = 30 and left = 15, cx0 becomes 15 and the left texture
        // coordinate is a quarter of the way from u0 to u1.
        const float cx0 = std::max(x0, left), cx1 = std::min(x1, right);
        const float cy0 = std::max(y0, top), cy1 = std::min(y1, bottom);
        EmitGlyph(pen, *glyph, {cx0, cy0, cx1, cy1},
                  {lerp(u0, u1, (cx0 - x0) / (x1 - x0)), lerp(v0, v1, (cy0 - y0) / (y1 - y0)),
                   lerp(u0, u1, (cx1 - x0) / (x1 - x0)), lerp(v0, v1, (cy1 - y0) / (y1 - y0))});
    }
    if (pen.page >= 0)
        m_renderer->FlushBatch(false);
}
