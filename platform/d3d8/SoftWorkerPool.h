#pragma once
// A fixed set of threads that run one job at a time, each worker with its own index; the
// calling thread takes index 0 and returns when every index has finished. A job may ask for
// fewer threads than the pool has: the others are not woken.
//
// Waking a sleeping thread takes the system 0.05 to 0.1 ms, a large part of a frame drawn by
// eight threads. Where jobs follow each other closely (frames drawn back to back), the workers
// spin for the next job, from the end of the last (when its last thread is done), a little
// longer than the recent gaps between jobs instead of sleeping;
// where any recent gap was long (a game paced to 25 frames a second), they sleep at once and
// cost nothing between frames. The calling thread likewise spins a moment for the last worker
// where the workers spin.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CSoftWorkerPool
{
public:
    using JobFunction = void (*)(void* context, uint32_t index);

    explicit CSoftWorkerPool(uint32_t threadCount); // the caller counts as one
    ~CSoftWorkerPool();
    CSoftWorkerPool(const CSoftWorkerPool&) = delete;
    CSoftWorkerPool& operator=(const CSoftWorkerPool&) = delete;

    uint32_t GetThreadCount() const { return static_cast<uint32_t>(m_threads.size()) + 1; }
    // Runs `job` on indices [0, threads) (all the pool's threads when 0 or more than it has).
    void Run(JobFunction job, void* context, uint32_t threads = 0);

    // How long a worker spins for the next job before it sleeps, from the gaps between the
    // last jobs (each from one's end to the next one's start); zero when any was long.
    static std::chrono::nanoseconds ChooseSpin(const std::chrono::nanoseconds* gaps, size_t count);

private:
    static constexpr size_t kGapCount = 8;

    void WorkerLoop(uint32_t index);
    void NoteGap();

    // One a worker (index - 1), each on a cache line of its own. A job wakes only the workers
    // it takes, and a spinning worker starts on its own slot without the mutex: eight workers
    // that each took the mutex to start queued on it, the last starting 0.035 ms late.
    struct alignas(64) SWorkerSlot
    {
        std::atomic<uint64_t> job{0}; // the generation of the last job it was given
        std::condition_variable start;
    };

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::vector<SWorkerSlot> m_slots;
    std::condition_variable m_done;
    // Changed under the mutex (so that a sleeping worker misses no job), read without it by a
    // spinning one; a worker that sees it change without a job of its own sleeps.
    std::atomic<uint64_t> m_generation{0};
    std::atomic<uint32_t> m_pending{0};
    std::atomic<int64_t> m_spinNanoseconds{0};
    bool m_quit = false;
    // Written before the job's generation, read by the workers it takes; never changed while
    // one of them runs.
    JobFunction m_job = nullptr;
    void* m_context = nullptr;
    // The calling thread's own: when the last job ended, and the gaps before the last jobs.
    std::chrono::steady_clock::time_point m_lastEnd;
    bool m_ranBefore = false;
    std::chrono::nanoseconds m_gaps[kGapCount] = {};
    size_t m_gapCount = 0;
    size_t m_nextGap = 0;
};
