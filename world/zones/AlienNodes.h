#pragma once
// What a zone's alien nodes hold: the alien station placed at each node, and the
// component kinds whose research the zone's alien reward enables (zone 0 for the
// friendly aliens brought home, zones 1 to 3 for gems paid, zone 4 at every visit).

#include <cstdint>

constexpr int32_t ALIEN_REWARD_KINDS_MAX = 2;

// The asteroid kind placed at the zone's first alien node, or at zone 0's second.
int32_t GetAlienStationKind(int32_t zone, bool secondNode);
// The research kinds enabled by the zone's reward, into `kinds`; gives their count.
int GetAlienRewardKinds(int32_t zone, int32_t (&kinds)[ALIEN_REWARD_KINDS_MAX]);
