#include "platform/d3d8/SoftWorkerPool.h"

#include <emmintrin.h>

#include <algorithm>
#include <new>
#include <system_error>

namespace
{
using Clock = std::chrono::steady_clock;

// Gaps up to this long are spun through: a frame queued and presented between two draws.
constexpr std::chrono::nanoseconds kLongestSpin = std::chrono::microseconds(1000);
// The calling thread waits this long for the last worker before it sleeps, where the workers
// spin too (between paced frames it sleeps at once, and costs no processor time).
constexpr std::chrono::nanoseconds kCallerSpin = std::chrono::microseconds(100);

// Spins until `done` holds or `limit` has passed; true when it holds.
template <typename Done>
bool SpinFor(std::chrono::nanoseconds limit, Done done)
{
    if (limit.count() <= 0)
        return done();
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;)
    {
        for (int i = 0; i < 64; ++i)
        {
            if (done())
                return true;
            _mm_pause();
        }
        if (Clock::now() >= deadline)
            return done();
    }
}
} // namespace

CSoftWorkerPool::CSoftWorkerPool(uint32_t threadCount)
{
    // A thread the system refuses leaves the pool smaller: the work is shared out by the
    // count of threads it really has.
    try
    {
        const uint32_t workers = threadCount > 1 ? threadCount - 1 : 0;
        m_slots = std::vector<SWorkerSlot>(workers);
        m_threads.reserve(workers);
        for (uint32_t i = 1; i < threadCount; ++i)
            m_threads.emplace_back(&CSoftWorkerPool::WorkerLoop, this, i);
    }
    catch (const std::system_error&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

CSoftWorkerPool::~CSoftWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_generation.fetch_add(1, std::memory_order_release); // ends a spin too
    }
    for (SWorkerSlot& slot : m_slots)
        slot.start.notify_one();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::chrono::nanoseconds CSoftWorkerPool::ChooseSpin(const std::chrono::nanoseconds* gaps, size_t count)
{
    if (count == 0)
        return std::chrono::nanoseconds(0);
    const std::chrono::nanoseconds longest = *std::max_element(gaps, gaps + count);
    if (longest > kLongestSpin)
        return std::chrono::nanoseconds(0);
    // Half again the longest gap, so that a gap a little longer than the others is still
    // spun through.
    return std::min(longest + longest / 2, kLongestSpin);
}

void CSoftWorkerPool::NoteGap()
{
    const Clock::time_point now = Clock::now();
    if (m_ranBefore)
    {
        m_gaps[m_nextGap] = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_lastEnd);
        m_nextGap = (m_nextGap + 1) % kGapCount;
        m_gapCount = std::min(m_gapCount + 1, kGapCount);
    }
    m_spinNanoseconds.store(ChooseSpin(m_gaps, m_gapCount).count(), std::memory_order_relaxed);
}

void CSoftWorkerPool::Run(JobFunction job, void* context, uint32_t threads)
{
    if (threads == 0 || threads > GetThreadCount())
        threads = GetThreadCount();
    if (threads == 1)
    {
        job(context, 0);
        return;
    }
    NoteGap();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = job;
        m_context = context;
        m_pending.store(threads - 1, std::memory_order_relaxed);
        const uint64_t generation = m_generation.load(std::memory_order_relaxed) + 1;
        for (uint32_t i = 1; i < threads; ++i)
            m_slots[i - 1].job.store(generation, std::memory_order_release);
        m_generation.store(generation, std::memory_order_release);
    }
    for (uint32_t i = 1; i < threads; ++i)
        m_slots[i - 1].start.notify_one();
    job(context, 0);
    // The acquire pairs with each worker's release: their work is seen once the count is 0.
    auto finished = [this] { return m_pending.load(std::memory_order_acquire) == 0; };
    const bool spin = m_spinNanoseconds.load(std::memory_order_relaxed) > 0;
    if (!SpinFor(spin ? kCallerSpin : std::chrono::nanoseconds(0), finished))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, finished);
    }
    m_lastEnd = Clock::now();
    m_ranBefore = true;
}

void CSoftWorkerPool::WorkerLoop(uint32_t index)
{
    SWorkerSlot& slot = m_slots[index - 1];
    uint64_t seen = 0; // the generation of the last job this worker ran
    for (;;)
    {
        const std::chrono::nanoseconds spin(m_spinNanoseconds.load(std::memory_order_relaxed));
        auto started = [&] { return m_generation.load(std::memory_order_acquire) != seen; };
        if (spin.count() > 0)
        {
            // The gaps run from the end of a job, when the last thread is done: a worker done
            // before the others waits for them first.
            SpinFor(kLongestSpin, [&] { return m_pending.load(std::memory_order_acquire) == 0 || started(); });
            SpinFor(spin, started);
        }
        // A job seen while spinning was given to this worker's slot before its generation.
        uint64_t given = slot.job.load(std::memory_order_acquire);
        if (given == seen)
        {
            // Left out of the job that started, or none started: sleep until given one.
            std::unique_lock<std::mutex> lock(m_mutex);
            slot.start.wait(lock, [&] { return m_quit || slot.job.load(std::memory_order_relaxed) != seen; });
            if (m_quit)
                return;
            given = slot.job.load(std::memory_order_relaxed);
        }
        seen = given;
        m_job(m_context, index);
        if (m_pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            // Taking the mutex orders this with a caller about to sleep: either it sees the
            // count at 0 before it waits, or it is waiting when the notice comes.
            {
                std::lock_guard<std::mutex> lock(m_mutex);
            }
            m_done.notify_one();
        }
    }
}
