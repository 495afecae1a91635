#include "frontend/flow/SaveGames.h"

#include "frontend/flow/CampaignInstall.h"
#include "frontend/flow/CampaignServices.h"
#include "frontend/saves/DirectorBlock.h"
#include "frontend/saves/SaveSlots.h"
#include "frontend/screens/LoadScreen.h"
#include "frontend/screens/SaveScreen.h"
#include "platform/input/DikCodes.h"
#include "ships/ShipComponentDatabase.h"
#include "ships/ShipLevelData.h"
#include "tests/frontend/files/StreamBytes.h"
#include "tests/frontend/screens/CampaignScreenFixture.h"
#include "tests/support/OddFiles.h"
#include "tests/support/core/ScopedConsole.h"
#include "tests/support/frontend/files/FailingWriteLayer.h"
#include "tests/support/world/zones/GameZones.h"
#include "utility/source/QelCrc32.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelMemoryFile.h"
#include "world/game/Game.h"
#include "world/links/ZoneLink.h"
#include "world/zones/ZoneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where two files first differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(at);
}

// The size of a zone file's head: "CRC" (8), the checksum (4), the pilot name, the
// score (4) and the slot name, each name a length word and its bytes.
size_t HeadSize(const std::string& pilot, const std::string& slot)
{
    return 8 + 4 + 4 + pilot.size() + 1 + 4 + 4 + slot.size() + 1;
}

class SaveGamesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fixture.IsReady());
        m_folder = m_fixture.GetHarness().GetUserFolder().GetPath() + "/tessavar/data/saves/";
        std::filesystem::create_directories(m_folder);
        ASSERT_EQ(Saves().GetFolder(), m_folder);
        // The game's own zones of the sample data, zone 0 in play.
        ASSERT_NE(PlayGameZones(Game()), nullptr);
        Game().GetZones().SetPilotName("ACE");
        CampaignServices().SetDifficulty(1);
        // A game under way: a zone clock, stocks, a kill, the campaign's chats.
        Game().GetZones().AdvanceZoneClock(360000);
        m_fixture.SetGems(20, 7, 3);
        m_fixture.GetState().crew = 9;
        m_fixture.GetCampaign().AddKill(250);
        m_fixture.GetFlow().GetDirector().SetProgressStage(STAGE_CAMPAIGN);
    }

    CGame& Game() { return m_fixture.GetHarness().GetGame(); }
    CSaveGames& Saves() { return m_fixture.GetFlow().GetSaves(); }
    CCampaignServices& CampaignServices() { return *GetGameCampaignServices(); }
    std::string ZonePath(int slot) const { return GetSlotZonePath(m_folder, slot); }
    std::string ShipsPath(int slot) const { return GetSlotShipsPath(m_folder, slot); }

    // What the running game would save now, as one byte string.
    std::vector<uint8_t> Snapshot()
    {
        std::vector<uint8_t> ships, zone;
        EXPECT_TRUE(Saves().MakeSlotFiles("SNAP", ships, zone));
        zone.insert(zone.end(), ships.begin(), ships.end());
        return zone;
    }

    CCampaignScreenFixture m_fixture;
    std::string m_folder;
};
} // namespace

TEST_F(SaveGamesTest, ASavedGameLoadsBackWholeAndSavesAgainByteForByte)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    const std::vector<uint8_t> ships = ReadBytes(ShipsPath(0));
    // The head: "CRC", the ships file's checksum, the pilot, the score, the slot name.
    ASSERT_GT(zone.size(), HeadSize("ACE", "ALPHA") + SDirectorBlock::SIZE);
    EXPECT_EQ(LoadU32(zone, 0), 4u);
    EXPECT_EQ(std::memcmp(&zone[4], "CRC", 4), 0);
    EXPECT_EQ(LoadU32(zone, 8), Crc32(ships.data(), ships.size()));
    EXPECT_EQ(LoadU32(zone, 12), 4u);
    EXPECT_EQ(std::memcmp(&zone[16], "ACE", 4), 0);
    EXPECT_EQ(LoadU32(zone, 20), 250u);
    EXPECT_EQ(LoadU32(zone, 24), 6u);
    EXPECT_EQ(std::memcmp(&zone[28], "ALPHA", 6), 0);
    // The ships file is scrambled data-tree text; the difficulty sits 92 bytes from the
    // end, the director's stage 88 (its 79 bytes, then its 9-byte tail).
    ASSERT_GE(ships.size(), 2u);
    EXPECT_EQ(ships[0], 0xAA);
    EXPECT_EQ(ships[1], 0xFF);
    EXPECT_EQ(ReadSaveDifficulty(zone), 1);
    EXPECT_EQ(LoadS32(zone, zone.size() - 92), 1);
    EXPECT_EQ(LoadS32(zone, zone.size() - 88), STAGE_CAMPAIGN);
    // The save counted, and the pilot entered into the hall of fame.
    EXPECT_EQ(m_fixture.GetCampaign().GetPilot().progress[PILOT_SAVES], 1);
    EXPECT_STREQ(CampaignServices().GetHallOfFame().GetEntry(0).name, "ACE");
    EXPECT_EQ(CampaignServices().GetHallOfFame().GetEntry(0).progress[PILOT_SAVES], 1);

    // The game moves on, then the slot is loaded over it.
    Game().GetZones().AdvanceZoneClock(120000);
    m_fixture.SetGems(1, 1, 1);
    m_fixture.GetState().crew = 5;
    Game().GetZones().SetPilotName("OTHER");
    m_fixture.GetFlow().GetDirector().SetProgressStage(STAGE_NONE);
    std::string why;
    ASSERT_TRUE(Saves().Load(0, why)) << why;
    EXPECT_EQ(m_fixture.GetState().gems.count[GEM_NORMAL], 20);
    EXPECT_EQ(m_fixture.GetState().crew, 9);
    EXPECT_STREQ(Game().GetZones().GetPilotName(), "ACE");
    EXPECT_EQ(m_fixture.GetFlow().GetDirector().GetProgressStage(), STAGE_CAMPAIGN);
    EXPECT_EQ(m_fixture.GetFlow().GetDirector().GetTutorialStep(), -1);
    EXPECT_TRUE(m_fixture.GetFlow().IsRunActive());
    EXPECT_EQ(Game().GetState(), GAME_LEVEL_RUNNING);
    EXPECT_EQ(ReadBytes(ShipsPath(0)), ships);

    // The loaded game saved, loaded and saved again: the same bytes (the level's start
    // has recorded its node's field by now).
    std::vector<uint8_t> firstShips, firstZone, againShips, againZone;
    ASSERT_TRUE(Saves().MakeSlotFiles("ALPHA", firstShips, firstZone));
    ASSERT_TRUE(WriteSlotFiles(m_folder, 2, firstShips, firstZone));
    m_fixture.SetGems(3, 3, 3);
    ASSERT_TRUE(Saves().Load(2, why)) << why;
    ASSERT_TRUE(Saves().MakeSlotFiles("ALPHA", againShips, againZone));
    EXPECT_TRUE(againZone == firstZone) << FirstDifference(againZone, firstZone);
    EXPECT_TRUE(againShips == firstShips) << FirstDifference(againShips, firstShips);
}

TEST_F(SaveGamesTest, ADamagedSlotIsRefusedAndTheRunningGameStaysAsItWas)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    const std::vector<uint8_t> ships = ReadBytes(ShipsPath(0));
    const size_t place = HeadSize("ACE", "ALPHA"); // current node, then current zone
    SCampaignState& state = m_fixture.GetState();

    // Damage made by writing a state the reader must not take.
    struct SWritten
    {
        const char* what;
        void (*spoil)(SCampaignState&);
    };
    const SWritten written[] = {
        {"a running slot's cost is not a number",
         [](SCampaignState& s) {
             s.researchSlot.historyCount = 1;
             s.researchSlot.remaining.gems[1] = std::nanf("");
         }},
        {"a history count beyond its table", [](SCampaignState& s) { s.manufactureSlot.historyCount = 251; }},
        {"a current ship beyond the slots", [](SCampaignState& s) { s.currentShip = 8; }},
        {"a store kind beyond the kinds",
         [](SCampaignState& s) {
             s.store[0].kind = COMPONENT_KIND_COUNT;
             s.store[0].used = true;
             s.store[0].count = 1;
         }},
        {"a research stage beyond the stages", [](SCampaignState& s) { s.research[2].stage = 99; }},
    };
    std::vector<std::pair<std::string, std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>> cases;
    for (const SWritten& c : written)
    {
        const SCampaignState kept = state;
        c.spoil(state);
        std::vector<uint8_t> badShips, badZone;
        ASSERT_TRUE(Saves().MakeSlotFiles("ALPHA", badShips, badZone));
        state = kept;
        cases.push_back({c.what, {badZone, badShips}});
    }
    auto withZone = [&](const char* what, std::vector<uint8_t> bytes) { cases.push_back({what, {bytes, ships}}); };
    {
        std::vector<uint8_t> bad = zone;
        StoreU32(bad, place + 4, 99);
        withZone("a current zone beyond the zones", bad);
        bad = zone;
        StoreU32(bad, place, 0xFFFFFFFFu);
        withZone("a current node below 0", bad);
        bad = zone;
        bad.push_back(0);
        withZone("a byte after the director's block", bad);
        bad = zone;
        StoreU32(bad, 24, 200);
        withZone("a slot name's length running into the data after it", bad);
        for (size_t cut :
             {size_t(0), size_t(10), place + 2, zone.size() / 2, zone.size() - 80, zone.size() - 79, zone.size() - 1})
            withZone("a zone file cut short",
                     std::vector<uint8_t>(zone.begin(), zone.begin() + static_cast<long>(cut)));
    }
    {
        std::vector<uint8_t> flipped = ships;
        flipped[flipped.size() / 2] ^= 0x20;
        cases.push_back({"a flipped byte in the ships file", {zone, flipped}});
        // Damaged designs whose checksum was made to match: the game wrote the file
        // whole, so nothing in it is cut to fit or passed over.
        auto design = [](int pods, const std::string& pod0, const std::string& tail) {
            return "SHIP_CONFIG\n{\nident\tBad\nhull\tx\nnumPods\t" + std::to_string(pods) +
                   "\nstorageSlot\t2\npod0\n{\n" + pod0 + "}\n" + tail + "}\n";
        };
        std::string manyPods;
        for (int i = 1; i < 36; ++i)
            manyPods += "pod" + std::to_string(i) + "\n{\ntopLeftPos\t" + std::to_string(i) + ", 0\n}\n";
        std::string manyItems = "weaponGroup1\n{\nnumItems\t13\n";
        for (int i = 0; i < 13; ++i)
            manyItems += "item" + std::to_string(i) + "\t0\n";
        manyItems += "}\n";
        const std::string plainPod = "topLeftPos\t0, 0\n";
        const std::pair<const char*, std::string> designs[] = {
            {"a design of an unknown kind", design(1, "topLeftPos\t0, 0\ntype\tWARP_CORE\nident\tx\n", "")},
            {"36 pods, one beyond the table", design(36, plainPod, manyPods)},
            {"13 items in a weapon group, one beyond it", design(1, plainPod, manyItems)},
            {"a pod position beyond a float", design(1, "topLeftPos\t1.0e39, 0\n", "")},
            {"a second design that does not parse", design(1, plainPod, "") + "SHIP_CONFIG\n{\nident\n"},
            {"an empty ships file (its checksum 0)", ""},
            {"blocks but no design", "OTHER\n{\nident\tx\n}\n"},
            {"its one design outside the storage slots", "SHIP_CONFIG\n{\nident\tOut\nnumPods\t0\nstorageSlot\t9\n}\n"},
        };
        for (const auto& [what, text] : designs)
        {
            std::vector<uint8_t> badShips(text.begin(), text.end());
            std::vector<uint8_t> matching = zone;
            StoreU32(matching, 8, Crc32(badShips.data(), badShips.size()));
            cases.push_back({what, {matching, badShips}});
        }
    }

    const std::vector<uint8_t> before = Snapshot();
    for (const auto& c : cases)
    {
        WriteBytes(ZonePath(1), c.second.first);
        WriteBytes(ShipsPath(1), c.second.second);
        std::string why;
        EXPECT_FALSE(Saves().Check(1, why)) << c.first;
        EXPECT_FALSE(why.empty()) << c.first;
        EXPECT_FALSE(Saves().Load(1, why)) << c.first;
        EXPECT_EQ(Snapshot(), before) << c.first;
        EXPECT_EQ(Game().GetState(), GAME_LEVEL_RUNNING) << c.first;
    }
    // The good slot still loads.
    std::string why;
    EXPECT_TRUE(Saves().Load(0, why)) << why;

    // The director reads its own block loosely (any stage, any flag byte): the slot is
    // not refused for it.
    std::vector<uint8_t> loose = zone;
    StoreU32(loose, loose.size() - 88, 9);
    loose[loose.size() - 88 + 12] = 2;
    WriteBytes(ZonePath(1), loose);
    WriteBytes(ShipsPath(1), ships);
    EXPECT_TRUE(Saves().Check(1, why)) << why;
}

TEST_F(SaveGamesTest, OddFilesInASlotAreRefusedAtOnceNamingTheFileAndTheSlotAsShown)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    const std::vector<uint8_t> ships = ReadBytes(ShipsPath(0));
    for (const SOddFile& odd : GetOddFiles())
        for (bool zoneFile : {true, false})
        {
            SCOPED_TRACE(std::string(odd.what) + (zoneFile ? " as the zone file" : " as the ships file"));
            std::filesystem::remove_all(ZonePath(1));
            std::filesystem::remove_all(ShipsPath(1));
            const std::string oddPath = zoneFile ? ZonePath(1) : ShipsPath(1);
            WriteBytes(zoneFile ? ShipsPath(1) : ZonePath(1), zoneFile ? ships : zone);
            ASSERT_TRUE(MakeOddFile(oddPath, odd.what));
            CScopedConsole console;
            std::string why;
            EXPECT_FALSE(Saves().Load(1, why));
            // The second slot on the screen is slot 2.
            EXPECT_TRUE(console.Holds("Save slot 2 is refused")) << why;
            if (zoneFile)
                EXPECT_EQ(why, oddPath + " " + DescribeFileRefusal(odd.refusal));
            else
                EXPECT_EQ(why, std::string("the ships file ") + DescribeFileRefusal(odd.refusal));
            std::filesystem::remove(oddPath + ".back");
        }
    std::filesystem::remove_all(ZonePath(1));
    std::filesystem::remove_all(ShipsPath(1));
    // A save over odd files puts plain files in their place, whatever they were.
    ASSERT_TRUE(MakeOddFile(ShipsPath(1), "dangling link"));
    ASSERT_TRUE(MakeOddFile(ZonePath(1), "fifo"));
    ASSERT_TRUE(Saves().Save(1, "BRAVO"));
    EXPECT_TRUE(CheckSaveSlot(m_folder, 1));
    EXPECT_FALSE(std::filesystem::exists(ShipsPath(1) + ".nowhere"));
}

// A slot whose file the game cannot use at all is said on the save and load screens, in
// their note line, with the slot and the reason; before a save replaces it, a plain file
// (far too large) is kept aside, and the note then says where.
TEST_F(SaveGamesTest, AnUnusableSlotIsSaidOnTheScreensAndKeptAsideBeforeASave)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    std::vector<SOddFile> odds = GetOddFiles();
    odds.push_back({"oversized", EFileRefusal::Oversized});
    const auto note = [&](int screen) {
        const CScreenLayout& page = m_fixture.GetPage(screen);
        const std::u16string text =
            page.GetText(screen == SCREEN_SAVE ? int(CSaveScreen::NOTE) : int(CLoadScreen::NOTE));
        return std::string(text.begin(), text.end());
    };
    for (const SOddFile& odd : odds)
    {
        SCOPED_TRACE(odd.what);
        std::filesystem::remove_all(ZonePath(1));
        std::filesystem::remove_all(ZonePath(1) + ".back");
        const bool oversized = odd.refusal == EFileRefusal::Oversized;
        ASSERT_TRUE(oversized ? MakeSparseFile(ZonePath(1), SAVE_FILE_LIMIT + 1) : MakeOddFile(ZonePath(1), odd.what));
        // The screens number the slots from 1: save1zone.bin is slot 2's.
        const std::string said =
            std::string("Slot 2 cannot be used: save1zone.bin ") + DescribeFileRefusal(odd.refusal) + ".";
        for (int screen : {SCREEN_SAVE, SCREEN_LOAD})
        {
            m_fixture.ShowScreen(screen);
            EXPECT_EQ(note(screen), said);
        }
        if (odd.refusal == EFileRefusal::Folder)
            continue; // no save can take a folder's place
        CScopedConsole console;
        ASSERT_TRUE(Saves().Save(1, "BRAVO"));
        EXPECT_TRUE(CheckSaveSlot(m_folder, 1));
        m_fixture.ShowScreen(SCREEN_SAVE);
        if (oversized)
        {
            EXPECT_TRUE(console.Holds(
                ("Save slot 2: a file the game could not use is kept as " + ZonePath(1) + ".damaged").c_str()));
            EXPECT_EQ(note(SCREEN_SAVE), "save1zone.bin could not be read and is kept as save1zone.bin.damaged.");
            struct stat info;
            ASSERT_EQ(stat((ZonePath(1) + ".damaged").c_str(), &info), 0);
            EXPECT_EQ(static_cast<size_t>(info.st_size), SAVE_FILE_LIMIT + 1);
        }
        else
            EXPECT_EQ(note(SCREEN_SAVE), "");
        std::filesystem::remove(ZonePath(1) + ".nowhere");
    }
    // Two slots at once: the first is named, and how many more.
    std::filesystem::remove_all(ZonePath(1));
    ASSERT_TRUE(MakeOddFile(ZonePath(3), "fifo"));
    ASSERT_TRUE(MakeOddFile(ZonePath(4), "folder"));
    m_fixture.ShowScreen(SCREEN_LOAD);
    EXPECT_EQ(note(SCREEN_LOAD), "Slot 4 cannot be used: save3zone.bin is a named pipe, not a file. 1 more cannot be "
                                 "used either.");
}

TEST_F(SaveGamesTest, AWriteThatFailsPartWayLeavesThePreviousSaveReadable)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    const std::vector<uint8_t> ships = ReadBytes(ShipsPath(0));
    // The game moves on and its designs change, so a new ships file would differ.
    m_fixture.SetGems(2, 2, 2);
    m_fixture.GetDatabase().RemoveShipConfig(1);
    const int saves = m_fixture.GetCampaign().GetPilot().progress[PILOT_SAVES];

    struct SCase
    {
        const char* what;
        int failOpen, failWrite, failClose;
    };
    // Writes: the ships file first, then the zone file; closes (renames) in that order.
    for (const SCase& c :
         {SCase{"the ships file cannot be opened", 1, 0, 0}, SCase{"the zone file cannot be opened", 2, 0, 0},
          SCase{"the ships file's write fails", 0, 1, 0}, SCase{"the zone file's write fails", 0, 2, 0},
          SCase{"the ships file's rename fails", 0, 0, 1},
          SCase{"the zone file's rename fails after the ships file's", 0, 0, 2}})
    {
        CFailingWriteLayer failing;
        failing.FailOpen(c.failOpen);
        failing.FailWrite(c.failWrite);
        failing.FailClose(c.failClose);
        EXPECT_FALSE(Saves().Save(0, "ALPHA")) << c.what;
        EXPECT_EQ(ReadBytes(ZonePath(0)), zone) << c.what;
        EXPECT_EQ(ReadBytes(ShipsPath(0)), ships) << c.what;
        EXPECT_TRUE(CheckSaveSlot(m_folder, 0)) << c.what;
        EXPECT_EQ(m_fixture.GetCampaign().GetPilot().progress[PILOT_SAVES], saves) << c.what;
    }
    // No file of a slot that never saved is left behind either.
    {
        CFailingWriteLayer failing;
        failing.FailClose(2);
        EXPECT_FALSE(Saves().Save(3, "GAMMA"));
        EXPECT_FALSE(std::filesystem::exists(ZonePath(3)));
        EXPECT_FALSE(std::filesystem::exists(ShipsPath(3)));
    }
    std::string why;
    ASSERT_TRUE(Saves().Load(0, why)) << why;
    EXPECT_EQ(m_fixture.GetState().gems.count[GEM_NORMAL], 20);
}

// A rename whose folder cannot be flushed afterwards fails the save, said as such; the
// slot keeps a pair that matches: the old one when it was the ships file's, the new one
// (in place already) when it was the zone file's.
TEST_F(SaveGamesTest, AFolderThatCannotBeFlushedFailsTheSaveAndLeavesAPairThatReads)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> oldZone = ReadBytes(ZonePath(0));
    m_fixture.SetGems(2, 2, 2);
    m_fixture.GetDatabase().RemoveShipConfig(1);
    for (int flush : {1, 2})
    {
        SCOPED_TRACE(flush == 1 ? "the ships file's folder" : "the zone file's folder");
        const std::vector<uint8_t> before = ReadBytes(ZonePath(0));
        CScopedConsole console;
        {
            CFailingWriteLayer failing;
            failing.FailFlush(flush);
            EXPECT_FALSE(Saves().Save(0, flush == 1 ? "BRAVO" : "CHARLIE"));
        }
        EXPECT_TRUE(console.Holds("The game could not be saved in slot 1"));
        SSaveHead head;
        ASSERT_TRUE(CheckSaveSlot(m_folder, 0, &head));
        EXPECT_STREQ(head.slotName, flush == 1 ? "ALPHA" : "CHARLIE");
        EXPECT_EQ(ReadBytes(ZonePath(0)) == before, flush == 1);
    }
    EXPECT_NE(ReadBytes(ZonePath(0)), oldZone);
}

// A game killed as it saves over a slot whose designs have changed since: at the ships
// file's rename, or between it and the zone file's (the new ships file in, the zone file
// still the old one), the slot must read and load as the old save.
TEST_F(SaveGamesTest, AGameKilledAsItRenamesASlotsFilesLeavesTheOldSaveReadable)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> oldShips = ReadBytes(ShipsPath(0));
    for (int close : {1, 2})
    {
        // A load puts in a database of its own: the level's, whichever it is.
        m_fixture.SetGems(2, 2, 2);
        GetLevelShipDatabase()->RemoveShipConfig(1);
        EXPECT_EXIT(
            {
                CFailingWriteLayer failing;
                failing.KillAtClose(close);
                Saves().Save(0, "BRAVO");
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGKILL), "")
            << "killed at close " << close;
        SSaveHead head;
        ASSERT_TRUE(CheckSaveSlot(m_folder, 0, &head)) << "killed at close " << close;
        EXPECT_STREQ(head.slotName, "ALPHA");
        std::string why;
        ASSERT_TRUE(Saves().Load(0, why)) << why;
        EXPECT_EQ(m_fixture.GetState().gems.count[GEM_NORMAL], 20);
    }
    // Killed between the renames, the new ships file is in place: the test saw the fault.
    EXPECT_NE(ReadBytes(ShipsPath(0)), oldShips);
    // The next save completes as usual.
    GetLevelShipDatabase()->RemoveShipConfig(1);
    ASSERT_TRUE(Saves().Save(0, "BRAVO"));
    SSaveHead head;
    ASSERT_TRUE(CheckSaveSlot(m_folder, 0, &head));
    EXPECT_STREQ(head.slotName, "BRAVO");
    EXPECT_NE(ReadBytes(ShipsPath(0)), oldShips);
}

TEST_F(SaveGamesTest, AnOlderSlotWithoutItsHeadIsListedAndLoads)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    zone.erase(zone.begin(), zone.begin() + 12);
    WriteBytes(ZonePath(2), zone);
    WriteBytes(ShipsPath(2), ReadBytes(ShipsPath(0)));
    SSaveHead head;
    ASSERT_TRUE(CheckSaveSlot(m_folder, 2, &head));
    EXPECT_FALSE(head.headed);
    EXPECT_STREQ(head.slotName, "ALPHA");
    EXPECT_STREQ(head.pilotName, "ACE");
    std::string why;
    EXPECT_TRUE(Saves().Load(2, why)) << why;
    EXPECT_TRUE(Saves().AnySaveExists());
}

TEST_F(SaveGamesTest, ALongSlotNameInTheHeadIsCutToItsFieldAndTheSlotLoads)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    // The slot name "ALPHA" (its length word 6 at 24, its bytes from 28) stored as
    // "ALPHABETICAL": 13 bytes with the NUL, longer than the 8 characters it keeps.
    const char* const stored = "ALPHABETICAL";
    zone.erase(zone.begin() + 28, zone.begin() + 34);
    zone.insert(zone.begin() + 28, stored, stored + 13);
    StoreU32(zone, 24, 13);
    WriteBytes(ZonePath(3), zone);
    WriteBytes(ShipsPath(3), ReadBytes(ShipsPath(0)));
    SSaveHead head;
    ASSERT_TRUE(CheckSaveSlot(m_folder, 3, &head));
    EXPECT_STREQ(head.slotName, "ALPHABET");
    EXPECT_TRUE(IsSlotNameUsed(m_folder, "ALPHABET", 0));
    std::string why;
    EXPECT_TRUE(Saves().Load(3, why)) << why;
}

TEST_F(SaveGamesTest, AnOlderSlotWhoseDirectorBlockHasNoTailLoadsAndSavesWithIt)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    const std::vector<uint8_t> zone = ReadBytes(ZonePath(0));
    const std::vector<uint8_t> older(zone.begin(), zone.end() - 9);
    WriteBytes(ZonePath(2), older);
    WriteBytes(ShipsPath(2), ReadBytes(ShipsPath(0)));
    EXPECT_EQ(ReadSaveDifficulty(older), 1);
    std::string why;
    EXPECT_TRUE(Saves().Check(2, why)) << why;
    ASSERT_TRUE(Saves().Load(2, why)) << why;
    // Saved again, the slot has its tail back.
    ASSERT_TRUE(Saves().Save(2, "ALPHA"));
    const std::vector<uint8_t> again = ReadBytes(ZonePath(2));
    ASSERT_EQ(again.size(), zone.size());
    EXPECT_EQ(std::vector<uint8_t>(again.end() - 9, again.end()),
              (std::vector<uint8_t>{4, 0, 0, 0, 'V', '_', 'S', 0, 0}));
}

TEST_F(SaveGamesTest, SavingForThePilotWritesTheNewestSlotThenThePilotsOthers)
{
    // Slots: 0 and 3 the pilot's, 1 another pilot's, 4 the pilot's at another
    // difficulty; 3 is the newest.
    struct SSlot
    {
        int slot;
        const char* pilot;
        int difficulty;
        const char* name;
        int64_t seconds;
    };
    const SSlot slots[] = {{0, "ACE", 1, "ZERO", 1000},
                           {1, "BOB", 1, "ONE", 5000},
                           {3, "ACE", 1, "THREE", 3000},
                           {4, "ACE", 2, "FOUR", 9000}};
    for (const SSlot& s : slots)
    {
        Game().GetZones().SetPilotName(s.pilot);
        CampaignServices().SetDifficulty(s.difficulty);
        ASSERT_TRUE(Saves().Save(s.slot, s.name));
        const timespec times[2] = {{s.seconds, 0}, {s.seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, ZonePath(s.slot).c_str(), times, 0), 0);
    }
    std::vector<uint8_t> before[SAVE_SLOT_COUNT];
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        before[slot] = ReadBytes(ZonePath(slot));
    Game().GetZones().SetPilotName("ACE");
    CampaignServices().SetDifficulty(1);
    m_fixture.SetGems(11, 0, 0);
    EXPECT_EQ(Saves().SaveToPilotSlots(), 3);
    // 0 and 3 changed with their own names; the others stayed.
    for (int slot : {0, 3})
    {
        EXPECT_NE(ReadBytes(ZonePath(slot)), before[slot]) << slot;
        SSaveHead head;
        ASSERT_TRUE(CheckSaveSlot(m_folder, slot, &head)) << slot;
        EXPECT_STREQ(head.slotName, slot == 0 ? "ZERO" : "THREE");
    }
    for (int slot : {1, 4})
        EXPECT_EQ(ReadBytes(ZonePath(slot)), before[slot]) << slot;
    // The progress of both is the same game.
    std::vector<uint8_t> zero = ReadBytes(ZonePath(0));
    std::vector<uint8_t> three = ReadBytes(ZonePath(3));
    EXPECT_EQ(std::vector<uint8_t>(zero.begin() + HeadSize("ACE", "ZERO"), zero.end()),
              std::vector<uint8_t>(three.begin() + HeadSize("ACE", "THREE"), three.end()));

    // A pilot without a slot saves nothing.
    Game().GetZones().SetPilotName("NOBODY");
    const std::vector<uint8_t> kept = ReadBytes(ZonePath(3));
    EXPECT_EQ(Saves().SaveToPilotSlots(), -1);
    EXPECT_EQ(ReadBytes(ZonePath(3)), kept);
    EXPECT_FALSE(std::filesystem::exists(ZonePath(2)));
}

TEST_F(SaveGamesTest, SlotNamesInUseAreFoundInOtherSlotsOnly)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    ASSERT_TRUE(Saves().Save(2, "BETA"));
    EXPECT_TRUE(IsSlotNameUsed(m_folder, "ALPHA", 1));
    EXPECT_TRUE(IsSlotNameUsed(m_folder, "BETA", 0));
    EXPECT_FALSE(IsSlotNameUsed(m_folder, "ALPHA", 0));
    EXPECT_FALSE(IsSlotNameUsed(m_folder, "ALPH", 1));
}

// A slot is named on the save screen as a player names it: chosen, a name typed into
// its box and Return. A name refused (Return on the empty box) puts "..." in the box,
// which the next name is typed over: the dots the typing did not reach are no part of
// that name, a dot typed is.
TEST_F(SaveGamesTest, ANameTypedOverTheDotsOfARefusedNameIsTheNameAsTyped)
{
    struct SCase
    {
        bool refusedFirst;
        const char* typed;
        bool left; // the cursor stepped back one place before Return
        const char* name;
    };
    const SCase cases[] = {
        {false, "AB", false, "AB"},  {true, "CD", false, "CD"}, {true, "ALPHA", false, "ALPHA"},
        {true, "EF.", false, "EF."}, {true, "G", true, "G"},
    };
    CFrontEndHarness& harness = m_fixture.GetHarness();
    int slot = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.typed << (c.refusedFirst ? " after a refusal" : ""));
        m_fixture.ShowScreen(SCREEN_SAVE);
        const int box = CSaveScreen::FIRST_NAME + slot;
        ASSERT_TRUE(m_fixture.Act(SCREEN_SAVE, CSaveScreen::FIRST_SLOT + slot, GUI_ACTION_SELECT));
        ASSERT_EQ(m_fixture.GetFocusId(), box);
        if (c.refusedFirst)
        {
            harness.HoldKey(Dik::RETURN, 120);
            harness.RunFrames(2);
            ASSERT_EQ(m_fixture.GetFocusId(), box);
            ASSERT_EQ(m_fixture.GetPage(SCREEN_SAVE).GetEditText(box, 4), "...");
            ASSERT_FALSE(DoesSlotExist(m_folder, slot));
        }
        harness.TypeText(c.typed);
        if (c.left)
            harness.HoldKey(Dik::LEFT, 120);
        harness.HoldKey(Dik::RETURN, 120);
        const CFlowScreen& screen = *m_fixture.GetFlow().GetScreen(SCREEN_SAVE);
        for (int frame = 0; frame < 100 && (screen.IsBusy() || !DoesSlotExist(m_folder, slot)); ++frame)
            harness.RunFrame();
        SSaveHead head;
        ASSERT_TRUE(CheckSaveSlot(m_folder, slot, &head));
        EXPECT_STREQ(head.slotName, c.name);
        ++slot;
    }
}

TEST(SaveSlots, TheDifficultyIsReadFromTheEndOfTheFile)
{
    // The current form: 4, "DMH", NUL and the difficulty, then the director's 79 bytes
    // and, but in slightly older files, their tail.
    auto current = [](uint32_t difficulty, bool tail = true) {
        std::vector<uint8_t> bytes(20, 0);
        for (int byte : {4, 0, 0, 0, int('D'), int('M'), int('H'), 0})
            bytes.push_back(static_cast<uint8_t>(byte));
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(difficulty >> (8 * i)));
        bytes.resize(bytes.size() + 79, 0);
        if (tail)
            for (int byte : {4, 0, 0, 0, int('V'), int('_'), int('S'), 0, 1})
                bytes.push_back(static_cast<uint8_t>(byte));
        return bytes;
    };
    // An older file: one byte 83 bytes before the end.
    auto older = [](uint8_t value) {
        std::vector<uint8_t> bytes(30, 0);
        bytes.push_back(value);
        bytes.resize(bytes.size() + 82, 0);
        return bytes;
    };
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int difficulty;
    };
    const SCase cases[] = {
        {"current 0", current(0), 0},  {"current 2", current(2), 2},
        {"current 3", current(3), -1}, {"current 1 without the director's tail", current(1, false), 1},
        {"older 0", older(0), 0},      {"older 1", older(1), 2},
        {"older 7", older(7), 2},      {"too short", std::vector<uint8_t>(82, 1), -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ReadSaveDifficulty(c.bytes), c.difficulty) << c.what;
}

TEST_F(SaveGamesTest, ASlotsDateShowsTheDayAMonthNameAndTheTimeInTwoDigits)
{
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    // The month's name comes from the string table the game installs; here a stand-in.
    SetMonthNameLookup([](uint32_t id, CWString& out) {
        out = CWString(id == GetMonthTextId(3) ? u"March" : u"?");
        return true;
    });
    struct SCase
    {
        int day, hour, minute, second;
        const char16_t* text;
    };
    // Each field below 10 gets a leading 0 except the day, which stands apart from the
    // month's name.
    for (const SCase& c : {SCase{4, 7, 5, 9, u"4 March 07:05:09"}, SCase{21, 23, 59, 30, u"21 March 23:59:30"}})
    {
        struct tm local = {};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 2;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        local.tm_isdst = -1;
        const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, ZonePath(0).c_str(), times, 0), 0);
        CWString text;
        ASSERT_TRUE(FormatSlotDate(m_folder, 0, text));
        EXPECT_EQ(text, CWString(c.text));
    }
    SetMonthNameLookup(nullptr);
    CWString text;
    EXPECT_FALSE(FormatSlotDate(m_folder, 4, text)); // no such slot file
}

// The save and load screens stand over the cryo deck, whose pods fill its picture from
// x 260 of the 640 across: a slot's date is written in the slots' column, under its
// name, and never over the pods or another control of the page.
TEST_F(SaveGamesTest, ASlotsDateStandsInTheSlotsColumnClearOfThePods)
{
    constexpr int32_t PODS_LEFT = 260;
    ASSERT_TRUE(Saves().Save(0, "ALPHA"));
    for (int screen : {SCREEN_SAVE, SCREEN_LOAD})
    {
        SCOPED_TRACE(screen);
        m_fixture.ShowScreen(screen);
        const CScreenLayout& page = m_fixture.GetPage(screen);
        const int firstDate = screen == SCREEN_SAVE ? int(CSaveScreen::FIRST_DATE) : int(CLoadScreen::FIRST_DATE);
        EXPECT_FALSE(page.GetText(firstDate).empty()) << "slot 1 shows its date";
        for (int slot = 0; slot < 6; ++slot)
        {
            const CGuiControl* date = page.Find(firstDate + slot);
            ASSERT_NE(date, nullptr) << "slot " << slot + 1;
            const SGuiRect a = date->GetScreenRect();
            EXPECT_LE(a.x + a.w, PODS_LEFT) << "slot " << slot + 1;
            for (int handle : page.GetHandles())
            {
                const CGuiControl* other = g_gui ? g_gui->GetControl(handle) : nullptr;
                if (!other || other == date || !other->IsVisible() || other->GetControlId() <= 0 ||
                    other->GetControlId() == GetPageId(screen))
                    continue;
                const SGuiRect b = other->GetScreenRect();
                const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << "slot " << slot + 1 << "'s date over control " << other->GetControlId();
            }
        }
    }
}
