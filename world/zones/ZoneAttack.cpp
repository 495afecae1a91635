// The attack groups that form at the boss node during play (and their survival
// variant); the forming itself is CGroupForming's.

#include "core/Random.h"
#include "world/session/GameServices.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/objects/World.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t SURVIVAL_DELAY_LEAST_S = 5;
constexpr int32_t SURVIVAL_DELAY_SPREAD_S = 15;
} // namespace

// Forms at most one attack group per call, in a free slot at the current zone's boss node, trying
// the groups in the refreshed shuffled order. Survival runs use their own step instead.
void CZoneManager::AttackStep(bool /*jump*/)
{
    if (m_game.GetRun().survival)
    {
        SurvivalAttackStep();
        return;
    }
    CZoneDefinition* zone = GetCurrentZone();
    CZoneNodeState* state = zone ? zone->m_nodeState.get() : nullptr;
    // Nothing forms if there is no node state, if the boss is beaten, while the player is at the
    // boss node itself, or while the director's rule against zone attacks is in force.
    if (!state || state->m_flags[ZONE_FLAG_BOSS_BEATEN] || m_list.currentNode == zone->m_map.bossNode ||
        m_game.GetDirector().IsRuleInForce(RULE_NO_ZONE_ATTACKS))
        return;

    int32_t barges = 0;
    bool bargesToCome = false;
    // barges ends up as the in-game count of the last mining record in the list. bargesToCome is
    // set if any mining record still has nums remaining.
    for (const SResourceRecord& record : zone->m_fixed)
    {
        if (!record.mining)
            continue;
        barges = record.inGame;
        bargesToCome = bargesToCome || record.numRemaining > 0;
    }
    const bool rocks = state->m_flags[ZONE_FLAG_ROCKS_PRESENT];
    const std::vector<int32_t> order = RefreshGroupOrder(static_cast<int32_t>(zone->m_attackGroups.size()));
    for (int32_t index : order)
    {
        SAttackGroup& group = zone->m_attackGroups[static_cast<size_t>(index)];
        const bool hasFixed = !group.fixed.empty();
        // With no barge in play: while a barge is still to come, only groups that contain one
        // pass; once none is to come, groups with fixed entries are skipped. With a barge in play,
        // every group passes this test.
        if (barges == 0 && ((bargesToCome && !group.containsMiningBarge) || (!bargesToCome && hasFixed)))
            continue;
        if (!rocks && hasFixed)
            continue;
        // This is the unsigned time in ms since the group last formed or was refused. For example,
        // a last time of 10000 and a delay of 8000 let it form from clock 18000.
        if (zone->m_clock - group.lastAttackTime < group.nextSpawnDelay)
            continue;
        // Room is checked only while a barge is in play. A refused group restarts its wait from
        // now but keeps its old delay.
        if (barges != 0 && !HasRoom(*zone, group))
        {
            group.lastAttackTime = zone->m_clock;
            continue;
        }
        SZoneNode* base = state->GetNode(zone->m_map.bossNode);
        const int32_t slot = base ? base->FindFreeSlot() : -1;
        // Without a free slot the step ends and no group's time changes, so the same groups are
        // tried again on the next call.
        if (slot < 0)
            return;
        group.lastAttackTime = zone->m_clock;
        group.DrawNextDelay();
        // The player is never at the boss node here, so the parked entries are filled but no
        // objects are made for them.
        FillGroup(*zone, *state, index, base->parked[slot], false);
        return;
    }
}

// Records and attack groups come from the record zone, while the nodes are those of zone 0's
// state. Groups form at node ZONE_BOSS_NODE.
void CZoneManager::SurvivalAttackStep()
{
    CZoneDefinition* zone = GetRecordZone();
    CZoneDefinition* play = GetZone(0);
    CZoneNodeState* state = play ? play->m_nodeState.get() : nullptr;
    if (!zone || !state)
        return;
    SRunState& run = m_game.GetRun();
    if (run.waveEnding)
    {
        // The enemies of a finished wave that are not in the world do not come.
        SZoneNode* here = state->GetNode(m_list.currentNode);
        if (!here)
            return;
        for (SParkedGroup& group : here->parked)
        {
            if (!group.used)
                continue;
            for (SParkedEntry& entry : group.entries)
            {
                // Entries whose object is still in the world stay. When there is no world, every
                // alive entry is dropped.
                if (!entry.alive ||
                    (entry.object != NO_OBJECT && m_game.GetWorld() && m_game.GetWorld()->GetObject(entry.object)))
                    continue;
                entry.alive = 0;
                entry.object = NO_OBJECT;
                // The record's in-game count drops by one and never goes below 0.
                if (SResourceRecord* record = zone->GetRecord(entry.infinite != 0, entry.resource))
                    record->inGame = std::max(0, record->inGame - 1);
            }
            // A group with no alive entry left is reset to default, which frees its slot.
            if (!group.HasAliveEntries())
                group = SParkedGroup();
        }
        return;
    }
    // The other groups wait for a barge only in a zone that sends one.
    bool sendsBarge = false;
    for (const SAttackGroup& group : zone->m_attackGroups)
        sendsBarge = sendsBarge || group.containsMiningBarge;
    // For example, a zone with a barge group but no mining present in the run makes every other
    // group wait.
    const bool waitForBarge = sendsBarge && !run.miningPresent;
    const std::vector<int32_t> order = RefreshGroupOrder(static_cast<int32_t>(zone->m_attackGroups.size()));
    for (int32_t index : order)
    {
        SAttackGroup& group = zone->m_attackGroups[static_cast<size_t>(index)];
        // Once mining is done, barge groups are skipped. Before that, non-barge groups are skipped
        // while waiting for a barge.
        if (run.miningDone ? group.containsMiningBarge : (!group.containsMiningBarge && waitForBarge))
            continue;
        // The delay applies only while CountResourceObjects reports any objects. With none, the
        // group may form at once.
        if (CountResourceObjects() > 0 && zone->m_clock - group.lastAttackTime < group.nextSpawnDelay)
            continue;
        if (!HasRoom(*zone, group))
        {
            group.lastAttackTime = zone->m_clock;
            continue;
        }
        SZoneNode* base = state->GetNode(ZONE_BOSS_NODE);
        const int32_t slot = base ? base->FindFreeSlot() : -1;
        if (slot < 0)
            return;
        group.lastAttackTime = zone->m_clock;
        // GameRand() % 15 gives 0 to 14, so the next delay is 5000 to 19000 ms; the group's own
        // DrawNextDelay is not used.
        group.nextSpawnDelay =
            static_cast<uint32_t>(GameRand() % SURVIVAL_DELAY_SPREAD_S + SURVIVAL_DELAY_LEAST_S) * 1000u;
        // The spawn point is searched before filling, so the objects made below appear around it.
        FindGroupSpawnPoint(group.deployRadius, false);
        SParkedGroup& formed = base->parked[slot];
        FillGroup(*zone, *state, index, formed, true);
        // Objects are made at once only when the player is at the boss node. Otherwise the group
        // stays parked.
        if (m_list.currentNode != ZONE_BOSS_NODE)
            return;
        for (SParkedEntry& entry : formed.entries)
        {
            SResourceRecord* record = entry.alive ? zone->GetRecord(entry.infinite != 0, entry.resource) : nullptr;
            CGameObject* object = record ? SpawnResourceObject(*record, true) : nullptr;
            // An entry whose object cannot be made keeps the handle FillGroup left it. A made
            // object takes on the entry's stored state word.
            if (!object)
                continue;
            entry.object = object->GetHandle();
            object->RestoreStateWord(entry.stateWord);
        }
        return;
    }
}
