/*
 * Checks the campaign's saved block byte by byte. MakeCampaign puts a value in every part of the
 * state and WriteBlock saves it to a memory file; the tests then read fields at the fixed offsets
 * below, reload the bytes and rewrite them. OlderBlock derives the untagged and "V14" forms from
 * the newest bytes by erasing what those forms lack, so the offsets must match the writer's layout
 * exactly. The damage tests spoil one field at a time, or cut the block short, and expect the read
 * to fail with a reason and leave the campaign's state as it was.
 */
#include "frontend/campaign/Campaign.h"

#include "frontend/campaign/CampaignBlock.h"
#include "tests/frontend/files/StreamBytes.h"
#include "utility/source/QelMemoryFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Where the fields of a block in its newest form lie (the block's own layout).
constexpr size_t GEMS_AT = 8;
// The first 8 bytes are the value 4 and a four-byte tag. The three gem stocks follow at 8, 12 and
// 16, which puts the crew at 20.
constexpr size_t CREW_AT = 20;
// The crew and the field after it take 8 bytes, so the current ship sits 8 past CREW_AT.
constexpr size_t CURRENT_SHIP_AT = 28;
// Five ship states fit before the station: 32 + 5 × 12 = 92. Ship state 4 therefore starts at
// SHIPS_AT + 48.
constexpr size_t SHIPS_AT = 32; // 12 bytes a ship state
// Two 32-bit station values; the level is the one read at STATION_AT + 4.
constexpr size_t STATION_AT = 92;
// Each mount is a 32-bit definition, a fitted byte and a weapon byte. 100 + 5 × 6 = 130 gives five
// mounts.
constexpr size_t MOUNTS_AT = 100;    // 6 bytes a mount
// Each record holds definition, kind and count as 32-bit values, then a used byte; 130 + 13 × 75 =
// 1105.
constexpr size_t STORE_AT = 130;     // 13 bytes a record
constexpr size_t RESEARCH_AT = 1105; // 81 bytes a record
// Stage, limit, an enabled byte, then six costs of three floats: 4 + 4 + 1 + 72 = 81. Nineteen
// records run from 1105 to 2644.
constexpr size_t RESEARCH_RECORD = 81;
// The slot is 4029 bytes. A history count comes first, then 4000 bytes of 16-byte entries (a time
// and three paid floats), the remaining cost at 4004, crew, kind and start at 4016, 4020 and 4024,
// and a paused byte at 4028.
constexpr size_t LAB_AT = 2644;   // the research slot
// The manufacturing slot adds a definition and a unit count after the kind. Its start is at 4032,
// its paused byte at 4036, and its 4037 bytes end at 10710.
constexpr size_t WORKS_AT = 6673; // the manufacturing slot
constexpr size_t PILOT_AT = 10710;

// A campaign with a value in every part of its block.
CCampaign* MakeCampaign(CCampaign& campaign)
{
    // New-game research comes first, so every research record holds its table values before the
    // fields below are set.
    campaign.SetNewGameResearch();
    SCampaignState& state = campaign.GetState();
    state.gems.count[GEM_NORMAL] = 25;
    state.gems.count[GEM_RARE] = 12;
    state.gems.count[GEM_VERY_RARE] = 6;
    state.crew = 7;
    state.friendlyAliens = 1;
    state.currentShip = 3;
    for (int i = 0; i < CAMPAIGN_SHIP_SLOTS; ++i)
    {
        state.ships[i].storedHealth = 100 + i;
        state.ships[i].kills = i;
        state.ships[i].flightTime = 1000u * i;
    }
    state.stationLimit = 2000;
    state.stationLevel = 1500;
    // Fitted but not a weapon, so mount 1's written weapon byte is 0 and the older forms' default
    // shows against it.
    state.mounts[1] = SMountRecord{4, true, false};
    // Two adds of the same shield key make one record with count 2; the bomb takes the record
    // below it.
    campaign.AddStoredItem(COMPONENT_SHIELD, 2);
    campaign.AddStoredItem(COMPONENT_SHIELD, 2);
    campaign.AddStoredItem(COMPONENT_BOMB, 1);
    SWorkSlot& lab = state.researchSlot;
    lab.kind = COMPONENT_ENGINE;
    lab.rate = 3;
    lab.startTime = 40000;
    // Two history entries, so the running research meets the reader's demand that a started slot
    // has history.
    lab.historyCount = 2;
    lab.history[0].time = 40000;
    lab.history[1] = SHistoryEntry{50000, SCostVector{{1.0f, 0.0f, 2.0f}}};
    lab.remaining = SCostVector{{24.0f, 7.0f, 1.0f}};
    SWorkSlot& works = state.manufactureSlot;
    works.kind = COMPONENT_GENERATOR;
    works.definition = 1;
    works.units = 3;
    works.rate = 2;
    works.stalled = true;
    works.startTime = 45000;
    works.historyCount = 1;
    works.history[0].time = 45000;
    state.pilot.score = 4321;
    state.pilot.SetName("ALPHA");
    state.pilot.difficulty = 2;
    // Returning the pointer lets a test write WriteBlock(*MakeCampaign(campaign)) in one
    // expression.
    return &campaign;
}

std::vector<uint8_t> WriteBlock(CCampaign& campaign)
{
    CQelMemoryFile file;
    // EXPECT is used, not ASSERT, because a fatal gtest assertion cannot sit in a function that
    // returns a value. A failed write is recorded and the bytes so far are still returned.
    EXPECT_TRUE(campaign.Write(file));
    return file.GetBytes();
}

bool ReadBlock(CCampaign& campaign, const std::vector<uint8_t>& bytes, std::string* why = nullptr)
{
    CQelMemoryFile file(bytes);
    std::string reason;
    // The reason is copied out only when the caller asked for it; tests that check only failure
    // pass no string.
    const bool ok = campaign.Read(file, reason);
    if (why)
        *why = reason;
    return ok;
}

void Erase(std::vector<uint8_t>& bytes, size_t at, size_t count)
{
    bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count));
}

void StoreFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits;
    // memcpy carries the float's bit pattern into an integer, so StoreU32 can store it like any
    // 32-bit field.
    std::memcpy(&bits, &value, sizeof(bits));
    StoreU32(bytes, at, bits);
}

// The block in an older form: without its tag or with "V14", without the mounts' weapon
// flags, and with fewer research records.
std::vector<uint8_t> OlderBlock(const std::vector<uint8_t>& newest, int records, bool v14Tag)
{
    std::vector<uint8_t> bytes = newest;
    // Keeping the first `records` of the COMPONENT_KIND_COUNT records drops the rest; for example,
    // 18 drops the last one. This erase comes first because it lies furthest on, so it moves none
    // of the offsets the later erases use.
    Erase(bytes, RESEARCH_AT + RESEARCH_RECORD * records, RESEARCH_RECORD * (COMPONENT_KIND_COUNT - records));
    // Mounts are cut from the last one back, so erasing one weapon byte does not shift the mounts
    // still to be cut. MOUNTS_AT + 6 × mount + 5 is each mount's weapon byte.
    for (int mount = CAMPAIGN_MOUNTS - 1; mount >= 0; --mount)
        Erase(bytes, MOUNTS_AT + 6 * mount + 5, 1);
    // The four bytes copied from "V14" include its terminator and replace the whole tag. The
    // untagged form drops the 4 and the tag together.
    if (v14Tag)
        std::memcpy(&bytes[4], "V14", 4);
    else
        Erase(bytes, 0, 8);
    return bytes;
}
} // namespace

TEST(CampaignBlock, LaysOutItsFieldsInOrder)
{
    CCampaign campaign;
    const std::vector<uint8_t> bytes = WriteBlock(*MakeCampaign(campaign));
    EXPECT_EQ(bytes.size(), PILOT_AT + 183); // the pilot record with the name "ALPHA"
    // The block opens with the value 4, then the tag "V4e" with its terminator.
    EXPECT_EQ(LoadU32(bytes, 0), 4u);
    EXPECT_EQ(std::memcmp(&bytes[4], "V4e", 4), 0);
    // GEMS_AT + 4 is the second stock, the rare gems.
    EXPECT_EQ(LoadS32(bytes, GEMS_AT + 4), 12);
    EXPECT_EQ(LoadS32(bytes, CREW_AT), 7);
    EXPECT_EQ(LoadS32(bytes, CURRENT_SHIP_AT), 3);
    // Ship state 4: stored health, kills, flight time.
    EXPECT_EQ(LoadS32(bytes, SHIPS_AT + 48), 104);
    EXPECT_EQ(LoadS32(bytes, SHIPS_AT + 52), 4);
    EXPECT_EQ(LoadU32(bytes, SHIPS_AT + 56), 4000u);
    EXPECT_EQ(LoadS32(bytes, STATION_AT + 4), 1500);
    // Mount 1: definition, fitted, weapon.
    EXPECT_EQ(LoadU32(bytes, MOUNTS_AT + 6), 4u);
    EXPECT_EQ(bytes[MOUNTS_AT + 10], 1);
    EXPECT_EQ(bytes[MOUNTS_AT + 11], 0);
    // The store fills from its last record: definition before kind.
    const size_t last = STORE_AT + 13 * (CAMPAIGN_STORE_SIZE - 1);
    EXPECT_EQ(LoadU32(bytes, last), 2u);
    EXPECT_EQ(LoadU32(bytes, last + 4), static_cast<uint32_t>(COMPONENT_SHIELD));
    EXPECT_EQ(LoadU32(bytes, last + 8), 2u);
    EXPECT_EQ(bytes[last + 12], 1);
    // HULL's research: stage 3, limit 4, enabled, then its fifth cost (200, 100, 60).
    const size_t hull = RESEARCH_AT + RESEARCH_RECORD * COMPONENT_HULL;
    EXPECT_EQ(LoadS32(bytes, hull), 3);
    EXPECT_EQ(LoadS32(bytes, hull + 4), 4);
    EXPECT_EQ(bytes[hull + 8], 1);
    // Adding 12 × 4 skips costs 0 to 3 to reach the fifth cost, and + 4 picks its second gem, 100.
    EXPECT_EQ(LoadF32(bytes, hull + 9 + 12 * 4 + 4), 100.0f);
    // The research slot: count, the history (time, paid), remaining, crew, kind, start.
    EXPECT_EQ(LoadS32(bytes, LAB_AT), 2);
    // LAB_AT + 4 skips the count and + 16 skips one entry, so this is history[1]'s time; + 12 on
    // the next line is its third paid float, 2.
    EXPECT_EQ(LoadU32(bytes, LAB_AT + 4 + 16), 50000u);
    EXPECT_EQ(LoadF32(bytes, LAB_AT + 4 + 16 + 12), 2.0f);
    // The remaining cost starts at 4004, and + 8 is its third gem, 1.
    EXPECT_EQ(LoadF32(bytes, LAB_AT + 4004 + 8), 1.0f);
    EXPECT_EQ(LoadS32(bytes, LAB_AT + 4016), 3);
    EXPECT_EQ(LoadS32(bytes, LAB_AT + 4020), COMPONENT_ENGINE);
    EXPECT_EQ(LoadU32(bytes, LAB_AT + 4024), 40000u);
    // The manufacturing slot: ... crew, kind, definition, units, start, paused.
    EXPECT_EQ(LoadS32(bytes, WORKS_AT + 4016), 2);
    EXPECT_EQ(LoadS32(bytes, WORKS_AT + 4024), 1);
    EXPECT_EQ(LoadS32(bytes, WORKS_AT + 4028), 3);
    EXPECT_EQ(bytes[WORKS_AT + 4036], 1);
    // The score 4321 lies 64 bytes into the pilot record.
    EXPECT_EQ(LoadU32(bytes, PILOT_AT + 64), 4321u);
}

TEST(CampaignBlock, ReadBackWritesTheSameBytes)
{
    CCampaign campaign;
    const std::vector<uint8_t> bytes = WriteBlock(*MakeCampaign(campaign));
    CCampaign loaded;
    // Ship states 5 to 7 and the energy are not in a save: they keep their values.
    loaded.GetState().ships[6].kills = 77;
    loaded.GetState().ships[1].energy = 12.5f;
    std::string why;
    ASSERT_TRUE(ReadBlock(loaded, bytes, &why)) << why;
    // A byte-for-byte equal rewrite shows every written field was read back into its place.
    EXPECT_EQ(WriteBlock(loaded), bytes);
    EXPECT_EQ(loaded.GetState().ships[6].kills, 77);
    EXPECT_EQ(loaded.GetState().ships[1].energy, 12.5f);
    EXPECT_EQ(loaded.GetState().ships[4].kills, 4);
    EXPECT_STREQ(loaded.GetPilot().name, "ALPHA");
}

TEST(CampaignBlock, OlderFormsReadWithTheirDefaults)
{
    CCampaign campaign;
    MakeCampaign(campaign);
    // Values the older forms cannot hold, to see the defaults come back.
    SCampaignState& made = campaign.GetState();
    // With 18 records the station vacuum's stage falls back to 1 while the cargo's 3 is read. With
    // 17, both fall back to 1, so the cargo's record lies 18th and the station vacuum's 19th.
    made.research[COMPONENT_STATION_VAC].stage = 4;
    made.research[COMPONENT_CARGO].stage = 3;
    made.research[COMPONENT_GRAVITY_BEAM].limit = 5;
    const std::vector<uint8_t> newest = WriteBlock(campaign);

    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool mountWeaponRead;
        int32_t cargoStage;
        int32_t vacuumStage;
    };
    const SCase cases[] = {
        {"V4e", newest, true, 3, 4},
        {"V14: 18 records", OlderBlock(newest, 18, true), false, 3, 1},
        {"untagged: 17 records", OlderBlock(newest, 17, false), false, 1, 1},
    };
    for (const SCase& c : cases)
    {
        CCampaign loaded;
        std::string why;
        ASSERT_TRUE(ReadBlock(loaded, c.bytes, &why)) << c.what << ": " << why;
        const SCampaignState& state = loaded.GetState();
        // Mount 1 was written with weapon false. Forms without the weapon byte leave it at its
        // default, true, so it reads true exactly when the byte was not read.
        EXPECT_EQ(state.mounts[1].weapon, !c.mountWeaponRead) << c.what;
        EXPECT_TRUE(state.mounts[0].weapon) << c.what;
        EXPECT_EQ(state.mounts[1].definition, 4u) << c.what;
        EXPECT_EQ(state.research[COMPONENT_CARGO].stage, c.cargoStage) << c.what;
        EXPECT_EQ(state.research[COMPONENT_STATION_VAC].stage, c.vacuumStage) << c.what;
        // A defaulted station vacuum record also brings back its table limit and costs, such as 8
        // very rare gems for stage 1.
        if (c.vacuumStage == 1)
        {
            EXPECT_EQ(state.research[COMPONENT_STATION_VAC].limit, 1) << c.what;
            EXPECT_EQ(state.research[COMPONENT_STATION_VAC].cost[1].gems[GEM_VERY_RARE], 8.0f) << c.what;
        }
        // The gravity beam's limit and third cost are set whatever the file says.
        EXPECT_EQ(state.research[COMPONENT_GRAVITY_BEAM].limit, 2) << c.what;
        EXPECT_EQ(state.research[COMPONENT_GRAVITY_BEAM].cost[2].gems[GEM_NORMAL], 100.0f) << c.what;
        // These fields lie before and after the erased bytes, so they show the reader found every
        // later field at its shifted place.
        EXPECT_EQ(state.gems.count[GEM_RARE], 12) << c.what;
        EXPECT_EQ(state.manufactureSlot.units, 3) << c.what;
        EXPECT_STREQ(loaded.GetPilot().name, "ALPHA") << c.what;
    }
}

TEST(CampaignBlock, BothTagsReadAsTheNewestForm)
{
    CCampaign campaign;
    const std::vector<uint8_t> newest = WriteBlock(*MakeCampaign(campaign));
    std::vector<uint8_t> bytes = newest;
    // A second header with the V14 tag follows the newest one. The reader accepts both, and the
    // rewrite has only the newest header.
    const uint8_t olderTag[8] = {4, 0, 0, 0, 'V', '1', '4', 0};
    bytes.insert(bytes.begin() + 8, olderTag, olderTag + 8);
    CCampaign loaded;
    ASSERT_TRUE(ReadBlock(loaded, bytes));
    EXPECT_EQ(WriteBlock(loaded), newest);
}

TEST(CampaignBlock, StocksAndHealthAreBroughtIntoRange)
{
    CCampaign campaign;
    std::vector<uint8_t> bytes = WriteBlock(*MakeCampaign(campaign));
    // Normal 150 is held at 100, rare −5 is raised to 0, and ship state 1's stored health 0
    // becomes 1 (SHIPS_AT + 12 is ship state 1). The read still succeeds.
    StoreU32(bytes, GEMS_AT, 150);
    StoreU32(bytes, GEMS_AT + 4, static_cast<uint32_t>(-5));
    StoreU32(bytes, SHIPS_AT + 12, 0);
    CCampaign loaded;
    ASSERT_TRUE(ReadBlock(loaded, bytes));
    EXPECT_EQ(loaded.GetState().gems.count[GEM_NORMAL], 100);
    EXPECT_EQ(loaded.GetState().gems.count[GEM_RARE], 0);
    EXPECT_EQ(loaded.GetState().ships[1].storedHealth, 1);
}

TEST(CampaignBlock, DamagedBlockChangesNothing)
{
    CCampaign made;
    const std::vector<uint8_t> good = WriteBlock(*MakeCampaign(made));
    const size_t firstStore = STORE_AT;
    const size_t engineResearch = RESEARCH_AT + RESEARCH_RECORD * COMPONENT_ENGINE;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct SCase
    {
        const char* what;
        size_t at;
        uint32_t value; // stored as 32 bits unless byte is set
        bool byte = false;
        bool isFloat = false;
        float floatValue = 0.0f;
    };
    // Offsets follow the constants above. For example, engineResearch + 9 is the first float of
    // its cost 0, and LAB_AT + 8 is the first paid float of history entry 0. A history count of 0
    // leaves a started slot without history, and the engine's stage −1 makes the running research
    // a kind not researched.
    const SCase cases[] = {
        {"negative crew", CREW_AT, static_cast<uint32_t>(-1)},
        {"current ship 8", CURRENT_SHIP_AT, 8},
        {"station health below -1", STATION_AT, static_cast<uint32_t>(-2)},
        {"mount definition 10", MOUNTS_AT, 10},
        {"mount fitted flag 2", MOUNTS_AT + 4, 2, true},
        {"store definition 10", firstStore, 10},
        {"store kind 19", firstStore + 4, 19},
        {"store used flag 7", firstStore + 12, 7, true},
        {"used store record of no items", STORE_AT + 13 * (CAMPAIGN_STORE_SIZE - 1) + 8, 0},
        {"research stage 7", engineResearch, 7},
        {"research stage -2", engineResearch, static_cast<uint32_t>(-2)},
        {"research limit 6", engineResearch + 4, 6},
        {"research cost NaN", engineResearch + 9, 0, false, true, nan},
        {"research cost infinite", engineResearch + 13, 0, false, true, infinity},
        {"research cost negative", engineResearch + 17, 0, false, true, -1.0f},
        {"history count 251", LAB_AT, 251},
        {"history count negative", LAB_AT, static_cast<uint32_t>(-1)},
        {"running research without history", LAB_AT, 0},
        {"history paid NaN", LAB_AT + 4 + 4, 0, false, true, nan},
        {"remaining cost NaN", LAB_AT + 4004, 0, false, true, nan},
        {"research crew negative", LAB_AT + 4016, static_cast<uint32_t>(-1)},
        {"research kind 19", LAB_AT + 4020, 19},
        {"running research of a kind not researched", engineResearch, static_cast<uint32_t>(-1)},
        {"research paused flag 2", LAB_AT + 4028, 2, true},
        {"manufactured kind -1", WORKS_AT + 4020, static_cast<uint32_t>(-1)},
        {"manufactured definition 10", WORKS_AT + 4024, 10},
        {"manufactured units negative", WORKS_AT + 4028, static_cast<uint32_t>(-3)},
        {"pilot difficulty 3", good.size() - 4, 3},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        // Each case spoils one field in a copy of the good block: a flag byte, a float's bits or a
        // 32-bit value.
        if (c.byte)
            bytes[c.at] = static_cast<uint8_t>(c.value);
        else if (c.isFloat)
            StoreFloat(bytes, c.at, c.floatValue);
        else
            StoreU32(bytes, c.at, c.value);
        CCampaign loaded;
        // Crew 42 is a marker: a failed read must leave it in place, showing nothing of the block
        // was applied.
        loaded.GetState().crew = 42;
        std::string why;
        EXPECT_FALSE(ReadBlock(loaded, bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(loaded.GetState().crew, 42) << c.what;
    }
    // The cuts fall in the header, among the first fields, inside a mount, inside the research
    // slot, at the pilot record and before the last byte. Each must fail and leave the marker.
    for (size_t cut : {size_t(0), size_t(4), size_t(30), MOUNTS_AT + 3, LAB_AT + 2000, PILOT_AT, good.size() - 1})
    {
        CCampaign loaded;
        loaded.GetState().crew = 42;
        EXPECT_FALSE(ReadBlock(loaded, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))))
            << cut;
        EXPECT_EQ(loaded.GetState().crew, 42) << cut;
    }
}
