// Setting the world up at a node: the objects of its parked groups, its boss, the
// alien nodes' visitors and rewards, and single objects of the zone's records.

#include "core/DataTree.h"
#include "core/MetRecord.h"
#include "core/Random.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/session/GameServices.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"
#include "world/zones/AlienNodes.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

#include <algorithm>
#include <cmath>

namespace
{
const CVector2D NODE_CENTRE(2000.0f, 2000.0f);
constexpr float CREW_SITE_CLEARANCE = 80.0f;
constexpr int GEM_STOCKS = 3;
constexpr int ALIEN_REWARD_GEMS = 50;
constexpr int32_t LAST_ALIEN_ZONE = 4;

// 50 of each gem stock, taken only when every stock holds that many.
bool PayAlienReward(CCampaignLink& campaign)
{
    for (int stock = 1; stock <= GEM_STOCKS; ++stock)
        if (campaign.GetGemStock(stock) < ALIEN_REWARD_GEMS)
            return false;
    for (int stock = 1; stock <= GEM_STOCKS; ++stock)
        campaign.SpendGemStock(stock, ALIEN_REWARD_GEMS);
    return true;
}
} // namespace

void CZoneManager::PlaceParkedGroups()
{
    CZoneDefinition* zone = GetCurrentZone();
    CZoneNodeState* state = GetNodeState();
    SZoneNode* record = state ? state->GetNode(m_list.currentNode) : nullptr;
    CWorld* world = m_game.GetWorld();
    if (!record || !world)
        return;
    for (SParkedGroup& group : record->parked)
    {
        if (!group.used)
            continue;
        int32_t searchedFor = -1;
        for (SParkedEntry& entry : group.entries)
        {
            if (!entry.alive)
                continue;
            if (entry.object != NO_OBJECT && world->GetObject(entry.object))
                continue;
            entry.object = NO_OBJECT;
            SResourceRecord* resource = zone->GetRecord(entry.infinite != 0, entry.resource);
            if (!resource || entry.attackGroup < 0 ||
                entry.attackGroup >= static_cast<int32_t>(zone->m_attackGroups.size()))
                continue;
            if (entry.attackGroup != searchedFor)
            {
                searchedFor = entry.attackGroup;
                FindGroupSpawnPoint(zone->m_attackGroups[static_cast<size_t>(entry.attackGroup)].deployRadius, true);
            }
            const bool placed = entry.x > 0.0f;
            CGameObject* object = SpawnResourceObject(*resource, !placed);
            if (!object)
                continue; // the arrival step makes it later
            if (placed)
            {
                object->SetPosition(CVector2D(entry.x, entry.y));
                object->GetBody().previousPosition = object->GetPosition();
            }
            entry.object = object->GetHandle();
            object->RestoreStateWord(entry.stateWord);
            world->Update();
        }
    }
}

void CZoneManager::EnterNode()
{
    CZoneDefinition* zone = GetCurrentZone();
    CZoneNodeState* state = GetNodeState();
    CWorld* world = m_game.GetWorld();
    if (!zone || !state || !state->GetNode(m_list.currentNode))
        return;
    const int32_t node = m_list.currentNode;
    const SZoneMap& map = zone->m_map;
    const bool atBoss = node == map.bossNode;
    const bool bossBeaten = state->m_flags[ZONE_FLAG_BOSS_BEATEN];
    SRunState& run = m_game.GetRun();

    m_game.ResetNodeLevelState();
    m_game.SetPlayerShipHandle(NO_OBJECT);
    m_game.SetStationHandle(NO_OBJECT);
    for (std::vector<SResourceRecord>* list : {&zone->m_fixed, &zone->m_infinite})
        for (SResourceRecord& record : *list)
            record.spawned = 0;
    m_nextSliceTime = m_game.GetTime() + ZONE_SLICE_MS;
    m_game.GetCampaign().ResetFirstShipHealth();

    // A new node begins a new end of the fight: at a beaten boss node the station may
    // leave at once.
    run.bossState = atBoss && bossBeaten ? BOSS_STATE_BEATEN : BOSS_STATE_NONE;
    if (!atBoss && m_game.GetDirector().IsGateOpen(GATE_ZONE_POPULATION))
        PlaceParkedGroups();

    state->GetNode(node)->visited = true;

    run.bossPresent = false;
    if (atBoss && !bossBeaten && world && zone->m_boss.definition)
    {
        int32_t handle = NO_OBJECT;
        if (world->CreateObject(zone->m_boss.type, handle))
        {
            CGameObject* boss = world->GetObject(handle);
            boss->ParseDefinition(*zone->m_boss.definition);
            boss->SetPosition(NODE_CENTRE);
            boss->GetBody().previousPosition = NODE_CENTRE;
            world->Update();
            run.bossPresent = true;
        }
    }

    if (node == map.alienNode1 || node == map.alienNode2)
        EnterAlienNode(*zone, node);

    bool rocks = false;
    for (SZoneNode& record : state->m_nodes)
    {
        record.RefreshRocksFlag();
        rocks = rocks || record.rocks;
    }
    state->m_flags[ZONE_FLAG_ROCKS_PRESENT] = rocks;

    m_worms.allowed = 0;
    m_worms.live = 0;
    m_worms.pending = 0;
    run.liveWorms = 0;
    run.wormsToSpawn = 0;
    bool fixedDone = true;
    for (const SResourceRecord& record : zone->m_fixed)
        if (record.inGame > 0 || (!bossBeaten && record.numRemaining > 0))
            fixedDone = false;
    m_worms.permitted = state->m_flags[ZONE_FLAG_BOSS_NODE_SHOWN] && fixedDone;
    m_worms.lastStep = m_worms.permitted ? m_game.GetTime() : 0;
}

// The alien station comes at every visit. Zone 0's first alien node shows the second
// at the first visit, and enables its reward once friendly aliens have been brought
// home; zones 1 to 3 take 50 of each gem stock for theirs, once, from the second visit
// on; zone 4 gives its reward at every visit.
void CZoneManager::EnterAlienNode(CZoneDefinition& zone, int32_t node)
{
    CZoneNodeState& state = *zone.m_nodeState;
    CCampaignLink& campaign = m_game.GetCampaign();
    const int32_t index = m_list.currentZone;
    const bool second = node == zone.m_map.alienNode2;
    SpawnAsteroid(false, GetAlienStationKind(index, second), nullptr, &NODE_CENTRE);
    if (second)
    {
        NoteMet("alien.node2.visit");
        return;
    }
    NoteMetNumbered("alien.visit.zone", index);
    bool rewarded = false;
    if (index == 0)
    {
        if (state.m_visitCounter == 0)
        {
            state.m_flags[ZONE_FLAG_ALIEN_NODE_2_SHOWN] = true;
            state.m_visitCounter = 1;
            NoteMet("alien.node2.shown");
        }
        else if (campaign.GetFriendlyAlienCount() > 0)
        {
            state.m_visitCounter = 2;
            rewarded = true;
        }
    }
    else
    {
        ++state.m_visitCounter;
        if (index == LAST_ALIEN_ZONE)
            rewarded = true;
        else if (state.m_visitCounter >= 2 && !state.m_rewardFlag && PayAlienReward(campaign))
        {
            state.m_rewardFlag = true;
            rewarded = true;
        }
    }
    if (!rewarded)
        return;
    NoteMetNumbered("alien.reward.zone", index);
    int32_t kinds[ALIEN_REWARD_KINDS_MAX];
    const int count = GetAlienRewardKinds(index, kinds);
    for (int i = 0; i < count; ++i)
        campaign.EnableResearch(kinds[i]);
}

void CZoneManager::PlaceCrewNodeAsteroid()
{
    CZoneDefinition* zone = GetCurrentZone();
    CZoneNodeState* state = GetNodeState();
    CQuadtree* tree = m_game.GetQuadtree();
    if (!zone || !state || !tree || m_list.currentNode != zone->m_map.crewNode ||
        state->m_flags[ZONE_FLAG_CREW_SITE_DESTROYED])
        return;
    CVector2D place = NODE_CENTRE;
    tree->FindSpawnPosition(CREW_SITE_CLEARANCE, place, true);
    if (SpawnAsteroid(false, ASTEROID_CREW_SITE, nullptr, &place))
        NoteMet("crew.site");
}

int32_t CZoneManager::CountMiningBargesLeft() const
{
    const CZoneDefinition* zone = GetCurrentZone();
    int32_t left = 0;
    if (zone)
        for (const SResourceRecord& record : zone->m_fixed)
            if (record.mining)
                left += std::max(0, record.numRemaining) + std::max(0, record.inGame);
    return left;
}

// The boss node shows once a mining barge has none left to come and none in the game;
// a zone that has no mining barge at all keeps nothing hidden behind one, so its boss
// node shows at the first check.
void CZoneManager::CheckFixedResources()
{
    CZoneDefinition* zone = GetCurrentZone();
    CZoneNodeState* state = GetNodeState();
    if (!zone || !state || state->m_flags[ZONE_FLAG_BOSS_NODE_SHOWN])
        return;
    bool anyMining = false;
    for (const SResourceRecord& record : zone->m_fixed)
    {
        if (!record.mining)
            continue;
        anyMining = true;
        if (record.numRemaining <= 0 && record.inGame <= 0)
        {
            state->m_flags[ZONE_FLAG_BOSS_NODE_SHOWN] = true;
            NoteMetNumbered("bossnode.barges.z", m_list.currentZone);
            return;
        }
    }
    if (!anyMining)
        state->m_flags[ZONE_FLAG_BOSS_NODE_SHOWN] = true;
}
