/*
 * Keeps the chats' flags in one bool array per group and copies them to and from a save's director
 * block. Get and Set reach a group's array by number and ignore any number outside it; a front-end
 * chat's number picks the first of its two bytes. WriteTo and ReadFrom move only the saved subset,
 * with each index mapped the same way in both, so the two must change together.
 */
#include "frontend/director/ChatFlags.h"

#include "world/links/DirectorLink.h"

namespace
{
// The flight-chat bytes a save keeps, in the block's order.
constexpr int SAVED_FLIGHT[13] = {1, 3, 5, 7, 9, 11, 12, 13, 14, 15, 16, 18, 17};
constexpr int SAVED_ALIEN_VISITS = 9;
constexpr int SAVED_BOSS = 10;

// Bounds check against the array's length, taken from its type; the array's contents are not read.
template <size_t N>
bool IsInside(int flag, const bool (&)[N])
{
    return flag >= 0 && static_cast<size_t>(flag) < N;
}
} // namespace

bool SChatFlags::Get(int group, int flag) const
{
    switch (group)
    {
    case DIRECTOR_FLIGHT_CHAT:
        return IsInside(flag, flight) && flight[flag];
    case DIRECTOR_VISIT_CHAT:
        return IsInside(flag, visit) && visit[flag];
    case DIRECTOR_BOSS_CHAT:
        return IsInside(flag, boss) && boss[flag];
    case DIRECTOR_FRONT_END_CHAT:
        // Chat n's trigger sits at byte 2n and its shown flag at 2n+1; with 20 bytes, n runs 0 to
        // 9.
        return flag >= 0 && flag < FRONT_END_BYTES / 2 && frontEnd[flag * 2];
    default:
        return false;
    }
}

void SChatFlags::Set(int group, int flag, bool value)
{
    switch (group)
    {
    case DIRECTOR_FLIGHT_CHAT:
        if (IsInside(flag, flight))
            flight[flag] = value;
        return;
    case DIRECTOR_VISIT_CHAT:
        if (IsInside(flag, visit))
            visit[flag] = value;
        return;
    case DIRECTOR_BOSS_CHAT:
        if (IsInside(flag, boss))
            boss[flag] = value;
        return;
    case DIRECTOR_FRONT_END_CHAT:
        if (flag >= 0 && flag < FRONT_END_BYTES / 2)
            frontEnd[flag * 2] = value;
        return;
    default:
        return;
    }
}

void SChatFlags::ClearZoneFlags()
{
    flight[FLIGHT_DANGER_WORM] = false;
    flight[FLIGHT_WORM] = false;
    visit[VISIT_WRECK_POD] = false;
    boss[BOSS_MINING_CLEAR] = false;
}

void SChatFlags::WriteTo(SDirectorBlock& block) const
{
    // Visit flags from VISIT_CHAT30 onward fill block slots 0 to 8, then chat 63's flag goes to
    // slot 9.
    for (int i = 0; i < SAVED_ALIEN_VISITS; ++i)
        block.visit[i] = visit[VISIT_CHAT30 + i];
    block.visit[SAVED_ALIEN_VISITS] = visit[VISIT_CHAT63];
    for (int i = 0; i < SAVED_BOSS; ++i)
        block.boss[i] = boss[BOSS_CHAT39 + i];
    for (int i = 0; i < FRONT_END_BYTES; ++i)
        block.frontEnd[i] = frontEnd[i];
    block.lastArrivalZone = lastArrivalZone;
    // Block slot i takes flight byte SAVED_FLIGHT[i]; for example, slot 11 holds byte 18 and slot
    // 12 holds byte 17.
    for (int i = 0; i < 13; ++i)
        block.flight[i] = flight[SAVED_FLIGHT[i]];
    block.lastZone28 = lastZone28;
    block.lastZone60 = lastZone60;
    block.flight28 = flight[FLIGHT_CHAT59];
    block.flight31 = flight[FLIGHT_CHAT62];
}

void SChatFlags::ReadFrom(const SDirectorBlock& block)
{
    *this = SChatFlags();
    for (int i = 0; i < SAVED_ALIEN_VISITS; ++i)
        visit[VISIT_CHAT30 + i] = block.visit[i] != 0;
    visit[VISIT_CHAT63] = block.visit[SAVED_ALIEN_VISITS] != 0;
    for (int i = 0; i < SAVED_BOSS; ++i)
        boss[BOSS_CHAT39 + i] = block.boss[i] != 0;
    for (int i = 0; i < FRONT_END_BYTES; ++i)
        frontEnd[i] = block.frontEnd[i] != 0;
    lastArrivalZone = block.lastArrivalZone;
    for (int i = 0; i < 13; ++i)
        flight[SAVED_FLIGHT[i]] = block.flight[i] != 0;
    lastZone28 = block.lastZone28;
    lastZone60 = block.lastZone60;
    flight[FLIGHT_CHAT59] = block.flight28 != 0;
    flight[FLIGHT_CHAT62] = block.flight31 != 0;
}
