/*
 * Target encoding, icon frames, view placement, reach tests, zone unlocking, group icon scale,
 * directional and click choice, marker stepping and explored share, all worked out from arguments
 * and constants. No function keeps state between calls, so the map's update code may call them in
 * any order. The two choosers walk candidate lists in the order given, so earlier entries win ties
 * and, for the direction choice, can block later ones.
 */
#include "world/zones/GalaxyMapRules.h"

#include "world/zones/ZoneNode.h"

#include <algorithm>
#include <cmath>

namespace
{
// Zone 0 encodes from 256, so every cross-zone target lies above the range of plain node indices.
constexpr int32_t ZONE_TARGET_BASE = 256;
constexpr float START_ANGLE = 90.0f;
// Large enough that the first candidate inside 90 degrees always beats it.
constexpr float START_DISTANCE = 9999999.0f;
constexpr double RAD_TO_DEG = 57.29577951308232;

float Distance(const CVector2D& a, const CVector2D& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

int32_t EncodeZoneTarget(int32_t zone, int32_t node)
{
    // Example: zone 2, node 7 gives 256 x 3 + 7 = 775; a node above 255 keeps only its low byte,
    // so node 300 becomes 44.
    return ZONE_TARGET_BASE * (zone + 1) + (node & 0xFF);
}

void DecodeTarget(int32_t target, int32_t currentZone, int32_t& zone, int32_t& node)
{
    if (target < ZONE_TARGET_BASE)
    {
        zone = currentZone;
        node = target;
        return;
    }
    // Tracing 775: 775 >> 8 is 3, minus 1 gives zone 2, and 775 & 0xFF gives node 7.
    zone = ((target >> 8) & 0xFF) - 1;
    node = target & 0xFF;
}

int GetNodeIconFrame(int32_t kind)
{
    switch (kind)
    {
    case ZONE_NODE_TRANSFER:
        return 2;
    case ZONE_NODE_DANGER:
    case ZONE_NODE_DANGER_1:
    case ZONE_NODE_DANGER_2:
        return 6;
    case ZONE_NODE_BOSS:
        return 5;
    case ZONE_NODE_ALIEN_1:
    case ZONE_NODE_ALIEN_2:
        return 7;
    default:
        return 1;
    }
}

CVector2D GetZoneViewPosition(const CVector2D& mapPosition, const CVector2D& normalBgndPos)
{
    return mapPosition + normalBgndPos;
}

CVector2D GetGalaxyViewPosition(const CVector2D& mapPosition, const CVector2D& hyperBgndPos)
{
    return mapPosition * 0.5f + hyperBgndPos;
}

float GetZoneReach(int32_t zone)
{
    // Example: zone 3 reaches 50 + 5 x 3 = 65 map units.
    return MAP_ZONE_REACH + MAP_ZONE_REACH_STEP * static_cast<float>(zone);
}

bool IsWithinReach(const CVector2D& from, const CVector2D& to, float reach)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    // Squared lengths are compared, so no square root is taken.
    return dx * dx + dy * dy <= reach * reach;
}

bool IsZoneUnlocked(int32_t zone, const bool bossBeaten[MAP_MAX_ZONES])
{
    switch (zone)
    {
    case 0:
        return true;
    case 1:
    case 2:
        return bossBeaten[0];
    case 3:
        return bossBeaten[1] || bossBeaten[2];
    case 4:
        return bossBeaten[1] && bossBeaten[2] && bossBeaten[3];
    default:
        return false;
    }
}

float GetGroupIconScale(float mass)
{
    // The factor is about 1/150: mass 15 gives 0.1 + 0.4 = 0.5 and mass 165 gives 1.5, so lighter
    // groups stay at 0.5 and heavier ones at 1.5.
    return std::min(1.5f, std::max(0.5f, mass * 0.006666667f + 0.4f));
}

CVector2D GetDirectionVector(int direction)
{
    switch (direction)
    {
    case MAP_LEFT:
        return CVector2D(-1.0f, 0.0f);
    case MAP_RIGHT:
        return CVector2D(1.0f, 0.0f);
    case MAP_UP:
        return CVector2D(0.0f, -1.0f);
    case MAP_DOWN:
        return CVector2D(0.0f, 1.0f);
    default:
        // A zero vector makes every dot product 0 and every angle 90, which never beats the
        // starting 90, so an unknown direction chooses nothing.
        return CVector2D();
    }
}

int32_t ChooseByDirection(const CVector2D& from, int direction, const std::vector<SMapCandidate>& candidates)
{
    const CVector2D along = GetDirectionVector(direction);
    float bestAngle = START_ANGLE;
    float bestDistance = START_DISTANCE;
    int32_t chosen = MAP_NO_TARGET;
    for (const SMapCandidate& candidate : candidates)
    {
        const float distance = Distance(from, candidate.position);
        // Skipping here also keeps the division below from dividing by zero.
        if (distance <= 0.0f)
            continue;
        const CVector2D unit((candidate.position.x - from.x) / distance, (candidate.position.y - from.y) / distance);
        // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos
        // gives NaN.
        const double dot = std::clamp(static_cast<double>(unit.Dot(along)), -1.0, 1.0);
        const float angle = static_cast<float>(std::acos(dot) * RAD_TO_DEG);
        // Both must improve. From (0,0) going right, with B at (5,5) listed before A at (10,0): B
        // is taken at 45 degrees and 7.07, then A's 0 degrees beats 45 but its 10 does not beat
        // 7.07, so B stays.
        if (angle < bestAngle && distance < bestDistance)
        {
            bestAngle = angle;
            bestDistance = distance;
            chosen = candidate.target;
        }
    }
    return chosen;
}

int32_t FindClickedTarget(const CVector2D& pointer, const std::vector<SMapCandidate>& candidates)
{
    for (const SMapCandidate& candidate : candidates)
    {
        const float dx = candidate.position.x - pointer.x, dy = candidate.position.y - pointer.y;
        if (dx * dx + dy * dy < MAP_CLICK_RADIUS * MAP_CLICK_RADIUS)
            return candidate.target;
    }
    return MAP_NO_TARGET;
}

bool StepMarker(CVector2D& position, const CVector2D& goal, uint32_t elapsedMs)
{
    const float remaining = Distance(position, goal);
    const float step = MAP_JUMP_SPEED * static_cast<float>(elapsedMs);
    // Also ends a jump whose goal is its start: remaining 0 is met by any step, and no division by
    // zero follows.
    if (step >= remaining)
    {
        position = goal;
        return true;
    }
    // Example: from (0,0) toward (100,0) with elapsedMs 400, the step is 10 and the marker stands
    // at (10,0).
    position.x += (goal.x - position.x) / remaining * step;
    position.y += (goal.y - position.y) / remaining * step;
    return false;
}

int32_t GetExploredPercent(int32_t visited, int32_t nodes)
{
    if (nodes <= 0)
        return 0;
    // The 64-bit product keeps visited x 100 from overflowing; the division truncates, so 1 of 3
    // gives 33.
    return static_cast<int32_t>(static_cast<int64_t>(visited) * 100 / nodes);
}
