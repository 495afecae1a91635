/*
 * Checks the pilot record's stream form and its ship table. Each test writes a record to a memory
 * file, or reads it back through a block reader, so it can inspect or patch the bytes at fixed
 * offsets. The tests cover the field layout and the 178-byte empty record, a full round trip, and
 * the older one-byte ending. They also cover damaged or cut streams being refused, name
 * truncation, copying, and how ships are ranked and marked in the table. SameRecord compares the
 * ship table field by field and everything else by its written bytes.
 */
#include "frontend/records/PilotRecord.h"

#include "tests/frontend/files/StreamBytes.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelMemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Every field gets its own value so the layout test can tell fields apart by offset. Ships 0 and 4
// are the first and the last of the five entries the stream holds.
SPilotRecord MakeRecord()
{
    SPilotRecord record;
    for (int i = 0; i < PILOT_ARRAY_SIZE; ++i)
    {
        record.arrayA[i] = 10 + i;
        record.arrayB[i] = 20 + i;
    }
    for (int i = 0; i < PILOT_PROGRESS_COUNT; ++i)
        record.progress[i] = 30 + i;
    record.campaignValue = 3;
    record.reachedZone = 2;
    record.score = 123456;
    record.secondValue = 77;
    record.playTime = 3600000;
    record.difficulty = 2;
    record.SetName("ACE");
    std::strcpy(record.ships[0].name, "Hammer");
    record.ships[0].value = 12;
    record.ships[0].status = PILOT_SHIP_LISTED;
    record.ships[0].secondValue = 90000;
    std::strcpy(record.ships[4].name, "Anvil");
    record.ships[4].value = 1;
    record.ships[4].status = PILOT_SHIP_LOST;
    return record;
}

std::vector<uint8_t> WriteRecord(const SPilotRecord& record)
{
    CQelMemoryFile file;
    EXPECT_TRUE(record.Write(file));
    return file.GetBytes();
}

bool ReadRecord(const std::vector<uint8_t>& bytes, SPilotRecord& record)
{
    CQelMemoryFile file(bytes);
    CQelBlockReader in(file);
    return record.Read(in);
}

// Only the first five ship entries reach the stream, so the whole table is compared directly.
// Comparing the written bytes then covers the remaining fields.
bool SameRecord(const SPilotRecord& a, const SPilotRecord& b)
{
    for (int i = 0; i < PILOT_SHIP_TABLE_SIZE; ++i)
    {
        const SPilotShipEntry& x = a.ships[i];
        const SPilotShipEntry& y = b.ships[i];
        if (std::strcmp(x.name, y.name) != 0 || x.value != y.value || x.status != y.status ||
            x.secondValue != y.secondValue)
            return false;
    }
    return WriteRecord(a) == WriteRecord(b);
}
} // namespace

TEST(PilotRecord, StreamLaysOutItsFieldsInOrder)
{
    // The offsets follow from packed 4-byte fields: the arrays of five start at 0 and 20, the four
    // progress values at 40, the campaign value at 56 and the reached zone at 60. The three
    // unsigned values sit at 64 to 72, and the name's length and bytes start at 76.
    const std::vector<uint8_t> bytes = WriteRecord(MakeRecord());
    // Arrays A and B, the six values, the three unsigned values, then the name.
    EXPECT_EQ(LoadS32(bytes, 0), 10);
    EXPECT_EQ(LoadS32(bytes, 20), 20);
    EXPECT_EQ(LoadS32(bytes, 40), 30); // kills
    EXPECT_EQ(LoadS32(bytes, 52), 33); // saves
    EXPECT_EQ(LoadS32(bytes, 56), 3);
    EXPECT_EQ(LoadS32(bytes, 60), 2);
    EXPECT_EQ(LoadU32(bytes, 64), 123456u);
    EXPECT_EQ(LoadU32(bytes, 68), 77u);
    EXPECT_EQ(LoadU32(bytes, 72), 3600000u);
    EXPECT_EQ(LoadU32(bytes, 76), 4u); // "ACE" and its NUL
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[80])), "ACE");
    // First ship entry: "Hammer" (7 bytes), then value, status, second value.
    EXPECT_EQ(LoadU32(bytes, 84), 7u);
    // "Hammer" and its NUL fill bytes 88 to 94, so the entry's value starts at the odd offset 95.
    // The entry's fields are packed with no alignment.
    EXPECT_EQ(LoadS32(bytes, 95), 12);
    EXPECT_EQ(LoadS32(bytes, 99), PILOT_SHIP_LISTED);
    EXPECT_EQ(LoadU32(bytes, 103), 90000u);
    // The difficulty chunk ends the record: 4, "DMH", NUL, difficulty.
    const size_t end = bytes.size();
    EXPECT_EQ(LoadU32(bytes, end - 12), 4u);
    EXPECT_EQ(std::memcmp(&bytes[end - 8], "DMH", 4), 0);
    EXPECT_EQ(LoadS32(bytes, end - 4), 2);
}

// The total is 76 + (4 + 1) + 5 × (4 + 1 + 12) + 12 = 178, because an empty name still writes its
// NUL under a length of 1.
TEST(PilotRecord, EmptyRecordTakes178Bytes)
{
    // 76 bytes of values, a name of 5, five entries of 17 and the chunk of 12.
    EXPECT_EQ(WriteRecord(SPilotRecord()).size(), 178u);
}

// Ship 6 lies beyond the five streamed entries, so Read leaves it as it was. The expected record
// takes ship 6 over from the read record before the two are compared.
TEST(PilotRecord, WrittenRecordReadsBackWholeAndKeepsEntriesBeyondTheStream)
{
    const SPilotRecord written = MakeRecord();
    SPilotRecord read;
    std::strcpy(read.ships[6].name, "Kept");
    read.ships[6].value = 5;
    ASSERT_TRUE(ReadRecord(WriteRecord(written), read));
    SPilotRecord expected = written;
    expected.ships[6] = read.ships[6];
    EXPECT_TRUE(SameRecord(read, expected));
    EXPECT_STREQ(read.ships[6].name, "Kept");
}

// The 12-byte difficulty chunk at the end is replaced by a single byte. Bytes 1 and 7 both read as
// difficulty 2, and byte 0 reads as 0.
TEST(PilotRecord, OlderEndingIsOneDifficultyByte)
{
    struct SCase
    {
        uint8_t byte;
        int32_t difficulty;
    };
    for (const SCase& c : {SCase{1, 2}, SCase{0, 0}, SCase{7, 2}})
    {
        std::vector<uint8_t> bytes = WriteRecord(SPilotRecord());
        bytes.resize(bytes.size() - 12);
        bytes.push_back(c.byte);
        SPilotRecord read;
        ASSERT_TRUE(ReadRecord(bytes, read)) << int(c.byte);
        EXPECT_EQ(read.difficulty, c.difficulty) << int(c.byte);
    }
}

// Each case overwrites one 4-byte field of a good stream, and Read must fail. The score preset to
// 99 must survive each failure, showing the read did not write into the record.
TEST(PilotRecord, DamagedStreamLeavesTheRecordAsItWas)
{
    const std::vector<uint8_t> good = WriteRecord(MakeRecord());
    struct SCase
    {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const size_t end = good.size();
    const SCase cases[] = {
        {"name length 0", 76, 0},
        {"reached zone beyond the zones", 60, 6},
        {"reached zone negative", 60, 0xFFFFFFFF},
        {"ship status unknown", 99, 3},
        {"difficulty 3", end - 4, 3},
        {"difficulty negative", end - 4, 0xFFFFFFFF},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        StoreU32(bytes, c.offset, c.value);
        SPilotRecord read;
        read.score = 99;
        EXPECT_FALSE(ReadRecord(bytes, read)) << c.what;
        EXPECT_EQ(read.score, 99u) << c.what;
    }
    // The cuts fall at the start, at the first progress value, where the name's bytes begin, one
    // byte short of the difficulty chunk (inside the fifth ship entry) and inside the difficulty
    // value.
    for (size_t cut : {size_t(0), size_t(40), size_t(80), end - 13, end - 2})
    {
        SPilotRecord read;
        read.score = 99;
        EXPECT_FALSE(ReadRecord(std::vector<uint8_t>(good.begin(), good.begin() + cut), read)) << cut;
        EXPECT_EQ(read.score, 99u) << cut;
    }
}

// Names live in ten bytes, so nine characters and the NUL are the most that SetName or Read keeps.
TEST(PilotRecord, NamesFitTheirTenBytes)
{
    SPilotRecord record;
    record.SetName("NINECHARS");
    SPilotRecord read;
    ASSERT_TRUE(ReadRecord(WriteRecord(record), read));
    EXPECT_STREQ(read.name, "NINECHARS");

    record.SetName("TENCHARSXY"); // cut to nine on the way in
    EXPECT_STREQ(record.name, "TENCHARSX");

    // A stored name longer than its field, with or without its NUL, is cut to what fits
    // and the rest of the record reads on: one long name must not cost the whole table.
    for (const std::string& stored :
         {std::string("TENCHARSXY") + '\0', std::string("TENCHARSXY"), std::string("A NAME OF TWENTY-ONE") + '\0'})
    {
        SPilotRecord source = MakeRecord();
        std::vector<uint8_t> bytes = WriteRecord(source);
        // Only the low byte of the length is set, since each stored name here is shorter than 256
        // bytes. The ship name and difficulty reading correctly afterwards show that the reader
        // consumes every stored byte, not just the nine it keeps.
        std::vector<uint8_t> longName = {static_cast<uint8_t>(stored.size()), 0, 0, 0};
        longName.insert(longName.end(), stored.begin(), stored.end());
        bytes.erase(bytes.begin() + 76, bytes.begin() + 84); // "ACE": length and 4 bytes
        bytes.insert(bytes.begin() + 76, longName.begin(), longName.end());
        SPilotRecord cut;
        ASSERT_TRUE(ReadRecord(bytes, cut)) << stored;
        EXPECT_STREQ(cut.name, stored.substr(0, 9).c_str());
        EXPECT_STREQ(cut.ships[0].name, "Hammer");
        EXPECT_EQ(cut.difficulty, 2);
    }
}

TEST(PilotRecord, CopyKeepsBothArraysInTheirPlaces)
{
    SPilotRecord copy;
    // The check on arrayB[4], the last element of the second array, shows the copy runs to the end
    // of that array.
    copy.CopyFrom(MakeRecord());
    EXPECT_EQ(copy.arrayA[0], 10);
    EXPECT_EQ(copy.arrayB[0], 20);
    EXPECT_EQ(copy.arrayB[4], 24);
    EXPECT_STREQ(copy.name, "ACE");
    EXPECT_STREQ(copy.ships[4].name, "Anvil");
}

// Each case starts from Top at 9 and Low at 5 and adds one ship. Entries stay in falling order of
// value, and an equal value goes below the one already there. A listed name takes its new value in
// place instead of being added twice, a value of 0 is not entered, and names are cut to nine
// characters.
TEST(PilotRecord, ShipTableStaysRankedByValue)
{
    struct SCase
    {
        const char* what;
        SPilotShipSource source;
        const char* expectedNames[4];
        int32_t expectedValues[4];
    };
    const SCase cases[] = {
        {"between two entries", {"Mid", 7, 1}, {"Top", "Mid", "Low", ""}, {9, 7, 5, 0}},
        {"above all", {"Best", 20, 1}, {"Best", "Top", "Low", ""}, {20, 9, 5, 0}},
        {"equal to one goes below it", {"Same", 5, 1}, {"Top", "Low", "Same", ""}, {9, 5, 5, 0}},
        {"listed name takes its new value", {"Low", 6, 1}, {"Top", "Low", "", ""}, {9, 6, 0, 0}},
        {"no kills: below every entry", {"New", 0, 1}, {"Top", "Low", "", ""}, {9, 5, 0, 0}},
        {"long design name is cut", {"Longdesignname", 1, 1}, {"Top", "Low", "Longdesig", ""}, {9, 5, 1, 0}},
    };
    for (const SCase& c : cases)
    {
        SPilotRecord record;
        const SPilotShipSource start[] = {{"Top", 9, 0}, {"Low", 5, 0}};
        record.UpdateShipTable(start, 2);
        record.UpdateShipTable(&c.source, 1);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_STREQ(record.ships[i].name, c.expectedNames[i]) << c.what << " entry " << i;
            EXPECT_EQ(record.ships[i].value, c.expectedValues[i]) << c.what << " entry " << i;
        }
    }
}

// Ships S0 to S7 with values 100 down to 93 fill the table. Low at 1 falls below them all and is
// left out. High at 95 goes below S5, which also holds 95, so it lands at index 6 and pushes S7
// off the end.
TEST(PilotRecord, FullShipTableDropsItsLastEntry)
{
    SPilotRecord record;
    for (int i = 0; i < PILOT_SHIP_TABLE_SIZE; ++i)
    {
        const std::string name = "S" + std::to_string(i);
        const SPilotShipSource source{name.c_str(), 100 - i, 0};
        record.UpdateShipTable(&source, 1);
    }
    const SPilotShipSource low{"Low", 1, 0};
    record.UpdateShipTable(&low, 1);
    EXPECT_STREQ(record.ships[PILOT_SHIP_TABLE_SIZE - 1].name, "S7"); // below every entry: left out

    const SPilotShipSource high{"High", 95, 0};
    record.UpdateShipTable(&high, 1);
    EXPECT_STREQ(record.ships[6].name, "High");
    EXPECT_STREQ(record.ships[PILOT_SHIP_TABLE_SIZE - 1].name, "S6");
}

// SetShipStatus with false marks the named entry lost, and with true marks it removed.
TEST(PilotRecord, ShipStatusMarksTheListedEntry)
{
    SPilotRecord record;
    const SPilotShipSource ships[] = {{"Hammer", 3, 0}, {"Anvil", 2, 0}};
    record.UpdateShipTable(ships, 2);
    record.SetShipStatus("Hammer", false);
    record.SetShipStatus("Anvil", true);
    EXPECT_EQ(record.ships[0].status, PILOT_SHIP_LOST);
    EXPECT_EQ(record.ships[1].status, PILOT_SHIP_REMOVED);
    // A lost entry is no longer listed: a ship of the same name is entered anew, by value.
    record.UpdateShipTable(ships, 1);
    EXPECT_EQ(record.ships[0].status, PILOT_SHIP_LOST);
    EXPECT_STREQ(record.ships[1].name, "Hammer");
    EXPECT_EQ(record.ships[1].status, PILOT_SHIP_LISTED);
    EXPECT_STREQ(record.ships[2].name, "Anvil");
}
