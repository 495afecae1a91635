#include "tests/support/pilot/PilotFight.h"

#include "world/asteroids/AsteroidKinds.h"
#include "world/objects/ObjectTypes.h"

#include <algorithm>
#include <cmath>

namespace
{
// The ship's bolts fly this fast (units a tick) and this far.
constexpr float BOLT_SPEED = 16.8f;
constexpr float BOLT_REACH = 470.0f;
constexpr float FIRE_CONE = 8.0f; // degrees off the aim that still fire
constexpr float TOP_SPEED = 7.0f; // units a tick the pilot asks for
// A charged beam's length, and how far off its line the ship stays.
constexpr float BEAM_LENGTH = 720.0f;
constexpr float BEAM_CLEARANCE = 110.0f;
// Small enemies are fought within this of the station, where its guns reach.
constexpr float HOME_REACH = 600.0f;
constexpr float LEASH = 220.0f;
constexpr float STATION_GUARD = 400.0f;   // enemies this near the station come first
constexpr int32_t MINING_CONFIG = 2;      // a mothership's "mining" configuration
constexpr int32_t INTERDICTOR_CONFIG = 8; // ... holds the station's call back while it lives

// Where a bolt fired now meets a target moving steadily.
CVector2D Lead(const CVector2D& from, const CVector2D& shooterVelocity, const CVector2D& target,
               const CVector2D& targetVelocity)
{
    const CVector2D relative = targetVelocity - shooterVelocity;
    CVector2D point = target;
    for (int pass = 0; pass < 3; ++pass)
        point = target + relative * ((point - from).Length() / BOLT_SPEED);
    return point;
}

CVector2D Clamp(const CVector2D& vector, float most)
{
    const float length = vector.Length();
    return length > most ? vector * (most / length) : vector;
}

// The point of a segment nearest to a point.
CVector2D NearestOnSegment(const CVector2D& start, const CVector2D& end, const CVector2D& point)
{
    const CVector2D along = end - start;
    const float lengthSquared = along.Dot(along);
    if (lengthSquared < 1.0f)
        return start;
    const float share = std::clamp((point - start).Dot(along) / lengthSquared, 0.0f, 1.0f);
    return start + along * share;
}
} // namespace

bool IsPilotEnemy(const SPilotObject& object)
{
    return object.team == BAD_TEAM && object.health > 0 && object.shown && !object.warping &&
           object.type >= OBJECT_ENEMY_DRONE && object.type != OBJECT_MOUNTED_PART;
}

bool IsBigShip(const SPilotObject& object)
{
    return object.type >= OBJECT_ENEMY_MOTHERSHIP && object.type <= OBJECT_DISC_BOSS;
}

SPilotTarget CPilotFight::ChooseTarget(const SPilotView& view) const
{
    // Near the station its guns fight too: the enemies that come at it or at the ship
    // are fought there; a big ship far off is hunted only when nothing else is near.
    const CVector2D home = view.hasStation ? view.station.position : view.ship.position;
    SPilotTarget target;
    float bestScore = 1e9f;
    for (const SPilotObject& object : view.objects)
    {
        if (!IsPilotEnemy(object))
            continue;
        const float distance = (object.position - view.ship.position).Length() - object.radius;
        const float fromHome = (object.position - home).Length() - object.radius;
        float score = distance;
        if (IsBigShip(object))
        {
            // A carrier far off is left alone: its escorts come to the station. A barge
            // (what hides the boss), an interdictor (what keeps the station from calling)
            // and the bosses are hunted once nothing else is near.
            const bool hunted = object.config == MINING_CONFIG || object.config == INTERDICTOR_CONFIG ||
                                object.type != OBJECT_ENEMY_MOTHERSHIP;
            if (!hunted && fromHome > HOME_REACH)
                continue;
            score += 600.0f; // its launches and escorts first
        }
        else if (fromHome > HOME_REACH && distance > 400.0f)
            score += 2000.0f; // far from the station and from the ship: let it come
        else if (view.hasStation && (object.position - view.station.position).Length() < STATION_GUARD)
            score -= 150.0f; // at the station: it must not be lost
        if (object.type == OBJECT_ENEMY_DRONE && distance < 600.0f)
        {
            // A drone that comes close blows up on the ship: the soonest one first.
            const float closing = std::max(
                0.5f, (view.ship.velocity - object.velocity).Dot(UnitOf(object.position - view.ship.position)) + 2.0f);
            score = std::min(score, distance / closing * 4.0f) - 200.0f;
        }
        if (score < bestScore)
        {
            bestScore = score;
            target.object = &object;
        }
    }
    if (!target.object)
    {
        // Nothing else left: a carrier far off that never comes keeps the station from
        // calling, so it is hunted too.
        float nearest = 1e9f;
        for (const SPilotObject& object : view.objects)
            if (IsPilotEnemy(object) && IsBigShip(object) && (object.position - view.ship.position).Length() < nearest)
            {
                nearest = (object.position - view.ship.position).Length();
                target.object = &object;
            }
    }
    if (!target.object)
        return target;
    const SPilotObject& chosen = *target.object;
    target.anchored = !IsBigShip(chosen) && view.hasStation;
    target.aim = chosen.position;
    if (IsBigShip(chosen))
    {
        // Its guns first (they shield its parts), then its parts; the core once open.
        float nearest = 1e9f;
        bool any = false;
        for (const SPilotSpot& spot : chosen.spots)
        {
            if (spot.turret && (!spot.armed || !spot.hittable))
                continue;
            const float distance = (spot.position - view.ship.position).Length() + (spot.turret ? 0.0f : 120.0f);
            if (distance < nearest)
            {
                nearest = distance;
                target.aim = spot.position;
                any = true;
            }
        }
        if (chosen.coreOpen && (!any || nearest > BOLT_REACH))
            target.aim = chosen.position;
    }
    return target;
}

CVector2D CPilotFight::Avoid(const SPilotView& view) const
{
    const SPilotObject& ship = view.ship;
    CVector2D push;
    for (const SPilotObject& object : view.objects)
    {
        if (!object.shown || !object.collidable)
            continue;
        const CVector2D away = ship.position - object.position;
        const float distance = away.Length();
        if (distance < 1.0f)
            continue;
        if (IsPilotEnemy(object))
        {
            const float keep = object.type == OBJECT_ENEMY_DRONE ? 170.0f : object.radius + ship.radius + 70.0f;
            if (distance < keep)
                push += UnitOf(away) * (6.0f * (1.0f - distance / keep) + 1.0f);
            // A charged beam lies along the gun's heading.
            for (const SPilotSpot& spot : object.spots)
            {
                if (!spot.beam)
                    continue;
                CVector2D heading;
                heading.SetFromAngle(spot.angle);
                const CVector2D nearest =
                    NearestOnSegment(spot.position, spot.position + heading * BEAM_LENGTH, ship.position);
                const CVector2D off = ship.position - nearest;
                const float gap = off.Length();
                if (gap < BEAM_CLEARANCE)
                    push += (gap > 1.0f ? UnitOf(off) : CVector2D(-heading.y, heading.x)) *
                            (7.0f * (1.0f - gap / BEAM_CLEARANCE) + 1.0f);
            }
        }
        else if (object.type == OBJECT_ASTEROID && (IsRockKind(object.kind) || object.kind == ASTEROID_EXPLOSIVE))
        {
            // A rock on its way into the ship: out of its line, across it.
            const CVector2D relative = ship.velocity - object.velocity;
            const float speedSquared = relative.Dot(relative);
            const float clearance = object.radius + ship.radius + 35.0f;
            if (distance < clearance)
                push += UnitOf(away) * 3.0f;
            else if (speedSquared > 1.0f)
            {
                const float time = -away.Dot(relative) / speedSquared;
                const CVector2D miss = away + relative * time;
                if (time > 0.0f && time < 45.0f && miss.Length() < clearance)
                {
                    const CVector2D side =
                        miss.Length() > 1.0f ? UnitOf(miss) : UnitOf(CVector2D(-relative.y, relative.x));
                    push += side * (object.kind == ASTEROID_EXPLOSIVE ? 8.0f : 5.0f);
                }
            }
        }
    }
    // The edges of the playfield.
    const float edge = 200.0f;
    if (view.worldWidth > 0.0f)
    {
        if (ship.position.x < edge)
            push.x += 3.0f;
        if (ship.position.y < edge)
            push.y += 3.0f;
        if (ship.position.x > view.worldWidth - edge)
            push.x -= 3.0f;
        if (ship.position.y > view.worldWidth - edge)
            push.y -= 3.0f;
    }
    return push;
}

void CPilotFight::Fly(const SPilotView& view, CPilotKeys& keys, CPilotSteer& steer, const SPilotTarget& target) const
{
    const SPilotObject& ship = view.ship;
    const SPilotObject& enemy = *target.object;
    const CVector2D lead = Lead(ship.position, ship.velocity, target.aim, enemy.velocity);
    const CVector2D toAim = target.aim - ship.position;
    const float distance = toAim.Length();
    const float heading = HeadingOf(lead - ship.position);
    // The distance kept: a drone's blast, a fighter's guns, a big ship's turrets.
    float near = 230.0f, far = 400.0f, orbit = 1.5f;
    if (enemy.type == OBJECT_ENEMY_DRONE)
        near = 190.0f, far = 330.0f, orbit = 0.0f;
    else if (IsBigShip(enemy))
    {
        near = std::min(std::max(enemy.gunReach + 30.0f, 250.0f), BOLT_REACH - 60.0f);
        far = near + 50.0f;
        orbit = 3.0f;
    }
    const float middle = (near + far) * 0.5f;
    const CVector2D along = UnitOf(toAim);
    const CVector2D round(-along.y, along.x);
    float radial = 0.0f;
    if (distance < near || distance > far)
        radial = std::clamp((distance - middle) * 0.05f, -TOP_SPEED, TOP_SPEED);
    CVector2D wanted = along * radial + round * orbit;
    if (target.anchored)
    {
        // On the station's leash: the band is kept only within it.
        const CVector2D home = view.station.position - ship.position;
        const float out = home.Length() - LEASH;
        if (out > 0.0f)
        {
            const CVector2D in = UnitOf(home);
            if (wanted.Dot(in) < 0.0f)
                wanted -= in * wanted.Dot(in);
            wanted += in * std::min(out * 0.03f, TOP_SPEED);
        }
    }
    wanted += Avoid(view);
    wanted = Clamp(wanted, TOP_SPEED);

    const CVector2D error = wanted - ship.velocity;
    CVector2D nose;
    nose.SetFromAngle(ship.angle);
    const float sideways = std::fabs(error.x * nose.y - error.y * nose.x);
    const float off = std::fabs(TurnBetween(ship.angle, heading));
    if (sideways > 3.5f && off > 20.0f)
        steer.Drive(keys, ship.velocity, wanted, ship.angle, false);
    else
    {
        steer.Turn(keys, heading);
        steer.Drive(keys, ship.velocity, wanted, ship.angle, true);
    }
    const float leadDistance = (lead - ship.position).Length();
    const float cone = std::max(FIRE_CONE, std::atan2(enemy.radius, std::max(leadDistance, 1.0f)) * 57.3f * 0.6f);
    if (off < cone && leadDistance < BOLT_REACH)
    {
        keys.Hold(PILOT_KEY_FIRE_1);
        // The second group (a missile rack) is kept for the big ships and fighters.
        if (enemy.type != OBJECT_ENEMY_DRONE)
            keys.Hold(PILOT_KEY_FIRE_2);
    }
}

float CPilotFight::RetreatShare(const SPilotView& view) const
{
    int near = 0;
    for (const SPilotObject& object : view.objects)
        if (IsPilotEnemy(object) && (object.position - view.ship.position).Length() < 500.0f)
            near += IsBigShip(object) ? 3 : object.type == OBJECT_ENEMY_DRONE ? 2 : 1;
    return std::min(0.35f + 0.05f * static_cast<float>(std::max(near - 2, 0)), 0.65f);
}

const SPilotObject* CPilotFight::FindBarge(const SPilotView& view) const
{
    for (const SPilotObject& object : view.objects)
        if (IsPilotEnemy(object) && object.type == OBJECT_ENEMY_MOTHERSHIP && object.config == MINING_CONFIG)
            return &object;
    return nullptr;
}
