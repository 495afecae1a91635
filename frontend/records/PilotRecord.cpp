/*
 * Edits one pilot's record and moves it to and from the shared stream. Every name passes through
 * one helper that cuts it to the fixed buffer, so lookups by ship name compare the same cut text
 * the table holds. Write puts out the two arrays, the progress counters, the single values, the
 * name, the first PILOT_SHIPS_STORED ship entries and the tagged difficulty. Read takes them back
 * in that order into a copy and checks the ranges at the end, copying over only on success.
 */
#include "frontend/records/PilotRecord.h"

#include "frontend/files/FileTag.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelFile.h"

#include <cstdint>
#include <cstring>

namespace
{
const char* const DIFFICULTY_TAG = "DMH";

void CopyName(char (&out)[PILOT_NAME_SIZE], const char* text)
{
    // A null name counts as empty and a longer one keeps its first nine bytes. strncpy fills the
    // rest with NULs before the last byte is forced to the terminator.
    std::strncpy(out, text ? text : "", PILOT_NAME_SIZE - 1);
    out[PILOT_NAME_SIZE - 1] = '\0';
}

bool ReadShipEntry(CQelBlockReader& in, SPilotShipEntry& entry)
{
    if (!in.CutText(entry.name, PILOT_NAME_SIZE, UINT32_MAX, "a ship's name") ||
        !in.S32(entry.value, "a ship's kills") || !in.S32(entry.status, "a ship's status") ||
        !in.U32(entry.secondValue, "a ship's flight time"))
        return false;
    // Only statuses 0 to 2 pass; any other becomes the reader's failure reason.
    return (entry.status >= PILOT_SHIP_REMOVED && entry.status <= PILOT_SHIP_LOST) ||
           in.Fail("a ship's status is %d (0 to 2)", static_cast<int>(entry.status));
}

// The difficulty chunk, or the older single byte: not 0 is difficulty 2, 0 is 0.
bool ReadDifficulty(CQelBlockReader& in, int32_t& difficulty)
{
    if (in.Tag(DIFFICULTY_TAG))
        return in.S32(difficulty, "the difficulty") &&
               ((difficulty >= 0 && difficulty <= 2) ||
                in.Fail("the difficulty is %d (0 to 2)", static_cast<int>(difficulty)));
    uint8_t old = 0;
    if (!in.U8(old, "the difficulty"))
        return false;
    difficulty = old != 0 ? 2 : 0;
    return true;
}
} // namespace

void SPilotRecord::Clear()
{
    *this = SPilotRecord();
}

void SPilotRecord::CopyFrom(const SPilotRecord& other)
{
    *this = other;
}

void SPilotRecord::SetName(const char* text)
{
    CopyName(name, text);
}

void SPilotRecord::UpdateShipTable(const SPilotShipSource* sources, int count)
{
    for (int s = 0; s < count; ++s)
    {
        const SPilotShipSource& source = sources[s];
        char shipName[PILOT_NAME_SIZE];
        CopyName(shipName, source.name);
        int place = -1;
        // Only listed entries match by name, so a ship of the same name that is lost or removed
        // gets a new entry.
        for (int i = 0; i < PILOT_SHIP_TABLE_SIZE && place < 0; ++i)
            if (ships[i].status == PILOT_SHIP_LISTED && std::strcmp(ships[i].name, shipName) == 0)
                place = i;
        if (place < 0)
        {
            // Example: with values 50, 30, 20, a new ship of 40 takes place 1, then 30 and 20 move
            // down one and entry 7 drops out. A matched entry keeps its place and only has its
            // values replaced.
            for (int i = 0; i < PILOT_SHIP_TABLE_SIZE && place < 0; ++i)
                if (ships[i].value < source.value)
                    place = i;
            if (place < 0)
                continue;
            for (int i = PILOT_SHIP_TABLE_SIZE - 1; i > place; --i)
                ships[i] = ships[i - 1];
            // CopyName has already cut and NUL-padded the name, so the whole buffer is copied,
            // padding included.
            std::memcpy(ships[place].name, shipName, PILOT_NAME_SIZE);
            ships[place].status = PILOT_SHIP_LISTED;
        }
        ships[place].value = source.value;
        ships[place].secondValue = source.secondValue;
    }
}

void SPilotRecord::SetShipStatus(const char* shipName, bool removed)
{
    char wanted[PILOT_NAME_SIZE];
    CopyName(wanted, shipName);
    for (SPilotShipEntry& entry : ships)
        if (entry.status == PILOT_SHIP_LISTED && std::strcmp(entry.name, wanted) == 0)
        {
            // Only the first listed match changes, and nothing happens when no listed entry has
            // the name.
            entry.status = removed ? PILOT_SHIP_REMOVED : PILOT_SHIP_LOST;
            return;
        }
}

bool SPilotRecord::Write(CFileInterface& file) const
{
    bool ok = true;
    for (int32_t value : arrayA)
        ok = ok && file.WriteS32(value);
    for (int32_t value : arrayB)
        ok = ok && file.WriteS32(value);
    for (int32_t value : progress)
        ok = ok && file.WriteS32(value);
    ok = ok && file.WriteS32(campaignValue) && file.WriteS32(reachedZone);
    ok = ok && file.WriteU32(score) && file.WriteU32(secondValue) && file.WriteU32(playTime);
    ok = ok && file.WriteString(name);
    // Entries from PILOT_SHIPS_STORED on are not written, so they never come back from a file.
    for (int i = 0; i < PILOT_SHIPS_STORED; ++i)
        ok = ok && file.WriteString(ships[i].name) && file.WriteS32(ships[i].value) && file.WriteS32(ships[i].status) &&
             file.WriteU32(ships[i].secondValue);
    return ok && WriteFileTag(file, DIFFICULTY_TAG) && file.WriteS32(difficulty);
}

bool SPilotRecord::Read(CQelBlockReader& in)
{
    // Each field below is read in turn without testing its result; the reader's failed state,
    // checked at the end, decides the outcome.
    SPilotRecord read = *this;
    for (int32_t& value : read.arrayA)
        in.S32(value, "the pilot's research stages");
    for (int32_t& value : read.arrayB)
        in.S32(value, "the pilot's second array");
    for (int32_t& value : read.progress)
        in.S32(value, "the pilot's progress counters");
    in.S32(read.campaignValue, "the pilot's crew value");
    in.S32(read.reachedZone, "the pilot's reached zone");
    in.U32(read.score, "the pilot's score");
    in.U32(read.secondValue, "the pilot's second value");
    in.U32(read.playTime, "the pilot's play time");
    in.CutText(read.name, PILOT_NAME_SIZE, UINT32_MAX, "the pilot's name");
    for (int i = 0; i < PILOT_SHIPS_STORED; ++i)
        ReadShipEntry(in, read.ships[i]);
    ReadDifficulty(in, read.difficulty);
    // Checked only when nothing failed before, so the first failure's reason is the one kept.
    if (!in.Failed() && (read.reachedZone < 0 || read.reachedZone > PILOT_MAX_REACHED_ZONE))
        in.Fail("the pilot's reached zone is %d (0 to %d)", static_cast<int>(read.reachedZone),
                static_cast<int>(PILOT_MAX_REACHED_ZONE));
    if (in.Failed())
        return false;
    *this = read;
    return true;
}
