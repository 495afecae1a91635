/*
 * Writes a campaign state as one block behind the newest tag and reads it back from any of three
 * layouts, told apart by the newest tag, the older tag or neither. Values are range-checked as
 * they arrive through CQelBlockReader, and Range adds no reason once the reader has failed. Some
 * values are repaired instead of rejected (stored health, the gravity beam's research), and the
 * pilot record closes the block. The reader writes straight into the state it is given, so a
 * caller that wants all or nothing passes a copy.
 */
#include "frontend/campaign/CampaignBlock.h"

#include "frontend/campaign/CampaignState.h"
#include "frontend/files/FileTag.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelFile.h"

namespace
{
// The newest layout stores 19 research records and each mount's weapon flag; the older tag means
// 18 records, and no tag means 17.
const char* const NEWEST_TAG = "V4e";
const char* const OLDER_TAG = "V14";
constexpr int RECORDS_NEWEST = 19;
constexpr int RECORDS_OLDER = 18;
constexpr int RECORDS_OLDEST = 17;
constexpr int32_t MAX_STAGE = CAMPAIGN_COST_STAGES; // one beyond the last cost
// A limit names a cost index, so its top is one below MAX_STAGE.
constexpr int32_t MAX_LIMIT = CAMPAIGN_COST_STAGES - 1;

// A value read in range, or the reason.
void Range(CQelBlockReader& in, int32_t value, int32_t low, int32_t high, const char* what)
{
    // Skipping the check once the reader has failed keeps the first reason, and a value left
    // unread after a failure is never judged.
    if (!in.Failed() && (value < low || value > high))
        in.Fail("%s is %d (%d to %d)", what, static_cast<int>(value), static_cast<int>(low), static_cast<int>(high));
}

// Gem amounts: numbers, not below 0.
void ReadCost(CQelBlockReader& in, SCostVector& cost, const char* what)
{
    for (float& gems : cost.gems)
        if (in.Float(gems, what) && gems < 0.0f)
            in.Fail("%s is negative", what);
}

// These are values for kinds that an older layout's records may not reach; a kind that is read
// overwrites them.
void SetStoredDefaults(SResearchRecord* research)
{
    SResearchRecord& cargo = research[COMPONENT_CARGO];
    cargo.stage = 1;
    cargo.limit = 0;
    cargo.enabled = true;
    SResearchRecord& vacuum = research[COMPONENT_STATION_VAC];
    vacuum.stage = 1;
    vacuum.limit = 1;
    vacuum.enabled = true;
    vacuum.cost[1] = SCostVector{{25.0f, 12.0f, 8.0f}};
}

bool WriteCost(CFileInterface& file, const SCostVector& cost)
{
    return file.WriteFloat(cost.gems[0]) && file.WriteFloat(cost.gems[1]) && file.WriteFloat(cost.gems[2]);
}

bool WriteHistory(CFileInterface& file, const SWorkSlot& slot)
{
    bool ok = file.WriteS32(slot.historyCount);
    // Every history entry is written, whatever historyCount says, so the block's size does not
    // depend on it.
    for (const SHistoryEntry& entry : slot.history)
        ok = ok && file.WriteU32(entry.time) && WriteCost(file, entry.paid);
    return ok && WriteCost(file, slot.remaining);
}

void ReadHistory(CQelBlockReader& in, SWorkSlot& slot)
{
    in.S32(slot.historyCount, "a work slot");
    // historyCount may equal CAMPAIGN_HISTORY_SIZE but not exceed it, and all entries are read
    // just as they were written.
    Range(in, slot.historyCount, 0, CAMPAIGN_HISTORY_SIZE, "a work slot's history count");
    for (SHistoryEntry& entry : slot.history)
    {
        in.U32(entry.time, "a work slot's history");
        ReadCost(in, entry.paid, "a work slot's history");
    }
    ReadCost(in, slot.remaining, "a work slot's remaining cost");
}

void CheckSlot(CQelBlockReader& in, const SWorkSlot& slot)
{
    Range(in, slot.kind, 0, COMPONENT_KIND_COUNT - 1, "a work slot's component kind");
    if (slot.rate < 0)
        in.Fail("%s", "a work slot's crew is negative");
    // A running slot must have at least one history entry, while an idle one may have none.
    if (slot.IsActive() && slot.historyCount < 1)
        in.Fail("%s", "a running work slot has no history");
}
} // namespace

bool WriteCampaignBlock(CFileInterface& file, const SCampaignState& state)
{
    // Fields go out in the same order ReadCampaignBlock reads them, so a field added here must be
    // added there at the same place.
    bool ok = WriteFileTag(file, NEWEST_TAG);
    for (int32_t gems : state.gems.count)
        ok = ok && file.WriteS32(gems);
    ok = ok && file.WriteS32(state.crew) && file.WriteS32(state.friendlyAliens) && file.WriteS32(state.currentShip);
    for (int i = 0; i < CAMPAIGN_SHIPS_STORED; ++i)
        ok = ok && file.WriteS32(state.ships[i].storedHealth) && file.WriteS32(state.ships[i].kills) &&
             file.WriteU32(state.ships[i].flightTime);
    ok = ok && file.WriteS32(state.stationLimit) && file.WriteS32(state.stationLevel);
    for (const SMountRecord& mount : state.mounts)
        ok = ok && file.WriteU32(mount.definition) && file.WriteU8(mount.fitted ? 1 : 0) &&
             file.WriteU8(mount.weapon ? 1 : 0);
    for (const SStoreRecord& item : state.store)
        ok = ok && file.WriteU32(static_cast<uint32_t>(item.definition)) &&
             file.WriteU32(static_cast<uint32_t>(item.kind)) && file.WriteU32(static_cast<uint32_t>(item.count)) &&
             file.WriteU8(item.used ? 1 : 0);
    for (const SResearchRecord& research : state.research)
    {
        ok = ok && file.WriteS32(research.stage) && file.WriteS32(research.limit) &&
             file.WriteU8(research.enabled ? 1 : 0);
        for (const SCostVector& cost : research.cost)
            ok = ok && WriteCost(file, cost);
    }
    const SWorkSlot& lab = state.researchSlot;
    ok = ok && WriteHistory(file, lab) && file.WriteS32(lab.rate) && file.WriteS32(lab.kind) &&
         file.WriteU32(lab.startTime) && file.WriteU8(lab.stalled ? 1 : 0);
    const SWorkSlot& works = state.manufactureSlot;
    ok = ok && WriteHistory(file, works) && file.WriteS32(works.rate) && file.WriteS32(works.kind) &&
         file.WriteS32(works.definition) && file.WriteS32(works.units) && file.WriteU32(works.startTime) &&
         file.WriteU8(works.stalled ? 1 : 0);
    return ok && state.pilot.Write(file);
}

bool ReadCampaignBlock(CFileInterface& file, SCampaignState& state, std::string& why)
{
    CQelBlockReader in(file);
    // Both tags are tried in turn, and the record count follows the newest one that matched, else
    // the oldest layout.
    const bool newest = in.Tag(NEWEST_TAG);
    const bool older = in.Tag(OLDER_TAG);
    const int records = newest ? RECORDS_NEWEST : older ? RECORDS_OLDER : RECORDS_OLDEST;

    for (int32_t& gems : state.gems.count)
        in.S32(gems, "the gem stocks");
    state.gems.Clamp();
    in.S32(state.crew, "the crew count");
    in.S32(state.friendlyAliens, "the friendly alien count");
    in.S32(state.currentShip, "the current ship");
    if (state.crew < 0 || state.friendlyAliens < 0)
        in.Fail("%s", "a crew or alien count is negative");
    Range(in, state.currentShip, 0, CAMPAIGN_SHIP_SLOTS - 1, "the current ship slot");

    for (int i = 0; i < CAMPAIGN_SHIPS_STORED; ++i)
    {
        SShipState& ship = state.ships[i];
        in.S32(ship.storedHealth, "the ship states");
        in.S32(ship.kills, "the ship states");
        in.U32(ship.flightTime, "the ship states");
        // A stored health below 1 is raised to 1 instead of failing the read.
        if (ship.storedHealth < 1)
            ship.storedHealth = 1;
    }
    in.S32(state.stationLimit, "the station's record");
    in.S32(state.stationLevel, "the station's record");
    // -1 is allowed because it is the value Reset gives the station's record.
    if (state.stationLimit < -1 || state.stationLevel < -1)
        in.Fail("%s", "the station's health is below -1");

    for (SMountRecord& mount : state.mounts)
    {
        in.U32(mount.definition, "the station mounts");
        // The definition is unsigned, so this one bound check also rejects what would be a
        // negative value as signed.
        if (!in.Failed() && mount.definition >= static_cast<uint32_t>(CAMPAIGN_DEFS_PER_KIND))
            in.Fail("%s", "a station mount's definition is out of range");
        in.Flag(mount.fitted, "a station mount's fitted flag");
        if (newest)
            in.Flag(mount.weapon, "a station mount's weapon flag");
        else
            mount.weapon = true;
    }

    for (SStoreRecord& item : state.store)
    {
        in.S32(item.definition, "the store");
        in.S32(item.kind, "the store");
        in.S32(item.count, "the store");
        in.Flag(item.used, "a store record's used flag");
        Range(in, item.kind, 0, COMPONENT_KIND_COUNT - 1, "a store record's component kind");
        Range(in, item.definition, 0, CAMPAIGN_DEFS_PER_KIND - 1, "a store record's definition");
        // A used record needs a count of at least 1, a free one at least 0. Example: a used record
        // with count 0 fails.
        Range(in, item.count, item.used ? 1 : 0, INT32_MAX, "a store record's count");
    }

    SetStoredDefaults(state.research);
    // Kinds at or beyond `records` keep the state's values or the defaults just set.
    for (int kind = 0; kind < records; ++kind)
    {
        SResearchRecord& research = state.research[kind];
        in.S32(research.stage, "the research records");
        in.S32(research.limit, "the research records");
        in.Flag(research.enabled, "a research record's enabled flag");
        Range(in, research.stage, -1, MAX_STAGE, "a research stage");
        Range(in, research.limit, -1, MAX_LIMIT, "a research limit");
        for (SCostVector& cost : research.cost)
            ReadCost(in, cost, "a research cost");
        // Whatever the save holds, after reading the gravity beam's limit is set to 2 and its
        // third cost is replaced.
        if (kind == COMPONENT_GRAVITY_BEAM)
        {
            research.limit = 2;
            research.cost[2] = SCostVector{{100.0f, 50.0f, 25.0f}};
        }
    }

    SWorkSlot& lab = state.researchSlot;
    ReadHistory(in, lab);
    in.S32(lab.rate, "the research slot");
    in.S32(lab.kind, "the research slot");
    in.U32(lab.startTime, "the research slot");
    in.Flag(lab.stalled, "the research slot's paused flag");
    CheckSlot(in, lab);
    // A running research draws on the cost of its kind's current stage.
    if (!in.Failed() && lab.IsActive())
        Range(in, state.research[lab.kind].stage, 0, MAX_LIMIT, "the research slot's kind's stage");

    SWorkSlot& works = state.manufactureSlot;
    ReadHistory(in, works);
    in.S32(works.rate, "the manufacturing slot");
    in.S32(works.kind, "the manufacturing slot");
    in.S32(works.definition, "the manufacturing slot");
    in.S32(works.units, "the manufacturing slot");
    in.U32(works.startTime, "the manufacturing slot");
    in.Flag(works.stalled, "the manufacturing slot's paused flag");
    CheckSlot(in, works);
    // The definition and units are checked even for an idle slot.
    Range(in, works.definition, 0, CAMPAIGN_DEFS_PER_KIND - 1, "the manufactured definition");
    Range(in, works.units, 0, INT32_MAX, "the manufactured units");

    // The pilot record is read only after everything before it checked good.
    if (!in.Failed())
        state.pilot.Read(in);
    // why is set on success too, taking whatever reason the reader holds.
    why = in.GetReason();
    return !in.Failed();
}
