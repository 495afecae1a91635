/*
 * Converts between kind numbers and the "type" names of asteroid definitions through one table
 * indexed by kind.
 */
#include "world/asteroids/AsteroidKinds.h"

#include <strings.h>

namespace
{
// Names follow EAsteroidKind order: a name's index is its kind number.
const char* const kNames[ASTEROID_KIND_COUNT] = {
    "small",
    "medium",
    "large",
    "normalGem",
    "normalGemLarge",
    "rareGem",
    "rareGemLarge",
    "veryRareGem",
    "veryRareGemLarge",
    "explosive",
    "crewSite",
    "crewMan",
    "wreckPod",
    "drivePod",
    "friendlyAlienStation",
    "brokenAlienStation",
    "friendlyAlien",
    "equipmentPod",
};
} // namespace

int32_t AsteroidKindFromName(const char* name)
{
    if (!name)
        return -1;
    // The search is linear and ignores letter case, so "SMALL" gives kind 0.
    for (int32_t kind = 0; kind < ASTEROID_KIND_COUNT; ++kind)
        if (strcasecmp(name, kNames[kind]) == 0)
            return kind;
    return -1;
}

const char* AsteroidKindName(int32_t kind)
{
    return kind >= 0 && kind < ASTEROID_KIND_COUNT ? kNames[kind] : "";
}
