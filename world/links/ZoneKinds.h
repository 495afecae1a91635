#pragma once
// The kinds of a zone's nodes and the flags a zone keeps, as the zone link
// (ZoneLink.h) answers for them and the zones' own records hold them.

#include <cstdint>

enum EZoneNodeKind : int32_t
{
    ZONE_NODE_NORMAL = 0,
    ZONE_NODE_TRANSFER = 1,
    ZONE_NODE_DANGER = 2,
    ZONE_NODE_BOSS = 4,
    ZONE_NODE_DANGER_1 = 5,
    ZONE_NODE_DANGER_2 = 6,
    ZONE_NODE_ALIEN_1 = 7,
    ZONE_NODE_ALIEN_2 = 8,
};

// Zone 0's start node.
constexpr int32_t ZONE_START_NODE = 13;

// Kinds 2, 5 and 6: the danger nodes, whose fields are transient and fiercer.
inline bool IsDangerousNodeKind(int32_t kind)
{
    return kind == ZONE_NODE_DANGER || kind == ZONE_NODE_DANGER_1 || kind == ZONE_NODE_DANGER_2;
}

// The flags of a zone's node state, in the order the state keeps them.
enum EZoneFlag : int32_t
{
    ZONE_FLAG_BOSS_BEATEN = 0,
    ZONE_FLAG_NODE_PROCESSING = 1,
    ZONE_FLAG_ROCKS_PRESENT = 2, // some node has medium or large rocks
    ZONE_FLAG_CREW_RELEASED = 3,
    ZONE_FLAG_CREW_SITE_DESTROYED = 4,
    ZONE_FLAG_BOSS_NODE_SHOWN = 5,
    ZONE_FLAG_ALIEN_NODE_1_SHOWN = 6,
    ZONE_FLAG_ALIEN_NODE_2_SHOWN = 7,
    ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED = 8,
    // The two kinds of special cargo a wreck pod carries, once delivered to the
    // station in this zone.
    ZONE_FLAG_SPECIAL_CARGO_1 = 9,
    ZONE_FLAG_SPECIAL_CARGO_2 = 10,
    ZONE_FLAG_COUNT = 11,
};
