#include "world/zones/AlienNodes.h"

#include "world/asteroids/AsteroidKinds.h"

namespace
{
constexpr int32_t ALIEN_LAST_ZONE = 4;
// SHIELD; PINBEAM; DRONE; BOMB and its ammunition; LASER.
constexpr int32_t ALIEN_REWARDS[][ALIEN_REWARD_KINDS_MAX] = {{9, -1}, {14, -1}, {12, -1}, {10, 16}, {13, -1}};
} // namespace

int32_t GetAlienStationKind(int32_t zone, bool secondNode)
{
    // The last zone's and the second node's stations are broken ones.
    return zone == ALIEN_LAST_ZONE || (zone == 0 && secondNode) ? ASTEROID_BROKEN_ALIEN_STATION
                                                                : ASTEROID_FRIENDLY_ALIEN_STATION;
}

int GetAlienRewardKinds(int32_t zone, int32_t (&kinds)[ALIEN_REWARD_KINDS_MAX])
{
    int count = 0;
    if (zone < 0 || zone > ALIEN_LAST_ZONE)
        return count;
    for (int32_t kind : ALIEN_REWARDS[zone])
        if (kind >= 0)
            kinds[count++] = kind;
    return count;
}
