/*
 * Checks how a JPEG 2000 size marker is read against SJpeg2000Limits. Each table row builds a
 * code-stream head from an SSizeMarker, and the same bytes are read twice: once raw and once
 * wrapped in a JP2 container. A refused header must give a reason containing the row's phrase and
 * leave the width at zero, and DecodeJpeg2000 must refuse it with the identical reason. An
 * accepted header must report the row's picture size, the marker's component count and the tile
 * count. Further tests cover a caller-set side limit, broken containers and markers, components
 * subsampled alike, and decoding with a chosen thread count.
 */
#include "tests/support/Jpeg2000Streams.h"
#include "utility/source/QelJpeg2000.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using SComponents = std::vector<std::array<uint8_t, 3>>;
// Each component record is three bytes. The table pairs a first byte of 7 with 8 bits, 11 with 12
// bits and 0 with 1 bit. The second and third bytes are the horizontal and vertical subsampling
// steps, where 1 is full resolution.
const std::array<uint8_t, 3> k8Bit = {7, 1, 1};
// These are steps of 2 both ways. The cases accept such components when subsampledAlike is set and
// all components match, and refuse them otherwise.
const std::array<uint8_t, 3> kHalf = {7, 2, 2};

// One row of the size-marker table. It holds the marker to encode, the subsampledAlike setting,
// and either the refusal phrase or the expected decoded size and tile count.
struct SHeaderCase
{
    const char* name;
    SSizeMarker marker;
    // This is copied into SJpeg2000Limits::subsampledAlike, so the header read and the decode see
    // the same setting.
    bool subsampledAlike;
    const char* refusal; // a piece of the reason; null when the header passes
    // Width, height and tiles are checked only when refusal is null; refused rows leave them at
    // zero.
    uint32_t width;      // of the decoded picture when it passes
    uint32_t height;
    uint32_t tiles;
};

// Builds a marker with only the far corner, tile size and components set. In the table's results,
// x1 and y1 then act as the picture's width and height. The default is three 8-bit components at
// full resolution.
SSizeMarker Marker(uint32_t x1, uint32_t y1, uint32_t tileWidth, uint32_t tileHeight,
                   SComponents components = {k8Bit, k8Bit, k8Bit})
{
    SSizeMarker marker;
    marker.x1 = x1;
    marker.y1 = y1;
    marker.tileWidth = tileWidth;
    marker.tileHeight = tileHeight;
    marker.components = components;
    return marker;
}

// Moves the picture's top-left corner to (x0, y0) and the tile grid's to (tileX0, tileY0). The
// decoded size becomes x1 - x0 by y1 - y0: for the four-component row that is 110 - 10 = 100 by 70
// - 20 = 50, inside one 128 x 128 tile.
SSizeMarker WithOrigin(SSizeMarker marker, uint32_t x0, uint32_t y0, uint32_t tileX0, uint32_t tileY0)
{
    marker.x0 = x0;
    marker.y0 = y0;
    marker.tileX0 = tileX0;
    marker.tileY0 = tileY0;
    return marker;
}

// 16384 is the largest side accepted and 16385 is refused. x0 = x1 = 64 leaves no columns. A tile
// grid starting at 8 lies right of a picture starting at 4. Tiles 4 wide from 0 end before a
// picture that starts at 8. With step 4 and x from 1 to 2, a component gets ceil(2 / 4) - ceil(1 /
// 4) = 1 - 1 = 0 columns.
const SHeaderCase kHeaderCases[] = {
    {"one tile, three components", Marker(64, 48, 64, 48), false, nullptr, 64, 48, 1},
    {"four components, picture off the origin",
     WithOrigin(Marker(110, 70, 128, 128, {k8Bit, k8Bit, k8Bit, k8Bit}), 10, 20, 0, 0), false, nullptr, 100, 50, 1},
    {"a fifth component is allowed", Marker(8, 8, 8, 8, {k8Bit, k8Bit, k8Bit, k8Bit, {15, 1, 1}}), false, nullptr, 8, 8,
     1},
    {"1-bit colours", Marker(8, 8, 8, 8, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}), false, nullptr, 8, 8, 1},
    // 64 / 2 = 32 tiles a side: 1024 in all, the most taken; 66 wide needs 33 x 32.
    {"the largest tile grid", Marker(64, 64, 2, 2), false, nullptr, 64, 64, 1024},
    {"one tile column too many", Marker(66, 64, 2, 2), false, "too many tiles", 0, 0, 0},
    {"millions of 1-pixel tiles", Marker(16384, 16384, 1, 1), false, "too many tiles", 0, 0, 0},
    {"tile grid past 32 bits", Marker(0xFFFFFFFFu, 0xFFFFFFFFu, 1, 1), false, "too many tiles", 0, 0, 0},
    {"the largest side", Marker(16384, 1, 16384, 1), false, nullptr, 16384, 1, 1},
    {"a side too large", Marker(16385, 1, 16385, 1), false, "too large", 0, 0, 0},
    {"empty picture", WithOrigin(Marker(64, 64, 64, 64), 64, 0, 0, 0), false, "empty", 0, 0, 0},
    {"tile of width 0", Marker(64, 64, 0, 64), false, "tile grid", 0, 0, 0},
    {"tile grid starts right of the picture", WithOrigin(Marker(64, 64, 64, 64), 4, 0, 8, 0), false, "tile grid", 0, 0,
     0},
    {"first tile ends before the picture", WithOrigin(Marker(64, 64, 4, 64), 8, 0, 0, 0), false, "tile grid", 0, 0, 0},
    {"two components", Marker(8, 8, 8, 8, {k8Bit, k8Bit}), false, "fewer than three", 0, 0, 0},
    {"seventeen components", Marker(8, 8, 8, 8, SComponents(17, k8Bit)), false, "too many components", 0, 0, 0},
    {"12-bit colour", Marker(8, 8, 8, 8, {k8Bit, {11, 1, 1}, k8Bit}), false, "at most 8 bits", 0, 0, 0},
    {"signed colour", Marker(8, 8, 8, 8, {k8Bit, k8Bit, {0x87, 1, 1}}), false, "unsigned", 0, 0, 0},
    {"12-bit alpha", Marker(8, 8, 8, 8, {k8Bit, k8Bit, k8Bit, {11, 1, 1}}), false, "at most 8 bits", 0, 0, 0},
    {"subsampling step of 0", Marker(8, 8, 8, 8, {k8Bit, {7, 0, 1}, k8Bit}), true, "step of 0", 0, 0, 0},
    {"subsampled where the reader takes full resolution", Marker(64, 64, 64, 64, {kHalf, kHalf, kHalf}), false,
     "subsampled", 0, 0, 0},
    // Components of ceil(65 / 2) = 33 by 32 samples.
    {"subsampled alike", Marker(65, 64, 65, 64, {kHalf, kHalf, kHalf}), true, nullptr, 33, 32, 1},
    {"subsampled alike with a full-resolution fifth", Marker(64, 64, 64, 64, {kHalf, kHalf, kHalf, kHalf, k8Bit}), true,
     "larger than the picture", 0, 0, 0},
    {"one colour subsampled", Marker(64, 64, 64, 64, {k8Bit, kHalf, k8Bit}), true, "differ in size", 0, 0, 0},
    {"subsampled to nothing", WithOrigin(Marker(2, 64, 2, 64, {{7, 4, 1}, {7, 4, 1}, {7, 4, 1}}), 1, 0, 0, 0), true,
     "empty", 0, 0, 0},
};

// A refused row must fail in both the header reader and the decoder with one identical reason
// string. A passing row must report the row's size, the marker's component count and the tile
// count.
TEST(Jpeg2000Header, SizeMarkerIsCheckedAgainstWhatTheReaderTakes)
{
    for (const SHeaderCase& c : kHeaderCases)
    {
        SJpeg2000Limits limits;
        limits.subsampledAlike = c.subsampledAlike;
        const std::vector<uint8_t> stream = BuildCodeStreamHead(c.marker);
        // Each row runs on the bare head and on the JP2-wrapped head, so both container paths must
        // reach the same verdict.
        for (const std::vector<uint8_t>& bytes : {stream, WrapInJp2(stream)})
        {
            SJpeg2000Header header;
            std::string reason;
            const bool read = ReadJpeg2000Header(bytes.data(), bytes.size(), header, limits, &reason);
            if (c.refusal)
            {
                EXPECT_FALSE(read) << c.name;
                EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.name << ": " << reason;
                // A refused read must leave no width behind, so a caller cannot mistake a partial
                // header for a read one.
                EXPECT_EQ(header.width, 0u) << c.name;
                // The decoder refuses it for the same reason, before it is made.
                SDecodedImage image;
                std::string decodeReason;
                EXPECT_FALSE(DecodeJpeg2000(bytes.data(), bytes.size(), image, 1, limits, &decodeReason));
                // Equality here rather than a substring: the decoder must report the header
                // reader's exact text.
                EXPECT_EQ(decodeReason, reason) << c.name;
                continue;
            }
            ASSERT_TRUE(read) << c.name << ": " << reason;
            EXPECT_EQ(header.width, c.width) << c.name;
            EXPECT_EQ(header.height, c.height) << c.name;
            // The count must match every component record, including a fifth beyond colour and
            // alpha.
            EXPECT_EQ(header.componentCount, c.marker.components.size()) << c.name;
            EXPECT_EQ(header.tileCount, c.tiles) << c.name;
        }
    }
}

// maxSide is set by the caller. A 300 x 200 picture passes at 300 and is refused at 299, because
// its wider side then exceeds the limit.
TEST(Jpeg2000Header, CallerLimitsTheSide)
{
    const std::vector<uint8_t> stream = BuildCodeStreamHead(Marker(300, 200, 300, 200));
    SJpeg2000Limits limits;
    SJpeg2000Header header;
    limits.maxSide = 300;
    EXPECT_TRUE(ReadJpeg2000Header(stream.data(), stream.size(), header, limits));
    limits.maxSide = 299;
    EXPECT_FALSE(ReadJpeg2000Header(stream.data(), stream.size(), header, limits));
}

TEST(Jpeg2000Header, BrokenContainersAndMarkersAreRefused)
{
    // A default SSizeMarker gives a head that the last check reads back as 64 wide. Its bytes are
    // cut and edited to make each case below.
    const std::vector<uint8_t> good = BuildCodeStreamHead(SSizeMarker());
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* refusal;
    };
    std::vector<SCase> cases;
    // Cut inside the size marker.
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40), "size marker"});
    // The length field says one component more than the count field.
    std::vector<uint8_t> length = good;
    // Bytes 4 and 5 hold the size marker's big-endian length after the two 2-byte markers. Adding
    // 3 to the low byte claims one more three-byte component record than the count field lists.
    length[5] += 3;
    cases.push_back({"length against count", length, "length"});
    // Another marker between SOC and SIZ (a raw code stream so made is not taken for one).
    std::vector<uint8_t> order = {0xFF, 0x4F, 0xFF, 0x64, 0x00, 0x04, 'h', 'i'};
    // The inserted marker's length of 4 counts its own two length bytes plus the two text bytes.
    // The head is appended without its leading two-byte marker, which the prefix already supplies.
    order.insert(order.end(), good.begin() + 2, good.end());
    cases.push_back({"size marker not first", WrapInJp2(order), "size marker"});
    // A second size marker in the main header, before the first tile.
    std::vector<uint8_t> twice(good.begin(), good.end() - 4);
    // Drops the head's last four bytes and appends the head again from its size marker on, so a
    // second size marker follows the first within the main header.
    twice.insert(twice.end(), good.begin() + 2, good.end());
    cases.push_back({"second size marker", twice, "second size marker"});
    // JP2: no code-stream box; a box claiming less than its own header.
    std::vector<uint8_t> jp2 = WrapInJp2(good);
    // Keeps only the first 32 bytes of the JP2 file, which the case expects to hold no code-stream
    // box.
    std::vector<uint8_t> noStream(jp2.begin(), jp2.begin() + 32);
    cases.push_back({"JP2 without code stream", noStream, "no code stream"});
    std::vector<uint8_t> shortBox = jp2;
    shortBox[15] = 4; // the file-type box's length
    cases.push_back({"JP2 box of length 4", shortBox, "shorter than its own header"});
    for (const SCase& c : cases)
    {
        SJpeg2000Header header;
        std::string reason;
        EXPECT_FALSE(ReadJpeg2000Header(c.bytes.data(), c.bytes.size(), header, SJpeg2000Limits(), &reason)) << c.name;
        EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.name << ": " << reason;
    }

    // A code-stream box found after a box of a 64-bit length, and one running to the end.
    std::vector<uint8_t> longBox(jp2.begin(), jp2.begin() + 32);
    // A box length of 1 means a 64-bit length follows the type. Here it is 20, covering the 4-byte
    // length, the 4-byte type, the 8-byte long length and 4 payload bytes.
    longBox.insert(longBox.end(), {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 20, 1, 2, 3, 4});
    // A length of 0 marks a box that runs to the end of the file, which here holds the whole head.
    longBox.insert(longBox.end(), {0, 0, 0, 0, 'j', 'p', '2', 'c'});
    longBox.insert(longBox.end(), good.begin(), good.end());
    SJpeg2000Header header;
    std::string reason;
    EXPECT_TRUE(ReadJpeg2000Header(longBox.data(), longBox.size(), header, SJpeg2000Limits(), &reason)) << reason;
    // Reading back the width shows the reader stepped over the long box by its 64-bit length and
    // then found the code stream.
    EXPECT_EQ(header.width, 64u);
}

// Builds width x height pixels of four bytes each. Every byte is a different function of x and y,
// so misplaced or swapped bytes change the comparison; the fourth byte is 255 - x.
std::vector<uint8_t> MakeGradient(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t(x ^ y);
            p[3] = uint8_t(255 - x);
        }
    return pixels;
}

// Encodes a 24 x 10 gradient as JP2 and as a raw stream, with and without alpha, then rewrites it
// with SubsampleJpeg2000Alike. Decoding with subsampledAlike set must give 24 x 10 with every byte
// equal to the source.
TEST(Jpeg2000Header, ComponentsSubsampledAlikeDecodeAtTheirOwnSize)
{
    for (bool jp2 : {true, false})
        for (bool alpha : {false, true})
        {
            const std::vector<uint8_t> source = MakeGradient(24, 10);
            std::vector<uint8_t> encoded;
            ASSERT_TRUE(EncodeJpeg2000(source.data(), 24, 10, alpha, jp2, encoded));
            ASSERT_TRUE(SubsampleJpeg2000Alike(encoded));

            SJpeg2000Limits alike;
            alike.subsampledAlike = true;
            SDecodedImage image;
            std::string reason;
            ASSERT_TRUE(DecodeJpeg2000(encoded.data(), encoded.size(), image, 1, alike, &reason)) << reason;
            EXPECT_EQ(image.width, 24u);
            EXPECT_EQ(image.height, 10u);
            EXPECT_EQ(image.componentCount, alpha ? 4u : 3u);
            for (size_t i = 0; i < source.size(); ++i)
                ASSERT_EQ(image.pixels[i], (i % 4 == 3 && !alpha) ? 255 : source[i]) << "byte " << i;

            // A reader that needs full resolution refuses the same picture.
            EXPECT_FALSE(DecodeJpeg2000(encoded.data(), encoded.size(), image));
        }
}

// Skipped when HasJpeg2000Threads is false. Otherwise decoderThreads must echo the count passed
// in, and both decodes must match the source byte for byte.
TEST(Jpeg2000Header, DecoderGetsTheThreadsItIsGiven)
{
    if (!HasJpeg2000Threads())
        GTEST_SKIP() << "this OpenJPEG is built without threads";
    const std::vector<uint8_t> source = MakeGradient(256, 256);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(EncodeJpeg2000(source.data(), 256, 256, true, true, encoded));
    SDecodedImage one;
    SDecodedImage several;
    ASSERT_TRUE(DecodeJpeg2000(encoded.data(), encoded.size(), one, 1));
    ASSERT_TRUE(DecodeJpeg2000(encoded.data(), encoded.size(), several, 4));
    EXPECT_EQ(one.decoderThreads, 1);
    EXPECT_EQ(several.decoderThreads, 4);
    EXPECT_TRUE(one.pixels == several.pixels);
    // Alpha is encoded here, so the source's fourth bytes survive and the whole buffer compares
    // equal.
    EXPECT_TRUE(one.pixels == source);
}
} // namespace
