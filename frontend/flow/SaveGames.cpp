/*
 * Saves, checks and loads the running game's slots in the save folder that the constructor looks
 * up; an empty folder makes every save, check and load fail. A save first sets aside slot files
 * the game cannot use and counts the save in the campaign. It then encodes the level's designs as
 * the ships file and writes the zone file from the zone, campaign and director blocks, stamped
 * with the ships file's CRC-32. A load runs the full check before it ends the current run, then
 * reads the same zone bytes again into the live zones, campaign and director and starts the saved
 * level.
 */
#include "frontend/flow/SaveGames.h"

#include "core/Console.h"
#include "frontend/files/FileWriteLayer.h"
#include "frontend/files/UserFiles.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/saves/SlotBlocks.h"
#include "presentation/gui/GuiManager.h"
#include "ships/ShipLevelData.h"
#include "utility/source/QelCrc32.h"
#include "utility/source/QelMemoryFile.h"
#include "world/game/Game.h"
#include "world/links/TextPageLink.h"
#include "world/links/ZoneLink.h"

#include <cstring>

namespace
{
// Added to the game clock, so the notice runs on game time, not wall time.
constexpr uint32_t SAVE_NOTICE_MS = 2000;

// Each char becomes one char16_t as it stands, with no UTF-8 decoding, so only single-byte text
// such as ASCII comes through unchanged.
std::u16string Widen(const char* text)
{
    return std::u16string(text, text + std::strlen(text));
}
} // namespace

CSaveGames::CSaveGames(CGameFlow& flow) : m_flow(flow)
{
    // A folder that cannot be found is stored as empty, and the other methods test for that to
    // refuse their work.
    if (!GetSaveFolder(m_folder))
        m_folder.clear();
}

bool CSaveGames::AnySaveExists() const
{
    // The empty test runs first, and the leading :: calls the free function of the same name
    // rather than this member.
    return !m_folder.empty() && ::AnySaveExists(m_folder);
}

bool CSaveGames::MakeSlotFiles(const char* slotName, std::vector<uint8_t>& ships, std::vector<uint8_t>& zone) const
{
    CGame& game = m_flow.GetGame();
    const CShipComponentDatabase* designs = GetLevelShipDatabase();
    if (!designs)
        return false;
    // The designs are encoded first because the zone file carries their CRC-32, which ties the two
    // files of the pair together.
    ships = designs->EncodeShipConfigs(true);
    CZoneLink& zones = game.GetZones();
    // The slot name is set on the live zones before the blocks are written, so the zone block goes
    // out with it.
    zones.SetSlotName(slotName);
    CQelMemoryFile file;
    std::vector<uint8_t> director;
    m_flow.GetDirector().WriteState(director);
    if (!WriteSlotBlocks(file, zones, game.GetCampaign(), Crc32(ships.data(), ships.size()), director))
        return false;
    zone = file.GetBytes();
    return true;
}

bool CSaveGames::WriteSlot(int slot, const char* slotName)
{
    std::vector<uint8_t> ships;
    std::vector<uint8_t> zone;
    // Short-circuit order: with no folder or a slot that IsSaveSlot refuses, nothing is made; the
    // pair is made in memory first and written only when both files were made.
    return !m_folder.empty() && IsSaveSlot(slot) && MakeSlotFiles(slotName, ships, zone) &&
           WriteSlotFiles(m_folder, slot, ships, zone);
}

bool CSaveGames::Save(int slot, const char* slotName)
{
    // Cleared on each save so that TakeKeptAside reports only this save's files; with no folder
    // the list stays empty.
    m_keptAside.clear();
    if (!m_folder.empty())
        m_keptAside = KeepUnusableSlotFiles(m_folder, slot);
    for (const std::string& kept : m_keptAside)
        if (g_console)
            g_console->Printf("Save slot %d: a file the game could not use is kept as %s", slot + 1, kept.c_str());
    CCampaignFlowLink& campaign = m_flow.GetCampaign();
    campaign.PrepareSave();
    // The count goes up before writing so the saved campaign block includes this save; a failed
    // write takes it back down.
    campaign.AddSaveCount(1);
    if (!WriteSlot(slot, slotName))
    {
        campaign.AddSaveCount(-1);
        if (g_console)
            g_console->Printf("The game could not be saved in slot %d", slot + 1);
        return false;
    }
    // Only a save that was written enters the pilot into the hall of fame.
    campaign.EnterHallOfFame();
    return true;
}

int CSaveGames::SaveToPilotSlots()
{
    CGame& game = m_flow.GetGame();
    const int difficulty = m_flow.GetCampaign().GetDifficulty();
    const char* pilot = game.GetZones().GetPilotName();
    bool owned[SAVE_SLOT_COUNT] = {};
    char names[SAVE_SLOT_COUNT][SAVE_NAME_BYTES] = {};
    int newest = -1;
    uint64_t newestTime = 0;
    // With no folder the loop does nothing, newest stays -1 and the method returns -1.
    for (int slot = 0; slot < SAVE_SLOT_COUNT && !m_folder.empty(); ++slot)
    {
        SSlotFiles files;
        if (!ReadSlotFiles(m_folder, slot, files))
            continue;
        // A slot is the pilot's only when its head was read, its zone file's difficulty equals the
        // current one and the pilot names match over up to SAVE_NAME_BYTES characters.
        if (!files.headRead || ReadSaveDifficulty(files.zone) != difficulty ||
            std::strncmp(files.head.pilotName, pilot, SAVE_NAME_BYTES) != 0)
            continue;
        owned[slot] = true;
        std::memcpy(names[slot], files.head.slotName, SAVE_NAME_BYTES);
        const uint64_t time = GetSlotTime(m_folder, slot);
        // The >= lets a later slot win a tie: slots 1 and 4 with the same time give newest 4.
        if (newest < 0 || time >= newestTime)
        {
            newest = slot;
            newestTime = time;
        }
    }
    if (newest < 0)
        return -1;
    // Only the newest slot goes through the full Save (files kept aside, the count, the hall of
    // fame); the others are rewritten with WriteSlot, so the save count rises once.
    if (!Save(newest, names[newest]))
        return -1;
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        if (owned[slot] && slot != newest && !WriteSlot(slot, names[slot]) && g_console)
            g_console->Printf("The game could not be saved in slot %d", slot + 1);
    // Each WriteSlot above set its own slot name on the zones, so the newest slot's name is put
    // back.
    game.GetZones().SetSlotName(names[newest]);
    m_flow.ShowTimedMessage(game.GetTime() + SAVE_NOTICE_MS);
    return newest;
}

namespace
{
bool CheckSlot(CGameFlow& flow, const std::string& folder, int slot, SCheckedSlot& out, std::string& why)
{
    if (folder.empty() || !ReadSlotFiles(folder, slot, out.files))
    {
        // A refusal of None or Missing gets the plain reason; any other refusal is described
        // together with the zone file's path.
        why = out.files.zoneRefusal == EFileRefusal::None || out.files.zoneRefusal == EFileRefusal::Missing
                  ? std::string("the slot's zone file cannot be read")
                  : DescribeUserFileRefusal(GetSlotZonePath(folder, slot), out.files.zoneRefusal);
        return false;
    }
    // The files are checked against the live zones and campaign; out keeps them for Load to read a
    // second time.
    return CheckSlotFiles(flow.GetGame().GetZones(), flow.GetGame().GetCampaign(), out, why);
}
} // namespace

bool CSaveGames::Check(int slot, std::string& why) const
{
    SCheckedSlot checked;
    // The checked files are dropped; only the verdict and its reason go back.
    return CheckSlot(m_flow, m_folder, slot, checked, why);
}

bool CSaveGames::Load(int slot, std::string& why)
{
    SCheckedSlot checked;
    if (!CheckSlot(m_flow, m_folder, slot, checked, why))
    {
        if (g_console)
            g_console->Printf("Save slot %d is refused: %s", slot + 1, why.c_str());
        return false;
    }
    CGame& game = m_flow.GetGame();
    CZoneLink& zones = game.GetZones();
    // The run ends only once the check has passed, so a refused slot leaves the running game as it
    // was.
    m_flow.EndRunForLoad();
    std::vector<uint8_t> director;
    // The zone bytes from the check are read again, now into the live zones and campaign, with the
    // director's block collected on its own.
    if (!ReadSlotBlocks(checked.files.zone, zones, game.GetCampaign(), true, director, why))
    {
        why += " on the second reading";
        return false;
    }
    if (!m_flow.GetDirector().ReadState(director.data(), director.size()))
    {
        why = "the director's block was refused on the second reading";
        return false;
    }
    // The file name uses the 0-based slot while console lines show slot + 1: slot 2 gives
    // data\saves\save2ships.txt. It is set before the level starts so the start uses the slot's
    // designs.
    game.SetShipConfigFileName("data\\saves\\save" + std::to_string(slot) + "ships.txt");
    if (!m_flow.StartLoadedRun())
    {
        why = "the saved zone's level cannot start";
        return false;
    }
    // The pilot name from the loaded zones goes to the text pages and, when a GUI exists, to the
    // GUI.
    const std::u16string name = Widen(zones.GetPilotName());
    game.GetTextPages().SetPilotName(name);
    if (g_gui)
        g_gui->SetPilotName(name);
    return true;
}
