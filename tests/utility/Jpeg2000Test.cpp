/*
 * Tests lossless JPEG 2000 encoding and two decode paths on pseudo-random pictures. A
 * parameterised round trip encodes a picture, checks DetectJpeg2000's verdict and decodes back to
 * the exact source. Other tests cover detection by leading bytes and refusal of truncated,
 * scrambled or empty input. The component-wise decoder must fill a caller buffer of 3 or 4 bytes
 * per pixel with exactly the source's bytes, give the same pixels with threads, and decline
 * streams it cannot reproduce. On damaged data it must either fail or match the whole decode.
 */
#include "tests/support/Jpeg2000Streams.h"
#include "utility/source/QelJpeg2000.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
// Random bytes: the colour differences of the colour transform take their whole range.
std::vector<uint8_t> MakePicture(uint32_t width, uint32_t height, uint32_t seed)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    uint32_t state = seed;
    for (uint8_t& byte : pixels)
    {
        // A linear congruential step. Bits 16 to 23 of the state become each byte, so a given seed
        // always yields the same picture.
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return pixels;
}

struct SRoundTrip
{
    uint32_t width, height;
    bool alpha, jp2;
};

class Jpeg2000RoundTrip : public ::testing::TestWithParam<SRoundTrip>
{
};

TEST_P(Jpeg2000RoundTrip, DecodesToTheEncodedPixelsExactly)
{
    const SRoundTrip& c = GetParam();
    // The seed is derived from the size, so each parameter set gets its own picture.
    std::vector<uint8_t> source = MakePicture(c.width, c.height, c.width * 31 + c.height);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(EncodeJpeg2000(source.data(), c.width, c.height, c.alpha, c.jp2, encoded));
    // JP2 output must be recognised as a JP2 file and raw output as a code stream.
    EXPECT_EQ(DetectJpeg2000(encoded.data(), encoded.size()),
              c.jp2 ? EJpeg2000Kind::Jp2File : EJpeg2000Kind::CodeStream);

    SDecodedImage image;
    ASSERT_TRUE(DecodeJpeg2000(encoded.data(), encoded.size(), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.componentCount, c.alpha ? 4u : 3u);
    // Without alpha the decoder gives 255 in every fourth byte, so the source is patched to match
    // before the exact comparison.
    if (!c.alpha)
        for (size_t i = 3; i < source.size(); i += 4)
            source[i] = 255;
    EXPECT_TRUE(image.pixels == source);
}

// The sizes include 1 x 1 and odd sides such as 5 x 3 and 37 x 19, across both containers and with
// and without alpha.
INSTANTIATE_TEST_SUITE_P(Sizes, Jpeg2000RoundTrip,
                         ::testing::Values(SRoundTrip{1, 1, true, true}, SRoundTrip{5, 3, false, false},
                                           SRoundTrip{37, 19, true, false}, SRoundTrip{64, 64, false, true},
                                           SRoundTrip{128, 32, true, true}));

TEST(Jpeg2000, DetectsContainerByFirstBytes)
{
    // The JP2 signature box is 12 bytes, so 11 are not enough. A code stream is recognised from
    // its first 4 bytes, so 3 are not enough.
    const uint8_t jp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    const uint8_t j2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
    const uint8_t other[12] = {'S', 'P', 'R', 5};
    EXPECT_EQ(DetectJpeg2000(jp2, sizeof(jp2)), EJpeg2000Kind::Jp2File);
    EXPECT_EQ(DetectJpeg2000(j2k, sizeof(j2k)), EJpeg2000Kind::CodeStream);
    EXPECT_EQ(DetectJpeg2000(jp2, 11), EJpeg2000Kind::None);
    EXPECT_EQ(DetectJpeg2000(j2k, 3), EJpeg2000Kind::None);
    // The zero-filled tail doesn't make this 12-byte buffer look like either kind.
    EXPECT_EQ(DetectJpeg2000(other, sizeof(other)), EJpeg2000Kind::None);
    EXPECT_EQ(DetectJpeg2000(nullptr, 0), EJpeg2000Kind::None);
}

TEST(Jpeg2000, BrokenDataIsRefusedWithoutCrash)
{
    std::vector<uint8_t> source = MakePicture(32, 32, 7);
    for (bool jp2 : {true, false})
    {
        std::vector<uint8_t> encoded;
        ASSERT_TRUE(EncodeJpeg2000(source.data(), 32, 32, true, jp2, encoded));
        SDecodedImage image;
        // Cut short at a spread of lengths, header included.
        for (size_t length : {size_t(4), size_t(12), size_t(40), encoded.size() / 4, encoded.size() / 2})
        {
            // Lengths of 4, 12 and 40 cut inside the container or marker header; a quarter and a
            // half cut the coded data. Each failure must also leave image.pixels empty.
            EXPECT_FALSE(DecodeJpeg2000(encoded.data(), length, image)) << "length " << length;
            EXPECT_TRUE(image.pixels.empty());
        }
        // Scrambled bodies must fail or decode to a well-formed picture, never crash.
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            std::vector<uint8_t> damaged = encoded;
            // Seeding rand with the loop counter makes each damaged stream repeatable.
            std::srand(seed);
            // Eight bytes at positions 20 and beyond are flipped with 0x5A, so the leading
            // signature stays intact and the decoder gets past detection. The image is reused
            // across seeds, so only the size relation is checked after a success.
            for (int i = 0; i < 8; ++i)
                damaged[20 + static_cast<size_t>(std::rand()) % (damaged.size() - 20)] ^= 0x5A;
            if (DecodeJpeg2000(damaged.data(), damaged.size(), image))
            {
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
            }
        }
    }
}

TEST(Jpeg2000, EncoderRefusesEmptyPictures)
{
    uint8_t pixel[4] = {1, 2, 3, 4};
    std::vector<uint8_t> out;
    // Zero width, zero height and a null pixel pointer are each refused.
    EXPECT_FALSE(EncodeJpeg2000(pixel, 0, 1, false, true, out));
    EXPECT_FALSE(EncodeJpeg2000(pixel, 1, 0, false, true, out));
    EXPECT_FALSE(EncodeJpeg2000(nullptr, 1, 1, false, true, out));
}
// A picture decoded a component at a time.

// The source's blue, green, red (and alpha) bytes as a picture of bytesPerPixel.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& bgra, uint32_t bytesPerPixel, bool alpha)
{
    // Copies the first three bytes of each 4-byte source pixel. For bytesPerPixel 4 it appends the
    // source's fourth byte when alpha was encoded and 255 otherwise. Any other value gives three
    // bytes per pixel.
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bgra.size(); i += 4)
    {
        out.insert(out.end(), &bgra[i], &bgra[i] + 3);
        if (bytesPerPixel == 4)
            out.push_back(alpha ? bgra[i + 3] : 255);
    }
    return out;
}

// Returns the offset of the first 0xFF followed by second, or bytes.size() when there is none.
// Callers treat that result as out of range.
size_t FindMarker(const std::vector<uint8_t>& bytes, uint8_t second)
{
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == second)
            return i;
    return bytes.size();
}

// bytesPerPixel sets the caller buffer's layout independently of alpha. A 4-byte buffer may hold
// an opaque picture, and a 3-byte buffer drops encoded alpha.
struct SComponentCase
{
    uint32_t width, height;
    bool alpha, jp2;
    uint32_t bytesPerPixel;
};

class Jpeg2000ByComponents : public ::testing::TestWithParam<SComponentCase>
{
};

TEST_P(Jpeg2000ByComponents, DecodesToTheEncodedPixelsExactly)
{
    const SComponentCase& c = GetParam();
    const std::vector<uint8_t> source = MakePicture(c.width, c.height, c.width * 7 + c.height);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(EncodeJpeg2000(source.data(), c.width, c.height, c.alpha, c.jp2, encoded));
    SJpeg2000ComponentPlan plan;
    // Only the plan check's verdict is tested; the plan's contents are not inspected.
    EXPECT_TRUE(CanDecodeJpeg2000ByComponents(encoded.data(), encoded.size(), plan));
    // The buffer is sized exactly width x height x bytesPerPixel.
    std::vector<uint8_t> pixels(size_t(c.width) * c.height * c.bytesPerPixel);
    ASSERT_TRUE(DecodeJpeg2000ByComponents(encoded.data(), encoded.size(), 1, pixels.data(), c.bytesPerPixel));
    EXPECT_TRUE(pixels == Expected(source, c.bytesPerPixel, c.alpha));
}

// JP2 files with alpha carry a channel definition that keeps the order.
INSTANTIATE_TEST_SUITE_P(Pictures, Jpeg2000ByComponents,
                         ::testing::Values(SComponentCase{1, 1, true, true, 4}, SComponentCase{5, 3, false, false, 3},
                                           SComponentCase{37, 19, true, false, 4},
                                           SComponentCase{64, 64, false, true, 3},
                                           SComponentCase{130, 70, true, true, 4},
                                           SComponentCase{33, 65, false, true, 4},
                                           SComponentCase{20, 20, true, true, 3}));

// A 300 x 200 JP2 with alpha, decoded on 4 threads, must give the source's bytes in 4-byte layout.
TEST(Jpeg2000ByComponents, GivesThreadsTheSamePixels)
{
    const std::vector<uint8_t> source = MakePicture(300, 200, 5);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(EncodeJpeg2000(source.data(), 300, 200, true, true, encoded));
    std::vector<uint8_t> pixels(300 * 200 * 4);
    ASSERT_TRUE(DecodeJpeg2000ByComponents(encoded.data(), encoded.size(), 4, pixels.data(), 4));
    EXPECT_TRUE(pixels == Expected(source, 4, true));
}

// Pictures whose components a decoder alone would not give as a whole decode does are
// left to the whole decode.
struct SRefusal
{
    const char* name;
    bool jp2;
    // Edits the encoded bytes in place. It returns false when the part it edits is absent, which
    // fails the test for that row.
    std::function<bool(std::vector<uint8_t>&)> change;
};

TEST(Jpeg2000ByComponents, LeavesOtherPicturesToTheWholeDecode)
{
    // Makes an edit that writes value at offset bytes past the first 0xFF 0x52 pair. When the pair
    // is absent, FindMarker returns the size, so the bounds check fails and the edit reports
    // false.
    const auto codingStyleByte = [](size_t offset, uint8_t value) {
        return [=](std::vector<uint8_t>& bytes) {
            const size_t at = FindMarker(bytes, 0x52);
            if (at + offset >= bytes.size())
                return false;
            bytes[at + offset] = value;
            return true;
        };
    };
    // Channel 0 shown as the third colour and channel 2 as the first: the whole decode
    // swaps them.
    const auto swapChannels = [](std::vector<uint8_t>& bytes) {
        const uint8_t type[4] = {'c', 'd', 'e', 'f'};
        auto box = std::search(bytes.begin(), bytes.end(), type, type + 4);
        if (box == bytes.end())
            return false;
        // Entries start after the 4 type bytes and a 2-byte count, and each entry is three 2-byte
        // fields. Byte 5 of an entry is the low byte of its third field, set to 3 for entry 0
        // (offset 5) and to 1 for entry 2 (offset 17).
        const size_t entries = size_t(box - bytes.begin()) + 4 + 2;
        bytes[entries + 5] = 3;
        bytes[entries + 2 * 6 + 5] = 1;
        return true;
    };
    // Each row's jp2 flag picks the container its edit needs. The channel swap needs a JP2 file
    // with alpha, which carries the cdef box it edits.
    const SRefusal refusals[] = {
        {"no colour transform", false, codingStyleByte(8, 0)},
        {"irreversible wavelet", true, codingStyleByte(13, 0)},
        {"coding style per component", false, codingStyleByte(1, 0x53)},
        {"channels reordered", true, swapChannels},
        {"colours subsampled", false, &SubsampleJpeg2000Alike},
    };
    const std::vector<uint8_t> source = MakePicture(24, 16, 3);
    for (const SRefusal& refusal : refusals)
    {
        std::vector<uint8_t> encoded;
        ASSERT_TRUE(EncodeJpeg2000(source.data(), 24, 16, true, refusal.jp2, encoded));
        // This ensures the edit really landed, so a refusal below can't come from an unedited
        // stream.
        ASSERT_TRUE(refusal.change(encoded)) << refusal.name;
        SJpeg2000ComponentPlan plan;
        EXPECT_FALSE(CanDecodeJpeg2000ByComponents(encoded.data(), encoded.size(), plan)) << refusal.name;
        std::vector<uint8_t> pixels(48 * 32 * 4);
        // Both the plan check and the decode itself must decline, so the decoder doesn't rely on
        // callers asking first.
        EXPECT_FALSE(DecodeJpeg2000ByComponents(encoded.data(), encoded.size(), 1, pixels.data(), 4)) << refusal.name;
    }
}

// On broken data it fails, or gives exactly what the whole decode gives.
TEST(Jpeg2000ByComponents, BrokenDataFailsOrMatchesTheWholeDecode)
{
    const std::vector<uint8_t> source = MakePicture(32, 32, 9);
    for (bool jp2 : {true, false})
    {
        std::vector<uint8_t> encoded;
        ASSERT_TRUE(EncodeJpeg2000(source.data(), 32, 32, true, jp2, encoded));
        // Every cut, down to losing only the last byte, must fail.
        std::vector<uint8_t> pixels(32 * 32 * 4);
        for (size_t length : {size_t(40), encoded.size() / 2, encoded.size() - 1})
            EXPECT_FALSE(DecodeJpeg2000ByComponents(encoded.data(), length, 1, pixels.data(), 4)) << length;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            std::vector<uint8_t> damaged = encoded;
            std::srand(seed);
            // Uses the same damage pattern as the whole-decode test, over 40 seeds.
            for (int i = 0; i < 8; ++i)
                damaged[20 + static_cast<size_t>(std::rand()) % (damaged.size() - 20)] ^= 0x5A;
            // A failure is accepted. A success must be confirmed by the whole decode producing
            // identical pixels.
            if (!DecodeJpeg2000ByComponents(damaged.data(), damaged.size(), 1, pixels.data(), 4))
                continue;
            SDecodedImage whole;
            ASSERT_TRUE(DecodeJpeg2000(damaged.data(), damaged.size(), whole)) << "seed " << seed;
            EXPECT_TRUE(whole.pixels == pixels) << "seed " << seed;
        }
    }
}
} // namespace
