// How the drawing threads share a frame: the cut of the rows by each part's share of the
// estimated work, the shares learned from the parts' times, and the pool's threads, which
// spin between jobs that follow closely and sleep between jobs far apart.

#include "platform/d3d8/SoftFrameSplit.h"
#include "platform/d3d8/SoftWorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
using std::chrono::microseconds;
using std::chrono::nanoseconds;

// Work as differences (SplitRows' form): `perRow` on every one of `height` rows.
std::vector<int64_t> EvenWork(int height, int64_t perRow)
{
    std::vector<int64_t> costs(static_cast<size_t>(height) + 1, 0);
    costs[0] = perRow;
    costs[static_cast<size_t>(height)] = -perRow;
    return costs;
}

TEST(SoftFrameSplit, PartsTakeTheirSharesOfTheWork)
{
    struct SShareCase
    {
        std::vector<double> shares;
        std::vector<SRowPart> parts;
    };
    // 100 rows of even work: the cut after a share s of it falls after 100 s rows.
    const SShareCase cases[] = {
        {{0.5, 0.5}, {{0, 50}, {50, 100}}},
        {{0.25, 0.75}, {{0, 25}, {25, 100}}},
        {{0.1, 0.2, 0.3, 0.4}, {{0, 10}, {10, 30}, {30, 60}, {60, 100}}},
    };
    for (const SShareCase& c : cases)
    {
        std::vector<int64_t> costs = EvenWork(100, 3);
        std::vector<SRowPart> parts;
        SplitRows(costs.data(), 100, c.shares, parts);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (size_t k = 0; k < parts.size(); ++k)
        {
            EXPECT_EQ(parts[k].begin, c.parts[k].begin) << "part " << k;
            EXPECT_EQ(parts[k].end, c.parts[k].end) << "part " << k;
        }
    }
}

TEST(SoftFrameSplit, WorkOnFewRowsLeavesNoRowUndrawn)
{
    // All the work on rows 0 to 9 of 40: the parts still cover every row once, in order, and
    // none is empty.
    std::vector<int64_t> costs(41, 0);
    costs[0] = 10;
    costs[10] = -10;
    std::vector<SRowPart> parts;
    SplitRows(costs.data(), 40, {0.25, 0.25, 0.25, 0.25}, parts);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].begin, 0);
    for (size_t k = 0; k < parts.size(); ++k)
    {
        EXPECT_LT(parts[k].begin, parts[k].end);
        if (k > 0)
        {
            EXPECT_EQ(parts[k].begin, parts[k - 1].end);
        }
    }
    EXPECT_EQ(parts.back().end, 40);
    EXPECT_LE(parts[2].end, 10); // three quarters of the work lie above row 10
}

TEST(SoftPartBalance, MovesHalfwayTowardEvenTimes)
{
    CPartBalance balance;
    balance.Reset(2);
    ASSERT_EQ(balance.GetShares(), (std::vector<double>{0.5, 0.5}));
    // The bottom half took three times as long: even times would have come from shares of
    // 0.5 / 1 and 0.5 / 3, that is 3/4 and 1/4 of their sum; halfway there is 5/8 and 3/8.
    balance.Learn({1.0, 3.0});
    EXPECT_DOUBLE_EQ(balance.GetShares()[0], 0.625);
    EXPECT_DOUBLE_EQ(balance.GetShares()[1], 0.375);
}

TEST(SoftPartBalance, SettlesWhereThePartsTakeEquallyLong)
{
    // Parts whose time is their share times a cost per unit of 1, 2 and 5 take equally long
    // with shares proportional to 1, 1/2 and 1/5: 10/17, 5/17 and 2/17.
    const double unitCost[] = {1.0, 2.0, 5.0};
    CPartBalance balance;
    balance.Reset(3);
    for (int frame = 0; frame < 40; ++frame)
    {
        std::vector<double> times;
        for (size_t k = 0; k < 3; ++k)
            times.push_back(balance.GetShares()[k] * unitCost[k]);
        balance.Learn(times);
    }
    EXPECT_NEAR(balance.GetShares()[0], 10.0 / 17.0, 1e-6);
    EXPECT_NEAR(balance.GetShares()[1], 5.0 / 17.0, 1e-6);
    EXPECT_NEAR(balance.GetShares()[2], 2.0 / 17.0, 1e-6);
}

TEST(SoftPartBalance, OddTimesMoveTheCutOnlySoFar)
{
    CPartBalance balance;
    balance.Reset(4);
    // A part without a time (not drawn) teaches nothing; nor do times for another count.
    balance.Learn({1.0, 0.0, 1.0, 1.0});
    balance.Learn({1.0, 2.0});
    EXPECT_EQ(balance.GetShares(), (std::vector<double>{0.25, 0.25, 0.25, 0.25}));
    // A part the system held up for a long time: its share does not fall below a quarter of
    // an even one however often it happens (less what raising it to that takes from the sum
    // when the shares are made to sum to 1 again).
    for (int frame = 0; frame < 20; ++frame)
        balance.Learn({1.0, 1.0, 1.0, 1000.0});
    double sum = 0.0;
    for (double share : balance.GetShares())
        sum += share;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_GE(balance.GetShares()[3], 0.0625 / 1.0625);
    EXPECT_LT(balance.GetShares()[3], 0.1);
}

TEST(SoftFrameSplit, ThreadsFollowTheWork)
{
    struct SThreadCase
    {
        double work; // seconds
        uint32_t most;
        uint32_t threads;
    };
    // A thread for each half millisecond of work, begun.
    const SThreadCase cases[] = {
        {0.0, 8, 1},    {0.0004, 8, 1}, {0.0005, 8, 1}, {0.0006, 8, 2},       {0.002, 8, 4},
        {0.0043, 8, 8}, {0.0043, 4, 4}, {0.01, 1, 1},   {std::nan(""), 8, 1},
    };
    for (const SThreadCase& c : cases)
        EXPECT_EQ(ChooseDrawingThreads(c.work, c.most), c.threads) << c.work << " s, at most " << c.most;
}

TEST(SoftWorkerPool, SpinsOnlyThroughShortGaps)
{
    struct SGapCase
    {
        std::vector<nanoseconds> gaps;
        nanoseconds spin;
    };
    const SGapCase cases[] = {
        {{}, nanoseconds(0)},                                        // nothing known yet
        {{microseconds(100), microseconds(200)}, microseconds(300)}, // half again the longest
        {{microseconds(900)}, microseconds(1000)},                   // never more than a millisecond
        {{microseconds(100), microseconds(40000)}, nanoseconds(0)},  // a paced frame: sleep
    };
    for (const SGapCase& c : cases)
        EXPECT_EQ(CSoftWorkerPool::ChooseSpin(c.gaps.data(), c.gaps.size()).count(), c.spin.count());
}

TEST(SoftWorkerPool, EveryThreadRunsEachJobOnceWhetherItSpinsOrSleeps)
{
    constexpr uint32_t kThreads = 4;
    struct SCounts
    {
        std::atomic<int> runs[kThreads];
    } counts;
    for (std::atomic<int>& run : counts.runs)
        run = 0;
    CSoftWorkerPool pool(kThreads);
    ASSERT_EQ(pool.GetThreadCount(), kThreads);
    auto job = [](void* context, uint32_t index) { static_cast<SCounts*>(context)->runs[index].fetch_add(1); };
    // Jobs back to back (the workers spin for the next), then with pauses between them long
    // enough that the workers sleep, then back to back again: Run returns only once every
    // index has run the job, so each count follows the jobs exactly.
    int jobs = 0;
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 200; ++i, ++jobs)
        {
            pool.Run(job, &counts);
            for (uint32_t index = 0; index < kThreads; ++index)
                ASSERT_EQ(counts.runs[index].load(), jobs + 1) << "thread " << index << " job " << jobs;
            if (round == 1 && i % 20 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    // A job for fewer threads runs on the first indices only; the rest wait for the next job
    // that takes them.
    for (uint32_t threads : {2u, 1u, 4u, 3u, 0u})
    {
        const uint32_t taken = threads == 0 ? kThreads : threads;
        std::vector<int> before;
        for (std::atomic<int>& run : counts.runs)
            before.push_back(run.load());
        pool.Run(job, &counts, threads);
        for (uint32_t index = 0; index < kThreads; ++index)
            EXPECT_EQ(counts.runs[index].load() - before[index], index < taken ? 1 : 0)
                << "thread " << index << " of a job for " << threads;
    }
}
} // namespace
