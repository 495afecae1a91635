// Forming groups: the shuffled order in which a zone's attack groups are tried, whether
// a group finds room, a parked group filled from its attack group, the starting groups
// of a zone's nodes, the departures the galaxy map draws, and the objects of a group made
// into the world at the group spawn point.

#include "world/zones/GroupForming.h"

#include "core/Random.h"
#include "world/links/GameFlowLink.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"
#include "world/session/GameServices.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneNodeState.h"

#include <algorithm>
#include <cmath>

namespace
{
// The state word of a loaded mining barge: valid, all 12 parts, a reserve of
// rand() % (zone + 1) + 1.
int32_t MakeLoadedBargeWord(int32_t zoneIndex)
{
    // The reserve lies in 1 to zone + 1, so zone 2 draws 1, 2 or 3; a negative zone counts as 0
    // and always gives 1.
    const uint32_t reserve = GameRand() % static_cast<uint32_t>(std::max(0, zoneIndex) + 1) + 1;
    return static_cast<int32_t>(static_cast<uint32_t>(BARGE_WORD_VALID | BARGE_WORD_PARTS) |
                                reserve << BARGE_WORD_RESERVE_SHIFT);
}

bool PassesChance(float probability)
{
    // Probability is cut to millionths: 0.25 passes on draws 0 to 249999, 1 or more always passes,
    // and 0 or less never does.
    const double scaled = std::trunc(static_cast<double>(probability) * 1000000.0);
    return static_cast<double>(GameRand() % 1000000) < scaled;
}
// rand() % trunc(2r) - r, nothing for a radius too small to scatter in.
float Scatter(float radius)
{
    // Example: radius 3.2 gives span 6, so offsets run over -3.2, -2.2, through 1.8; a radius
    // below 0.5 gives span 0 and no offset.
    const int32_t span = static_cast<int32_t>(std::trunc(2.0f * radius));
    if (span <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<int32_t>(GameRand() % static_cast<uint32_t>(span))) - radius;
}
} // namespace

const std::vector<int32_t>& CGroupForming::RefreshGroupOrder(int32_t count)
{
    // A changed count rebuilds the order as 0, 1, 2 and so on without drawing; an unchanged one
    // gets a single random swap per call, so the order drifts from call to call.
    if (static_cast<int32_t>(m_groupOrder.size()) != count)
    {
        m_groupOrder.resize(static_cast<size_t>(std::max(0, count)));
        for (int32_t i = 0; i < count; ++i)
            m_groupOrder[static_cast<size_t>(i)] = i;
    }
    else if (count > 0)
    {
        // When the pick is the last index the swap changes nothing, but the draw is still used.
        const size_t pick = GameRand() % static_cast<uint32_t>(count);
        std::swap(m_groupOrder[pick], m_groupOrder.back());
    }
    return m_groupOrder;
}

bool CGroupForming::HasRoom(const CZoneDefinition& zone, const SAttackGroup& group)
{
    for (const SGroupEntry& entry : group.infinite)
    {
        // A part whose record is missing rules out the whole group; infinite parts need only room
        // under maxInWorld.
        const SResourceRecord* record = zone.GetRecord(true, entry.idx);
        if (!record || record->maxInWorld - record->inGame < entry.num)
            return false;
    }
    for (const SGroupEntry& entry : group.fixed)
    {
        const SResourceRecord* record = zone.GetRecord(false, entry.idx);
        // Fixed parts also need at least one left in the record's remaining count.
        if (!record || record->maxInWorld - record->inGame < entry.num || record->numRemaining <= 0)
            return false;
    }
    return true;
}

void CGroupForming::FillGroup(CZoneDefinition& zone, CZoneNodeState& state, int32_t attackGroup, SParkedGroup& group,
                              bool keepRemaining)
{
    // The group is reset, then filled with infinite parts before fixed ones; members past
    // PARKED_GROUP_SIZE are dropped, and so is a part with no record.
    group = SParkedGroup();
    group.used = true;
    const SAttackGroup& source = zone.m_attackGroups[static_cast<size_t>(attackGroup)];
    int32_t next = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool infinite = pass == 0;
        for (const SGroupEntry& part : infinite ? source.infinite : source.fixed)
        {
            SResourceRecord* record = zone.GetRecord(infinite, part.idx);
            for (int32_t i = 0; record && i < part.num && next < PARKED_GROUP_SIZE; ++i)
            {
                SParkedEntry& entry = group.entries[next++];
                entry.resource = part.idx;
                entry.attackGroup = attackGroup;
                entry.infinite = infinite ? 1 : 0;
                entry.alive = 1;
                if (record->type == OBJECT_ENEMY_MOTHERSHIP && record->mining)
                    entry.stateWord = MakeLoadedBargeWord(state.m_zoneIndex);
                // Every member counts into inGame; fixed members also use up one of the remaining
                // count, floored at 0, unless keepRemaining is set.
                ++record->inGame;
                if (!infinite && !keepRemaining)
                    record->numRemaining = std::max(0, record->numRemaining - 1);
            }
        }
    }
    // Numbers come from the zone state's counter, so each filled group gets a new one.
    group.number = state.m_groupCounter++;
}

bool CGroupForming::FormStartingGroup(CZoneDefinition& zone, CZoneNodeState& state, SParkedGroup& slot)
{
    // Zone 0, the tutorial position and an occupied slot never get a starting group.
    if (state.m_zoneIndex == 0 || m_game.GetGameFlow().IsTutorialPosition() || slot.used)
        return false;
    // At most one group fills the slot: the first, in the shuffled order, with room that also
    // passes its start chance.
    const std::vector<int32_t>& order = RefreshGroupOrder(static_cast<int32_t>(zone.m_attackGroups.size()));
    for (int32_t index : order)
    {
        SAttackGroup& group = zone.m_attackGroups[static_cast<size_t>(index)];
        if (!HasRoom(zone, group) || !PassesChance(group.probAtStart))
            continue;
        // The group's attack timing restarts from the zone clock, as after an attack.
        group.lastAttackTime = zone.m_clock;
        group.DrawNextDelay();
        FillGroup(zone, state, index, slot, false);
        return true;
    }
    return false;
}

void CGroupForming::NoteDeparture(int32_t from, int32_t to, const SParkedGroup& group, const CZoneDefinition& zone)
{
    if (m_departureCount >= ZONE_DEPARTURE_TABLE)
        return; // only the galaxy map's drawing misses it
    SGroupDeparture& departure = m_departures[m_departureCount++];
    departure.from = from;
    departure.to = to;
    departure.group = group.number;
    departure.mass = 0.0f;
    // A group holding a barge is drawn with the mining icon frame.
    departure.mining = group.FindBarge() != nullptr;
    // Dead members and members without a record add no mass; the sum feeds the icon scale on the
    // galaxy map.
    for (const SParkedEntry& entry : group.entries)
        if (entry.alive)
            if (const SResourceRecord* record = zone.GetRecord(entry.infinite != 0, entry.resource))
                departure.mass += record->mass;
}

void CGroupForming::SetGroupSpawnPoint(const CVector2D& point, float radius)
{
    m_spawnPoint = point;
    m_deployRadius = radius;
}

void CGroupForming::FindGroupSpawnPoint(float radius, bool manyCandidates)
{
    // The search starts from the last spawn point; without a quadtree that point is kept and only
    // the radius changes.
    CVector2D point = m_spawnPoint;
    if (CQuadtree* tree = m_game.GetQuadtree())
        tree->FindSpawnPosition(radius, point, manyCandidates);
    SetGroupSpawnPoint(point, radius);
}

CGameObject* CGroupForming::SpawnResourceObject(SResourceRecord& record, bool scatter)
{
    CWorld* world = m_game.GetWorld();
    // Survival runs double the cap, so a maxInGame of 4 allows 8.
    const int32_t cap = m_game.GetRun().survival ? record.maxInGame * 2 : record.maxInGame;
    if (!world || !record.definition || record.type == OBJECT_NONE || record.spawned >= cap)
        return nullptr;
    int32_t handle = NO_OBJECT;
    if (!world->CreateObject(record.type, handle))
        return nullptr;
    // Only an object the world actually created counts toward the cap.
    ++record.spawned;
    CGameObject* object = world->GetObject(handle);
    object->ParseDefinition(*record.definition);
    CVector2D place = m_spawnPoint;
    if (scatter)
    {
        // Two statements: the draws of one call's arguments come in no set order, and
        // the same seed must place the group alike whatever the compiler.
        const float dx = Scatter(m_deployRadius);
        const float dy = Scatter(m_deployRadius);
        place += CVector2D(dx, dy);
    }
    object->SetPosition(place);
    object->GetBody().previousPosition = place;
    // The object starts hidden in the warp-in state and is queued on the world's warp list by its
    // handle.
    object->SetVisible(false);
    object->SetWarpState(WARP_IN);
    world->AddWarp(handle);
    return object;
}
