#include "platform/GameWindow.h"
#include "platform/d3d8/SoftSdl.h"
#include "tests/support/EnvOverride.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
// The offscreen driver: like a display without a graphics card, SDL would back its window
// surfaces with OpenGL (Mesa's software driver) unless told not to.
class SoftPresent : public ::testing::Test
{
protected:
    void SetUp() override { m_glBefore = FindOpenGlDrivers(); }

    // The OpenGL driver libraries mapped into the process. A driver that an earlier
    // test of the same process loaded stays mapped: only a new one tells of this test.
    static std::set<std::string> FindOpenGlDrivers()
    {
        std::set<std::string> found;
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
        {
            const size_t path = line.find('/');
            for (const char* piece : {"_dri.so", "libgallium", "libGLX_mesa", "libEGL_mesa", "libLLVM"})
                if (path != std::string::npos && line.find(piece, path) != std::string::npos)
                    found.insert(line.substr(path));
        }
        return found;
    }

    bool LoadedOpenGlDriver() const
    {
        for (const std::string& driver : FindOpenGlDrivers())
            if (m_glBefore.count(driver) == 0)
                return true;
        return false;
    }

    static uint32_t Pixel(SDL_Surface* surface, int x, int y)
    {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t value;
        std::memcpy(&value, row + x * 4, 4);
        return value & 0x00FFFFFFu;
    }

    CEnvOverride m_driver{"SDL_VIDEODRIVER", "offscreen"};
    std::set<std::string> m_glBefore;
};

// Quarters of four colours; 0xAARRGGBB.
std::vector<uint32_t> MakeQuarters(int width, int height)
{
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
    return pixels;
}

TEST_F(SoftPresent, FrameOfTheWindowSizeIsCopiedAsItIs)
{
    CGameWindow window;
    ASSERT_TRUE(window.Create("present", 64, 48, false, false, nullptr, nullptr));
    std::vector<uint32_t> pixels = MakeQuarters(64, 48);
    pixels[5 * 64 + 7] = 0xFF123456u;
    ASSERT_TRUE(PresentToSdlWindow(window.GetNativeHandle(), pixels.data(), 64, 48));
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(window.GetNativeHandle()));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 64);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Pixel(surface, x, y), pixels[size_t(y) * 64 + x] & 0x00FFFFFFu) << x << ", " << y;
    EXPECT_FALSE(LoadedOpenGlDriver());
}

TEST_F(SoftPresent, LargerWindowShowsTheFrameScaledBetweenBlackBars)
{
    // 320 x 240 in 400 x 400: scaled by 1.25 to 400 x 300 from row 50, bars of 50 rows.
    CGameWindow window;
    ASSERT_TRUE(window.Create("present", 400, 400, false, false, nullptr, nullptr));
    const std::vector<uint32_t> pixels = MakeQuarters(320, 240);
    // Twice: the second frame lands on the first one's bars and picture.
    for (int frame = 0; frame < 2; ++frame)
        ASSERT_TRUE(PresentToSdlWindow(window.GetNativeHandle(), pixels.data(), 320, 240));
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(window.GetNativeHandle()));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->h, 400);
    for (int x : {0, 199, 399})
    {
        EXPECT_EQ(Pixel(surface, x, 0), 0u);
        EXPECT_EQ(Pixel(surface, x, 49), 0u);
        EXPECT_EQ(Pixel(surface, x, 350), 0u);
        EXPECT_EQ(Pixel(surface, x, 399), 0u);
    }
    // Each quarter's colour well inside its scaled area (200 x 150 pixels).
    EXPECT_EQ(Pixel(surface, 2, 52), 0xFF0000u);
    EXPECT_EQ(Pixel(surface, 190, 190), 0xFF0000u);
    EXPECT_EQ(Pixel(surface, 210, 60), 0x00FF00u);
    EXPECT_EQ(Pixel(surface, 397, 195), 0x00FF00u);
    EXPECT_EQ(Pixel(surface, 5, 210), 0x0000FFu);
    EXPECT_EQ(Pixel(surface, 195, 347), 0x0000FFu);
    EXPECT_EQ(Pixel(surface, 205, 205), 0xFFFFFFu);
    EXPECT_EQ(Pixel(surface, 398, 348), 0xFFFFFFu);
    EXPECT_FALSE(LoadedOpenGlDriver());
}
// Every screen pixel of the scaled picture takes the frame pixel under its centre; the
// box is the fit of the frame in the window (centred, the odd pixel of the bars below).
// Each frame pixel is coded with its own position.
TEST_F(SoftPresent, ScaledPictureTakesTheFramePixelUnderEachScreenPixelsCentre)
{
    struct SCase
    {
        int frameW, frameH, windowW, windowH;
        int boxY;                       // the box spans the window's width in every case
        std::vector<int> columns, rows; // the frame column and row of each box column and row
    };
    const SCase cases[] = {
        {4, 3, 8, 6, 0, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 2, 2}}, // twice the size
        {4, 2, 6, 4, 0, {0, 1, 1, 2, 3, 3}, {0, 1, 1}},                // 1.5 times, 3 rows and a bar
        {8, 6, 4, 3, 0, {1, 3, 5, 7}, {1, 3, 5}},                      // half
        {5, 5, 7, 9, 1, {0, 1, 1, 2, 3, 3, 4}, {0, 1, 1, 2, 3, 3, 4}}, // 7 / 5, bars above and below
        // 2.5 times, wider than eight columns: eight taken at once, then seven one by one
        {6, 2, 15, 5, 0, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5}, {0, 0, 1, 1, 1}},
        // 1.5 times: the first two groups of eight from eight frame pixels each, the last group
        // (frame columns 11 to 15: eight from column 11 would pass the row's end) fetched
        // column by column
        {16,
         4,
         24,
         6,
         0,
         {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 11, 11, 12, 13, 13, 14, 15, 15},
         {0, 1, 1, 2, 3, 3}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + " in " + std::to_string(c.windowW) +
                     "x" + std::to_string(c.windowH));
        CGameWindow window;
        ASSERT_TRUE(window.Create("present", c.windowW, c.windowH, false, false, nullptr, nullptr));
        std::vector<uint32_t> pixels(size_t(c.frameW) * c.frameH);
        for (int y = 0; y < c.frameH; ++y)
            for (int x = 0; x < c.frameW; ++x)
                pixels[size_t(y) * c.frameW + x] = 0xFF000000u | uint32_t(y + 1) << 8 | uint32_t(x + 1);
        ASSERT_TRUE(PresentToSdlWindow(window.GetNativeHandle(), pixels.data(), c.frameW, c.frameH));
        SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(window.GetNativeHandle()));
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->w, c.windowW);
        ASSERT_EQ(surface->h, c.windowH);
        for (int y = 0; y < c.windowH; ++y)
            for (int x = 0; x < c.windowW; ++x)
            {
                const int row = y - c.boxY;
                const bool inBox = row >= 0 && row < int(c.rows.size());
                const uint32_t expected =
                    inBox ? uint32_t(c.rows[size_t(row)] + 1) << 8 | uint32_t(c.columns[size_t(x)] + 1) : 0u;
                ASSERT_EQ(Pixel(surface, x, y), expected) << x << ", " << y;
            }
    }
}
} // namespace
