#include "tests/support/pilot/PilotLab.h"

#include "ships/ComponentKind.h"

#include <algorithm>

namespace
{
// The arms the alien nodes open, in the order the pilot works for them.
constexpr int32_t ALIEN_ARMS[] = {COMPONENT_SHIELD, COMPONENT_PINBEAM, COMPONENT_DRONE, COMPONENT_BOMB,
                                  COMPONENT_LASER};
// The aliens of zones 1 to 3 take this of each gem for their reward.
constexpr float ALIEN_PRICE = 50.0f;
// Kept back for repairs.
constexpr float REPAIR_MARGIN = 8.0f;
// A research stage past the first of a kind: researched once.
constexpr int32_t FIRST_STAGE = 1;

// Whether the aliens of this zone or a later one still want their price: zones 1 to 3
// take it once each.
bool IsAlienPriceDue(const SPilotView& view)
{
    return view.zone < 3 || (view.zone == 3 && !view.alienReward);
}

bool CanPay(const SPilotView& view, const float cost[3])
{
    const float reserve = (IsAlienPriceDue(view) ? ALIEN_PRICE : 0.0f) + REPAIR_MARGIN;
    for (int g = 0; g < 3; ++g)
        if (cost[g] > 0.0f && static_cast<float>(view.gems[g]) - cost[g] < reserve)
            return false;
    return true;
}

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

SPilotLabJob ChooseLabJob(const SPilotView& view, const SPilotPlan& plan)
{
    const SPilotView::SLab& lab = view.lab;
    SPilotLabJob job;
    if (lab.crew <= 0)
        return job;
    if (!lab.researchBusy)
    {
        for (int32_t kind : ALIEN_ARMS)
            if (Contains(lab.projects, kind) && lab.stage[kind] <= FIRST_STAGE && CanPay(view, lab.researchCost[kind]))
            {
                job.research = true;
                job.kind = kind;
                return job;
            }
        if (Contains(lab.projects, COMPONENT_PROJECTILE_GUN) && lab.stage[COMPONENT_PROJECTILE_GUN] <= FIRST_STAGE &&
            CanPay(view, lab.researchCost[COMPONENT_PROJECTILE_GUN]))
        {
            job.research = true;
            job.kind = COMPONENT_PROJECTILE_GUN;
            return job;
        }
    }
    if (lab.manufactureBusy)
        return job;
    // One of each arm, the latest design the research has opened.
    for (int32_t kind : ALIEN_ARMS)
    {
        if (plan.manufactured & (1u << kind))
            continue;
        const SPilotView::SBuildable* latest = nullptr;
        for (const SPilotView::SBuildable& item : lab.buildable)
            if (item.kind == kind && (!latest || item.definition > latest->definition))
                latest = &item;
        if (latest && latest->stored == 0 && CanPay(view, latest->cost))
        {
            job.kind = kind;
            job.definition = latest->definition;
            return job;
        }
    }
    return job;
}

uint32_t GetAlienArmsEnabled(const SPilotView& view)
{
    uint32_t mask = 0;
    for (int32_t kind : ALIEN_ARMS)
        if (view.lab.enabled[kind])
            mask |= 1u << kind;
    return mask;
}

bool AreAlienArmsAllEnabled(const SPilotView& view)
{
    for (int32_t kind : ALIEN_ARMS)
        if (!view.lab.enabled[kind])
            return false;
    return true;
}

bool IsLabDue(const SPilotView& view, const SPilotPlan& plan)
{
    if (view.stage != 3)
        return false;
    if (GetAlienArmsEnabled(view) != plan.labArmsSeen)
        return true;
    // Work that can start, looked at again only after a while (a start the screen
    // refused is not tried over and over).
    constexpr uint32_t LOOK_AGAIN_FRAMES = 4000;
    if (plan.labLookFrame != 0 && view.frame < plan.labLookFrame + LOOK_AGAIN_FRAMES)
        return false;
    return ChooseLabJob(view, plan).kind >= 0;
}
