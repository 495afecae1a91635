#pragma once
// The decoder working on a picture held in memory, shared by the whole-picture decoder
// and the one that decodes a component at a time.

#include "utility/source/QelJpeg2000.h"
#include "utility/source/QelJpeg2000Quiet.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SJpeg2000Source
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    // Bytes the decoder reads in place of the picture's own.
    struct SPatch
    {
        size_t at = 0;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
    };
    SPatch patches[2];
};

struct SJpeg2000Session
{
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    SJpeg2000Source source;

    SJpeg2000Session() = default;
    SJpeg2000Session(const SJpeg2000Session&) = delete;
    SJpeg2000Session& operator=(const SJpeg2000Session&) = delete;
    ~SJpeg2000Session();
};

// Makes the decoder for the bytes (the source's patch, if any, set beforehand), asks for
// threadCount threads and reads the header. threads says how many it was granted.
bool OpenJpeg2000Session(SJpeg2000Session& session, const uint8_t* data, size_t size, int threadCount, int& threads,
                         std::string* reason);

// A decoded component of the header's size, one sample per pixel, of unsigned values of at
// most 8 bits.
bool IsPlainJpeg2000Component(const opj_image_comp_t& component, const SJpeg2000Header& header);

bool FailJpeg2000(std::string* reason, const char* text);

// Where the code stream lies: the bytes themselves, or the first code-stream box of a JP2 file.
bool FindJpeg2000CodeStream(const uint8_t* data, size_t size, const uint8_t*& stream, size_t& streamSize,
                            std::string* reason);
