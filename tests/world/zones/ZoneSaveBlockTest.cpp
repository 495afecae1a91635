// The zone block of a save. The test writes the block field by field from the layout
// of the format (below), so the game's writer is held to it byte for byte, and
// damaged and older blocks are made by changing or leaving out named fields.

#include "tests/support/world/zones/ZoneScene.h"
#include "utility/source/QelMemoryFile.h"
#include "world/game/Game.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// One named run of bytes in the block; the name lets a test find a field to damage it, or drop it
// to make an older block, and repeated names are told apart by how often they occur.
struct SField
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// Builds the block as a list of named fields in the order the calls are made. Every number is
// little-endian, so the result can be compared byte for byte with what the zone manager writes.
class CFieldWriter
{
public:
    // Writes the lowest byte first; 0x01020304 becomes 04 03 02 01.
    void U32(const std::string& name, uint32_t value)
    {
        SField field{name, {}};
        for (int i = 0; i < 4; ++i)
            field.bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        m_fields.push_back(field);
    }
    // Keeps the two's complement bit pattern, so -1 is written as FF FF FF FF.
    void S32(const std::string& name, int32_t value) { U32(name, static_cast<uint32_t>(value)); }
    void U8(const std::string& name, uint8_t value) { m_fields.push_back({name, {value}}); }
    // Copies the raw bits rather than converting the value, so a NaN pattern or an exact fraction
    // such as 812.5 reaches the block unchanged.
    void Float(const std::string& name, float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(name, bits);
    }
    // The length prefix counts the closing zero, so "CRC" becomes the eight bytes 04 00 00 00 'C'
    // 'R' 'C' 00.
    void String(const std::string& name, const std::string& text)
    {
        U32(name, static_cast<uint32_t>(text.size() + 1));
        // The text joins the length's own field, so a string stays one field; this lets the last
        // test swap the whole "pilot" field at once.
        m_fields.back().bytes.insert(m_fields.back().bytes.end(), text.begin(), text.end());
        m_fields.back().bytes.push_back(0);
    }

    std::vector<SField> m_fields;
};

// Concatenates the fields in order with no padding or separators, giving the exact byte stream the
// loader reads.
std::vector<uint8_t> Join(const std::vector<SField>& fields)
{
    std::vector<uint8_t> bytes;
    for (const SField& field : fields)
        bytes.insert(bytes.end(), field.bytes.begin(), field.bytes.end());
    return bytes;
}

// The block as the format lays it out, with "CRC", "V_M", "V_E" and "V_C".
std::vector<SField> DescribeBlock(CZoneManager& zones, uint32_t checksum, uint32_t score = 0)
{
    CFieldWriter out;
    const SZoneList& list = zones.GetList();
    out.String("CRC", "CRC");
    out.U32("checksum", checksum);
    out.String("pilot", list.pilotName);
    out.U32("score", score);
    out.String("slot", list.slotName);
    out.S32("current node", list.currentNode);
    out.S32("current zone", list.currentZone);
    // Every zone writes a full record, whether or not it was played.
    for (int32_t z = 0; z < zones.GetZoneCount(); ++z)
    {
        const CZoneDefinition& zone = *zones.GetZone(z);
        out.U32("clock", zone.m_clock);
        // A zone without node state is written as a header reset for its own index, so an unplayed
        // zone still fills every field that follows.
        CZoneNodeState never;
        never.ResetHeader(z);
        const CZoneNodeState& s = zone.m_nodeState ? *zone.m_nodeState : never;
        out.String("V_M", "V_M");
        out.U8("reward", s.m_rewardFlag);
        out.S32("visits", s.m_visitCounter);
        out.U8("rocks present", s.m_flags[ZONE_FLAG_ROCKS_PRESENT]);
        out.U8("broken alien", s.m_flags[ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED]);
        out.U8("alien 2 shown", s.m_flags[ZONE_FLAG_ALIEN_NODE_2_SHOWN]);
        out.U8("alien 1 shown", s.m_flags[ZONE_FLAG_ALIEN_NODE_1_SHOWN]);
        out.U8("boss shown", s.m_flags[ZONE_FLAG_BOSS_NODE_SHOWN]);
        out.S32("level", s.m_levelValue);
        out.U8("crew site destroyed", s.m_flags[ZONE_FLAG_CREW_SITE_DESTROYED]);
        out.U8("crew released", s.m_flags[ZONE_FLAG_CREW_RELEASED]);
        out.U8("boss beaten", s.m_flags[ZONE_FLAG_BOSS_BEATEN]);
        out.U32("group counter", s.m_groupCounter);
        out.S32("zone index", z);
        out.S32("node count", s.GetNodeCount());
        out.String("V_E", "V_E");
        // The node's rock value, asteroid map, parked groups and visited byte are written node
        // after node, with no node index.
        for (const SZoneNode& node : s.m_nodes)
        {
            out.S32("rock value", node.rockValue);
            out.U32("asteroid count", static_cast<uint32_t>(node.asteroidCount));
            for (const SAsteroidMapEntry& entry : node.asteroidMap)
                out.U32("map word", entry.word);
            // The count comes from CountGroups(), but the loop below writes only the groups marked
            // used; the round trip in the first test shows the two agree.
            out.S32("group count", node.CountGroups());
            for (const SParkedGroup& group : node.parked)
            {
                if (!group.used)
                    continue;
                out.U32("group number", group.number);
                out.S32("previous node", group.previousNode);
                out.U32("move time", group.moveTime);
                for (const SParkedEntry& entry : group.entries)
                {
                    // Fields of living entries take the prefix "alive ", so cases can aim at them.
                    // A dead entry's alive byte is named just "alive", and a living one's is named
                    // "alive alive".
                    const std::string kind = entry.alive ? "alive " : "";
                    out.S32(kind + "resource", entry.resource);
                    out.S32(kind + "attack group", entry.attackGroup);
                    out.Float(kind + "x", entry.x);
                    out.Float(kind + "y", entry.y);
                    out.U8(kind + "list flag", entry.infinite);
                    out.U8(kind + "alive", entry.alive);
                    out.S32(kind + "state word", entry.stateWord);
                }
            }
            // The visited byte comes after the node's groups and is one of the fields an older
            // block lacks.
            out.U8("visited", node.visited);
        }
        for (const SResourceRecord& record : zone.m_fixed)
            out.S32("remaining", record.numRemaining);
        for (const SAttackGroup& group : zone.m_attackGroups)
            out.U32("attack time", group.lastAttackTime);
        // The tag and the two cargo bytes close each zone's record: 8 bytes for "V_C" and 2 for
        // the flags, 10 in all. The cut test depends on that count.
        out.String("V_C", "V_C");
        out.U8("cargo 1", s.m_flags[ZONE_FLAG_SPECIAL_CARGO_1]);
        out.U8("cargo 2", s.m_flags[ZONE_FLAG_SPECIAL_CARGO_2]);
    }
    return out.m_fields;
}

// A failed save is reported through EXPECT_TRUE, but the bytes are still returned, so the calling
// test goes on and shows its own mismatch.
std::vector<uint8_t> Save(CZoneManager& zones, uint32_t checksum = 0, uint32_t score = 0)
{
    CQelMemoryFile file;
    EXPECT_TRUE(zones.SaveState(file, checksum, score));
    return file.GetBytes();
}

bool Load(CZoneManager& zones, const std::vector<uint8_t>& bytes)
{
    CQelMemoryFile file(bytes);
    return zones.LoadState(file);
}

// Two zones: zone 0 played (start node 13 visited, a mining group on its way, a rock
// gone, the second kind of special cargo delivered), zone 1 never played; names,
// clocks and counters set.
void MakeState(CZoneScene& scene)
{
    // The start zone has one fixed resource with num 4 and two attack groups. Group 0 has three
    // infinite entries; group 1 carries a mining barge as its one fixed entry and has two infinite
    // entries.
    SZoneSpec start = SZoneSpec::MakeStart();
    start.fixedResources = 1;
    start.fixedText = "fixedResource0 { num 4; maxInWorld 2; maxInGame 2; iniFile data\\enemies\\barge.txt; "
                      "type ENEMY_MOTHERSHIP }";
    start.attackGroups = 2;
    start.groupText = "attckGroup0 { deployRadius 90; spawnDelayMaxS 5; numInfGroups 1; inf0 { idx 0; num 3 } } "
                      "attckGroup1 { containsMiningBarge true; spawnDelayMaxS 5; numFixedGroups 1; "
                      "fixed0 { idx 0; num 1 }; numInfGroups 1; inf0 { idx 0; num 2 } }";
    // Because ASSERT_TRUE is used inside a void helper, a failure here returns only from
    // MakeState. The test that called it then runs on an unset scene.
    ASSERT_TRUE(scene.Load(MakeZoneText({start, SZoneSpec::MakeLine(6)})));
    CZoneManager& zones = scene.Zones();
    zones.InitNodeState();
    std::strcpy(zones.GetList().pilotName, "Vega");
    std::strcpy(zones.GetList().slotName, "slot3");
    CZoneDefinition& zone = *zones.GetZone(0);
    CZoneNodeState& state = *zone.m_nodeState;
    // Attack group 1 is parked in slot 2 of node 6. Slot 2 is not the first slot, which the
    // older-block test relies on.
    zones.FillGroup(zone, state, 1, state.m_nodes[6].parked[2], false);
    state.m_nodes[6].parked[2].moveTime = 123456;
    state.m_nodes[6].parked[2].previousNode = 5;
    zones.FillGroup(zone, state, 0, state.m_nodes[13].parked[0], false);
    // Entry 1 of group 0 is killed before PackEntries, leaving two living infinite entries from
    // group 0 and two from group 1. The first test's 2 + 2 comes from this.
    state.m_nodes[13].parked[0].entries[1].alive = 0;
    state.m_nodes[13].parked[0].PackEntries();
    state.m_nodes[13].parked[0].entries[0].x = 812.5f;
    state.m_nodes[13].parked[0].entries[0].y = 640.25f;
    state.m_nodes[13].visited = true;
    // Clearing bit 0 of node 7's first map word takes one rock out of the map.
    state.m_nodes[7].asteroidMap[0].word &= ~1u;
    state.m_flags[ZONE_FLAG_CREW_RELEASED] = true;
    state.m_flags[ZONE_FLAG_SPECIAL_CARGO_2] = true;
    state.m_rewardFlag = true;
    state.m_visitCounter = 2;
    zone.m_clock = 654321;
    zone.m_attackGroups[1].lastAttackTime = 99000;
}
} // namespace

TEST(ZoneSaveBlock, TheBlockIsWrittenAsItsLayoutSaysAndReadsBackByteForByte)
{
    CZoneScene scene;
    MakeState(scene);
    // The score is the one the slot hands in, written where the layout has it.
    const std::vector<uint8_t> saved = Save(scene.Zones(), 0xCAFEF00Du, 74565);
    // Checks that the manager's own writer matches the layout above, field for field.
    EXPECT_EQ(saved, Join(DescribeBlock(scene.Zones(), 0xCAFEF00Du, 74565)));

    // A fresh manager built from the same zone text reads the block, so nothing can carry over
    // from the scene's manager.
    std::unique_ptr<CZoneManager> other = scene.MakeManager();
    ASSERT_TRUE(Load(*other, saved));
    // Saving again with the same checksum and score must give the same bytes back.
    EXPECT_EQ(Save(*other, 0xCAFEF00Du, 74565), saved);
    EXPECT_EQ(other->GetLoadedChecksum(), 0xCAFEF00Du);
    EXPECT_STREQ(other->GetList().pilotName, "Vega");
    EXPECT_EQ(other->GetCurrentNodeIndex(), 13);
    const CZoneDefinition& zone = *other->GetZone(0);
    EXPECT_EQ(zone.m_clock, 654321u);
    EXPECT_FALSE(zone.m_nodeState->m_flags[ZONE_FLAG_SPECIAL_CARGO_1]);
    EXPECT_TRUE(zone.m_nodeState->m_flags[ZONE_FLAG_SPECIAL_CARGO_2]);
    // A zone that was never played stays without node state after loading.
    EXPECT_FALSE(other->GetZone(1)->m_nodeState);
    // Every alive parked entry counts in game again; none was made.
    EXPECT_EQ(zone.m_infinite[0].inGame, 2 + 2);
    EXPECT_EQ(zone.m_fixed[0].inGame, 1);
    EXPECT_EQ(zone.m_fixed[0].numRemaining, 3);
    EXPECT_EQ(zone.m_infinite[0].spawned, 0);
    // The rocks flags come from the maps.
    for (const SZoneNode& node : zone.m_nodeState->m_nodes)
    {
        // Recomputing the flag on a copy from the loaded map must give the flag the load set.
        SZoneNode copy = node;
        copy.RefreshRocksFlag();
        EXPECT_EQ(node.rocks, copy.rocks);
    }
}

TEST(ZoneSaveBlock, AnOlderBlockWithoutItsTagsReads)
{
    CZoneScene scene;
    MakeState(scene);
    std::vector<SField> old;
    // Every tag, the checksum and every field an older block lacks are dropped, and all the others
    // are kept in order.
    for (const SField& field : DescribeBlock(scene.Zones(), 7))
        if (field.name != "CRC" && field.name != "checksum" && field.name != "V_M" && field.name != "reward" &&
            field.name != "V_E" && field.name != "visited" && field.name != "V_C" && field.name != "cargo 1" &&
            field.name != "cargo 2")
            old.push_back(field);

    std::unique_ptr<CZoneManager> other = scene.MakeManager();
    ASSERT_TRUE(Load(*other, Join(old)));
    // The old block has no checksum, so the loaded checksum is 0 even though 7 was written.
    EXPECT_EQ(other->GetLoadedChecksum(), 0u);
    CZoneNodeState& state = *other->GetZone(0)->m_nodeState;
    EXPECT_FALSE(state.m_rewardFlag);
    for (const SZoneNode& node : state.m_nodes)
        EXPECT_FALSE(node.visited);
    EXPECT_EQ(state.m_visitCounter, 2);
    EXPECT_TRUE(state.m_flags[ZONE_FLAG_CREW_RELEASED]);
    // Groups are saved without their slot number, so the group parked in slot 2 of node 6 comes
    // back in slot 0.
    EXPECT_EQ(state.m_nodes[6].parked[0].moveTime, 123456u);
    EXPECT_STREQ(other->GetList().slotName, "slot3");

    EXPECT_FALSE(state.m_flags[ZONE_FLAG_SPECIAL_CARGO_2]);

    // Only the visited bytes, the reward flag and the special cargo differ from the
    // newer block.
    state.m_rewardFlag = true;
    state.m_nodes[13].visited = true;
    state.m_flags[ZONE_FLAG_SPECIAL_CARGO_2] = true;
    // Both saves use checksum 7, so once the three missing parts are set back the two blocks must
    // be equal.
    EXPECT_EQ(Save(*other, 7), Save(scene.Zones(), 7));
}

TEST(ZoneSaveBlock, ADamagedBlockIsRefusedAndChangesNothing)
{
    CZoneScene scene;
    MakeState(scene);
    // Taken before any damaged load, this is the state every refused load must leave in place.
    const std::vector<uint8_t> before = Save(scene.Zones());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t nanBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    struct SCase
    {
        const char* field;
        // Counts from 0 among the fields of that name only.
        int occurrence; // of the field's name
        uint32_t value;
    };
    const SCase cases[] = {
        {"current zone", 0, 2},
        {"current zone", 0, 0xFFFFFFFFu},
        {"current node", 0, 16},
        {"current node", 0, 0xFFFFFFFFu},
        {"node count", 0, 17},
        {"node count", 1, 1},
        {"zone index", 1, 0},
        {"asteroid count", 3, 201},
        {"group count", 6, 6},
        {"group count", 6, 0xFFFFFFFFu},
        {"previous node", 0, 16},
        {"previous node", 0, 0xFFFFFFFEu},
        {"alive resource", 0, 1},
        {"alive resource", 0, 0x80000000u},
        {"alive attack group", 0, 2},
        {"alive x", 0, nanBits},
        {"alive list flag", 0, 2},
        {"alive", 4, 7},
        {"rocks present", 0, 2},
        {"visited", 5, 255},
        {"cargo 2", 0, 2},
        {"cargo 1", 1, 1}, // zone 1 was never played
        {"remaining", 0, 5},
        {"remaining", 0, 0xFFFFFFFFu},
        {"pilot", 0, 100000},
    };
    for (const SCase& test : cases)
    {
        std::vector<SField> fields = DescribeBlock(scene.Zones(), 0);
        int seen = 0;
        bool changed = false;
        for (SField& field : fields)
        {
            // Because of the short-circuit, seen goes up only for fields with the wanted name.
            if (field.name != test.field || seen++ != test.occurrence)
                continue;
            // A one-byte field takes the low byte of the value; a four-byte field, or the length
            // prefix of a string such as "pilot", is overwritten whole.
            if (field.bytes.size() == 1)
                field.bytes[0] = static_cast<uint8_t>(test.value);
            else
                for (int i = 0; i < 4; ++i)
                    field.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(test.value >> (8 * i));
            changed = true;
            break;
        }
        ASSERT_TRUE(changed) << test.field << " " << test.occurrence;
        // The damaged block is loaded into the scene's own manager, so the next line can show that
        // nothing in it changed.
        EXPECT_FALSE(Load(scene.Zones(), Join(fields))) << test.field << " = " << test.value;
        EXPECT_EQ(Save(scene.Zones()), before) << test.field;
    }

    // Cut anywhere, the block is refused; but cut just before the last zone's special
    // cargo it is a whole older block (in a save the campaign's block follows there).
    const std::vector<uint8_t> whole = Join(DescribeBlock(scene.Zones(), 0));
    // This length leaves out only the final "V_C" and the two cargo bytes, and that is a complete
    // older block.
    const size_t olderEnd = whole.size() - 10;
    // Every length below 200 is tried, then lengths 37 apart.
    for (size_t length = 0; length < whole.size(); length += (length < 200 ? 1 : 37))
    {
        if (length == olderEnd)
            continue;
        EXPECT_FALSE(Load(scene.Zones(), std::vector<uint8_t>(whole.begin(), whole.begin() + length))) << length;
        // With a step of 37, only lengths whose remainder by 1000 is under 37 are checked here, so
        // the state is compared about once every 1000 bytes.
        if (length % 1000 < 37)
        {
            EXPECT_EQ(Save(scene.Zones()), before) << length;
        }
    }
    // After all the refused loads, the whole block still loads.
    EXPECT_TRUE(Load(scene.Zones(), whole));
}

TEST(ZoneSaveBlock, LongNamesAreCutToTheirFieldAndTheBlockReadsOn)
{
    CZoneScene scene;
    MakeState(scene);
    std::vector<SField> fields = DescribeBlock(scene.Zones(), 0);
    CFieldWriter names;
    // The field is written with a length of 15, the 14 letters plus the closing zero.
    names.String("pilot", "Commander Nine");
    // Index 2 is the "pilot" field, which follows "CRC" and "checksum".
    fields[2] = names.m_fields[0];
    ASSERT_TRUE(Load(scene.Zones(), Join(fields)));
    // Only the first eight characters are kept.
    EXPECT_STREQ(scene.Zones().GetList().pilotName, "Commande");
    // The rest of the block is still read in step after the cut, so later fields such as the
    // current node come through.
    EXPECT_EQ(scene.Zones().GetCurrentNodeIndex(), 13);
}
