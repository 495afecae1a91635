// The program tests' golden pictures (PNG) as they are read back for a comparison.

#include "tests/support/PngImage.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;
    if (!DecodeImagePng(std::string(reinterpret_cast<const char*>(data), size), width, height, argb))
        return 0;
    if (width == 0 || height == 0 || argb.size() != size_t{width} * height)
        std::abort();
    for (uint32_t pixel : argb)
        if ((pixel >> 24) != 0xFF)
            std::abort(); // the pictures are opaque
    return 0;
}
