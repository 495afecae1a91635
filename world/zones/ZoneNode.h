#pragma once
// The state of one node of a zone map: the node record with its asteroid map, its
// parked groups of enemies and its mining timer (the node kinds and the zone's flags
// are in world/links/ZoneKinds.h). The zone's node state (world/zones/ZoneNodeState.h) holds one record per node and
// the zone manager answers for the current one through CZoneLink (world/links/ZoneLink.h).

#include "world/asteroids/AsteroidMap.h"
#include "world/links/ZoneKinds.h"
#include "world/zones/ParkedGroup.h"

#include <cstdint>

// The node's asteroids (SAsteroidMap) and what the zones keep of it besides.
struct SZoneNode : SAsteroidMap
{
    uint32_t miningTimer = 0;                   // zone-clock ms
    SParkedGroup parked[ZONE_NODE_GROUP_SLOTS]; // slots not in use hold no group
    bool miningMarker = false;                  // a mining group works the node
    bool visited = false;

    int32_t CountGroups() const;
    // The first slot without a group, or -1.
    int32_t FindFreeSlot() const;
};
