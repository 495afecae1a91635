/*
 * Loads the zone list, tracks the current zone and node, answers questions about that place, and
 * runs the per-call zone update. Every lookup goes through GetZone, which returns null for an
 * out-of-range index, so each accessor falls back to a default (0, 1, false or null) instead of
 * indexing. A zone's node state exists only after InitNodeState, and the update, removal, warp and
 * store calls do nothing until it does. In a survival run the work is split: GetRecordZone gives
 * the wave's zone, whose records and clock are used, and GetPlayZone gives zone 0, whose node
 * state holds the nodes.
 */
#include "world/zones/ZoneManager.h"

#include "core/Console.h"
#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "core/Random.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/objects/World.h"
#include "world/session/GameServices.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneNodeState.h"

#include <cmath>
#include <cstring>

CZoneManager::CZoneManager(CGameServices& game) : m_game(game), m_galaxyMap(std::make_unique<CGalaxyMap>(*this, game))
{
}

CZoneManager::~CZoneManager() = default;

// Problems are printed even when the file loads. m_loadFailure is empty on success. SetZones runs
// either way, so a refused file also drops any zones held before.
bool CZoneManager::Load(const char* path)
{
    CDefinitionProblems problems;
    ZoneVector zones;
    const bool loaded = LoadZoneFile(path, zones, problems);
    if (g_console && !problems.IsEmpty())
        g_console->Printf("%s", problems.Describe(path).c_str());
    if (!loaded && g_console)
        g_console->Printf("The zones of %s are refused: the game has none", path);
    m_loadFailure = loaded ? std::string() : problems.Describe(path);
    SetZones(std::move(zones));
    return loaded;
}

// The current zone and node go back to 0 even for an empty list. GetCurrentZone is then null and
// every query returns its default.
void CZoneManager::SetZones(ZoneVector zones)
{
    m_list.zones = std::move(zones);
    m_list.currentZone = 0;
    m_list.currentNode = 0;
    m_forming.ForgetGroupOrder();
}

// Freeing each node state means GetNodeState is null again until InitNodeState runs for that zone.
void CZoneManager::Reset()
{
    for (size_t i = 0; i < m_list.zones.size(); ++i)
    {
        CZoneDefinition& zone = *m_list.zones[i];
        zone.m_nodeState.reset();
        zone.ResetSpawnState();
        zone.m_clock = 1;
    }
    m_list.currentZone = 0;
    m_list.currentNode = 0;
    m_nextSliceTime = 0;
    m_sliceCursor = 0;
    m_nextEnemyEvent = 0;
    m_secondClock = 0;
    m_forming.ClearDepartures();
    m_worms = SWormPressure();
    m_survivalZone = 0;
    m_game.GetCampaign().Reset();
}

CZoneDefinition* CZoneManager::GetZone(int32_t zone)
{
    return zone >= 0 && zone < GetZoneCount() ? m_list.zones[static_cast<size_t>(zone)].get() : nullptr;
}

const CZoneDefinition* CZoneManager::GetZone(int32_t zone) const
{
    return zone >= 0 && zone < GetZoneCount() ? m_list.zones[static_cast<size_t>(zone)].get() : nullptr;
}

CZoneNodeState* CZoneManager::GetNodeState()
{
    CZoneDefinition* zone = GetCurrentZone();
    return zone ? zone->m_nodeState.get() : nullptr;
}

// An out-of-range zone is ignored silently. The current node is not reset, so it may exceed the
// new zone's node count until SetCurrentNode is called.
void CZoneManager::SetCurrentZone(int zone)
{
    if (GetZone(zone))
        m_list.currentZone = zone;
}

// The buffer is zeroed first, so the copy is always terminated. Longer names are cut to size-1
// characters, and a null name leaves it empty.
void CZoneManager::SetPilotName(const char* name)
{
    std::memset(m_list.pilotName, 0, sizeof(m_list.pilotName));
    if (name)
        std::strncpy(m_list.pilotName, name, sizeof(m_list.pilotName) - 1);
}

// SetCurrentNode checks the node against the current zone, so word 6 must be applied before word
// 7. Other indices are dropped.
void CZoneManager::SetZoneValue(int index, int32_t value)
{
    if (index == 6)
        SetCurrentZone(value);
    else if (index == 7)
        SetCurrentNode(value);
}

// GetNodeKind gives 0 without a zone, and the node-state check refuses zones not yet in play.
bool CZoneManager::IsSavingAllowed() const
{
    const CZoneDefinition* zone = GetCurrentZone();
    const int kind = GetNodeKind();
    return zone && zone->m_nodeState && (kind == ZONE_NODE_NORMAL || kind == ZONE_NODE_TRANSFER);
}

void CZoneManager::ResetSpawnState()
{
    if (CZoneDefinition* zone = GetCurrentZone())
        zone->ResetSpawnState();
}

// An unknown wave is ignored, and the previous wave's zone stays in use.
void CZoneManager::ActivateSurvivalWave(int wave)
{
    if (!GetZone(wave))
        return;
    m_survivalZone = wave;
    GetZone(wave)->ResetSpawnState();
}

bool CZoneManager::SetCurrentNode(int32_t node)
{
    const CZoneDefinition* zone = GetCurrentZone();
    if (!zone || node < 0 || node >= zone->m_map.GetNodeCount())
        return false;
    m_list.currentNode = node;
    return true;
}

CZoneDefinition* CZoneManager::GetRecordZone()
{
    if (!m_game.GetRun().survival)
        return GetCurrentZone();
    return GetZone(m_survivalZone);
}

CZoneDefinition* CZoneManager::GetPlayZone()
{
    return m_game.GetRun().survival ? GetZone(0) : GetCurrentZone();
}

// Falls back to 1 when there is no current zone.
int CZoneManager::GetLevelFileIndex() const
{
    const CZoneDefinition* zone = GetCurrentZone();
    return zone ? zone->m_iniFileIdx : 1;
}

int CZoneManager::GetNodeKind() const
{
    const CZoneDefinition* zone = GetCurrentZone();
    return zone ? zone->m_map.GetKind(m_list.currentNode) : 0;
}

bool CZoneManager::IsAtBossNode() const
{
    const CZoneDefinition* zone = GetCurrentZone();
    return zone && m_list.currentNode == zone->m_map.bossNode;
}

SZoneNode* CZoneManager::GetCurrentNode()
{
    CZoneNodeState* state = GetNodeState();
    return state ? state->GetNode(m_list.currentNode) : nullptr;
}

bool CZoneManager::GetZoneFlag(int flag) const
{
    const CZoneDefinition* zone = GetCurrentZone();
    const CZoneNodeState* state = zone ? zone->m_nodeState.get() : nullptr;
    // Out-of-range flags read as false rather than indexing m_flags.
    return state && flag >= 0 && flag < ZONE_FLAG_COUNT && state->m_flags[flag];
}

void CZoneManager::SetZoneFlag(int flag, bool value)
{
    CZoneNodeState* state = GetNodeState();
    if (state && flag >= 0 && flag < ZONE_FLAG_COUNT)
        state->m_flags[flag] = value;
}

bool CZoneManager::IsBossBeaten() const
{
    return GetZoneFlag(ZONE_FLAG_BOSS_BEATEN);
}

// Zone 0 answers from the campaign's friendly-alien count. Other zones use their node state's
// reward flag.
bool CZoneManager::HasAlienReward() const
{
    if (m_list.currentZone == 0)
        return m_game.GetCampaign().GetFriendlyAlienCount() > 0;
    const CZoneDefinition* zone = GetCurrentZone();
    return zone && zone->m_nodeState && zone->m_nodeState->m_rewardFlag;
}

// The sum is unsigned 32-bit and wraps on overflow.
uint32_t CZoneManager::GetTotalPlayTime() const
{
    uint32_t total = 0;
    for (const auto& zone : m_list.zones)
        total += zone->m_clock;
    return total;
}

// The last beaten zone counts, not the first gap. With bosses beaten in zones 0 and 2 but not 1,
// the result is 3.
int CZoneManager::GetReachedZone() const
{
    int reached = 0;
    for (size_t i = 0; i < m_list.zones.size(); ++i)
    {
        const CZoneNodeState* state = m_list.zones[i]->m_nodeState.get();
        if (state && state->m_flags[ZONE_FLAG_BOSS_BEATEN])
            reached = static_cast<int>(i) + 1;
    }
    return reached;
}

uint32_t CZoneManager::GetZoneTime() const
{
    const CZoneDefinition* zone = GetCurrentZone();
    return zone ? zone->m_clock : 0;
}

void CZoneManager::AdvanceZoneClock(uint32_t ms)
{
    if (CZoneDefinition* zone = GetCurrentZone())
        zone->m_clock += ms;
}

// Chooses the zone the same way as GetRecordZone, but in a const form.
int32_t CZoneManager::CountResourceObjects() const
{
    const CZoneDefinition* zone = m_game.GetRun().survival ? GetZone(m_survivalZone) : GetCurrentZone();
    int32_t count = 0;
    if (!zone)
        return count;
    for (const std::vector<SResourceRecord>* list : {&zone->m_fixed, &zone->m_infinite})
        for (const SResourceRecord& record : *list)
            count += record.spawned + record.inGame;
    return count;
}

// Any earlier node state is replaced. Only zone 0 moves to its start node; other zones keep the
// current node index.
void CZoneManager::InitNodeState()
{
    CZoneDefinition* zone = GetCurrentZone();
    if (!zone)
        return;
    zone->ResetSpawnState();
    zone->m_nodeState = std::make_unique<CZoneNodeState>();
    zone->m_nodeState->Init(m_list.currentZone, *zone, *this);
    if (m_list.currentZone == 0)
        SetCurrentNode(zone->m_map.startNode);
    MarkArrival();
}

// A zone's first alien node shows from the player's arrival in the zone: a new game's
// zone 0, a jump into a zone, a game loaded into one. Nothing else reveals it, and the
// zone-arrival box on the zone map waits for it.
void CZoneManager::MarkArrival()
{
    CZoneNodeState* state = GetNodeState();
    if (!state || state->m_flags[ZONE_FLAG_ALIEN_NODE_1_SHOWN])
        return;
    state->m_flags[ZONE_FLAG_ALIEN_NODE_1_SHOWN] = true;
    NoteMet("alien.node1.shown");
}

void CZoneManager::ShowBoss()
{
    SetZoneFlag(ZONE_FLAG_BOSS_NODE_SHOWN, true);
}

// Example: SkipToZone(2) makes node state for zones 0, 1 and 2 where missing, marks the bosses of
// 0 and 1 beaten, and leaves zone 2 current. The loop stops early at the first missing zone.
void CZoneManager::SkipToZone(int zone)
{
    for (int32_t i = 0; i <= zone && GetZone(i); ++i)
    {
        SetCurrentZone(i);
        if (!GetZone(i)->m_nodeState)
            InitNodeState();
        if (i != zone)
            SetZoneFlag(ZONE_FLAG_BOSS_BEATEN, true);
    }
}

void CZoneManager::Update(bool jump)
{
    CZoneDefinition* zone = GetCurrentZone();
    CZoneNodeState* state = zone ? zone->m_nodeState.get() : nullptr;
    if (!state)
        return;
    // Cleared on every call, even in the tutorial position where nothing else runs.
    state->m_flags[ZONE_FLAG_NODE_PROCESSING] = false;
    if (m_game.GetGameFlow().IsTutorialPosition())
        return;
    const int32_t nodes = state->GetNodeCount();
    const bool survival = m_game.GetRun().survival;
    // A jump updates every node at once and adds 60000 ms to the zone clock and the second clock.
    if (jump)
    {
        m_sliceBegin = 0;
        m_sliceEnd = nodes;
        zone->m_clock += ZONE_JUMP_MS;
        m_secondClock += ZONE_JUMP_MS;
    }
    else
    {
        // While paused or with the ship out of play, neither arrivals nor the clock move.
        if (m_paused || m_game.GetRun().shipOutOfPlay)
            return;
        CZoneDefinition* records = GetRecordZone();
        CZoneDefinition* play = GetPlayZone();
        if (records && play && play->m_nodeState)
            play->m_nodeState->StepArrivals(*this, *records, m_list.currentNode, play->m_map.bossNode, survival);
        // In survival the wave zone's clock advances, not the current zone's.
        if (CZoneDefinition* clocked = survival ? records : zone)
            clocked->m_clock += 1000u / CGameServices::TICKS_PER_SECOND;
        const uint32_t now = m_game.GetTime();
        // The signed difference keeps the comparison correct when GetTime wraps.
        if (static_cast<int32_t>(now - m_nextSliceTime) < 0)
            return;
        m_nextSliceTime = now + ZONE_SLICE_MS;
        if (m_sliceCursor >= nodes)
            m_sliceCursor = 0;
        // With 45 nodes the size is floor(2.25)+1 = 3. Slices run 0–3, 3–6, …, 42–45, and then the
        // cursor wraps to 0. A slice is clipped at the node count.
        const int32_t size = static_cast<int32_t>(std::floor(static_cast<float>(nodes) * 0.05f)) + 1;
        m_sliceBegin = m_sliceCursor;
        m_sliceEnd = m_sliceCursor + size;
        m_sliceCursor = m_sliceEnd;
        if (m_sliceEnd >= nodes)
        {
            m_sliceEnd = nodes;
            m_sliceCursor = 0;
        }
    }
    // Research follows the current zone's clock, and it advances even when the population gate is
    // closed.
    m_game.GetCampaign().AdvanceResearch(zone->m_clock);
    if (!m_game.GetDirector().IsGateOpen(GATE_ZONE_POPULATION))
        return;
    // Departures only cover the nodes updated in this call.
    m_forming.ClearDepartures();
    for (int32_t node = m_sliceBegin; node < m_sliceEnd; ++node)
        state->UpdateNode(*this, *zone, node, jump, true);
    // The attack step runs when no enemy event is pending, once its time has passed, or always in
    // survival. After it runs, the pending event is cleared.
    if (m_nextEnemyEvent == 0 || static_cast<int32_t>(m_game.GetTime() - m_nextEnemyEvent) > 0 || survival)
    {
        AttackStep(jump);
        m_nextEnemyEvent = 0;
    }
}

// Removing a bad-team object sets the next enemy event 0 to 59999 ms ahead, which holds back the
// non-survival attack step until then.
void CZoneManager::OnObjectRemoved(CGameObject& object)
{
    if (object.GetTeam() == BAD_TEAM)
        m_nextEnemyEvent = m_game.GetTime() + GameRand() % ZONE_ENEMY_EVENT_SPREAD_MS;
    CZoneDefinition* records = GetRecordZone();
    CZoneDefinition* play = GetPlayZone();
    if (records && play && play->m_nodeState)
        play->m_nodeState->HandleRemoval(object, m_list.currentNode, *records, m_game.GetRun().survival);
}

void CZoneManager::ReturnWarpedObject(CGameObject& object)
{
    CZoneDefinition* records = GetRecordZone();
    CZoneDefinition* play = GetPlayZone();
    if (records && play && play->m_nodeState)
        play->m_nodeState->ReturnWarpedObject(object, m_list.currentNode, *records);
}

bool CZoneManager::IsGroupSettled(const CGameObject& object)
{
    CZoneDefinition* play = GetPlayZone();
    const CWorld* world = m_game.GetWorld();
    return play && play->m_nodeState && world &&
           play->m_nodeState->IsGroupSettled(*world, m_list.currentNode, object.GetHandle());
}

void CZoneManager::WarpOutGroup(CGameObject& object)
{
    CZoneDefinition* play = GetPlayZone();
    CWorld* world = m_game.GetWorld();
    if (play && play->m_nodeState && world)
        play->m_nodeState->WarpOutGroup(*world, m_list.currentNode, object.GetHandle());
}

void CZoneManager::StoreNode()
{
    CZoneNodeState* state = GetNodeState();
    CWorld* world = m_game.GetWorld();
    if (state && world)
        state->StoreNode(m_list.currentNode, *world, m_game.GetWorldWidth());
}

// Live objects are dropped from every zone's node state, not just the current one. Only the
// spawned counters are zeroed; the inGame counters stay as they are.
void CZoneManager::OnWorldCleared()
{
    for (const std::unique_ptr<CZoneDefinition>& zone : m_list.zones)
        if (zone->m_nodeState)
            zone->m_nodeState->DropLiveObjects();
    for (const std::unique_ptr<CZoneDefinition>& zone : m_list.zones)
    {
        for (SResourceRecord& record : zone->m_fixed)
            record.spawned = 0;
        for (SResourceRecord& record : zone->m_infinite)
            record.spawned = 0;
    }
}
