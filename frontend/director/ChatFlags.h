#pragma once
// The chats' flags: by group (EDirectorFlagGroup), the triggers other parts raise and
// the chats already shown, and the zones in which three chats last came. Most of them
// go into the director's block of a save (DirectorBlock.h), in the block's own order.

#include "frontend/saves/DirectorBlock.h"
#include "world/links/DirectorLink.h"

#include <cstdint>

// The groups' flags, the world's (DirectorLink.h) and the director's own.
// Flight-chat bytes (the triggers other parts raise, the chats' shown flags).
enum EFlightChat : int
{
    FLIGHT_MINELAYER = PRESENCE_MINELAYER, // trigger; +1 chat 21 shown, and so on to spiral
    FLIGHT_MINING = PRESENCE_MINING,       // trigger; 11 chat 26 shown (zone 0)
    FLIGHT_CHAT27_ZONE1 = 12,              // to 15: chat 27 shown in zones 1 to 4
    FLIGHT_CHAT56 = 16,
    FLIGHT_CHAT57 = 17,
    FLIGHT_CHAT58 = 18,
    FLIGHT_CHAT59 = 28,
    FLIGHT_DANGER_WORM = DIRECTOR_DANGER_WORM_FLAG,
    FLIGHT_WORM = DIRECTOR_WORM_FLAG,
    FLIGHT_CHAT62 = 31,
    FLIGHT_BYTES = 32,
};
enum EVisitChat : int
{
    VISIT_WRECK_POD = DIRECTOR_WRECK_POD_FLAG,
    VISIT_CHAT30 = DIRECTOR_ALIEN_CHAT_FLAG_FIRST, // to 9: chats 30 to 38
    VISIT_AMBUSH = 10,
    VISIT_CHAT63 = 11,
    VISIT_BYTES = 12,
};
enum EBossChat : int
{
    BOSS_MINING_CLEAR = DIRECTOR_MINING_CLEAR_FLAG,
    BOSS_POD_DELIVERED = DIRECTOR_POD_DELIVERED_FLAG,
    BOSS_DRIVE_POD = DIRECTOR_DRIVE_POD_FLAG,
    BOSS_CHAT39 = 3,                  // to 7: chats 39 to 43 (zones 0 to 4)
    BOSS_GO = DIRECTOR_BOSS_GO_FIRST, // to 12: the bosses' go flags, chats 44 to 48
    BOSS_BYTES = 13,
};
// Two bytes a front-end chat: its trigger, then its shown flag.
constexpr int FRONT_END_BYTES = 20;

struct SChatFlags
{
    bool flight[FLIGHT_BYTES] = {};
    bool visit[VISIT_BYTES] = {};
    bool boss[BOSS_BYTES] = {};
    bool frontEnd[FRONT_END_BYTES] = {};
    int32_t lastZone28 = -1;
    int32_t lastZone60 = -1;
    int32_t lastArrivalZone = -1;

    // By group and number (a front-end chat by its chat number: its trigger); false,
    // and nothing set, outside the group.
    bool Get(int group, int flag) const;
    void Set(int group, int flag, bool value);
    // A new zone: its worms, its wreck pod and its mining mothership are to come.
    void ClearZoneFlags();
    // The flags' fields of a save's block, and back (the rest start afresh).
    void WriteTo(SDirectorBlock& block) const;
    void ReadFrom(const SDirectorBlock& block);
};
