// The node state's moving parts: the arrival step at the player's node, and the
// node update of a slice (mining timers, mining, group moves).

#include "core/Random.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/session/GameServices.h"
#include "world/objects/World.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

// Runs once a frame and makes at most one object per call; the first entry needing one wins,
// scanning slots in order and then entries.
void CZoneNodeState::StepArrivals(CZoneManager& manager, CZoneDefinition& records, int32_t currentNode,
                                  int32_t bossNode, bool survival)
{
    SZoneNode* record = GetNode(currentNode);
    CWorld* world = manager.GetGame().GetWorld();
    // Nothing happens without a world, at an unknown node or at the boss node.
    if (!record || !world || currentNode == bossNode)
        return;
    for (SParkedGroup& group : record->parked)
    {
        if (!group.used || (!survival && group.IsBargeDamaged()))
            continue;
        for (SParkedEntry& entry : group.entries)
        {
            if (!entry.alive)
                continue;
            // An entry whose object still exists is skipped; a stale handle is cleared so the
            // entry is spawned afresh.
            if (entry.object != NO_OBJECT && world->GetObject(entry.object))
                continue;
            entry.object = NO_OBJECT;
            SResourceRecord* resource = records.GetRecord(entry.infinite != 0, entry.resource);
            // An entry whose record the zone lacks stays without an object, and the scan moves on
            // to the next entry.
            if (!resource)
                continue;
            const bool knownGroup =
                entry.attackGroup >= 0 && entry.attackGroup < static_cast<int32_t>(records.m_attackGroups.size());
            // An attack-group index outside the zone's list gives a radius of 0.
            const float radius =
                knownGroup ? records.m_attackGroups[static_cast<size_t>(entry.attackGroup)].deployRadius : 0.0f;
            // (0, 0) marks a group with no spawn point yet. The first member picks one and later
            // members reuse it, so the group appears around one place; StoreNode clears the point
            // again.
            if (group.spawnX == 0.0f && group.spawnY == 0.0f)
            {
                manager.FindGroupSpawnPoint(radius, false);
                group.spawnX = manager.GetGroupSpawnPoint().x;
                group.spawnY = manager.GetGroupSpawnPoint().y;
            }
            // The point is set again for every spawn because the manager's point may have been
            // moved for another group.
            manager.SetGroupSpawnPoint(CVector2D(group.spawnX, group.spawnY), radius);
            CGameObject* object = manager.SpawnResourceObject(*resource, true);
            // A failed spawn lets the same call try the next entry.
            if (!object)
                continue;
            entry.object = object->GetHandle();
            object->RestoreStateWord(entry.stateWord);
            m_flags[ZONE_FLAG_NODE_PROCESSING] = true;
            return;
        }
    }
}

// A working mining group takes the node's first medium or large rock; with none left
// the node has no rocks any more.
void CZoneNodeState::MineNode(SZoneNode& record)
{
    // Removes only the first present medium or large rock per call. The rocks flag falls only on a
    // call that finds none, one interval after the last rock is taken: a node with one large rock
    // loses the rock on the first due call and the flag on the next, 180 s later.
    for (SAsteroidMapEntry& entry : record.asteroidMap)
    {
        const int32_t kind = GetAsteroidWordKind(entry.word);
        if (!entry.IsPresent() || (kind != ASTEROID_MEDIUM && kind != ASTEROID_LARGE))
            continue;
        entry.word &= ~ASTEROID_WORD_PRESENT;
        --record.asteroidCount;
        return;
    }
    record.rocks = false;
}

void CZoneNodeState::UpdateNode(CZoneManager& manager, CZoneDefinition& zone, int32_t node, bool jump, bool playerZone)
{
    SZoneNode* record = GetNode(node);
    if (!record)
        return;
    const uint32_t clock = zone.m_clock;
    bool due = false;
    // The timer advances whether or not a mining group is present. With the timer at 0 and the
    // clock at 200000, the node is due and the timer becomes 380000; a clock equal to the timer is
    // not yet due.
    if (clock > record->miningTimer)
    {
        record->miningTimer = clock + ZONE_MINING_INTERVAL_MS;
        due = true;
    }
    // The marker is rebuilt on each call, so it stays set only while a working mining group
    // remains.
    record->miningMarker = false;
    // Outside the player's zone, no node counts as the player's.
    const int32_t currentNode = playerZone ? manager.GetCurrentNodeIndex() : -1;
    const bool playerHere = node == currentNode;
    for (int32_t slot = 0; slot < ZONE_NODE_GROUP_SLOTS; ++slot)
    {
        SParkedGroup& group = record->parked[slot];
        if (!group.used)
            continue;
        const bool mining = group.FindBarge() != nullptr;
        const bool damaged = group.IsBargeDamaged();
        // Without a jump, a group is considered only if it has made no object and either the
        // player is elsewhere or it mines; a jump considers every used group.
        if (!jump && !(!group.HasMadeObject() && (!playerHere || mining)))
            continue;
        if (mining)
        {
            // Mining groups neither mine nor move while the zone's rocks flag is clear.
            if (!m_flags[ZONE_FLAG_ROCKS_PRESENT])
                continue;
            if (record->rocks && !playerHere)
            {
                record->miningMarker = true;
                if (due)
                    MineNode(*record);
                // It stays while rocks are left, unless its barge is hurt.
                if (record->rocks && !damaged)
                    continue;
            }
        }
        // A mining group with a damaged barge ignores the wait and tries to move at once.
        if (clock < group.moveTime && !(mining && damaged))
            continue;
        MoveGroup(manager, zone, node, slot, mining, damaged, currentNode);
    }
}

void CZoneNodeState::MoveGroup(CZoneManager& manager, CZoneDefinition& zone, int32_t node, int32_t slot, bool mining,
                               bool /*damaged*/, int32_t currentNode)
{
    const SZoneMap& map = zone.m_map;
    SParkedGroup& group = m_nodes[static_cast<size_t>(node)].parked[slot];
    int32_t chosen = -1;
    // fewest starts one above the slot count, so the first candidate always becomes chosen.
    int32_t fewest = ZONE_NODE_GROUP_SLOTS + 1;
    int32_t alternative = -1;
    for (int32_t m = 0; m < map.GetNodeCount(); ++m)
    {
        const int32_t kind = map.GetKind(m);
        // Candidates are nodes within 50 map units, other than this one, the boss node, the first
        // alien node and dangerous nodes; mining groups also avoid their previous node and the
        // crew node.
        if (m == node || m == map.bossNode || m == map.alienNode1 || IsDangerousNodeKind(kind) ||
            map.GetDistance(node, m) > ZONE_MOVE_REACH)
            continue;
        if (mining && (m == group.previousNode || m == map.crewNode))
            continue;
        // The player's node ends the search at once.
        if (m == currentNode)
        {
            chosen = m;
            break;
        }
        const int32_t groups = m_nodes[static_cast<size_t>(m)].CountGroups();
        // Ties keep the earlier node. alternative ends as the last candidate with a free slot that
        // is not the previous node.
        if (groups < fewest)
        {
            fewest = groups;
            chosen = m;
        }
        if (groups < ZONE_NODE_GROUP_SLOTS && m != group.previousNode)
            alternative = m;
    }
    // A full chosen node blocks the move. When chosen came from the fewest count, this means every
    // candidate was full.
    if (chosen < 0 || m_nodes[static_cast<size_t>(chosen)].CountGroups() >= ZONE_NODE_GROUP_SLOTS)
        return;
    if (chosen != currentNode)
    {
        // A move to any node but the player's happens on only one call in five; moves toward the
        // player are never held back by chance.
        if (GameRand() % 5 != 1)
            return;
        // The alternative may hold more groups than the node it replaces.
        if (chosen == group.previousNode && alternative >= 0)
            chosen = alternative;
    }
    SZoneNode& target = m_nodes[static_cast<size_t>(chosen)];
    const int32_t free = target.FindFreeSlot();
    if (free < 0)
        return;
    // The wait is 30 s to just under 90 s: at clock 100000, the next move may come from 130000 to
    // 189999.
    group.moveTime = zone.m_clock + ZONE_MOVE_WAIT_MS + static_cast<uint32_t>(GameRand() % ZONE_MOVE_WAIT_SPREAD_MS);
    group.previousNode = node;
    const CGameServices& game = manager.GetGame();
    const bool quickOrSurvival = game.GetRun().quickShip || game.GetRun().survival;
    // In quick-ship or survival runs the manager is passed 12 in place of the destination index.
    // The manager sees the group while it is still in its old slot.
    manager.NoteDeparture(node, quickOrSurvival ? 12 : chosen, group, zone);
    // The copy carries the new move time and previous node; the source slot is then reset.
    target.parked[free] = group;
    group = SParkedGroup();
}
