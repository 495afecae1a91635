#pragma once
// The CPU rasteriser behind CSoftD3DDevice. It knows nothing of the device API: the device
// hands it a target, a snapshot of the state that affects pixels, and triangles or line
// segments in screen space. A call draws only the rows of the target's clip rectangle, and a
// row's pixels do not depend on where that rectangle starts, so threads can share one draw by
// taking rows of their own without sharing a pixel.

#include "platform/d3d8/SoftD3DTypes.h"

#include <cstddef>
#include <cstdint>

struct SRasterVertex
{
    float x;
    float y;
    float z;
    uint32_t colour; // 0xAARRGGBB
    float u;
    float v;
};

struct SRasterTarget
{
    uint32_t* colour = nullptr; // 0xAARRGGBB, width x height, rows top first
    uint32_t* depth = nullptr;  // null: no depth buffer
    int width = 0;
    int height = 0;
    int clipX0 = 0; // drawing is limited to [clipX0, clipX1) x [clipY0, clipY1)
    int clipY0 = 0;
    int clipX1 = 0;
    int clipY1 = 0;
    uint32_t depthBits = 16; // 16 or 24
};

// Where a stage-0 channel value comes from: ESoftTextureOp and two ESoftTextureArg values
// resolved to "texture" or "diffuse".
struct SRasterCombine
{
    enum EOp : uint8_t
    {
        SelectA,
        Modulate,
    };
    EOp op = SelectA;
    bool aIsTexture = false;
    bool bIsTexture = false;
};

struct SRasterState
{
    bool zTest = false;
    bool zWrite = false;
    uint32_t zFunc = SOFT_CMP_LESSEQUAL;
    bool alphaTest = false;
    uint32_t alphaFunc = SOFT_CMP_ALWAYS;
    uint32_t alphaRef = 0;
    bool blend = false;
    uint32_t srcBlend = SOFT_BLEND_ONE;
    uint32_t dstBlend = SOFT_BLEND_ZERO;
    SRasterCombine colour;
    SRasterCombine alpha;
    // Texture sampled by the stage; null samples as opaque white.
    const uint32_t* texels = nullptr;
    int texWidth = 0;
    int texHeight = 0;
    int texPitch = 0;         // texels from one row to the next; 0 means texWidth
    bool texBordered = false; // one texel of border around, repeating the edge texels
    bool wrapU = true;
    bool wrapV = true;
    bool magLinear = false;
    bool minLinear = false;
    ESpanLoops spanLoops = ESpanLoops::Best;
};

// Depth value stored for z (clamped to [0,1]) in a buffer of `depthBits`.
uint32_t QuantizeSoftDepth(float z, uint32_t depthBits);

// The rows [first, last] that a primitive may reach, found once by whoever queues it, with a
// row of margin on each side for the snapping of its corners; empty (first > last) when it
// reaches none.
struct SRowReach
{
    int32_t first = 0;
    int32_t last = -1;
};

// Draws `count` triangles (3 vertices each). With `reach` (one for each triangle), a triangle
// whose rows miss the clip rows is passed over without reading its corners.
void RasterizeTriangles(const SRasterTarget& target, const SRasterState& state, const SRasterVertex* vertices,
                        size_t count, const SRowReach* reach = nullptr);

// Draws `count` segments (2 vertices each); the last pixel of a segment is left out so that
// a closed strip draws each corner once.
void RasterizeLines(const SRasterTarget& target, const SRasterState& state, const SRasterVertex* vertices,
                    size_t count);

// The pixels [x0, x1) x [y0, y1) of the upright rectangle whose halves, cut along a diagonal,
// are the two triangles at `six` (corners in any order): each pixel centre in it belongs to one
// of them by the fill rule, those on its left and top sides included. False for anything else,
// which costs nothing but the chance.
bool TrianglePairRectangle(const SRasterVertex* six, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1);
