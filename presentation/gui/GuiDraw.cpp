/*
 * Draws textured and solid rectangles for controls outside the manager's skin pieces, and picks
 * the colour a control uses by its enabled state.
 */
#include "presentation/gui/GuiDraw.h"

#include "platform/Renderer.h"
#include "presentation/sprites/ScreenQuad.h"
#include "presentation/sprites/SpriteQuad.h"

bool DrawGuiTexture(CRenderer& renderer, int texture, const SGuiRect& rect, const float uvs[4], uint32_t colour,
                    float z, bool blend, bool alphaTest)
{
    // A missing texture or an empty rectangle draws nothing and reports false.
    if (texture < 0 || rect.w <= 0 || rect.h <= 0)
        return false;
    const float sx = renderer.GetVirtualScaleX(), sy = renderer.GetVirtualScaleY();
    const float shift = renderer.GetPixelCentreShift();
    // GUI coordinates are scaled to the screen and shifted by the pixel-centre offset; six
    // vertices make the quad's two triangles.
    renderer.BeginBatch(&texture, blend, alphaTest, false);
    SScreenVertex* v = nullptr;
    if (renderer.ReserveVertices(6, &v))
        FillScreenQuad(v,
                       ShiftQuadBox({float(rect.x) * sx, float(rect.y) * sy, float(rect.x + rect.w) * sx,
                                     float(rect.y + rect.h) * sy},
                                    shift),
                       z, ToVertexColour(colour, renderer.IsColourArgb()), {uvs[0], uvs[1], uvs[2], uvs[3]});
    return renderer.FlushBatch(false);
}

void DrawGuiBar(CRenderer& renderer, float x, float y, float w, float h, uint32_t colour)
{
    // The ARGB word is split into channels from 0 to 1: 0x80FF0000 gives red 1, green 0, blue 0
    // and alpha about 0.5.
    renderer.DrawRectF(x, y, w, h, float(colour >> 16 & 0xFF) / 255.0f, float(colour >> 8 & 0xFF) / 255.0f,
                       float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f, true);
}

uint32_t GetControlColour(bool enabled)
{
    return enabled ? GUI_COLOUR_NORMAL : GUI_COLOUR_DISABLED;
}
