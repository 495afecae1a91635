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

// Cuts rows [0, height) into at most `count` parts of about equal work, from the work added
// to each row as differences (`costs`, height + 1 entries, turned into running sums here).
void SplitRows(int64_t* costs, int height, size_t count, std::vector<SRowPart>& parts);
