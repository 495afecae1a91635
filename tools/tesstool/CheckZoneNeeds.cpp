// What each zone's nodes find in the data when they are played: in the level file
// the zone plays, the asteroids its nodes place (the rocks and the gems they break
// into, the explosive rocks of the dangerous nodes, the alien stations of its alien
// nodes, the friendly aliens zone 0's broken station lets go, the crew node's site and
// its crew men) and its enemies and boss leave (the wreck pod of its named carrier or
// last barge, the drive pod, the equipment pods its motherships and a lost ship of the
// player's drop); the friendly station's glow; the alien nodes' chats, the
// zone-arrival box and the research boxes of the kinds its alien reward enables, with
// a component of each kind to research; the ambush of zone 0's second alien node; the
// chats its motherships, its crew site and its prize bring. A missing asteroid kind is
// no error to the game (the asteroid is simply not made), which is why it is checked
// here.

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "ships/Mothership.h"
#include "ships/ShipComponentDatabase.h"
#include "tools/tesstool/DataCheck.h"
#include "utility/source/QelFile.h"
#include "world/asteroids/AsteroidDefs.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/effects/EffectCache.h"
#include "world/links/ZoneKinds.h"
#include "world/session/LevelConfig.h"
#include "world/zones/AlienNodes.h"
#include "world/zones/ZoneFile.h"

#include <cstdio>
#include <set>
#include <string>
#include <strings.h>

namespace
{
const char* const HEAL_EFFECT = "alienHeal";
const char* const AMBUSH_FILES[] = {"data\\enemies\\basicdrone.txt", "data\\enemies\\basicfighter.txt"};
// The research boxes by the kind whose research opens them: SHIELD, DRONE, PINBEAM,
// BOMB, LASER.
const int32_t RESEARCH_BOX_KINDS[] = {9, 12, 14, 10, 13};
// The alien chats of each zone: its first visit's, its reward's (none in zone 4).
const int ALIEN_CHATS[][2] = {{30, 31}, {32, 33}, {34, 35}, {36, 37}, {38, -1}};
const int BROKEN_STATION_CHAT = 63;
const int ARRIVAL_BOX_ZONE0 = 10;
const int ARRIVAL_BOX = 11;
// The chats of the motherships by configuration (the mining barge's, 26 in zone 0 and
// 27 later, and its zone's clear chat 39 + zone are its own); the crew site's and the
// prize's.
const int MOTHERSHIP_CHATS[MOTHERSHIP_CONFIG_COUNT] = {22, 21, -1, -1, -1, -1, -1, 23, 24, 25};
const int MINING_CHAT_ZONE0 = 26;
const int MINING_CHAT = 27;
const int MINING_CLEAR_CHAT = 39;
const int PRIZE_CHAT = 28;
const int CREW_SITE_CHAT = 29;

struct SZoneNeeds
{
    std::set<int32_t> kinds;
    std::set<std::string> files;          // of its alien nodes
    std::set<std::string> encounterFiles; // of its enemies, crew site and prize
    std::set<int32_t> components;
    bool heal = false;
    bool namedCarrier = false; // it sends the carrier whose wreck holds its prize
};

std::string ChatFile(int chat)
{
    char file[40];
    std::snprintf(file, sizeof(file), "data\\chat\\ingame%i.txt", chat);
    return file;
}

std::string BoxFile(int box)
{
    char file[40];
    std::snprintf(file, sizeof(file), "data\\chat\\feIngame%i.txt", box);
    return file;
}

// The configuration of a mothership record: a fixed record keeps it, an infinite one
// has it in its definition; -1 for other records.
int32_t GetRecordConfig(const SResourceRecord& record)
{
    if (record.type != OBJECT_ENEMY_MOTHERSHIP || !record.definition)
        return -1;
    char text[DATA_VALUE_MAX + 1] = "";
    if (!record.definition->GetString("config", text, sizeof(text)))
        return MOTHERSHIP_DRONE;
    return MothershipConfigFromName(text);
}

// What the zone's enemies, boss and crew node ask of the data.
void FindEncounterNeeds(const CZoneDefinition& zone, int32_t index, SZoneNeeds& needs)
{
    const int32_t named = index >= 0 && index < ZONE_MAX_ZONES ? CEnemyMothership::PRIZE_CARRIER[index] : -1;
    bool mining = false;
    for (const auto* list : {&zone.m_fixed, &zone.m_infinite})
        for (const SResourceRecord& record : *list)
        {
            const int32_t config = GetRecordConfig(record);
            if (config < 0 || config >= MOTHERSHIP_CONFIG_COUNT)
                continue;
            needs.kinds.insert(ASTEROID_EQUIPMENT_POD);
            needs.namedCarrier = needs.namedCarrier || config == named;
            mining = mining || config == MOTHERSHIP_MINING;
            if (MOTHERSHIP_CHATS[config] >= 0)
                needs.encounterFiles.insert(ChatFile(MOTHERSHIP_CHATS[config]));
        }
    if (mining)
    {
        needs.encounterFiles.insert(ChatFile(index == 0 ? MINING_CHAT_ZONE0 : MINING_CHAT));
        needs.encounterFiles.insert(ChatFile(MINING_CLEAR_CHAT + index));
    }
    if (needs.namedCarrier || mining)
    {
        needs.kinds.insert(ASTEROID_WRECK_POD);
        needs.encounterFiles.insert(ChatFile(PRIZE_CHAT));
    }
    // The boss's drive pod, and the pods a lost ship of the player's scatters.
    needs.kinds.insert(ASTEROID_DRIVE_POD);
    needs.kinds.insert(ASTEROID_EQUIPMENT_POD);
    if (zone.m_map.crewNode >= 0)
    {
        needs.kinds.insert(ASTEROID_CREW_SITE);
        needs.kinds.insert(ASTEROID_CREW_MAN);
        needs.encounterFiles.insert(ChatFile(CREW_SITE_CHAT));
    }
}

SZoneNeeds FindNeeds(const CZoneDefinition& zone, int32_t index)
{
    SZoneNeeds needs;
    FindEncounterNeeds(zone, index, needs);
    const SZoneMap& map = zone.m_map;
    for (int32_t node = 0; node < map.GetNodeCount(); ++node)
    {
        const int32_t kind = map.GetKind(node);
        if (kind == ZONE_NODE_NORMAL || kind == ZONE_NODE_TRANSFER)
            for (int32_t rock = ASTEROID_SMALL; rock <= ASTEROID_VERY_RARE_GEM_LARGE; ++rock)
                needs.kinds.insert(rock);
        else if (kind == ZONE_NODE_DANGER || kind == ZONE_NODE_DANGER_1 || kind == ZONE_NODE_DANGER_2)
            needs.kinds.insert(ASTEROID_EXPLOSIVE);
    }
    if (map.alienNode1 >= 0)
    {
        const int32_t station = GetAlienStationKind(index, false);
        needs.kinds.insert(station);
        needs.heal = needs.heal || station == ASTEROID_FRIENDLY_ALIEN_STATION;
        needs.files.insert(BoxFile(index == 0 ? ARRIVAL_BOX_ZONE0 : ARRIVAL_BOX));
        if (index >= 0 && index < static_cast<int32_t>(sizeof(ALIEN_CHATS) / sizeof(ALIEN_CHATS[0])))
            for (int chat : ALIEN_CHATS[index])
                if (chat >= 0)
                    needs.files.insert(ChatFile(chat));
        int32_t rewards[ALIEN_REWARD_KINDS_MAX];
        const int count = GetAlienRewardKinds(index, rewards);
        for (int i = 0; i < count; ++i)
        {
            needs.components.insert(rewards[i]);
            for (size_t box = 0; box < sizeof(RESEARCH_BOX_KINDS) / sizeof(RESEARCH_BOX_KINDS[0]); ++box)
                if (RESEARCH_BOX_KINDS[box] == rewards[i])
                    needs.files.insert(BoxFile(static_cast<int>(box)));
        }
    }
    if (map.alienNode2 >= 0)
    {
        needs.kinds.insert(GetAlienStationKind(index, true));
        needs.kinds.insert(ASTEROID_FRIENDLY_ALIEN);
        needs.files.insert(ChatFile(BROKEN_STATION_CHAT));
        for (const char* file : AMBUSH_FILES)
            needs.files.insert(file);
    }
    return needs;
}

// The level's asteroid table as a level start reads it (no pictures made); false when
// the file or its section does not read (the level files' checker names why).
bool LoadAsteroids(int32_t level, CAsteroidTable& table)
{
    CDataNodeList nodes;
    if (!LoadDataFileNodes(GetLevelFileName(level).c_str(), nodes))
        return false;
    for (const auto& node : nodes)
    {
        if (!node->IsBlock())
            continue;
        const CDataTree& section = static_cast<const CDataTree&>(*node);
        char name[16] = "";
        size_t i = 0;
        for (char16_t unit : section.GetName())
            if (i + 1 < sizeof(name))
                name[i++] = static_cast<char>(unit < 128 ? unit : '?');
        CDefinitionProblems ignored;
        if (strcasecmp(name, "ASTEROID_DEFS") == 0)
            return table.Load(section, false, ignored);
    }
    return false;
}

void CheckZoneNeeds(CDataCheckReport& report)
{
    const std::string file = "data/game1.txt";
    CDefinitionProblems problems;
    ZoneVector zones;
    LoadZoneFile(ZONE_FILE, zones, problems);
    CEffectCache effects;
    const bool effectsRead = effects.Load("data\\effect.txt");
    CShipComponentDatabase components;
    const bool componentsRead = components.LoadComponents("data\\ships\\shipComponents.txt");
    CDefinitionProblems needs;
    for (size_t z = 0; z < zones.size(); ++z)
    {
        const int32_t index = static_cast<int32_t>(z);
        const SZoneNeeds need = FindNeeds(*zones[z], index);
        const int32_t level = zones[z]->m_iniFileIdx;
        CAsteroidTable table;
        if (LoadAsteroids(level, table))
            for (int32_t kind : need.kinds)
                if (table.GetCount(kind) == 0)
                    needs.AddAtLine(0, false,
                                    "zone %zu's nodes place \"%s\" asteroids, which level file %s does not define", z,
                                    AsteroidKindName(kind), GetLevelFileName(level).c_str());
        for (const std::string& name : need.files)
            if (!FileExists("", name.c_str()))
                needs.AddAtLine(0, false, "zone %zu's alien nodes need %s, which is not there", z, name.c_str());
        for (const std::string& name : need.encounterFiles)
            if (!FileExists("", name.c_str()))
                needs.AddAtLine(0, false, "zone %zu's enemies and crew node need %s, which is not there", z,
                                name.c_str());
        if (need.heal && effectsRead && !effects.FindDefinition(HEAL_EFFECT))
            needs.AddAtLine(0, false,
                            "zone %zu's friendly alien station glows with \"%s\", which is not in the effect list", z,
                            HEAL_EFFECT);
        for (int32_t kind : need.components)
            if (componentsRead && (!components.GetCategory(kind) || components.GetCategory(kind)->m_defCount == 0))
                needs.AddAtLine(0, false,
                                "zone %zu's alien reward opens the research of component kind %d, which has no "
                                "component in data/ships/shipComponents.txt",
                                z, static_cast<int>(kind));
    }
    report.Add(file, needs);
}

CDataChecker s_zoneNeeds("zone nodes' needs", &CheckZoneNeeds);
} // namespace
