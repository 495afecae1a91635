#include "platform/d3d8/SoftFrameSplit.h"

#include <algorithm>
#include <cmath>

// A row costs its set-up and its bounding width times a pixel's work, in sixteenths: 5 for a
// pixel only written (no blend, no test), 8 for one blended or tested, six times as much where
// the texture steps more than two texels a pixel (its texels are gathered one by one). These
// follow the times of the busy frame's rows on one thread (a 32-pixel sprite row 57 ns, a row
// of a glyph whose texture is shrunk sixteen times 72 ns, a backdrop row 480 ns); weighing
// every pixel alike put the split too near the middle of a frame whose busy rows (text over a
// backdrop) lie above it.
int64_t MeasurePrimitives(const SRasterVertex* vertices, size_t count, size_t stride, const SRasterState& state,
                          int width, int height, SRowReach* reaches, int64_t* costs)
{
    constexpr int64_t kRowSetup = 16;
    const bool written = !state.blend && !state.alphaTest && !state.zTest;
    const int64_t pixelWork = written ? 5 : 8;
    const float texWidth = state.texels != nullptr ? static_cast<float>(state.texWidth) : 0.0f;
    const float texHeight = state.texels != nullptr ? static_cast<float>(state.texHeight) : 0.0f;
    const float frameWidth = static_cast<float>(width);
    const float frameHeight = static_cast<float>(height);
    int64_t pixels = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const SRasterVertex* v = vertices + i * stride;
        float top = v[0].y;
        float bottom = v[0].y;
        float left = v[0].x;
        float right = v[0].x;
        float uLow = v[0].u;
        float uHigh = v[0].u;
        float vLow = v[0].v;
        float vHigh = v[0].v;
        for (size_t k = 1; k < stride; ++k)
        {
            top = std::min(top, v[k].y);
            bottom = std::max(bottom, v[k].y);
            left = std::min(left, v[k].x);
            right = std::max(right, v[k].x);
            uLow = std::min(uLow, v[k].u);
            uHigh = std::max(uHigh, v[k].u);
            vLow = std::min(vLow, v[k].v);
            vHigh = std::max(vHigh, v[k].v);
        }
        SRowReach reach; // none: off the frame, or NaN, which draws nothing
        if (top < frameHeight + 1.0f && bottom > -1.0f)
        {
            reach.first = top > 1.0f ? static_cast<int32_t>(top) - 1 : 0;
            reach.last = bottom < frameHeight - 2.0f ? static_cast<int32_t>(bottom) + 1 : height - 1;
            const float w = std::min(right - left, frameWidth);
            const float h = std::min(bottom - top, frameHeight);
            const bool gathered = (uHigh - uLow) * texWidth > 2.0f * w || (vHigh - vLow) * texHeight > 2.0f * h;
            const int64_t work = gathered ? pixelWork * 6 : pixelWork;
            const int64_t perRow = kRowSetup + (w > 0.0f ? static_cast<int64_t>(w) * work / 16 : 0);
            costs[reach.first] += perRow;
            costs[reach.last + 1] -= perRow;
            if (w > 0.0f && h > 0.0f)
                pixels += static_cast<int64_t>(w * h) / (stride == 2 ? 1 : 2);
        }
        reaches[i] = reach;
    }
    return pixels;
}

void SplitRows(int64_t* costs, int height, const std::vector<double>& shares, std::vector<SRowPart>& parts)
{
    const size_t count = shares.size();
    int64_t perRow = 0;
    int64_t total = 0;
    for (int y = 0; y < height; ++y)
    {
        perRow += costs[y];
        total += perRow;
        costs[y] = total; // now the cost of rows [0, y]
    }
    parts.clear();
    int begin = 0;
    double before = 0.0; // the shares of the parts cut so far
    for (size_t k = 1; k <= count && begin < height; ++k)
    {
        before += shares[k - 1];
        int end = height;
        if (k < count)
        {
            const int64_t goal = static_cast<int64_t>(static_cast<double>(total) * before);
            end = static_cast<int>(std::lower_bound(costs, costs + height, goal) - costs) + 1;
            end = std::max(end, begin + 1);
        }
        parts.push_back({begin, std::min(end, height)});
        begin = parts.back().end;
    }
}

void CPartBalance::Reset(size_t count)
{
    m_shares.assign(count, count > 0 ? 1.0 / static_cast<double>(count) : 0.0);
}

void CPartBalance::Learn(const std::vector<double>& times)
{
    if (times.size() != m_shares.size())
        return;
    // A part's time per unit of share; the share that would have taken the mean time goes
    // as its inverse.
    std::vector<double>& goals = m_goals;
    goals.resize(m_shares.size());
    double sum = 0.0;
    for (size_t k = 0; k < m_shares.size(); ++k)
    {
        if (!(times[k] > 0.0))
            return;
        goals[k] = m_shares[k] / times[k];
        sum += goals[k];
    }
    // Halfway, and no part below a quarter or above four times an even share: one frame that
    // the system interrupted moves the cut only so far.
    const double even = 1.0 / static_cast<double>(m_shares.size());
    double total = 0.0;
    for (size_t k = 0; k < m_shares.size(); ++k)
    {
        const double goal = goals[k] / sum;
        m_shares[k] = std::clamp((m_shares[k] + goal) * 0.5, even * 0.25, even * 4.0);
        total += m_shares[k];
    }
    for (double& share : m_shares)
        share /= total;
}

uint32_t ChooseDrawingThreads(double work, uint32_t most)
{
    constexpr double kWorkPerThread = 0.0005;
    if (most <= 1 || !(work > kWorkPerThread))
        return 1;
    const double wanted = std::ceil(work / kWorkPerThread);
    return wanted >= static_cast<double>(most) ? most : static_cast<uint32_t>(wanted);
}
