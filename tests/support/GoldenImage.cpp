/*
 * Converts pixels between 0xAARRGGBB words and the TGA byte order, encodes and decodes TGA
 * run-length packets, and compares a picture with a golden file whose extension selects TGA or
 * PNG. MatchesGoldenFile either rewrites the golden when TESS_UPDATE_GOLDENS is exactly "1", or
 * reads the golden, checks its size and compares every channel of every pixel against the
 * tolerance. On a missing golden, a size mismatch or differing pixels, it writes the picture into
 * the working directory as <stem>.actual<ext>. Both writers go through ReplaceFileBytes, so a file
 * is replaced by renaming a temporary copy over it.
 */
#include "tests/support/GoldenImage.h"

#include "tests/support/PngImage.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Each group of four bytes becomes one pixel, with the first byte lowest: bytes 10 20 30 40 give
// 0x40302010. Bytes left over after the last full group are dropped by the division.
std::vector<uint32_t> ArgbFromBgraBytes(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> argb(bytes.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = uint32_t{bytes[i * 4]} | uint32_t{bytes[i * 4 + 1]} << 8 | uint32_t{bytes[i * 4 + 2]} << 16 |
                  uint32_t{bytes[i * 4 + 3]} << 24;
    return argb;
}

namespace
{
// Appends the pixel lowest byte first, so 0xAARRGGBB goes out as blue, green, red, alpha.
void PushPixel(std::string& bytes, uint32_t pixel)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((pixel >> shift) & 0xFF));
}

// Run-length packets of one row: a run of equal pixels (up to 128) as a count byte with
// the top bit set and one pixel, other pixels in raw packets of up to 128.
void EncodeRow(std::string& bytes, const uint32_t* row, uint32_t width)
{
    uint32_t x = 0;
    while (x < width)
    {
        uint32_t run = 1;
        // Counts the equal pixels that follow x, capped at 128 and at the row's end. For the row A
        // A A B, the run is 3, giving header 0x82 and A; B then goes alone into a raw packet.
        while (x + run < width && run < 128 && row[x + run] == row[x])
            ++run;
        if (run > 1)
        {
            bytes.push_back(static_cast<char>(0x80 | (run - 1)));
            PushPixel(bytes, row[x]);
            x += run;
            continue;
        }
        uint32_t raw = 1;
        // A raw packet grows while each next pixel differs from the one after it, so it stops
        // before a pair that can start a run, and it always takes the row's last pixel. For A B C
        // C, the raw packet holds A B, and C C becomes a run.
        while (x + raw < width && raw < 128 && (x + raw + 1 >= width || row[x + raw] != row[x + raw + 1]))
            ++raw;
        // With the top bit clear, the header holds the count minus one, so 1 to 128 pixels fit.
        bytes.push_back(static_cast<char>(raw - 1));
        for (uint32_t i = 0; i < raw; ++i)
            PushPixel(bytes, row[x + i]);
        x += raw;
    }
}

// Fills the buffer exactly from TGA packets. The low seven header bits give 1 to 128 pixels, and a
// set top bit repeats one stored pixel that many times. It returns false when a packet would
// overrun the buffer or the stream ends early.
bool DecodeRunLength(std::ifstream& in, std::vector<unsigned char>& bytes)
{
    size_t at = 0;
    while (at < bytes.size())
    {
        char header = 0;
        unsigned char pixel[4];
        if (!in.get(header))
            return false;
        const size_t count = (static_cast<unsigned char>(header) & 0x7F) + 1u;
        if (at + count * 4 > bytes.size())
            return false;
        const bool run = (static_cast<unsigned char>(header) & 0x80) != 0;
        for (size_t i = 0; i < count; ++i)
        {
            // A run packet reads its pixel only at i == 0 and copies the same four bytes for each
            // repetition.
            if ((!run || i == 0) && !in.read(reinterpret_cast<char*>(pixel), 4))
                return false;
            std::copy(pixel, pixel + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
            at += 4;
        }
    }
    return true;
}
} // namespace

// Refuses a pixel count other than width times height, and sides too large for the 16-bit header
// fields, then returns whether the file could be replaced.
bool WriteImageTga(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    if (argb.size() != size_t{width} * height || width > 0xFFFF || height > 0xFFFF)
        return false;
    // The 18-byte header has no ID field and no colour map, and stores width and height low byte
    // first.
    std::string bytes(18, '\0');
    bytes[2] = 10; // true colour, run-length
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28; // top-left origin, 8 alpha bits
    // Rows are written top first, matching the top-left origin bit set above.
    for (uint32_t y = 0; y < height; ++y)
        EncodeRow(bytes, argb.data() + size_t{y} * width, width);
    return ReplaceFileBytes(path, bytes);
}

// Accepts only 32-bit true-colour TGA, plain or run-length, with no ID field, no colour map and a
// top-left origin; a bottom-left origin makes it return false.
bool ReadImageTga(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& argb)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[18];
    if (!in.read(reinterpret_cast<char*>(header), 18))
        return false;
    const bool runLength = header[2] == 10;
    if (header[0] != 0 || header[1] != 0 || (header[2] != 2 && !runLength) || header[16] != 32 ||
        (header[17] & 0x30) != 0x20)
        return false;
    width = header[12] | (header[13] << 8);
    height = header[14] | (header[15] << 8);
    // The sides come from the header alone, so a file shorter than they claim fails in the read or
    // decode below.
    std::vector<unsigned char> bytes(size_t{width} * height * 4);
    if (runLength ? !DecodeRunLength(in, bytes)
                  : !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return false;
    argb.resize(size_t{width} * height);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = bytes[i * 4] | (bytes[i * 4 + 1] << 8) | (bytes[i * 4 + 2] << 16) |
                  (static_cast<uint32_t>(bytes[i * 4 + 3]) << 24);
    return true;
}

namespace
{
// Only a lower-case ".png" after at least one other character counts as PNG; every other path is
// treated as TGA.
bool IsPng(const std::string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

bool WriteImage(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    return IsPng(path) ? WriteImagePng(path, width, height, argb) : WriteImageTga(path, width, height, argb);
}

bool ReadImage(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& argb)
{
    return IsPng(path) ? ReadImagePng(path, width, height, argb) : ReadImageTga(path, width, height, argb);
}
} // namespace

::testing::AssertionResult MatchesGolden(const std::string& folder, const std::string& name, uint32_t width,
                                         uint32_t height, const std::vector<uint32_t>& argb, int tolerance)
{
    // The golden lives in the source tree, not the build tree, and is always a TGA here.
    return MatchesGoldenFile(std::string(TestSourceDir()) + "/tests/" + folder + "/golden/" + name + ".tga", width,
                             height, argb, tolerance);
}

::testing::AssertionResult MatchesGoldenFile(const std::string& goldenPath, uint32_t width, uint32_t height,
                                             std::vector<uint32_t> argb, int tolerance)
{
    const std::filesystem::path golden(goldenPath);
    const std::string name = golden.stem().string();
    // A PNG golden holds no alpha: the picture's is not compared.
    if (IsPng(goldenPath))
        for (uint32_t& pixel : argb)
            pixel |= 0xFF000000u;
    // Update mode accepts only the exact value "1". It writes the picture and reports success
    // without comparing.
    const char* update = std::getenv("TESS_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1")
    {
        if (!WriteImage(goldenPath, width, height, argb))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess() << "rewrote " << goldenPath;
    }
    uint32_t goldenWidth = 0;
    uint32_t goldenHeight = 0;
    std::vector<uint32_t> expected;
    // Only the stem and extension are kept, so the copy lands in the working directory rather than
    // beside the golden: golden/shot.png gives shot.actual.png.
    const std::string actualPath = name + ".actual" + golden.extension().string();
    if (!ReadImage(goldenPath, goldenWidth, goldenHeight, expected))
    {
        // The write's result is ignored, so the failure is reported whether or not the copy could
        // be saved.
        WriteImage(actualPath, width, height, argb);
        return ::testing::AssertionFailure() << "no golden image " << goldenPath << "; wrote " << actualPath;
    }
    if (goldenWidth != width || goldenHeight != height)
    {
        WriteImage(actualPath, width, height, argb);
        return ::testing::AssertionFailure() << name << ": size " << width << "x" << height << ", golden "
                                             << goldenWidth << "x" << goldenHeight << "; wrote " << actualPath;
    }
    size_t differing = 0;
    size_t first = 0;
    // A pixel counts once, at the first channel (alpha included) that differs by more than the
    // tolerance, and first keeps the earliest such index.
    for (size_t i = 0; i < argb.size(); ++i)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = static_cast<int>((argb[i] >> shift) & 0xFF);
            const int b = static_cast<int>((expected[i] >> shift) & 0xFF);
            if (std::abs(a - b) > tolerance)
            {
                if (differing++ == 0)
                    first = i;
                break;
            }
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    WriteImage(actualPath, width, height, argb);
    char pixel[64];
    std::snprintf(pixel, sizeof(pixel), "%08X, golden %08X", argb[first], expected[first]);
    // The index becomes a column and row through the width: index 130 in a 64-wide picture is (2,
    // 2).
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, first at (" << first % width
                                         << ", " << first / width << "): " << pixel << "; wrote " << actualPath;
}
