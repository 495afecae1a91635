// Music and voice streams: an Ogg Vorbis file of the program folder, opened through the
// file layer and decoded block by block as the audio stream reads it, into 16-bit and
// into 8-bit samples.

#include "fuzz/FuzzSupport.h"
#include "platform/OggStreamDecoder.h"

#include <cstdint>
#include <string>

namespace
{
// The stream's block, and far more decoded samples than a seed holds: a file that
// claims hours of sound is cut short here, not played out.
constexpr uint32_t BLOCK_BYTES = 4096;
constexpr size_t DECODE_LIMIT = 8u << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("music.ogg", data, size);
    if (path.empty())
        return 0;
    for (bool eightBit : {false, true})
    {
        COggStreamDecoder decoder;
        if (!decoder.Open(path.c_str()))
            return 0;
        decoder.GetRate();
        uint8_t block[BLOCK_BYTES];
        for (size_t decoded = 0; decoded < DECODE_LIMIT;)
        {
            // The stream stops at the end (0) and at an error (below 0), as the game does.
            const long got = decoder.Read(block, BLOCK_BYTES, eightBit);
            if (got <= 0)
                break;
            decoded += static_cast<size_t>(got);
        }
    }
    return 0;
}
