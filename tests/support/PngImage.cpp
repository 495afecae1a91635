/*
 * Writes and reads one narrow PNG form: 8-bit RGB, no interlace, filter byte zero on every row,
 * and zlib compression into a single IDAT chunk. Writing builds the rows from 0xAARRGGBB pixels,
 * compresses them at level 9, and wraps them in signature, IHDR, IDAT and IEND chunks, each with a
 * CRC-32. Reading walks the chunks, joins the IDAT bodies, inflates them into a buffer of the
 * exact picture size, and rebuilds opaque pixels. ReplaceFileBytes, also used by the TGA writer,
 * writes <path>.tmp and then renames it over the target.
 */
#include "tests/support/PngImage.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace
{
const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
constexpr size_t SIGNATURE_SIZE = 8;
// The largest side accepted by both the writer and the reader.
constexpr uint32_t MAX_SIDE = 0x4000;
constexpr size_t MAX_INFLATION = 1032;

// Big-endian, as PNG stores chunk lengths, sizes and CRCs.
void PushU32(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t ReadU32(const std::string& bytes, size_t at)
{
    return uint32_t{static_cast<unsigned char>(bytes[at])} << 24 |
           uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16 |
           uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8 |
           uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// A chunk is its body length, the four-letter kind, the body, and a CRC-32 over the kind and body
// but not the length.
void PushChunk(std::string& out, const char* kind, const std::string& body)
{
    PushU32(out, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(kind, 4) + body;
    out += typed;
    PushU32(out, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}
} // namespace

// The inner block closes the stream before the rename. A failed write returns before the rename,
// so the target keeps its old bytes.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool WriteImagePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    // Zero sides are refused here, which the TGA writer allows.
    if (argb.size() != size_t{width} * height || width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
        return false;
    std::string raw;
    // Each row is a filter byte plus three bytes per pixel: a width of 10 gives 31 bytes a row.
    raw.reserve((size_t{width} * 3 + 1) * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        raw.push_back('\0'); // no filter
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = argb[size_t{y} * width + x];
            raw.push_back(static_cast<char>((pixel >> 16) & 0xFF));
            raw.push_back(static_cast<char>((pixel >> 8) & 0xFF));
            raw.push_back(static_cast<char>(pixel & 0xFF));
        }
    }
    // compressBound leaves room for the worst case; compress2 lowers packedSize to the real
    // length, which the resize then keeps.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    PushU32(header, width);
    PushU32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // depth 8, RGB, no interlace
    std::string out(SIGNATURE, SIGNATURE_SIZE);
    PushChunk(out, "IHDR", header);
    PushChunk(out, "IDAT", packed);
    PushChunk(out, "IEND", std::string());
    return ReplaceFileBytes(path, out);
}

bool ReadImagePng(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& argb)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, which the decoder refuses at the
    // signature check.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodeImagePng(bytes, width, height, argb);
}

bool DecodeImagePng(const std::string& bytes, uint32_t& width, uint32_t& height, std::vector<uint32_t>& argb)
{
    if (bytes.size() < SIGNATURE_SIZE || bytes.compare(0, SIGNATURE_SIZE, SIGNATURE, SIGNATURE_SIZE) != 0)
        return false;
    std::string packed;
    bool header = false;
    // Each chunk needs 12 bytes of length, kind and CRC around its body. Trailing bytes too short
    // for a chunk are ignored, CRCs are not checked, and kinds other than IHDR and IDAT are
    // skipped.
    for (size_t at = SIGNATURE_SIZE; at + 12 <= bytes.size();)
    {
        const uint32_t length = ReadU32(bytes, at);
        // The length is compared with what remains after the 12 fixed bytes; written as a
        // subtraction, a length near 2^32 cannot wrap the sum.
        if (length > bytes.size() - at - 12)
            return false;
        const std::string kind = bytes.substr(at + 4, 4);
        const std::string body = bytes.substr(at + 8, length);
        if (kind == "IHDR")
        {
            if (length != 13 || body.compare(8, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0)
                return false;
            width = ReadU32(body, 0);
            height = ReadU32(body, 4);
            // A later IHDR replaces the sides and validity from an earlier one.
            header = width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
        }
        else if (kind == "IDAT")
            packed += body;
        at += 12 + length;
    }
    if (!header)
        return false;
    const size_t stride = size_t{width} * 3 + 1;
    // Deflate makes at most 1032 bytes of each byte it reads: a stream too short for the
    // picture is refused before its rows are made room for.
    if (stride * height / MAX_INFLATION > packed.size())
        return false;
    std::string raw(stride * height, '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The stream must inflate to exactly the rows' size: a shorter result fails on rawSize, and a
    // longer one fails because uncompress reports a full buffer.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    argb.resize(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        const unsigned char* row = reinterpret_cast<const unsigned char*>(raw.data()) + y * stride;
        // Any other filter type fails the whole read, leaving argb resized and only partly filled.
        if (row[0] != 0)
            return false;
        for (uint32_t x = 0; x < width; ++x)
            argb[size_t{y} * width + x] =
                0xFF000000u | uint32_t{row[1 + x * 3]} << 16 | uint32_t{row[2 + x * 3]} << 8 | row[3 + x * 3];
    }
    return true;
}
