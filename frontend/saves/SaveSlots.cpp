/*
 * Finds, checks, reads and writes the save slots, each a zone file and a ships file in the user's
 * folder. A headed zone file holds the CRC-32 of its ships file, which ties the pair together.
 * ReadSlotFiles reads both and falls back to the kept ships copy when only that copy matches;
 * CheckSlotHead and CheckSlotFiles then decide whether the slot can be loaded. WriteSlotFiles
 * keeps the old ships file under a second name, writes both new files and closes the ships file
 * before the zone file.
 */
#include "frontend/saves/SaveSlots.h"

#include "core/DataFile.h"
#include "core/WideFormat.h"
#include "frontend/files/FileWriteLayer.h"
#include "frontend/saves/DirectorBlock.h"
#include "frontend/saves/SlotBlocks.h"
#include "ships/ShipComponentDatabase.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelCrc32.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelMemoryFile.h"
#include "utility/source/QelPathResolve.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
const char* const HEAD_TAG = "CRC";
const char* const DIFFICULTY_TAG = "DMH";

std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

// A file of the folder open for writing, its bytes written; null when either fails.
std::unique_ptr<CFileInterface> WriteUnclosed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The file is left open for the caller to close; returning null drops it unclosed.
    std::unique_ptr<CFileInterface> file = GetFileWriteLayer().OpenForWriting(path);
    if (!file)
        return nullptr;
    uint32_t written = 0;
    if (!bytes.empty() &&
        (!file->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) || written != bytes.size()))
        return nullptr; // abandoned as it goes
    return file;
}

// Where a save keeps the slot's old ships file until its new zone file is in.
std::string GetKeptShipsPath(const std::string& shipsPath)
{
    return shipsPath + ".bak";
}

// Keeps the ships file that matches the zone file on disk under its second name: a
// second link to the slot's ships file, or a copy where the folder takes no links. A
// kept file that is already the matching one (a save cut short before) stays.
bool KeepShipsFile(const std::string& shipsPath, const std::vector<uint8_t>& matching)
{
    const std::string keptPath = GetKeptShipsPath(shipsPath);
    std::vector<uint8_t> current;
    // Nothing is kept when the current ships file cannot be read or differs from the matching
    // bytes. After an earlier save cut short, the ships file on disk is already the new one and
    // the kept file is the match, so the kept file is left alone.
    if (!ReadWholeUserFile(shipsPath, current, SAVE_FILE_LIMIT) || current != matching)
        return true;
    std::error_code error;
    std::filesystem::remove(keptPath, error);
    std::filesystem::create_hard_link(shipsPath, keptPath, error);
    // The non-throwing filesystem calls clear the error on success, so here it reflects only the
    // link; a failed link falls back to writing a copy.
    return !error || WriteWholeFile(keptPath, matching);
}
} // namespace

std::string DescribeShipsFileRefusal(EFileRefusal refusal)
{
    // A missing file and no refusal at all are both reported as missing.
    return refusal == EFileRefusal::Missing || refusal == EFileRefusal::None
               ? std::string("the ships file is missing")
               : std::string("the ships file ") + DescribeFileRefusal(refusal);
}

bool IsSaveSlot(int slot)
{
    return slot >= 0 && slot < SAVE_SLOT_COUNT;
}

std::string GetSlotZonePath(const std::string& folder, int slot)
{
    return folder + "save" + std::to_string(slot) + "zone.bin";
}

std::string GetSlotShipsPath(const std::string& folder, int slot)
{
    return folder + "save" + std::to_string(slot) + "ships.txt";
}

bool IsSlotFileName(const std::string& lowerName)
{
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        if (lowerName == GetSlotZonePath("", slot) || lowerName == GetSlotShipsPath("", slot) ||
            lowerName == GetKeptShipsPath(GetSlotShipsPath("", slot)))
            return true;
    return false;
}

bool ReadSaveHead(CFileInterface& file, SSaveHead& head, std::string& why)
{
    head = SSaveHead();
    CQelBlockReader in(file);
    head.headed = in.Tag(HEAD_TAG);
    if (head.headed)
        in.U32(head.checksum, "the checksum");
    in.CutText(head.pilotName, SAVE_NAME_BYTES, SAVE_NAME_LENGTH_LIMIT, "the pilot name");
    in.U32(head.score, "the score");
    in.CutText(head.slotName, SAVE_NAME_BYTES, SAVE_NAME_LENGTH_LIMIT, "the slot name");
    if (!in.Failed())
        return true;
    why = in.GetReason();
    return false;
}

int ReadSaveDifficulty(const std::vector<uint8_t>& bytes)
{
    // Measured as if the director's block had no tail.
    const size_t size = bytes.size() - (MeasureDirectorBlock(bytes.data(), bytes.size()) - SDirectorBlock::OLDER_SIZE);
    if (size >= SAVE_DIFFICULTY_CHUNK_FROM_END)
    {
        CQelMemoryFile file(bytes.data() + size - SAVE_DIFFICULTY_CHUNK_FROM_END, SAVE_DIFFICULTY_CHUNK_FROM_END);
        CQelBlockReader in(file);
        int32_t difficulty = -1;
        // A tagged chunk decides alone: a short read or a value outside 0 to 2 gives -1 without
        // trying the older byte.
        if (in.Tag(DIFFICULTY_TAG))
            return in.S32(difficulty, "the difficulty") && difficulty >= 0 && difficulty <= 2 ? difficulty : -1;
    }
    // An older file: one byte, any value but 0 meaning the hard game.
    if (size < SAVE_DIFFICULTY_FROM_END)
        return -1;
    return bytes[size - SAVE_DIFFICULTY_FROM_END] != 0 ? 2 : 0;
}

bool ReadSlotFiles(const std::string& folder, int slot, SSlotFiles& files)
{
    files = SSlotFiles();
    // False only for a bad slot number or an unreadable zone file; a damaged head or ships file is
    // recorded in files for the checks to report.
    if (!IsSaveSlot(slot))
        return false;
    if (!ReadWholeUserFile(GetSlotZonePath(folder, slot), files.zone, SAVE_FILE_LIMIT, &files.zoneRefusal))
        return false;
    ReadSlotHead(files);
    // The checksum is offered only when the head was read, so the kept-copy fallback needs a
    // readable headed zone file.
    files.hasShips = ReadSlotShips(GetSlotShipsPath(folder, slot), files.headRead ? &files.head : nullptr, files.ships,
                                   &files.shipsRefusal);
    return true;
}

void ReadSlotHead(SSlotFiles& files)
{
    CQelMemoryFile file(files.zone);
    files.headWhy.clear();
    files.headRead = ReadSaveHead(file, files.head, files.headWhy);
}

bool ReadSlotShips(const std::string& shipsPath, const SSaveHead* head, std::vector<uint8_t>& ships,
                   EFileRefusal* refusal)
{
    const bool read = ReadWholeUserFile(shipsPath, ships, SAVE_FILE_LIMIT, refusal);
    // The ships file is used as read when there is no checksum to test or when it matches.
    // Otherwise the kept copy is tried and taken only when its CRC matches the head; if not, the
    // first result stands, mismatched bytes included.
    if (!head || !head->headed || (read && Crc32(ships.data(), ships.size()) == head->checksum))
        return read;
    std::vector<uint8_t> kept;
    if (!ReadWholeUserFile(GetKeptShipsPath(shipsPath), kept, SAVE_FILE_LIMIT) ||
        Crc32(kept.data(), kept.size()) != head->checksum)
        return read;
    ships = std::move(kept);
    return true;
}

bool CheckSlotHead(const SSlotFiles& files, SSaveHead& head, std::string& why)
{
    if (!files.headRead)
    {
        why = files.headWhy;
        return false;
    }
    head = files.head;
    // An unheaded save carries no checksum, so its ships file is not checked here.
    if (!head.headed)
        return true;
    if (!files.hasShips)
    {
        why = DescribeShipsFileRefusal(files.shipsRefusal);
        return false;
    }
    if (Crc32(files.ships.data(), files.ships.size()) != head.checksum)
    {
        why = "the ships file does not match the checksum";
        return false;
    }
    return true;
}

namespace
{
bool IsRefused(EFileRefusal refusal)
{
    return refusal != EFileRefusal::None && refusal != EFileRefusal::Missing;
}
} // namespace

std::string DescribeUnusableSlot(const std::string& folder, int slot)
{
    SSlotFiles files;
    if (!IsSaveSlot(slot))
        return std::string();
    // There is no text for an invalid slot, a missing zone file or a slot that reads; a file is
    // named only when it was refused, with DescribeFileRefusal's reason.
    if (!ReadSlotFiles(folder, slot, files))
        return IsRefused(files.zoneRefusal)
                   ? GetPathName(GetSlotZonePath(folder, slot)) + " " + DescribeFileRefusal(files.zoneRefusal)
                   : std::string();
    // The ships file is named only for a headed save, since the checks require the ships file only
    // for that kind.
    if (files.headRead && files.head.headed && !files.hasShips && IsRefused(files.shipsRefusal))
        return GetPathName(GetSlotShipsPath(folder, slot)) + " " + DescribeFileRefusal(files.shipsRefusal);
    return std::string();
}

std::vector<std::string> KeepUnusableSlotFiles(const std::string& folder, int slot)
{
    std::vector<std::string> kept;
    if (!IsSaveSlot(slot))
        return kept;
    for (const std::string& path : {GetSlotZonePath(folder, slot), GetSlotShipsPath(folder, slot)})
    {
        std::vector<uint8_t> bytes;
        EFileRefusal refusal = EFileRefusal::None;
        // Only a file that is too large or unreadable is moved aside; one that reads, is missing
        // or is refused for another reason stays.
        if (ReadWholeUserFile(path, bytes, SAVE_FILE_LIMIT, &refusal) ||
            (refusal != EFileRefusal::Oversized && refusal != EFileRefusal::Unreadable))
            continue;
        const std::string keptAs = KeepDamagedFile(path);
        if (!keptAs.empty())
            kept.push_back(keptAs);
    }
    return kept;
}

bool DoesSlotExist(const std::string& folder, int slot)
{
    if (!IsSaveSlot(slot))
        return false;
    CQelFile file;
    // A zone file that the open finds inside a pack does not count as a save.
    if (!OpenFileByPath(file, GetSlotZonePath(folder, slot).c_str(), FILE_OPEN_READ) || file.IsInPack())
        return false;
    file.Close();
    return true;
}

bool CheckSaveSlot(const std::string& folder, int slot, SSaveHead* head)
{
    SSlotFiles files;
    SSaveHead read;
    std::string why;
    if (!ReadSlotFiles(folder, slot, files) || !CheckSlotHead(files, read, why))
        return false;
    if (head)
        *head = read;
    return true;
}

bool AnySaveExists(const std::string& folder)
{
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        if (CheckSaveSlot(folder, slot))
            return true;
    return false;
}

bool IsSlotNameUsed(const std::string& folder, const char* name, int skipSlot)
{
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
    {
        SSlotFiles files;
        // skipSlot leaves one slot out of the comparison; slots whose zone file cannot be read are
        // passed over too.
        if (slot == skipSlot || !ReadSlotFiles(folder, slot, files))
            continue;
        if (files.headRead && std::strcmp(files.head.slotName, name) == 0)
            return true;
    }
    return false;
}

bool FormatSlotDate(const std::string& folder, int slot, CWString& text)
{
    CQelFile file;
    if (!IsSaveSlot(slot) || !OpenFileByPath(file, GetSlotZonePath(folder, slot).c_str(), FILE_OPEN_READ))
        return false;
    CWString month;
    int day = 0, hour = 0, minute = 0, second = 0;
    const bool dated = file.GetDateText(month, day, hour, minute, second);
    file.Close();
    if (!dated)
        return false;
    // Example: day 7 at 9:05:03 gives the day, the month text and 09:05:03, each time part padded
    // to two digits.
    FormatWide(text, u"%i %s %S:%S:%S", day, month.GetText(), TwoDigits(hour).c_str(), TwoDigits(minute).c_str(),
               TwoDigits(second).c_str());
    return true;
}

uint64_t GetSlotTime(const std::string& folder, int slot)
{
    CQelFile file;
    if (!IsSaveSlot(slot) || !OpenFileByPath(file, GetSlotZonePath(folder, slot).c_str(), FILE_OPEN_READ))
        return 0;
    uint32_t high = 0, low = 0;
    const bool dated = file.GetLastWriteTime(high, low);
    file.Close();
    // The file's two 32-bit halves make one 64-bit time; 0 means no slot or no date.
    return dated ? (static_cast<uint64_t>(high) << 32 | low) : 0;
}

bool CheckShipsFile(const std::vector<uint8_t>& bytes, std::string& why)
{
    CDataNodeList nodes;
    uint32_t stoppedLine = 0;
    ParseDataBytes(bytes.data(), bytes.size(), nodes, DATA_DEPTH_LIMIT, &stoppedLine);
    if (stoppedLine != 0)
    {
        why = "the ships file does not parse from line " + std::to_string(stoppedLine);
        return false;
    }
    // Every game has its designs (the escape pod at least): a file without one is damaged.
    if (nodes.empty())
    {
        why = "the ships file holds no designs";
        return false;
    }
    CShipComponentDatabase designs;
    if (!designs.LoadShipConfigNodes(nodes, "ships file", true))
    {
        why = designs.DescribeProblems();
        return false;
    }
    // Nodes can parse and still load no design, so the count is checked again after loading.
    if (designs.GetConfigCount() == 0)
    {
        why = "the ships file holds no designs";
        return false;
    }
    return true;
}

bool WriteSlotFiles(const std::string& folder, int slot, const std::vector<uint8_t>& ships,
                    const std::vector<uint8_t>& zone)
{
    if (!IsSaveSlot(slot))
        return false;
    const std::string shipsPath = GetSlotShipsPath(folder, slot);
    SSlotFiles old;
    // Only a slot whose current pair reads with its ships file has anything to keep or restore.
    const bool hadShips = ReadSlotFiles(folder, slot, old) && old.hasShips;
    // The old ships file is kept before the new one goes in. If the save stops once the new ships
    // file is in place, the old zone file's checksum then finds its ships in the kept copy through
    // ReadSlotShips.
    if (hadShips && !KeepShipsFile(shipsPath, old.ships))
        return false;
    std::unique_ptr<CFileInterface> shipsFile = WriteUnclosed(shipsPath, ships);
    if (!shipsFile)
        return false;
    std::unique_ptr<CFileInterface> zoneFile = WriteUnclosed(GetSlotZonePath(folder, slot), zone);
    // The ships file is closed first, so it goes in before the zone file that carries its
    // checksum.
    if (!zoneFile || !shipsFile->Close())
        return false; // both abandoned: nothing on disk changed
    if (zoneFile->Close())
    {
        std::remove(GetKeptShipsPath(shipsPath).c_str());
        return true;
    }
    // The zone file went in but its folder could not be flushed: the new pair is in
    // place, and the save has still failed (it may not survive a power cut). Putting
    // the old ships file back would leave a pair that does not match.
    std::vector<uint8_t> placed;
    // Reading the zone file back tells whether it went in despite the failed close.
    if (ReadWholeUserFile(GetSlotZonePath(folder, slot), placed, SAVE_FILE_LIMIT) && placed == zone)
        return false;
    // The new ships file went in without its zone file: the old pair again.
    if (hadShips)
        WriteWholeFile(shipsPath, old.ships);
    else
        std::remove(shipsPath.c_str());
    return false;
}

bool CheckSlotFiles(CZoneLink& zones, CCampaignLink& campaign, SCheckedSlot& slot, std::string& why)
{
    // In order: the head and checksum; the ships file's presence, which CheckSlotHead does not
    // test for an unheaded save; its designs; then the zone file's blocks.
    if (!CheckSlotHead(slot.files, slot.head, why))
        return false;
    if (!slot.files.hasShips)
    {
        why = DescribeShipsFileRefusal(slot.files.shipsRefusal);
        return false;
    }
    return CheckShipsFile(slot.files.ships, why) &&
           ReadSlotBlocks(slot.files.zone, zones, campaign, false, slot.director, why);
}
