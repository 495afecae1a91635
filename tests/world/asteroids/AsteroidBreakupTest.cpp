/*
 * Measures the odds in ChooseBreakup by drawing many breakups for one context from a seeded
 * CRandom and counting what comes out. Tally gathers empty breakups, worms, pieces of each kind
 * and trials by piece count. PerTrial turns a kind's count into the mean number of that piece per
 * breakup. The tests compare those shares with rates worked out from the chances, within
 * tolerances sized to the trial counts, for small, medium, explosive and large rocks and for the
 * other kinds.
 */
#include "core/Random.h"
#include "world/asteroids/AsteroidBreakup.h"
#include "world/asteroids/AsteroidKinds.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct STally
{
    int trials = 0;
    int empty = 0;
    int worms = 0;
    std::map<int32_t, long> kinds;     // pieces of each kind over all trials
    std::map<size_t, int> pieceCounts; // trials by number of pieces
};

// One generator, seeded once, serves every trial, so the breakups continue one stream of draws and
// a given seed always gives the same tally. The one SBreakup is passed to every call.
STally Tally(const SBreakupContext& context, int trials, uint32_t seed)
{
    CRandom random(seed);
    STally tally;
    SBreakup breakup;
    for (int i = 0; i < trials; ++i)
    {
        ChooseBreakup(context, random, breakup);
        ++tally.trials;
        // A bool adds 1 or 0, so this counts the trials that produced no pieces at all.
        tally.empty += breakup.pieces.empty();
        tally.worms += breakup.worm;
        ++tally.pieceCounts[breakup.pieces.size()];
        for (int32_t kind : breakup.pieces)
            ++tally.kinds[kind];
    }
    return tally;
}

double PerTrial(const STally& tally, int32_t kind)
{
    auto found = tally.kinds.find(kind);
    // find is used rather than operator[], so the const tally is left unchanged and an absent kind
    // gives 0. Example: 4000 normal gems over 30000 trials gives 0.133 a trial.
    return found == tally.kinds.end() ? 0.0 : double(found->second) / tally.trials;
}
} // namespace

TEST(AsteroidBreakup, SmallRocksGiveAGemOneTimeInThree)
{
    SBreakupContext context;
    context.kind = ASTEROID_SMALL;
    STally tally = Tally(context, 30000, 7);
    // Empty two times in three. The remaining third is split evenly over three gem kinds, 1/3 x
    // 1/3 = 1/9 each.
    EXPECT_NEAR(double(tally.empty) / tally.trials, 2.0 / 3.0, 0.01);
    for (int32_t gem : {ASTEROID_NORMAL_GEM, ASTEROID_RARE_GEM, ASTEROID_VERY_RARE_GEM})
        EXPECT_NEAR(PerTrial(tally, gem), 1.0 / 9.0, 0.008) << AsteroidKindName(gem);
    // No rock or other kind ever appears among a small rock's pieces.
    EXPECT_EQ(tally.kinds.size(), 3u);

    // Survival above difficulty 3: always one normal gem.
    context.survival = true;
    context.difficulty = 4;
    tally = Tally(context, 500, 8);
    // 500 normal gems in 500 trials, with no other kind, means one gem per breakup.
    EXPECT_EQ(tally.kinds[ASTEROID_NORMAL_GEM], 500);
    EXPECT_EQ(tally.kinds.size(), 1u);
}

TEST(AsteroidBreakup, MediumRocksCascadeThroughTheGemChances)
{
    // chanceOfGems 0.5: c = 50, c' = 20, c'' = 8; each step draws 0 to 99 afresh.
    // Per piece: 3 normal gems 0.5; 2 large normal 0.5 x 0.25 = 0.125; 3 rare
    // 0.375 x 0.2 = 0.075; 1 large rare 0.3 x 0.1 = 0.03; 2 very rare 0.27 x 0.08 =
    // 0.0216; 1 large very rare 0.2484 x 0.04 = 0.009936; a small rock the rest,
    // 0.2484 x 0.96 = 0.238464. Pieces: 3 to 5, 4 on average.
    SBreakupContext context;
    context.kind = ASTEROID_MEDIUM;
    context.chanceOfGems = 0.5f;
    // Each expected value is 4 average pieces times the per-piece chance times the pieces that
    // outcome gives. For example, normal gems are 4 x 3 x 0.5 = 6 a breakup.
    const STally tally = Tally(context, 40000, 9);
    const struct
    {
        int32_t kind;
        double expected;
        double tolerance;
    } rows[] = {
        {ASTEROID_NORMAL_GEM, 4 * 3 * 0.5, 0.06},
        {ASTEROID_NORMAL_GEM_LARGE, 4 * 2 * 0.125, 0.02},
        {ASTEROID_RARE_GEM, 4 * 3 * 0.075, 0.02},
        {ASTEROID_RARE_GEM_LARGE, 4 * 0.03, 0.006},
        {ASTEROID_VERY_RARE_GEM, 4 * 2 * 0.0216, 0.008},
        {ASTEROID_VERY_RARE_GEM_LARGE, 4 * 0.009936, 0.003},
        {ASTEROID_SMALL, 4 * 0.238464, 0.02},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(PerTrial(tally, row.kind), row.expected, row.tolerance) << AsteroidKindName(row.kind);
    EXPECT_EQ(tally.worms, 0);
    // A dangerous node triples the chance: c = 150 takes the first step every time.
    context.dangerousNode = true;
    const STally danger = Tally(context, 2000, 10);
    EXPECT_EQ(danger.kinds.size(), 1u);
    // Each of the 3 to 5 pieces becomes a trio of normal gems, so breakups hold 9 to 15 pieces,
    // and 9, 12 and 15 each come a third of the time.
    EXPECT_EQ(danger.pieceCounts.begin()->first, 9u);
    EXPECT_EQ(danger.pieceCounts.rbegin()->first, 15u);
    for (size_t pieces : {9u, 12u, 15u})
        EXPECT_NEAR(double(danger.pieceCounts.at(pieces)) / danger.trials, 1.0 / 3.0, 0.04);
    // No chance of gems: every piece is a small rock.
    context.dangerousNode = false;
    context.chanceOfGems = 0.0f;
    const STally none = Tally(context, 200, 11);
    EXPECT_EQ(none.kinds.size(), 1u);
    EXPECT_EQ(none.kinds.begin()->first, ASTEROID_SMALL);
}

TEST(AsteroidBreakup, ExplosiveRocksMayReleaseAWormAndLeaveNoSmallRocks)
{
    SBreakupContext context;
    context.kind = ASTEROID_EXPLOSIVE;
    context.chanceOfGems = 0.5f;
    struct SCase
    {
        int32_t zone;
        int32_t liveWorms;
        double wormShare;
    } cases[] = {{0, 0, 1.0 / 5}, {2, 5, 1.0 / 3}, {4, 0, 1.0}, {6, 0, 1.0}, {1, 6, 0.0}};
    for (const SCase& c : cases)
    {
        context.zoneIndex = c.zone;
        context.wormsSpawned = c.liveWorms;
        // Every case uses the same seed, so only the zone and the worm count differ between runs.
        const STally tally = Tally(context, 12000, 12);
        EXPECT_NEAR(double(tally.worms) / tally.trials, c.wormShare, 0.015) << "zone " << c.zone;
        EXPECT_EQ(tally.kinds.count(ASTEROID_SMALL), 0u);
        // The small-rock share of a medium rock is left empty.
        EXPECT_NEAR(PerTrial(tally, ASTEROID_NORMAL_GEM), 4 * 3 * 0.5, 0.08);
    }
}

TEST(AsteroidBreakup, LargeRocksBreakIntoTwoToFourMediumOnesAndTheRestIntoNothing)
{
    SBreakupContext context;
    context.kind = ASTEROID_LARGE;
    const STally tally = Tally(context, 3000, 13);
    EXPECT_EQ(tally.kinds.size(), 1u);
    EXPECT_EQ(tally.kinds.begin()->first, ASTEROID_MEDIUM);
    // Two, three or four medium rocks, each count a third of the time.
    for (size_t pieces : {2u, 3u, 4u})
        EXPECT_NEAR(double(tally.pieceCounts.at(pieces)) / tally.trials, 1.0 / 3.0, 0.03);
    EXPECT_EQ(tally.pieceCounts.size(), 3u);

    // Every kind from the normal gem up to the kind count, except the explosive rock, must give an
    // empty breakup on all 20 trials.
    for (int32_t kind = ASTEROID_NORMAL_GEM; kind < ASTEROID_KIND_COUNT; ++kind)
    {
        if (kind == ASTEROID_EXPLOSIVE)
            continue;
        context.kind = kind;
        EXPECT_EQ(Tally(context, 20, 14).empty, 20) << AsteroidKindName(kind);
    }
}
