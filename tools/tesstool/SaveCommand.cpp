// `tesstool save info FILE` says what the game's readers make of a player's file: the
// hall of fame's "records.bin" or a save slot's "save%izone.bin" (with the ships file
// beside it, and the zones of "data/game1.txt" under the current folder, as the game
// reads them). `tesstool save sample FOLDER [ZONES]` writes a records file as the game
// writes one, and with a zone file a save slot of a new game in its zones (the fuzz
// harnesses start from them).

#include "core/DefinitionProblems.h"
#include "frontend/campaign/Campaign.h"
#include "frontend/files/FileWriteLayer.h"
#include "frontend/records/HallOfFame.h"
#include "frontend/records/ScoreCode.h"
#include "frontend/saves/DirectorBlock.h"
#include "frontend/saves/SaveSlots.h"
#include "frontend/saves/SlotBlocks.h"
#include "ships/ShipComponentDatabase.h"
#include "tools/tesstool/ToolCommand.h"
#include "utility/source/QelCrc32.h"
#include "utility/source/QelMemoryFile.h"
#include "world/game/Game.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Prints a pilot record as two lines, plus one line for each stored ship, each line prefixed by
// indent. A ship is skipped only when it is removed and its name is empty, so a removed ship that
// kept its name is still listed as "removed". Any status other than listed or lost also prints as
// "removed".
void PrintPilot(const char* indent, const SPilotRecord& pilot)
{
    std::printf("%s\"%s\" score %u difficulty %d reached zone %d play time %u ms\n", indent, pilot.name, pilot.score,
                pilot.difficulty, pilot.reachedZone, pilot.playTime);
    std::printf("%s  kills %d, gems collected %d, ships built %d, saves %d; crew beyond the first %d\n", indent,
                pilot.progress[PILOT_KILLS], pilot.progress[PILOT_GEMS_COLLECTED], pilot.progress[PILOT_SHIPS_BUILT],
                pilot.progress[PILOT_SAVES], pilot.campaignValue);
    for (int i = 0; i < PILOT_SHIPS_STORED; ++i)
    {
        const SPilotShipEntry& ship = pilot.ships[i];
        if (ship.status != PILOT_SHIP_REMOVED || ship.name[0])
            std::printf("%s  ship \"%s\" kills %d flight %u ms %s\n", indent, ship.name, ship.value, ship.secondValue,
                        ship.status == PILOT_SHIP_LISTED ? "listed"
                        : ship.status == PILOT_SHIP_LOST ? "lost"
                                                         : "removed");
    }
}

// Parses the bytes with the game's own hall-of-fame reader over an in-memory file, so the verdict
// is the game's. On refusal it prints the reader's reason and the status is 1. Otherwise it prints
// the records and the occupied entries, and returns 0.
int DescribeRecords(const std::string& path, const std::vector<uint8_t>& bytes)
{
    CQelMemoryFile file(bytes);
    CHallOfFame hall;
    std::string why;
    if (!hall.Read(file, why))
    {
        std::printf("%s: records file refused: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::printf("%s: records file (%zu bytes)\n", path.c_str(), bytes.size());
    std::printf("best quick-action time: %u ms\n", hall.GetBestQuickActionTime());
    for (int v = 0; v < SURVIVAL_VARIANTS; ++v)
        std::printf("best survival score %d: %u code %s\n", v, hall.GetBestSurvivalScore(v),
                    FormatScoreCode(hall.GetSurvivalCode(v)).c_str());
    std::printf("first play: %s\n", hall.IsFirstPlay() ? "yes" : "no");
    for (int i = 0; i < HALL_OF_FAME_SIZE; ++i)
    {
        const SPilotRecord& entry = hall.GetEntry(i);
        // A score of 0 marks an unused entry, so that entry is not printed.
        if (entry.score == 0)
            continue;
        std::printf("entry %d: ", i);
        PrintPilot("", entry);
    }
    return 0;
}

// Matches only the last path component, split at either kind of slash and compared
// case-insensitively. C:\Game\RECORDS.BIN matches, while records.bin.bak does not.
bool IsRecordsFile(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name == "records.bin";
}

const char* const ZONE_FILE = "data/game1.txt";

// The zone and campaign blocks as a load reads them, against the zones of the game's
// zone file, and what they hold; false when the slot's blocks are refused.
bool DescribeZoneBlock(CZoneManager& manager, CCampaign& campaign, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> director;
    std::string why;
    if (!ReadSlotBlocks(bytes, manager, campaign, true, director, why))
    {
        std::printf("zone block: refused (%s)\n", why.c_str());
        return false;
    }
    std::printf("zone block: zone %d node %d, zone clock %u ms\n", manager.GetZoneIndex(),
                manager.GetCurrentNodeIndex(), manager.GetZoneTime());
    const SCampaignState& state = campaign.GetState();
    std::printf("campaign: gems %d %d %d, crew %d, friendly aliens %d, current ship %d\n", state.gems.count[0],
                state.gems.count[1], state.gems.count[2], state.crew, state.friendlyAliens, state.currentShip);
    std::printf("pilot: ");
    PrintPilot("", state.pilot);
    // A zone whose m_nodeState is null is skipped without a line.
    for (int32_t z = 0; z < manager.GetZoneCount(); ++z)
    {
        const CZoneNodeState* zone = manager.GetZone(z)->m_nodeState.get();
        if (zone)
            std::printf("zone %d special cargo: first %s, second %s\n", static_cast<int>(z),
                        zone->m_flags[ZONE_FLAG_SPECIAL_CARGO_1] ? "delivered" : "none",
                        zone->m_flags[ZONE_FLAG_SPECIAL_CARGO_2] ? "delivered" : "none");
    }
    return true;
}

// What the slot holds, then the game's own verdict on it: the status is 0 only for a
// slot the game would load.
int DescribeSlot(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Builds the slot the way the game's checks expect it: the zone bytes first, then the head
    // read from them, then the ships file read beside it.
    SCheckedSlot slot;
    slot.files.zone = bytes;
    std::string shipsPath = path;
    // The last eight characters are replaced, and IsSlotZoneFile has checked that they spell
    // zone.bin in any case. So "saves/SAVE2ZONE.BIN" becomes "saves/SAVE2ships.txt", and a bare
    // "zone.bin" becomes "ships.txt".
    shipsPath.replace(shipsPath.size() - std::strlen("zone.bin"), std::string::npos, "ships.txt");
    // The head is read first because ReadSlotShips gets it only when that read succeeded, and gets
    // nullptr otherwise.
    ReadSlotHead(slot.files);
    slot.files.hasShips = ReadSlotShips(shipsPath, slot.files.headRead ? &slot.files.head : nullptr, slot.files.ships,
                                        &slot.files.shipsRefusal);
    SSaveHead head = slot.files.head;
    std::string why;
    if (!slot.files.headRead)
    {
        std::printf("%s: save slot refused: %s\n", path.c_str(), slot.files.headWhy.c_str());
        return 1;
    }
    std::printf("%s: save slot (%zu bytes)\n", path.c_str(), bytes.size());
    std::printf("slot name: \"%s\"\npilot: \"%s\" score %u\n", head.slotName, head.pilotName, head.score);
    // Only headed files carry a ships-file checksum. When CheckSlotHead rejects it, its reason is
    // printed in place of "matches".
    if (head.headed)
        std::printf("ships file checksum %08x: %s\n", head.checksum,
                    CheckSlotHead(slot.files, head, why) ? "matches" : why.c_str());
    else
        std::printf("no checksum head (an older file)\n");
    std::printf("difficulty: %d\n", ReadSaveDifficulty(bytes));
    CDefinitionProblems problems;
    ZoneVector zones;
    // Without the zone file the blocks cannot be read against the game's zones, so the slot gets
    // no verdict and the status is 1.
    if (!LoadZoneFile(ZONE_FILE, zones, problems))
    {
        std::printf("%s: save slot not checked: %s cannot be read here\n", path.c_str(), ZONE_FILE);
        return 1;
    }
    // The game is pointed at the campaign before any block is read. It is cleared again below
    // because campaign, declared after game, is destroyed first.
    CGame game;
    CZoneManager manager(game);
    manager.SetZones(std::move(zones));
    CCampaign campaign;
    game.SetCampaign(&campaign);
    // Its result is not used: a refusal has already been printed, and the status comes only from
    // CheckSlotFiles.
    DescribeZoneBlock(manager, campaign, bytes);
    // The director block is read from the end of the zone bytes. The size test keeps the start
    // pointer inside the buffer, and when it fails no director line is printed.
    const size_t directorSize = MeasureDirectorBlock(bytes.data(), bytes.size());
    SDirectorBlock director;
    if (bytes.size() >= directorSize &&
        ReadDirectorBlock(bytes.data() + bytes.size() - directorSize, directorSize, director))
        std::printf("director: stage %d, chat page %d, station strike %s%s\n", director.stage, director.chatPage,
                    director.strikeDone ? "spent" : "not spent",
                    directorSize == SDirectorBlock::OLDER_SIZE ? " (an older block)" : "");
    // The game's full check of the slot decides the status: 0 only when it accepts the slot.
    const bool accepted = CheckSlotFiles(manager, campaign, slot, why);
    game.SetCampaign(nullptr);
    if (!accepted)
    {
        std::printf("%s: save slot refused: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::printf("ships file: designs read\n");
    return 0;
}

// A case-insensitive suffix test on the whole path, so both "save1Zone.BIN" and a bare "zone.bin"
// count.
bool IsSlotZoneFile(const std::string& path)
{
    const std::string tail = "zone.bin";
    if (path.size() < tail.size())
        return false;
    std::string end = path.substr(path.size() - tail.size());
    for (char& ch : end)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return end == tail;
}

// Reads the whole file under the SAVE_FILE_LIMIT cap, then picks a reader by name. records.bin is
// tested first, then any name ending in zone.bin; any other name is an error with status 1.
int Info(const std::string& path)
{
    std::vector<uint8_t> bytes;
    EFileRefusal refusal = EFileRefusal::None;
    if (!ReadWholeUserFile(path, bytes, SAVE_FILE_LIMIT, &refusal))
    {
        std::fprintf(stderr, "tesstool: %s\n", DescribeUserFileRefusal(path, refusal).c_str());
        return 1;
    }
    if (IsRecordsFile(path))
        return DescribeRecords(path, bytes);
    if (IsSlotZoneFile(path))
        return DescribeSlot(path, bytes);
    std::fprintf(stderr, "tesstool: %s is neither records.bin nor a save slot's zone file\n", path.c_str());
    return 1;
}

// A save slot of a new game in the zones of a zone file: every zone played, zone 0 at
// its start node, the campaign of a new game, the director's block of a new game and
// one ship design, an empty escape pod (a slot without designs is refused).
bool WriteSampleSlot(const std::string& folder, const std::string& zoneFile)
{
    CDefinitionProblems problems;
    ZoneVector zones;
    if (!LoadZoneFile(zoneFile.c_str(), zones, problems))
        return false;
    CGame game;
    CZoneManager manager(game);
    manager.SetZones(std::move(zones));
    CCampaign campaign;
    campaign.SetNewGameResearch();
    game.SetCampaign(&campaign);
    // Each zone is made current in turn so that InitNodeState gives every zone its node state.
    // Afterwards the position is reset to zone 0 at its map's start node.
    for (int32_t z = 0; z < manager.GetZoneCount(); ++z)
    {
        manager.SetCurrentZone(z);
        manager.InitNodeState();
    }
    manager.SetCurrentZone(0);
    manager.SetCurrentNode(manager.GetZone(0)->m_map.startNode);
    manager.SetPilotName("HALVERN");
    manager.SetSlotName("SAMPLE");
    CShipComponentDatabase designs;
    auto pod = std::make_unique<CShipConfig>(&designs);
    pod->m_ident = "Escape pod";
    designs.StoreShipConfig(std::move(pod));
    // The designs are encoded before the blocks because the blocks are written with the CRC-32 of
    // exactly these bytes.
    const std::vector<uint8_t> ships = designs.EncodeShipConfigs(true);
    CQelMemoryFile zone;
    std::vector<uint8_t> block;
    WriteDirectorBlock(SDirectorBlock(), block);
    const bool made = WriteSlotBlocks(zone, manager, campaign, Crc32(ships.data(), ships.size()), block);
    game.SetCampaign(nullptr);
    // The files are written only when the blocks were made, as slot 0 in the folder.
    return made && WriteSlotFiles(folder + "/", 0, ships, zone.GetBytes());
}

// The slot is written first, and only when a zone file is named. If writing it fails, no records
// file is written either and the status is 1.
int Sample(const std::string& folder, const std::string& zoneFile)
{
    if (!zoneFile.empty() && !WriteSampleSlot(folder, zoneFile))
    {
        std::fprintf(stderr, "tesstool: cannot write a save slot of %s in %s\n", zoneFile.c_str(), folder.c_str());
        return 1;
    }
    CHallOfFame hall;
    // Two sample pilots, each with kills set to a hundredth of the score: 5200 gives 52 kills and
    // 1800 gives 18.
    for (const auto& [name, score] : {std::pair<const char*, uint32_t>{"HALVERN", 5200}, {"ALPHA", 1800}})
    {
        SPilotRecord pilot;
        pilot.SetName(name);
        pilot.score = score;
        pilot.progress[PILOT_KILLS] = static_cast<int32_t>(score / 100);
        hall.Insert(pilot);
    }
    // Fills the hall's other records with a 125000 ms quick-action best and a score of 420 for
    // survival variant 1.
    hall.RecordQuickActionTime(125000);
    hall.RecordSurvivalScore(1, 420, "HALVERN");
    if (!hall.Save((folder + "/").c_str()))
    {
        std::fprintf(stderr, "tesstool: cannot write %s/%s\n", folder.c_str(), CHallOfFame::FILE_NAME);
        return 1;
    }
    return 0;
}

// Usage errors return 2, kept apart from the status 1 of a refused or unwritable file. A missing
// ZONES argument is passed as an empty string, which skips the slot.
int RunSaveCommand(const std::vector<std::string>& args)
{
    if (args.size() == 2 && args[0] == "info")
        return Info(args[1]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "sample")
        return Sample(args[1], args.size() == 3 ? args[2] : std::string());
    std::fprintf(stderr, "usage: tesstool save info FILE | sample FOLDER [ZONES]\n");
    return 2;
}
} // namespace

static CToolCommand s_save("save", "info FILE | sample FOLDER [ZONES]", &RunSaveCommand);
