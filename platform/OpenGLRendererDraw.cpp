// Render states, textures and drawing of the OpenGL renderer.
#include "platform/OpenGLRenderer.h"

#include "platform/PixelFormat.h"
#include "platform/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
// The byte distance from one vertex to the next, shared by the position, colour and
// texture-coordinate pointers in DrawVertices, since all three live interleaved in each
// SScreenVertex.
constexpr GLsizei STRIDE = sizeof(SScreenVertex);

// Any code not listed here, including an unknown one, becomes ONE_MINUS_SRC_ALPHA.
GLenum BlendOf(int code)
{
    switch (code)
    {
    case BLEND_ZERO:
        return gl::ZERO;
    case BLEND_ONE:
        return gl::ONE;
    case BLEND_SRC_ALPHA:
        return gl::SRC_ALPHA;
    default:
        return gl::ONE_MINUS_SRC_ALPHA;
    }
}

// Any code not listed here, including an unknown one, becomes GEQUAL.
GLenum CompareOf(int code)
{
    switch (code)
    {
    case ALPHA_EQUAL:
        return gl::EQUAL;
    case ALPHA_LESS:
        return gl::LESS;
    case ALPHA_LESS_EQUAL:
        return gl::LEQUAL;
    case ALPHA_GREATER:
        return gl::GREATER;
    default:
        return gl::GEQUAL;
    }
}

// High quality asks for 8 bits per channel whatever the kind. Otherwise the kind picks a 16-bit
// layout with as much alpha as the kind needs. ApiUploadTexture counts 4 bytes per texel for RGBA8
// and 2 for every other choice here.
GLenum InternalFormatOf(bool hiQuality, int kind)
{
    if (hiQuality)
        return gl::RGBA8;
    switch (kind)
    {
    case TEXTURE_ALPHA:
        return gl::RGBA4;
    case TEXTURE_ONE_BIT_ALPHA:
        return gl::RGB5_A1;
    default:
        return gl::RGB5;
    }
}

// The slot's apiTexture holds the driver's texture name as an integer, not as an address. Null
// reads as name 0, meaning no texture object; ApiUploadTexture stores it the reverse way.
GLuint NameOf(const STextureSlot& slot)
{
    return GLuint(reinterpret_cast<uintptr_t>(slot.apiTexture));
}

// INDEX_8 and INDEX_16 map to byte and short; every other kind is read as 32-bit.
GLenum IndexTypeOf(int kind)
{
    return kind == INDEX_8 ? gl::UNSIGNED_BYTE : kind == INDEX_16 ? gl::UNSIGNED_SHORT : gl::UNSIGNED_INT;
}

// Reads element i at the width of type, so one loop serves all three index sizes. The caller keeps
// i below the array's length.
uint32_t IndexAt(const void* indices, GLenum type, int i)
{
    if (type == gl::UNSIGNED_BYTE)
        return static_cast<const uint8_t*>(indices)[i];
    if (type == gl::UNSIGNED_SHORT)
        return static_cast<const uint16_t*>(indices)[i];
    return static_cast<const uint32_t*>(indices)[i];
}
} // namespace

// Vertices in plain memory; drawn through the renderer's render method.
class COpenGLVertexBuffer : public CVertexBuffer
{
public:
    // Storage is one vertex longer than the whole vertices in sizeBytes, so it is never empty. A
    // sizeBytes smaller than one vertex gives capacity 0 and storage of 1.
    COpenGLVertexBuffer(COpenGLRenderer& owner, int sizeBytes)
        : m_owner(owner), m_vertices(size_t(sizeBytes) / sizeof(SScreenVertex) + 1)
    {
        // Only whole vertices count. This is the bound that Draw and DrawIndexed check against.
        m_capacity = sizeBytes / int(sizeof(SScreenVertex));
    }

    // Fails on a null output or a second Lock without an Unlock. The caller writes straight into
    // the storage that Draw reads; nothing is copied.
    bool Lock(SScreenVertex** vertices) override
    {
        if (!vertices || m_locked)
            return false;
        m_locked = true;
        *vertices = m_vertices.data();
        return true;
    }
    // Reports whether a lock was held, so a second Unlock in a row returns false.
    bool Unlock() override
    {
        const bool was = m_locked;
        m_locked = false;
        return was;
    }
    bool IsLocked() override { return m_locked; }
    // Nothing to prepare, as the vertices sit in client memory and DrawVertices sets the array
    // pointers on every call.
    void BeginDraw() override {}
    void EndDraw() override {}

    // Counts above capacity are refused. Zero to two vertices succeed without drawing, since they
    // make no triangle. Any primitive but PRIMITIVE_STRIP is drawn as a list.
    bool Draw(int primitive, int vertexCount) override
    {
        if (vertexCount < 0 || vertexCount > m_capacity)
            return false;
        if (vertexCount < 3)
            return true;
        return m_owner.DrawVertices(primitive == PRIMITIVE_STRIP ? gl::TRIANGLE_STRIP : gl::TRIANGLES,
                                    m_vertices.data(), vertexCount, nullptr, 0, 0);
    }

    bool DrawIndexed(int primitive, int indexCount, int indexKind, const void* indices) override
    {
        // Sending single vertices has no indexed form.
        if (m_owner.m_settings.ultraSafeRenderMethod || !indices || indexCount < 0)
            return false;
        // Every index is checked against capacity before anything is drawn, so the driver never
        // reads past the storage. One bad index refuses the whole call.
        const GLenum type = IndexTypeOf(indexKind);
        for (int i = 0; i < indexCount; ++i)
            if (IndexAt(indices, type, i) >= uint32_t(m_capacity))
                return false;
        if (indexCount < 3)
            return true;
        // The full capacity goes in as the vertex count, so a compiled-array lock covers every
        // vertex an index may reach.
        return m_owner.DrawVertices(primitive == PRIMITIVE_STRIP ? gl::TRIANGLE_STRIP : gl::TRIANGLES,
                                    m_vertices.data(), m_capacity, indices, type, indexCount);
    }

private:
    COpenGLRenderer& m_owner;
    std::vector<SScreenVertex> m_vertices;
    int m_capacity = 0;
    bool m_locked = false;
};

GLuint COpenGLRenderer::GetTextureName(int index) const
{
    const STextureSlot* slot = GetTextureSlot(index);
    // An index with no slot gives 0.
    return slot ? NameOf(*slot) : 0;
}

bool COpenGLRenderer::CreateVertexBuffer(int sizeBytes, CVertexBuffer** buffer)
{
    if (sizeBytes <= 0 || !buffer)
        return false;
    // Each buffer is recorded, so DestroyVertexBuffer deletes only buffers made here.
    auto* made = new COpenGLVertexBuffer(*this, sizeBytes);
    m_vertexBuffers.push_back(made);
    *buffer = made;
    return true;
}

void COpenGLRenderer::DestroyVertexBuffer(CVertexBuffer* buffer)
{
    // A pointer not in the list is ignored, whether null, made elsewhere or already destroyed. So
    // a second destroy never deletes twice.
    auto it = std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), buffer);
    if (it == m_vertexBuffers.end())
        return;
    m_vertexBuffers.erase(it);
    delete buffer;
}

// Plain memory survives a new context: nothing to release or rebuild.
void COpenGLRenderer::ApiReleaseDeviceObjects()
{
}

bool COpenGLRenderer::ApiRestoreDeviceObjects()
{
    return true;
}

void COpenGLRenderer::ForgetCachedState()
{
    // The driver is put in a known state, which the cache then describes exactly.
    m_texturing = false;
    m_textureBound = false;
    m_boundName = 0;
    m_textureEnabled = false;
    // These values match a new OpenGL context's defaults: 2D texturing off, binding 0, MODULATE,
    // blend and alpha test off. So with no context the cache is already right for the one made
    // later. A reference of -1 matches no rounded step from 0 to 255, so the next SetAlphaTest
    // always reaches the driver.
    m_envMode = gl::MODULATE;
    m_blendOn = false;
    m_blendSource = m_blendDest = 0;
    m_alphaTestOn = false;
    m_alphaFunction = 0;
    m_alphaReference = -1.0f;
    if (!m_gameWindow.HasGlContext())
        return;
    m_gl.Disable(gl::TEXTURE_2D);
    m_gl.BindTexture(gl::TEXTURE_2D, 0);
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, GLint(gl::MODULATE));
    m_gl.Disable(gl::BLEND);
    m_gl.Disable(gl::ALPHA_TEST);
}

// ---- render state -----------------------------------------------------------------

void COpenGLRenderer::EnableTexturing()
{
    // Only the request is recorded. GL_TEXTURE_2D follows in ApplyTexturing at the next draw, once
    // it is known whether a texture is bound.
    m_texturing = true;
}

void COpenGLRenderer::DisableTexturing()
{
    m_texturing = false;
}

// Calls the driver only when the wanted state differs from m_textureEnabled. For example,
// texturing asked for with nothing bound stays off, and the vertex colour shows.
void COpenGLRenderer::ApplyTexturing()
{
    const bool on = m_texturing && m_textureBound;
    if (on == m_textureEnabled)
        return;
    if (on)
        m_gl.Enable(gl::TEXTURE_2D);
    else
        m_gl.Disable(gl::TEXTURE_2D);
    m_textureEnabled = on;
}

void COpenGLRenderer::SetTextureDecal()
{
    // The texture's colour and alpha replace the vertex's, as on the other renderer (the
    // driver's own decal mode would keep the vertex alpha and mix by the texture's).
    if (!m_gameWindow.HasGlContext() || m_envMode == gl::REPLACE)
        return;
    // The cache changes only after the driver call. With no context, the next call with a context
    // still sets the mode.
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, GLint(gl::REPLACE));
    m_envMode = gl::REPLACE;
}

void COpenGLRenderer::SetTextureModulate()
{
    if (!m_gameWindow.HasGlContext() || m_envMode == gl::MODULATE)
        return;
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, GLint(gl::MODULATE));
    m_envMode = gl::MODULATE;
}

void COpenGLRenderer::SetTextureColourFromVertex()
{
    // Without the combine extension this falls back to modulate, which multiplies the texture into
    // both the colour and the alpha.
    if (!m_caps.combine)
    {
        SetTextureModulate();
        return;
    }
    if (!m_gameWindow.HasGlContext() || m_envMode == gl::COMBINE)
        return;
    // Colour comes from the vertex and alpha from the texture. The cache records only COMBINE, so
    // the seven values are all set again whenever combine is re-entered.
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, GLint(gl::COMBINE));
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::COMBINE_RGB, GLint(gl::REPLACE));
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::SOURCE0_RGB, GLint(gl::PRIMARY_COLOR));
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::OPERAND0_RGB, GLint(gl::SRC_COLOR));
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::COMBINE_ALPHA, GLint(gl::REPLACE));
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::SOURCE0_ALPHA, GLint(gl::TEXTURE));
    m_gl.TexEnvi(gl::TEXTURE_ENV, gl::OPERAND0_ALPHA, GLint(gl::SRC_ALPHA));
    m_envMode = gl::COMBINE;
}

void COpenGLRenderer::DisableBlend()
{
    if (!m_gameWindow.HasGlContext() || !m_blendOn)
        return;
    m_gl.Disable(gl::BLEND);
    m_blendOn = false;
}

void COpenGLRenderer::SetBlend(int sourceCode, int destCode)
{
    // The codes are translated before the comparison. Two codes that map to the same factor
    // therefore count as no change.
    const GLenum source = BlendOf(sourceCode), dest = BlendOf(destCode);
    if (!m_gameWindow.HasGlContext() || (m_blendOn && m_blendSource == source && m_blendDest == dest))
        return;
    m_gl.BlendFunc(source, dest);
    m_gl.Enable(gl::BLEND);
    m_blendOn = true;
    m_blendSource = source;
    m_blendDest = dest;
}

void COpenGLRenderer::DisableAlphaTest()
{
    if (!m_gameWindow.HasGlContext() || !m_alphaTestOn)
        return;
    m_gl.Disable(gl::ALPHA_TEST);
    m_alphaTestOn = false;
}

void COpenGLRenderer::SetAlphaTest(int functionCode, float reference)
{
    // The reference is taken in whole steps of 1/255, as the other renderer takes it, so
    // that an alpha byte on the reference compares the same on both.
    const float steps = std::round(std::clamp(reference, 0.0f, 1.0f) * 255.0f);
    const GLenum function = CompareOf(functionCode);
    if (!m_gameWindow.HasGlContext() || (m_alphaTestOn && m_alphaFunction == function && m_alphaReference == steps))
        return;
    // For example, a reference of 0.5 gives 127.5, which rounds to 128, and the driver gets
    // 128/255. Since the cache compares steps, 0.5 and 0.501 count as the same test.
    m_gl.AlphaFunc(function, steps / 255.0f);
    m_gl.Enable(gl::ALPHA_TEST);
    m_alphaTestOn = true;
    m_alphaFunction = function;
    m_alphaReference = steps;
}

void COpenGLRenderer::EnableDepthTest()
{
    if (!m_gameWindow.HasGlContext())
        return;
    // Not cached: every call sets LEQUAL again, which lets a pixel drawn at equal depth pass.
    m_gl.DepthFunc(gl::LEQUAL);
    m_gl.Enable(gl::DEPTH_TEST);
}

void COpenGLRenderer::DisableDepthTest()
{
    if (m_gameWindow.HasGlContext())
        m_gl.Disable(gl::DEPTH_TEST);
}

void COpenGLRenderer::EnableDepthWrite()
{
    if (m_gameWindow.HasGlContext())
        m_gl.DepthMask(gl::TRUE);
}

void COpenGLRenderer::DisableDepthWrite()
{
    if (m_gameWindow.HasGlContext())
        m_gl.DepthMask(gl::FALSE);
}

// ---- textures -----------------------------------------------------------------------

void COpenGLRenderer::BindTexture(int index, bool filter)
{
    if (!m_gameWindow.HasGlContext())
        return;
    const STextureSlot* slot = GetTextureSlot(index);
    // No slot, a free slot, or a slot without a texture object unbinds. It also clears
    // m_textureBound, so ApplyTexturing turns texturing off at the next draw.
    if (!slot || !slot->inUse || NameOf(*slot) == 0)
    {
        m_gl.BindTexture(gl::TEXTURE_2D, 0);
        m_boundName = 0;
        m_textureBound = false;
        return;
    }
    m_boundName = NameOf(*slot);
    m_gl.BindTexture(gl::TEXTURE_2D, m_boundName);
    // Sampling is applied on each bind because the filter comes with the call and is stored on the
    // texture object.
    ApplySampling(*slot, filter);
    m_textureBound = true;
}

void COpenGLRenderer::ApplySampling(const STextureSlot& slot, bool filter)
{
    // Acts on whatever texture is bound, so callers bind first. An unfiltered texture uses NEAREST
    // both ways; unwrapped axes take m_clampMode.
    m_gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, GLint(filter ? m_magFilter : gl::NEAREST));
    m_gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, GLint(filter ? m_minFilter : gl::NEAREST));
    m_gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, GLint(slot.wrapS ? gl::REPEAT : m_clampMode));
    m_gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, GLint(slot.wrapT ? gl::REPEAT : m_clampMode));
}

bool COpenGLRenderer::ApiUploadTexture(STextureSlot& slot, int width, int height, int sourceCode, const void* pixels,
                                       const uint32_t* palette, uint32_t& bytes)
{
    if (!m_gameWindow.HasGlContext() || width <= 0 || height <= 0 || !pixels)
        return false;
    // Everything goes up as blue, green, red, alpha bytes (red first without the extension).
    std::vector<uint8_t> converted;
    const void* data = pixels;
    // Conversion is skipped only when the source is already BGRA8888 and the driver takes BGRA.
    // The source rows are taken as packed: width times the pixel size.
    if (sourceCode != PIXEL_BGRA8888 || !m_caps.bgra)
    {
        converted.resize(size_t(width) * size_t(height) * 4);
        if (!ConvertPixels(width, height, sourceCode, pixels, width * GetPixelSize(sourceCode), palette, PIXEL_BGRA8888,
                           converted.data(), width * 4))
            return false;
        // Swapping bytes 0 and 2 of each pixel turns blue-green-red-alpha into
        // red-green-blue-alpha, matching the RGBA format used below.
        if (!m_caps.bgra)
            for (size_t i = 0; i < converted.size(); i += 4)
                std::swap(converted[i], converted[i + 2]);
        data = converted.data();
    }
    GLuint name = NameOf(slot);
    // A new texture object is stored in the slot before the upload. After a failed upload the slot
    // keeps the name, and a retry reuses it.
    if (name == 0)
    {
        m_gl.GenTextures(1, &name);
        if (name == 0)
            return false;
        slot.apiTexture = reinterpret_cast<void*>(uintptr_t(name));
    }
    // Pending errors are drained, so the check after TexImage2D sees only the upload's own error.
    while (m_gl.GetError() != gl::NO_ERROR)
    {
    }
    m_gl.BindTexture(gl::TEXTURE_2D, name);
    ApplySampling(slot, slot.filter);
    const GLenum internal = InternalFormatOf(m_settings.hiQualityTextures, slot.kind);
    m_gl.TexImage2D(gl::TEXTURE_2D, 0, GLint(internal), width, height, 0, m_caps.bgra ? gl::BGRA : gl::RGBA,
                    gl::UNSIGNED_BYTE, data);
    const bool uploaded = m_gl.GetError() == gl::NO_ERROR;
    // The texture that was current stays current.
    m_gl.BindTexture(gl::TEXTURE_2D, m_boundName);
    if (!uploaded)
        return false;
    // For example, 256 by 128 at 16 bits gives 65536 bytes, or 131072 as RGBA8. bytes is written
    // only on success.
    bytes = uint32_t(width) * uint32_t(height) * (internal == gl::RGBA8 ? 4u : 2u);
    return true;
}

void COpenGLRenderer::ApiReleaseTexture(STextureSlot& slot)
{
    GLuint name = NameOf(slot);
    // Without a context nothing is deleted, but the slot is still cleared below.
    if (name != 0 && m_gameWindow.HasGlContext())
        m_gl.DeleteTextures(1, &name);
    // Deleting the bound texture leaves binding 0 in the driver, so the cache follows.
    if (name != 0 && name == m_boundName)
    {
        m_boundName = 0;
        m_textureBound = false;
    }
    slot.apiTexture = nullptr;
}

// ---- drawing -----------------------------------------------------------------------

SScreenVertex* COpenGLRenderer::ApiLockBatch()
{
    // The fixed array of RENDERER_BATCH_VERTICES vertices. ApiDrawBatch draws the first count of
    // them as given.
    return m_batch;
}

bool COpenGLRenderer::ApiDrawBatch(int count, bool strip)
{
    // An empty batch is a success without touching the driver.
    if (count == 0)
        return true;
    return DrawVertices(strip ? gl::TRIANGLE_STRIP : gl::TRIANGLES, m_batch, count, nullptr, 0, 0);
}

bool COpenGLRenderer::ApiDrawLineStrip(const SScreenVertex* vertices, int count)
{
    // Fewer than two points is a failure here, unlike the silent success of the vertex buffer's
    // Draw.
    if (!vertices || count < 2)
        return false;
    return DrawVertices(gl::LINE_STRIP, vertices, count, nullptr, 0, 0);
}

bool COpenGLRenderer::ApiDrawTriangles(int primitive, const SScreenVertex* vertices, int count)
{
    if (!vertices || count < 3)
        return false;
    return DrawVertices(primitive == PRIMITIVE_STRIP ? gl::TRIANGLE_STRIP : gl::TRIANGLES, vertices, count, nullptr, 0,
                        0);
}

bool COpenGLRenderer::ApiDrawIndexedTriangles(const SScreenVertex* vertices, int vertexCount, const uint16_t* indices,
                                              int indexCount)
{
    if (!vertices || !indices || indexCount < 3 || vertexCount <= 0)
        return false;
    // For example, with four vertices an index of 4 refuses the whole draw. These are always
    // triangle lists.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return false;
    return DrawVertices(gl::TRIANGLES, vertices, vertexCount, indices, gl::UNSIGNED_SHORT, indexCount);
}

bool COpenGLRenderer::DrawVertices(GLenum mode, const SScreenVertex* vertices, int vertexCount, const void* indices,
                                   GLenum indexType, int indexCount)
{
    if (!m_gameWindow.HasGlContext())
        return false;
    ApplyTexturing();
    // With indices, indexCount vertices are looked up through them; without, the vertices are
    // taken in order.
    const int count = indices ? indexCount : vertexCount;
    auto vertexAt = [&](int i) { return indices ? int(IndexAt(indices, indexType, i)) : i; };

    // Immediate mode, one call per value. TexCoord and Color come before Vertex4f, because the
    // vertex call emits the vertex with the current attributes. rhw goes in as the fourth
    // coordinate.
    if (m_settings.ultraSafeRenderMethod)
    {
        // One call per value: the colour bytes in memory order red, green, blue, alpha.
        m_gl.Begin(mode);
        for (int i = 0; i < count; ++i)
        {
            const SScreenVertex& v = vertices[vertexAt(i)];
            const auto* c = reinterpret_cast<const GLubyte*>(&v.colour);
            m_gl.TexCoord2f(v.u, v.v);
            m_gl.Color4ub(c[0], c[1], c[2], c[3]);
            m_gl.Vertex4f(v.x, v.y, v.z, v.rhw);
        }
        m_gl.End();
        return true;
    }

    const auto* base = reinterpret_cast<const uint8_t*>(vertices);
    // Interleaved arrays: each pointer starts at its field's offset and steps by the whole vertex.
    m_gl.VertexPointer(4, gl::FLOAT, STRIDE, base + offsetof(SScreenVertex, x));
    m_gl.ColorPointer(4, gl::UNSIGNED_BYTE, STRIDE, base + offsetof(SScreenVertex, colour));
    m_gl.TexCoordPointer(2, gl::FLOAT, STRIDE, base + offsetof(SScreenVertex, u));
    m_gl.EnableClientState(gl::VERTEX_ARRAY);
    m_gl.EnableClientState(gl::COLOR_ARRAY);
    m_gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);
    // One ArrayElement per vertex inside Begin/End, reading through the same pointers.
    if (m_settings.safeRenderMethod)
    {
        m_gl.Begin(mode);
        for (int i = 0; i < count; ++i)
            m_gl.ArrayElement(vertexAt(i));
        m_gl.End();
    }
    else
    {
        const bool lock = m_useCva && !m_settings.disableCva;
        // The lock spans vertices 0 to vertexCount. For indexed draws that is the whole range the
        // indices may reach.
        if (lock)
            m_gl.LockArraysEXT(0, vertexCount);
        if (indices)
            m_gl.DrawElements(mode, indexCount, indexType, indices);
        else
            m_gl.DrawArrays(mode, 0, vertexCount);
        if (lock)
            m_gl.UnlockArraysEXT();
    }
    // Client states are switched off after every draw, so no pointer into the caller's memory
    // stays active once it returns.
    m_gl.DisableClientState(gl::VERTEX_ARRAY);
    m_gl.DisableClientState(gl::COLOR_ARRAY);
    m_gl.DisableClientState(gl::TEXTURE_COORD_ARRAY);
    return true;
}
