/*
 * Builds the level's HUD from the HUD file's nodes and drives it each frame. Load hands each part
 * found in the file to its gauge, the radar or the station icons. SetVisible shows or hides them
 * all, then asks the director's station-gauges gate whether the station's parts may stay up.
 * Update runs each part and derives the summary icon from the alert icons. Draw adds the gauge
 * bars only while the HUD is visible and the game lets it draw.
 */
#include "frontend/hud/Hud.h"

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"

namespace
{
// Gauges 4 to 7 are the station's.
bool IsStationGauge(int gauge)
{
    return gauge >= HUD_GAUGE_STATION_HEALTH && gauge <= HUD_GAUGE_STATION_VERY_RARE_GEMS;
}

bool IsStationGaugeGateOpen()
{
    // With no game, the gate counts as open, so nothing is held back.
    const CGame* game = GetGame();
    return !game || game->GetDirector().IsGateOpen(GATE_STATION_GAUGES);
}
} // namespace

bool CHud::Load(const char* path)
{
    CDataNodeList nodes;
    if (!LoadDataFileNodes(path, nodes))
        return false;
    // The problems found while reading are dropped here; only an unreadable file gives false.
    Load(nodes);
    return true;
}

void CHud::Load(const CDataNodeList& nodes)
{
    SHudFileDesc desc;
    CDefinitionProblems problems;
    ReadHudFile(nodes, desc, problems);
    // Parts the file leaves out are not loaded, so they keep whatever state they had.
    for (int gauge = 0; gauge < HUD_GAUGE_COUNT; ++gauge)
        if (desc.hasGauge[gauge])
            m_gauges[gauge].Load(desc.gauges[gauge]);
    if (desc.hasRadar)
        m_radar.Load(desc.radar);
    if (desc.hasStationIcons)
        m_icons.Load(desc.stationIcons);
}

CHudBar& CHud::GetGauge(int gauge)
{
    // An index out of range falls back to gauge 0, so -1 or HUD_GAUGE_COUNT both return the first
    // gauge rather than failing.
    return m_gauges[gauge >= 0 && gauge < HUD_GAUGE_COUNT ? gauge : 0];
}

void CHud::SetVisible(bool visible)
{
    m_visible = visible;
    m_radar.SetVisible(visible);
    if (!visible)
    {
        m_icons.Hide(-1);
        for (CHudBar& gauge : m_gauges)
            gauge.Hide();
        return;
    }
    m_icons.Show(-1);
    for (CHudBar& gauge : m_gauges)
        gauge.Show();
    // Everything is shown first and the station's gauges and icons are hidden again afterwards, so
    // a closed gate wins over the general show.
    if (IsStationGaugeGateOpen())
        return;
    for (int gauge = 0; gauge < HUD_GAUGE_COUNT; ++gauge)
        if (IsStationGauge(gauge))
            m_gauges[gauge].Hide();
    m_icons.Hide(-1);
}

void CHud::Update()
{
    m_radar.Update();
    for (CHudBar& gauge : m_gauges)
        gauge.Update();
    m_icons.Update();
    bool anyAlert = false;
    // The summary icon is derived again each frame from the shown flags, not from sprite
    // visibility, so a flashing alert in its hidden blink still counts.
    for (int icon = HUD_ICON_STATION_ALERT; icon <= HUD_ICON_STATION_EDGE; ++icon)
        anyAlert = anyAlert || m_icons.IsShown(icon);
    if (anyAlert)
        m_icons.Show(HUD_ICON_SUMMARY);
    else
        m_icons.Hide(HUD_ICON_SUMMARY);
}

void CHud::Draw(int32_t originX, int32_t originY) const
{
    const CGame* game = GetGame();
    // A hidden HUD draws nothing even without a game; with no game, the run and director checks
    // are skipped.
    if (!m_visible)
        return;
    if (game &&
        (game->GetRun().shipOutOfPlay || game->GetDirector().IsSequencePlaying() || !game->GetDirector().LetsHudDraw()))
        return;
    for (const CHudBar& gauge : m_gauges)
        gauge.Draw(static_cast<float>(originX), static_cast<float>(originY), false);
}
