// The ship files: the component and design files that the levels' LEVEL sections
// name (and the quick-ship and survival designs when present), read as a level
// start reads them, with the sprite files the components name.

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "core/StringTable.h"
#include "frontend/campaign/Campaign.h"
#include "ships/ShipComponentDatabase.h"
#include "tools/tesstool/CheckConstructionIcons.h"
#include "tools/tesstool/DataCheck.h"
#include "ships/EngineFlames.h"
#include "tools/tesstool/SpriteFileCheck.h"
#include "world/effects/EffectCache.h"

#include <set>
#include <string>
#include <vector>
#include <strings.h>
#include <utility>

namespace
{
// Each mode design file is checked only when it loads (see the probe in CheckShipFiles), so a
// missing one is never reported.
const char* const MODE_DESIGN_FILES[] = {"data\\quickShip.txt", "data\\survivalShips.txt"};
const char* const EFFECT_LIST = "data\\effect.txt";

// A game path as the report names files ("data/...").
std::string ReportName(std::string path)
{
    // Every backslash becomes a slash, so "data\\ships\\x.txt" is reported as "data/ships/x.txt".
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The effect names a definition gives (empty ones are none).
std::vector<std::string> NamedEffects(const CShipComponentDef& def)
{
    // The casts are tried in this order and the first class that matches gives the list. A
    // definition of any other class gives an empty list, so its effects go unchecked. Empty names
    // are kept in the list and skipped by the caller.
    if (auto* engine = dynamic_cast<const CEngineDef*>(&def))
        return {engine->m_engineEffect};
    if (auto* gun = dynamic_cast<const CGunDef*>(&def))
        return {gun->m_weaponEffect, gun->m_chargeWeaponEffect, gun->m_chargeEffect, gun->m_fullChargeEffect};
    if (auto* missile = dynamic_cast<const CMissileDef*>(&def))
        return {missile->m_weaponEffect};
    if (auto* pinbeam = dynamic_cast<const CPinbeamDef*>(&def))
        return {pinbeam->m_weaponEffect};
    if (auto* bomb = dynamic_cast<const CBombDef*>(&def))
        return {bomb->m_weaponEffect};
    if (auto* drone = dynamic_cast<const CDroneDef*>(&def))
        return {drone->m_weaponEffect};
    if (auto* beam = dynamic_cast<const CGravityBeamDef*>(&def))
        return {beam->m_gravityEffect, beam->m_objEffect};
    if (auto* shield = dynamic_cast<const CShieldDef*>(&def))
        return {shield->m_shieldEffect, shield->m_shieldEdgeEffect};
    if (auto* hull = dynamic_cast<const CHullDef*>(&def))
        return {hull->m_deathEffect, hull->m_collisionContactEffect};
    if (auto* mount = dynamic_cast<const CStationWeaponDef*>(&def))
        return {mount->m_weaponEffect, mount->m_notFiringEffect, mount->m_deathEffect};
    return {};
}

// An effect a part names that the game's effect files do not define would be
// missing without a word in the game.
void CheckNamedEffects(CDataCheckReport& report, const std::string& file, const CShipComponentDatabase& database)
{
    // The effect list is read again for every components file this function is given.
    CEffectCache effects;
    if (!effects.Load(EFFECT_LIST))
    {
        report.Add(ReportName(EFFECT_LIST), 0, "cannot be read: the ship parts' effects cannot be checked");
        return;
    }
    // An empty name means the field names no effect, so it is not reported.
    auto check = [&](const std::string& name, const std::string& user) {
        if (!name.empty() && !effects.FindDefinition(name.c_str()))
            report.Add(ReportName(file), 0, user + " names the effect \"" + name + "\", which no effect file defines");
    };
    // The two engine-flame effects are checked for each components file whatever parts it defines,
    // and are reported as named by "every ship".
    for (const char* fixed : {CEngineFlames::POD_FLAME, CEngineFlames::REVERSE_JET})
        check(fixed, "every ship");
    for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind)
        for (int32_t i = 0; i < database.GetCategory(kind)->m_defCount; ++i)
        {
            // Each definition is reached by its index below the category's m_defCount and is
            // reported under its quoted m_ident.
            const CShipComponentDef* def = database.GetComponentDef(kind, i);
            for (const std::string& name : NamedEffects(*def))
                check(name, "\"" + def->m_ident + "\"");
        }
}

// A kind's research at stage s unlocks its definition s: a kind whose first research
// (from the new game's stage, while its limit allows it) has no definition to unlock
// is never offered for research.
void CheckResearchTargets(CDataCheckReport& report, const std::string& file, const CShipComponentDatabase& database)
{
    // A fresh campaign set to new-game research gives each kind's starting stage and limit.
    CCampaign campaign;
    campaign.SetNewGameResearch();
    for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind)
    {
        const SResearchRecord& research = campaign.GetState().research[kind];
        // A kind is skipped if it is one of the two pseudo-kinds, if its stage is negative (no
        // research), or if its limit is below its stage. It is also skipped when the stage is a
        // valid definition index. For example, stage 3 with m_defCount 3 is reported, since
        // definitions are 0..2, while m_defCount 4 passes.
        if (kind == COMPONENT_NONE || kind == COMPONENT_ANY_WEAPON || research.stage < 0 ||
            research.limit < research.stage || research.stage < database.GetCategory(kind)->m_defCount)
            continue;
        report.Add(ReportName(file), 0,
                   std::string("the first research of ") + GetComponentKindName(kind) + " unlocks its definition " +
                       std::to_string(research.stage) + ", which the file does not give");
    }
}

// The first LEVEL block's ship files, as written there.
bool ReadLevelShipFiles(const std::string& levelFile, std::string& components, std::string& designs)
{
    CDataNodeList nodes;
    // False when the file does not read or holds no LEVEL block; only the first LEVEL block is
    // used.
    if (!LoadDataFileNodes(levelFile.c_str(), nodes))
        return false;
    for (const auto& node : nodes)
    {
        if (!BlockNameBegins(*node, "LEVEL"))
            continue;
        const CDataTree& level = static_cast<const CDataTree&>(*node);
        // The zeroed buffer is shared by both reads. A missing key leaves the caller's string as
        // it was.
        char text[257] = {};
        if (level.GetString("playerShipResFile", text, sizeof(text)))
            components = text;
        if (level.GetString("playerShipCfgFile", text, sizeof(text)))
            designs = text;
        return true;
    }
    return false;
}

bool IsLevelFile(const std::string& file)
{
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is used. Only the
    // first four characters are compared, ignoring case, so "data/init1.txt" and
    // "data/Initial.txt" both count as level files.
    const char* name = file.c_str() + file.rfind('/') + 1;
    return strncasecmp(name, "init", 4) == 0;
}

void CheckComponentSprites(const std::string& file, CDefinitionProblems& problems)
{
    CDataNodeList nodes;
    // The caller has already loaded this file successfully, so a failed read here adds nothing to
    // the report.
    if (!LoadDataFileNodes(file.c_str(), nodes))
        return;
    for (const auto& node : nodes)
        if (BlockNameBegins(*node, "SHIP_COMPONENT"))
            CheckNamedSpriteFiles(static_cast<const CDataTree&>(*node), problems);
}

void CheckDesigns(CDataCheckReport& report, CShipComponentDatabase& database, const std::string& file)
{
    CDataNodeList nodes;
    if (!LoadDataFileNodes(file.c_str(), nodes))
    {
        report.Add(ReportName(file), 0, "cannot be read");
        return;
    }
    // One database checks the level's designs and then each mode file in turn. Clearing first
    // keeps one file's ship configs out of the next file's check.
    database.ClearShipConfigs();
    database.LoadShipConfigNodes(nodes, file.c_str());
    report.NoteChecked(file);
    report.Add(ReportName(file), database.GetProblems());
}

void CheckShipFiles(CDataCheckReport& report)
{
    CStringTable strings;
    // The string table is read once for all levels. If it fails, that is reported only when the
    // first level to be checked is reached, and the whole check stops there.
    const bool haveStrings = strings.Load(STRING_TABLE_PATH) && strings.SelectLanguage(0);
    // Levels naming the same components and designs pair are checked once. The same components
    // with different designs are checked again in full.
    std::set<std::pair<std::string, std::string>> checked;
    for (const std::string& level : ListDataFiles(".txt"))
    {
        std::string components;
        std::string designs;
        // Non-level files, levels without a LEVEL block and levels naming no components file are
        // skipped without a report.
        if (!IsLevelFile(level) || !ReadLevelShipFiles(level, components, designs) || components.empty())
            continue;
        if (!checked.insert({components, designs}).second)
            continue;
        if (!haveStrings)
        {
            report.Add(STRING_TABLE_PATH, 0, "cannot be read: the ship parts' names cannot be checked");
            return;
        }
        // A new database for each pair keeps one components file's definitions apart from
        // another's.
        CShipComponentDatabase database;
        database.SetStringTable(&strings);
        CDataNodeList nodes;
        if (!LoadDataFileNodes(components.c_str(), nodes))
        {
            report.Add(ReportName(components), 0, "cannot be read (named by " + level + ")");
            continue;
        }
        // All checks below read this database, and the design files are loaded into it after these
        // components.
        database.LoadComponentNodes(nodes, components.c_str());
        report.NoteChecked(components);
        report.Add(ReportName(components), database.GetProblems());
        CDefinitionProblems sprites;
        CheckComponentSprites(components, sprites);
        report.Add(ReportName(components), sprites);
        CheckNamedEffects(report, components, database);
        CheckConstructionIcons(report, components, database);
        CheckResearchTargets(report, components, database);
        if (!designs.empty())
            CheckDesigns(report, database, designs);
        // The mode files are checked against each pair's components, so they are read once per
        // pair.
        for (const char* modeFile : MODE_DESIGN_FILES)
        {
            CDataNodeList probe;
            if (LoadDataFileNodes(modeFile, probe))
                CheckDesigns(report, database, modeFile);
        }
    }
}

// Constructing this static object registers the checker under the name shown.
CDataChecker s_ships("ship components and designs", &CheckShipFiles);
} // namespace
