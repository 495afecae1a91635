// Speed of the software 3D device on a busy frame of the game's kind at 800 x 600: a
// full-screen textured backdrop, 2000 alpha-blended, vertex-coloured, linearly filtered
// 32 x 32 sprites and 1500 text-sized quads, drawn in batches of at most 1020 vertices in
// the renderer's states (depth test off, sprites alpha tested above 0.1). Runs the SSE2 span
// loops and the fastest ones this processor has (AVX2 where it can), each on one thread and
// on every hardware thread, in turn for a number of rounds, and prints the median
// milliseconds per frame of each and whether every run drew the same frame. The number of
// sprites sets the amount of work, to show how the time grows with it; `loops` keeps one kind
// of span loop (sse2, or best: AVX2 where the processor has it), for a profile of it alone.
//
//   bench_device_scene [frames [threads [rounds [sprites [loops]]]]]   (threads 0: every hardware thread)

#include "benchmarks/BusyScene.h"
#include "core/CpuInfo.h"
#include "platform/d3d8/SoftD3DDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
// Times the software device drawing one busy frame under several span-loop and thread settings.
// Each Run builds its own device, textures and one shared vertex buffer, draws three untimed
// frames and then the timed ones, and hashes the presented frame. main runs every setting once per
// round, in turn, and reports medians across rounds along with whether every hash matched.
// DrawBatches refills the one buffer for every batch, so the buffer's capacity bounds each batch,
// and drawFrame sets its texture and render states before each group of draws.
constexpr uint32_t kWidth = busy::WIDTH;
constexpr uint32_t kHeight = busy::HEIGHT;
constexpr uint32_t kGlyphs = busy::GLYPHS;
constexpr uint32_t kBatchVertices = busy::BATCH_VERTICES;

// Makes a square 32-bit texture filled with busy::Texel of the given kind, or nullptr when
// creation fails; each row is found by the lock's pitch rather than size * 4, so the pixels land
// right whatever row padding the device uses.
CSoftTexture* MakeTexture(CSoftD3DDevice* device, uint32_t size, uint32_t kind)
{
    CSoftTexture* texture = nullptr;
    if (!device->CreateTexture(size, size, ESoftFormat::A8R8G8B8, &texture))
        return nullptr;
    SSoftLockedRect locked;
    texture->LockRect(locked);
    for (uint32_t y = 0; y < size; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < size; ++x)
            row[x] = busy::Texel(kind, x, y);
    }
    texture->UnlockRect();
    return texture;
}

using SScene = busy::SScene<SSoftVertex>;

SScene MakeScene(uint32_t sprites)
{
    return busy::MakeScene<SSoftVertex>(-0.5f, true, sprites);
}

void DrawBatches(CSoftD3DDevice* device, CSoftVertexBuffer* buffer, const std::vector<SSoftVertex>& vertices)
{
    // Rounded down to a multiple of six so count / 3 drops no vertex and no pair of triangles is
    // split across batches, e.g. 1024 would give 1020; it never exceeds kBatchVertices, the
    // buffer's capacity.
    const uint32_t perBatch = kBatchVertices / 6 * 6;
    // An empty list draws nothing; the last batch takes the remainder, e.g. 2496 vertices at 1020
    // a batch go as 1020, 1020 and 456.
    for (size_t first = 0; first < vertices.size(); first += perBatch)
    {
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(perBatch, vertices.size() - first));
        void* data = nullptr;
        // Each batch overwrites the one buffer from its start, which is why DrawPrimitive always
        // begins at vertex 0.
        buffer->Lock(&data);
        std::memcpy(data, vertices.data() + first, count * sizeof(SSoftVertex));
        buffer->Unlock();
        device->SetStreamSource(buffer, sizeof(SSoftVertex));
        device->DrawPrimitive(SOFT_PT_TRIANGLELIST, 0, count / 3);
    }
}

struct SResult
{
    double msPerFrame;    // median wall time
    double cpuMsPerFrame; // processor time of all the drawing threads, mean
    uint64_t checksum;
};

// Processor time of the whole process in milliseconds, so the device's worker threads count along
// with the main thread; the difference of two readings is the time spent between them.
double ProcessCpuMs()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Returns the median wall time per frame, the mean processor time per frame and a hash of the last
// presented frame, then releases everything it made, so each call sets up its own device.
SResult Run(uint32_t threads, ESpanLoops loops, int frames, uint32_t sprites)
{
    SSoftAdapterProfile profile = CSoftD3D::GetDefaultProfile();
    CSoftD3D* d3d = CSoftD3D::Create(profile);
    SSoftPresentParams params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    params.backBufferFormat = ESoftFormat::X8R8G8B8;
    params.autoDepthStencil = true;
    params.depthFormat = ESoftFormat::D16;
    CSoftD3DDevice* device = nullptr;
    if (!d3d->CreateDevice(params, &device))
    {
        std::fprintf(stderr, "device creation failed\n");
        std::exit(1);
    }
    // main passes 1 or its full thread count here, never 0.
    device->SetWorkerThreads(threads);
    device->SetSpanLoops(loops);
    device->SetVertexFormat(SOFT_FVF_SCREEN);
    // Kind 0 fills the backdrop, kinds 1 to 4 the four sprite textures and kind 5 the font,
    // matching scene.backdrop, scene.sprites[0..3] and scene.glyphs in drawFrame.
    CSoftTexture* backdrop = MakeTexture(device, 256, 0);
    CSoftTexture* spriteTextures[4];
    for (uint32_t i = 0; i < 4; ++i)
        spriteTextures[i] = MakeTexture(device, 64, i + 1);
    CSoftTexture* font = MakeTexture(device, 128, 5);
    CSoftVertexBuffer* buffer = nullptr;
    device->CreateVertexBuffer(kBatchVertices * sizeof(SSoftVertex), &buffer);
    const SScene scene = MakeScene(sprites);

    // Blending and alpha test are switched off again before the backdrop in every frame, since the
    // previous frame left them on; the backdrop goes down opaque, then sprites and glyphs are
    // blended over it.
    auto drawFrame = [&] {
        device->Clear(SOFT_CLEAR_TARGET | SOFT_CLEAR_ZBUFFER, 0xFF000000, 1.0f);
        device->BeginScene();
        device->SetTextureStageState(0, SOFT_TSS_MINFILTER, SOFT_TEXF_LINEAR);
        device->SetTextureStageState(0, SOFT_TSS_MAGFILTER, SOFT_TEXF_LINEAR);
        device->SetTextureStageState(0, SOFT_TSS_ALPHAOP, SOFT_TOP_MODULATE);
        device->SetTextureStageState(0, SOFT_TSS_ADDRESSU, SOFT_TADDRESS_CLAMP);
        device->SetTextureStageState(0, SOFT_TSS_ADDRESSV, SOFT_TADDRESS_CLAMP);
        device->SetRenderState(SOFT_RS_ZENABLE, 0);
        device->SetRenderState(SOFT_RS_ALPHABLENDENABLE, 0);
        device->SetRenderState(SOFT_RS_ALPHATESTENABLE, 0);
        device->SetTexture(0, backdrop);
        DrawBatches(device, buffer, scene.backdrop);
        device->SetRenderState(SOFT_RS_ALPHABLENDENABLE, 1);
        device->SetRenderState(SOFT_RS_SRCBLEND, SOFT_BLEND_SRCALPHA);
        device->SetRenderState(SOFT_RS_DESTBLEND, SOFT_BLEND_INVSRCALPHA);
        device->SetRenderState(SOFT_RS_ALPHATESTENABLE, 1);
        device->SetRenderState(SOFT_RS_ALPHAFUNC, SOFT_CMP_GREATER);
        // 26 of 255 is about 0.1, so with SOFT_CMP_GREATER texels at or below that alpha are
        // dropped before blending.
        device->SetRenderState(SOFT_RS_ALPHAREF, 26);
        for (uint32_t i = 0; i < 4; ++i)
        {
            device->SetTexture(0, spriteTextures[i]);
            DrawBatches(device, buffer, scene.sprites[i]);
        }
        device->SetTexture(0, font);
        DrawBatches(device, buffer, scene.glyphs);
        device->EndScene();
        device->Present();
    };

    // Three frames are drawn and not timed, so first-use costs stay out of the figures.
    for (int i = 0; i < 3; ++i)
        drawFrame();
    std::vector<double> times;
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < frames; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        drawFrame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // A mean: total process time over the timed frames divided by frames, unlike the wall times,
    // which are sorted for a median.
    const double cpuMs = (ProcessCpuMs() - cpuStart) / frames;
    std::sort(times.begin(), times.end());

    // The median is the element at size / 2, e.g. the 21st of 40 sorted times; the checksum starts
    // from a fixed seed and each pixel is xored in then multiplied, so it depends on every pixel
    // and on their order.
    SResult result{times[times.size() / 2], cpuMs, 1469598103934665603ull};
    CSoftSurface* surface = nullptr;
    // The presented frame is copied from the front buffer into a separate 32-bit surface and
    // hashed pixel by pixel.
    device->CreateImageSurface(kWidth, kHeight, ESoftFormat::A8R8G8B8, &surface);
    device->GetFrontBuffer(surface);
    for (size_t i = 0; i < size_t{kWidth} * kHeight; ++i)
        result.checksum = (result.checksum ^ surface->GetPixels()[i]) * 1099511628211ull;
    surface->Release();

    // The texture and buffer are unbound from the device before they are released.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(nullptr, 0);
    buffer->Release();
    font->Release();
    for (CSoftTexture* texture : spriteTextures)
        texture->Release();
    backdrop->Release();
    device->Release();
    d3d->Release();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    // Missing or non-numeric arguments fall back: frames and rounds to at least 1, a negative
    // thread or sprite count to 0; threads 0 then means every hardware thread, and a
    // hardware_concurrency of 0 still gives 1.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const uint32_t threads = argc > 2 ? static_cast<uint32_t>(std::max(0, std::atoi(argv[2]))) : 0;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const uint32_t sprites = argc > 4 ? static_cast<uint32_t>(std::max(0, std::atoi(argv[4]))) : busy::SPRITES;
    const char* only = argc > 5 ? argv[5] : "";
    const bool avx2 = GetCpuInfo().avx2;
    const uint32_t all = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
    std::printf("device_scene: %ux%u, backdrop + %u sprites 32x32 + %u glyph quads, %d frames a run, medians of "
                "%d rounds in turn; this processor %s AVX2\n",
                kWidth, kHeight, sprites, kGlyphs, frames, rounds, avx2 ? "has" : "has no");
    struct SConfig
    {
        const char* loops;
        ESpanLoops kind;
        uint32_t threads;
        std::vector<double> ms;
        std::vector<double> cpuMs;
    };
    std::vector<SConfig> configs;
    // "best" drops the SSE2 rows only where AVX2 exists, so a processor without it still measures
    // something; "sse2" drops the AVX2 rows; any other text keeps all four. With threads 1 both
    // rows of a kind run the same setting.
    if (std::strcmp(only, "best") != 0 || !avx2)
    {
        configs.push_back({"SSE2", ESpanLoops::Sse2, 1, {}, {}});
        configs.push_back({"SSE2", ESpanLoops::Sse2, all, {}, {}});
    }
    if (avx2 && std::strcmp(only, "sse2") != 0)
    {
        configs.push_back({"AVX2", ESpanLoops::Best, 1, {}, {}});
        configs.push_back({"AVX2", ESpanLoops::Best, all, {}, {}});
    }
    uint64_t checksum = 0;
    bool same = true;
    // Each round runs every setting once in turn, so slow drift in the machine's speed falls on
    // all of them alike rather than on one.
    for (int round = 0; round < rounds; ++round)
        for (SConfig& config : configs)
        {
            const SResult result = Run(config.threads, config.kind, frames, sprites);
            config.ms.push_back(result.msPerFrame);
            config.cpuMs.push_back(result.cpuMsPerFrame);
            // The first run's checksum is the reference; any run that differs clears same, which
            // also makes the exit status 1.
            if (checksum == 0)
                checksum = result.checksum;
            same = same && result.checksum == checksum;
        }
    for (SConfig& config : configs)
    {
        // Median across rounds, e.g. the second of three sorted values.
        std::sort(config.ms.begin(), config.ms.end());
        std::sort(config.cpuMs.begin(), config.cpuMs.end());
        std::printf("  %s loops, %2u thread(s): %7.2f ms per frame, %7.2f ms of processor time\n", config.loops,
                    config.threads, config.ms[config.ms.size() / 2], config.cpuMs[config.cpuMs.size() / 2]);
    }
    std::printf("frame checksum %016llx: %s\n", static_cast<unsigned long long>(checksum),
                same ? "the same in every run" : "DIFFERENT between runs");
    return same ? 0 : 1;
}
