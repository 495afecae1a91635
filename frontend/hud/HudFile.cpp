/*
 * Turns the HUD file's top-level blocks into one SHudFileDesc. Each block name is matched by
 * case-folded prefix against the part names in index order, and the block is handed to its part's
 * reader. Unknown names, repeated parts and missing parts are recorded as problems, and the read
 * never fails. LoadHudGauge runs the same full read just to load a single gauge.
 */
#include "frontend/hud/HudFile.h"

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"

#include <cstring>

namespace
{
// Entries sit in part-index order (gauges, then radar, then station icons), and FindHudPart takes
// the first prefix that matches, so this order decides which part gets a block.
const char* const PART_NAMES[HUD_PART_COUNT] = {
    "HEALTH_BAR",       "SHIELD_BAR",        "ENERGY_BAR",  "GEM_BAR", "STATION_HEALTH_BAR", "STATION_NGEM_BAR",
    "STATION_RGEM_BAR", "STATION_VRGEM_BAR", "BATTERY_BAR", "RADAR",   "STATION_ICONS",
};

// Only ASCII a–z are folded, so the prefixes compared against must be uppercase ASCII.
char16_t Fold(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// The name is folded and the prefix is not: "radar_main" becomes "RADAR_MAIN", which starts with
// "RADAR" and matches. A name shorter than the prefix never matches.
bool StartsWithNoCase(const std::u16string& name, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (name.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (Fold(name[i]) != static_cast<char16_t>(prefix[i]))
            return false;
    return true;
}
} // namespace

int FindHudPart(const std::u16string& name)
{
    for (int part = 0; part < HUD_PART_COUNT; ++part)
        if (StartsWithNoCase(name, PART_NAMES[part]))
            return part;
    return HUD_PART_NONE;
}

const char* GetHudPartName(int part)
{
    // An index out of range gives an empty string rather than reading past the table.
    return part >= 0 && part < HUD_PART_COUNT ? PART_NAMES[part] : "";
}

void ReadHudFile(const CDataNodeList& nodes, SHudFileDesc& desc, CDefinitionProblems& problems)
{
    // The desc is reset so that parts absent from this file carry nothing over from an earlier
    // read.
    desc = SHudFileDesc();
    bool seen[HUD_PART_COUNT] = {};
    for (const std::unique_ptr<CDataNode>& node : nodes)
    {
        // The parser gives blocks alone at the top level.
        if (!node || !node->IsBlock())
            continue;
        const int part = FindHudPart(node->GetName());
        if (part == HUD_PART_NONE)
        {
            problems.AddWarning(node.get(), "the HUD has no part of this name; the block is passed over");
            continue;
        }
        // A repeat is only warned about; the reader below writes into the same slot, so the later
        // block overrides the earlier one.
        if (seen[part])
            problems.AddWarning(node.get(), "a second %s block is loaded over the first", PART_NAMES[part]);
        seen[part] = true;
        // The IsBlock check above is what allows the node to be treated as a CDataTree here.
        const CDataTree& block = static_cast<const CDataTree&>(*node);
        // FindHudPart returns values below HUD_PART_COUNT only, so anything that is neither a
        // gauge nor the radar is the station icons.
        if (part < HUD_GAUGE_COUNT)
        {
            desc.hasGauge[part] = true;
            ReadHudBarDesc(block, desc.gauges[part], problems);
        }
        else if (part == HUD_PART_RADAR)
        {
            desc.hasRadar = true;
            ReadHudRadarDesc(block, desc.radar, problems);
        }
        else
        {
            desc.hasStationIcons = true;
            ReadHudStationIconsDesc(block, desc.stationIcons, problems);
        }
    }
    for (int part = 0; part < HUD_PART_COUNT; ++part)
        if (!seen[part])
            problems.AddAtLine(0, false, "there is no %s block: that part of the HUD keeps its defaults",
                               PART_NAMES[part]);
}

// The whole file is read and all problems are discarded; the bar is touched only when its gauge
// block exists.
bool LoadHudGauge(CHudBar& bar, int gauge, const char* path)
{
    if (gauge < 0 || gauge >= HUD_GAUGE_COUNT)
        return false;
    CDataNodeList nodes;
    if (!LoadDataFileNodes(path, nodes))
        return false;
    SHudFileDesc desc;
    CDefinitionProblems problems;
    ReadHudFile(nodes, desc, problems);
    if (!desc.hasGauge[gauge])
        return false;
    bar.Load(desc.gauges[gauge]);
    return true;
}
