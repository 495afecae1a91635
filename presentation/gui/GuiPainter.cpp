/*
 * Draws the GUI's skin pieces as screen quads. Positions in GUI units are multiplied by the
 * renderer's virtual scale, and texture coordinates come from the skin's piece table, shrunk on
 * every side by the current insets. Each draw opens a batch on the skin texture, reserves six
 * vertices per quad and flushes. The highlight level is state kept here that StepHighlight
 * advances and the glow methods read, so glow strength follows how many steps have run.
 * UpdateInsets reads the skin's inverse sizes, so it must run after a skin is loaded to give the
 * right insets.
 */
#include "presentation/gui/GuiPainter.h"

#include "platform/Renderer.h"
#include "presentation/sprites/ScreenQuad.h"
#include "presentation/sprites/SpriteQuad.h"

#include <algorithm>
#include <cmath>

void CGuiPainter::UpdateInsets()
{
    // The inset is scale minus one texels, in texture units: at scale 2 on a 256-wide texture it
    // is 1/256. A scale of 1 or less gives no inset.
    m_insetU = std::max(0.0f, (m_renderer.GetVirtualScaleX() - 1.0f) * m_skin.invWidth);
    m_insetV = std::max(0.0f, (m_renderer.GetVirtualScaleY() - 1.0f) * m_skin.invHeight);
}

void CGuiPainter::StepHighlight()
{
    const uint32_t level = uint32_t(m_highlightLevel);
    // The colour is built from the level before it steps, so the colour trails the level by one
    // step.
    m_highlightColour = 0xFF000000u | level << 16 | level << 8 | level;
    if (m_highlightRising)
    {
        // Rising from 128 gives 138 up to 248; the next step reaches 258, which is clamped to 255
        // and turns the direction.
        m_highlightLevel += 10;
        if (m_highlightLevel > 254)
        {
            m_highlightLevel = 255;
            m_highlightRising = false;
        }
    }
    else
    {
        // Falling from 255 gives 245 down to 135; the next step reaches 125, which is clamped to
        // 128 and turns the direction.
        m_highlightLevel -= 10;
        if (m_highlightLevel <= 128)
        {
            m_highlightLevel = 128;
            m_highlightRising = true;
        }
    }
}

uint32_t CGuiPainter::GetFocusGlow() const
{
    // Reads the blue channel, which equals the level. At 255 the added grey is 127, about half of
    // white; at 128 it is 0.
    const uint32_t level = m_highlightColour & 0xFFu;
    const uint32_t added = level > 128 ? level - 128 : 0;
    return 0xFF000000u | added << 16 | added << 8 | added;
}

void CGuiPainter::MakeScreenQuad(float x, float y, float z, float w, float h, const SGuiUvRect& piece, uint32_t colour,
                                 SScreenVertex out[6]) const
{
    const float sx = m_renderer.GetVirtualScaleX(), sy = m_renderer.GetVirtualScaleY();
    const float shift = m_renderer.GetPixelCentreShift();
    // The scaled box is shifted by the renderer's pixel-centre offset. The colour is converted to
    // the vertex colour order the renderer reports.
    const SQuadBox at = ShiftQuadBox({x * sx, y * sy, (x + w) * sx, (y + h) * sy}, shift);
    const SQuadBox uv{piece.u0 + m_insetU, piece.v0 + m_insetV, piece.u1 - m_insetU, piece.v1 - m_insetV};
    FillScreenQuad(out, at, z, ToVertexColour(colour, m_renderer.IsColourArgb()), uv);
}

bool CGuiPainter::DrawPiece(const SGuiRect& rect, int piece, uint32_t colour, float z, const SGuiBlend& blend)
{
    // Draws nothing and returns false when there is no skin texture, the piece index is out of
    // range, or the rect is empty.
    if (m_skin.texture < 0 || piece < 0 || piece >= GUI_PIECE_COUNT || rect.w <= 0 || rect.h <= 0)
        return false;
    m_renderer.BeginBatch(&m_skin.texture, blend.blend, blend.alphaTest, blend.additive);
    SScreenVertex* v = nullptr;
    // If no vertices can be reserved, an empty batch is flushed, and the result is the flush's.
    if (m_renderer.ReserveVertices(6, &v))
        MakeScreenQuad(float(rect.x), float(rect.y), z, float(rect.w), float(rect.h), m_skin.pieces[piece], colour, v);
    return m_renderer.FlushBatch(false);
}

bool CGuiPainter::DrawFrame(const SGuiRect& r, const SGuiFramePieces& p, const SGuiBorder& border, uint32_t colour,
                            float z, bool background, const SGuiBlend& blend)
{
    const int bw = border.w, bh = border.h;
    if (m_skin.texture < 0)
        return false;
    struct SPart
    {
        int piece;
        SGuiRect rect;
        bool shown;
    };
    // Corners are always drawn. Edges appear only when the frame is more than 10 units wide or
    // tall. The background also needs the background flag and both sizes. For example, with w 8
    // and a border of 4, the corners sit at x and x+4 and the top edge is hidden.
    const bool wide = r.w > 10, tall = r.h > 10;
    const SPart parts[9] = {
        {p.background, {r.x + bw, r.y + bh, r.w - 2 * bw, r.h - 2 * bh}, background && wide && tall},
        {p.tl, {r.x, r.y, bw, bh}, true},
        {p.tr, {r.x + r.w - bw, r.y, bw, bh}, true},
        {p.bl, {r.x, r.y + r.h - bh, bw, bh}, true},
        {p.br, {r.x + r.w - bw, r.y + r.h - bh, bw, bh}, true},
        {p.top, {r.x + bw, r.y, r.w - 2 * bw, bh}, wide},
        {p.left, {r.x, r.y + bh, bw, r.h - 2 * bh}, tall},
        {p.right, {r.x + r.w - bw, r.y + bh, bw, r.h - 2 * bh}, tall},
        {p.bottom, {r.x + bw, r.y + r.h - bh, r.w - 2 * bw, bh}, wide},
    };
    m_renderer.BeginBatch(&m_skin.texture, blend.blend, blend.alphaTest, blend.additive);
    for (const SPart& part : parts)
    {
        // Each part with a non-positive size or an out-of-range piece is skipped on its own; the
        // rest still share one batch.
        if (!part.shown || part.rect.w <= 0 || part.rect.h <= 0 || part.piece < 0 || part.piece >= GUI_PIECE_COUNT)
            continue;
        SScreenVertex* v = nullptr;
        if (m_renderer.ReserveVertices(6, &v))
            MakeScreenQuad(float(part.rect.x), float(part.rect.y), z, float(part.rect.w), float(part.rect.h),
                           m_skin.pieces[part.piece], colour, v);
    }
    return m_renderer.FlushBatch(false);
}

bool CGuiPainter::DrawPieceGlow(const SGuiRect& rect, int piece, float z)
{
    const uint32_t glow = GetFocusGlow();
    // A glow with zero colour counts as drawn and returns true. Otherwise the piece is drawn
    // without blending, with alpha test and additive, so the grey brightens what lies beneath.
    return (glow & 0xFFFFFFu) == 0 || DrawPiece(rect, piece, glow, z, {false, true, true});
}

bool CGuiPainter::DrawFrameGlow(const SGuiRect& r, const SGuiFramePieces& p, const SGuiBorder& border, float z,
                                bool background)
{
    const uint32_t glow = GetFocusGlow();
    return (glow & 0xFFFFFFu) == 0 || DrawFrame(r, p, border, glow, z, background, {false, true, true});
}

void CGuiPainter::DrawCursor(const SGuiPoint& pointer, float z)
{
    if (m_skin.texture < 0)
        return;
    const float sx = m_renderer.GetVirtualScaleX(), sy = m_renderer.GetVirtualScaleY();
    const float shift = m_renderer.GetPixelCentreShift();
    // Only the corner follows the scale; the size stays CURSOR_SIZE. At scale 1.5, pointer
    // (100,50) gives x0 150, y0 75, x1 166 and y1 91.
    const float x0 = std::round(float(pointer.x) * sx), y0 = std::round(float(pointer.y) * sy);
    const float x1 = std::round(float(pointer.x) * sx + CURSOR_SIZE);
    const float y1 = std::round(float(pointer.y) * sy + CURSOR_SIZE);
    const SGuiUvRect& piece = m_skin.pieces[GUI_PIECE_MOUSE_NORMAL];
    const uint32_t c = ToVertexColour(0xFFFFFFFF, m_renderer.IsColourArgb());
    // Blending and alpha test are on and additive drawing is off. The white colour leaves the
    // cursor piece's own colours unchanged.
    m_renderer.BeginBatch(&m_skin.texture, true, true, false);
    SScreenVertex* v = nullptr;
    if (m_renderer.ReserveVertices(6, &v))
        FillScreenQuad(v, ShiftQuadBox({x0, y0, x1, y1}, shift), z, c, {piece.u0, piece.v0, piece.u1, piece.v1});
    m_renderer.FlushBatch(false);
}
