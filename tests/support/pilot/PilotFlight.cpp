#include "tests/support/pilot/PilotFlight.h"

#include "world/asteroids/AsteroidKinds.h"
#include "world/links/ZoneKinds.h"
#include "world/objects/ObjectTypes.h"

#include <algorithm>
#include <cmath>

namespace
{
// The boss node and the boss states of a fight's end.
constexpr int FLIGHT_BOSS_NODE = 1;
constexpr int BOSS_DELIVERED = 1, BOSS_STATION_AWAY = 2, BOSS_STATION_BACK = 3;
constexpr float GEM_REACH = 600.0f;
// A station called back is in play again before its arrival ends (some 10 s).
constexpr uint32_t ARRIVAL_FRAMES = 400;
// A ship slower than this for so many frames while it flies at a target is caught.
constexpr float STILL_SPEED = 0.05f;
constexpr uint32_t STILL_FRAMES = 200;
} // namespace

void CPilotFlight::Step(const SPilotView& view, CPilotKeys& keys)
{
    if (view.mode != 0)
    {
        m_lastMode = view.mode;
        return;
    }
    if (view.textPage || view.covering)
    {
        if (view.frame >= m_nextReturn)
        {
            keys.Tap(PILOT_KEY_RETURN);
            m_nextReturn = view.frame + (view.textPage ? 4 : 12);
        }
        return;
    }
    if (!view.hasShip || !view.ship.collidable || view.ship.warping || view.stationHoldsShip)
        return;
    if (view.frame % 250 == 0)
        for (const SPilotObject& object : view.objects)
            if (IsBigShip(object))
                m_plan.Log(view.frame,
                           "big ship type %d config %d health %d at (%.0f, %.0f) spots %d warping %d shown %d",
                           object.type, object.config, object.health, object.position.x, object.position.y,
                           static_cast<int>(object.spots.size()), object.warping ? 1 : 0, object.shown ? 1 : 0);
    m_steer.Observe(view.ship.angle);

    const bool bossNode = view.node == FLIGHT_BOSS_NODE;
    if (view.shipFull > 0 && view.ship.health < view.shipFull * m_fight.RetreatShare(view) && view.hasStation &&
        !m_plan.repairWanted)
    {
        m_plan.repairWanted = true;
        m_plan.Log(view.frame, "home for repairs: health %d of %d", view.ship.health, view.shipFull);
    }

    if (!bossNode || view.bossState != BOSS_STATION_BACK)
        m_backSince = 0;
    if (bossNode)
    {
        if (view.bossState == BOSS_STATION_AWAY)
        {
            CallStation(view, keys);
            Hold(view, keys, view.ship.position);
            return;
        }
        if (view.bossState == BOSS_STATION_BACK)
        {
            // Docked before the station's arrival has run out (the world stands still
            // in the menu), a launch leaves the ship behind: the arrival ends first.
            m_plan.leaveNode = true;
            if (m_backSince == 0)
                m_backSince = view.frame;
            if (view.warps > 0 && view.hasStation && view.frame < m_backSince + ARRIVAL_FRAMES)
                Hold(view, keys, view.station.position + UnitOf(view.ship.position - view.station.position) * 300.0f);
            else
                Dock(view, keys);
            return;
        }
        if (view.bossState == BOSS_DELIVERED)
        {
            // The station leaves alone once the ship is out and its ports have closed.
            if (view.hasStation)
            {
                const CVector2D away = view.ship.position - view.station.position;
                Hold(view, keys, view.station.position + UnitOf(away) * 700.0f);
            }
            return;
        }
        if (view.podInHold)
        {
            Dock(view, keys);
            return;
        }
    }
    if (m_plan.repairWanted)
    {
        Dock(view, keys);
        return;
    }
    // What lies free in space: the drive pod, friendly aliens, crew men, wreck and
    // equipment pods are beamed in while no enemy is near them; zone 0's broken alien
    // station lets its aliens go as the ship comes near.
    const SPilotObject* item = FindCollectable(view);
    const bool secondAlienNode = view.node >= 0 && view.node < static_cast<int>(view.nodes.size()) &&
                                 view.nodes[view.node].kind == ZONE_NODE_ALIEN_2;
    const SPilotObject* broken =
        secondAlienNode && !view.brokenStationHandled ? FindAsteroid(view, ASTEROID_BROKEN_ALIEN_STATION) : nullptr;
    if (item && IsQuietAround(view, item->position))
    {
        if (view.frame % 100 == 0)
            m_plan.Log(view.frame, "fetching kind %d at (%.0f, %.0f); ship at (%.0f, %.0f)", item->kind,
                       item->position.x, item->position.y, view.ship.position.x, view.ship.position.y);
        FetchItem(view, keys, *item);
        return;
    }
    if (broken && IsQuietAround(view, broken->position))
    {
        if (view.frame % 100 == 0)
            m_plan.Log(view.frame, "to the broken station at (%.0f, %.0f)", broken->position.x, broken->position.y);
        Hold(view, keys, broken->position + UnitOf(view.ship.position - broken->position) * (broken->radius + 90.0f));
        return;
    }
    // The crew node's site lets its crew drift out as the ship comes near.
    const SPilotObject* crewSite =
        view.crewWaiting && view.node == view.crewNode ? FindAsteroid(view, ASTEROID_CREW_SITE) : nullptr;
    if (crewSite && IsQuietAround(view, crewSite->position))
    {
        Hold(view, keys, crewSite->position + UnitOf(view.ship.position - crewSite->position) * 200.0f);
        return;
    }
    if (!bossNode && view.stationAttention && view.hasStation && !m_fight.FindBarge(view) && !item && !broken &&
        !crewSite)
        m_plan.leaveNode = true;
    else if (!bossNode && view.hasStation && !view.stationAttention)
        m_plan.leaveNode = false; // the station stopped calling (an interdictor came): fight on
    if (m_plan.leaveNode && !bossNode)
    {
        Dock(view, keys);
        return;
    }
    const SPilotTarget target = m_fight.ChooseTarget(view);
    if (view.frame % 50 == 0)
        m_plan.Log(view.frame,
                   "ship (%.0f, %.0f) v (%.1f, %.1f) health %d; station (%.0f, %.0f) mode %d; target type %d "
                   "at (%.0f, %.0f) aim (%.0f, %.0f)",
                   view.ship.position.x, view.ship.position.y, view.ship.velocity.x, view.ship.velocity.y,
                   view.ship.health, view.station.position.x, view.station.position.y, view.stationMode,
                   target.object ? target.object->type : -1, target.object ? target.object->position.x : 0.0f,
                   target.object ? target.object->position.y : 0.0f, target.aim.x, target.aim.y);
    // A ship that stays still while it flies at a target is caught on something: it
    // backs off turning for a moment.
    if (!target.object || view.ship.velocity.Length() > STILL_SPEED)
        m_stillSince = 0;
    else if (m_stillSince == 0)
        m_stillSince = view.frame;
    if (m_stillSince != 0 && view.frame > m_stillSince + STILL_FRAMES)
    {
        if (view.frame == m_stillSince + STILL_FRAMES + 1)
            m_plan.Log(view.frame, "caught at (%.0f, %.0f): backing off", view.ship.position.x, view.ship.position.y);
        keys.Hold(PILOT_KEY_DOWN);
        keys.Hold(PILOT_KEY_LEFT);
        return;
    }
    if (target.object)
        m_fight.Fly(view, keys, m_steer, target);
    else if (view.hasStation)
        Hold(view, keys, view.station.position + CVector2D(0.0f, 250.0f));
    else
        Hold(view, keys, view.ship.position);
}

const SPilotObject* CPilotFlight::FindAsteroid(const SPilotView& view, int32_t kind) const
{
    for (const SPilotObject& object : view.objects)
        if (object.type == OBJECT_ASTEROID && object.kind == kind && object.shown)
            return &object;
    return nullptr;
}

const SPilotObject* CPilotFlight::FindCollectable(const SPilotView& view) const
{
    if (view.cargoLoad >= view.cargoCapacity)
        return nullptr;
    const SPilotObject* best = nullptr;
    float nearest = 1e9f;
    for (const SPilotObject& object : view.objects)
    {
        if (object.type != OBJECT_ASTEROID || !object.shown)
            continue;
        const float distance = (object.position - view.ship.position).Length();
        // Gems are mined where they lie near the ship: the stocks pay for research and
        // the aliens' price, and a hunt across the field would cost the node's time.
        const bool wanted = object.kind == ASTEROID_DRIVE_POD || object.kind == ASTEROID_FRIENDLY_ALIEN ||
                            object.kind == ASTEROID_CREW_MAN || object.kind == ASTEROID_WRECK_POD ||
                            object.kind == ASTEROID_EQUIPMENT_POD || (IsGemKind(object.kind) && distance < GEM_REACH);
        if (wanted && distance < nearest)
        {
            nearest = distance;
            best = &object;
        }
    }
    return best;
}

bool CPilotFlight::IsQuietAround(const SPilotView& view, const CVector2D& point) const
{
    for (const SPilotObject& object : view.objects)
        if (IsPilotEnemy(object) && ((object.position - point).Length() < 450.0f + object.radius ||
                                     (object.position - view.ship.position).Length() < 350.0f + object.radius))
            return false;
    return true;
}

void CPilotFlight::CallStation(const SPilotView& view, CPilotKeys& keys)
{
    if (view.frame < m_lastCall + 90)
        return;
    keys.Tap(PILOT_KEY_CALL);
    m_lastCall = view.frame;
    m_plan.Log(view.frame, "R: station mode %d", view.stationMode);
}

void CPilotFlight::Dock(const SPilotView& view, CPilotKeys& keys)
{
    if (!view.hasStation)
    {
        CallStation(view, keys);
        Hold(view, keys, view.ship.position);
        return;
    }
    const SPilotObject& ship = view.ship;
    const float distance = (view.station.position - ship.position).Length();
    // An open port near the ship takes it in within 75 units of its entrance.
    const SPilotView::SPort* best = nullptr;
    float bestDistance = 1e9f;
    for (const SPilotView::SPort& port : view.ports)
    {
        const float to = (port.entrance - ship.position).Length();
        if (port.open && to < bestDistance)
        {
            bestDistance = to;
            best = &port;
        }
    }
    if (best)
    {
        const CVector2D wanted =
            CPilotSteer::Approach(ship.position, best->entrance, 6.0f, 0.05f) + view.station.velocity;
        m_steer.Drive(keys, ship.velocity, wanted, ship.angle, false);
        return;
    }
    // Near the station (within 300, where docking outweighs its keeping clear of a
    // crowd) a call opens its ports; far off two calls bring it over. Enemies about
    // the station are no reason to stay out.
    if (view.stationMode == 0 || view.stationMode == 1)
        if (distance < 280.0f || distance > 900.0f)
            CallStation(view, keys);
    const CVector2D goal = view.station.position + UnitOf(ship.position - view.station.position) * 150.0f;
    CVector2D wanted = CPilotSteer::Approach(ship.position, goal, 7.0f) + view.station.velocity;
    if (distance > 500.0f)
        wanted += m_fight.Avoid(view) * 0.5f;
    m_steer.Drive(keys, ship.velocity, wanted, ship.angle, false);
}

void CPilotFlight::FetchItem(const SPilotView& view, CPilotKeys& keys, const SPilotObject& pod)
{
    const SPilotObject& ship = view.ship;
    const CVector2D to = pod.position - ship.position;
    const float distance = to.Length();
    // The beam reaches out ahead of the nose: face the pod from a little way off.
    const CVector2D goal = pod.position - UnitOf(to) * 60.0f;
    const CVector2D wanted = CPilotSteer::Approach(ship.position, goal, 6.0f) + pod.velocity;
    if (distance < 180.0f)
    {
        m_steer.Turn(keys, HeadingOf(to));
        m_steer.Drive(keys, ship.velocity, wanted, ship.angle, true);
        keys.Hold(PILOT_KEY_BEAM);
    }
    else
        m_steer.Drive(keys, ship.velocity, wanted, ship.angle, false);
}

void CPilotFlight::Hold(const SPilotView& view, CPilotKeys& keys, const CVector2D& point)
{
    const SPilotObject& ship = view.ship;
    const CVector2D wanted = CPilotSteer::Approach(ship.position, point, 5.0f) + m_fight.Avoid(view);
    m_steer.Drive(keys, ship.velocity, wanted, ship.angle, false);
}
