#include "platform/d3d8/SoftSdl.h"

#include "core/CpuInfo.h"
#include "platform/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TESS_GATHER_AVX2 1
#define TESS_AVX2        __attribute__((target("avx2")))
#include <immintrin.h>
#endif

bool GetSdlDesktopMode(SSoftDisplayMode& mode)
{
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return false;
    mode.width = static_cast<uint32_t>(desktop.w);
    mode.height = static_cast<uint32_t>(desktop.h);
    mode.refreshRate = static_cast<uint32_t>(desktop.refresh_rate);
    switch (desktop.format)
    {
    case SDL_PIXELFORMAT_RGB565:
        mode.format = ESoftFormat::R5G6B5;
        break;
    case SDL_PIXELFORMAT_RGB555:
        mode.format = ESoftFormat::X1R5G5B5;
        break;
    case SDL_PIXELFORMAT_ARGB1555:
        mode.format = ESoftFormat::A1R5G5B5;
        break;
    case SDL_PIXELFORMAT_ARGB8888:
        mode.format = ESoftFormat::A8R8G8B8;
        break;
    default:
    {
        const int bits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
        if (bits == 24 && SDL_BYTESPERPIXEL(desktop.format) == 3)
            mode.format = ESoftFormat::R8G8B8;
        else if (bits <= 8)
            mode.format = ESoftFormat::P8;
        else if (bits == 16 || bits == 15)
            mode.format = ESoftFormat::R5G6B5;
        else
            mode.format = ESoftFormat::X8R8G8B8;
        break;
    }
    }
    return true;
}

bool IsSdlWindowMinimized(void* window)
{
    return window != nullptr && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_MINIMIZED) != 0;
}

namespace
{
// The window surface's format when it lays out 32-bit pixels as our 0xAARRGGBB words do
// (alpha, if any, ignored): the frame is then taken as that format and copied or
// stretched without a conversion per pixel. Else the frame is converted.
Uint32 GetFrameFormat(const SDL_Surface& screen)
{
    const SDL_PixelFormat& format = *screen.format;
    if (format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000u && format.Gmask == 0x0000FF00u &&
        format.Bmask == 0x000000FFu)
        return format.format;
    return SDL_PIXELFORMAT_ARGB8888;
}

// The bars around the letterbox, black.
void FillBars(SDL_Surface& screen, const SDL_Rect& box)
{
    const Uint32 black = SDL_MapRGB(screen.format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, screen.w, box.y},
        {0, box.y + box.h, screen.w, screen.h - box.y - box.h},
        {0, box.y, box.x, box.h},
        {box.x + box.w, box.y, screen.w - box.x - box.w, box.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(&screen, &bar, black);
}
// Nearest-pixel scaling of 32-bit pixels into the screen's box, both in the same format.
// Each screen column takes the frame column under its centre, found once for the frame;
// screen rows that take the same frame row (every other one or so when scaling up) copy
// the row just made.
// Its reads stay inside the frame and its writes inside the box, which lies inside the
// screen (checked by the caller): a sanitizer's check of each of the ~800,000 pixels a
// frame (a third of a letterboxed game's time) more than doubled the sanitized programs'.
// The column table is read through a plain pointer: the vector's own indexing, left out
// of line in a sanitized build, was another call per pixel.
#if defined(__clang__)
#define TESS_UNCHECKED_COPY __attribute__((no_sanitize("address", "undefined"), no_sanitize("coverage")))
#else
#define TESS_UNCHECKED_COPY __attribute__((no_sanitize("address", "undefined")))
#endif
// One row: each of COUNT pixels from the frame row's column in the table.
TESS_UNCHECKED_COPY
void GatherRow(uint32_t* out, const uint32_t* in, const uint32_t* columns, int count, int /*width*/)
{
    for (int x = 0; x < count; ++x)
        out[x] = in[columns[x]];
}
#if TESS_GATHER_AVX2
// The same, eight pixels a step (the columns lie below 2^31: frame widths are small). Where
// eight screen columns take frame columns less than eight apart (scaling up), they come from
// one load of the eight frame pixels from the first, put in place by one permutation: the
// processor's gather fetches pixel by pixel, and was most of a scaled frame's copy.
TESS_UNCHECKED_COPY TESS_AVX2 void GatherRowAvx2(uint32_t* out, const uint32_t* in, const uint32_t* columns, int count,
                                                 int width)
{
    int x = 0;
    for (; x + 8 <= count; x += 8)
    {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
        const uint32_t first = columns[x];
        __m256i pixels;
        if (columns[x + 7] - first < 8 && first + 8 <= static_cast<uint32_t>(width))
        {
            const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + first));
            pixels =
                _mm256_permutevar8x32_epi32(eight, _mm256_sub_epi32(at, _mm256_set1_epi32(static_cast<int>(first))));
        }
        else
        {
            pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), at, 4);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
    }
    GatherRow(out + x, in, columns + x, count - x, width);
}
#endif

TESS_UNCHECKED_COPY
void StretchNearest(const uint32_t* pixels, int width, int height, SDL_Surface& screen, const SDL_Rect& box)
{
    std::vector<uint32_t> columnTable(static_cast<size_t>(box.w));
    uint32_t* columns = columnTable.data();
    for (int x = 0; x < box.w; ++x)
        columns[x] = static_cast<uint32_t>((int64_t(2 * x + 1) * width) / (2 * int64_t(box.w)));
    void (*gather)(uint32_t*, const uint32_t*, const uint32_t*, int, int) = GatherRow;
#if TESS_GATHER_AVX2
    if (GetCpuInfo().avx2)
        gather = GatherRowAvx2;
#endif
    uint8_t* base = static_cast<uint8_t*>(screen.pixels);
    int lastRow = -1;
    uint32_t* lastOut = nullptr;
    for (int y = 0; y < box.h; ++y)
    {
        const int row = static_cast<int>((int64_t(2 * y + 1) * height) / (2 * int64_t(box.h)));
        uint32_t* out = reinterpret_cast<uint32_t*>(base + int64_t(box.y + y) * screen.pitch) + box.x;
        if (row == lastRow)
        {
            std::memcpy(out, lastOut, static_cast<size_t>(box.w) * 4);
            continue;
        }
        const uint32_t* in = pixels + int64_t(row) * width;
        gather(out, in, columns, box.w, width);
        lastRow = row;
        lastOut = out;
    }
}

// Scales the frame into the box: by hand when the frame is taken in the screen's own
// format (SDL's general stretch was a third of a letterboxed game's processor time),
// else through SDL, which converts as it goes.
bool ScaleFrame(SDL_Surface& frame, const uint32_t* pixels, SDL_Surface& screen, const SDL_Rect& box)
{
    const bool inside = box.x >= 0 && box.y >= 0 && box.x + box.w <= screen.w && box.y + box.h <= screen.h;
    if (frame.format->format != screen.format->format || screen.format->BytesPerPixel != 4 || !inside)
    {
        SDL_Rect clipped = box; // SDL clips it in place
        return SDL_BlitScaled(&frame, nullptr, &screen, &clipped) == 0;
    }
    if (SDL_MUSTLOCK(&screen) && SDL_LockSurface(&screen) != 0)
        return false;
    StretchNearest(pixels, frame.w, frame.h, screen, box);
    if (SDL_MUSTLOCK(&screen))
        SDL_UnlockSurface(&screen);
    return true;
}
} // namespace

bool PresentToSdlWindow(void* window, const uint32_t* pixels, int width, int height)
{
    // The window surface is plain memory that SDL hands to the display (the program asks
    // SDL not to back it with OpenGL: on a machine without a graphics card that would
    // send every frame through a software OpenGL driver).
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    SDL_Surface* screen = SDL_GetWindowSurface(sdlWindow);
    if (screen == nullptr)
        return false;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                            GetFrameFormat(*screen));
    if (frame == nullptr)
        return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    bool ok;
    if (screen->w == width && screen->h == height)
    {
        ok = SDL_BlitSurface(frame, nullptr, screen, nullptr) == 0;
    }
    else
    {
        // Scale to fit, keeping the aspect; the bars are black. The same box maps the
        // mouse back to buffer pixels, so the two never differ by a pixel.
        const SLetterbox box = ComputeLetterbox(screen->w, screen->h, width, height);
        SDL_Rect rect;
        rect.w = std::max(1, box.width);
        rect.h = std::max(1, box.height);
        rect.x = box.x;
        rect.y = box.y;
        FillBars(*screen, rect);
        ok = ScaleFrame(*frame, pixels, *screen, rect);
    }
    SDL_FreeSurface(frame);
    return SDL_UpdateWindowSurface(sdlWindow) == 0 && ok;
}
