/*
 * Holds the station's three behaviours: docking the player ship, keeping clear of world edges and
 * crowds, and coming when called. Each one scores itself and then acts through the shared
 * CStationContext. The context's mode is the state they all read and switch: open, docking,
 * called, idle or no ship. Update refreshes the nearest-edge data and the HUD icons from that
 * mode, and RaiseAlert moves the mode between open and called.
 */
#include "ships/StationBehaviours.h"

#include "ships/EnemyTargets.h"
#include "ships/Station.h"
#include "ships/StationRules.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/objects/Camera.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/HudLink.h"
#include "world/objects/World.h"

#include <cmath>

namespace
{
// The station's HUD icons: 0 open for docking, 1 guns engaged, 2 attention, 3 coming.
constexpr int ICON_OPEN = 0;
constexpr int ICON_COMING = 3;

CStationContext& StationContextOf(CBehaviourContext& context)
{
    // The behaviours are only ever given the station's own context, so the downcast assumes a
    // CStationContext.
    return static_cast<CStationContext&>(context);
}

float DistanceToStation(const CGameObject& ship, const CStation& station)
{
    return (ship.GetPosition() - station.GetPosition()).Length();
}

// The objects near the station that crowd it (gems do not).
int32_t CountCrowd(const CStation& station)
{
    CWorld* world = GetRunningWorld();
    int32_t crowd = 0;
    for (int32_t handle : station.GetNearby())
    {
        // Handles that no longer resolve to an object are skipped, as are gem asteroids, so only
        // live non-gem objects count.
        const CGameObject* object = world ? world->GetObject(handle) : nullptr;
        if (object && !(object->GetType() == OBJECT_ASTEROID && IsGemKind(object->GetAsteroidKind())))
            ++crowd;
    }
    return crowd;
}

bool DocksFromAnyDistance()
{
    const CGame* game = GetGame();
    // Without a running game the rule is treated as off, and docking depends on distance.
    return game && game->GetDirector().IsRuleInForce(RULE_STATION_ALWAYS_DOCKS);
}
} // namespace

CGameObject* FindPlayerShip()
{
    // Null when there is no game, no world, or the handle resolves to nothing.
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    return world ? world->GetObject(game->GetPlayerShipHandle()) : nullptr;
}

void CStationContext::Update()
{
    CGame* game = GetGame();
    // The edge is found before the no-game return, so the keep-clear behaviour always has fresh
    // values; the width falls back to 0 when there is no game.
    const SWorldEdge edge = FindNearestWorldEdge(m_station.GetPosition(), game ? game->GetWorldWidth() : 0.0f);
    m_edgeVector = edge.vector;
    m_edgeLength = edge.length;
    if (!game)
        return;
    CHudLink& hud = game->GetHud();
    if (m_mode == STATION_OPEN || m_mode == STATION_DOCKING)
        hud.ShowStationIcon(ICON_OPEN);
    else
        hud.HideStationIcon(ICON_OPEN);
    if (m_mode == STATION_CALLED)
        hud.ShowStationIcon(ICON_COMING);
    else
        hud.HideStationIcon(ICON_COMING);
}

// A first call (alert time 0) only opens the station. A second call, made before the first is
// cleared, records the position and switches to called. A clock reading of 0 is stored as 1 so
// that it still counts as a call.
void CStationContext::RaiseAlert(const CVector2D& position)
{
    if (m_alertTime == 0)
        m_mode = STATION_OPEN;
    else
    {
        m_alertPosition = position;
        m_mode = STATION_CALLED;
    }
    m_alertTime = GetGameClock();
    if (m_alertTime == 0)
        m_alertTime = 1; // 0 means "no call"
}

void CStationDockBehaviour::Score(CBehaviourContext& base)
{
    CStationContext& context = StationContextOf(base);
    SetScore(0.0f);
    CStation& station = context.GetStation();
    // While docking, this behaviour always wins: it clears the alert so the expiry below cannot
    // shut the ports, and it damps the others.
    if (context.GetMode() == STATION_DOCKING)
    {
        SetScore(1.0f);
        context.ClearAlertTime();
        if (CBehaviourArbiter* arbiter = context.GetArbiter())
            arbiter->DampOtherBehaviours(GetKey());
        return;
    }
    if (context.GetMode() != STATION_OPEN)
        return;
    CGameObject* ship = FindPlayerShip();
    if (!ship)
    {
        context.SetMode(STATION_NO_SHIP);
        return;
    }
    const float distance = DistanceToStation(*ship, station);
    const float score = DocksFromAnyDistance() ? 1.0f : GetDockScore(distance);
    SetScore(score);
    if (score > 0.0f)
        return;
    const uint32_t alert = context.GetAlertTime();
    // Expiry is only checked when the ship is out of docking reach (score 0), and the unsigned
    // subtraction measures the time since the call.
    if (alert != 0 && GetGameClock() - alert > CStationContext::ALERT_EXPIRY_MS)
    {
        // The call went unanswered: the station shuts again.
        context.ClearAlertTime();
        context.SetMode(STATION_IDLE);
        station.ClosePorts();
    }
}

int32_t CStationDockBehaviour::Update(CBehaviourContext& base)
{
    CStationContext& context = StationContextOf(base);
    CStation& station = context.GetStation();
    CGameObject* ship = FindPlayerShip();
    // Docking goes on even if the ship vanishes, so in docking mode the ship may be null below; in
    // open mode it is known to be non-null.
    if (!ship && context.GetMode() != STATION_DOCKING)
    {
        context.SetMode(STATION_NO_SHIP);
        return BEHAVIOUR_STOPPING;
    }
    if (context.GetMode() == STATION_OPEN)
    {
        station.OpenPorts();
        station.OfferShipToPorts(*ship);
        return BEHAVIOUR_RUNNING;
    }
    if (context.GetMode() != STATION_DOCKING)
        return BEHAVIOUR_STOPPING;
    if (CGame* game = GetGame())
    {
        CCamera& camera = game->GetCamera();
        // The camera moves from the ship to the station only if it was following the ship.
        if (ship && camera.GetFollowed() == ship->GetHandle())
            camera.Follow(station.GetHandle(), false);
    }
    // Unloading waits until every port has closed.
    if (!station.ClosePorts())
        return BEHAVIOUR_RUNNING;
    // UnloadCargo does one step per frame. The first time it reports nothing left, the context is
    // marked docked and the behaviour stops; after that it stops at once.
    if (context.IsDocked() || !station.UnloadCargo())
        return context.IsDocked() ? BEHAVIOUR_STOPPING : BEHAVIOUR_RUNNING;
    context.SetDocked(true);
    return BEHAVIOUR_STOPPING;
}

void CStationKeepClearBehaviour::Score(CBehaviourContext& base)
{
    CStationContext& context = StationContextOf(base);
    // The edge and crowd terms are added, so either one alone can make the station move.
    SetScore(GetEdgeTerm(context.GetEdgeLength()) + GetCrowdTerm(CountCrowd(context.GetStation())));
}

int32_t CStationKeepClearBehaviour::Update(CBehaviourContext& base)
{
    CStationContext& context = StationContextOf(base);
    CStation& station = context.GetStation();
    CMotionBody& body = station.GetBody();
    const float length = context.GetEdgeLength();
    // A centre on the edge itself has no way out to push along.
    if (GetEdgeTerm(length) > 0.0f && length >= 1e-3f)
    {
        // The push is against the edge vector and scaled by EDGE_FORCE over the distance, so at
        // half the distance the factor doubles.
        body.force = body.force - context.GetEdgeVector() * (EDGE_FORCE / length);
        return BEHAVIOUR_RUNNING;
    }
    // The crowd is only considered when no edge push applied.
    if (GetCrowdTerm(CountCrowd(station)) > 0.0f)
    {
        body.force = body.force + GetCrowdPush(station.GetPosition()) * CROWD_FORCE;
        return BEHAVIOUR_RUNNING;
    }
    return BEHAVIOUR_STOPPING;
}

void CStationComeBehaviour::Score(CBehaviourContext& base)
{
    CStationContext& context = StationContextOf(base);
    SetScore(0.0f);
    if (context.GetMode() != STATION_CALLED)
        return;
    if (!FindPlayerShip())
    {
        context.SetMode(STATION_NO_SHIP);
        return;
    }
    // Once the station is within CALL_REACH of the call position, it reopens and the dock
    // behaviour takes over.
    if ((context.GetAlertPosition() - context.GetStation().GetPosition()).Length() > CStationContext::CALL_REACH)
        SetScore(1.0f);
    else
        context.SetMode(STATION_OPEN);
}

int32_t CStationComeBehaviour::Update(CBehaviourContext& base)
{
    CStationContext& context = StationContextOf(base);
    CStation& station = context.GetStation();
    CGameObject* ship = FindPlayerShip();
    if (!ship)
    {
        context.SetMode(STATION_NO_SHIP);
        return BEHAVIOUR_STOPPING;
    }
    CVector2D toShip = ship->GetPosition() - station.GetPosition();
    const float distance = toShip.Length();
    if (distance <= CStationContext::CALL_REACH)
    {
        context.SetMode(STATION_OPEN);
        return BEHAVIOUR_STOPPING;
    }
    // The distance here exceeds CALL_REACH, so it is non-zero and the division gives a unit
    // direction.
    toShip = toShip * (1.0f / distance);
    CMotionBody& body = station.GetBody();
    // The pull toward the ship is added on top of the crowd push, so the station moves toward the
    // ship while steering around neighbours.
    body.force = body.force + GetCrowdPush(station.GetPosition()) * CROWD_FORCE + toShip * PULL_FORCE;
    return BEHAVIOUR_RUNNING;
}
