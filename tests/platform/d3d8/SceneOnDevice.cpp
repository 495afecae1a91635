/*
 * Renders an SRenderScene on a new software device and returns the front buffer as 0xAARRGGBB
 * pixels. DrawSceneOnDevice creates the adapter and device and uploads each scene texture with
 * MakeTexture. It clears colour and depth, then handles each draw in turn: ApplyDraw sets the
 * stage and render states, the vertices are shifted to pixel centres, and the draw is issued as
 * indexed or plain user-pointer primitives. After Present it copies the front buffer into an image
 * surface and releases what it created. If the device cannot be created, the result is an empty
 * vector.
 */
#include "tests/platform/d3d8/SceneOnDevice.h"

#include "platform/d3d8/SoftD3DDevice.h"

#include <cmath>
#include <cstring>

namespace
{
// Indexed by SSceneDraw::sourceBlend and destBlend, so those fields must stay in 0..3: 0 is zero,
// 1 is one, 2 is source alpha and 3 is inverse source alpha.
const uint32_t kBlendCodes[4] = {SOFT_BLEND_ZERO, SOFT_BLEND_ONE, SOFT_BLEND_SRCALPHA, SOFT_BLEND_INVSRCALPHA};
// Indexed by SSceneDraw::alphaFunction in 0..4, in the order equal, less, less-or-equal, greater,
// greater-or-equal; there is no entry for always.
const uint32_t kAlphaCodes[5] = {SOFT_CMP_EQUAL, SOFT_CMP_LESS, SOFT_CMP_LESSEQUAL, SOFT_CMP_GREATER,
                                 SOFT_CMP_GREATEREQUAL};

// Sets stage 0's colour and alpha operations with their first arguments. The second argument of
// both is always the diffuse colour, so SELECTARG1 picks the given argument and MODULATE
// multiplies it by diffuse.
void SetStage(CSoftD3DDevice* device, uint32_t colourOp, uint32_t colourArg, uint32_t alphaOp, uint32_t alphaArg)
{
    device->SetTextureStageState(0, SOFT_TSS_COLOROP, colourOp);
    device->SetTextureStageState(0, SOFT_TSS_COLORARG1, colourArg);
    device->SetTextureStageState(0, SOFT_TSS_COLORARG2, SOFT_TA_DIFFUSE);
    device->SetTextureStageState(0, SOFT_TSS_ALPHAOP, alphaOp);
    device->SetTextureStageState(0, SOFT_TSS_ALPHAARG1, alphaArg);
    device->SetTextureStageState(0, SOFT_TSS_ALPHAARG2, SOFT_TA_DIFFUSE);
}

// Turns one scene draw into device state: the stage 0 operation, the bound texture, filtering and
// addressing on both axes, blending, the alpha test and depth. Each draw sets all of these itself
// instead of relying on what the previous draw left.
void ApplyDraw(CSoftD3DDevice* device, const SSceneDraw& draw, CSoftTexture* texture)
{
    switch (draw.op)
    {
    case ESceneStageOp::Modulate:
        SetStage(device, SOFT_TOP_MODULATE, SOFT_TA_TEXTURE, SOFT_TOP_MODULATE, SOFT_TA_TEXTURE);
        break;
    case ESceneStageOp::Decal:
        SetStage(device, SOFT_TOP_SELECTARG1, SOFT_TA_TEXTURE, SOFT_TOP_SELECTARG1, SOFT_TA_TEXTURE);
        break;
    case ESceneStageOp::ColourFromVertex:
        // Colour comes from the vertex and alpha from the texture.
        SetStage(device, SOFT_TOP_SELECTARG1, SOFT_TA_DIFFUSE, SOFT_TOP_SELECTARG1, SOFT_TA_TEXTURE);
        break;
    case ESceneStageOp::Untextured:
        SetStage(device, SOFT_TOP_SELECTARG1, SOFT_TA_DIFFUSE, SOFT_TOP_SELECTARG1, SOFT_TA_DIFFUSE);
        break;
    }
    // Untextured draws unbind the texture even when the draw names one. The texture can also be
    // null when draw.texture is negative or its upload failed.
    device->SetTexture(0, draw.op == ESceneStageOp::Untextured ? nullptr : texture);
    const uint32_t filter = draw.linear ? SOFT_TEXF_LINEAR : SOFT_TEXF_POINT;
    device->SetTextureStageState(0, SOFT_TSS_MINFILTER, filter);
    device->SetTextureStageState(0, SOFT_TSS_MAGFILTER, filter);
    const uint32_t address = draw.wrap ? SOFT_TADDRESS_WRAP : SOFT_TADDRESS_CLAMP;
    device->SetTextureStageState(0, SOFT_TSS_ADDRESSU, address);
    device->SetTextureStageState(0, SOFT_TSS_ADDRESSV, address);

    device->SetRenderState(SOFT_RS_ALPHABLENDENABLE, draw.blend ? 1 : 0);
    device->SetRenderState(SOFT_RS_SRCBLEND, kBlendCodes[draw.sourceBlend]);
    device->SetRenderState(SOFT_RS_DESTBLEND, kBlendCodes[draw.destBlend]);
    device->SetRenderState(SOFT_RS_ALPHATESTENABLE, draw.alphaTest ? 1 : 0);
    device->SetRenderState(SOFT_RS_ALPHAFUNC, kAlphaCodes[draw.alphaFunction]);
    // alphaReference is a 0..1 fraction rounded to the device's 0..255 reference; for example, 0.5
    // gives lround(127.5) = 128.
    device->SetRenderState(SOFT_RS_ALPHAREF, static_cast<uint32_t>(std::lround(draw.alphaReference * 255.0f)));
    // Depth is enabled when a draw tests or writes it. A write-only draw gets ZFUNC ALWAYS, so
    // every pixel passes and still stores its depth.
    device->SetRenderState(SOFT_RS_ZENABLE, (draw.depthTest || draw.depthWrite) ? 1 : 0);
    device->SetRenderState(SOFT_RS_ZFUNC, draw.depthTest ? SOFT_CMP_LESSEQUAL : SOFT_CMP_ALWAYS);
    device->SetRenderState(SOFT_RS_ZWRITEENABLE, draw.depthWrite ? 1 : 0);
}

// Creates an A8R8G8B8 texture of the source size and copies the argb texels one row at a time,
// because the locked pitch may be wider than width * 4 bytes. It returns null if creation fails;
// the caller still keeps that null, so draw.texture indices line up.
CSoftTexture* MakeTexture(CSoftD3DDevice* device, const SSceneTexture& source)
{
    CSoftTexture* texture = nullptr;
    if (!device->CreateTexture(source.width, source.height, ESoftFormat::A8R8G8B8, &texture))
        return nullptr;
    SSoftLockedRect locked;
    texture->LockRect(locked);
    for (uint32_t y = 0; y < source.height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * static_cast<uint32_t>(locked.pitch),
                    source.argb.data() + size_t{y} * source.width, source.width * 4);
    texture->UnlockRect();
    return texture;
}

// Primitive count for a vertex or index count. A list uses whole triples, so 7 vertices give 2
// triangles and the extra one is ignored. A strip gives n - 2 triangles and a line strip n - 1
// segments; too few vertices give 0.
uint32_t PrimitiveCount(EScenePrimitive primitive, size_t vertices)
{
    const uint32_t n = static_cast<uint32_t>(vertices);
    switch (primitive)
    {
    case EScenePrimitive::TriangleList:
        return n / 3;
    case EScenePrimitive::TriangleStrip:
        return n >= 3 ? n - 2 : 0;
    case EScenePrimitive::LineStrip:
        return n >= 2 ? n - 1 : 0;
    }
    return 0;
}

// Indexed by the EScenePrimitive value, so its order must match TriangleList, TriangleStrip,
// LineStrip.
const ESoftPrimitive kPrimitives[3] = {SOFT_PT_TRIANGLELIST, SOFT_PT_TRIANGLESTRIP, SOFT_PT_LINESTRIP};
} // namespace

// threads goes to SetWorkerThreads. The result holds width * height pixels, or is empty if the
// device or the readback surface can't be made or the front buffer can't be read.
std::vector<uint32_t> DrawSceneOnDevice(const SRenderScene& scene, uint32_t threads)
{
    std::vector<uint32_t> frame;
    CSoftD3D* d3d = CSoftD3D::Create(CSoftD3D::GetDefaultProfile());
    SSoftPresentParams params;
    params.backBufferWidth = scene.width;
    params.backBufferHeight = scene.height;
    params.backBufferFormat = ESoftFormat::X8R8G8B8;
    // A depth buffer is always created, so draws that test or write depth have one; the clear
    // below sets it to 1.0.
    params.autoDepthStencil = true;
    params.depthFormat = ESoftFormat::D24X8;
    CSoftD3DDevice* device = nullptr;
    if (!d3d->CreateDevice(params, &device))
    {
        d3d->Release();
        return frame;
    }
    device->SetWorkerThreads(threads);
    device->SetVertexFormat(SOFT_FVF_SCREEN);
    std::vector<CSoftTexture*> textures;
    for (const SSceneTexture& texture : scene.textures)
        textures.push_back(MakeTexture(device, texture));

    // Clears the whole target to clearArgb and depth to 1.0 before any draw.
    device->Clear(SOFT_CLEAR_TARGET | SOFT_CLEAR_ZBUFFER, scene.clearArgb, 1.0f);
    device->BeginScene();
    for (const SSceneDraw& draw : scene.draws)
    {
        // A negative texture index means the draw uses no texture.
        ApplyDraw(device, draw, draw.texture >= 0 ? textures[static_cast<size_t>(draw.texture)] : nullptr);
        // Pixel centres lie on whole coordinates here: shift by half a pixel.
        std::vector<SSoftVertex> vertices;
        for (const SSceneVertex& v : draw.vertices)
            vertices.push_back({v.x - 0.5f, v.y - 0.5f, v.z, 1.0f, v.argb, v.u, v.v});
        const ESoftPrimitive type = kPrimitives[static_cast<int>(draw.primitive)];
        // Without indices, the count comes from the vertex count. With indices, it comes from the
        // index count, and the whole vertex array, starting at 0, is the range the indices may
        // address.
        if (draw.indices.empty())
            device->DrawPrimitiveUP(type, PrimitiveCount(draw.primitive, vertices.size()), vertices.data(),
                                    sizeof(SSoftVertex));
        else
            device->DrawIndexedPrimitiveUP(type, 0, static_cast<uint32_t>(vertices.size()),
                                           PrimitiveCount(draw.primitive, draw.indices.size()), draw.indices.data(),
                                           vertices.data(), sizeof(SSoftVertex));
    }
    device->EndScene();
    // Without a window, Present keeps the finished frame as the front buffer, which is what is
    // read below.
    device->Present();

    CSoftSurface* surface = nullptr;
    if (device->CreateImageSurface(scene.width, scene.height, ESoftFormat::A8R8G8B8, &surface))
    {
        if (device->GetFrontBuffer(surface))
            frame.assign(surface->GetPixels(), surface->GetPixels() + size_t{scene.width} * scene.height);
        surface->Release();
    }
    // Unbinds the texture before the scene's references are released, then releases the device
    // before the adapter that made it.
    device->SetTexture(0, nullptr);
    for (CSoftTexture* texture : textures)
        if (texture != nullptr)
            texture->Release();
    device->Release();
    d3d->Release();
    return frame;
}
