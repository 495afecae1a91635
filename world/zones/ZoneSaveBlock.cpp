// The zone block of a save: little-endian through the file layer, a string being a
// 32-bit length (its NUL included) and its bytes.
//
//   "CRC", u32 checksum; pilot name, u32 score (the campaign's, handed in by the slot),
//   slot name; i32 current node and zone;
//   per zone: u32 clock, the node-state block, i32 remaining num of each fixed record,
//   i32 last attack time of each attack group, "V_C" and u8 each of the two special
//   cargo flags. The campaign's block follows in the slot (the save slot writes it).
//
// Node-state block: "V_M", u8 reward flag, i32 visit counter, u8 rocks present, broken
// alien station handled, alien node 2 shown, alien node 1 shown, boss node shown,
// i32 level value, u8 crew site destroyed, crew released, boss beaten, u32 group
// counter, i32 zone index, i32 node count (0: the zone was never played), "V_E"; per
// node: i32 rock value, u32 asteroid count, 200 u32 map words, i32 group count, per
// group u32 number, i32 previous node, u32 move time and 20 entries (u32 resource,
// u32 attack group, 2 floats place, u8 list flag, u8 alive, u32 state word), and u8
// visited.
//
// Older blocks lack the tags: without "CRC" the block starts at the pilot name,
// without "V_M" there is no reward flag, without "V_E" no visited bytes, without "V_C"
// the special cargo flags are clear. Every count, index and flag is checked against
// the zones of "data\game1.txt"; a damaged block is refused whole.

#include "world/zones/ZoneSaveBlock.h"

#include "core/Console.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelFile.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/session/GameServices.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneNodeState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{

bool WriteBool(CFileInterface& file, bool value)
{
    return file.WriteU8(value ? 1 : 0);
}

bool WriteEntry(CFileInterface& file, const SParkedEntry& entry)
{
    return file.WriteU32(static_cast<uint32_t>(entry.resource)) &&
           file.WriteU32(static_cast<uint32_t>(entry.attackGroup)) && file.WriteFloat(entry.x) &&
           file.WriteFloat(entry.y) && file.WriteU8(entry.infinite) && file.WriteU8(entry.alive) &&
           file.WriteU32(static_cast<uint32_t>(entry.stateWord));
}

bool WriteNode(CFileInterface& file, const SZoneNode& node)
{
    bool ok = file.WriteS32(node.rockValue) && file.WriteU32(static_cast<uint32_t>(node.asteroidCount));
    for (const SAsteroidMapEntry& entry : node.asteroidMap)
        ok = ok && file.WriteU32(entry.word);
    ok = ok && file.WriteS32(node.CountGroups());
    for (const SParkedGroup& group : node.parked)
    {
        if (!group.used)
            continue;
        ok = ok && file.WriteU32(group.number) && file.WriteS32(group.previousNode) && file.WriteU32(group.moveTime);
        for (const SParkedEntry& entry : group.entries)
            ok = ok && WriteEntry(file, entry);
    }
    return ok && WriteBool(file, node.visited);
}

bool WriteNodeState(CFileInterface& file, const CZoneNodeState* state, int32_t zoneIndex)
{
    CZoneNodeState empty;
    empty.ResetHeader(zoneIndex);
    const CZoneNodeState& s = state ? *state : empty;
    bool ok = file.WriteString("V_M") && WriteBool(file, s.m_rewardFlag) && file.WriteS32(s.m_visitCounter) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_ROCKS_PRESENT]) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED]) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_ALIEN_NODE_2_SHOWN]) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_ALIEN_NODE_1_SHOWN]) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_BOSS_NODE_SHOWN]) && file.WriteS32(s.m_levelValue) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_CREW_SITE_DESTROYED]) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_CREW_RELEASED]) &&
              WriteBool(file, s.m_flags[ZONE_FLAG_BOSS_BEATEN]) && file.WriteU32(s.m_groupCounter) &&
              file.WriteS32(s.m_zoneIndex) && file.WriteS32(s.GetNodeCount()) && file.WriteString("V_E");
    for (const SZoneNode& node : s.m_nodes)
        ok = ok && WriteNode(file, node);
    return ok;
}

bool WriteSpecialCargo(CFileInterface& file, const CZoneNodeState* state)
{
    const bool first = state && state->m_flags[ZONE_FLAG_SPECIAL_CARGO_1];
    const bool second = state && state->m_flags[ZONE_FLAG_SPECIAL_CARGO_2];
    return file.WriteString("V_C") && WriteBool(file, first) && WriteBool(file, second);
}

bool ReadEntry(CQelBlockReader& in, const CZoneDefinition& zone, SParkedEntry& entry)
{
    uint32_t resource = 0;
    uint32_t attackGroup = 0;
    uint32_t word = 0;
    bool infinite = false;
    bool alive = false;
    if (!in.U32(resource, "an entry's record") || !in.U32(attackGroup, "an entry's group") ||
        !in.Float(entry.x, "an entry's place") || !in.Float(entry.y, "an entry's place") ||
        !in.Flag(infinite, "an entry's list flag") || !in.Flag(alive, "an entry's alive flag") ||
        !in.U32(word, "an entry's state word"))
        return false;
    entry.resource = static_cast<int32_t>(resource);
    entry.attackGroup = static_cast<int32_t>(attackGroup);
    entry.infinite = infinite ? 1 : 0;
    entry.alive = alive ? 1 : 0;
    entry.stateWord = static_cast<int32_t>(word);
    entry.object = NO_OBJECT;
    if (!alive)
        return true;
    if (!zone.GetRecord(infinite, entry.resource))
        return in.Fail("an entry names %s record %u, which the zone does not have", infinite ? "infinite" : "fixed",
                       resource);
    if (attackGroup >= zone.m_attackGroups.size())
        return in.Fail("an entry names attack group %u, which the zone does not have", attackGroup);
    return true;
}

bool ReadNode(CQelBlockReader& in, const CZoneDefinition& zone, bool withVisited, SZoneNode& node)
{
    uint32_t count = 0;
    if (!in.S32(node.rockValue, "a node's rock value") || !in.U32(count, "a node's asteroid count"))
        return false;
    if (count > static_cast<uint32_t>(ASTEROID_MAP_SIZE))
        return in.Fail("a node counts %u asteroids (at most %d)", count, ASTEROID_MAP_SIZE);
    node.asteroidCount = static_cast<int32_t>(count);
    for (SAsteroidMapEntry& entry : node.asteroidMap)
    {
        if (!in.U32(entry.word, "a node's asteroid map"))
            return false;
        entry.asteroid = NO_OBJECT;
    }
    node.RefreshRocksFlag();
    int32_t groups = 0;
    if (!in.S32(groups, "a node's group count"))
        return false;
    if (groups < 0 || groups > ZONE_NODE_GROUP_SLOTS)
        return in.Fail("a node holds %d groups (0 to %d)", static_cast<int>(groups), ZONE_NODE_GROUP_SLOTS);
    for (int32_t g = 0; g < groups; ++g)
    {
        SParkedGroup& group = node.parked[g];
        group.used = true;
        if (!in.U32(group.number, "a group's number") || !in.S32(group.previousNode, "a group's previous node") ||
            !in.U32(group.moveTime, "a group's move time"))
            return false;
        if (group.previousNode < -1 || group.previousNode >= zone.m_map.GetNodeCount())
            return in.Fail("a group left node %d, which the zone does not have", static_cast<int>(group.previousNode));
        for (SParkedEntry& entry : group.entries)
            if (!ReadEntry(in, zone, entry))
                return false;
    }
    if (withVisited)
        return in.Flag(node.visited, "a node's visited flag");
    return true;
}

// The node state of zone `index`; null (and true) for a zone never played.
bool ReadNodeState(CQelBlockReader& in, const CZoneDefinition& zone, int32_t index,
                   std::unique_ptr<CZoneNodeState>& out)
{
    auto state = std::make_unique<CZoneNodeState>();
    state->ResetHeader(index);
    bool* flags = state->m_flags;
    if (in.Tag("V_M") && !in.Flag(state->m_rewardFlag, "the reward flag"))
        return false;
    uint32_t counter = 0;
    int32_t zoneIndex = 0;
    int32_t nodes = 0;
    if (!in.S32(state->m_visitCounter, "the visit counter") ||
        !in.Flag(flags[ZONE_FLAG_ROCKS_PRESENT], "the rocks flag") ||
        !in.Flag(flags[ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED], "the alien station flag") ||
        !in.Flag(flags[ZONE_FLAG_ALIEN_NODE_2_SHOWN], "the alien node 2 flag") ||
        !in.Flag(flags[ZONE_FLAG_ALIEN_NODE_1_SHOWN], "the alien node 1 flag") ||
        !in.Flag(flags[ZONE_FLAG_BOSS_NODE_SHOWN], "the boss node flag") ||
        !in.S32(state->m_levelValue, "the level value") ||
        !in.Flag(flags[ZONE_FLAG_CREW_SITE_DESTROYED], "the crew site flag") ||
        !in.Flag(flags[ZONE_FLAG_CREW_RELEASED], "the crew flag") ||
        !in.Flag(flags[ZONE_FLAG_BOSS_BEATEN], "the boss flag") || !in.U32(counter, "the group counter") ||
        !in.S32(zoneIndex, "the zone index") || !in.S32(nodes, "the node count"))
        return false;
    state->m_groupCounter = counter;
    if (zoneIndex != index)
        return in.Fail("zone %d's node state says zone %d", static_cast<int>(index), static_cast<int>(zoneIndex));
    if (nodes != 0 && nodes != zone.m_map.GetNodeCount())
        return in.Fail("zone %d has %d nodes, the block %d", static_cast<int>(index),
                       static_cast<int>(zone.m_map.GetNodeCount()), static_cast<int>(nodes));
    const bool withVisited = in.Tag("V_E");
    if (in.Failed())
        return false;
    state->m_nodes.assign(static_cast<size_t>(nodes), SZoneNode());
    for (SZoneNode& node : state->m_nodes)
        if (!ReadNode(in, zone, withVisited, node))
            return false;
    if (nodes == 0)
        state.reset();
    out = std::move(state);
    return true;
}

// The zone's special cargo flags, when the block has them; a zone never played has
// none to carry.
bool ReadSpecialCargo(CQelBlockReader& in, int32_t index, CZoneNodeState* state)
{
    if (!in.Tag("V_C"))
        return !in.Failed();
    bool cargo[2] = {false, false};
    if (!in.Flag(cargo[0], "the first special cargo flag") || !in.Flag(cargo[1], "the second special cargo flag"))
        return false;
    if (!state)
        return !(cargo[0] || cargo[1]) ||
               in.Fail("zone %d was never played, yet holds special cargo", static_cast<int>(index));
    state->m_flags[ZONE_FLAG_SPECIAL_CARGO_1] = cargo[0];
    state->m_flags[ZONE_FLAG_SPECIAL_CARGO_2] = cargo[1];
    return true;
}

// What one zone's part of the block holds, before it is taken.
struct SZoneRead
{
    uint32_t clock = 0;
    std::unique_ptr<CZoneNodeState> state;
    std::vector<int32_t> remaining;
    std::vector<uint32_t> attackTimes;
};
} // namespace

int32_t CZoneSaveBlock::GetZoneCount() const
{
    return static_cast<int32_t>(m_list.zones.size());
}

bool CZoneSaveBlock::Write(CFileInterface& file, uint32_t checksum, uint32_t score) const
{
    bool ok = file.WriteString("CRC") && file.WriteU32(checksum) && file.WriteString(m_list.pilotName) &&
              file.WriteU32(score) && file.WriteString(m_list.slotName) && file.WriteS32(m_list.currentNode) &&
              file.WriteS32(m_list.currentZone);
    for (int32_t z = 0; ok && z < GetZoneCount(); ++z)
    {
        const CZoneDefinition& zone = *m_list.zones[static_cast<size_t>(z)];
        ok = file.WriteU32(zone.m_clock) && WriteNodeState(file, zone.m_nodeState.get(), z);
        for (const SResourceRecord& record : zone.m_fixed)
            ok = ok && file.WriteS32(record.numRemaining);
        for (const SAttackGroup& group : zone.m_attackGroups)
            ok = ok && file.WriteU32(group.lastAttackTime);
        ok = ok && WriteSpecialCargo(file, zone.m_nodeState.get());
    }
    return ok;
}

void CZoneSaveBlock::SetSlotName(const char* name)
{
    std::memset(m_list.slotName, 0, sizeof(m_list.slotName));
    std::strncpy(m_list.slotName, name ? name : "", sizeof(m_list.slotName) - 1);
}

bool CZoneSaveBlock::Read(CFileInterface& file, bool apply)
{
    CQelBlockReader in(file);
    uint32_t checksum = 0;
    if (in.Tag("CRC"))
        in.U32(checksum, "the checksum");
    SZoneList names;
    uint32_t score = 0;
    in.CutText(names.pilotName, SAVE_NAME_FIELD, SAVE_NAME_LENGTH_LIMIT, "the pilot name");
    in.U32(score, "the score");
    in.CutText(names.slotName, SAVE_NAME_FIELD, SAVE_NAME_LENGTH_LIMIT, "the slot name");
    int32_t node = 0;
    int32_t zoneIndex = 0;
    in.S32(node, "the current node");
    in.S32(zoneIndex, "the current zone");
    if (!in.Failed() && (zoneIndex < 0 || zoneIndex >= GetZoneCount()))
        in.Fail("the current zone is %d (0 to %d)", static_cast<int>(zoneIndex), static_cast<int>(GetZoneCount() - 1));
    const int32_t nodeCount = in.Failed() ? 0 : m_list.zones[static_cast<size_t>(zoneIndex)]->m_map.GetNodeCount();
    if (!in.Failed() && (node < 0 || node >= nodeCount))
        in.Fail("the current node is %d (0 to %d)", static_cast<int>(node), static_cast<int>(nodeCount - 1));

    std::vector<SZoneRead> zones(static_cast<size_t>(GetZoneCount()));
    for (int32_t z = 0; z < GetZoneCount() && !in.Failed(); ++z)
    {
        const CZoneDefinition& zone = *m_list.zones[static_cast<size_t>(z)];
        SZoneRead& read = zones[static_cast<size_t>(z)];
        if (!in.U32(read.clock, "a zone's clock") || !ReadNodeState(in, zone, z, read.state))
            break;
        for (const SResourceRecord& record : zone.m_fixed)
        {
            int32_t remaining = 0;
            if (!in.S32(remaining, "a remaining num"))
                break;
            if (remaining < 0 || remaining > record.num)
            {
                in.Fail("a record has %d left of %d", static_cast<int>(remaining), static_cast<int>(record.num));
                break;
            }
            read.remaining.push_back(remaining);
        }
        for (size_t g = 0; g < zone.m_attackGroups.size() && !in.Failed(); ++g)
        {
            uint32_t time = 0;
            if (in.U32(time, "a group's attack time"))
                read.attackTimes.push_back(time);
        }
        ReadSpecialCargo(in, z, read.state.get());
    }
    if (in.Failed())
    {
        if (g_console)
            g_console->Printf("The zone block of the save is damaged: %s", in.GetReason().c_str());
        return false;
    }
    if (!apply)
        return true;

    // Everything read: it replaces the zones' state at once.
    std::memcpy(m_list.pilotName, names.pilotName, sizeof(names.pilotName));
    std::memcpy(m_list.slotName, names.slotName, sizeof(names.slotName));
    for (int32_t z = 0; z < GetZoneCount(); ++z)
    {
        CZoneDefinition& zone = *m_list.zones[static_cast<size_t>(z)];
        SZoneRead& read = zones[static_cast<size_t>(z)];
        zone.ResetSpawnState();
        zone.m_clock = read.clock;
        zone.m_nodeState = std::move(read.state);
        for (size_t r = 0; r < zone.m_fixed.size(); ++r)
            zone.m_fixed[r].numRemaining = read.remaining[r];
        for (size_t g = 0; g < zone.m_attackGroups.size(); ++g)
            zone.m_attackGroups[g].lastAttackTime = read.attackTimes[g];
        if (!zone.m_nodeState)
            continue;
        for (const SZoneNode& record : zone.m_nodeState->m_nodes)
            for (const SParkedGroup& group : record.parked)
                for (const SParkedEntry& entry : group.entries)
                    if (group.used && entry.alive)
                        ++zone.GetRecord(entry.infinite != 0, entry.resource)->inGame;
    }
    m_list.currentZone = zoneIndex;
    m_list.currentNode = node;
    m_loadedChecksum = checksum;
    return true;
}
