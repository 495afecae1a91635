/*
 * Free rules over a campaign state: they list what can be researched or built, divide the crew
 * between the two work slots, show a slot's cost and status, and start or cancel a slot. Research
 * projects depend on a kind's record (enabled, stage, limit) and on the pilot's reached zone.
 * Buildable definitions lie below the stage and the database's definition count. Starting a slot
 * writes its remaining cost and a single history entry at the start time, which the campaign's
 * stepping then extends. Cancelling returns the slot to idle.
 */
#include "frontend/campaign/ResearchRules.h"

#include "frontend/campaign/Campaign.h"
#include "ships/ShipComponentDatabase.h"

#include <algorithm>

namespace
{
bool IsKind(int32_t kind)
{
    return kind >= 0 && kind < COMPONENT_KIND_COUNT;
}

int32_t CountDefinitions(const CShipComponentDatabase* database, int32_t kind)
{
    const SComponentCategory* category = database ? database->GetCategory(kind) : nullptr;
    // With no database or no category, a kind has zero definitions, so it has no research target
    // and nothing to build.
    return category ? category->m_defCount : 0;
}

void SetCost(SCostVector& cost, const float gems[GEM_KIND_COUNT], float units = 1.0f)
{
    for (int g = 0; g < GEM_KIND_COUNT; ++g)
        cost.gems[g] = gems[g] * units;
}

void StartSlot(SWorkSlot& slot, uint32_t zoneClock)
{
    // A start time of 0 means idle, so a zone clock of 0 starts at 1.
    slot.startTime = std::max<uint32_t>(zoneClock, 1);
    slot.stalled = false;
    // A single entry with nothing paid at the start time; stepping needs at least one entry to
    // measure from.
    slot.historyCount = 1;
    slot.history[0] = SHistoryEntry();
    slot.history[0].time = slot.startTime;
}
} // namespace

uint32_t GetWorkSlotText(EWorkSlotStatus status)
{
    switch (status)
    {
    case WORK_RUNNING:
        return WORK_TEXT_RUNNING;
    case WORK_STARVED:
        return WORK_TEXT_STARVED;
    case WORK_PAUSED:
        return WORK_TEXT_PAUSED;
    // Any other status, WORK_READY included, shows the idle text.
    default:
        return WORK_TEXT_IDLE;
    }
}

bool IsKindWithinReach(const SCampaignState& state, int32_t kind)
{
    if (!IsKind(kind))
        return false;
    // Difficulty 0 never limits. Otherwise, a hull (allowance 2) with reached zone 1 may research
    // up to stage 3.
    return state.pilot.difficulty == 0 ||
           state.research[kind].stage <= state.pilot.reachedZone + GetResearchStageAllowance(kind);
}

int32_t GetResearchTarget(const SCampaignState& state, const CShipComponentDatabase* database, int32_t kind)
{
    if (!IsKind(kind))
        return -1;
    const int32_t stage = state.research[kind].stage;
    // The target is the stage itself, taken as a definition index: stage 4 with only 4 definitions
    // gives -1.
    return stage >= 0 && stage < CountDefinitions(database, kind) ? stage : -1;
}

std::vector<int32_t> ListResearchProjects(const SCampaignState& state, const CShipComponentDatabase* database)
{
    std::vector<int32_t> kinds;
    for (int32_t kind = 0; kind < COMPONENT_KIND_COUNT; ++kind)
    {
        const SResearchRecord& research = state.research[kind];
        // Beyond the ready test, the stage must index the cost table and name a definition the
        // database holds.
        if (research.enabled && research.stage >= 0 && research.limit >= research.stage &&
            research.stage < CAMPAIGN_COST_STAGES && IsKindWithinReach(state, kind) &&
            GetResearchTarget(state, database, kind) >= 0)
            kinds.push_back(kind);
    }
    return kinds;
}

std::vector<int32_t> ListBuildableDefinitions(const SCampaignState& state, const CShipComponentDatabase* database,
                                              int32_t kind)
{
    std::vector<int32_t> definitions;
    if (!IsKind(kind))
        return definitions;
    // Definitions run from 0 to stage - 1, capped by the database's count; a stage of -1 or 0
    // lists nothing.
    const int32_t end = std::min(state.research[kind].stage, CountDefinitions(database, kind));
    // Hull definition 0 is never listed for building.
    for (int32_t def = kind == COMPONENT_HULL ? 1 : 0; def < end; ++def)
        definitions.push_back(def);
    return definitions;
}

std::vector<int32_t> ListManufactureKinds(const SCampaignState& state, const CShipComponentDatabase* database)
{
    std::vector<int32_t> kinds;
    for (int32_t kind = 0; kind < COMPONENT_KIND_COUNT; ++kind)
    {
        const SResearchRecord& research = state.research[kind];
        if (!research.enabled || (kind == COMPONENT_HULL && research.stage == 1))
            continue;
        // A kind is listed only when it has at least one buildable definition.
        if (!ListBuildableDefinitions(state, database, kind).empty())
            kinds.push_back(kind);
    }
    return kinds;
}

int32_t GetFreeCrew(const SCampaignState& state)
{
    // This can be negative when the crew falls below the assigned rates; BoundSlotCrews brings the
    // rates back.
    return state.crew - state.researchSlot.rate - state.manufactureSlot.rate;
}

void BoundSlotCrews(SCampaignState& state)
{
    const int32_t total = std::max(state.crew, 0);
    state.researchSlot.rate = std::clamp(state.researchSlot.rate, 0, total);
    // The research slot keeps its crew first. With crew 5, research 4 and manufacturing 3,
    // manufacturing ends with 1.
    state.manufactureSlot.rate = std::clamp(state.manufactureSlot.rate, 0, total - state.researchSlot.rate);
}

bool GetShownCost(const SCampaignState& state, const CShipComponentDatabase* database, bool research, int32_t kind,
                  int32_t definition, SCostVector& cost)
{
    const SWorkSlot& slot = research ? state.researchSlot : state.manufactureSlot;
    if (slot.IsActive())
    {
        // A running slot shows what remains, whatever kind and definition were asked for.
        cost = slot.remaining;
        return true;
    }
    cost = SCostVector();
    if (!IsKind(kind))
        return false;
    if (research)
    {
        const int32_t stage = state.research[kind].stage;
        if (stage < 0 || stage >= CAMPAIGN_COST_STAGES)
            return false;
        cost = state.research[kind].cost[stage];
        return true;
    }
    const CShipComponentDef* def = database ? database->GetComponentDef(kind, definition) : nullptr;
    if (!def)
        return false;
    // Cost of one unit of the definition.
    SetCost(cost, def->m_cost);
    return true;
}

bool IsWorkSlotStaffed(const SWorkSlot& slot, bool research)
{
    // Manufacturing also needs units left to build.
    return slot.rate > 0 && (research || slot.units > 0);
}

EWorkSlotStatus GetWorkSlotStatus(const SCampaignState& state, bool research, const SCostVector& shownCost)
{
    const SWorkSlot& slot = research ? state.researchSlot : state.manufactureSlot;
    const bool staffed = IsWorkSlotStaffed(slot, research);
    if (!slot.IsActive())
        return staffed && state.gems.CanPay(shownCost.gems) ? WORK_READY : WORK_IDLE;
    if (slot.stalled)
        return WORK_PAUSED;
    // A running slot is starved once it lacks crew, units or gems for what remains.
    return staffed && state.gems.CanPay(slot.remaining.gems) ? WORK_RUNNING : WORK_STARVED;
}

bool StartResearch(SCampaignState& state, int32_t kind, uint32_t zoneClock)
{
    if (!IsKind(kind))
        return false;
    const int32_t stage = state.research[kind].stage;
    if (stage < 0 || stage >= CAMPAIGN_COST_STAGES)
        return false;
    SWorkSlot& slot = state.researchSlot;
    // The research slot's definition and units are left as they were.
    slot.remaining = state.research[kind].cost[stage];
    slot.kind = kind;
    StartSlot(slot, zoneClock);
    return true;
}

bool StartManufacture(SCampaignState& state, const CShipComponentDatabase* database, int32_t kind, int32_t definition,
                      int32_t units, uint32_t zoneClock)
{
    const CShipComponentDef* def = database && IsKind(kind) ? database->GetComponentDef(kind, definition) : nullptr;
    if (!def || units < 1)
        return false;
    SWorkSlot& slot = state.manufactureSlot;
    slot.kind = kind;
    slot.definition = definition;
    slot.units = units;
    // Units scale the remaining cost: {50, 25, 12} for 2 units gives {100, 50, 24}.
    SetCost(slot.remaining, def->m_cost, static_cast<float>(units));
    StartSlot(slot, zoneClock);
    return true;
}

void CancelWorkSlot(SCampaignState& state, bool research)
{
    SWorkSlot& slot = research ? state.researchSlot : state.manufactureSlot;
    slot.remaining = SCostVector();
    if (research)
        slot.kind = 0;
    slot.units = 0;
    slot.definition = 0;
    // The slot's crew becomes free again.
    slot.rate = 0;
    slot.startTime = 0;
    slot.historyCount = 0;
    slot.stalled = false;
}

bool IsStartAllowed(ETutorialStart asked, bool research, int32_t kind, int itemPosition, int32_t units, int32_t crew)
{
    if (asked == TUTORIAL_START_STATION_WEAPON)
        return !research && kind == COMPONENT_STATION_WEAPON && units <= 1 && crew >= TUTORIAL_START_CREW;
    if (asked == TUTORIAL_START_SECOND_HULL)
        return !research && kind == COMPONENT_HULL && itemPosition == 1 && units <= 1 && crew >= TUTORIAL_START_CREW;
    return true;
}
