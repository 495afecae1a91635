/*
 * Exercises the campaign's research and manufacture rules as free functions over an
 * SCampaignState: the status of a work slot, starting and cancelling slots, bounding slot crews,
 * the tutorial's start gate, and the lists of buildable definitions, manufacture kinds and
 * research projects. Most tests build a bare state by hand; the list test takes the fixture's
 * state and component database, so its expectations follow the sample parts.
 */
#include "frontend/campaign/ResearchRules.h"
#include "ships/ShipComponentDatabase.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
// Sets only the three gem kinds a case needs, so each table row can state a price in one call.
SCostVector Cost(float normal, float rare, float veryRare)
{
    SCostVector cost;
    cost.gems[GEM_NORMAL] = normal;
    cost.gems[GEM_RARE] = rare;
    cost.gems[GEM_VERY_RARE] = veryRare;
    return cost;
}

TEST(ResearchRules, TheStatusOfASlotByStartCrewUnitsStocksAndPause)
{
    struct
    {
        const char* what;
        bool research;
        uint32_t start;
        int32_t crew, units;
        bool stalled;
        SCostVector cost; // shown (idle) or remaining (running)
        int32_t stocks[3];
        EWorkSlotStatus expected;
    } cases[] = {
        {"idle without crew", true, 0, 0, 0, false, Cost(1, 0, 0), {5, 5, 5}, WORK_IDLE},
        {"ready", true, 0, 2, 0, false, Cost(1, 0, 0), {5, 0, 0}, WORK_READY},
        {"stocks that cannot pay", true, 0, 2, 0, false, Cost(1, 0, 0), {0, 5, 5}, WORK_IDLE},
        {"manufacture without units", false, 0, 2, 0, false, Cost(1, 0, 0), {5, 0, 0}, WORK_IDLE},
        {"manufacture ready", false, 0, 2, 1, false, Cost(0, 0, 3), {0, 0, 1}, WORK_READY},
        {"running", true, 500, 2, 0, false, Cost(4, 0, 0), {1, 0, 0}, WORK_RUNNING},
        {"running out of crew", true, 500, 0, 0, false, Cost(4, 0, 0), {1, 0, 0}, WORK_STARVED},
        {"running out of gems", true, 500, 2, 0, false, Cost(4, 0, 0), {0, 9, 9}, WORK_STARVED},
        {"manufacture out of units", false, 500, 2, 0, false, Cost(4, 0, 0), {9, 0, 0}, WORK_STARVED},
        {"paused", true, 500, 0, 0, true, Cost(4, 0, 0), {0, 0, 0}, WORK_PAUSED},
    };
    // Each case gets a fresh state, so one row's slot or stocks never leak into the next.
    for (const auto& c : cases)
    {
        SCampaignState state;
        // Only the slot named by the row is set; the other keeps its defaults.
        SWorkSlot& slot = c.research ? state.researchSlot : state.manufactureSlot;
        slot.startTime = c.start;
        slot.rate = c.crew;
        slot.units = c.units;
        slot.stalled = c.stalled;
        slot.remaining = c.cost;
        for (int g = 0; g < GEM_KIND_COUNT; ++g)
            state.gems.count[g] = c.stocks[g];
        // The row's cost is both the slot's remaining amount and the cost passed in. For example,
        // in "running out of gems" 4 normal gems are left but the stock holds 0 normal, so the
        // slot is starved even though 9 rare and 9 very rare are in stock.
        EXPECT_EQ(GetWorkSlotStatus(state, c.research, c.cost), c.expected) << c.what;
    }
    // Ready and idle slots share one label, so only the status separates them.
    EXPECT_EQ(GetWorkSlotText(WORK_READY), GetWorkSlotText(WORK_IDLE));
    EXPECT_EQ(GetWorkSlotText(WORK_STARVED), 0xd6000004u);
}

TEST(ResearchRules, StartingAndCancellingSlots)
{
    SCampaignState state;
    state.research[COMPONENT_ENGINE].stage = 1;
    // The cost table is indexed by stage: stage 1 reads cost[1], which is why the slot's remaining
    // rare gems come out as 7.
    state.research[COMPONENT_ENGINE].cost[1] = Cost(25, 7, 3);
    state.researchSlot.rate = 3;
    // A zone clock of 0 would read as an idle slot.
    ASSERT_TRUE(StartResearch(state, COMPONENT_ENGINE, 0));
    EXPECT_EQ(state.researchSlot.startTime, 1u);
    EXPECT_EQ(state.researchSlot.kind, COMPONENT_ENGINE);
    EXPECT_EQ(state.researchSlot.remaining.gems[GEM_RARE], 7.0f);
    // Starting opens one history entry at the start time with nothing paid yet.
    ASSERT_EQ(state.researchSlot.historyCount, 1);
    EXPECT_EQ(state.researchSlot.history[0].time, 1u);
    EXPECT_EQ(state.researchSlot.history[0].paid.Sum(), 0.0f);

    state.research[COMPONENT_ENGINE].stage = CAMPAIGN_COST_STAGES; // beyond the table, as a save may hold
    // A stage past the cost table and an unknown kind are both refused, and neither disturbs the
    // running slot.
    EXPECT_FALSE(StartResearch(state, COMPONENT_ENGINE, 7000));
    EXPECT_FALSE(StartResearch(state, 99, 7000));

    // Cancelling research clears the kind, crew, history and remaining cost along with the start
    // time.
    CancelWorkSlot(state, true);
    EXPECT_FALSE(state.researchSlot.IsActive());
    EXPECT_EQ(state.researchSlot.kind, 0);
    EXPECT_EQ(state.researchSlot.rate, 0);
    EXPECT_EQ(state.researchSlot.historyCount, 0);
    EXPECT_EQ(state.researchSlot.remaining.Sum(), 0.0f);

    state.manufactureSlot.kind = COMPONENT_CARGO;
    state.manufactureSlot.units = 3;
    state.manufactureSlot.startTime = 40;
    state.manufactureSlot.stalled = true;
    // Cancelling manufacture clears units, the pause flag and the start, but keeps the chosen
    // kind.
    CancelWorkSlot(state, false);
    EXPECT_EQ(state.manufactureSlot.kind, COMPONENT_CARGO); // the kind stays
    EXPECT_EQ(state.manufactureSlot.units, 0);
    EXPECT_FALSE(state.manufactureSlot.stalled);
    EXPECT_FALSE(state.manufactureSlot.IsActive());
}

TEST(ResearchRules, CrewsFromASaveAreBoundByTheCrew)
{
    SCampaignState state;
    state.crew = 5;
    state.researchSlot.rate = 4;
    state.manufactureSlot.rate = 3;
    // With crew 5, research keeps its 4 and manufacture is cut from 3 to 1, so together they use
    // all 5 and none is free.
    BoundSlotCrews(state);
    EXPECT_EQ(state.researchSlot.rate, 4);
    EXPECT_EQ(state.manufactureSlot.rate, 1);
    EXPECT_EQ(GetFreeCrew(state), 0);
    state.researchSlot.rate = -2;
    state.crew = -1;
    // A negative crew or negative rate bounds both slots to 0.
    BoundSlotCrews(state);
    EXPECT_EQ(state.researchSlot.rate, 0);
    EXPECT_EQ(state.manufactureSlot.rate, 0);
}

TEST(ResearchRules, TheTutorialAllowsOnlyItsOwnStart)
{
    // Any step lets any start through. The station-weapon step accepts only manufacture of that
    // kind with the exact trailing values shown, and changing either value or the research flag
    // refuses it. The second-hull step needs the hull kind with a fourth argument of 1.
    EXPECT_TRUE(IsStartAllowed(TUTORIAL_START_ANY, true, COMPONENT_ENGINE, 0, 0, 1));
    EXPECT_TRUE(IsStartAllowed(TUTORIAL_START_STATION_WEAPON, false, COMPONENT_STATION_WEAPON, 0, 1, 5));
    EXPECT_FALSE(IsStartAllowed(TUTORIAL_START_STATION_WEAPON, false, COMPONENT_STATION_WEAPON, 0, 2, 5));
    EXPECT_FALSE(IsStartAllowed(TUTORIAL_START_STATION_WEAPON, false, COMPONENT_STATION_WEAPON, 0, 1, 4));
    EXPECT_FALSE(IsStartAllowed(TUTORIAL_START_STATION_WEAPON, true, COMPONENT_STATION_WEAPON, 0, 1, 5));
    EXPECT_TRUE(IsStartAllowed(TUTORIAL_START_SECOND_HULL, false, COMPONENT_HULL, 1, 1, 5));
    EXPECT_FALSE(IsStartAllowed(TUTORIAL_START_SECOND_HULL, false, COMPONENT_HULL, 0, 1, 5));
    EXPECT_FALSE(IsStartAllowed(TUTORIAL_START_SECOND_HULL, false, COMPONENT_ENGINE, 1, 1, 5));
}

// The lists on the sample parts: a new game's research table (hulls at stage 3).
TEST(ResearchRules, ListsFollowStagesAndTheDatabase)
{
    CCampaignScreenFixture fixture;
    ASSERT_TRUE(fixture.IsReady());
    SCampaignState& state = fixture.GetState();
    const CShipComponentDatabase& database = fixture.GetDatabase();
    const int32_t hulls = database.GetCategory(COMPONENT_HULL)->m_defCount;
    ASSERT_GE(hulls, 3);

    // At hull stage 3, definitions 1 and 2 are buildable and definition 0 is never listed.
    EXPECT_EQ(ListBuildableDefinitions(state, &database, COMPONENT_HULL), (std::vector<int32_t>{1, 2}));
    auto offered = [&](int32_t kind) {
        const std::vector<int32_t> kinds = ListManufactureKinds(state, &database);
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    EXPECT_TRUE(offered(COMPONENT_HULL));
    // At stage 1 no hull definition is buildable, so hulls drop out of the manufacture kinds.
    state.research[COMPONENT_HULL].stage = 1;
    EXPECT_FALSE(offered(COMPONENT_HULL));
    // A stage beyond the definitions builds what there is.
    state.research[COMPONENT_HULL].stage = 40;
    // A stage of 40 is capped by the database: every definition but 0 is built.
    EXPECT_EQ(static_cast<int32_t>(ListBuildableDefinitions(state, &database, COMPONENT_HULL).size()), hulls - 1);
    // With every definition unlocked there is nothing left to research, which is reported as -1.
    EXPECT_EQ(GetResearchTarget(state, &database, COMPONENT_HULL), -1);
    // Disabled kinds are not built.
    EXPECT_FALSE(offered(COMPONENT_SHIELD));

    // The project list: enabled kinds whose limit allows their stage and that have a
    // definition to unlock; above difficulty 0 only within reach of the pilot's zones.
    state.research[COMPONENT_HULL].stage = 3;
    state.pilot.difficulty = 0;
    auto projects = [&]() { return ListResearchProjects(state, &database); };
    const std::vector<int32_t> all = projects();
    EXPECT_NE(std::find(all.begin(), all.end(), COMPONENT_ENGINE), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), COMPONENT_SHIELD), all.end());
    // A stage above the kind's limit removes it from the projects.
    state.research[COMPONENT_ENGINE].stage = state.research[COMPONENT_ENGINE].limit + 1;
    const std::vector<int32_t> beyond = projects();
    EXPECT_EQ(std::find(beyond.begin(), beyond.end(), COMPONENT_ENGINE), beyond.end());
    state.research[COMPONENT_ENGINE].stage = 1;
    // From difficulty 1 on, the pilot's reached zone gates projects; reaching zone 1 lets both the
    // engine at stage 1 and the hulls at stage 3 through.
    state.pilot.difficulty = 1;
    state.pilot.reachedZone = 0;
    auto listed = [&](int32_t kind) {
        const std::vector<int32_t> kinds = projects();
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    EXPECT_FALSE(listed(COMPONENT_ENGINE)); // stage 1 > zone 0 + 0
    EXPECT_FALSE(listed(COMPONENT_HULL));   // stage 3 > zone 0 + 2
    state.pilot.reachedZone = 1;
    EXPECT_TRUE(listed(COMPONENT_ENGINE));
    EXPECT_TRUE(listed(COMPONENT_HULL));
}
} // namespace
