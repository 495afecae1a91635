#pragma once
// How the device's drawing threads share a frame: an estimate of each row's work, noted
// primitive by primitive, and a cut of the rows into parts of about equal work. The split
// only balances the threads: the pixels never depend on it.

#include "platform/d3d8/SoftRasterizer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Rows [begin, end) of the frame, drawn by one worker from every queued call.
struct SRowPart
{
    int begin = 0;
    int end = 0;
};

// Notes, for `count` primitives of `stride` corners (3: triangles, 2: segments) drawn in
// `state` on a frame of `width` x `height`, the rows each may reach (into `reaches`, one a
// primitive) and the work it adds to them (into `costs`, height + 1 entries held as
// differences: costs[y] - costs[y - 1] starts at row y). Returns a rough count of the pixels
// they cover, to decide whether threads pay.
int64_t MeasurePrimitives(const SRasterVertex* vertices, size_t count, size_t stride, const SRasterState& state,
                          int width, int height, SRowReach* reaches, int64_t* costs);

// Cuts rows [0, height) into at most `shares.size()` parts, part k taking about shares[k] of
// the work (the shares sum to 1), from the work added to each row as differences (`costs`,
// height + 1 entries, turned into running sums here).
void SplitRows(int64_t* costs, int height, const std::vector<double>& shares, std::vector<SRowPart>& parts);

// The share of the estimated work each part gets, learned from how long the parts took on
// the frames before. The estimate weighs every pixel of a kind alike, so where one part's
// rows hold work it weighs too lightly, that part takes longer on every frame (on the busy
// test frame the bottom half took 9% longer than the top), and where the thread that draws a
// part runs on a slower core, that part takes longer too; moving the cut by the measured
// times evens them out. Frames drawn alike settle within a few frames; a frame unlike the
// ones before is cut by shares that may fit it worse, which costs time, never pixels.
class CPartBalance
{
public:
    // Equal shares for `count` parts.
    void Reset(size_t count);
    const std::vector<double>& GetShares() const { return m_shares; }
    // Moves the shares halfway toward those that would have made the parts just measured
    // (`times`, one a part, the parts cut by the current shares) take equally long. A part
    // without a time (not drawn, or none measured) leaves the shares as they are.
    void Learn(const std::vector<double>& times);

private:
    std::vector<double> m_shares;
    std::vector<double> m_goals; // Learn's, kept from frame to frame
};

// How many threads draw a flush whose like took `work` seconds on the frames before, of at
// most `most`: one for each half millisecond of it. Waking a thread, and each thread's walk of
// the whole frame's calls, cost processor time that a light frame does not win back: in the
// game's menu, eight threads took twice the processor time of one.
uint32_t ChooseDrawingThreads(double work, uint32_t most);
