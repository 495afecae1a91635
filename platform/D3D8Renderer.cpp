/*
 * Drives a software Direct3D-8-style device as a screen-space renderer. Open creates the D3D
 * object, then the window and device (CreateDisplay), then device objects: a batch vertex buffer
 * and a shared 16-bit index buffer. Close tears these down in reverse. Every vertex buffer stays
 * listed in m_vertexBuffers with its byte size, so after a device reset ApiReleaseDeviceObjects
 * and ApiRestoreDeviceObjects can drop and rebuild each one. Blend and alpha-test setters cache
 * their state to skip repeated device calls, while texturing mode is only recorded and pushed to
 * stage 0 by ApplyTextureStages just before each draw. BeginScene checks the cooperative level
 * each frame and skips or resets when the device is lost.
 */
#include "platform/D3D8Renderer.h"

#include "platform/PixelFormat.h"
#include "platform/VertexBuffer.h"
#include "platform/d3d8/SoftD3DDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Every stream binding and user-pointer draw in this file uses this one stride, so all vertex
// buffers hold SScreenVertex records only.
constexpr uint32_t VERTEX_STRIDE = sizeof(SScreenVertex);
// Byte size of the shared batch buffer; CD3D8VertexBuffer turns it back into a capacity of
// RENDERER_BATCH_VERTICES vertices by dividing by VERTEX_STRIDE.
constexpr int BATCH_BYTES = RENDERER_BATCH_VERTICES * int(sizeof(SScreenVertex)); // 28560
// Smallest capacity of the shared index buffer, which PrepareIndices never shrinks below; at two
// bytes per 16-bit index, 340 indices take 680 bytes.
constexpr int INITIAL_INDICES = 340;

template <typename T>
void ReleaseObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// True when format is a back-buffer colour format of the given depth; any bits other than 32 is
// treated as 16. A4R4G4B4 counts as neither depth here.
bool IsFormatOfDepth(ESoftFormat format, int bits)
{
    if (bits == 32)
        return format == ESoftFormat::X8R8G8B8 || format == ESoftFormat::A8R8G8B8;
    return format == ESoftFormat::R5G6B5 || format == ESoftFormat::X1R5G5B5 || format == ESoftFormat::A1R5G5B5;
}

// The pixel code that a texture format is written in.
int PixelCodeOf(ESoftFormat format)
{
    switch (format)
    {
    case ESoftFormat::R5G6B5:
        return PIXEL_R5G6B5;
    case ESoftFormat::X1R5G5B5:
    case ESoftFormat::A1R5G5B5:
        return PIXEL_A1R5G5B5;
    case ESoftFormat::A4R4G4B4:
        return PIXEL_A4R4G4B4;
    // X8R8G8B8, A8R8G8B8 and any format not listed above are written as 32-bit BGRA pixels.
    default:
        return PIXEL_BGRA8888;
    }
}

// Maps the renderer's blend codes to device blend factors; any code not listed becomes inverse
// source alpha.
uint32_t BlendOf(int code)
{
    switch (code)
    {
    case BLEND_ZERO:
        return SOFT_BLEND_ZERO;
    case BLEND_ONE:
        return SOFT_BLEND_ONE;
    case BLEND_SRC_ALPHA:
        return SOFT_BLEND_SRCALPHA;
    default:
        return SOFT_BLEND_INVSRCALPHA;
    }
}

// Maps the renderer's alpha-test codes to device comparisons; any code not listed becomes
// greater-or-equal.
uint32_t CompareOf(int code)
{
    switch (code)
    {
    case ALPHA_EQUAL:
        return SOFT_CMP_EQUAL;
    case ALPHA_LESS:
        return SOFT_CMP_LESS;
    case ALPHA_LESS_EQUAL:
        return SOFT_CMP_LESSEQUAL;
    case ALPHA_GREATER:
        return SOFT_CMP_GREATER;
    default:
        return SOFT_CMP_GREATEREQUAL;
    }
}

// Triangle count for count vertices or indices: a strip of 5 gives 3, a list of 7 gives 2 with the
// leftover dropped, and fewer than 3 gives 0 either way.
uint32_t PrimitiveCount(bool strip, int count)
{
    return strip ? uint32_t(std::max(count - 2, 0)) : uint32_t(count / 3);
}

// TESSAVAR_THREADS=N draws on N threads (the caller's among them); 0 or not a number: every
// hardware thread. Automated runs compare frames drawn on different counts. False when it is
// not set: the device then chooses by each frame's work.
bool ReadThreadCount(uint32_t& threads)
{
    const char* text = std::getenv("TESSAVAR_THREADS");
    // An empty value counts as unset, just like a missing one.
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const unsigned long count = std::strtoul(text, &end, 10);
    // Trailing characters or a count above 64 become 0, so "8x" or "100" behave like "0"; strtoul
    // wraps "-1" to a huge value, which also becomes 0. The variable is still reported as set.
    threads = *end == '\0' && count <= 64 ? static_cast<uint32_t>(count) : 0;
    return true;
}
} // namespace

// A device vertex buffer that the renderer can rebuild at its size after a reset.
class CD3D8VertexBuffer : public CVertexBuffer
{
public:
    // The byte size is kept so CreateApi can rebuild the device buffer at the same size after a
    // reset.
    CD3D8VertexBuffer(CD3D8Renderer& owner, int sizeBytes) : m_owner(owner), m_size(sizeBytes) {}
    ~CD3D8VertexBuffer() override { ReleaseApi(); }

    // Drops any old device buffer first, so it can be called again after a reset; it fails when
    // the renderer has no device.
    bool CreateApi()
    {
        ReleaseApi();
        return m_owner.m_device && m_owner.m_device->CreateVertexBuffer(uint32_t(m_size), &m_api);
    }
    // Unlocks before releasing so no lock is left on a buffer that is going away.
    void ReleaseApi()
    {
        if (m_api && m_api->IsLocked())
            m_api->Unlock();
        ReleaseObject(m_api);
    }
    // Capacity in whole vertices; bytes past the last whole vertex go unused.
    int GetVertexCapacity() const { return m_size / int(VERTEX_STRIDE); }

    // Hands out the device memory directly; ApiDrawBatch unlocks it before drawing.
    bool Lock(SScreenVertex** vertices) override
    {
        void* data = nullptr;
        if (!vertices || !m_api || !m_api->Lock(&data))
            return false;
        *vertices = static_cast<SScreenVertex*>(data);
        return true;
    }
    bool Unlock() override { return m_api && m_api->Unlock(); }
    bool IsLocked() override { return m_api && m_api->IsLocked(); }
    void BeginDraw() override
    {
        if (m_owner.m_device)
            m_owner.m_device->SetVertexFormat(SOFT_FVF_SCREEN);
    }
    void EndDraw() override {}

    // Always draws from the start of the buffer. A vertexCount above capacity fails rather than
    // read past the end, and a count too small for one triangle succeeds with nothing drawn.
    bool Draw(int primitive, int vertexCount) override
    {
        if (!m_api || vertexCount < 0 || vertexCount > GetVertexCapacity())
            return false;
        uint32_t primitives = PrimitiveCount(primitive == PRIMITIVE_STRIP, vertexCount);
        if (primitives == 0)
            return true;
        CSoftD3DDevice* device = m_owner.m_device;
        // Texture stage ops follow texturing flags set since the last draw, so they are applied
        // here, just before drawing.
        m_owner.ApplyTextureStages();
        device->SetStreamSource(m_api, VERTEX_STRIDE);
        return device->DrawPrimitive(primitive == PRIMITIVE_STRIP ? SOFT_PT_TRIANGLESTRIP : SOFT_PT_TRIANGLELIST, 0,
                                     primitives);
    }

    // Copies the caller's indices into the renderer's shared 16-bit index buffer, growing it first
    // if needed, then draws from this buffer. All indices are checked before anything is drawn, so
    // one bad index fails the call with nothing drawn.
    bool DrawIndexed(int primitive, int indexCount, int indexKind, const void* indices) override
    {
        if (!m_api || !indices || indexCount < 0 || !m_owner.PrepareIndices(indexCount))
            return false;
        uint32_t primitives = PrimitiveCount(primitive == PRIMITIVE_STRIP, indexCount);
        if (primitives == 0)
            return true;
        // Every index must name a vertex of this buffer; 8- and 32-bit indices become 16-bit.
        const int capacity = GetVertexCapacity();
        void* data = nullptr;
        if (!m_owner.m_indexBuffer->Lock(&data))
            return false;
        auto* out = static_cast<uint16_t*>(data);
        bool valid = true;
        for (int i = 0; i < indexCount && valid; ++i)
        {
            uint32_t index = indexKind == INDEX_8    ? static_cast<const uint8_t*>(indices)[i]
                             : indexKind == INDEX_16 ? static_cast<const uint16_t*>(indices)[i]
                                                     : static_cast<const uint32_t*>(indices)[i];
            // An index must be below this buffer's vertex capacity and fit in 16 bits; with
            // capacity 100, index 100 ends the loop and the call returns false.
            valid = index < uint32_t(capacity) && index <= 0xFFFF;
            out[i] = uint16_t(index);
        }
        // Unlocked before the validity check, so a failed call does not leave the shared buffer
        // locked.
        m_owner.m_indexBuffer->Unlock();
        if (!valid)
            return false;
        CSoftD3DDevice* device = m_owner.m_device;
        m_owner.ApplyTextureStages();
        device->SetStreamSource(m_api, VERTEX_STRIDE);
        device->SetIndices(m_owner.m_indexBuffer, 0);
        // The vertex range given covers the whole buffer, since indices were checked only against
        // its capacity.
        return device->DrawIndexedPrimitive(primitive == PRIMITIVE_STRIP ? SOFT_PT_TRIANGLESTRIP : SOFT_PT_TRIANGLELIST,
                                            0, uint32_t(capacity), 0, primitives);
    }

private:
    // Renderer whose device, shared index buffer and texture state this buffer draws with; the
    // renderer owns and deletes this wrapper.
    CD3D8Renderer& m_owner;
    // Byte size asked for at creation.
    int m_size;
    // Device buffer; null before CreateApi, after ReleaseApi, or when creation failed.
    CSoftVertexBuffer* m_api = nullptr;
};

// The adapter profile, if given, is copied, so the caller's profile need not outlive this call;
// Open creates the D3D object from the copy.
CD3D8Renderer::CD3D8Renderer(const SSoftAdapterProfile* profile) : CRenderer(true)
{
    if (profile)
        m_profile = std::make_unique<SSoftAdapterProfile>(*profile);
    SetDefaultSettings();
}

// Close releases only the device-side buffers; the wrapper objects are deleted here, and each
// destructor's second release finds nothing left to free.
CD3D8Renderer::~CD3D8Renderer()
{
    Close();
    for (CD3D8VertexBuffer* buffer : m_vertexBuffers)
        delete buffer;
}

void CD3D8Renderer::SetDefaultSettings()
{
    CRenderer::SetDefaultSettings();
    // Marks the renderer as single-stage; ApplyTextureStages and BindTexture configure stage 0
    // only, and SetDefaultDeviceState disables stage 1.
    m_forceSingleStage = true;
}

// Steps run in order: D3D object, window and device, texture table, device objects. Each failure
// undoes the earlier steps and returns false with m_opened still false.
bool CD3D8Renderer::Open(const char* title, CConsole* console)
{
    m_title = title ? title : "";
    m_console = console;
    m_keyRing.Clear();
    m_mouseRing.Clear();
    m_d3d = m_profile ? CSoftD3D::Create(*m_profile) : CSoftD3D::Create();
    if (!m_d3d)
    {
        PrintToConsole("Failed to create the Direct3D object");
        return false;
    }
    SSoftDisplayMode desktop;
    m_d3d->GetAdapterDisplayMode(desktop);
    // Kept so that a windowed back buffer can take the desktop's format in ChooseBackBufferFormat.
    m_desktopFormat = desktop.format;
    if (!CreateDisplay())
    {
        ReleaseObject(m_d3d);
        return false;
    }
    ResetTextureTable();
    if (!CreateDeviceObjects())
    {
        DestroyDisplay();
        ReleaseObject(m_d3d);
        return false;
    }
    m_opened = true;
    RegisterConsoleVariables();
    LoadScreenshotStamp();
    return true;
}

// Only an opened renderer has textures, buffers and a display to release, while the D3D object is
// released in every case, so Close also works after a failed Open or when called twice.
void CD3D8Renderer::Close()
{
    FreeScreenshotStamp();
    if (m_opened)
    {
        ReleaseAllTextures();
        ApiReleaseDeviceObjects();
        DestroyDisplay();
        m_opened = false;
    }
    ReleaseObject(m_d3d);
}

// In full screen, the first mode of exactly the requested size and depth wins. Otherwise the last
// same-size mode of the other depth is used, and colourBits switches to it. For example, 800x600
// at 32 bits with only a 16-bit 800x600 mode gives that mode's format and colourBits 16.
bool CD3D8Renderer::ChooseBackBufferFormat(ESoftFormat& format)
{
    if (!m_settings.fullScreen)
    {
        // A window takes the desktop's format, which must be one the device draws.
        if (!IsFormatOfDepth(m_desktopFormat, 32) && !IsFormatOfDepth(m_desktopFormat, 16))
        {
            PrintToConsole("Desktop colour format is not supported in a window");
            return false;
        }
        format = m_desktopFormat;
        // The colour depth follows the desktop rather than the settings when windowed.
        m_settings.colourBits = IsFormatOfDepth(format, 32) ? 32 : 16;
        return true;
    }
    const int otherBits = m_settings.colourBits == 32 ? 16 : 32;
    bool foundOther = false;
    ESoftFormat other = ESoftFormat::Unknown;
    for (uint32_t i = 0; i < m_d3d->GetAdapterModeCount(); ++i)
    {
        SSoftDisplayMode mode;
        if (!m_d3d->EnumAdapterModes(i, mode) || int(mode.width) != m_settings.width ||
            int(mode.height) != m_settings.height)
            continue;
        if (IsFormatOfDepth(mode.format, m_settings.colourBits))
        {
            format = mode.format;
            return true;
        }
        if (IsFormatOfDepth(mode.format, otherBits))
        {
            other = mode.format;
            foundOther = true;
        }
    }
    if (!foundOther)
    {
        PrintToConsole("No display mode of %d x %d", int(m_settings.width), int(m_settings.height));
        return false;
    }
    format = other;
    m_settings.colourBits = otherBits;
    return true;
}

// Gives each texture kind a device format. A8R8G8B8 serves all three when supported, and X8R8G8B8
// is preferred for opaque. 16-bit formats then fill gaps, or replace 32-bit choices when
// hiQualityTextures is off. The call fails unless every kind ends with a format.
bool CD3D8Renderer::ChooseTextureFormats()
{
    ESoftFormat opaque = ESoftFormat::Unknown, alpha = ESoftFormat::Unknown, oneBit = ESoftFormat::Unknown;
    if (m_d3d->CheckTextureFormat(ESoftFormat::A8R8G8B8))
        opaque = alpha = oneBit = ESoftFormat::A8R8G8B8;
    if (m_d3d->CheckTextureFormat(ESoftFormat::X8R8G8B8))
        opaque = ESoftFormat::X8R8G8B8;
    // A 16-bit format replaces a 32-bit one only for reduced quality or when nothing was found.
    const bool reduced = !m_settings.hiQualityTextures;
    auto consider = [&](ESoftFormat candidate, ESoftFormat& choice) {
        // Only an empty or 32-bit choice is replaced, so in reduced quality the first supported
        // 16-bit candidate sticks: R5G6B5 beats X1R5G5B5 for opaque.
        if (choice == ESoftFormat::Unknown || (reduced && IsFormatOfDepth(choice, 32)))
            choice = candidate;
    };
    for (ESoftFormat candidate :
         {ESoftFormat::R5G6B5, ESoftFormat::X1R5G5B5, ESoftFormat::A1R5G5B5, ESoftFormat::A4R4G4B4})
    {
        if (!m_d3d->CheckTextureFormat(candidate))
            continue;
        if (candidate == ESoftFormat::R5G6B5 || candidate == ESoftFormat::X1R5G5B5)
            consider(candidate, opaque);
        else if (candidate == ESoftFormat::A1R5G5B5)
            consider(candidate, oneBit);
        else
        {
            consider(candidate, alpha);
            // A4R4G4B4 takes one-bit alpha only when that is still empty, so without A1R5G5B5 a
            // reduced-quality one-bit choice stays A8R8G8B8.
            if (oneBit == ESoftFormat::Unknown)
                oneBit = candidate;
        }
    }
    m_textureFormats[TEXTURE_OPAQUE] = opaque;
    m_textureFormats[TEXTURE_ALPHA] = alpha;
    m_textureFormats[TEXTURE_ONE_BIT_ALPHA] = oneBit;
    if (opaque == ESoftFormat::Unknown || alpha == ESoftFormat::Unknown || oneBit == ESoftFormat::Unknown)
    {
        PrintToConsole("No suitable texture formats");
        return false;
    }
    return true;
}

ESoftFormat CD3D8Renderer::GetTextureFormat(int kind) const
{
    // Kinds outside 0..2 clamp into the three-entry table, so any kind yields a format.
    return m_textureFormats[std::clamp(kind, 0, 2)];
}

// Builds the window, device, texture formats, default state and screenshot surface, in that order.
// Any failure releases the device and window and returns false. m_creatingDisplay stays true
// throughout, so OnActivate can tell activations raised by window creation apart.
bool CD3D8Renderer::CreateDisplay()
{
    if (!m_d3d)
        return false;
    m_creatingDisplay = true;
    ValidateDisplaySettings(m_settings);
    m_settings.runOnce = true;
    if (m_settings.forceWindowed)
        m_settings.fullScreen = false;

    // A window made while the game is being deactivated must not take the focus back.
    if (!m_gameWindow.Create(m_title.c_str(), m_settings.width, m_settings.height, m_settings.fullScreen,
                             !m_inActivationChange, &CD3D8Renderer::OnWindowEvent, this))
    {
        PrintToConsole("Failed to create the window");
        m_creatingDisplay = false;
        return false;
    }
    m_window = m_gameWindow.GetNativeHandle();

    ESoftFormat format = ESoftFormat::Unknown;
    bool made = ChooseBackBufferFormat(format);
    if (made)
    {
        SSoftPresentParams params;
        params.backBufferWidth = uint32_t(m_settings.width);
        params.backBufferHeight = uint32_t(m_settings.height);
        params.backBufferFormat = format;
        params.windowed = !m_settings.fullScreen;
        params.autoDepthStencil = true;
        // Any depthBits other than 16 gets a 24-bit depth buffer.
        params.depthFormat = m_settings.depthBits == 16 ? ESoftFormat::D16 : ESoftFormat::D24X8;
        params.presentImmediate = m_settings.fullScreen;
        params.window = m_window;
        made = m_d3d->CreateDevice(params, &m_device);
        if (!made)
            PrintToConsole("Failed to create the Direct3D device");
        else
        {
            uint32_t threads = 0;
            // The environment is read each time a device is created here.
            if (ReadThreadCount(threads))
                m_device->SetWorkerThreads(threads);
            else
                m_device->SetWorkerThreadLimit(0);
        }
    }
    made = made && ChooseTextureFormats();
    if (made)
    {
        SetDefaultDeviceState();
        SetOrtho2D(0.0f, 0.0f, float(m_settings.width), float(m_settings.height));
        m_gameWindow.ShowCursor(false);
        m_deviceLost = false;
        // The settings as applied, after validation and any fallback to another colour depth,
        // become the pending copy too.
        m_pending = m_settings;
        // A 32-bit surface the size of the back buffer, which ApiReadFrame copies the front buffer
        // into; failing to make it fails the whole display.
        made = m_device->CreateImageSurface(uint32_t(m_settings.width), uint32_t(m_settings.height),
                                            ESoftFormat::A8R8G8B8, &m_screenshotSurface);
    }
    if (!made)
    {
        ReleaseObject(m_device);
        m_gameWindow.Destroy();
        m_window = nullptr;
        m_creatingDisplay = false;
        return false;
    }
    // A shown window is the active one; platforms without a window manager never say so.
    m_isActive = true;
    m_creatingDisplay = false;
    return true;
}

// Releases the screenshot surface before the device and the device before the window.
// m_destroyingDisplay keeps activation events raised while the window is destroyed from running
// the activation hook.
void CD3D8Renderer::DestroyDisplay()
{
    m_destroyingDisplay = true;
    m_inScene = false;
    ReleaseObject(m_screenshotSurface);
    ReleaseObject(m_device);
    m_gameWindow.ShowCursor(true);
    m_gameWindow.Destroy();
    m_window = nullptr;
    m_destroyingDisplay = false;
}

void CD3D8Renderer::SetDefaultDeviceState()
{
    // Depth testing starts off, as in the other renderer: callers draw in painter's order
    // and write depths that do not fall steadily, so a test would hide later draws.
    m_device->SetVertexFormat(SOFT_FVF_SCREEN);
    m_device->SetRenderState(SOFT_RS_ZENABLE, 0);
    m_device->SetRenderState(SOFT_RS_ZWRITEENABLE, 1);
    m_device->SetRenderState(SOFT_RS_ZFUNC, SOFT_CMP_LESSEQUAL);
    m_device->SetRenderState(SOFT_RS_ALPHATESTENABLE, 0);
    m_device->SetRenderState(SOFT_RS_ALPHAFUNC, SOFT_CMP_ALWAYS);
    m_device->SetRenderState(SOFT_RS_ALPHAREF, 0);
    m_device->SetRenderState(SOFT_RS_ALPHABLENDENABLE, 0);
    m_device->SetRenderState(SOFT_RS_SRCBLEND, SOFT_BLEND_ONE);
    m_device->SetRenderState(SOFT_RS_DESTBLEND, SOFT_BLEND_ZERO);
    // Stage 1 is disabled so only stage 0 combines texture and vertex colour.
    m_device->SetTextureStageState(1, SOFT_TSS_COLOROP, SOFT_TOP_DISABLE);
    m_device->SetTextureStageState(1, SOFT_TSS_ALPHAOP, SOFT_TOP_DISABLE);
    m_device->SetTextureStageState(0, SOFT_TSS_COLORARG1, SOFT_TA_TEXTURE);
    m_device->SetTextureStageState(0, SOFT_TSS_COLORARG2, SOFT_TA_DIFFUSE);
    m_device->SetTextureStageState(0, SOFT_TSS_ALPHAARG1, SOFT_TA_TEXTURE);
    m_device->SetTextureStageState(0, SOFT_TSS_ALPHAARG2, SOFT_TA_DIFFUSE);
    m_device->SetTextureStageState(0, SOFT_TSS_COLOROP, SOFT_TOP_MODULATE);
    m_device->SetTextureStageState(0, SOFT_TSS_ALPHAOP, SOFT_TOP_MODULATE);
    m_device->SetTextureStageState(0, SOFT_TSS_ADDRESSU, SOFT_TADDRESS_CLAMP);
    m_device->SetTextureStageState(0, SOFT_TSS_ADDRESSV, SOFT_TADDRESS_CLAMP);
    m_device->SetTextureStageState(0, SOFT_TSS_MINFILTER, SOFT_TEXF_LINEAR);
    m_device->SetTextureStageState(0, SOFT_TSS_MAGFILTER, SOFT_TEXF_LINEAR);
    m_device->SetTextureStageState(0, SOFT_TSS_MIPFILTER, SOFT_TEXF_NONE);
    // The cache is cleared and then marked known, which matches what was just set: blending and
    // alpha test off, and modulate as mode 0.
    ForgetCachedState();
    m_stateKnown = true;
}

// With m_stateKnown false, DisableBlend and DisableAlphaTest send their device call even when the
// flags say off. The -1 codes match no real code, so the next SetBlend or SetAlphaTest always
// reaches the device.
void CD3D8Renderer::ForgetCachedState()
{
    m_stateKnown = false;
    m_texturing = false;
    m_textureMode = 0;
    m_textureBound = false;
    m_blendOn = false;
    m_blendSource = m_blendDest = -1;
    m_alphaTestOn = false;
    m_alphaFunction = -1;
    m_alphaReference = 0;
}

// The batch buffer is made only once and sits in m_vertexBuffers, so device resets rebuild it
// through ApiRestoreDeviceObjects rather than here.
bool CD3D8Renderer::CreateDeviceObjects()
{
    if (!m_batchBuffer)
    {
        CVertexBuffer* batch = nullptr;
        if (!CreateVertexBuffer(BATCH_BYTES, &batch))
            return false;
        m_batchBuffer = static_cast<CD3D8VertexBuffer*>(batch);
    }
    return PrepareIndices(INITIAL_INDICES);
}

// Grows only. A request within capacity reuses the buffer, and a larger one makes a new buffer of
// count indices, at least 340. The old buffer is freed only after the new one exists, so a failed
// grow keeps it. For example, 1000 indices on a 340-index buffer allocate 2000 bytes.
bool CD3D8Renderer::PrepareIndices(int count)
{
    if (count < 0 || !m_device)
        return false;
    if (m_indexBuffer && count <= m_indexCapacity)
        return true;
    // Longer index lists than the shared buffer holds grow it.
    int capacity = std::max(count, INITIAL_INDICES);
    CSoftIndexBuffer* buffer = nullptr;
    if (!m_device->CreateIndexBuffer(uint32_t(capacity) * 2, &buffer))
        return false;
    ReleaseObject(m_indexBuffer);
    m_indexBuffer = buffer;
    m_indexCapacity = capacity;
    return true;
}

void CD3D8Renderer::ApiReleaseDeviceObjects()
{
    if (m_device)
    {
        // Stream, indices and texture are unbound first so the device holds none of the objects
        // released below.
        m_device->SetStreamSource(nullptr, VERTEX_STRIDE);
        m_device->SetIndices(nullptr, 0);
        m_device->SetTexture(0, nullptr);
    }
    // Any pointer into locked batch memory is dropped, as that memory goes with the device buffer.
    m_batchVertices = nullptr;
    // The wrappers survive with their sizes; only their device buffers go.
    for (CD3D8VertexBuffer* buffer : m_vertexBuffers)
        buffer->ReleaseApi();
    ReleaseObject(m_indexBuffer);
    m_indexCapacity = 0;
}

// Every buffer is tried even after one fails, because CreateApi runs before the && test; the
// result is false if any failed.
bool CD3D8Renderer::ApiRestoreDeviceObjects()
{
    if (!PrepareIndices(INITIAL_INDICES))
        return false;
    bool all = true;
    for (CD3D8VertexBuffer* buffer : m_vertexBuffers)
        all = buffer->CreateApi() && all;
    return all;
}

// A wrapper is registered only once its device buffer exists; the renderer keeps ownership until
// DestroyVertexBuffer or destruction.
bool CD3D8Renderer::CreateVertexBuffer(int sizeBytes, CVertexBuffer** buffer)
{
    if (sizeBytes <= 0 || !buffer || !m_device)
        return false;
    auto* made = new CD3D8VertexBuffer(*this, sizeBytes);
    if (!made->CreateApi())
    {
        delete made;
        return false;
    }
    m_vertexBuffers.push_back(made);
    *buffer = made;
    return true;
}

// Buffers not made by this renderer are ignored. The stream source is cleared so the device holds
// no pointer to the deleted buffer, and m_batchBuffer is nulled if it was the one destroyed.
void CD3D8Renderer::DestroyVertexBuffer(CVertexBuffer* buffer)
{
    auto it = std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), buffer);
    if (it == m_vertexBuffers.end())
        return;
    if (m_device)
        m_device->SetStreamSource(nullptr, VERTEX_STRIDE);
    m_vertexBuffers.erase(it);
    if (buffer == m_batchBuffer)
        m_batchBuffer = nullptr;
    delete buffer;
}

// Static entry for window events; user is the renderer passed to m_gameWindow.Create.
void CD3D8Renderer::OnWindowEvent(const SWindowEvent& event, void* user)
{
    static_cast<CD3D8Renderer*>(user)->HandleWindowEvent(event);
}

void CD3D8Renderer::OnCloseRequest()
{
    PostQuitMessage();
}

void CD3D8Renderer::OnActivate()
{
    // Read before the base call, so the state on entry decides whether the hook runs; activations
    // during window creation, destruction or an activation change skip it.
    const bool changing = m_inActivationChange || m_creatingDisplay || m_destroyingDisplay;
    CRenderer::OnActivate();
    if (!changing && m_activationHook)
        m_activationHook();
}

void CD3D8Renderer::OnDeactivate()
{
    // Leaving full screen keeps this renderer drawing (in its new window).
    const bool wasWindowed = !m_settings.fullScreen;
    CRenderer::OnDeactivate();
    // Only a renderer that was full screen is forced active; a windowed one keeps what the base
    // class set.
    if (!wasWindowed)
        m_isActive = true;
}

bool CD3D8Renderer::CanDraw()
{
    return m_device && !m_deviceLost;
}

void CD3D8Renderer::Tick()
{
    CRenderer::Tick();
    if (m_device)
    {
        // Sampling as the bound texture asks, under "r_filterlinear", as the other renderer
        // keeps it with each texture.
        const uint32_t mode = SamplingFilter(!m_textureBound || m_boundFilter);
        m_device->SetTextureStageState(0, SOFT_TSS_MINFILTER, mode);
        m_device->SetTextureStageState(0, SOFT_TSS_MAGFILTER, mode);
        m_device->SetTextureStageState(0, SOFT_TSS_MIPFILTER, SOFT_TEXF_NONE);
    }
}

// Linear only when both the caller and the filterLinear setting allow it; otherwise point
// sampling.
uint32_t CD3D8Renderer::SamplingFilter(bool filter) const
{
    return filter && m_settings.filterLinear ? SOFT_TEXF_LINEAR : SOFT_TEXF_POINT;
}

// Returns 0 with nothing begun when there is no device, when full screen and inactive, when the
// device is lost, or when a needed reset fails; a lost device is tested again on the next call.
// Otherwise it clears colour to opaque black and depth to 1, then begins a scene.
int CD3D8Renderer::BeginScene()
{
    if (!m_device || (!m_isActive && m_settings.fullScreen))
        return 0;
    ESoftResult level = m_device->TestCooperativeLevel();
    if (level == ESoftResult::DeviceLost)
    {
        m_deviceLost = true;
        return 0;
    }
    if (level == ESoftResult::DeviceNotReset)
    {
        // ResetDisplay can leave m_device null, so that is checked as well.
        if (!ResetDisplay() || !m_device)
            return 0;
    }
    m_deviceLost = false;
    SetOrtho2D(0.0f, 0.0f, float(m_settings.width), float(m_settings.height));
    // Each frame starts with depth writes on, whatever the last frame left.
    EnableDepthWrite();
    m_device->Clear(SOFT_CLEAR_TARGET | SOFT_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
    m_inScene = m_device->BeginScene();
    return m_inScene ? 1 : 0;
}

// Overlays are drawn inside the scene. Presenting is skipped while full screen and inactive, and a
// lost device at Present is noted for the next BeginScene.
void CD3D8Renderer::EndScene()
{
    if (!m_device || !m_inScene)
        return;
    DrawStatisticsOverlays();
    m_device->EndScene();
    m_inScene = false;
    if (!m_isActive && m_settings.fullScreen)
        return;
    if (m_device->Present() == ESoftResult::DeviceLost)
        m_deviceLost = true;
}

void CD3D8Renderer::GetClientRect(int& left, int& top, int& right, int& bottom)
{
    m_gameWindow.GetClientRect(left, top, right, bottom);
}

// Vertices come pretransformed: projection and viewport changes have nothing to do.
void CD3D8Renderer::SetFrustum(float, float, float, float, float, float)
{
}

void CD3D8Renderer::ResetViewport()
{
}

void CD3D8Renderer::SetViewport(int, int, int, int)
{
}

void CD3D8Renderer::SetPerspective(int, int)
{
}

void CD3D8Renderer::SetOrthoProjection(float, float, float, float, float, float)
{
}

// ---- render state -----------------------------------------------------------------

void CD3D8Renderer::EnableTexturing()
{
    // Only recorded; ApplyTextureStages reads it at the next draw.
    m_texturing = true;
}

void CD3D8Renderer::DisableTexturing()
{
    m_texturing = false;
}

void CD3D8Renderer::SetTextureDecal()
{
    // Mode 1: texture colour and alpha replace the vertex's.
    m_textureMode = 1;
}

void CD3D8Renderer::SetTextureModulate()
{
    // Mode 0: texture multiplied by the vertex colour, also the mode after ForgetCachedState.
    m_textureMode = 0;
}

void CD3D8Renderer::SetTextureColourFromVertex()
{
    // Mode 2: vertex colour with texture alpha.
    m_textureMode = 2;
}

void CD3D8Renderer::DisableBlend()
{
    // Skipped only when the cache is known and blending is already off.
    if (!m_device || (m_stateKnown && !m_blendOn))
        return;
    m_device->SetRenderState(SOFT_RS_ALPHABLENDENABLE, 0);
    m_blendOn = false;
    m_stateKnown = true;
}

void CD3D8Renderer::SetBlend(int sourceCode, int destCode)
{
    // Skipped when blending is already on with the same two codes.
    if (!m_device || (m_blendOn && m_blendSource == sourceCode && m_blendDest == destCode))
        return;
    m_device->SetRenderState(SOFT_RS_SRCBLEND, BlendOf(sourceCode));
    m_device->SetRenderState(SOFT_RS_DESTBLEND, BlendOf(destCode));
    m_device->SetRenderState(SOFT_RS_ALPHABLENDENABLE, 1);
    m_blendOn = true;
    m_blendSource = sourceCode;
    m_blendDest = destCode;
}

void CD3D8Renderer::DisableAlphaTest()
{
    if (!m_device || (m_stateKnown && !m_alphaTestOn))
        return;
    m_device->SetRenderState(SOFT_RS_ALPHATESTENABLE, 0);
    m_alphaTestOn = false;
    m_stateKnown = true;
}

void CD3D8Renderer::SetAlphaTest(int functionCode, float reference)
{
    // A reference of 0..1 maps to 0..255, rounded half away from zero: 0.5 gives 127.5, which
    // becomes 128. Values outside the range clamp first.
    const uint32_t ref = uint32_t(std::lround(std::clamp(reference, 0.0f, 1.0f) * 255.0f));
    if (!m_device || (m_alphaTestOn && m_alphaFunction == functionCode && m_alphaReference == ref))
        return;
    m_device->SetRenderState(SOFT_RS_ALPHAFUNC, CompareOf(functionCode));
    m_device->SetRenderState(SOFT_RS_ALPHAREF, ref);
    m_device->SetRenderState(SOFT_RS_ALPHATESTENABLE, 1);
    m_alphaTestOn = true;
    m_alphaFunction = functionCode;
    m_alphaReference = ref;
}

void CD3D8Renderer::EnableDepthTest()
{
    if (m_device)
    {
        // The compare function is set on each enable, so depth testing here always uses
        // less-or-equal.
        m_device->SetRenderState(SOFT_RS_ZFUNC, SOFT_CMP_LESSEQUAL);
        m_device->SetRenderState(SOFT_RS_ZENABLE, 1);
    }
}

void CD3D8Renderer::DisableDepthTest()
{
    if (m_device)
        m_device->SetRenderState(SOFT_RS_ZENABLE, 0);
}

void CD3D8Renderer::EnableDepthWrite()
{
    if (m_device)
        m_device->SetRenderState(SOFT_RS_ZWRITEENABLE, 1);
}

void CD3D8Renderer::DisableDepthWrite()
{
    if (m_device)
        m_device->SetRenderState(SOFT_RS_ZWRITEENABLE, 0);
}

void CD3D8Renderer::ApplyTextureStages()
{
    if (!m_device)
        return;
    // One stage: texture as argument 1, the vertex colour as argument 2.
    uint32_t colourOp = SOFT_TOP_SELECTARG2, alphaOp = SOFT_TOP_SELECTARG2;
    // Without both texturing enabled and a texture bound, both ops take the vertex colour alone.
    if (m_texturing && m_textureBound)
    {
        switch (m_textureMode)
        {
        case 1:
            colourOp = alphaOp = SOFT_TOP_SELECTARG1;
            break;
        case 2:
            colourOp = SOFT_TOP_SELECTARG2;
            alphaOp = SOFT_TOP_SELECTARG1;
            break;
        default:
            colourOp = alphaOp = SOFT_TOP_MODULATE;
            break;
        }
    }
    m_device->SetTextureStageState(0, SOFT_TSS_COLOROP, colourOp);
    m_device->SetTextureStageState(0, SOFT_TSS_ALPHAOP, alphaOp);
}

// An unknown, unused or not yet uploaded slot unbinds stage 0 and clears m_textureBound, so draws
// fall back to vertex colour. Otherwise wrap modes and filtering come from the slot and filter,
// and filter is kept for Tick to reapply.
void CD3D8Renderer::BindTexture(int index, bool filter)
{
    if (!m_device)
        return;
    const STextureSlot* slot = GetTextureSlot(index);
    if (!slot || !slot->inUse || !slot->apiTexture)
    {
        m_device->SetTexture(0, nullptr);
        m_textureBound = false;
        return;
    }
    m_device->SetTexture(0, static_cast<CSoftTexture*>(slot->apiTexture));
    m_device->SetTextureStageState(0, SOFT_TSS_ADDRESSU, slot->wrapS ? SOFT_TADDRESS_WRAP : SOFT_TADDRESS_CLAMP);
    m_device->SetTextureStageState(0, SOFT_TSS_ADDRESSV, slot->wrapT ? SOFT_TADDRESS_WRAP : SOFT_TADDRESS_CLAMP);
    const uint32_t mode = SamplingFilter(filter);
    m_device->SetTextureStageState(0, SOFT_TSS_MINFILTER, mode);
    m_device->SetTextureStageState(0, SOFT_TSS_MAGFILTER, mode);
    m_textureBound = true;
    m_boundFilter = filter;
}

// ---- device calls of the shared code ----------------------------------------------

bool CD3D8Renderer::ApiUploadTexture(STextureSlot& slot, int width, int height, int sourceCode, const void* pixels,
                                     const uint32_t* palette, uint32_t& bytes)
{
    // Creates the device texture on first upload, in the format for the slot's kind. Later uploads
    // reuse it and fail if the size changed, since it is not recreated. Pixels are converted into
    // the texture's actual format.
    if (!m_device || width <= 0 || height <= 0)
        return false;
    const ESoftFormat format = GetTextureFormat(slot.kind);
    auto* texture = static_cast<CSoftTexture*>(slot.apiTexture);
    if (!texture)
    {
        if (!m_device->CreateTexture(uint32_t(width), uint32_t(height), format, &texture))
            return false;
        slot.apiTexture = texture;
    }
    SSoftSurfaceDesc desc;
    texture->GetLevelDesc(desc);
    if (int(desc.width) != width || int(desc.height) != height)
        return false;
    SSoftLockedRect locked;
    if (!texture->LockRect(locked))
        return false;
    // Source rows are taken as tightly packed, so the pitch is width times the source pixel size.
    const int sourcePitch = width * GetPixelSize(sourceCode);
    bool converted = ConvertPixels(width, height, sourceCode, pixels, sourcePitch, palette, PixelCodeOf(desc.format),
                                   locked.bits, locked.pitch);
    texture->UnlockRect();
    // Set even when conversion failed; 64x64 in a 2-byte format gives 8192.
    bytes = uint32_t(width) * uint32_t(height) * GetSoftFormatSize(desc.format);
    return converted;
}

// Any release of a texture unbinds stage 0 and clears m_textureBound, even if a different texture
// was bound.
void CD3D8Renderer::ApiReleaseTexture(STextureSlot& slot)
{
    auto* texture = static_cast<CSoftTexture*>(slot.apiTexture);
    if (texture && m_device)
        m_device->SetTexture(0, nullptr); // the device holds what is bound
    ReleaseObject(texture);
    slot.apiTexture = nullptr;
    m_textureBound = false;
}

// Null when there is no batch buffer or the lock fails.
SScreenVertex* CD3D8Renderer::ApiLockBatch()
{
    SScreenVertex* vertices = nullptr;
    if (!m_batchBuffer || !m_batchBuffer->Lock(&vertices))
        return nullptr;
    return vertices;
}

bool CD3D8Renderer::ApiDrawBatch(int count, bool strip)
{
    if (!m_batchBuffer)
        return false;
    // Always unlocks first, even for an empty batch; a count of 0 then succeeds with nothing
    // drawn.
    m_batchBuffer->Unlock();
    if (count == 0)
        return true;
    m_batchBuffer->BeginDraw();
    return m_batchBuffer->Draw(strip ? PRIMITIVE_STRIP : PRIMITIVE_LIST, count);
}

// Draws straight from caller memory: count points make count-1 segments, so 5 points draw 4 lines;
// fewer than 2 fails.
bool CD3D8Renderer::ApiDrawLineStrip(const SScreenVertex* vertices, int count)
{
    if (!m_device || !vertices || count < 2)
        return false;
    ApplyTextureStages();
    return m_device->DrawPrimitiveUP(SOFT_PT_LINESTRIP, uint32_t(count - 1), vertices, VERTEX_STRIDE);
}

bool CD3D8Renderer::ApiDrawTriangles(int primitive, const SScreenVertex* vertices, int count)
{
    // Unlike the buffer draws, too few vertices for one triangle fails here.
    const uint32_t primitives = PrimitiveCount(primitive == PRIMITIVE_STRIP, count);
    if (!m_device || !vertices || primitives == 0)
        return false;
    ApplyTextureStages();
    return m_device->DrawPrimitiveUP(primitive == PRIMITIVE_STRIP ? SOFT_PT_TRIANGLESTRIP : SOFT_PT_TRIANGLELIST,
                                     primitives, vertices, VERTEX_STRIDE);
}

// Indices form a triangle list, and a count not divisible by 3 drops the remainder: 8 indices draw
// 2 triangles.
bool CD3D8Renderer::ApiDrawIndexedTriangles(const SScreenVertex* vertices, int vertexCount, const uint16_t* indices,
                                            int indexCount)
{
    if (!m_device || !vertices || !indices || indexCount < 3 || vertexCount <= 0)
        return false;
    ApplyTextureStages();
    return m_device->DrawIndexedPrimitiveUP(SOFT_PT_TRIANGLELIST, 0, uint32_t(vertexCount), uint32_t(indexCount / 3),
                                            indices, vertices, VERTEX_STRIDE);
}

bool CD3D8Renderer::ApiReadFrame(std::vector<uint8_t>& pixels, int& width, int& height)
{
    // The last shown frame, in a window as in full screen.
    if (!m_device || !m_screenshotSurface || !m_device->GetFrontBuffer(m_screenshotSurface))
        return false;
    SSoftSurfaceDesc desc;
    m_screenshotSurface->GetDesc(desc);
    SSoftLockedRect locked;
    if (!m_screenshotSurface->LockRect(locked))
        return false;
    width = int(desc.width);
    height = int(desc.height);
    // Four bytes per output pixel, read from the surface's 32-bit A8R8G8B8 pixels.
    pixels.resize(size_t(width) * size_t(height) * 4);
    // Bottom row first, bytes blue, green, red, alpha.
    for (int y = 0; y < height; ++y)
    {
        // Output row y takes source row height-1-y, and rows step by the surface pitch, which may
        // exceed width times 4.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                            size_t(height - 1 - y) * size_t(locked.pitch));
        uint8_t* out = &pixels[size_t(y) * size_t(width) * 4];
        for (int x = 0; x < width; ++x, out += 4)
        {
            uint32_t p = row[x];
            // Byte 0 is the pixel's lowest 8 bits.
            out[0] = uint8_t(p);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p >> 16);
            out[3] = uint8_t(p >> 24);
        }
    }
    m_screenshotSurface->UnlockRect();
    return true;
}
