// The device: state, resources, draw calls, presenting and device loss.

#include "platform/d3d8/SoftD3DDevice.h"
#include "platform/d3d8/SoftFrameSplit.h"
#include "platform/d3d8/SoftRasterizer.h"
#include "platform/d3d8/SoftSdl.h"
#include "platform/d3d8/SoftWorkerPool.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kMaxSize = 4096;
constexpr uint32_t kVertexSize = sizeof(SSoftVertex);
// Below this many covered pixels a draw is not worth waking the workers for.
constexpr int64_t kParallelPixels = 8192;
// Fewer queued primitives than this are measured for the split on the calling thread (which
// then counts their pixels); more are measured by the workers, this many at a time.
constexpr size_t kMeasureRun = 256;
constexpr size_t kMaxQueuedVertices = 1 << 20;
// Parts of the frame per drawing thread. More parts would let a thread that the system delays
// hold up less of the frame, but each boundary sets up again the sprites that cross it: on the
// busy frame two threads ran about 4% more instructions than one with two parts each, 1.7% with one.
constexpr size_t kPartsPerThread = 1;
// The flushes of a frame each keep their own part shares and work (a frame may flush its world
// and then its interface, drawn unlike each other); flushes past these share the last.
constexpr size_t kBalancedFlushes = 4;

bool IsBackBufferFormat(ESoftFormat format)
{
    return format == ESoftFormat::X8R8G8B8 || format == ESoftFormat::A8R8G8B8 || format == ESoftFormat::R5G6B5 ||
           format == ESoftFormat::X1R5G5B5 || format == ESoftFormat::A1R5G5B5;
}

bool HasAlpha(ESoftFormat format)
{
    return format == ESoftFormat::A8R8G8B8 || format == ESoftFormat::A1R5G5B5;
}

void SetDefaultStates(uint32_t* renderStates, uint32_t* stageStates)
{
    renderStates[SOFT_RS_ZENABLE] = 1;
    renderStates[SOFT_RS_ZWRITEENABLE] = 1;
    renderStates[SOFT_RS_ZFUNC] = SOFT_CMP_LESSEQUAL;
    renderStates[SOFT_RS_ALPHATESTENABLE] = 0;
    renderStates[SOFT_RS_ALPHAFUNC] = SOFT_CMP_ALWAYS;
    renderStates[SOFT_RS_ALPHAREF] = 0;
    renderStates[SOFT_RS_ALPHABLENDENABLE] = 0;
    renderStates[SOFT_RS_SRCBLEND] = SOFT_BLEND_ONE;
    renderStates[SOFT_RS_DESTBLEND] = SOFT_BLEND_ZERO;

    stageStates[SOFT_TSS_COLOROP] = SOFT_TOP_MODULATE;
    stageStates[SOFT_TSS_COLORARG1] = SOFT_TA_TEXTURE;
    stageStates[SOFT_TSS_COLORARG2] = SOFT_TA_CURRENT;
    stageStates[SOFT_TSS_ALPHAOP] = SOFT_TOP_SELECTARG1;
    stageStates[SOFT_TSS_ALPHAARG1] = SOFT_TA_TEXTURE;
    stageStates[SOFT_TSS_ALPHAARG2] = SOFT_TA_CURRENT;
    stageStates[SOFT_TSS_ADDRESSU] = SOFT_TADDRESS_WRAP;
    stageStates[SOFT_TSS_ADDRESSV] = SOFT_TADDRESS_WRAP;
    stageStates[SOFT_TSS_MAGFILTER] = SOFT_TEXF_POINT;
    stageStates[SOFT_TSS_MINFILTER] = SOFT_TEXF_POINT;
    stageStates[SOFT_TSS_MIPFILTER] = SOFT_TEXF_NONE;
}

bool IsValidRenderState(ESoftRenderState state, uint32_t value)
{
    switch (state)
    {
    case SOFT_RS_ZENABLE:
    case SOFT_RS_ZWRITEENABLE:
    case SOFT_RS_ALPHATESTENABLE:
    case SOFT_RS_ALPHABLENDENABLE:
        return value <= 1;
    case SOFT_RS_ZFUNC:
    case SOFT_RS_ALPHAFUNC:
        return value >= SOFT_CMP_LESS && value <= SOFT_CMP_ALWAYS;
    case SOFT_RS_ALPHAREF:
        return value <= 255;
    case SOFT_RS_SRCBLEND:
    case SOFT_RS_DESTBLEND:
        return value >= SOFT_BLEND_ZERO && value <= SOFT_BLEND_INVSRCALPHA;
    default:
        return false;
    }
}

bool IsValidStageState(ESoftStageState state, uint32_t value)
{
    switch (state)
    {
    case SOFT_TSS_COLOROP:
    case SOFT_TSS_ALPHAOP:
        return value >= SOFT_TOP_DISABLE && value <= SOFT_TOP_MODULATE;
    case SOFT_TSS_COLORARG1:
    case SOFT_TSS_COLORARG2:
    case SOFT_TSS_ALPHAARG1:
    case SOFT_TSS_ALPHAARG2:
        return value >= SOFT_TA_DIFFUSE && value <= SOFT_TA_TEXTURE;
    case SOFT_TSS_ADDRESSU:
    case SOFT_TSS_ADDRESSV:
        return value == SOFT_TADDRESS_WRAP || value == SOFT_TADDRESS_CLAMP;
    case SOFT_TSS_MAGFILTER:
    case SOFT_TSS_MINFILTER:
        return value == SOFT_TEXF_POINT || value == SOFT_TEXF_LINEAR;
    case SOFT_TSS_MIPFILTER:
        return value == SOFT_TEXF_NONE;
    default:
        return false;
    }
}

SRasterCombine MakeCombine(uint32_t op, uint32_t arg1, uint32_t arg2)
{
    SRasterCombine combine;
    switch (op)
    {
    case SOFT_TOP_SELECTARG1:
        combine.aIsTexture = arg1 == SOFT_TA_TEXTURE;
        break;
    case SOFT_TOP_SELECTARG2:
        combine.aIsTexture = arg2 == SOFT_TA_TEXTURE;
        break;
    case SOFT_TOP_MODULATE:
        combine.op = SRasterCombine::Modulate;
        combine.aIsTexture = arg1 == SOFT_TA_TEXTURE;
        combine.bIsTexture = arg2 == SOFT_TA_TEXTURE;
        break;
    default: // disabled: the diffuse colour passes
        break;
    }
    return combine;
}

// Replaces a texture, buffer or other reference-counted binding, keeping one reference.
template <typename T>
void Rebind(T*& slot, T* object)
{
    if (object != nullptr)
        object->AddRef();
    if (slot != nullptr)
        slot->Release();
    slot = object;
}

// Gives a new resource to the caller, or drops it when its memory could not be had.
template <typename T>
bool HandOut(T* created, T** out)
{
    if (created == nullptr)
        return false;
    if (!created->IsValid())
    {
        created->Release();
        return false;
    }
    *out = created;
    return true;
}

// True when every one of `count` indices lies in [minIndex, minIndex + vertexCount).
bool IndicesInRange(const uint16_t* indices, uint32_t count, uint32_t minIndex, uint32_t vertexCount)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indices[i] < minIndex || indices[i] >= uint64_t{minIndex} + vertexCount)
            return false;
    }
    return true;
}

uint32_t VertexCountFor(ESoftPrimitive type, uint32_t primitives)
{
    switch (type)
    {
    case SOFT_PT_TRIANGLELIST:
        return primitives * 3;
    case SOFT_PT_TRIANGLESTRIP:
        return primitives + 2;
    case SOFT_PT_LINESTRIP:
        return primitives + 1;
    default:
        return 0;
    }
}

// One recorded call, drawn when the queue is flushed.
struct SQueuedCommand
{
    enum EKind : uint8_t
    {
        Triangles,
        Lines,
        Clear,
    };
    EKind kind = Triangles;
    SRasterState state;
    int clipX0 = 0;
    int clipY0 = 0;
    int clipX1 = 0;
    int clipY1 = 0;
    size_t first = 0;      // into the queued vertices
    size_t count = 0;      // triangles or segments
    size_t firstReach = 0; // into the queued primitives' reaches
    uint32_t clearFlags = 0;
    uint32_t clearColour = 0;
    uint32_t clearDepth = 0;
};

// Primitives [begin, end) of one queued call, measured for the split by whichever worker
// takes them.
struct SMeasureRun
{
    size_t command = 0;
    size_t begin = 0;
    size_t end = 0;
};

struct SFrameJob
{
    const std::vector<SQueuedCommand>* commands = nullptr;
    const SRasterVertex* vertices = nullptr;
    SRowReach* reaches = nullptr; // null: one part, nothing measured
    SRasterTarget target;         // without clip; each command brings its own
    std::vector<SRowPart>* parts = nullptr;
    const std::vector<double>* shares = nullptr; // the work each part gets, when cut
    double* partTimes = nullptr;                 // how long each part took; null: not timed
    // Part k is drawn by worker k, which then takes any part not yet taken: the shares learn
    // each worker's speed, and cores of unlike speed share a virtual machine's host (one of
    // eight drew 1.5 times as slowly as the others; with the parts handed to whichever worker
    // asked first, no cut could fit them and the frame took a quarter longer). A worker that
    // the system keeps waiting has its part drawn by another.
    std::atomic<uint8_t>* taken = nullptr; // one a part

    // Measuring first, when the calling thread left it to the workers: runs are handed out
    // one at a time, each worker adds their work into costs of its own, and the worker that
    // measures the last run sums them and cuts the parts while the others wait. A worker the
    // system wakes late finds the runs taken and waits only for the cut.
    const std::vector<SMeasureRun>* runs = nullptr; // null: the parts are cut already
    int64_t* workerCosts = nullptr;                 // height + 1 entries a worker
    uint8_t* measured = nullptr;                    // a worker's costs hold its runs
    size_t workers = 0;
    int64_t* rowCosts = nullptr; // height + 1, the clears' work already in
    size_t partCount = 0;
    std::atomic<size_t> nextRun{0};
    std::atomic<size_t> runsDone{0};
    std::atomic<bool> cut{false};
};

// Fills with aligned 16-byte stores, four to a step: a clear runs at the speed of memory
// whatever the compiler makes of a plain loop.
void FillPixels(uint32_t* out, size_t count, uint32_t value)
{
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i)
        out[i] = value;
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 16 <= count; i += 16)
    {
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 4), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 8), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 12), four);
    }
    for (; i + 4 <= count; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), four);
    for (; i < count; ++i)
        out[i] = value;
}

void ClearRows(const SRasterTarget& target, const SQueuedCommand& command)
{
    const size_t width = static_cast<size_t>(target.clipX1 - target.clipX0);
    for (int y = target.clipY0; y < target.clipY1; ++y)
    {
        const size_t row =
            static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(target.clipX0);
        if (command.clearFlags & SOFT_CLEAR_TARGET)
            FillPixels(target.colour + row, width, command.clearColour);
        if ((command.clearFlags & SOFT_CLEAR_ZBUFFER) && target.depth != nullptr)
            FillPixels(target.depth + row, width, command.clearDepth);
    }
}

// Draws every queued call within the rows of one part. A triangle is set up only by the
// parts whose rows it reaches; the others pass it over by its reach alone.
void DrawPart(const SFrameJob& job, const SRowPart& part)
{
    for (const SQueuedCommand& command : *job.commands)
    {
        SRasterTarget target = job.target;
        target.clipX0 = command.clipX0;
        target.clipY0 = std::max(command.clipY0, part.begin);
        target.clipX1 = command.clipX1;
        target.clipY1 = std::min(command.clipY1, part.end);
        if (target.clipY0 >= target.clipY1)
            continue;
        switch (command.kind)
        {
        case SQueuedCommand::Clear:
            ClearRows(target, command);
            break;
        case SQueuedCommand::Lines:
            RasterizeLines(target, command.state, job.vertices + command.first, command.count);
            break;
        case SQueuedCommand::Triangles:
            RasterizeTriangles(target, command.state, job.vertices + command.first, command.count,
                               job.reaches != nullptr ? job.reaches + command.firstReach : nullptr);
            break;
        }
    }
}

// Sums the workers' costs into the frame's and cuts the parts.
void CutParts(SFrameJob& job)
{
    const size_t rows = static_cast<size_t>(job.target.height) + 1;
    for (size_t w = 0; w < job.workers; ++w)
    {
        if (!job.measured[w])
            continue;
        const int64_t* costs = job.workerCosts + w * rows;
        for (size_t y = 0; y < rows; ++y)
            job.rowCosts[y] += costs[y];
    }
    SplitRows(job.rowCosts, job.target.height, *job.shares, *job.parts);
}

void MeasureRuns(SFrameJob& job, uint32_t index)
{
    const size_t rows = static_cast<size_t>(job.target.height) + 1;
    int64_t* costs = job.workerCosts + index * rows;
    const size_t runCount = job.runs->size();
    for (;;)
    {
        const size_t i = job.nextRun.fetch_add(1, std::memory_order_relaxed);
        if (i >= runCount)
            break;
        if (!job.measured[index])
        {
            std::fill(costs, costs + rows, 0);
            job.measured[index] = 1;
        }
        const SMeasureRun& run = (*job.runs)[i];
        const SQueuedCommand& command = (*job.commands)[run.command];
        const size_t stride = command.kind == SQueuedCommand::Lines ? 2 : 3;
        MeasurePrimitives(job.vertices + command.first + run.begin * stride, run.end - run.begin, stride, command.state,
                          job.target.width, job.target.height, job.reaches + command.firstReach + run.begin, costs);
        // The acquire and release on the count make every worker's costs seen by the last.
        if (job.runsDone.fetch_add(1, std::memory_order_acq_rel) + 1 == runCount)
        {
            CutParts(job);
            job.cut.store(true, std::memory_order_release);
        }
    }
    // The others finish a run each at most.
    for (int spins = 0; !job.cut.load(std::memory_order_acquire); ++spins)
    {
        if (spins < 256)
            _mm_pause();
        else
            std::this_thread::yield();
    }
}

void RunFrameJob(void* context, uint32_t index)
{
    SFrameJob& job = *static_cast<SFrameJob*>(context);
    if (job.runs != nullptr)
        MeasureRuns(job, index);
    const size_t count = job.parts->size();
    for (size_t next = index;;)
    {
        size_t part = count;
        for (; next < index + count; ++next)
        {
            if (job.taken[next % count].exchange(1, std::memory_order_relaxed) == 0)
            {
                part = next % count;
                break;
            }
        }
        if (part == count)
            return;
        if (job.partTimes == nullptr)
        {
            DrawPart(job, (*job.parts)[part]);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        DrawPart(job, (*job.parts)[part]);
        job.partTimes[part] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}
} // namespace

struct SSoftDeviceState
{
    SSoftAdapterProfile profile;
    SSoftPresentParams params;
    ESoftResult cooperativeLevel = ESoftResult::Ok;
    bool lossSimulated = false;
    bool inScene = false;

    std::vector<uint32_t> backBuffer;
    std::vector<uint32_t> frontBuffer;
    std::vector<uint32_t> depthBuffer;
    uint32_t depthBits = 16;
    SSoftViewport viewport;

    uint32_t renderStates[SOFT_RS_COUNT] = {};
    uint32_t stageStates[SOFT_TSS_COUNT] = {};
    uint32_t fvf = 0;
    CSoftTexture* texture = nullptr;
    CSoftVertexBuffer* stream = nullptr;
    uint32_t streamStride = 0;
    CSoftIndexBuffer* indices = nullptr;
    uint32_t baseVertex = 0;

    std::unique_ptr<CSoftWorkerPool> pool;
    ESpanLoops spanLoops = ESpanLoops::Best;
    // Calls recorded since the last flush: drawing them together lets every worker thread
    // take its rows of the whole frame at once instead of meeting the others at every call.
    std::vector<SQueuedCommand> commands;
    std::vector<SRasterVertex> queuedVertices;
    std::vector<CSoftTexture*> queuedTextures; // one reference each until the flush
    size_t queuedPrimitives = 0;               // triangles and segments
    int64_t queuedPixels = 0;                  // of the clears
    // For the split at the flush, reused from flush to flush: the rows each primitive may
    // reach, the work of each row (see SplitRows), the workers' share of it while they
    // measure, and the parts.
    std::vector<SRowReach> reaches;
    std::vector<int64_t> rowCosts;
    std::vector<SMeasureRun> measureRuns;
    std::vector<int64_t> workerCosts;
    std::vector<uint8_t> measured;
    std::vector<SRowPart> parts;
    std::vector<double> partTimes;
    std::vector<std::atomic<uint8_t>> partsTaken;
    std::array<CPartBalance, kBalancedFlushes> balances;
    // The drawing time of each flush of the frames before (all parts together, in seconds,
    // halfway toward each new one), which decides how many threads draw it where the count
    // is left to the device.
    std::array<double, kBalancedFlushes> recentWork = {};
    bool threadsByWork = true;
    size_t flushesSincePresent = 0;
    CSoftD3DDevice* owner = nullptr;
    // A clear of the whole depth buffer waits until a draw uses depth: a frame drawn without
    // the depth test never pays for it.
    bool depthClearPending = false;
    uint32_t pendingDepth = 0;

    ~SSoftDeviceState()
    {
        Flush();
        Rebind<CSoftTexture>(texture, nullptr);
        Rebind<CSoftVertexBuffer>(stream, nullptr);
        Rebind<CSoftIndexBuffer>(indices, nullptr);
    }

    bool CanDraw() const { return inScene && cooperativeLevel == ESoftResult::Ok; }

    SRasterTarget MakeTarget()
    {
        SRasterTarget target;
        target.colour = backBuffer.data();
        target.depth = depthBuffer.empty() ? nullptr : depthBuffer.data();
        target.width = static_cast<int>(params.backBufferWidth);
        target.height = static_cast<int>(params.backBufferHeight);
        target.depthBits = depthBits;
        return target;
    }

    SQueuedCommand MakeCommand(SQueuedCommand::EKind kind) const
    {
        SQueuedCommand command;
        command.kind = kind;
        command.clipX0 = static_cast<int>(viewport.x);
        command.clipY0 = static_cast<int>(viewport.y);
        command.clipX1 = static_cast<int>(viewport.x + viewport.width);
        command.clipY1 = static_cast<int>(viewport.y + viewport.height);
        return command;
    }

    // Readies the split of the frame between `threads` drawing threads: the rows each
    // primitive may reach and the work of each row, estimated from each call's rows and widths
    // (see MeasurePrimitives; a cleared row costs a sixteenth of its width, filling is cheap).
    // A few primitives are measured here and the parts cut; false when they cover too few
    // pixels to wake the workers for. More are left to the workers (`job.runs`). The parts
    // take the shares `balance` has learned for this flush of the frame.
    bool PrepareSplit(SFrameJob& job, size_t threads, CPartBalance& balance)
    {
        const int height = job.target.height;
        const size_t rows = static_cast<size_t>(height) + 1;
        rowCosts.assign(rows, 0);
        for (const SQueuedCommand& command : commands)
        {
            if (command.kind != SQueuedCommand::Clear || command.clipY0 >= command.clipY1)
                continue;
            const int64_t perRow = (command.clipX1 - command.clipX0) / 16;
            rowCosts[static_cast<size_t>(command.clipY0)] += perRow;
            rowCosts[static_cast<size_t>(command.clipY1)] -= perRow;
        }
        reaches.resize(queuedPrimitives);
        job.reaches = reaches.data();
        job.rowCosts = rowCosts.data();
        job.partCount = threads * kPartsPerThread;
        if (balance.GetShares().size() != job.partCount)
            balance.Reset(job.partCount);
        job.shares = &balance.GetShares();
        partTimes.assign(job.partCount, 0.0);
        job.partTimes = partTimes.data();
        if (queuedPrimitives < kMeasureRun)
        {
            int64_t pixels = queuedPixels;
            for (const SQueuedCommand& command : commands)
            {
                if (command.kind == SQueuedCommand::Clear)
                    continue;
                pixels += MeasurePrimitives(&queuedVertices[command.first], command.count,
                                            command.kind == SQueuedCommand::Lines ? 2 : 3, command.state,
                                            job.target.width, height, &reaches[command.firstReach], rowCosts.data());
            }
            if (pixels < kParallelPixels)
                return false;
            SplitRows(rowCosts.data(), height, *job.shares, parts);
            return true;
        }
        measureRuns.clear();
        for (size_t c = 0; c < commands.size(); ++c)
        {
            if (commands[c].kind == SQueuedCommand::Clear)
                continue;
            for (size_t begin = 0; begin < commands[c].count; begin += kMeasureRun)
                measureRuns.push_back({c, begin, std::min(commands[c].count, begin + kMeasureRun)});
        }
        workerCosts.resize(threads * rows);
        measured.assign(threads, 0);
        job.runs = &measureRuns;
        job.workerCosts = workerCosts.data();
        job.measured = measured.data();
        job.workers = threads;
        return true;
    }

    // Draws everything queued, on all worker threads when there is enough of it.
    void Flush()
    {
        if (commands.empty())
            return;
        SFrameJob job;
        job.commands = &commands;
        job.vertices = queuedVertices.data();
        job.target = MakeTarget();
        job.parts = &parts;
        const size_t flush = std::min(flushesSincePresent, kBalancedFlushes - 1);
        ++flushesSincePresent;
        uint32_t threads = pool ? pool->GetThreadCount() : 1;
        if (threadsByWork)
            threads = ChooseDrawingThreads(recentWork[flush], threads);
        double work = 0.0;
        const size_t mostParts = threads * kPartsPerThread;
        if (partsTaken.size() < mostParts)
            partsTaken = std::vector<std::atomic<uint8_t>>(mostParts);
        for (std::atomic<uint8_t>& taken : partsTaken)
            taken.store(0, std::memory_order_relaxed);
        job.taken = partsTaken.data();
        if (threads > 1 && PrepareSplit(job, threads, balances[flush]))
        {
            pool->Run(&RunFrameJob, &job, threads);
            balances[flush].Learn(partTimes);
            for (double time : partTimes)
                work += time;
        }
        else
        {
            // One part takes every row: it needs neither the reaches nor the split.
            job.reaches = nullptr;
            job.runs = nullptr;
            job.partTimes = nullptr;
            parts.assign(1, SRowPart{0, job.target.height});
            const auto start = std::chrono::steady_clock::now();
            RunFrameJob(&job, 0);
            work = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        recentWork[flush] = recentWork[flush] > 0.0 ? (recentWork[flush] + work) * 0.5 : work;
        commands.clear();
        queuedVertices.clear();
        queuedPrimitives = 0;
        queuedPixels = 0;
        for (CSoftTexture* queued : queuedTextures)
        {
            queued->SetQueuedBy(nullptr);
            queued->Release();
        }
        queuedTextures.clear();
    }

    SRasterState MakeRasterState() const
    {
        SRasterState state;
        state.spanLoops = spanLoops;
        const bool zEnable = renderStates[SOFT_RS_ZENABLE] != 0 && !depthBuffer.empty();
        state.zTest = zEnable;
        state.zWrite = zEnable && renderStates[SOFT_RS_ZWRITEENABLE] != 0;
        state.zFunc = renderStates[SOFT_RS_ZFUNC];
        state.alphaTest = renderStates[SOFT_RS_ALPHATESTENABLE] != 0;
        state.alphaFunc = renderStates[SOFT_RS_ALPHAFUNC];
        state.alphaRef = renderStates[SOFT_RS_ALPHAREF];
        state.blend = renderStates[SOFT_RS_ALPHABLENDENABLE] != 0;
        state.srcBlend = renderStates[SOFT_RS_SRCBLEND];
        state.dstBlend = renderStates[SOFT_RS_DESTBLEND];
        if (stageStates[SOFT_TSS_COLOROP] != SOFT_TOP_DISABLE)
        {
            state.colour = MakeCombine(stageStates[SOFT_TSS_COLOROP], stageStates[SOFT_TSS_COLORARG1],
                                       stageStates[SOFT_TSS_COLORARG2]);
            state.alpha = MakeCombine(stageStates[SOFT_TSS_ALPHAOP], stageStates[SOFT_TSS_ALPHAARG1],
                                      stageStates[SOFT_TSS_ALPHAARG2]);
        }
        const bool sampled = state.colour.aIsTexture || state.alpha.aIsTexture ||
                             (state.colour.op == SRasterCombine::Modulate && state.colour.bIsTexture) ||
                             (state.alpha.op == SRasterCombine::Modulate && state.alpha.bIsTexture);
        if (sampled && texture != nullptr && texture->IsValid())
        {
            state.texels = texture->GetTexels();
            state.texPitch = static_cast<int>(texture->GetTexelPitch());
            state.texBordered = true;
            state.texWidth = static_cast<int>(texture->GetWidth());
            state.texHeight = static_cast<int>(texture->GetHeight());
        }
        state.wrapU = stageStates[SOFT_TSS_ADDRESSU] == SOFT_TADDRESS_WRAP;
        state.wrapV = stageStates[SOFT_TSS_ADDRESSV] == SOFT_TADDRESS_WRAP;
        state.magLinear = stageStates[SOFT_TSS_MAGFILTER] == SOFT_TEXF_LINEAR;
        state.minLinear = stageStates[SOFT_TSS_MINFILTER] == SOFT_TEXF_LINEAR;
        return state;
    }

    bool ViewportIsWhole() const
    {
        return viewport.x == 0 && viewport.y == 0 && viewport.width == params.backBufferWidth &&
               viewport.height == params.backBufferHeight;
    }

    // Queues the depth clear that waited, before a draw that uses depth or a partial clear.
    void QueuePendingDepthClear()
    {
        if (!depthClearPending)
            return;
        depthClearPending = false;
        SQueuedCommand command = MakeCommand(SQueuedCommand::Clear);
        command.clipX0 = command.clipY0 = 0;
        command.clipX1 = static_cast<int>(params.backBufferWidth);
        command.clipY1 = static_cast<int>(params.backBufferHeight);
        command.clearFlags = SOFT_CLEAR_ZBUFFER;
        command.clearDepth = pendingDepth;
        commands.push_back(command);
        queuedPixels += int64_t{command.clipX1} * command.clipY1;
    }

    void QueueClear(uint32_t flags, uint32_t colour, float z)
    {
        if (depthBuffer.empty())
            flags &= ~uint32_t{SOFT_CLEAR_ZBUFFER};
        if ((flags & SOFT_CLEAR_ZBUFFER) != 0)
        {
            if (ViewportIsWhole())
            {
                depthClearPending = true;
                pendingDepth = QuantizeSoftDepth(z, depthBits);
                flags &= ~uint32_t{SOFT_CLEAR_ZBUFFER};
            }
            else
            {
                QueuePendingDepthClear();
            }
        }
        if (flags == 0)
            return;
        SQueuedCommand command = MakeCommand(SQueuedCommand::Clear);
        command.clearFlags = flags;
        command.clearColour = colour;
        command.clearDepth = QuantizeSoftDepth(z, depthBits);
        commands.push_back(command);
        queuedPixels += int64_t{viewport.width} * viewport.height;
    }

    // A colour clear that the draw after it paints over (an opaque backdrop: two triangles of
    // a rectangle, written without test or blend) is kept only where the rectangle does not
    // reach: dropped under a rectangle that covers it, else cut to the strips around it.
    void CutCoveredClear(const SQueuedCommand& draw)
    {
        if (commands.empty() || draw.kind != SQueuedCommand::Triangles || draw.count < 2)
            return;
        const SQueuedCommand clear = commands.back();
        if (clear.kind != SQueuedCommand::Clear || (clear.clearFlags & SOFT_CLEAR_TARGET) == 0)
            return;
        const SRasterState& state = draw.state;
        const bool overwrites =
            !state.zTest && (!state.alphaTest || state.alphaFunc == SOFT_CMP_ALWAYS) &&
            (!state.blend || (state.srcBlend == SOFT_BLEND_ONE && state.dstBlend == SOFT_BLEND_ZERO));
        int64_t x0 = 0;
        int64_t y0 = 0;
        int64_t x1 = 0;
        int64_t y1 = 0;
        if (!overwrites || !TrianglePairRectangle(&queuedVertices[draw.first], x0, y0, x1, y1))
            return;
        // The pixels written: the rectangle within the draw's viewport and the clear's area.
        const int left = static_cast<int>(std::max<int64_t>(x0, std::max(draw.clipX0, clear.clipX0)));
        const int top = static_cast<int>(std::max<int64_t>(y0, std::max(draw.clipY0, clear.clipY0)));
        const int right = static_cast<int>(std::min<int64_t>(x1, std::min(draw.clipX1, clear.clipX1)));
        const int bottom = static_cast<int>(std::min<int64_t>(y1, std::min(draw.clipY1, clear.clipY1)));
        if (left >= right || top >= bottom)
            return;
        commands.back().clearFlags &= ~uint32_t{SOFT_CLEAR_TARGET};
        if (commands.back().clearFlags == 0)
            commands.pop_back();
        // What is left of the colour clear: above, below, left and right of the rectangle.
        auto keep = [&](int keepX0, int keepY0, int keepX1, int keepY1) {
            if (keepX0 >= keepX1 || keepY0 >= keepY1)
                return;
            SQueuedCommand strip = clear;
            strip.clearFlags = SOFT_CLEAR_TARGET;
            strip.clipX0 = keepX0;
            strip.clipY0 = keepY0;
            strip.clipX1 = keepX1;
            strip.clipY1 = keepY1;
            commands.push_back(strip);
        };
        keep(clear.clipX0, clear.clipY0, clear.clipX1, top);
        keep(clear.clipX0, bottom, clear.clipX1, clear.clipY1);
        keep(clear.clipX0, top, left, bottom);
        keep(right, top, clear.clipX1, bottom);
    }

    void QueueDraw(bool lines, size_t first)
    {
        const size_t stride = lines ? 2 : 3;
        if (queuedVertices.size() == first)
            return;
        SQueuedCommand command = MakeCommand(lines ? SQueuedCommand::Lines : SQueuedCommand::Triangles);
        command.state = MakeRasterState();
        command.first = first;
        command.count = (queuedVertices.size() - first) / stride;
        command.firstReach = queuedPrimitives;
        queuedPrimitives += command.count;
        CutCoveredClear(command);
        if (command.state.zTest || command.state.zWrite)
            QueuePendingDepthClear();
        commands.push_back(command);
        if (command.state.texels != nullptr && texture->GetQueuedBy() == nullptr)
        {
            texture->AddRef();
            texture->SetQueuedBy(owner);
            queuedTextures.push_back(texture);
        }
        // Bounded memory: a long run of calls without presenting is drawn in pieces.
        if (queuedVertices.size() >= kMaxQueuedVertices)
            Flush();
    }

    static SRasterVertex ReadVertex(const uint8_t* data)
    {
        SSoftVertex in;
        std::memcpy(&in, data, kVertexSize);
        return SRasterVertex{in.x, in.y, in.z, in.colour, in.u, in.v};
    }

    // Turns `count` vertices, fetched through `vertexAt(i)`, into triangles or segments.
    template <typename Fetch>
    void Assemble(ESoftPrimitive type, uint32_t count, Fetch vertexAt)
    {
        std::vector<SRasterVertex>& primitives = queuedVertices;
        const size_t first = primitives.size();
        switch (type)
        {
        case SOFT_PT_TRIANGLELIST:
        {
            const uint32_t listed = count - count % 3;
            primitives.resize(first + listed);
            SRasterVertex* out = primitives.data() + first;
            for (uint32_t i = 0; i < listed; ++i)
                out[i] = vertexAt(i);
            break;
        }
        case SOFT_PT_TRIANGLESTRIP:
            for (uint32_t i = 0; i + 2 < count; ++i)
            {
                primitives.push_back(vertexAt(i));
                primitives.push_back(vertexAt(i + 1));
                primitives.push_back(vertexAt(i + 2));
            }
            break;
        case SOFT_PT_LINESTRIP:
            for (uint32_t i = 0; i + 1 < count; ++i)
            {
                primitives.push_back(vertexAt(i));
                primitives.push_back(vertexAt(i + 1));
            }
            break;
        }
        QueueDraw(type == SOFT_PT_LINESTRIP, first);
    }
};

CSoftD3DDevice::CSoftD3DDevice(const SSoftAdapterProfile& profile) : m_state(new SSoftDeviceState)
{
    m_state->profile = profile;
    m_state->owner = this;
    SetDefaultStates(m_state->renderStates, m_state->stageStates);
    SetWorkerThreadLimit(0);
}

CSoftD3DDevice::~CSoftD3DDevice() = default;

bool CSoftD3DDevice::ApplyPresentParams(const SSoftPresentParams& params)
{
    SSoftDeviceState& s = *m_state;
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 || params.backBufferWidth > kMaxSize ||
        params.backBufferHeight > kMaxSize || !IsBackBufferFormat(params.backBufferFormat))
        return false;
    if (params.windowed)
    {
        if (!IsBackBufferFormat(s.profile.desktop.format))
            return false;
    }
    else
    {
        const auto& modes = s.profile.modes;
        const bool found = std::any_of(modes.begin(), modes.end(), [&](const SSoftDisplayMode& m) {
            return m.width == params.backBufferWidth && m.height == params.backBufferHeight &&
                   m.format == params.backBufferFormat;
        });
        if (!found)
            return false;
    }
    const auto& depths = s.profile.depthFormats;
    if (params.autoDepthStencil && std::find(depths.begin(), depths.end(), params.depthFormat) == depths.end())
        return false;

    s.Flush();
    const size_t pixels = static_cast<size_t>(params.backBufferWidth) * params.backBufferHeight;
    s.params = params;
    s.backBuffer.assign(pixels, 0);
    s.frontBuffer.assign(pixels, 0);
    s.depthBuffer.clear();
    s.depthClearPending = false;
    if (params.autoDepthStencil)
    {
        s.depthBits = params.depthFormat == ESoftFormat::D16 ? 16 : 24;
        s.depthBuffer.assign(pixels, QuantizeSoftDepth(1.0f, s.depthBits));
    }
    s.viewport = SSoftViewport{};
    s.viewport.width = params.backBufferWidth;
    s.viewport.height = params.backBufferHeight;
    s.inScene = false;
    s.cooperativeLevel = ESoftResult::Ok;
    s.lossSimulated = false;
    SetDefaultStates(s.renderStates, s.stageStates);
    Rebind<CSoftTexture>(s.texture, nullptr);
    Rebind<CSoftVertexBuffer>(s.stream, nullptr);
    Rebind<CSoftIndexBuffer>(s.indices, nullptr);
    return true;
}

ESoftResult CSoftD3DDevice::TestCooperativeLevel()
{
    SSoftDeviceState& s = *m_state;
    if (s.cooperativeLevel == ESoftResult::DeviceLost && !s.lossSimulated && !IsSdlWindowMinimized(s.params.window))
        s.cooperativeLevel = ESoftResult::DeviceNotReset;
    return s.cooperativeLevel;
}

ESoftResult CSoftD3DDevice::Reset(const SSoftPresentParams& params)
{
    const ESoftResult level = TestCooperativeLevel();
    if (level == ESoftResult::DeviceLost)
        return level;
    return ApplyPresentParams(params) ? ESoftResult::Ok : ESoftResult::InvalidCall;
}

ESoftResult CSoftD3DDevice::Present()
{
    SSoftDeviceState& s = *m_state;
    // A full-screen display loses the device while it is minimised, as a display mode does.
    if (s.cooperativeLevel == ESoftResult::Ok && !s.params.windowed && IsSdlWindowMinimized(s.params.window))
        s.cooperativeLevel = ESoftResult::DeviceLost;
    s.Flush();
    s.flushesSincePresent = 0;
    if (s.cooperativeLevel != ESoftResult::Ok)
        return ESoftResult::DeviceLost;
    // The swap discards the back buffer: it now holds an older frame, as after a flip.
    s.frontBuffer.swap(s.backBuffer);
    if (s.params.window != nullptr)
        PresentToSdlWindow(s.params.window, s.frontBuffer.data(), static_cast<int>(s.params.backBufferWidth),
                           static_cast<int>(s.params.backBufferHeight));
    return ESoftResult::Ok;
}

bool CSoftD3DDevice::BeginScene()
{
    if (m_state->inScene)
        return false;
    m_state->inScene = true;
    return true;
}

bool CSoftD3DDevice::EndScene()
{
    if (!m_state->inScene)
        return false;
    m_state->inScene = false;
    return true;
}

bool CSoftD3DDevice::Clear(uint32_t flags, uint32_t colour, float z)
{
    SSoftDeviceState& s = *m_state;
    if (s.cooperativeLevel == ESoftResult::Ok && (flags & (SOFT_CLEAR_TARGET | SOFT_CLEAR_ZBUFFER)) != 0)
        s.QueueClear(flags, colour, z);
    return true;
}

bool CSoftD3DDevice::SetViewport(const SSoftViewport& viewport)
{
    SSoftDeviceState& s = *m_state;
    if (viewport.width == 0 || viewport.height == 0 || viewport.x + viewport.width > s.params.backBufferWidth ||
        viewport.y + viewport.height > s.params.backBufferHeight || viewport.x >= s.params.backBufferWidth ||
        viewport.y >= s.params.backBufferHeight)
        return false;
    s.viewport = viewport;
    return true;
}

void CSoftD3DDevice::GetViewport(SSoftViewport& viewport) const
{
    viewport = m_state->viewport;
}

bool CSoftD3DDevice::SetRenderState(ESoftRenderState state, uint32_t value)
{
    if (!IsValidRenderState(state, value))
        return false;
    m_state->renderStates[state] = value;
    return true;
}

uint32_t CSoftD3DDevice::GetRenderState(ESoftRenderState state) const
{
    return state < SOFT_RS_COUNT ? m_state->renderStates[state] : 0;
}

bool CSoftD3DDevice::SetTextureStageState(uint32_t stage, ESoftStageState state, uint32_t value)
{
    if (stage > 0)
        return stage < 8 && (state == SOFT_TSS_COLOROP || state == SOFT_TSS_ALPHAOP) && value == SOFT_TOP_DISABLE;
    if (!IsValidStageState(state, value))
        return false;
    m_state->stageStates[state] = value;
    return true;
}

uint32_t CSoftD3DDevice::GetTextureStageState(uint32_t stage, ESoftStageState state) const
{
    if (stage > 0)
        return (state == SOFT_TSS_COLOROP || state == SOFT_TSS_ALPHAOP) ? uint32_t{SOFT_TOP_DISABLE} : 0u;
    return state < SOFT_TSS_COUNT ? m_state->stageStates[state] : 0;
}

bool CSoftD3DDevice::SetTexture(uint32_t stage, CSoftTexture* texture)
{
    if (stage != 0)
        return texture == nullptr;
    Rebind(m_state->texture, texture);
    return true;
}

bool CSoftD3DDevice::SetVertexFormat(uint32_t fvf)
{
    if (fvf != SOFT_FVF_SCREEN)
        return false;
    m_state->fvf = fvf;
    return true;
}

bool CSoftD3DDevice::SetStreamSource(CSoftVertexBuffer* buffer, uint32_t stride)
{
    if (buffer != nullptr && stride < kVertexSize)
        return false;
    Rebind(m_state->stream, buffer);
    m_state->streamStride = stride;
    return true;
}

bool CSoftD3DDevice::SetIndices(CSoftIndexBuffer* buffer, uint32_t baseVertexIndex)
{
    Rebind(m_state->indices, buffer);
    m_state->baseVertex = baseVertexIndex;
    return true;
}

bool CSoftD3DDevice::DrawPrimitive(ESoftPrimitive type, uint32_t startVertex, uint32_t primitiveCount)
{
    SSoftDeviceState& s = *m_state;
    const uint32_t count = VertexCountFor(type, primitiveCount);
    if (count == 0 || primitiveCount == 0 || s.fvf != SOFT_FVF_SCREEN || s.stream == nullptr || s.stream->IsLocked())
        return false;
    const uint64_t end = (uint64_t{startVertex} + count - 1) * s.streamStride + kVertexSize;
    if (end > s.stream->GetSize())
        return false;
    if (!s.CanDraw())
        return true;
    const uint8_t* data = s.stream->GetData() + static_cast<size_t>(startVertex) * s.streamStride;
    const uint32_t stride = s.streamStride;
    s.Assemble(type, count, [&](uint32_t i) { return SSoftDeviceState::ReadVertex(data + size_t{i} * stride); });
    return true;
}

bool CSoftD3DDevice::DrawIndexedPrimitive(ESoftPrimitive type, uint32_t minIndex, uint32_t vertexCount,
                                          uint32_t startIndex, uint32_t primitiveCount)
{
    SSoftDeviceState& s = *m_state;
    const uint32_t count = VertexCountFor(type, primitiveCount);
    if (count == 0 || primitiveCount == 0 || vertexCount == 0 || s.fvf != SOFT_FVF_SCREEN || s.stream == nullptr ||
        s.indices == nullptr || s.stream->IsLocked() || s.indices->IsLocked())
        return false;
    if (uint64_t{startIndex} + count > s.indices->GetIndexCount())
        return false;
    const uint64_t lastVertex = uint64_t{s.baseVertex} + minIndex + vertexCount - 1;
    if (lastVertex * s.streamStride + kVertexSize > s.stream->GetSize())
        return false;
    const uint16_t* indices = s.indices->GetIndices() + startIndex;
    if (!IndicesInRange(indices, count, minIndex, vertexCount))
        return false;
    if (!s.CanDraw())
        return true;
    const uint8_t* data = s.stream->GetData() + static_cast<size_t>(s.baseVertex) * s.streamStride;
    const uint32_t stride = s.streamStride;
    s.Assemble(type, count,
               [&](uint32_t i) { return SSoftDeviceState::ReadVertex(data + size_t{indices[i]} * stride); });
    return true;
}

bool CSoftD3DDevice::DrawPrimitiveUP(ESoftPrimitive type, uint32_t primitiveCount, const void* vertices,
                                     uint32_t stride)
{
    SSoftDeviceState& s = *m_state;
    const uint32_t count = VertexCountFor(type, primitiveCount);
    if (count == 0 || primitiveCount == 0 || vertices == nullptr || stride < kVertexSize || s.fvf != SOFT_FVF_SCREEN)
        return false;
    if (!s.CanDraw())
        return true;
    const uint8_t* data = static_cast<const uint8_t*>(vertices);
    s.Assemble(type, count, [&](uint32_t i) { return SSoftDeviceState::ReadVertex(data + size_t{i} * stride); });
    return true;
}

bool CSoftD3DDevice::DrawIndexedPrimitiveUP(ESoftPrimitive type, uint32_t minIndex, uint32_t vertexCount,
                                            uint32_t primitiveCount, const uint16_t* indices, const void* vertices,
                                            uint32_t stride)
{
    SSoftDeviceState& s = *m_state;
    const uint32_t count = VertexCountFor(type, primitiveCount);
    if (count == 0 || primitiveCount == 0 || vertexCount == 0 || indices == nullptr || vertices == nullptr ||
        stride < kVertexSize || s.fvf != SOFT_FVF_SCREEN)
        return false;
    if (!IndicesInRange(indices, count, minIndex, vertexCount))
        return false;
    if (!s.CanDraw())
        return true;
    const uint8_t* data = static_cast<const uint8_t*>(vertices);
    s.Assemble(type, count,
               [&](uint32_t i) { return SSoftDeviceState::ReadVertex(data + size_t{indices[i]} * stride); });
    return true;
}

bool CSoftD3DDevice::CreateTexture(uint32_t width, uint32_t height, ESoftFormat format, CSoftTexture** texture)
{
    if (texture == nullptr)
        return false;
    *texture = nullptr;
    const auto& formats = m_state->profile.textureFormats;
    if (width == 0 || height == 0 || width > kMaxSize || height > kMaxSize ||
        std::find(formats.begin(), formats.end(), format) == formats.end())
        return false;
    return HandOut(new (std::nothrow) CSoftTexture(format, width, height), texture);
}

bool CSoftD3DDevice::CreateVertexBuffer(uint32_t sizeBytes, CSoftVertexBuffer** buffer)
{
    if (buffer == nullptr)
        return false;
    *buffer = nullptr;
    if (sizeBytes == 0)
        return false;
    return HandOut(new (std::nothrow) CSoftVertexBuffer(sizeBytes), buffer);
}

bool CSoftD3DDevice::CreateIndexBuffer(uint32_t sizeBytes, CSoftIndexBuffer** buffer)
{
    if (buffer == nullptr)
        return false;
    *buffer = nullptr;
    if (sizeBytes < 2)
        return false;
    return HandOut(new (std::nothrow) CSoftIndexBuffer(sizeBytes), buffer);
}

bool CSoftD3DDevice::CreateImageSurface(uint32_t width, uint32_t height, ESoftFormat format, CSoftSurface** surface)
{
    if (surface == nullptr)
        return false;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > kMaxSize || height > kMaxSize || format != ESoftFormat::A8R8G8B8)
        return false;
    return HandOut(new (std::nothrow) CSoftSurface(width, height), surface);
}

namespace
{
bool CopyFrame(const std::vector<uint32_t>& frame, const SSoftPresentParams& params, CSoftSurface* destination)
{
    if (destination == nullptr)
        return false;
    SSoftSurfaceDesc desc;
    destination->GetDesc(desc);
    if (desc.width != params.backBufferWidth || desc.height != params.backBufferHeight)
        return false;
    uint32_t* out = destination->GetPixels();
    const uint32_t forcedAlpha = HasAlpha(params.backBufferFormat) ? 0 : 0xFF000000u;
    for (size_t i = 0; i < frame.size(); ++i)
        out[i] = frame[i] | forcedAlpha;
    return true;
}
} // namespace

bool CSoftD3DDevice::GetFrontBuffer(CSoftSurface* destination)
{
    return CopyFrame(m_state->frontBuffer, m_state->params, destination);
}

bool CSoftD3DDevice::GetBackBuffer(CSoftSurface* destination)
{
    m_state->Flush();
    return CopyFrame(m_state->backBuffer, m_state->params, destination);
}

void CSoftD3DDevice::SetWorkerThreads(uint32_t count)
{
    MakeWorkerPool(count, false);
}

void CSoftD3DDevice::SetWorkerThreadLimit(uint32_t count)
{
    MakeWorkerPool(count, true);
}

void CSoftD3DDevice::MakeWorkerPool(uint32_t count, bool byWork)
{
    if (count == 0)
        count = std::max(1u, std::thread::hardware_concurrency());
    count = std::min(count, 64u);
    m_state->threadsByWork = byWork;
    if (m_state->pool && m_state->pool->GetThreadCount() == count)
        return;
    m_state->Flush();
    m_state->pool.reset();
    m_state->pool.reset(new CSoftWorkerPool(count));
}

void CSoftD3DDevice::SetSpanLoops(ESpanLoops loops)
{
    m_state->Flush();
    m_state->spanLoops = loops;
}

void CSoftD3DDevice::SimulateLoss(ESoftResult level)
{
    SSoftDeviceState& s = *m_state;
    s.cooperativeLevel = level;
    s.lossSimulated = level != ESoftResult::Ok;
}

void CSoftD3DDevice::FlushQueuedDraws()
{
    m_state->Flush();
}

const SSoftPresentParams& CSoftD3DDevice::GetPresentParams() const
{
    return m_state->params;
}
