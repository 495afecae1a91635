#pragma once
// Two triangles of an axis-aligned textured rectangle in screen pixels, as the batch
// takes them: top-left, top-right, bottom-left, then top-right, bottom-right,
// bottom-left. The colour is already in the renderer's order.

#include "platform/ScreenVertex.h"

// Two opposite corners: screen pixels, or texture coordinates (x as u, y as v).
struct SQuadBox
{
    float x0, y0, x1, y1;
};

// The box moved by the same amount on both axes (the renderer's pixel-centre shift).
inline SQuadBox ShiftQuadBox(const SQuadBox& box, float shift)
{
    return {box.x0 + shift, box.y0 + shift, box.x1 + shift, box.y1 + shift};
}

inline void FillScreenQuad(SScreenVertex out[6], const SQuadBox& at, float z, uint32_t colour, const SQuadBox& uv)
{
    const SScreenVertex tl{at.x0, at.y0, z, 1.0f, colour, uv.x0, uv.y0};
    const SScreenVertex tr{at.x1, at.y0, z, 1.0f, colour, uv.x1, uv.y0};
    const SScreenVertex bl{at.x0, at.y1, z, 1.0f, colour, uv.x0, uv.y1};
    const SScreenVertex br{at.x1, at.y1, z, 1.0f, colour, uv.x1, uv.y1};
    out[0] = tl;
    out[1] = tr;
    out[2] = bl;
    out[3] = tr;
    out[4] = br;
    out[5] = bl;
}
