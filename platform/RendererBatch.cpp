/*
 * Collects screen vertices into batch storage that the back-end lends, and draws the helper
 * shapes. BeginBatch records the texture, blend and alpha-test choice and locks the storage.
 * ReserveVertices hands out runs of that storage, flushing first when a run no longer fits.
 * FlushBatch applies the recorded state, counts polygons, draws and drops the storage pointer, so
 * the next reserve locks it again. Rectangles, circles, boxes and indexed ribbon quads skip the
 * batch and draw through the Api* calls directly; ribbon strips go through the batch.
 */
#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>

// Any vertices still reserved from an earlier batch are not flushed here; the count is reset and
// they are dropped.
bool CRenderer::BeginBatch(const int* textureIndex, bool alphaBlend, bool alphaTest, bool additive)
{
    EnableTexturing();
    SetTextureModulate();
    m_batchTexture = textureIndex ? *textureIndex : NO_TEXTURE;
    // The texture's own filter flag holds in batches too (a nearest-filtered texture stays
    // crisp on either renderer).
    const STextureSlot* slot = GetTextureSlot(m_batchTexture);
    // With no texture or a free slot, the filter flag is true, so only a slot in use with filter
    // false binds with nearest filtering.
    BindTexture(m_batchTexture, !slot || !slot->inUse || slot->filter);
    m_batchCount = 0;
    m_batchBlend = alphaBlend;
    m_batchAlphaTest = alphaTest;
    m_batchAdditive = additive;
    if (!m_batchVertices)
        m_batchVertices = ApiLockBatch();
    return true;
}

bool CRenderer::ReserveVertices(int count, SScreenVertex** vertices)
{
    if (count < 0 || count > RENDERER_BATCH_VERTICES || !vertices)
        return false;
    // A run that does not fit flushes the vertices so far as a triangle list before taking the run
    // from the start of fresh storage.
    if (RENDERER_BATCH_VERTICES - m_batchCount < count && !FlushBatch(false))
        return false;
    if (!m_batchVertices)
        m_batchVertices = ApiLockBatch();
    if (!m_batchVertices)
        return false;
    *vertices = m_batchVertices + m_batchCount;
    m_batchCount += count;
    return true;
}

// The count is cleared before drawing, so a failed draw still leaves an empty batch. The blend and
// alpha-test choice stays for later flushes until the next BeginBatch.
bool CRenderer::FlushBatch(bool strip)
{
    const int count = m_batchCount;
    m_batchCount = 0;
    if (count == 0)
    {
        if (m_batchVertices)
            ApiDrawBatch(0, strip); // ends writing, draws nothing
        m_batchVertices = nullptr;
        return true;
    }
    if (m_batchBlend)
        SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else if (m_batchAdditive)
        SetBlend(BLEND_ONE, BLEND_ONE);
    else
        DisableBlend();
    if (m_batchAlphaTest)
        SetAlphaTest(ALPHA_GREATER, 0.1f);
    else
        DisableAlphaTest();
    // Six vertices count as 4 triangles in a strip and 2 in a list; a strip of fewer than 3 counts
    // 0.
    m_polygonCount += strip ? uint32_t(std::max(count - 2, 0)) : uint32_t(count / 3);
    bool drawn = ApiDrawBatch(count, strip);
    m_batchVertices = nullptr;
    return drawn;
}

// ---- helper primitives ------------------------------------------------------------

namespace
{
SScreenVertex MakeVertex(float x, float y, uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    return SScreenVertex{x, y, 0.0f, 1.0f, colour, u, v};
}
} // namespace

void CRenderer::DrawRect(float x, float y, float width, float height, uint32_t colour, bool blend)
{
    // The packed colour is 0xAARRGGBB here and 0xRRGGBBAA in the other colour order.
    uint32_t vertexColour = colour;
    if (!m_colourIsArgb)
        vertexColour = (colour & 0xFF) << 24 | (colour >> 8 & 0xFF) << 16 | (colour >> 16 & 0xFF) << 8 | colour >> 24;
    DrawFilledRect(x, y, width, height, vertexColour, blend);
}

void CRenderer::DrawRectF(float x, float y, float width, float height, float red, float green, float blue, float alpha,
                          bool blend)
{
    DrawFilledRect(x, y, width, height, PackColour(red, green, blue, alpha), blend);
}

// The projection is set to the back-buffer size on every call, so x, y, width and height are
// back-buffer pixels, and the blend, alpha-test and texturing changes stay in force afterwards.
void CRenderer::DrawFilledRect(float x, float y, float width, float height, uint32_t vertexColour, bool blend)
{
    SetOrtho2D(0.0f, 0.0f, float(m_settings.width), float(m_settings.height));
    if (blend)
        SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else
        DisableBlend();
    DisableAlphaTest();
    DisableTexturing();
    x += GetPixelCentreShift();
    y += GetPixelCentreShift();
    // Top-left, top-right, bottom-left, bottom-right: as a strip these four make the two triangles
    // of the rectangle.
    SScreenVertex quad[4] = {MakeVertex(x, y, vertexColour), MakeVertex(x + width, y, vertexColour),
                             MakeVertex(x, y + height, vertexColour), MakeVertex(x + width, y + height, vertexColour)};
    ApiDrawTriangles(PRIMITIVE_STRIP, quad, 4);
}

void CRenderer::DrawCircle(float x, float y, float radius, const float colour[3])
{
    DisableAlphaTest();
    DisableBlend();
    DisableTexturing();
    const uint32_t packed = PackColour(colour[0], colour[1], colour[2], 1.0f);
    // Positions are in the 640 x 480 virtual screen and are scaled to the back buffer; at 800 x
    // 600 both scales are 1.25, so x = 100 lands at 125.
    const float sx = GetVirtualScaleX(), sy = GetVirtualScaleY();
    SScreenVertex loop[17];
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen steps of 22.5 degrees cover the whole turn. Point 0 lies at (x, y + radius)
        // because sine drives x and cosine drives y.
        float a = float(i) * 22.5f * 3.14159265f / 180.0f;
        loop[i] = MakeVertex((x + radius * std::sin(a)) * sx + GetPixelCentreShift(),
                             (y + radius * std::cos(a)) * sy + GetPixelCentreShift(), packed);
    }
    // The 17th point repeats the first so that the line strip closes the loop.
    loop[16] = loop[0];
    ApiDrawLineStrip(loop, 17);
}

void CRenderer::DrawRotatedBox(float x, float y, float halfWidth, float halfHeight, float angle, const float colour[3])
{
    DisableAlphaTest();
    DisableBlend();
    DisableTexturing();
    const uint32_t packed = PackColour(colour[0], colour[1], colour[2], 1.0f);
    const float sx = GetVirtualScaleX(), sy = GetVirtualScaleY();
    const float c = std::cos(angle), s = std::sin(angle);
    const float corners[4][2] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    SScreenVertex loop[5];
    for (int i = 0; i < 4; ++i)
    {
        // Rotation about the centre: with angle 0, c is 1 and s is 0, and the corner offsets stay
        // as they are.
        float px = x + corners[i][0] * c - corners[i][1] * s;
        float py = y + corners[i][0] * s + corners[i][1] * c;
        loop[i] = MakeVertex(px * sx + GetPixelCentreShift(), py * sy + GetPixelCentreShift(), packed);
    }
    loop[4] = loop[0];
    ApiDrawLineStrip(loop, 5);
}

void CRenderer::DrawRibbon(int textureIndex, float width, const float* points, int segments, float cameraX,
                           float cameraY, const float startColour[3], const float endColour[3], float startAlpha,
                           float endAlpha, bool blend, bool alphaTest, bool additive, bool quads)
{
    if (textureIndex == NO_TEXTURE || !points || segments < 1)
        return;
    const int pointCount = segments + 1;
    const float half = width * 0.5f;

    // Unit normals of the segments; a zero-length segment borrows its neighbour's.
    std::vector<float> nx(size_t(segments), 0.0f), ny(size_t(segments), 0.0f);
    std::vector<bool> known(size_t(segments), false);
    for (int i = 0; i < segments; ++i)
    {
        // The normal is (-dy, dx) / length: a segment from (0, 0) to (3, 4) has length 5 and
        // normal (-0.8, 0.6).
        float dx = points[2 * i + 2] - points[2 * i], dy = points[2 * i + 3] - points[2 * i + 1];
        float length = std::sqrt(dx * dx + dy * dy);
        if (length > 1e-6f && std::isfinite(length))
        {
            nx[size_t(i)] = -dy / length;
            ny[size_t(i)] = dx / length;
            known[size_t(i)] = true;
        }
    }
    int firstKnown = -1;
    for (int i = 0; i < segments && firstKnown < 0; ++i)
        if (known[size_t(i)])
            firstKnown = i;
    if (firstKnown < 0)
        return; // every point in one place: no direction to draw along
    for (int i = 0; i < segments; ++i)
        if (!known[size_t(i)])
        {
            // The loop runs forward, so the segment before a zero-length one is already filled;
            // only the first segment lacks one and takes the first known normal.
            int from = i > 0 ? i - 1 : firstKnown;
            nx[size_t(i)] = nx[size_t(from)];
            ny[size_t(i)] = ny[size_t(from)];
        }

    // Edge vertices of every point: a joint takes the average of its two segments' normals,
    // or the later one where they cancel (a U-turn).
    std::vector<SScreenVertex> edge(size_t(pointCount) * 2);
    for (int i = 0; i < pointCount; ++i)
    {
        // An end point uses its one segment twice; an inner point i uses segments i - 1 and i. Two
        // equal unit normals add up to length 2 and are scaled back to length 1.
        int before = std::max(i - 1, 0), after = std::min(i, segments - 1);
        float ax = nx[size_t(before)] + nx[size_t(after)], ay = ny[size_t(before)] + ny[size_t(after)];
        float length = std::sqrt(ax * ax + ay * ay);
        if (length < 1e-4f)
        {
            ax = nx[size_t(after)];
            ay = ny[size_t(after)];
            length = 1.0f;
        }
        ax /= length;
        ay /= length;
        // t runs from 0 at the first point to 1 at the last, blending colour and alpha linearly.
        float t = float(i) / float(segments);
        uint32_t colour = PackColour(
            startColour[0] + (endColour[0] - startColour[0]) * t, startColour[1] + (endColour[1] - startColour[1]) * t,
            startColour[2] + (endColour[2] - startColour[2]) * t, startAlpha + (endAlpha - startAlpha) * t);
        float px = points[2 * i] - cameraX + GetPixelCentreShift();
        float py = points[2 * i + 1] - cameraY + GetPixelCentreShift();
        // u spans 0 to 1 across the ribbon and v is the point number, so the texture repeats once
        // per segment along its length.
        edge[size_t(2 * i)] = MakeVertex(px + ax * half, py + ay * half, colour, 0.0f, float(i));
        edge[size_t(2 * i + 1)] = MakeVertex(px - ax * half, py - ay * half, colour, 1.0f, float(i));
    }

    if (!quads)
    {
        // One strip through the batch, in pieces that fit it; each piece repeats the joint.
        BeginBatch(&textureIndex, blend, alphaTest, additive);
        // A piece holds up to 510 points (1020 vertices), and each piece after the first starts at
        // the last point of the one before. With 1000 points the pieces cover points 0 to 509,
        // then 509 to 999.
        const int maxPoints = RENDERER_BATCH_VERTICES / 2;
        for (int first = 0; first < pointCount - 1; first += maxPoints - 1)
        {
            int count = std::min(maxPoints, pointCount - first);
            SScreenVertex* out = nullptr;
            // A failed reserve ends the ribbon; the pieces already drawn stay drawn.
            if (!ReserveVertices(count * 2, &out))
                return;
            std::copy(edge.begin() + first * 2, edge.begin() + (first + count) * 2, out);
            FlushBatch(true);
        }
        return;
    }

    if (blend)
        SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else
        DisableBlend();
    if (alphaTest)
        SetAlphaTest(ALPHA_GREATER, 0.1f);
    else
        DisableAlphaTest();
    // Additive is set after the blend choice, so it overrides alpha blending when both are asked
    // for.
    if (additive)
        SetBlend(BLEND_ONE, BLEND_ONE);
    EnableTexturing();
    SetTextureModulate();
    // Quads always bind with the configured filters, whatever the slot's own filter flag.
    BindTexture(textureIndex, true);
    // Four vertices and six indices a segment, in pieces of at most a batch of vertices.
    const int maxSegments = RENDERER_BATCH_VERTICES / 4;
    std::vector<SScreenVertex> vertices;
    std::vector<uint16_t> indices;
    for (int first = 0; first < segments; first += maxSegments)
    {
        int count = std::min(maxSegments, segments - first);
        vertices.clear();
        indices.clear();
        for (int s = first; s < first + count; ++s)
        {
            uint16_t base = uint16_t(vertices.size());
            vertices.push_back(edge[size_t(2 * s)]);
            vertices.push_back(edge[size_t(2 * s + 1)]);
            vertices.push_back(edge[size_t(2 * s + 2)]);
            vertices.push_back(edge[size_t(2 * s + 3)]);
            // Two triangles per segment: the near edge pair with the first far vertex, then the
            // far edge pair with the second near vertex.
            for (int k : {0, 1, 2, 2, 1, 3})
                indices.push_back(uint16_t(base + k));
        }
        m_polygonCount += uint32_t(count * 2);
        ApiDrawIndexedTriangles(vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    }
}
