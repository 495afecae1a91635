// Triangle and line rasterisation: exact edge functions on a 1/256-pixel grid, pixel centres
// on whole coordinates, the top-left rule for pixels on an edge, and fixed-point attribute
// steps along each span. Every row's span start is computed from the triangle's planes, never
// carried from the previous row, so a row's pixels do not depend on which rows were drawn
// before it (how threads split the rows between them cannot change a pixel).

#include "platform/d3d8/SoftRasterizer.h"
#include "platform/d3d8/SoftSpan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double kSubPixel = 256.0;
constexpr double kMaxCoordinate = 524288.0; // 2^19 pixels: keeps edge products in 64 bits

int64_t FloorDiv(int64_t a, int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t CeilDiv(int64_t a, int64_t b) // b > 0
{
    return -FloorDiv(-a, b);
}

// Rounds to nearest, halves up; inlined in place of a library floor. Results are kept within
// +-2^48 so that the steps of a degenerate sliver (huge slopes) cannot overflow along a span.
int64_t ToFixed(double value, double scale)
{
    constexpr double kLimit = 281474976710656.0; // 2^48
    double scaled = value * scale + 0.5;
    if (!(scaled < kLimit))
        scaled = kLimit;
    else if (!(scaled > -kLimit))
        scaled = -kLimit;
    const int64_t truncated = static_cast<int64_t>(scaled);
    return truncated > scaled ? truncated - 1 : truncated;
}

bool IsUsable(const SRasterVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) && std::isfinite(v.v) &&
           std::fabs(v.x) < kMaxCoordinate && std::fabs(v.y) < kMaxCoordinate;
}

double ClampDepth(float z)
{
    return z < 0.0f ? 0.0 : (z > 1.0f ? 1.0 : static_cast<double>(z));
}

// A value that varies linearly over the triangle: base at the first vertex, steps per pixel.
struct SPlane
{
    double base = 0.0;
    double ddx = 0.0;
    double ddy = 0.0;

    double At(double dx, double dy) const { return base + ddx * dx + ddy * dy; }
};

struct SEdge
{
    int64_t a = 0; // E(P) = a * Px + b * Py + c, on the sub-pixel grid; inside is E >= bias
    int64_t b = 0;
    int64_t c = 0;
    int64_t bias = 0;
};

void SetupEdge(SEdge& edge, int64_t xa, int64_t ya, int64_t xb, int64_t yb)
{
    edge.a = -(yb - ya);
    edge.b = xb - xa;
    edge.c = -edge.a * xa - edge.b * ya;
    // Pixels exactly on a left edge (inside to the right) or a top edge (horizontal, inside
    // below) belong to this triangle; on any other edge they belong to the neighbour.
    const bool topLeft = edge.a > 0 || (edge.a == 0 && edge.b > 0);
    edge.bias = topLeft ? 0 : 1;
}

// Walks one edge down the rows: q = floor(M / d) with M = E(0, py) - bias on the sub-pixel
// grid and d = 256 |a|, kept exactly by a quotient and remainder stepped per row instead of
// a division per row. Pixels px inside satisfy px >= -q (a > 0) or px <= q (a < 0).
struct SEdgeWalk
{
    int64_t q = 0;
    int64_t r = 0;
    int64_t d = 1;
    int64_t stepQ = 0;
    int64_t stepR = 0;
    int sign = 0;       // sign of a; 0: horizontal edge
    bool inside = true; // horizontal edges: the current row is inside

    void Start(const SEdge& edge, int64_t py)
    {
        const int64_t m = edge.b * py * 256 + edge.c - edge.bias;
        if (edge.a == 0)
        {
            // q carries M itself, r its step.
            sign = 0;
            q = m;
            stepR = edge.b * 256;
            inside = m >= 0;
            return;
        }
        sign = edge.a > 0 ? 1 : -1;
        d = (edge.a > 0 ? edge.a : -edge.a) * 256;
        q = FloorDiv(m, d);
        r = m - q * d;
        const int64_t delta = edge.b * 256;
        stepQ = FloorDiv(delta, d);
        stepR = delta - stepQ * d;
    }

    void Next()
    {
        if (sign == 0)
        {
            q += stepR;
            inside = q >= 0;
            return;
        }
        // Without a branch: whether the remainder carries follows the edge's slope row by
        // row, which a prediction misses about as often as not.
        r += stepR;
        const int64_t carry = r >= d ? 1 : 0;
        q += stepQ + carry;
        r -= d & -carry;
    }

    void Clip(int64_t& left, int64_t& right) const
    {
        if (sign > 0)
            left = std::max(left, -q);
        else if (sign < 0)
            right = std::min(right, q);
        else if (!inside)
            right = left - 1;
    }
};

// An edge along a row or a column keeps the same side of the triangle inside on every row:
// it narrows the triangle's rows or columns once, and the row walk leaves it out (sprites are
// quads of such edges, so most of their rows walk a single edge). The bounds are those the
// walk would find, row by row.
bool FoldAxisEdge(const SEdge& edge, int64_t& rowFirst, int64_t& rowLast, int64_t& colFirst, int64_t& colLast)
{
    if (edge.a == 0)
    {
        // Inside where b * 256 * py + c - bias >= 0.
        const int64_t step = edge.b * 256;
        const int64_t need = edge.bias - edge.c;
        if (step > 0)
            rowFirst = std::max(rowFirst, CeilDiv(need, step));
        else
            rowLast = std::min(rowLast, FloorDiv(-need, -step));
        return true;
    }
    if (edge.b == 0)
    {
        // Inside where a * 256 * px + c - bias >= 0.
        const int64_t d = (edge.a > 0 ? edge.a : -edge.a) * 256;
        const int64_t q = FloorDiv(edge.c - edge.bias, d);
        if (edge.a > 0)
            colFirst = std::max(colFirst, -q);
        else
            colLast = std::min(colLast, q);
        return true;
    }
    return false;
}

SPlane MakePlane(double a0, double a1, double a2, double dx1, double dy1, double dx2, double dy2, double area)
{
    SPlane plane;
    plane.base = a0;
    plane.ddx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) / area;
    plane.ddy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) / area;
    return plane;
}

double Channel(uint32_t colour, int shift)
{
    return static_cast<double>((colour >> shift) & 0xFF);
}

// Rows are handed to the span loop in batches, which pays its set-up once for them.
constexpr int kRowBatch = 32;

// Spans on their way to the span loop, made once for all the triangles of a call. Their steps
// stay from triangle to triangle while they are the same (sprites of one size mostly have the
// same), so a row writes only its own start values.
struct SRowBatch
{
    SSpan rows[kRowBatch];
    int ready = 0; // rows holding the current triangle's steps
    int count = 0; // rows made and not yet drawn

    void BeginTriangle(const SSpan& steps)
    {
        const SSpan& held = rows[0];
        if (ready > 0 && !(held.sStep == steps.sStep && held.tStep == steps.tStep && held.zStep == steps.zStep &&
                           held.colourChecked == steps.colourChecked && held.gouraud == steps.gouraud &&
                           std::equal(held.colourStep, held.colourStep + 4, steps.colourStep)))
            ready = 0;
        count = 0;
    }

    // The next row, holding the triangle's steps.
    SSpan& Next(const SSpan& steps)
    {
        SSpan& row = rows[count];
        if (count >= ready)
        {
            row = steps;
            ready = count + 1;
        }
        ++count;
        return row;
    }

    // Draws the rows made, when the batch is full or (`all`) at the triangle's end.
    void Draw(const SSpanContext& context, bool linear, bool all)
    {
        if (count == kRowBatch || (all && count > 0))
        {
            DrawSpans(context, linear, rows, count);
            count = 0;
        }
    }
};

// A triangle made ready for its rows: snapped corners, the rows and columns it may cover, its
// attribute planes and the steps its spans share; the edges its rows walk are found only when
// it is drawn on its own (the halves of a rectangle never walk them).
struct STriangle
{
    int64_t x[3];
    int64_t y[3];
    bool edgesReady = false;
    int64_t walkRowFirst = 0;
    int64_t walkRowLast = 0;
    int64_t walkColFirst = 0;
    int64_t walkColLast = 0;
    SEdge walked[3];
    int walkedCount = 0;
    double x0 = 0.0;
    double y0 = 0.0;
    SPlane colour[4];
    SPlane planeS;
    SPlane planeT;
    SPlane planeZ;
    bool flatColour = true;
    bool flatDepth = true;
    bool linear = false;
    SSpan span; // the steps, and the colour where it is flat
};

// False when the triangle covers no pixel of the target's clip rectangle (or cannot be drawn).
bool SetUpTriangle(const SRasterTarget& target, const SRasterState& state, const SSpanContext& context,
                   const SRasterVertex* in, STriangle& tri)
{
    const SRasterVertex* v[3] = {&in[0], &in[1], &in[2]};
    {
        // Cheap early rejection for triangles above or below the clip rows, where a thread
        // draws a part of the frame (NaN passes through here and is refused below). Snapping
        // moves a vertex by less than a pixel.
        const float top = std::min({in[0].y, in[1].y, in[2].y});
        const float bottom = std::max({in[0].y, in[1].y, in[2].y});
        if (top >= static_cast<float>(target.clipY1) + 1.0f || bottom <= static_cast<float>(target.clipY0) - 1.0f)
            return false;
    }
    if (!IsUsable(*v[0]) || !IsUsable(*v[1]) || !IsUsable(*v[2]))
        return false;

    int64_t* x = tri.x;
    int64_t* y = tri.y;
    for (int i = 0; i < 3; ++i)
    {
        x[i] = ToFixed(v[i]->x, kSubPixel);
        y[i] = ToFixed(v[i]->y, kSubPixel);
    }
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0)
        return false;
    if (area < 0)
    {
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        area = -area;
    }

    // Rows whose pixel centres lie within the triangle's height, clipped.
    const int64_t minY = std::min({y[0], y[1], y[2]});
    const int64_t maxY = std::max({y[0], y[1], y[2]});
    const int64_t minX = std::min({x[0], x[1], x[2]});
    const int64_t maxX = std::max({x[0], x[1], x[2]});
    const int64_t rowFirst = std::max<int64_t>(CeilDiv(minY, 256), target.clipY0);
    const int64_t rowLast = std::min<int64_t>(FloorDiv(maxY, 256), target.clipY1 - 1);
    const int64_t colFirst = std::max<int64_t>(CeilDiv(minX, 256), target.clipX0);
    const int64_t colLast = std::min<int64_t>(FloorDiv(maxX, 256), target.clipX1 - 1);
    if (rowFirst > rowLast || colFirst > colLast)
        return false;

    // The clipped bounding rows and columns, narrowed by the edges along them when they are
    // walked; the colour check below keeps the bounding columns, as the span loops' choice
    // depends on it.
    tri.edgesReady = false;
    tri.walkRowFirst = rowFirst;
    tri.walkRowLast = rowLast;
    tri.walkColFirst = colFirst;
    tri.walkColLast = colLast;

    // Attribute planes over the snapped positions, in pixels.
    tri.x0 = static_cast<double>(x[0]) / kSubPixel;
    tri.y0 = static_cast<double>(y[0]) / kSubPixel;
    const double dx1 = static_cast<double>(x[1] - x[0]) / kSubPixel;
    const double dy1 = static_cast<double>(y[1] - y[0]) / kSubPixel;
    const double dx2 = static_cast<double>(x[2] - x[0]) / kSubPixel;
    const double dy2 = static_cast<double>(y[2] - y[0]) / kSubPixel;
    const double area2 = dx1 * dy2 - dx2 * dy1;

    // One colour at every corner (sprites, text) makes planes without slope, as MakePlane would
    // (but for the sign of a zero slope, which changes no value).
    const bool oneColour = v[0]->colour == v[1]->colour && v[1]->colour == v[2]->colour;
    for (int c = 0; c < 4; ++c)
    {
        const int shift = 24 - 8 * c; // a, r, g, b
        tri.colour[c] = oneColour ? SPlane{Channel(v[0]->colour, shift), 0.0, 0.0}
                                  : MakePlane(Channel(v[0]->colour, shift), Channel(v[1]->colour, shift),
                                              Channel(v[2]->colour, shift), dx1, dy1, dx2, dy2, area2);
    }
    const double texW = static_cast<double>(context.sampler.width);
    const double texH = static_cast<double>(context.sampler.height);
    double u0 = v[0]->u;
    double u1 = v[1]->u;
    double u2 = v[2]->u;
    double w0 = v[0]->v;
    double w1 = v[1]->v;
    double w2 = v[2]->v;
    // Whole turns of a wrapped coordinate change nothing; removing them keeps the fixed-point
    // texel positions small.
    if (state.wrapU)
    {
        const double turns = std::floor(std::min({u0, u1, u2}));
        u0 -= turns;
        u1 -= turns;
        u2 -= turns;
    }
    if (state.wrapV)
    {
        const double turns = std::floor(std::min({w0, w1, w2}));
        w0 -= turns;
        w1 -= turns;
        w2 -= turns;
    }
    tri.planeS = MakePlane(u0 * texW, u1 * texW, u2 * texW, dx1, dy1, dx2, dy2, area2);
    tri.planeT = MakePlane(w0 * texH, w1 * texH, w2 * texH, dx1, dy1, dx2, dy2, area2);
    tri.planeZ = MakePlane(ClampDepth(v[0]->z), ClampDepth(v[1]->z), ClampDepth(v[2]->z), dx1, dy1, dx2, dy2, area2);

    // Minification when one pixel covers more than one texel.
    const double footprint = std::fabs(tri.planeS.ddx * tri.planeT.ddy - tri.planeS.ddy * tri.planeT.ddx);
    tri.linear = footprint > 1.0 ? state.minLinear : state.magLinear;

    SSpan& span = tri.span;
    span = SSpan();
    tri.flatColour = true;
    int32_t flat[4];
    for (int c = 0; c < 4; ++c)
    {
        span.colourStep[c] = static_cast<int32_t>(ToFixed(tri.colour[c].ddx, 65536.0));
        tri.flatColour = tri.flatColour && tri.colour[c].ddx == 0.0 && tri.colour[c].ddy == 0.0;
        flat[c] = static_cast<int32_t>(ToFixed(tri.colour[c].base, 65536.0));
    }
    tri.flatDepth = tri.planeZ.ddx == 0.0 && tri.planeZ.ddy == 0.0;
    // Colour values inside the triangle stay within 0..255 (and a little rounding), so steps
    // small against 2^29 over the widest span keep every span's colours in 32 bits.
    span.colourChecked = true;
    for (int c = 0; c < 4; ++c)
    {
        const int64_t step = span.colourStep[c] < 0 ? -int64_t{span.colourStep[c]} : span.colourStep[c];
        span.gouraud = span.gouraud || step != 0;
        span.colourChecked = span.colourChecked && step * (colLast - colFirst + 1) < (int64_t{1} << 29);
    }
    span.sStep = ToFixed(tri.planeS.ddx, 65536.0);
    span.tStep = ToFixed(tri.planeT.ddx, 65536.0);
    span.zStep = ToFixed(tri.planeZ.ddx, kDepthOne);
    if (tri.flatColour)
    {
        for (int c = 0; c < 4; ++c)
            span.colour[c] = flat[c];
    }
    span.z = ToFixed(tri.planeZ.base, kDepthOne);
    return true;
}

// A plane's value in 1/65536 units at the first pixel (left, py) of a row of the triangle.
int64_t RowStart(const SPlane& plane, const STriangle& tri, int64_t left, int64_t py)
{
    return ToFixed(plane.At(static_cast<double>(left) - tri.x0, static_cast<double>(py) - tri.y0), 65536.0);
}

// Points a row's span at its pixels.
void PlaceRow(const SRasterTarget& target, SSpan& row, int64_t py, int64_t left, int64_t right)
{
    row.count = static_cast<int>(right - left + 1);
    const size_t offset = static_cast<size_t>(py) * static_cast<size_t>(target.width) + static_cast<size_t>(left);
    row.colourOut = target.colour + offset;
    row.depthOut = target.depth != nullptr ? target.depth + offset : nullptr;
}

// The edges that a triangle's rows walk, and its rows and columns once the edges along a row or
// a column have narrowed them.
void PrepareEdges(STriangle& tri)
{
    if (tri.edgesReady)
        return;
    tri.edgesReady = true;
    const int64_t* x = tri.x;
    const int64_t* y = tri.y;
    SEdge edges[3];
    SetupEdge(edges[0], x[0], y[0], x[1], y[1]);
    SetupEdge(edges[1], x[1], y[1], x[2], y[2]);
    SetupEdge(edges[2], x[2], y[2], x[0], y[0]);
    tri.walkedCount = 0;
    for (const SEdge& edge : edges)
    {
        if (!FoldAxisEdge(edge, tri.walkRowFirst, tri.walkRowLast, tri.walkColFirst, tri.walkColLast))
            tri.walked[tri.walkedCount++] = edge;
    }
}

void DrawTriangleRows(const SRasterTarget& target, const SSpanContext& context, SRowBatch& batch, STriangle& tri)
{
    PrepareEdges(tri);
    if (tri.walkRowFirst > tri.walkRowLast || tri.walkColFirst > tri.walkColLast)
        return;
    const SSpan& span = tri.span;
    batch.BeginTriangle(span);

    SEdgeWalk walks[3];
    for (int e = 0; e < tri.walkedCount; ++e)
        walks[e].Start(tri.walked[e], tri.walkRowFirst);
    for (int64_t py = tri.walkRowFirst; py <= tri.walkRowLast; ++py)
    {
        if (py != tri.walkRowFirst)
        {
            for (int e = 0; e < tri.walkedCount; ++e)
                walks[e].Next();
        }
        int64_t left = tri.walkColFirst;
        int64_t right = tri.walkColLast;
        for (int e = 0; e < tri.walkedCount; ++e)
            walks[e].Clip(left, right);
        if (left > right)
            continue;

        SSpan& row = batch.Next(span);
        // A plane without slope has its base everywhere; skipping its evaluation changes no value.
        if (tri.flatColour)
        {
            std::memcpy(row.colour, span.colour, sizeof(row.colour));
        }
        else
        {
            for (int c = 0; c < 4; ++c)
                row.colour[c] = static_cast<int32_t>(RowStart(tri.colour[c], tri, left, py));
        }
        row.s = RowStart(tri.planeS, tri, left, py);
        row.t = RowStart(tri.planeT, tri, left, py);
        if (tri.flatDepth)
            row.z = span.z;
        else
            row.z =
                ToFixed(tri.planeZ.At(static_cast<double>(left) - tri.x0, static_cast<double>(py) - tri.y0), kDepthOne);
        PlaceRow(target, row, py, left, right);
        batch.Draw(context, tri.linear, false);
    }
    batch.Draw(context, tri.linear, true);
}

// A plane's fixed-point values (ToFixed(value, 65536)) at pixel centres as whole numbers:
// at + dx * px + dy * py.
struct SFixedPlane
{
    int64_t at = 0;
    int64_t dx = 0;
    int64_t dy = 0;

    bool operator==(const SFixedPlane& other) const { return at == other.at && dx == other.dx && dy == other.dy; }
};

// The plane of a triangle whose first corner is at (x0, y0) on the sub-pixel grid, when its
// rows' evaluation in doubles is exact: steps in whole 1/65536 units below 2^24, a base in
// whole 1/2^24 units below 2^26, and corners nearer than 2^24 sub-pixels (checked by the
// caller). Then base + ddx * dx + ddy * dy, with dx and dy in 1/256 pixels and every partial
// sum below 2^28, needs no rounding, and ToFixed of it is the floor of the exact value plus a
// half, whatever the row and its first column.
bool MakeFixedPlane(const SPlane& plane, int64_t x0, int64_t y0, SFixedPlane& fixed)
{
    const double dx = plane.ddx * 65536.0;
    const double dy = plane.ddy * 65536.0;
    const double base = plane.base * 16777216.0;
    constexpr double kStepLimit = 16777216.0;         // 2^24
    constexpr double kBaseLimit = 1125899906842624.0; // 2^50
    if (!(std::fabs(dx) < kStepLimit && std::fabs(dy) < kStepLimit && std::fabs(base) < kBaseLimit))
        return false;
    // Within these limits a double is whole exactly when its conversion comes back unchanged.
    fixed.dx = static_cast<int64_t>(dx);
    fixed.dy = static_cast<int64_t>(dy);
    const int64_t whole = static_cast<int64_t>(base);
    if (static_cast<double>(fixed.dx) != dx || static_cast<double>(fixed.dy) != dy ||
        static_cast<double>(whole) != base)
        return false;
    // The value times 2^24 at pixel (px, py) is base + dx (256 px - x0) + dy (256 py - y0).
    fixed.at = FloorDiv(whole - fixed.dx * x0 - fixed.dy * y0 + 128, 256);
    return true;
}

// The corners of an upright rectangle as two triangles of six corners: its bounds on the
// sub-pixel grid and the corner each triangle leaves out (bit 0 right, bit 1 bottom).
struct SRectangleHalves
{
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    int missing[2] = {0, 0};
};

// False unless each triangle takes three different corners of one rectangle of some size.
bool FindRectangleHalves(const int64_t* x, const int64_t* y, SRectangleHalves& halves)
{
    halves.left = *std::min_element(x, x + 6);
    halves.right = *std::max_element(x, x + 6);
    halves.top = *std::min_element(y, y + 6);
    halves.bottom = *std::max_element(y, y + 6);
    if (halves.left == halves.right || halves.top == halves.bottom)
        return false;
    for (int t = 0; t < 2; ++t)
    {
        unsigned corners = 0;
        for (int k = 0; k < 3; ++k)
        {
            const int i = t * 3 + k;
            if ((x[i] != halves.left && x[i] != halves.right) || (y[i] != halves.top && y[i] != halves.bottom))
                return false;
            corners |= 1u << ((x[i] == halves.right ? 1 : 0) + (y[i] == halves.bottom ? 2 : 0));
        }
        // Exactly one corner left out.
        const unsigned missing = ~corners & 0xFu;
        if (missing == 0 || (missing & (missing - 1)) != 0)
            return false;
        halves.missing[t] = __builtin_ctz(missing);
    }
    return true;
}

// Draws two triangles that are the halves of one upright rectangle, cut along a diagonal, as
// one span a row, when that gives exactly their pixels: each rectangle pixel belongs to one
// of them by the fill rule, and both give every pixel the same attribute values (their planes
// are exact and the same, or the value changes only from row to row and both halves start
// every drawn row with the same one). False, drawing nothing, otherwise.
bool DrawRectangle(const SRasterTarget& target, const SRasterState& state, const SSpanContext& context,
                   SRowBatch& batch, const STriangle& first, const STriangle& second)
{
    int64_t x[6];
    int64_t y[6];
    std::copy(first.x, first.x + 3, x);
    std::copy(second.x, second.x + 3, x + 3);
    std::copy(first.y, first.y + 3, y);
    std::copy(second.y, second.y + 3, y + 3);
    SRectangleHalves halves;
    // Opposite corners left out: the halves meet along one diagonal without overlapping.
    if (!FindRectangleHalves(x, y, halves) || halves.missing[0] + halves.missing[1] != 3)
        return false;
    constexpr int64_t kNear = int64_t{1} << 24;
    if (halves.left <= -kNear || halves.right >= kNear || halves.top <= -kNear || halves.bottom >= kNear)
        return false;
    const bool depthUsed = (state.zTest || state.zWrite) && target.depth != nullptr;
    if (depthUsed && !(first.flatDepth && second.flatDepth && first.span.z == second.span.z))
        return false;
    // Values 0: a, r, g, b, 4: s, 5: t; flat colours need only be the same.
    const bool flatColour = first.flatColour && second.flatColour;
    if (flatColour && !std::equal(first.span.colour, first.span.colour + 4, second.span.colour))
        return false;
    if (first.linear != second.linear)
        return false;
    // The rectangle's pixels: centres on its left and top sides are inside, those on its right
    // and bottom sides outside (the fill rule's choice for each half's sides).
    const int64_t rowFirst = std::max<int64_t>(CeilDiv(halves.top, 256), target.clipY0);
    const int64_t rowLast = std::min<int64_t>(CeilDiv(halves.bottom, 256), target.clipY1) - 1;
    const int64_t left = std::max<int64_t>(CeilDiv(halves.left, 256), target.clipX0);
    const int64_t right = std::min<int64_t>(CeilDiv(halves.right, 256), target.clipX1) - 1;
    auto planeOf = [](const STriangle& tri, int k) -> const SPlane& {
        return k < 4 ? tri.colour[k] : (k == 4 ? tri.planeS : tri.planeT);
    };
    SFixedPlane planes[6];
    bool byRow[6] = {};
    for (int k = flatColour ? 4 : 0; k < 6; ++k)
    {
        const SPlane& a = planeOf(first, k);
        const SPlane& b = planeOf(second, k);
        SFixedPlane other;
        if (MakeFixedPlane(a, first.x[0], first.y[0], planes[k]) &&
            MakeFixedPlane(b, second.x[0], second.y[0], other) && planes[k] == other)
            continue;
        // Without a step along the rows (a glyph's texture rows drawn at another scale), a
        // row's value does not depend on where its span starts: the halves agree on a row when
        // each one's own evaluation gives the same start there.
        if (a.ddx != 0.0 || b.ddx != 0.0)
            return false;
        byRow[k] = true;
        for (int64_t py = rowFirst; py <= rowLast; ++py)
        {
            if (RowStart(a, first, left, py) != RowStart(b, second, left, py))
                return false;
        }
    }
    if (rowFirst <= rowLast && left <= right)
    {
        auto valueAt = [&](int k, int64_t py) {
            return byRow[k] ? RowStart(planeOf(first, k), first, left, py)
                            : planes[k].at + planes[k].dx * left + planes[k].dy * py;
        };
        // The halves' bounding columns are the rectangle's, so they share their colour check.
        const SSpan& span = first.span;
        batch.BeginTriangle(span);
        for (int64_t py = rowFirst; py <= rowLast; ++py)
        {
            SSpan& row = batch.Next(span);
            if (flatColour)
                std::memcpy(row.colour, span.colour, sizeof(row.colour));
            else
            {
                for (int c = 0; c < 4; ++c)
                    row.colour[c] = static_cast<int32_t>(valueAt(c, py));
            }
            row.s = valueAt(4, py);
            row.t = valueAt(5, py);
            row.z = span.z;
            PlaceRow(target, row, py, left, right);
            batch.Draw(context, first.linear, false);
        }
        batch.Draw(context, first.linear, true);
    }
    return true;
}

void DrawLine(const SRasterTarget& target, const SSpanContext& context, const SRasterVertex& a, const SRasterVertex& b)
{
    if (!IsUsable(a) || !IsUsable(b))
        return;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    if (dx == 0.0 && dy == 0.0)
        return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double start = xMajor ? a.x : a.y;
    const double end = xMajor ? b.x : b.y;
    const double length = end - start;
    // Pixel centres from the start up to, but not including, the end.
    int64_t first;
    int64_t last;
    int64_t step;
    if (length > 0)
    {
        first = static_cast<int64_t>(std::ceil(start));
        last = static_cast<int64_t>(std::ceil(end)) - 1;
        step = 1;
    }
    else
    {
        first = static_cast<int64_t>(std::floor(start));
        last = static_cast<int64_t>(std::floor(end)) + 1;
        step = -1;
    }
    const double minorStart = xMajor ? a.y : a.x;
    const double minorDelta = xMajor ? dy : dx;

    SSpan span;
    span.count = 1;
    for (int64_t major = first; step > 0 ? major <= last : major >= last; major += step)
    {
        const double t = (static_cast<double>(major) - start) / length;
        const int64_t minor = static_cast<int64_t>(std::floor(minorStart + t * minorDelta + 0.5));
        const int64_t px = xMajor ? major : minor;
        const int64_t py = xMajor ? minor : major;
        if (px < target.clipX0 || px >= target.clipX1 || py < target.clipY0 || py >= target.clipY1)
            continue;
        for (int c = 0; c < 4; ++c)
        {
            const int shift = 24 - 8 * c;
            const double ca = Channel(a.colour, shift);
            span.colour[c] = static_cast<int32_t>(ToFixed(ca + t * (Channel(b.colour, shift) - ca), 65536.0));
        }
        const double texW = static_cast<double>(context.sampler.width);
        const double texH = static_cast<double>(context.sampler.height);
        span.s = ToFixed((a.u + t * (static_cast<double>(b.u) - a.u)) * texW, 65536.0);
        span.t = ToFixed((a.v + t * (static_cast<double>(b.v) - a.v)) * texH, 65536.0);
        const double za = ClampDepth(a.z);
        span.z = ToFixed(za + t * (ClampDepth(b.z) - za), kDepthOne);
        const size_t offset = static_cast<size_t>(py) * static_cast<size_t>(target.width) + static_cast<size_t>(px);
        span.colourOut = target.colour + offset;
        span.depthOut = target.depth != nullptr ? target.depth + offset : nullptr;
        DrawSpan(context, context.state->magLinear, span);
    }
}
} // namespace

uint32_t QuantizeSoftDepth(float z, uint32_t depthBits)
{
    return QuantizeDepthFixed(ToFixed(ClampDepth(z), kDepthOne), depthBits);
}

void RasterizeTriangles(const SRasterTarget& target, const SRasterState& state, const SRasterVertex* vertices,
                        size_t count, const SRowReach* reach)
{
    const SSpanContext context = MakeSpanContext(target, state);
    SRowBatch batch;
    auto setUp = [&](size_t i, STriangle& tri) {
        if (reach != nullptr && (reach[i].last < target.clipY0 || reach[i].first >= target.clipY1))
            return false;
        return SetUpTriangle(target, state, context, vertices + i * 3, tri);
    };
    // Each triangle is set up once; a pair that makes one rectangle is drawn together.
    STriangle triangles[2];
    int current = 0;
    bool ready = count > 0 && setUp(0, triangles[current]);
    for (size_t i = 0; i < count;)
    {
        bool nextReady = false;
        if (i + 1 < count)
        {
            STriangle& next = triangles[current ^ 1];
            nextReady = setUp(i + 1, next);
            if (ready && nextReady && DrawRectangle(target, state, context, batch, triangles[current], next))
            {
                i += 2;
                ready = i < count && setUp(i, triangles[current]);
                continue;
            }
        }
        if (ready)
            DrawTriangleRows(target, context, batch, triangles[current]);
        current ^= 1;
        ready = nextReady;
        ++i;
    }
}

void RasterizeLines(const SRasterTarget& target, const SRasterState& state, const SRasterVertex* vertices, size_t count)
{
    const SSpanContext context = MakeSpanContext(target, state);
    for (size_t i = 0; i < count; ++i)
    {
        const size_t first = i * 2;
        DrawLine(target, context, vertices[first], vertices[first + 1]);
    }
}

bool TrianglePairRectangle(const SRasterVertex* six, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1)
{
    int64_t x[6];
    int64_t y[6];
    for (int i = 0; i < 6; ++i)
    {
        if (!IsUsable(six[i]))
            return false;
        x[i] = ToFixed(six[i].x, kSubPixel);
        y[i] = ToFixed(six[i].y, kSubPixel);
    }
    SRectangleHalves halves;
    if (!FindRectangleHalves(x, y, halves) || halves.missing[0] + halves.missing[1] != 3)
        return false;
    x0 = CeilDiv(halves.left, 256);
    y0 = CeilDiv(halves.top, 256);
    x1 = CeilDiv(halves.right, 256);
    y1 = CeilDiv(halves.bottom, 256);
    return true;
}
