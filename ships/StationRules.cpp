/*
 * Holds the station's numeric rules as stateless functions of their arguments: how strong its hull
 * is, how hard hits land, what an emergency repair costs, how fast cargo leaves, when a gem stock
 * takes more, when the alien node calls, and the terms that score its behaviours. Results that
 * could overflow 32 bits are worked in 64 bits and saturated rather than wrapped.
 */
#include "ships/StationRules.h"

#include "world/objects/ObjectTypes.h"
#include "world/zones/ZoneDefinition.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float REPAIR_THRESHOLD = 0.2f;
constexpr float REPAIR_SHARE = 0.1f;
constexpr int32_t MANY_ITEMS = 24;
constexpr uint32_t UNLOAD_SPAN_MS = 2000;
constexpr uint32_t UNLOAD_STEP_MS = 80;
constexpr float EDGE_RANGE = 300.0f;
constexpr int32_t CROWD_LIMIT = 3;
constexpr float DOCK_NEAR = 300.0f;
constexpr float DOCK_FAR = 500.0f;
constexpr float DOCK_FALL = 0.005f;

// Saturates a 64-bit result to the int32 range, so a huge health or damage value sticks at the
// limit instead of wrapping negative.
int32_t Clamped(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

int32_t GetNewGameStationHealth(int32_t baseHealth, int32_t zoneIndex)
{
    // Each zone adds half the base health: base 1000 at zone 2 gives 1000 + trunc(2 * 1000 * 0.5)
    // = 2000.
    const double extra = static_cast<double>(zoneIndex) * baseHealth * 0.5;
    return Clamped(static_cast<int64_t>(baseHealth) + static_cast<int64_t>(std::trunc(extra)));
}

int32_t GetStationDamage(const SStationHit& hit)
{
    // A halved hit still costs at least 1: an amount of 7 gives 1 + trunc(3.5) = 4.
    if (hit.halve)
        return Clamped(1 + static_cast<int64_t>(std::trunc(hit.amount * 0.5)));
    // Otherwise a few sources hit harder: the magma boss's special part does 50 times its amount,
    // a mounted part 20 times, and a mothership's crusher twice; every other source deals its
    // plain amount.
    int64_t factor = 1;
    if (hit.sourceType == OBJECT_MAGMA_BOSS && hit.magmaSpecialPart)
        factor = 50;
    else if (hit.sourceType == OBJECT_MOUNTED_PART)
        factor = 20;
    else if (hit.sourceType == OBJECT_ENEMY_MOTHERSHIP && hit.crusher)
        factor = 2;
    return Clamped(static_cast<int64_t>(hit.amount) * factor);
}

int32_t GetEmergencyRepairCost(int32_t health, int32_t maximum)
{
    // There is no cost at 20% hull or more, nor for a maximum of zero or less, which also keeps
    // the division below from seeing zero.
    if (maximum <= 0 || static_cast<float>(health) / static_cast<float>(maximum) >= REPAIR_THRESHOLD)
        return 0;
    const int32_t floor = static_cast<int32_t>(REPAIR_THRESHOLD * static_cast<float>(maximum));
    // The cost is a tenth of the gap up to the 20% floor, and at least 1: 50 health out of 1000
    // gives a floor of 200 and a cost of trunc(150 * 0.1) = 15.
    const int32_t wanted = static_cast<int32_t>((floor - health) * REPAIR_SHARE);
    return std::max(1, wanted);
}

uint32_t GetUnloadInterval(int32_t items)
{
    // Up to 24 items leave 80 ms apart. More items share a 2000 ms span, so 40 items get 50 ms
    // each, and the interval never drops below 1 ms.
    if (items > MANY_ITEMS)
        return std::max<uint32_t>(1, UNLOAD_SPAN_MS / static_cast<uint32_t>(items));
    return UNLOAD_STEP_MS;
}

int32_t GetGemSurplus(int stock)
{
    // A gem that a full stock turns away is worth 2, 4 or 6 points for stocks 1 to 3; a stock
    // number outside that range is clamped into it.
    return 2 * std::clamp(stock, 1, 3);
}

bool DoesStockTakeGem(int32_t stock)
{
    // A stock takes a gem only while it is below 100, so it can reach 100 and no more.
    return stock <= 99;
}

bool IsAlienNodeCalling(int zone, bool firstChatShown, bool laterChatShown, bool rewardHad)
{
    // The node calls only for a zone in range whose first chat was shown. It goes quiet in the
    // last zone, or once the later chat was shown and the reward was had.
    if (zone < 0 || zone > ZONE_LAST || !firstChatShown)
        return false;
    const bool done = zone == ZONE_LAST || (laterChatShown && rewardHad);
    return !done;
}

float GetEdgeTerm(float edgeDistance)
{
    // Falls linearly from 1 at the edge to 0 at 300 units: at 150 units the term is 0.5.
    return edgeDistance < EDGE_RANGE ? 1.0f - edgeDistance / EDGE_RANGE : 0.0f;
}

float GetCrowdTerm(int32_t nonGems)
{
    // Stays zero up to 3 non-gem neighbours, then rises toward 1: 6 of them give 1 - 3/6 = 0.5.
    return nonGems > CROWD_LIMIT ? 1.0f - static_cast<float>(CROWD_LIMIT) / static_cast<float>(nonGems) : 0.0f;
}

float GetDockScore(float distance)
{
    // A full score under 300 units, then falling by 0.005 a unit to 0 at 500 (400 units gives
    // 0.5), and 0 beyond that.
    if (distance < DOCK_NEAR)
        return 1.0f;
    if (distance <= DOCK_FAR)
        return 1.0f - (distance - DOCK_NEAR) * DOCK_FALL;
    return 0.0f;
}
