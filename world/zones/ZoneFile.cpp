/*
 * Reads the ZONES section of a zone file into zone definitions, stopping at the first reader that
 * returns false and leaving the zone list empty. LoadZoneFile finds the section, ReadZones reads
 * each numbered zone block, and ReadZone reads the fixed and infinite resource records, the
 * optional boss record, the attack groups and finally the map. Each record copies its type's
 * section from the definition file it names; each file is loaded once and shared across all zones
 * through a map. Each map is built in a fixed node order so that the fixed node constants index
 * it.
 */
#include "world/zones/ZoneFile.h"

#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/Utf8Text.h"
#include "core/Vector3.h"
#include "presentation/sprites/DefinitionBlocks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

namespace
{
struct SConfigName
{
    const char* name;
    int32_t config;
};
// Names match regardless of case. rainboss, tronboss and discboss are not in this table, so
// looking them up gives -1.
const SConfigName CONFIG_NAMES[] = {
    {"drone", MOTHERSHIP_DRONE},       {"minelayer", MOTHERSHIP_MINELAYER}, {"mining", MOTHERSHIP_MINING},
    {"starboss", MOTHERSHIP_STARBOSS}, {"crusher", MOTHERSHIP_CRUSHER},     {"interdictor", MOTHERSHIP_INTERDICTOR},
    {"spiral", MOTHERSHIP_SPIRAL},
};

// The definition files the records name, each read once per zone file.
using DefinitionFiles = std::map<std::string, std::shared_ptr<CDataNodeList>>;

// Returns the first block whose UTF-8 name starts with the type name, ignoring case, so a longer
// name with that prefix also matches. An empty type name matches nothing.
const CDataTree* FindTypeSection(const CDataNodeList& nodes, const char* typeName)
{
    const size_t length = std::strlen(typeName);
    for (const auto& node : nodes)
    {
        if (!node || !node->IsBlock())
            continue;
        const std::string name = Utf16ToUtf8(node->GetName());
        if (length > 0 && name.size() >= length && strncasecmp(name.c_str(), typeName, length) == 0)
            return static_cast<const CDataTree*>(node.get());
    }
    return nullptr;
}

// The record's definition: its file's section of its type, copied (with "mass" and,
// for fixed records, "config" read from it).
void ReadRecordDefinition(const CDataTree& block, SResourceRecord& record, bool fixed, DefinitionFiles& files,
                          CDefinitionProblems& problems)
{
    // A record with no file name or no known type gets no definition. Its type warning comes from
    // ReadRecord.
    if (!record.iniFile[0] || record.type == OBJECT_NONE)
        return;
    // The first lookup of a name inserts an empty pointer, which triggers the load. After a failed
    // load the empty list stays in the map, so the file is not read or warned about again.
    std::shared_ptr<CDataNodeList>& file = files[record.iniFile];
    if (!file)
    {
        file = std::make_shared<CDataNodeList>();
        if (!LoadDataFileNodes(record.iniFile, *file))
            problems.AddWarning(&block, "cannot read the definition file \"%s\"", record.iniFile);
    }
    const char* typeName = ObjectTypeName(record.type);
    const CDataTree* section = FindTypeSection(*file, typeName);
    if (!section)
    {
        // An empty list, such as one left by a failed read, gives no second warning for each
        // record that names it.
        if (!file->empty())
            problems.AddWarning(&block, "\"%s\" has no section %s", record.iniFile, typeName);
        return;
    }
    // The record gets its own copy of the section, so the definition stays valid after the file
    // lists are freed at the end of ReadZones.
    record.definition.reset(static_cast<CDataTree*>(section->Clone()));
    section->GetFloat("mass", record.mass);
    char config[DATA_VALUE_MAX + 1] = "";
    // Infinite and boss records, and fixed records without a config key, keep config 0 and mining
    // false.
    if (!fixed || !section->GetString("config", config, sizeof(config)))
        return;
    const int32_t number = GetMothershipConfigFromName(config);
    if (number < 0)
    {
        // An unknown name is only a warning; the record keeps its default config and mining false.
        problems.AddWarning(section, "unknown mothership config \"%s\" in \"%s\"", config, record.iniFile);
        return;
    }
    record.config = number;
    record.mining = number == MOTHERSHIP_MINING;
}

// The check runs on out whether or not GetInt found the key. A negative value is fatal.
bool ReadNonNegative(const CDataTree& block, const char* key, int32_t& out, CDefinitionProblems& problems)
{
    block.GetInt(key, out);
    if (out >= 0)
        return true;
    problems.AddFatal(block.FindChild(key), "\"%s\" is %d (0 or more)", key, static_cast<int>(out));
    return false;
}

bool ReadRecord(const CDataTree& block, SResourceRecord& record, bool fixed, bool withCounts, DefinitionFiles& files,
                CDefinitionProblems& problems)
{
    // The boss record passes withCounts false, so its num and limits are not read. numRemaining
    // still copies num below.
    if (withCounts && (!ReadNonNegative(block, "num", record.num, problems) ||
                       !ReadNonNegative(block, "maxInWorld", record.maxInWorld, problems) ||
                       !ReadNonNegative(block, "maxInGame", record.maxInGame, problems)))
        return false;
    record.numRemaining = record.num;
    // The length is checked before the copy, so a name that would be cut short is refused. With 48
    // bytes, 47 characters fit alongside the terminator.
    if (block.GetStringLength("iniFile") >= RESOURCE_FILE_SIZE)
    {
        problems.AddFatal(block.FindChild("iniFile"), "\"iniFile\" is longer than %d characters",
                          static_cast<int>(RESOURCE_FILE_SIZE - 1));
        return false;
    }
    block.GetString("iniFile", record.iniFile, sizeof(record.iniFile));
    char type[DATA_VALUE_MAX + 1] = "";
    block.GetString("type", type, sizeof(type));
    record.type = ObjectTypeFromName(type);
    // An unknown type is only a warning. The record still counts in the list, but
    // ReadRecordDefinition leaves it without a definition.
    if (record.type == OBJECT_NONE)
        problems.AddWarning(&block, "resource without a known type (\"%s\"): it makes nothing", type);
    ReadRecordDefinition(block, record, fixed, files, problems);
    return true;
}

bool ReadRecords(const CDataTree& zone, const char* countKey, const char* prefix, bool fixed,
                 std::vector<SResourceRecord>& records, DefinitionFiles& files, CDefinitionProblems& problems)
{
    int32_t count = 0;
    if (!ReadDefinitionCount(zone, countKey, ZONE_MAX_RESOURCES, count, problems))
        return false;
    // The list is sized first, so each record's index equals the number of its block; at most 32
    // records are allowed.
    records.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const CDataTree* block = FindNumberedBlock(zone, prefix, i, true, problems);
        // A missing block or a bad record stops the whole zone.
        if (!block || !ReadRecord(*block, records[static_cast<size_t>(i)], fixed, true, files, problems))
            return false;
    }
    return true;
}

// records is the size of the list that idx refers to. With 3 fixed records, a fixed entry's idx
// must be 0 to 2; with none, every entry is refused, and the message reads 0 to -1.
bool ReadGroupEntries(const CDataTree& block, const char* countKey, const char* prefix, int32_t records,
                      std::vector<SGroupEntry>& entries, CDefinitionProblems& problems)
{
    int32_t count = 0;
    if (!ReadDefinitionCount(block, countKey, ATTACK_GROUP_MAX_ENTRIES, count, problems))
        return false;
    entries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const CDataTree* entry = FindNumberedBlock(block, prefix, i, true, problems);
        if (!entry)
            return false;
        SGroupEntry& read = entries[static_cast<size_t>(i)];
        entry->GetInt("idx", read.idx);
        if (read.idx < 0 || read.idx >= records)
        {
            problems.AddFatal(entry->FindChild("idx"), "\"idx\" is %d (0 to %d)", static_cast<int>(read.idx),
                              static_cast<int>(records - 1));
            return false;
        }
        if (!ReadNonNegative(*entry, "num", read.num, problems))
            return false;
    }
    return true;
}

bool ReadAttackGroup(const CDataTree& block, const CZoneDefinition& zone, SAttackGroup& group,
                     CDefinitionProblems& problems)
{
    // These three values are taken as read, without range checks.
    block.GetFloat("probAtStart", group.probAtStart);
    block.GetBool("containsMiningBarge", group.containsMiningBarge);
    block.GetFloat("deployRadius", group.deployRadius);
    if (!ReadNonNegative(block, "spawnDelayS", group.spawnDelayS, problems) ||
        !ReadNonNegative(block, "spawnDelayMaxS", group.spawnDelayMaxS, problems))
        return false;
    // Entry indices are checked against the record lists, which ReadZone reads before the groups.
    if (!ReadGroupEntries(block, "numInfGroups", "inf", static_cast<int32_t>(zone.m_infinite.size()), group.infinite,
                          problems) ||
        !ReadGroupEntries(block, "numFixedGroups", "fixed", static_cast<int32_t>(zone.m_fixed.size()), group.fixed,
                          problems))
        return false;
    // Summing in 64 bits keeps up to 20 entries of nums up to the int maximum from overflowing
    // before the comparison with 20.
    int64_t total = 0;
    for (const SGroupEntry& entry : group.infinite)
        total += entry.num;
    for (const SGroupEntry& entry : group.fixed)
        total += entry.num;
    // For example, infinite nums 8 and 6 plus a fixed num of 7 make 21, which is refused.
    if (total > PARKED_GROUP_SIZE)
    {
        problems.AddFatal(&block, "the group holds %lld objects (at most %d)", static_cast<long long>(total),
                          static_cast<int>(PARKED_GROUP_SIZE));
        return false;
    }
    group.totalCount = static_cast<int32_t>(total);
    // The first delay is drawn as the group is read, in file order.
    group.DrawNextDelay();
    return true;
}

// A float of the file that stands for a whole number from low to high: checked before it
// becomes one, as a number beyond an int's range has no int to become.
bool IsWholeNumberIn(float value, int32_t low, int32_t high, int32_t& out)
{
    // A NaN fails both comparisons and is refused. A value of 2.5 for the range 0 to 2 passes
    // here, converts to 2 and then fails the equality below.
    if (!(value >= static_cast<float>(low) && value <= static_cast<float>(high)))
        return false;
    out = static_cast<int32_t>(value);
    return value == static_cast<float>(out);
}

bool AddNode(SZoneMap& map, float x, float y, int32_t kind, int32_t extra)
{
    // A node's index is its position in push order, which the fixed node constants rely on.
    map.nodes.push_back({x, y, kind, extra});
    return true;
}

// "n0", "n1", ... of a block of nodes: 2 floats (normal) or 3 (x, y and a third value).
bool ReadNodeList(const CDataTree& map, const char* blockName, int32_t count, bool three, std::vector<CVector3>& out,
                  CDefinitionProblems& problems)
{
    // A count of 0 needs no block at all and leaves out empty.
    out.clear();
    if (count == 0)
        return true;
    const CDataTree* block = map.FindBlock(blockName);
    if (!block)
    {
        problems.AddMissingKey(&map, blockName);
        return false;
    }
    // Keys n0 through n(count-1) must all be present. Any further keys are ignored.
    for (int32_t i = 0; i < count; ++i)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "n%d", static_cast<int>(i));
        CVector3 value;
        CVector2D flat;
        // Danger and transfer nodes carry a third value: a danger node's variant or a transfer
        // node's target zone.
        const bool found = three ? block->GetVec3(key, value) : block->GetVec2(key, flat);
        if (!found)
        {
            problems.AddMissingKey(block, key);
            return false;
        }
        // Two-value nodes get a third value of 0.
        if (!three)
            value = CVector3(flat.x, flat.y, 0.0f);
        out.push_back(value);
    }
    return true;
}

bool ReadMap(const CDataTree& block, int32_t zoneIndex, int32_t zoneCount, SZoneMap& map, CDefinitionProblems& problems)
{
    if (const CDataTree* hyper = block.FindBlock("hyperBackground"))
        map.hyperBackground.reset(static_cast<CDataTree*>(hyper->Clone()));
    if (const CDataTree* normal = block.FindBlock("normalBackground"))
        map.normalBackground.reset(static_cast<CDataTree*>(normal->Clone()));
    block.GetVec2("hyperBgndPos", map.hyperBgndPos);
    block.GetVec2("hyperBgndTitlePos", map.hyperBgndTitlePos);
    block.GetVec2("normalBgndPos", map.normalBgndPos);
    block.GetVec2("normalBgndTitlePos", map.normalBgndTitlePos);

    // Zone 0 reserves 4 places (transfer, boss and two alien nodes); other zones reserve 3.
    const int32_t fixedNodes = zoneIndex == 0 ? 4 : 3;
    int32_t normals = 0;
    int32_t transfers = 0;
    int32_t dangers = 0;
    const int32_t room = ZONE_MAX_NODES - fixedNodes;
    // Each count alone is capped at the room left. For example, in zone 0 counts of 40, 20 and 15
    // each pass, but 4 + 75 = 79 exceeds 75 and is refused below.
    if (!ReadDefinitionCount(block, "numNormalNodes", room, normals, problems) ||
        !ReadDefinitionCount(block, "numTransferNodes", room, transfers, problems) ||
        !ReadDefinitionCount(block, "numDangerNodes", room, dangers, problems))
        return false;
    if (fixedNodes + normals + transfers + dangers > ZONE_MAX_NODES)
    {
        problems.AddFatal(&block, "the map has %d nodes (at most %d)",
                          static_cast<int>(fixedNodes + normals + transfers + dangers),
                          static_cast<int>(ZONE_MAX_NODES));
        return false;
    }

    CVector2D boss;
    // This boss block belongs to the map and gives only the node's place; the boss record is read
    // from the zone block's own boss.
    if (const CDataTree* bossBlock = block.FindBlock("boss"))
        bossBlock->GetVec2("node", boss);
    CVector2D alien1;
    CVector2D alien2;
    block.GetVec2("alienNode1", alien1);
    block.GetVec2("alienNode2", alien2);
    std::vector<CVector3> danger;
    std::vector<CVector3> normal;
    std::vector<CVector3> transfer;
    if (!ReadNodeList(block, "danger", dangers, true, danger, problems) ||
        !ReadNodeList(block, "normal", normals, false, normal, problems) ||
        !ReadNodeList(block, "transfer", transfers, true, transfer, problems))
        return false;

    // The order fixes the indices: 0 is the transfer node, 1 the boss (kind 4), 2 the first alien
    // node (kind 7), 3 zone 0's second alien node (kind 8), followed by the danger, normal and
    // transfer nodes.
    map.nodes.clear();
    // Node 0 sits at (0, 0) with kind 1 and no target zone (-1).
    AddNode(map, 0.0f, 0.0f, 1, -1);
    AddNode(map, boss.x, boss.y, 4, 0);
    AddNode(map, alien1.x, alien1.y, 7, 0);
    map.bossNode = ZONE_BOSS_NODE;
    map.alienNode1 = ZONE_ALIEN_NODE_1;
    map.alienNode2 = -1;
    if (zoneIndex == 0)
    {
        AddNode(map, alien2.x, alien2.y, 8, 0);
        map.alienNode2 = ZONE_ALIEN_NODE_2;
    }
    // Variants 0, 1 and 2 become kinds 2, 5 and 6.
    static const int32_t DANGER_KINDS[3] = {2, 5, 6};
    for (const CVector3& node : danger)
    {
        int32_t variant = 0;
        if (!IsWholeNumberIn(node.z, 0, 2, variant))
        {
            problems.AddFatal(block.FindBlock("danger"), "a danger node's variant is %g (0, 1 or 2)",
                              static_cast<double>(node.z));
            return false;
        }
        AddNode(map, node.x, node.y, DANGER_KINDS[variant], 0);
    }
    // For example, zone 1 with 5 danger nodes has its first normal node at index 3 + 5 = 8.
    const int32_t firstNormal = map.GetNodeCount();
    for (const CVector3& node : normal)
        AddNode(map, node.x, node.y, 0, 0);
    for (const CVector3& node : transfer)
    {
        int32_t target = 0;
        // The target must be an existing zone. With 3 zones, 0 to 2 pass and 3.0 is refused.
        if (!IsWholeNumberIn(node.z, 0, zoneCount - 1, target))
        {
            problems.AddFatal(block.FindBlock("transfer"), "a transfer node leads to zone %g (0 to %d)",
                              static_cast<double>(node.z), static_cast<int>(zoneCount - 1));
            return false;
        }
        AddNode(map, node.x, node.y, 1, target);
    }

    // The map measures distances between nodes and draws them at their places.
    for (size_t i = 0; i < map.nodes.size(); ++i)
        if (!std::isfinite(map.nodes[i].x) || !std::isfinite(map.nodes[i].y))
        {
            // Any NaN or infinite coordinate is fatal, including the boss and alien places.
            problems.AddFatal(&block, "node %d lies at %g, %g: not a place on the map", static_cast<int>(i),
                              static_cast<double>(map.nodes[i].x), static_cast<double>(map.nodes[i].y));
            return false;
        }

    // crewNode counts among the normal nodes only. With the first normal at 8, crew 2 becomes node
    // 10. With no normal nodes the key may be left out (giving -1), but any value given fails the
    // range 0 to -1.
    int32_t crew = 0;
    const bool hasCrew = block.GetInt("crewNode", crew);
    if (normals == 0 && !hasCrew)
        map.crewNode = -1;
    else if (crew < 0 || crew >= normals)
    {
        problems.AddFatal(block.FindChild("crewNode"), "\"crewNode\" is %d (0 to %d)", static_cast<int>(crew),
                          static_cast<int>(normals - 1));
        return false;
    }
    else
        map.crewNode = firstNormal + crew;

    // Every zone gets start node 13, but it is checked only in zone 0. For example, 4 fixed nodes
    // and 2 danger nodes make node 13 the eighth normal node; with 12 danger nodes it would be a
    // danger node, which draws only a warning.
    map.startNode = 13;
    if (zoneIndex == 0)
    {
        if (map.GetNodeCount() <= map.startNode)
        {
            problems.AddFatal(&block, "zone 0 has %d nodes: its start node 13 is missing",
                              static_cast<int>(map.GetNodeCount()));
            return false;
        }
        if (map.GetKind(map.startNode) != 0)
            problems.AddWarning(&block, "zone 0's start node 13 is not a normal node");
    }
    return true;
}

// The records are read before the groups, whose entry indices are checked against them. The map
// comes last and needs zoneCount for its transfer targets.
bool ReadZone(const CDataTree& block, int32_t index, int32_t zoneCount, CZoneDefinition& zone, DefinitionFiles& files,
              CDefinitionProblems& problems)
{
    block.GetInt("iniFileIdx", zone.m_iniFileIdx);
    if (!ReadRecords(block, "numFixedResources", "fixedResource", true, zone.m_fixed, files, problems) ||
        !ReadRecords(block, "numInfiniteResources", "infResource", false, zone.m_infinite, files, problems))
        return false;
    // The boss block is optional. Without it, m_boss stays default-constructed.
    if (const CDataTree* boss = block.FindBlock("boss"))
    {
        if (!ReadRecord(*boss, zone.m_boss, false, false, files, problems))
            return false;
    }
    int32_t groups = 0;
    if (!ReadDefinitionCount(block, "numAttckGroups", ZONE_MAX_ATTACK_GROUPS, groups, problems))
        return false;
    zone.m_attackGroups.resize(static_cast<size_t>(groups));
    for (int32_t i = 0; i < groups; ++i)
    {
        const CDataTree* group = FindNumberedBlock(block, "attckGroup", i, true, problems);
        if (!group || !ReadAttackGroup(*group, zone, zone.m_attackGroups[static_cast<size_t>(i)], problems))
            return false;
    }
    // A zone without a map block is refused.
    const CDataTree* map = block.FindBlock("map");
    if (!map)
    {
        problems.AddMissingKey(&block, "map");
        return false;
    }
    return ReadMap(*map, index, zoneCount, zone.m_map, problems);
}
} // namespace

// The match ignores case. A null name matches nothing and gives -1.
int32_t GetMothershipConfigFromName(const char* name)
{
    for (const SConfigName& entry : CONFIG_NAMES)
        if (name && strcasecmp(name, entry.name) == 0)
            return entry.config;
    return -1;
}

// Zones are built in a local list and moved in only after every zone has been read, so any failure
// leaves zones empty.
bool ReadZones(const CDataTree& section, ZoneVector& zones, CDefinitionProblems& problems)
{
    zones.clear();
    int32_t count = 0;
    if (!ReadDefinitionCount(section, "numZones", ZONE_MAX_ZONES, count, problems))
        return false;
    // ReadDefinitionCount accepts 0, but the game needs zone 0, so a count of 0 is refused here.
    if (count == 0)
    {
        problems.AddFatal(&section, "\"numZones\" is 0: the game needs zone 0");
        return false;
    }
    // A single map serves all zones, so a definition file named in several zones is loaded once.
    DefinitionFiles files;
    ZoneVector read;
    for (int32_t i = 0; i < count; ++i)
    {
        const CDataTree* block = FindNumberedBlock(section, "zone", i, true, problems);
        auto zone = std::make_unique<CZoneDefinition>();
        // The zone's index decides whether it gets zone 0's fourth fixed node and start-node
        // check.
        if (!block || !ReadZone(*block, i, count, *zone, files, problems))
            return false;
        read.push_back(std::move(zone));
    }
    zones = std::move(read);
    return true;
}

bool LoadZoneFile(const char* path, ZoneVector& zones, CDefinitionProblems& problems)
{
    zones.clear();
    CDataNodeList nodes;
    if (!LoadDataFileNodes(path, nodes))
    {
        problems.AddAtLine(0, true, "cannot read the file");
        return false;
    }
    // Only the first block named ZONES is read; any later ones are ignored.
    for (const auto& node : nodes)
        if (node && node->IsBlock() && node->HasName(u"ZONES"))
            return ReadZones(static_cast<const CDataTree&>(*node), zones, problems);
    problems.AddAtLine(0, true, "no section ZONES");
    return false;
}
