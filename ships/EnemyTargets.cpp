/*
 * Measures how an enemy at a point stands to the player ship and the station, picks one of them,
 * finds the nearest world edge and does heading arithmetic in degrees. MeasureCandidates looks
 * both objects up through the game's handles on every call, so one missing from the world simply
 * has no object, and the two pickers choose from those two measurements. Headings come out from 0
 * up to below 360, and turns between them from above -180 up to 180.
 */
#include "ships/EnemyTargets.h"

#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <cmath>

namespace
{
// The two measurements; an entry whose object is null was not found in the world.
struct SCandidates
{
    SEnemyTarget ship;
    SEnemyTarget station;
};

SCandidates MeasureCandidates(const CVector2D& point, float margin)
{
    SCandidates found;
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world)
        return found;
    if (CGameObject* ship = world->GetObject(game->GetPlayerShipHandle()))
        found.ship = MeasureTarget(*ship, point, margin);
    if (CGameObject* station = world->GetObject(game->GetStationHandle()))
        found.station = MeasureTarget(*station, point, margin);
    return found;
}
} // namespace

SEnemyTarget MeasureTarget(CGameObject& object, const CVector2D& point, float margin)
{
    SEnemyTarget target;
    target.object = &object;
    // The distance between centres; at zero the direction keeps the struct's default, which avoids
    // a division by zero.
    CVector2D between = object.GetPosition() - point;
    const float centre = std::sqrt(between.x * between.x + between.y * between.y);
    if (centre > 0.0f)
        target.direction = between * (1.0f / centre);
    // The gap to the object's rim less the margin: centre 50, radius 20 and margin 10 give 20. A
    // negative or NaN gap counts as touching and becomes 0.
    target.distance = centre - *object.GetRadius() - margin;
    if (!(target.distance > 0.0f))
        target.distance = 0.0f;
    return target;
}

SEnemyTarget FindClosestTarget(const CVector2D& point, float margin)
{
    // Ties go to the ship; with neither object present the station's empty entry is returned.
    SCandidates found = MeasureCandidates(point, margin);
    if (!found.ship.object)
        return found.station;
    if (found.station.object && found.station.distance < found.ship.distance)
        return found.station;
    return found.ship;
}

SEnemyTarget FindNearerPlayerTarget(const CVector2D& point, float margin)
{
    SCandidates found = MeasureCandidates(point, margin);
    // Only two positive gaps are compared; if either is touching, the ship wins when present. Ship
    // 30 and station 0 give the ship here, where FindClosestTarget gives the station.
    if (found.ship.object && found.station.object && found.ship.distance > 0.0f && found.station.distance > 0.0f)
        return found.station.distance < found.ship.distance ? found.station : found.ship;
    return found.ship.object ? found.ship : found.station;
}

SWorldEdge FindNearestWorldEdge(const CVector2D& point, float worldWidth)
{
    // Vectors from the point straight to each edge of a square world of the given width. One
    // component is always 0, so the sum of absolute values is the exact length, and the first of
    // equal ones wins.
    const CVector2D edges[4] = {
        CVector2D(0.0f, -point.y),             // top
        CVector2D(0.0f, worldWidth - point.y), // bottom
        CVector2D(-point.x, 0.0f),             // left
        CVector2D(worldWidth - point.x, 0.0f), // right
    };
    SWorldEdge nearest;
    for (int i = 0; i < 4; ++i)
    {
        const float length = std::fabs(edges[i].x) + std::fabs(edges[i].y);
        if (i == 0 || length < nearest.length)
        {
            nearest.vector = edges[i];
            nearest.length = length;
        }
    }
    return nearest;
}

float HeadingOf(const CVector2D& vector)
{
    if (vector.x == 0.0f && vector.y == 0.0f)
        return 0.0f;
    // atan2 gives radians in -π..π; converted and wrapped, the vector (0,-1) comes out as 270.
    return WrapDegrees(std::atan2(vector.y, vector.x) * (180.0f / 3.14159265f));
}

float TurnBetween(float from, float to)
{
    // The signed shortest turn: from 350 to 10, fmod gives -340, and adding 360 gives 20.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn <= -180.0f)
        turn += 360.0f;
    return turn;
}

float WrapDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    // -30 becomes 330; a tiny negative whose sum rounds up to 360 is turned into 0, so the result
    // stays below 360.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
