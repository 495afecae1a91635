// Reading "data\game1.txt": node numbering, records with their definitions, groups,
// and the counts and indices that refuse the file.

#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/Random.h"
#include "tests/support/world/effects/EffectScene.h"
#include "tests/support/world/zones/ZoneScene.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"

#include <gtest/gtest.h>

namespace
{
// Parses the text into data nodes and reads zones only from the first node, and only when it is a
// block. Empty text or a non-block first node returns false before ReadZones runs, so `problems`
// is left untouched in that case.
bool ReadText(const std::string& text, ZoneVector& zones, CDefinitionProblems& problems)
{
    CDataNodeList nodes;
    // The string's bytes are passed as they are; `size()` leaves out the terminating null.
    ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes);
    return !nodes.empty() && nodes[0]->IsBlock() &&
           ReadZones(static_cast<const CDataTree&>(*nodes[0]), zones, problems);
}

// Builds three danger nodes with variants 0, 1 and 2, ten normal nodes at x = 150 to 240, and two
// transfer nodes whose third value is 0. The crew node is index 4, counted from the first normal
// node.
SZoneSpec MakeCountedZone()
{
    SZoneSpec zone;
    for (int i = 0; i < 3; ++i)
        zone.danger.push_back({500.0f + 10.0f * float(i), 500.0f, i});
    for (int i = 0; i < 10; ++i)
        zone.normal.push_back({150.0f + 10.0f * float(i), 100.0f, 0});
    zone.transfer.push_back({600.0f, 100.0f, 0});
    zone.transfer.push_back({620.0f, 100.0f, 0});
    zone.crewNode = 4;
    return zone;
}
} // namespace

TEST(ZoneFile, NodesAreNumberedFixedFirstThenDangerNormalAndTransfer)
{
    CZoneScene scene;
    SZoneSpec first = MakeCountedZone();
    SZoneSpec second = MakeCountedZone();
    // The second zone's last transfer node now leads to zone 1; this is checked below as
    // `nodes[17].extra == 1`.
    second.transfer[1].third = 1;
    ASSERT_TRUE(scene.Load(MakeZoneText({first, second})));
    ASSERT_EQ(scene.Zones().GetZoneCount(), 2);

    // 10 normal, 2 transfer and 3 danger nodes: 18 nodes, 19 in zone 0 (alien node 2).
    const SZoneMap& zero = scene.Zones().GetZone(0)->m_map;
    const SZoneMap& one = scene.Zones().GetZone(1)->m_map;
    // Zone 0 holds the alien node 2 as well, so it has one node more than zone 1.
    EXPECT_EQ(zero.GetNodeCount(), 19);
    EXPECT_EQ(one.GetNodeCount(), 18);

    // Zone 1 is numbered as: nodes 0 to 2 fixed, 3 to 5 danger (variants 0, 1, 2 give kinds 2, 5,
    // 6), 6 to 15 normal (kind 0), and 16 and 17 transfer (kind 1).
    const int expectedKinds[18] = {1, 4, 7, 2, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int n = 0; n < 18; ++n)
        EXPECT_EQ(one.GetKind(n), expectedKinds[n]) << "node " << n;
    // In zone 0 the alien node 2 takes index 3, which shifts every later node up by one.
    EXPECT_EQ(zero.GetKind(3), 8);
    EXPECT_EQ(zero.alienNode2, 3);
    EXPECT_EQ(one.alienNode2, -1);
    // Node 0 is the transfer node at (0, 0); the boss node stands where "boss" says.
    EXPECT_EQ(one.nodes[0].x, 0.0f);
    EXPECT_EQ(one.nodes[0].y, 0.0f);
    EXPECT_EQ(one.nodes[1].x, 100.0f);
    // The crew node counts among the normal nodes: the fifth normal node.
    EXPECT_EQ(one.crewNode, 6 + 4);
    EXPECT_EQ(zero.crewNode, 7 + 4);
    // A transfer node's `extra` holds the zone it leads to: node 17 leads to zone 1, node 16 to
    // zone 0.
    EXPECT_EQ(one.nodes[17].extra, 1);
    EXPECT_EQ(one.nodes[16].extra, 0);
    EXPECT_EQ(zero.normalBgndPos.x, 30.0f);
    EXPECT_EQ(zero.hyperBgndTitlePos.y, 5.0f);
}

TEST(ZoneFile, RecordsTakeMassAndConfigFromTheSectionOfTheirType)
{
    CZoneScene scene;
    SZoneSpec zone = SZoneSpec::MakeStart();
    zone.fixedResources = 1;
    // The record gives no mass or configuration; mass 60 and the mining configuration are expected
    // to come from the section for `ENEMY_MOTHERSHIP`.
    zone.fixedText = "fixedResource0 { num 2; maxInWorld 1; maxInGame 1; iniFile data\\enemies\\barge.txt; "
                     "type ENEMY_MOTHERSHIP }";
    ASSERT_TRUE(scene.Load(MakeZoneText({zone})));
    const CZoneDefinition& read = *scene.Zones().GetZone(0);
    ASSERT_EQ(read.m_fixed.size(), 1u);
    const SResourceRecord& barge = read.m_fixed[0];
    EXPECT_EQ(barge.type, OBJECT_ENEMY_MOTHERSHIP);
    EXPECT_EQ(barge.mass, 60.0f);
    EXPECT_EQ(barge.config, MOTHERSHIP_MINING);
    EXPECT_TRUE(barge.mining);
    EXPECT_EQ(barge.num, 2);
    // The remaining count starts equal to `num`.
    EXPECT_EQ(barge.numRemaining, 2);
    ASSERT_TRUE(barge.definition);
    // This is the fighter record of the standard start zone.
    const SResourceRecord& fighter = read.m_infinite[0];
    EXPECT_EQ(fighter.mass, 10.0f);
    EXPECT_EQ(fighter.maxInWorld, 40);
    EXPECT_EQ(fighter.maxInGame, 20);
    EXPECT_EQ(read.m_boss.type, OBJECT_STAR_BOSS);
    EXPECT_EQ(read.m_boss.mass, 200.0f);
    const SAttackGroup& group = read.m_attackGroups[0];
    EXPECT_EQ(group.totalCount, 3);
    EXPECT_EQ(group.probAtStart, 1.0f);
    EXPECT_EQ(group.deployRadius, 100.0f);
    // (rand() % 20 + 10) x 1000.
    EXPECT_GE(group.nextSpawnDelay, 10000u);
    EXPECT_LE(group.nextSpawnDelay, 29000u);
    // The delay is drawn in whole seconds and then scaled, so it is always a multiple of 1000 ms.
    EXPECT_EQ(group.nextSpawnDelay % 1000u, 0u);
}

// A group's delay: its spread draws once from the game's generator; a group without a
// spread waits its fixed delay and draws nothing, so zones of such groups leave the
// random stream of the zones before them as it was.
TEST(ZoneFile, AGroupWithoutASpreadWaitsItsFixedDelayAndDrawsNothing)
{
    SAttackGroup group;
    // With a spread, the delay is draw % spread + fixed: 65 % 30 = 5, and 5 + 40 = 45 s, which
    // gives 45000 ms.
    group.spawnDelayS = 40;
    group.spawnDelayMaxS = 30;
    GetGameRandom().ScriptDraws({65});
    group.DrawNextDelay();
    // No scripted draws are left, so the single draw was consumed.
    EXPECT_EQ(GetGameRandom().CountScriptedDraws(), 0u);
    EXPECT_EQ(group.nextSpawnDelay, (65u % 30u + 40u) * 1000u);

    group.spawnDelayMaxS = 0;
    GetGameRandom().ScriptDraws({65});
    group.DrawNextDelay();
    // With a spread of 0 the scripted draw is still waiting, so `DrawNextDelay` took nothing from
    // the generator.
    EXPECT_EQ(GetGameRandom().CountScriptedDraws(), 1u) << "no draw";
    // Clears the leftover scripted draw so it cannot reach later draws of the shared game
    // generator.
    GetGameRandom().ScriptDraws({});
    EXPECT_EQ(group.nextSpawnDelay, 40000u);
}

TEST(ZoneFile, AMissingDefinitionIsReportedAndItsRecordMakesNothing)
{
    CZoneScene scene;
    SZoneSpec zone = SZoneSpec::MakeStart();
    // The record names a definition file that is expected to be missing; the problem text must
    // name it.
    zone.infiniteText = "infResource0 { num 5; maxInWorld 5; maxInGame 5; iniFile data\\enemies\\none.txt; "
                        "type ENEMY_FIGHTER }";
    // The boss record names a file but a type `DISC_BOSS`; the problem text must name that type,
    // and no definition is attached.
    zone.bossText = "boss { iniFile data\\enemies\\fighter.txt; type DISC_BOSS }";
    ZoneVector zones;
    CDefinitionProblems problems;
    ASSERT_TRUE(ReadText(MakeZoneText({zone}), zones, problems));
    // A missing definition is not fatal, so the file still reads and `ReadText` returns true.
    EXPECT_FALSE(problems.HasFatal());
    const std::string described = problems.Describe("game1.txt");
    EXPECT_NE(described.find("none.txt"), std::string::npos) << described;
    EXPECT_NE(described.find("DISC_BOSS"), std::string::npos) << described;
    EXPECT_FALSE(zones[0]->m_infinite[0].definition);
    EXPECT_FALSE(zones[0]->m_boss.definition);
    // The read zones are handed to the manager so that spawning from the record without a
    // definition can be tried; it yields no object.
    scene.Zones().SetZones(std::move(zones));
    EXPECT_EQ(scene.Zones().SpawnResourceObject(scene.Zones().GetZone(0)->m_infinite[0], false), nullptr);
}

TEST(ZoneFile, CountsAndIndicesBeyondWhatTheZonesHoldRefuseTheFile)
{
    CZoneScene scene;
    struct SCase
    {
        const char* name;
        void (*change)(std::vector<SZoneSpec>& zones);
        const char* expected; // part of the message
    };
    // Each case changes one thing in a start zone followed by a four-node line zone, and each must
    // refuse the whole file with a message that contains `expected`.
    const SCase cases[] = {
        {"six zones", [](std::vector<SZoneSpec>& z) { z.resize(6, SZoneSpec::MakeLine(2)); }, "numZones"},
        {"eleven attack groups", [](std::vector<SZoneSpec>& z) { z[0].attackGroups = 11; }, "numAttckGroups"},
        {"a missing attack group", [](std::vector<SZoneSpec>& z) { z[0].attackGroups = 2; }, "attckGroup1"},
        {"an infinite index beyond the records",
         [](std::vector<SZoneSpec>& z) {
             // Only index 0 exists among the infinite records, so index 1 is out of range.
             z[0].groupText = "attckGroup0 { spawnDelayMaxS 5; numInfGroups 1; inf0 { idx 1; num 3 } }";
         },
         "\"idx\" is 1"},
        {"a fixed index without fixed records",
         [](std::vector<SZoneSpec>& z) {
             // The start zone is given no fixed records here, so even index 0 is beyond them.
             z[0].groupText = "attckGroup0 { spawnDelayMaxS 5; numFixedGroups 1; fixed0 { idx 0; num 1 } }";
         },
         "\"idx\" is 0"},
        {"eleven infinite entries",
         [](std::vector<SZoneSpec>& z) { z[0].groupText = "attckGroup0 { numInfGroups 11 }"; }, "numInfGroups"},
        {"21 objects in one group",
         [](std::vector<SZoneSpec>& z) {
             // The two entries add up to 11 + 10 = 21 objects in one group, which is refused.
             z[0].groupText = "attckGroup0 { numInfGroups 2; inf0 { idx 0; num 11 }; inf1 { idx 0; num 10 } }";
         },
         "21 objects"},
        {"a negative num",
         [](std::vector<SZoneSpec>& z) {
             z[0].infiniteText = "infResource0 { num -1; iniFile data\\enemies\\fighter.txt; type ENEMY_FIGHTER }";
         },
         "\"num\" is -1"},
        {"33 fixed records", [](std::vector<SZoneSpec>& z) { z[0].fixedResources = 33; }, "numFixedResources"},
        {"76 nodes",
         [](std::vector<SZoneSpec>& z) {
             // These sizes bring zone 1 to 76 nodes in all.
             z[1].normal.resize(70);
             z[1].danger.resize(3);
         },
         "76 nodes"},
        {"a crew node beyond the normal nodes", [](std::vector<SZoneSpec>& z) { z[0].crewNode = 10; }, "crewNode"},
        {"a transfer to a zone that is not there", [](std::vector<SZoneSpec>& z) { z[0].transfer[0].third = 2; },
         "zone 2"},
        {"a danger variant 3", [](std::vector<SZoneSpec>& z) { z[0].danger[0].third = 3; }, "variant"},
        // Numbers far beyond an int's range are refused, not turned into one first.
        {"a transfer to zone 0333...3",
         [](std::vector<SZoneSpec>& z) { z[0].transfer[0].text = "300, 0, 03333333333333333333333"; },
         "leads to zone 3.33333e+21"},
        {"a danger variant of 1e39", [](std::vector<SZoneSpec>& z) { z[0].danger[0].text = "350, 75, 1e39"; },
         "variant is inf"},
        {"a danger variant of -3e9", [](std::vector<SZoneSpec>& z) { z[0].danger[0].text = "350, 75, -3e9"; },
         "variant is -3e+09"},
        {"a normal node at 1.0e39", [](std::vector<SZoneSpec>& z) { z[0].normal[2].text = "1.0e39, 5"; },
         "node 7 lies at inf, 5"},
        {"zone 0 without node 13", [](std::vector<SZoneSpec>& z) { z[0].normal.resize(7); }, "start node 13"},
        {"a negative spawn delay", [](std::vector<SZoneSpec>& z) { z[0].groupText = "attckGroup0 { spawnDelayS -5 }"; },
         "spawnDelayS"},
        {"a file name longer than its field",
         [](std::vector<SZoneSpec>& z) {
             // The file name is longer than the field that stores it, and it is refused rather
             // than cut short.
             z[0].infiniteText =
                 "infResource0 { iniFile data\\enemies\\a_name_that_is_far_too_long_for_the_field.txt }";
         },
         "iniFile"},
    };
    // Every case starts again from freshly built zones, so no change carries over into the next
    // case.
    for (const SCase& test : cases)
    {
        std::vector<SZoneSpec> zones = {SZoneSpec::MakeStart(), SZoneSpec::MakeLine(4)};
        test.change(zones);
        ZoneVector read;
        CDefinitionProblems problems;
        // On a fatal problem the read fails and hands back no zones, not even ones read before the
        // fault.
        EXPECT_FALSE(ReadText(MakeZoneText(zones), read, problems)) << test.name;
        EXPECT_TRUE(problems.HasFatal()) << test.name;
        EXPECT_TRUE(read.empty()) << test.name;
        const std::string described = problems.Describe("game1.txt");
        EXPECT_NE(described.find(test.expected), std::string::npos) << test.name << ": " << described;
    }
}

TEST(ZoneFile, AFileThatCannotBeReadLeavesTheGameWithoutZones)
{
    CZoneScene scene;
    // A file that declares zero zones is refused, just as a file that is missing is.
    scene.Dir().WriteFile("data/game1.txt", "ZONES\n{\nnumZones 0\n}\n");
    EXPECT_FALSE(scene.Zones().Load("data\\game1.txt"));
    EXPECT_EQ(scene.Zones().GetZoneCount(), 0);
    EXPECT_FALSE(scene.Zones().Load("data\\missing.txt"));
    // Without zones the link answers as the base does.
    EXPECT_EQ(scene.Zones().GetLevelFileIndex(), 1);
    EXPECT_EQ(scene.Zones().GetCurrentNode(), nullptr);
    // Updating and entering a node must also run with no zones loaded.
    scene.Zones().Update(false);
    scene.Zones().EnterNode();

    // A failed load does not block a later load of a valid file.
    scene.Dir().WriteFile("data/game1.txt", MakeZoneText({SZoneSpec::MakeStart()}));
    EXPECT_TRUE(scene.Zones().Load("data\\game1.txt"));
    EXPECT_EQ(scene.Zones().GetZoneCount(), 1);
}
