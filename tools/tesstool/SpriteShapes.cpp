/*
 * Turns a small text source of shape lines into one or more BGRA pictures of one size.
 * DrawShapeSource reads the lines in order, keeping a current colour, size and turn count, and
 * gathers SShape records per frame. Polygons and discs come from MakeShape, which also works out
 * each one's bounding box; text comes from LayOutText, which bakes a font and stamps glyph
 * coverage into a frame-sized map. Rasterise then draws each frame once per turn with 4 x 4
 * samples a pixel. For each 16-pixel block it asks FindShapesNear which shapes can matter, then
 * blends their Cover values over one another in list order.
 */
#include "tools/tesstool/SpriteShapes.h"

#include "tools/tesstool/FontBaker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
// The kinds a source line can make: Circle is a solid disc, and Glow is a disc whose coverage
// falls from 1 at its centre to 0 at its rim.
enum class EShape
{
    Polygon,
    Circle,
    Glow,
    Text
};

// One drawn item of a frame. Text uses coverage, width and height and leaves points and box empty.
// The other kinds use points and box and leave coverage empty. The colour is straight, not
// premultiplied; Rasterise multiplies it by coverage when blending.
struct SShape
{
    EShape kind;
    float colour[4];           // red, green, blue, alpha, 0..1
    std::vector<float> points; // polygon: x, y pairs; circle and glow: x, y, r
    // Text: the coverage of the frame's pixels (0..255), a row after another.
    std::vector<uint8_t> coverage;
    // Set only for text, to the frame size when the line was read, so that Cover can bound its
    // lookup into coverage.
    uint32_t width = 0;
    uint32_t height = 0;
    // Polygons, circles and glows: the box they lie in (left, top, right, bottom), so
    // that a large picture of many small shapes tests each sample against few.
    float box[4] = {0, 0, 0, 0};
};

// The words' glyphs laid out from the cell's top-left corner at (x, y) into a
// coverage map of the frame; false with a reason when the font cannot be baked.
bool LayOutText(const std::string& fontFile, int pixels, float x, float y, const std::string& words, uint32_t width,
                uint32_t height, SShape& shape, std::string& error)
{
    // The page side is fixed at 1024, and codes 32 to 126 are the printable ASCII characters. Any
    // other byte in the words finds no glyph and is skipped without moving the pen.
    SFontBakeOptions options;
    options.fontFile = fontFile;
    options.pixelSize = pixels;
    options.pageSide = 1024;
    for (uint32_t code = 32; code < 127; ++code)
        options.codes.push_back(code);
    SBakedFont font;
    // Checked before BakeFont so that the message names the missing option rather than a font
    // failure.
    if (fontFile.empty())
    {
        error = "a text line needs a font (--font)";
        return false;
    }
    if (!BakeFont(options, font, error))
        return false;
    shape.kind = EShape::Text;
    shape.width = width;
    shape.height = height;
    // Coverage starts at zero, and each glyph pixel is merged by max, so overlapping glyphs never
    // add up past 255.
    shape.coverage.assign(static_cast<size_t>(width) * height, 0);
    // Each glyph's top-left is placed at the pen. Only x moves, by the glyph's advance, so the
    // words form a single line.
    int penX = static_cast<int>(std::lround(x));
    const int penY = static_cast<int>(std::lround(y));
    const size_t pageSide = static_cast<size_t>(options.pageSide);
    for (unsigned char c : words)
    {
        const SBakedGlyph* glyph = nullptr;
        // Linear search: if more than one glyph has the code, the last one wins.
        for (const SBakedGlyph& candidate : font.glyphs)
            if (candidate.code == c)
                glyph = &candidate;
        if (!glyph)
            continue;
        const std::vector<uint8_t>& page = font.pages[static_cast<size_t>(glyph->page)];
        for (int gy = 0; gy < glyph->height; ++gy)
            for (int gx = 0; gx < glyph->width; ++gx)
            {
                const int fx = penX + gx, fy = penY + gy;
                // Glyph pixels that fall outside the frame are dropped, not wrapped.
                if (fx < 0 || fy < 0 || fx >= static_cast<int>(width) || fy >= static_cast<int>(height))
                    continue;
                // Page pixels are 4 bytes each, and coverage is read from the fourth. A glyph at
                // page (10, 20) reads its pixel (2, 3) at ((20 + 3) * 1024 + 10 + 2) * 4 + 3.
                const uint8_t alpha = page[((glyph->y + gy) * pageSide + glyph->x + gx) * 4 + 3];
                uint8_t& cell = shape.coverage[static_cast<size_t>(fy) * width + static_cast<size_t>(fx)];
                cell = std::max(cell, alpha);
            }
        penX += glyph->advance;
    }
    return true;
}

// Takes exactly eight hex digits as RRGGBBAA, each byte scaled to 0..1. For example, "ff800080"
// gives red 1, green 128/255 (about 0.502), blue 0 and alpha about 0.502. Any other text returns
// false before colour is touched.
bool ParseColour(const std::string& text, float colour[4])
{
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    unsigned long value = std::stoul(text, nullptr, 16);
    for (int i = 0; i < 4; ++i)
        colour[i] = static_cast<float>((value >> (24 - 8 * i)) & 0xFF) / 255.0f;
    return true;
}

// Even-odd test. A ray from (x, y) toward +x crosses each edge whose ends lie on opposite sides of
// y, and an odd count means inside, so areas where a self-crossing polygon overlaps itself count
// as outside. Starting j at the last vertex closes the polygon, and the strict (y > ...) test
// counts a vertex lying on the ray once.
bool InsidePolygon(const std::vector<float>& p, float x, float y)
{
    bool inside = false;
    size_t count = p.size() / 2;
    for (size_t i = 0, j = count - 1; i < count; j = i++)
    {
        float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// A polygon (x, y pairs) or a disc (x, y, r) in the colour, with the box it lies in.
SShape MakeShape(EShape kind, const float colour[4], const std::vector<float>& points)
{
    SShape shape{kind, {colour[0], colour[1], colour[2], colour[3]}, points, {}, 0, 0};
    // A polygon's box is the min and max over its x values and over its y values, seeded from the
    // first pair. A disc's box is its centre plus or minus the radius: circle 10 20 5 lies in (5,
    // 15) to (15, 25).
    if (kind == EShape::Polygon)
    {
        shape.box[0] = shape.box[2] = points[0];
        shape.box[1] = shape.box[3] = points[1];
        for (size_t i = 2; i + 1 < points.size(); i += 2)
        {
            shape.box[0] = std::min(shape.box[0], points[i]);
            shape.box[2] = std::max(shape.box[2], points[i]);
            shape.box[1] = std::min(shape.box[1], points[i + 1]);
            shape.box[3] = std::max(shape.box[3], points[i + 1]);
        }
        return shape;
    }
    shape.box[0] = points[0] - points[2];
    shape.box[1] = points[1] - points[2];
    shape.box[2] = points[0] + points[2];
    shape.box[3] = points[1] + points[2];
    return shape;
}

// Coverage of one shape at a sample point, 0..1.
float Cover(const SShape& shape, float x, float y)
{
    // The box test rejects most samples cheaply. Text is left out of it because its box is all
    // zero, and it is bounded by its own width and height instead.
    if (shape.kind != EShape::Text && (x < shape.box[0] || y < shape.box[1] || x > shape.box[2] || y > shape.box[3]))
        return 0.0f;
    if (shape.kind == EShape::Polygon)
        return InsidePolygon(shape.points, x, y) ? 1.0f : 0.0f;
    if (shape.kind == EShape::Text)
    {
        if (x < 0.0f || y < 0.0f || x >= static_cast<float>(shape.width) || y >= static_cast<float>(shape.height))
            return 0.0f;
        // Nearest-pixel lookup: the sample (3.7, 2.1) reads coverage pixel (3, 2). Smoothing comes
        // only from Rasterise's 16 samples a pixel.
        return shape.coverage[static_cast<size_t>(y) * shape.width + static_cast<size_t>(x)] / 255.0f;
    }
    float dx = x - shape.points[0], dy = y - shape.points[1];
    // The distance is measured in radii, 0 at the centre and 1 at the rim, and the rim itself is
    // uncovered. A circle is solid inside. A glow gives (1 - d)^2, so half way out it gives 0.25.
    float distance = std::sqrt(dx * dx + dy * dy) / shape.points[2];
    if (distance >= 1.0f)
        return 0.0f;
    if (shape.kind == EShape::Circle)
        return 1.0f;
    return (1.0f - distance) * (1.0f - distance);
}

// The shapes, in drawing order, that may cover a sample of the output pixels
// [x0, x1) x [y0, y1) turned back into the unturned drawing: text always, the others
// where their box meets the turned block's box (with a pixel to spare for rounding).
// A shape left out covers none of the block's samples, and blending nothing leaves a
// sample exactly as it was, so the pixels are the same as when every shape is tried.
void FindShapesNear(const std::vector<SShape>& shapes, float x0, float y0, float x1, float y1, float cx, float cy,
                    float c, float s, std::vector<const SShape*>& near)
{
    // A turned rectangle's extreme points are its corners, so the box of the four turned corners
    // holds every sample of the block.
    float box[4] = {0, 0, 0, 0};
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i)
    {
        const float x = corners[i][0] - cx, y = corners[i][1] - cy;
        // This is the same turn Rasterise applies to its samples, so this box is in the same
        // coordinates as the shapes' boxes.
        const float ux = x * c - y * s + cx, uy = x * s + y * c + cy;
        box[0] = i == 0 ? ux : std::min(box[0], ux);
        box[1] = i == 0 ? uy : std::min(box[1], uy);
        box[2] = i == 0 ? ux : std::max(box[2], ux);
        box[3] = i == 0 ? uy : std::max(box[3], uy);
    }
    near.clear();
    // near holds pointers into shapes in their original order, so blending order is kept. The
    // pointers last only while shapes is unchanged.
    for (const SShape& shape : shapes)
        if (shape.kind == EShape::Text || (shape.box[0] <= box[2] + 1.0f && shape.box[2] >= box[0] - 1.0f &&
                                           shape.box[1] <= box[3] + 1.0f && shape.box[3] >= box[1] - 1.0f))
            near.push_back(&shape);
}

// Returns width * height * 4 bytes, blue, green, red and alpha per pixel, rows top first. With
// keepAlpha, colour is straight and alpha is the real coverage. Without it, every pixel is opaque
// and its colour is the drawing as laid over black.
std::vector<uint8_t> Rasterise(const std::vector<SShape>& shapes, uint32_t width, uint32_t height, float turn,
                               bool keepAlpha)
{
    const int kSamples = 4;
    // A picture of many small shapes (stars, rocks) tries at each sample only the shapes
    // near the block of pixels it lies in.
    const uint32_t kBlock = 16;
    const float cx = width * 0.5f, cy = height * 0.5f;
    // To show the drawing turned by turn, each output sample is looked up in the drawing turned by
    // -turn about the frame's centre.
    const float c = std::cos(-turn), s = std::sin(-turn);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    std::vector<const SShape*> near;
    // Blocks are 16 by 16, and the last row and column of blocks are cut to the frame. A width of
    // 40 gives blocks at x 0, 16 and 32, the last one 8 wide.
    for (uint32_t by = 0; by < height; by += kBlock)
        for (uint32_t bx = 0; bx < width; bx += kBlock)
        {
            const uint32_t ex = std::min(width, bx + kBlock), ey = std::min(height, by + kBlock);
            FindShapesNear(shapes, static_cast<float>(bx), static_cast<float>(by), static_cast<float>(ex),
                           static_cast<float>(ey), cx, cy, c, s, near);
            for (uint32_t py = by; py < ey; ++py)
                for (uint32_t px = bx; px < ex; ++px)
                {
                    float sum[4] = {0, 0, 0, 0}; // premultiplied red, green, blue, alpha
                    for (int sy = 0; sy < kSamples; ++sy)
                        for (int sx = 0; sx < kSamples; ++sx)
                        {
                            // The sample turned back into the unturned drawing.
                            float x = px + (sx + 0.5f) / kSamples - cx, y = py + (sy + 0.5f) / kSamples - cy;
                            float ux = x * c - y * s + cx, uy = x * s + y * c + cy;
                            float sample[4] = {0, 0, 0, 0};
                            for (const SShape* shape : near)
                            {
                                // Shapes are blended in order, later ones on top, using
                                // premultiplied "over": colour * a + old * (1 - a), and alpha a +
                                // old * (1 - a). A shape that covers nothing gives a = 0 and
                                // leaves the sample as it was.
                                float a = shape->colour[3] * Cover(*shape, ux, uy);
                                for (int k = 0; k < 3; ++k)
                                    sample[k] = shape->colour[k] * a + sample[k] * (1.0f - a);
                                sample[3] = a + sample[3] * (1.0f - a);
                            }
                            for (int k = 0; k < 4; ++k)
                                sum[k] += sample[k];
                        }
                    uint8_t* out = &pixels[(static_cast<size_t>(py) * width + px) * 4];
                    // Average of the 16 samples. A white opaque shape covering 8 of them gives red
                    // 0.5 and alpha 0.5. With keepAlpha, red becomes 0.5 / 0.5 = 1, so 255, and
                    // alpha is lround(127.5) = 128; without it, red is 128 and alpha 255.
                    float alpha = sum[3] / (kSamples * kSamples);
                    for (int k = 0; k < 3; ++k)
                    {
                        float value = sum[k] / (kSamples * kSamples);
                        if (keepAlpha)
                            value = alpha > 0.0f ? value / alpha : 0.0f;
                        // out[2 - k] puts red in byte 2 and blue in byte 0. min keeps rounding
                        // drift after dividing by alpha from passing 255.
                        out[2 - k] = static_cast<uint8_t>(std::lround(std::min(1.0f, value) * 255.0f));
                    }
                    out[3] = keepAlpha ? static_cast<uint8_t>(std::lround(alpha * 255.0f)) : 255;
                }
        }
    return pixels;
}
} // namespace

// out is reset first, and error gets a message prefixed "line N: " for faults in a line. Colour
// starts as opaque white, turns at 1, with one frame open.
bool DrawShapeSource(const std::string& text, bool keepAlpha, SShapeFrames& out, std::string& error,
                     const std::string& fontFile)
{
    out = SShapeFrames();
    std::vector<std::vector<SShape>> frames(1);
    float colour[4] = {1, 1, 1, 1};
    uint32_t turns = 1;
    std::istringstream lines(text);
    std::string line;
    // The count includes blank and comment lines, so messages match the source's own line numbers.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Everything from '#' onward is a comment, and a line with no words left is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Text is handled before the numeric parse because its words are free text. It needs a
        // size already given, since the coverage map is laid out at the frame size, and a pixel
        // size of 4..200. The rest of the line after the size, with leading spaces dropped, is the
        // words.
        if (keyword == "text")
        {
            float x = 0, y = 0, pixels = 0;
            std::string rest;
            if (!(words >> x >> y >> pixels) || pixels < 4 || pixels > 200 || out.width == 0 ||
                !std::getline(words >> std::ws, rest) || rest.empty())
            {
                error = where + "cannot read '" + line + "' (text X Y PIXELS WORDS, after the size)";
                return false;
            }
            SShape shape{EShape::Text, {colour[0], colour[1], colour[2], colour[3]}, {}, {}, 0, 0};
            if (!LayOutText(fontFile, static_cast<int>(pixels), x, y, rest, out.width, out.height, shape, error))
            {
                error = where + error;
                return false;
            }
            frames.back().push_back(std::move(shape));
            continue;
        }
        std::vector<float> numbers;
        std::string word;
        bool fine = true;
        // Each word must be a whole finite number, with strtof consuming all of it. On a colour
        // line each word must instead be RRGGBBAA; the last one sets the colour for every later
        // shape.
        while (fine && words >> word)
        {
            if (keyword == "colour")
            {
                fine = ParseColour(word, colour);
                continue;
            }
            char* end = nullptr;
            numbers.push_back(std::strtof(word.c_str(), &end));
            fine = end && *end == '\0' && std::isfinite(numbers.back());
        }
        if (!fine)
        {
            error = where + "bad value '" + word + "'";
            return false;
        }
        // Each side must be 1..1024 and is truncated to whole pixels, so "size 32.9 16" gives 32 x
        // 16. A later size line replaces an earlier one, but a text line uses the size in force
        // when it is read.
        if (keyword == "size" && numbers.size() == 2 && numbers[0] >= 1 && numbers[1] >= 1 && numbers[0] <= 1024 &&
            numbers[1] <= 1024)
        {
            out.width = static_cast<uint32_t>(numbers[0]);
            out.height = static_cast<uint32_t>(numbers[1]);
        }
        else if (keyword == "turns" && numbers.size() == 1 && numbers[0] >= 1 && numbers[0] <= 360)
            turns = static_cast<uint32_t>(numbers[0]);
        else if (keyword == "frame" && numbers.empty())
            frames.emplace_back();
        else if (keyword == "colour")
            continue;
        else if (keyword == "polygon" && numbers.size() >= 6 && numbers.size() % 2 == 0)
            frames.back().push_back(MakeShape(EShape::Polygon, colour, numbers));
        else if ((keyword == "circle" || keyword == "glow") && numbers.size() == 3 && numbers[2] > 0)
            frames.back().push_back(MakeShape(keyword == "circle" ? EShape::Circle : EShape::Glow, colour, numbers));
        else
        {
            error = where + "cannot read '" + line + "'";
            return false;
        }
    }
    // A width of 0 means no valid size line was read.
    if (out.width == 0)
    {
        error = "no size given";
        return false;
    }
    // Output is frame-major: for frames A and B with 4 turns, the images are A at 0, 90, 180 and
    // 270 degrees, then B likewise. Turn t is 2 * pi * t / turns radians.
    for (const std::vector<SShape>& shapes : frames)
        for (uint32_t t = 0; t < turns; ++t)
            out.frames.push_back(
                Rasterise(shapes, out.width, out.height, static_cast<float>(2.0 * M_PI * t / turns), keepAlpha));
    return true;
}
