#pragma once
// The six save slots of the user's save folder, each a pair of files: "save%izone.bin"
// (the progress) and "save%iships.txt" (the ship designs, scrambled data-tree text).
//
// "save%izone.bin", little-endian, a string being a 32-bit length (its NUL counted) and
// its bytes: the tag "CRC" and the CRC-32 of the whole ships file of the slot (older
// files start without both); the pilot name and, after the 32-bit score, the slot name,
// each at most 9 bytes with the NUL; then the rest of the zone block, the campaign's
// block and the pilot record (the pilot's difficulty last: 4, "DMH", NUL, i32), and the
// director's block (DirectorBlock.h), as SlotBlocks.h writes and reads them in turn.
// Nothing may follow the director's block.
//
// These are the file-level rules, without a running game: the head, the checksum, the
// difficulty, the names and dates the screens list, and the pair written so that a
// failure at any point keeps the slot that was there.

#include "core/WString.h"

#include "utility/source/QelPlainFile.h"
#include "world/links/ZoneLink.h"

#include <cstdint>
#include <string>
#include <vector>

class CCampaignLink;
class CFileInterface;
class CZoneLink;

constexpr int SAVE_SLOT_COUNT = 6;
constexpr uint32_t SAVE_NAME_BYTES = SAVE_NAME_FIELD; // with the NUL
constexpr size_t SAVE_FILE_LIMIT = 64u << 20;
// From the end of the director's older 79 bytes: the difficulty chunk's length word,
// and the difficulty. Older files keep one difficulty byte 83 bytes before the end.
constexpr size_t SAVE_DIFFICULTY_CHUNK_FROM_END = 91;
constexpr size_t SAVE_DIFFICULTY_FROM_END = 83;

struct SSaveHead
{
    bool headed = false;
    uint32_t checksum = 0;
    char pilotName[SAVE_NAME_BYTES] = {};
    uint32_t score = 0;
    char slotName[SAVE_NAME_BYTES] = {};
};

bool IsSaveSlot(int slot);
// The files of a slot in a folder given with its trailing "/".
std::string GetSlotZonePath(const std::string& folder, int slot);
std::string GetSlotShipsPath(const std::string& folder, int slot);
// Whether a name in lower case is one of the files a save writes: a slot's zone file,
// its ships file, or the old ships file a save keeps until its zone file is in.
bool IsSlotFileName(const std::string& lowerName);

// The head of a zone file: the file stands after the slot name. The names are cut to
// their fields as the zone block cuts them (SAVE_NAME_LENGTH_LIMIT); false, with the
// reason, when the head ends early or a name is empty or longer than that limit.
bool ReadSaveHead(CFileInterface& file, SSaveHead& head, std::string& why);
// The pilot's difficulty (0 to 2) of a zone file's bytes, -1 when it cannot be read.
int ReadSaveDifficulty(const std::vector<uint8_t>& zoneBytes);

// A slot's two files as they lie in the folder.
struct SSlotFiles
{
    std::vector<uint8_t> zone;
    std::vector<uint8_t> ships;
    bool hasShips = false;
    // Why the zone file, or the ships file, was not read (Missing when absent).
    EFileRefusal zoneRefusal = EFileRefusal::None;
    EFileRefusal shipsRefusal = EFileRefusal::None;
    // The zone file's head, read once with the files (ReadSlotHead); why it was refused.
    SSaveHead head;
    bool headRead = false;
    std::string headWhy;
};
bool ReadSlotFiles(const std::string& folder, int slot, SSlotFiles& files);
// The head of the files' zone bytes into `head`, `headRead` and `headWhy`.
void ReadSlotHead(SSlotFiles& files);
// The ships file that belongs to a zone file's head (null when the head was refused):
// the one at `shipsPath`, or, where a
// save was cut short between its two renames (the new ships file in place beside the
// old zone file), the old one that the save keeps beside it until its zone file is in.
// False when there is none; `refusal` says why the one at `shipsPath` was not read.
bool ReadSlotShips(const std::string& shipsPath, const SSaveHead* head, std::vector<uint8_t>& ships,
                   EFileRefusal* refusal = nullptr);
// Why a slot has no ships file, in words: "the ships file is missing", "... is a named pipe".
std::string DescribeShipsFileRefusal(EFileRefusal refusal);
// The head as read with the files and, for a headed file, its checksum held against the
// ships file.
bool CheckSlotHead(const SSlotFiles& files, SSaveHead& head, std::string& why);
// Why a slot's files cannot be used at all, as the save and load screens say it: the
// zone file, or the ships file its head needs, is no plain file, far larger than a save
// or unreadable ("save2zone.bin is a named pipe, not a file"). Empty for a slot that is
// empty, usable, or only damaged in what it holds.
std::string DescribeUnusableSlot(const std::string& folder, int slot);
// Before a save replaces a slot's files: those of them that are plain files the game
// cannot use (far too large, unreadable) are kept aside (KeepDamagedFile), never lost
// under the new save. The names they were kept under.
std::vector<std::string> KeepUnusableSlotFiles(const std::string& folder, int slot);

// Whether the slot's zone file exists, and whether its head checks out.
bool DoesSlotExist(const std::string& folder, int slot);
bool CheckSaveSlot(const std::string& folder, int slot, SSaveHead* head = nullptr);
bool AnySaveExists(const std::string& folder);
// Whether a slot other than `skipSlot` is named so (its head read without the check).
bool IsSlotNameUsed(const std::string& folder, const char* name, int skipSlot);
// The zone file's local date as the screens show it: day, month name, then hour,
// minute and second in two digits ("%i%s %S:%S:%S"). False when it cannot be had.
bool FormatSlotDate(const std::string& folder, int slot, CWString& text);
// The zone file's local last-write time in 100 ns ticks (0 when there is none).
uint64_t GetSlotTime(const std::string& folder, int slot);

// A slot's ships file holds designs the game can read: false, with the reason, for
// a file without designs, text that does not parse anywhere in it, or a design that
// names an unknown kind, holds a count beyond its table or a position that is not finite.
// The game wrote the file whole, so nothing in it is cut to fit: it is refused.
bool CheckShipsFile(const std::vector<uint8_t>& bytes, std::string& why);

// What a slot holds, read and checked in full.
struct SCheckedSlot
{
    SSlotFiles files;
    SSaveHead head;
    std::vector<uint8_t> director; // the director's block as stored, taken whole by the director
};
// Checks a slot's files as a load does before it changes anything: the head and its
// checksum, the ships file, then the blocks (SlotBlocks.h) read by `zones`, `campaign`
// and the director's rules without applying them. The one rule for the game and the tools.
bool CheckSlotFiles(CZoneLink& zones, CCampaignLink& campaign, SCheckedSlot& slot, std::string& why);

// Writes the pair: both files in full under temporary names first, then the ships file
// renamed into place, then the zone file. Should the zone file fail after the ships
// file went in, the slot's old ships file is put back, so the old pair still matches.
// Until the zone file is in, the old ships file is also kept under a second name, so
// that a game killed between the two renames leaves a slot that reads the old save.
// A folder that cannot be flushed after a rename fails the save, whichever pair it
// leaves in place.
bool WriteSlotFiles(const std::string& folder, int slot, const std::vector<uint8_t>& ships,
                    const std::vector<uint8_t>& zone);
