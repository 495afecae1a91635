/*
 * Run-time helpers of the zone data. They reset record counters and attack-group timers to their
 * start-of-run state, draw a group's next delay, look up map nodes by index, and give
 * bounds-checked access to the fixed and infinite record lists.
 */
#include "world/zones/ZoneDefinition.h"

#include "core/DataTree.h"
#include "core/Random.h"
#include "world/zones/ZoneNodeState.h"

#include <cmath>

void SResourceRecord::ResetCounters()
{
    spawned = 0;
    inGame = 0;
    numRemaining = num;
}

void SAttackGroup::DrawNextDelay()
{
    // A group without a spread ("spawnDelayMaxS" 0) waits its fixed delay and draws
    // nothing: its zone's load leaves the game's random stream as it was.
    const uint32_t spread = spawnDelayMaxS > 0 ? GameRand() % static_cast<uint32_t>(spawnDelayMaxS) : 0u;
    // For example, spawnDelayS 4 and spawnDelayMaxS 6 give a spread of 0 to 5, so the delay is
    // 4000 to 9000 ms.
    nextSpawnDelay = (spread + static_cast<uint32_t>(spawnDelayS)) * 1000u;
}

int32_t SZoneMap::GetKind(int32_t node) const
{
    // Any node index outside the list yields kind -1.
    return node >= 0 && node < GetNodeCount() ? nodes[static_cast<size_t>(node)].kind : -1;
}

float SZoneMap::GetDistance(int32_t from, int32_t to) const
{
    const SZoneMapNode& a = nodes[static_cast<size_t>(from)];
    const SZoneMapNode& b = nodes[static_cast<size_t>(to)];
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

CZoneDefinition::CZoneDefinition() = default;
CZoneDefinition::~CZoneDefinition() = default;

void CZoneDefinition::ResetSpawnState()
{
    for (SResourceRecord& record : m_fixed)
        record.ResetCounters();
    for (SResourceRecord& record : m_infinite)
        record.ResetCounters();
    m_boss.ResetCounters();
    // Groups draw in list order, so the random stream advances once for each group that has a
    // spread.
    for (SAttackGroup& group : m_attackGroups)
    {
        group.lastAttackTime = 0;
        group.DrawNextDelay();
    }
}

SResourceRecord* CZoneDefinition::GetRecord(bool infinite, int32_t index)
{
    std::vector<SResourceRecord>& list = infinite ? m_infinite : m_fixed;
    // A negative index or one past the end of the chosen list gives null.
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

const SResourceRecord* CZoneDefinition::GetRecord(bool infinite, int32_t index) const
{
    const std::vector<SResourceRecord>& list = infinite ? m_infinite : m_fixed;
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}
