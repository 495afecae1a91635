#include "frontend/flow/FlightWatch.h"

#include "core/MetRecord.h"
#include "core/Random.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/flow/SaveGames.h"
#include "ships/StationFlowLink.h"
#include "world/game/Game.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectTypes.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

namespace
{
constexpr uint32_t WORM_STEP_MS = 60000;
constexpr uint32_t SURVIVAL_WORM_STEP_MS = 30000;
constexpr uint32_t SURVIVAL_WORM_SPREAD_MS = 60000;
constexpr int32_t MAX_WORMS = 6;
constexpr float WORM_CLEARANCE = 64.0f;

// A timer's due time, never 0 (which means "not running").
uint32_t DueAt(uint32_t now, uint32_t ms)
{
    const uint32_t due = now + ms;
    return due ? due : 1;
}
} // namespace

CFlightWatch::CFlightWatch(CGameFlow& flow) : m_flow(flow), m_game(flow.GetGame())
{
}

void CFlightWatch::StopWatches()
{
    m_stationLossTime = 0;
    m_shipLossTime = 0;
}

void CFlightWatch::StartFlight()
{
    StopWatches();
    m_shipLossRecorded = false;
    m_stationSpawned = false; // the flight's own station is made as it begins
}

void CFlightWatch::SpawnStation()
{
    SRunState& run = m_game.GetRun();
    const int32_t before = run.bossState;
    // The state is the station's before its warp begins: it decides that the flight
    // goes on while the station comes.
    run.bossState = BOSS_STATE_STATION_BACK;
    if (!MakeStation())
    {
        run.bossState = before;
        return;
    }
    const int32_t ship = m_game.GetPlayerShipHandle();
    if (m_flow.FindObject(ship))
        m_game.GetCamera().Follow(ship, false);
}

bool CFlightWatch::MakeStation()
{
    CWorld* world = m_game.GetWorld();
    int32_t handle = NO_OBJECT;
    if (!world || !world->CreateObject(OBJECT_STATION, handle))
        return false;
    // The station keeps the plane of its kind, above the backdrop's star layers (a
    // lower plane would scroll with the stars, away from its ports and turrets).
    CGameObject* station = world->GetObject(handle);
    station->LoadFromFile(STATION_FILE);
    CVector2D place(TUTORIAL_STATION_X, TUTORIAL_STATION_Y);
    if (!m_flow.IsTutorialPosition() && m_game.GetQuadtree())
        m_game.GetQuadtree()->FindSpawnPosition(STATION_SPAWN_CLEARANCE, place, false);
    station->SetPosition(place);
    station->GetBody().previousPosition = place;
    station->PlaceShape();
    station->SetVisible(true);
    if (!m_flow.IsTutorialPosition())
        WarpIn(handle);
    m_game.SetStationHandle(handle);
    m_game.GetCamera().Follow(handle, false);
    m_stationPosition = place;
    m_stationSpawned = true;
    return true;
}

// The object comes in through a warp sequence where warps run; where none run it is
// simply there (a warp that never ends would keep it out of play).
void CFlightWatch::WarpIn(int32_t handle)
{
    CWorld* world = m_game.GetWorld();
    CGameObject* object = m_flow.FindObject(handle);
    if (!object || !world->HasWarpStep())
        return;
    object->SetWarpState(WARP_IN);
    world->AddWarp(handle);
}

int32_t CFlightWatch::SpawnPlayerShip(int slot, const CVector2D& position)
{
    const int32_t handle = CreatePlayerShip(slot, position);
    if (handle == NO_OBJECT)
        return NO_OBJECT;
    m_game.SetPlayerShipHandle(handle);
    m_game.GetCamera().Follow(handle, false);
    m_respawnPoint = position;
    m_shipLossTime = 0;
    m_shipLossRecorded = false;
    return handle;
}

// The ship is watched only while the flight goes on after the station's watch.
void CFlightWatch::WatchLosses(uint32_t now)
{
    WatchStation(now);
    if (m_flow.GetMode() == GAME_MODE_FLIGHT)
        WatchShip(now);
}

// The station's loss ends the run 6000 ms of game time later (paused frames do not
// count: the game clock stands), wherever in a campaign flight it happens: at normal
// and transfer nodes as at the others, since a flight that went on there without a
// station would have no way on (R calls a station only when one is away; docking and
// leaving the node both need one). The watch stands still only where the station is
// absent by design: none made in this flight (quick-ship and survival runs have none,
// a tutorial flight none yet), or away after a boss fight, waiting for the pilot's
// call. A station that warps out with the player ends the flight itself.
void CFlightWatch::WatchStation(uint32_t now)
{
    if (!m_stationSpawned || m_flow.IsQuickOrSurvival() || m_game.GetRun().bossState == BOSS_STATE_STATION_AWAY)
    {
        m_stationLossTime = 0;
        return;
    }
    if (CGameObject* station = m_flow.FindObject(m_game.GetStationHandle()))
    {
        m_stationPosition = station->GetPosition();
        m_stationLossTime = 0;
        return;
    }
    if (!m_stationLossTime)
        m_stationLossTime = DueAt(now, STATION_LOSS_MS);
    else if (HasTimeCome(now, m_stationLossTime))
    {
        NoteMet("station.lost");
        m_flow.ShowDeadScreen(DEATH_STATION_LOST);
    }
}

// While the ship flies its place is the respawn point and its energy goes to the
// campaign; once it is gone the zone state's current ship decides: the escape pod
// (0) lost ends the run 3000 ms of game time later, any other ship is replaced at
// once by the escape pod.
void CFlightWatch::WatchShip(uint32_t now)
{
    const int32_t handle = m_game.GetPlayerShipHandle();
    CZoneLink& zones = m_game.GetZones();
    if (CGameObject* ship = m_flow.FindObject(handle))
    {
        m_respawnPoint = ship->GetPosition();
        float energy = 0.0f, capacity = 0.0f;
        if (GetShipEnergy(*ship, energy, capacity))
            m_flow.GetCampaign().SetStoredEnergy(zones.GetCurrentShip(), energy);
        m_shipLossTime = 0;
        m_shipLossRecorded = false;
        return;
    }
    // No ship has flown in this flight: nothing to lose.
    if (handle == NO_OBJECT || zones.GetNodeKind() == 5)
        return;
    int index = zones.GetCurrentShip();
    if (m_flow.IsQuickOrSurvival())
    {
        const SRunState& run = m_game.GetRun();
        if (!m_shipLossRecorded)
        {
            m_flow.SetRunTime(now - run.clockCopy);
            if (run.survival)
                m_flow.GetCampaign().RecordSurvivalScore(run.timedRun ? 1 : 0, m_flow.GetCampaign().GetScore());
            else
                m_flow.GetCampaign().RecordQuickActionTime(m_flow.GetRunTime());
            m_shipLossRecorded = true;
        }
        index = 0;
    }
    if (index <= 0)
    {
        if (!m_shipLossTime)
            m_shipLossTime = DueAt(now, SHIP_LOSS_MS);
        else if (HasTimeCome(now, m_shipLossTime))
            m_flow.ShowDeadScreen(DEATH_SHIP_LOST);
        return;
    }
    ReplaceLostShip(index);
}

// A design lost above the starter ship leaves the database (and a hard campaign is
// saved to the autosave slot); the pilot goes on in the escape pod, design 0, never in
// a design just removed. From the tutorial's position design 1 comes back instead.
void CFlightWatch::ReplaceLostShip(int index)
{
    CZoneLink& zones = m_game.GetZones();
    int slot = 0;
    if (m_flow.IsTutorialPosition())
        slot = 1;
    else
    {
        zones.SetCurrentShip(0);
        if (index > 1)
        {
            RemoveDesign(index);
            if (m_flow.IsRunActive() && m_flow.GetCampaign().GetDifficulty() == 2)
                m_flow.GetSaves().SaveToPilotSlots();
        }
    }
    const int32_t handle = SpawnPlayerShip(slot, m_respawnPoint);
    CGameObject* ship = m_flow.FindObject(handle);
    const float stored = m_flow.GetCampaign().GetStoredEnergy(slot);
    // A ship state that never flew keeps the new ship's own energy.
    if (ship && stored > 0.0f)
        SetShipEnergy(*ship, stored);
    if (!ship)
        m_game.SetPlayerShipHandle(NO_OBJECT);
}

// Every 60 s (in survival 30 s and a random part of a minute more) one more worm is
// allowed, up to 6; then one worm a frame comes while fewer live than allowed and
// some are still to come. Only on normal and transfer nodes.
void CFlightWatch::PressWorms(uint32_t now)
{
    SWormPressure* worms = m_game.GetZones().GetWormPressure();
    if (!worms || !worms->permitted)
        return;
    const int kind = m_game.GetZones().GetNodeKind();
    if (kind != 0 && kind != 1)
        return;
    if (!m_wormInterval)
        m_wormInterval =
            m_game.GetRun().survival
                ? SURVIVAL_WORM_STEP_MS + static_cast<uint32_t>(GetGameRandom().Below(SURVIVAL_WORM_SPREAD_MS))
                : WORM_STEP_MS;
    if (now - worms->lastStep >= m_wormInterval)
    {
        worms->lastStep = now;
        if (worms->allowed < MAX_WORMS)
            ++worms->allowed;
        m_wormInterval = 0;
    }
    if (worms->live >= worms->allowed || worms->pending <= 0)
        return;
    CWorld* world = m_game.GetWorld();
    CQuadtree* tree = m_game.GetQuadtree();
    int32_t handle = NO_OBJECT;
    if (!world || !tree || !world->CreateObject(OBJECT_WORM, handle))
        return;
    CVector2D place;
    tree->FindSpawnPosition(WORM_CLEARANCE, place, false);
    CGameObject* worm = world->GetObject(handle);
    worm->SetPosition(place);
    worm->GetBody().previousPosition = place;
    worm->PlaceShape();
    ++worms->live;
    --worms->pending;
}
