/*
 * Tests loading ship component definitions from text. Each test builds sections with the fixture
 * helpers and loads them through Load, which hands the database the fixture string table and then
 * parses the nodes under the name "parts.txt". It then reads definitions, hulls and categories
 * back through the getters. Failed loads are checked through DescribeProblems and GetProblems,
 * whose entries give the file name, the line and a fatal flag. A fresh database is used wherever a
 * test needs its own problem list.
 */
#include "ships/ShipComponentDatabase.h"
#include "tests/ships/ShipFixtures.h"
#include "tests/support/core/ScopedConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
bool Load(CShipComponentDatabase& database, const std::string& text)
{
    // The table must be in place before the nodes are read, because keys such as "displayidstring"
    // are turned into ids during the load; an unknown key then fails it, as the "No_Such_Key" case
    // shows.
    database.SetStringTable(&GetFixtureStrings());
    return database.LoadComponentNodes(ParseText(text), "parts.txt");
}

// Replaces the first line that begins with the key by the replacement (which may
// be empty to drop the key).
std::string ReplaceLine(const std::string& text, const std::string& key, const std::string& replacement)
{
    // The leading newline and trailing tab match only a whole key at the start of a line, so
    // "mass" does not match "massX"; a key on the very first line is never found, and the text
    // comes back unchanged.
    size_t at = text.find("\n" + key + "\t");
    if (at == std::string::npos)
        return text;
    // end is the newline closing the matched line. For "a\nmass\t1\nb" with an empty replacement,
    // the result keeps "a\n", adds nothing and appends "b", giving "a\nb".
    size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + replacement + (replacement.empty() ? "" : "\n") + text.substr(end + 1);
}
} // namespace

// LoadStandardDatabase reads the fixtures' standard parts, and every value checked here is one
// that text holds.
TEST(ComponentDatabase, ReadsEveryCommonKeyAndTheKindsOwnKeys)
{
    CShipComponentDatabase database;
    LoadStandardDatabase(database);

    // Index 0 is the first definition of a kind in load order; the eleventh-definition test below
    // shows that index 9 is the tenth one read.
    const CShipComponentDef* gun = database.GetComponentDef(COMPONENT_PROJECTILE_GUN, 0);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_ident, "gun_a");
    EXPECT_EQ(gun->m_description, "A part");
    EXPECT_EQ(gun->m_mass, 10u);
    EXPECT_EQ(gun->m_health, 30u);
    EXPECT_EQ(gun->m_podShape, POD_SHAPE_ONE);
    EXPECT_EQ(gun->m_iconFrame, 2);
    EXPECT_EQ(gun->m_ammo, -1);
    EXPECT_EQ(gun->m_cost[0], 1.0f);
    EXPECT_EQ(gun->m_cost[2], 3.0f);
    EXPECT_EQ(gun->m_energyRequirement, 10);
    // The display id must equal the id the fixture table gives for its key, which proves that the
    // key was resolved through the table set in Load.
    uint32_t nameId = 0;
    ASSERT_TRUE(GetFixtureStrings().FindId(CWString(u"Key_Name"), nameId));
    EXPECT_EQ(gun->m_displayStringId, nameId);
    EXPECT_NE(gun->m_descriptionStringId, nameId);
    // The static_cast holds only because definitions of COMPONENT_PROJECTILE_GUN are built as
    // CGunDef; the later casts rely on the same tie between kind and class.
    const auto* gunDef = static_cast<const CGunDef*>(gun);
    EXPECT_EQ(gunDef->m_fireRateSec, 5.0f);
    EXPECT_EQ(gunDef->m_maxTapSec, 8.0f);
    EXPECT_EQ(gunDef->m_weaponEffect, "bolt");
    EXPECT_EQ(gunDef->m_chargeWeaponEffect, "");

    const auto* engine = static_cast<const CEngineDef*>(database.GetComponentDef(COMPONENT_ENGINE, 0));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->m_thrust, 1000);
    EXPECT_FLOAT_EQ(engine->m_inertialDampening, 0.9f);
    EXPECT_EQ(engine->m_massDampingRated, 200);
    EXPECT_EQ(engine->m_velocityLimit, 200);
    EXPECT_EQ(engine->m_energyRequirement, 20);
    EXPECT_EQ(engine->m_engineEffect, "trail");
    EXPECT_EQ(engine->m_engineEffectOffset.x, -2.0f);
    EXPECT_EQ(engine->m_engineSpriteOffset.x, 1.0f);
    // The engine keeps its sprite block as a data node, checked through a key that the block
    // holds.
    ASSERT_NE(engine->m_engineSprite, nullptr);
    EXPECT_NE(engine->m_engineSprite->FindValue("numFrames"), nullptr);

    const auto* missile = database.GetComponentDef(COMPONENT_MISSILE, 0);
    EXPECT_EQ(missile->m_ammo, 4);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_AMMO_MISSILE, 0)->m_ammo, 6);
    const auto* beam = static_cast<const CGravityBeamDef*>(database.GetComponentDef(COMPONENT_GRAVITY_BEAM, 0));
    EXPECT_TRUE(beam->m_gemCollision);
    EXPECT_EQ(beam->m_radius, 40.0f);
    EXPECT_EQ(beam->m_objEffect, "hold");

    const CHullDef* hull = database.GetHullDef(0);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->m_podSlots.size(), 4u);
    EXPECT_EQ(hull->m_podSlots[0].m_specific, COMPONENT_ANY_WEAPON);
    EXPECT_EQ(hull->m_podSlots[0].m_launchOffset.y, -8.0f);
    // An internal slot reads no launch offset.
    EXPECT_EQ(hull->m_podSlots[1].m_internal, 1);
    EXPECT_EQ(hull->m_podSlots[1].m_launchOffset.x, 0.0f);
    EXPECT_EQ(hull->m_podSlots[1].m_excluded, COMPONENT_ENGINE);
    EXPECT_EQ(hull->m_deathEffect, "boom");
    EXPECT_EQ(hull->m_collisionContactEffect, "spark");
    ASSERT_NE(hull->m_collision, nullptr);
    EXPECT_TRUE(hull->m_collision->IsRoot());
    EXPECT_EQ(static_cast<const CCollisionCircle&>(*hull->m_collision).GetRadius(), 16.0f);
    // FindSlot gives slot 2 for the point (0, 1) and no slot for (0.5, 1).
    EXPECT_EQ(hull->FindSlot(CVector2D(0, 1)), &hull->m_podSlots[2]);
    EXPECT_EQ(hull->FindSlot(CVector2D(0.5f, 1)), nullptr);

    // The category name is the type text without its "COMPONENT_" prefix, and its display id comes
    // from the fixture key "Cat18".
    const SComponentCategory* category = database.GetCategory(COMPONENT_STATION_VAC);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->m_name, "STATION_VAC");
    uint32_t catId = 0;
    ASSERT_TRUE(GetFixtureStrings().FindId(CWString(u"Cat18"), catId));
    EXPECT_EQ(category->m_displayStringId, catId);
}

TEST(ComponentDatabase, OptionalKeysKeepTheirDefaults)
{
    CShipComponentDatabase database;
    // Each section names only the keys under test; when the assertion fails, DescribeProblems
    // prints why.
    ASSERT_TRUE(Load(database, ComponentSection("BATTERY", "bare_battery", "") +
                                   ComponentSection("GRAVITY_BEAM", "beam_nogem", "noGemCollision\ttrue\n") +
                                   ComponentSection("DRONE", "drone_free", "bodySprite\tdata\\ships\\drone.spr\n") +
                                   ComponentSection("DRONE", "drone_ammo", "ammo\t3\n") +
                                   ComponentSection("STATION_WEAPON", "mount", "range\t300\n") +
                                   ComponentSection("ENGINE", "engine_flat",
                                                    "thrust\t1\ninertialDampening\t1\nemergencyBoost\t0\n"
                                                    "massDampingRated\t1\nvelocityLimit\t1\nenergyRequirement\t1\n"
                                                    "spriteFile\tdummy\n")))
        << database.DescribeProblems();
    // A battery without "maxEnergy" holds nothing.
    const auto* battery = static_cast<const CBatteryDef*>(database.GetComponentDef(COMPONENT_BATTERY, 0));
    EXPECT_EQ(battery->m_maxEnergy, 0.0f);
    EXPECT_EQ(battery->m_chargeRateSec, 0.0f);
    EXPECT_EQ(battery->m_energyRequirement, 0);
    EXPECT_FALSE(
        static_cast<const CGravityBeamDef*>(database.GetComponentDef(COMPONENT_GRAVITY_BEAM, 0))->m_gemCollision);
    // A drone uses ammo only when its section has an "ammo" key; without one, m_ammo stays at -1.
    const auto* free = static_cast<const CDroneDef*>(database.GetComponentDef(COMPONENT_DRONE, 0));
    const auto* withAmmo = static_cast<const CDroneDef*>(database.GetComponentDef(COMPONENT_DRONE, 1));
    EXPECT_FALSE(free->m_usesAmmo);
    EXPECT_EQ(free->m_ammo, -1);
    EXPECT_EQ(free->m_bodySprite, "data\\ships\\drone.spr");
    EXPECT_TRUE(withAmmo->m_usesAmmo);
    EXPECT_EQ(withAmmo->m_ammo, 3);
    // Besides "range", a station weapon keeps its defaults: both port indices -1, no charge time
    // and no centre mount.
    const auto* mount = static_cast<const CStationWeaponDef*>(database.GetComponentDef(COMPONENT_STATION_WEAPON, 0));
    EXPECT_EQ(mount->m_range, 300.0f);
    EXPECT_EQ(mount->m_dockingPortMountIdx, -1);
    EXPECT_EQ(mount->m_dockingPortAnimIdx, -1);
    EXPECT_EQ(mount->m_chargeTime, 0.0f);
    EXPECT_FALSE(mount->m_centreMount);
    // No sprite block: the sprite keys are the section's own.
    ASSERT_NE(mount->m_sprite, nullptr);
    EXPECT_NE(mount->m_sprite->FindValue("range"), nullptr);
    // The same holds for the engine: with no sprite block, "spriteFile" is found on the engine's
    // own section.
    const auto* engine = static_cast<const CEngineDef*>(database.GetComponentDef(COMPONENT_ENGINE, 0));
    ASSERT_NE(engine->m_engineSprite, nullptr);
    EXPECT_NE(engine->m_engineSprite->FindValue("spriteFile"), nullptr);
}

TEST(ComponentDatabase, TypeTextsPickTheClassInTheirOwnOrder)
{
    CShipComponentDatabase database;
    ASSERT_TRUE(Load(
        database, ComponentSection("CARGO_HOLD", "cargo_long", "") +
                      ComponentSection("GRAVITY_BEAMX", "not_a_beam", "") + ComponentSection("NONE", "nothing", "") +
                      ComponentSection("ANY_WEAPON", "any", "") + ComponentSection("SOMETHING", "unknown", "") +
                      ComponentSection("STATION_VAC", "vac", "") + ComponentSection("AMMO_BOMB", "mines", "ammo\t7\n")))
        << database.DescribeProblems();
    // The section typed "CARGO_HOLD" is counted as cargo, while "GRAVITY_BEAMX" adds no gravity
    // beam.
    EXPECT_EQ(database.GetCategory(COMPONENT_CARGO)->m_defCount, 1);
    EXPECT_EQ(database.GetCategory(COMPONENT_GRAVITY_BEAM)->m_defCount, 0);
    // NONE and ANY_WEAPON take no definitions, and the unknown "SOMETHING" does not fail the load,
    // which the ASSERT_TRUE above shows.
    EXPECT_EQ(database.GetCategory(COMPONENT_NONE)->m_defCount, 0);
    EXPECT_EQ(database.GetCategory(COMPONENT_ANY_WEAPON)->m_defCount, 0);
    ASSERT_EQ(database.GetCategory(COMPONENT_STATION_VAC)->m_defCount, 1);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_STATION_VAC, 0)->m_kind, COMPONENT_STATION_VAC);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_AMMO_BOMB, 0)->m_ammo, 7);
}

TEST(ComponentDatabase, MissingRequiredKeysAndUnknownNamesFailNamingTheKey)
{
    // These three sections load as they stand; each case below breaks exactly one line of one of
    // them.
    const std::string hull = HullSection("hull_x");
    const std::string engine = ComponentSection("ENGINE", "engine_x",
                                                "thrust\t1\ninertialDampening\t1\nemergencyBoost\t0\n"
                                                "massDampingRated\t1\nvelocityLimit\t1\nenergyRequirement\t1\n");
    const std::string generator = ComponentSection("GENERATOR", "generator_x", "outputPerSec\t3\n");
    struct SCase
    {
        std::string text;
        const char* reason;
    };
    // Each case pairs a broken text with a fragment its problem text must hold: mostly the quoted
    // key, otherwise the bad value or a fixed phrase.
    const SCase cases[] = {
        {ReplaceLine(generator, "type", ""), "\"type\""},
        {ReplaceLine(generator, "ident", ""), "\"ident\""},
        {ReplaceLine(generator, "ident", "ident\t" + std::string(49, 'x')), "must hold 1 to 48 characters"},
        {ReplaceLine(generator, "description", ""), "\"description\""},
        {ReplaceLine(generator, "mass", "mass\theavy"), "\"mass\""},
        {ReplaceLine(generator, "health", ""), "\"health\""},
        {ReplaceLine(generator, "podRequirements", "podRequirements\tTHREE"), "THREE"},
        {ReplaceLine(generator, "iconFrame", ""), "\"iconFrame\""},
        {ReplaceLine(generator, "cost", "cost\t1, 2"), "\"cost\""},
        {ReplaceLine(generator, "displayidstring", "displayidstring\tNo_Such_Key"), "No_Such_Key"},
        {ReplaceLine(generator, "descriptionidstring", ""), "\"descriptionidstring\""},
        {ReplaceLine(generator, "outputPerSec", ""), "\"outputPerSec\""},
        {ReplaceLine(engine, "thrust", ""), "\"thrust\""},
        {ReplaceLine(engine, "inertialDampening", ""), "\"inertialDampening\""},
        {ReplaceLine(engine, "emergencyBoost", ""), "\"emergencyBoost\""},
        {ReplaceLine(engine, "massDampingRated", ""), "\"massDampingRated\""},
        {ReplaceLine(engine, "velocityLimit", ""), "\"velocityLimit\""},
        {ReplaceLine(engine, "energyRequirement", ""), "\"energyRequirement\""},
        {ReplaceLine(hull, "gridSize", ""), "\"gridSize\""},
        {ReplaceLine(hull, "numPods", "numPods\t5"), "\"pod4\""},
        {ReplaceLine(hull, "numPods", "numPods\t36"), "36"},
        {ReplaceLine(hull, "pos", ""), "missing key \"pos\" in block \"pod0\""},
        {ReplaceLine(hull, "exclude", "exclude\tWINGS"),
         "unknown component kind \"WINGS\" in \"exclude\" (block \"pod0\")"},
        {ReplaceLine(hull, "specific", ""), "missing key \"specific\" in block \"pod0\""},
        {ReplaceLine(hull, "deathEffect", ""), "\"deathEffect\""},
        {ReplaceLine(hull, "collisionContactEffect", ""), "\"collisionContactEffect\""},
    };
    // A new database for each case keeps one case's problems out of the next.
    for (const SCase& c : cases)
    {
        CShipComponentDatabase database;
        EXPECT_FALSE(Load(database, c.text)) << c.reason;
        const std::string error = database.DescribeProblems();
        // rfind with position 0 returns 0 only when the text begins with the name passed to
        // LoadComponentNodes.
        EXPECT_EQ(error.rfind("parts.txt:", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Blocks the hull needs.
    for (const char* block : {"bodySprite", "collision"})
    {
        std::string text = hull;
        // The block name is matched alone on its line; at + 1 skips the newline before it, so only
        // the name itself is renamed and the hull lacks that block.
        size_t at = text.find(std::string("\n") + block + "\n");
        text.replace(at + 1, std::string(block).size(), "renamed");
        CShipComponentDatabase database;
        EXPECT_FALSE(Load(database, text));
        EXPECT_NE(database.DescribeProblems().find(block), std::string::npos) << database.DescribeProblems();
    }
}

TEST(ComponentDatabase, ProblemsNameTheLineOfTheirKey)
{
    // Line 1 is the block's name, 2 its brace, 3 "type", 4 "ident", 5 "description", 6 "mass".
    CShipComponentDatabase database;
    // The cargo section fails on its "mass" value, and the MYSTERY section adds a second,
    // non-fatal problem.
    EXPECT_FALSE(Load(database, ReplaceLine(ComponentSection("CARGO", "cargo_x", ""), "mass", "mass\t-") +
                                    ComponentSection("MYSTERY", "m", "")));
    // Exactly two problems arise, and the load still fails because the first is fatal.
    ASSERT_EQ(database.GetProblems().GetAll().size(), 2u) << database.DescribeProblems();
    EXPECT_EQ(database.GetProblems().GetAll()[0].line, 6u);
    EXPECT_TRUE(database.GetProblems().GetAll()[0].fatal);
    // An unknown type is passed over: a warning at its "type" line.
    EXPECT_EQ(database.GetProblems().GetAll()[1].line, 16u); // 13 lines, then name, brace, type
    EXPECT_FALSE(database.GetProblems().GetAll()[1].fatal);
}

TEST(ComponentDatabase, IdentLengthsAndLongTextsAreBounded)
{
    CShipComponentDatabase database;
    // 48 characters is the longest ident that loads (49 fails above).
    const std::string ident48(48, 'a');
    std::string section = ComponentSection("CARGO", ident48, "");
    // A value line holds at most 256 characters; the field takes them all.
    section = ReplaceLine(section, "description", "description\t" + std::string(256, 'd'));
    ASSERT_TRUE(Load(database, section + ComponentSection("WEAPON_LASER", "laser_x",
                                                          "weaponEffect\t" + std::string(80, 'e') + "\n")))
        << database.DescribeProblems();
    ASSERT_NE(database.GetComponentDef(COMPONENT_CARGO, 0), nullptr);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_CARGO, 0)->m_ident, ident48);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_CARGO, 0)->m_description, std::string(256, 'd'));
    const auto* laser = static_cast<const CGunDef*>(database.GetComponentDef(COMPONENT_LASER, 0));
    ASSERT_NE(laser, nullptr);
    // An 80-character effect name does not fail the load; it is cut to EFFECT_NAME_MAX characters.
    // The "WEAPON_LASER" section is filed under COMPONENT_LASER.
    EXPECT_EQ(laser->m_weaponEffect, std::string(EFFECT_NAME_MAX, 'e'));
}

// The first ten cargo definitions are kept and the eleventh, "cargo10", is dropped. The load still
// succeeds, with one console line naming the dropped one and one non-fatal problem.
TEST(ComponentDatabase, AnEleventhDefinitionOfAKindIsDroppedWithAConsoleLine)
{
    // The console checks below read the lines through this object.
    CScopedConsole console;
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += ComponentSection("CARGO", "cargo" + std::to_string(i), "");
    CShipComponentDatabase database;
    EXPECT_TRUE(Load(database, text));
    EXPECT_EQ(database.GetCategory(COMPONENT_CARGO)->m_defCount, 10);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_CARGO, 9)->m_ident, "cargo9");
    EXPECT_EQ(console->GetLineCount(), 1);
    EXPECT_TRUE(console.Holds("cargo10"));
    ASSERT_EQ(database.GetProblems().GetAll().size(), 1u);
    EXPECT_FALSE(database.GetProblems().HasFatal());
}

TEST(ComponentDatabase, CategoriesStopAtTheFirstMissingPairAndAfterNineteen)
{
    CShipComponentDatabase database;
    // In the first block, type2 has no displaystringid2, so reading stops there and type3 is not
    // taken. The second CATEGORIES block's type4 is not taken either, so a later block does not
    // resume the list.
    ASSERT_TRUE(Load(database, "CATEGORIES\n{\ntype0\tNONE\ndisplaystringid0\tCat0\ntype1\tENGINE\n"
                               "displaystringid1\tCat1\ntype2\tGENERATOR\ntype3\tBATTERY\ndisplaystringid3\tCat3\n}\n"
                               "CATEGORIES\n{\ntype4\tLATER\ndisplaystringid4\tCat4\n}\n"));
    EXPECT_EQ(database.GetCategory(0)->m_name, "NONE");
    EXPECT_EQ(database.GetCategory(1)->m_name, "ENGINE");
    EXPECT_EQ(database.GetCategory(2)->m_name, "");
    EXPECT_EQ(database.GetCategory(3)->m_name, "");
    EXPECT_EQ(database.GetCategory(4)->m_name, "");

    std::string twenty = "CATEGORIES\n{\n";
    // The loop runs to COMPONENT_KIND_COUNT inclusive, one pair more than there are kinds. The
    // last category kept is 18, and GetCategory(19) gives null.
    for (int i = 0; i <= COMPONENT_KIND_COUNT; ++i)
        twenty += "type" + std::to_string(i) + "\tC" + std::to_string(i) + "\ndisplaystringid" + std::to_string(i) +
                  "\tCat1\n";
    CShipComponentDatabase full;
    ASSERT_TRUE(Load(full, twenty + "}\n"));
    EXPECT_EQ(full.GetCategory(18)->m_name, "C18");
    EXPECT_EQ(full.GetCategory(19), nullptr);
}

TEST(ComponentDatabase, LookupsOutOfRangeGiveNull)
{
    CShipComponentDatabase database;
    LoadStandardDatabase(database);
    // Index 1 lies past the cargo definitions of the standard data, and -1, 1 << 20, -1 as a kind,
    // COMPONENT_KIND_COUNT and ANY_WEAPON (a kind with no definitions) all give null rather than
    // reading out of range.
    EXPECT_EQ(database.GetComponentDef(COMPONENT_CARGO, 1), nullptr);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_CARGO, -1), nullptr);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_CARGO, 1 << 20), nullptr);
    EXPECT_EQ(database.GetComponentDef(-1, 0), nullptr);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_KIND_COUNT, 0), nullptr);
    EXPECT_EQ(database.GetComponentDef(COMPONENT_ANY_WEAPON, 0), nullptr);
    EXPECT_EQ(database.GetHullDef(3), nullptr);
    EXPECT_EQ(database.GetShipConfig(8), nullptr);
    EXPECT_EQ(database.GetShipConfig(-1), nullptr);
    // An unknown ident gives the first definition, as a design naming it gets.
    EXPECT_EQ(database.GetCategory(COMPONENT_ENGINE)->FindDef("engine_zz"), 0);
    EXPECT_EQ(database.GetCategory(COMPONENT_ENGINE)->FindDef("engine_a"), 0);
    // Even a kind with no definitions answers 0.
    EXPECT_EQ(database.GetCategory(COMPONENT_ANY_WEAPON)->FindDef("x"), 0);
}

TEST(ComponentDatabase, AFileThatCannotBeReadFails)
{
    CShipComponentDatabase database;
    // An unreadable path fails the load, and the problem names the path.
    EXPECT_FALSE(database.LoadComponents("no/such/file.txt"));
    EXPECT_NE(database.DescribeProblems().find("no/such/file.txt"), std::string::npos);
}
