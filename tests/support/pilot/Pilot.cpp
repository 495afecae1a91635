/*
 * Drives a scripted player through the campaign. Each frame it reads a view of the game, tallies
 * per-zone progress into its plan, and lets the menu and flight steppers choose keys, which are
 * then posted together. Tally remembers the last frame's zone, mode, ship health and boss flags to
 * spot changes, and WriteReport prints the plan.
 */
#include "tests/support/pilot/Pilot.h"

#include "world/links/ZoneKinds.h"

namespace
{
constexpr int STAGE_OVER = 4;
} // namespace

void CPilot::OnFrame(uint32_t frame)
{
    ReadPilotView(m_view, frame);
    if (m_view.stage == STAGE_OVER && !m_plan.won)
    {
        m_plan.won = true;
        m_plan.Log(frame, "the campaign is won: score %d", m_view.score);
    }
    Tally(m_view);
    // Outside mode 0, every held key is released before the steppers run, so no key stays down
    // from mode 0.
    if (m_view.mode != 0)
        m_keys.ReleaseAll();
    m_menus.Step(m_view, m_keys);
    m_flight.Step(m_view, m_keys);
    m_keys.Post(frame);
}

void CPilot::Tally(const SPilotView& view)
{
    if (view.stage != 3 || view.zone < 0 || view.zone >= 5)
        return;
    SPilotZoneRecord& record = m_plan.zones[view.zone];
    if (!record.entered)
    {
        record.entered = true;
        record.firstFrame = view.frame;
        record.firstClock = view.zoneClock;
    }
    record.lastFrame = view.frame;
    record.lastClock = view.zoneClock;
    if (view.mode == 0 && view.hasShip)
    {
        // A loss counts only on the frame health falls from above 0 to 0 or below. Outside mode 0
        // or without a ship, the remembered health is 0, so the first frame back never counts one.
        if (m_lastShipHealth > 0 && view.ship.health <= 0)
        {
            ++record.shipsLost;
            m_plan.Log(view.frame, "ship lost in zone %d at node %d", view.zone, view.node);
        }
        m_lastShipHealth = view.ship.health;
    }
    else
        m_lastShipHealth = 0;
    // Needing the same zone as last frame keeps a boss already beaten on entry from being logged.
    // Otherwise the flag's rise is logged once.
    if (view.zone == m_lastZone && view.bossBeaten && !m_lastBeaten[view.zone])
    {
        record.bossHealthLeft = view.hasShip ? view.ship.health : 0;
        record.bossHealthFull = view.shipFull;
        m_plan.Log(view.frame, "zone %d: boss beaten, ship health %d of %d", view.zone, record.bossHealthLeft,
                   record.bossHealthFull);
    }
    m_lastBeaten[view.zone] = view.bossBeaten;
    // A new zone clears the fight flag. Within a zone, a step from mode 0 to mode 1 sets it, and
    // on an ALIEN_2 node it also marks the ambush done.
    if (view.zone != m_lastZone)
        m_plan.foughtInZone = false;
    else if (m_lastMode == 0 && view.mode == 1)
    {
        m_plan.foughtInZone = true;
        if (view.node >= 0 && view.node < static_cast<int>(view.nodes.size()) &&
            view.nodes[view.node].kind == ZONE_NODE_ALIEN_2)
            m_plan.alienAmbushDone = true;
    }
    m_lastZone = view.zone;
    m_lastMode = view.mode;
}

void CPilot::WriteReport(std::FILE* out) const
{
    std::fprintf(out, "won %d difficulty %d runs lost %d\n", m_plan.won ? 1 : 0, m_plan.difficulty, m_plan.runsLost);
    for (int zone = 0; zone < 5; ++zone)
    {
        const SPilotZoneRecord& record = m_plan.zones[zone];
        // Zones never entered are skipped. Spans print as last minus first, so frames 120 to 470
        // give 350.
        if (!record.entered)
            continue;
        std::fprintf(out,
                     "zone %d frames %u zone-clock %u boss-health %d of %d ships-lost %d saved %d loaded %d "
                     "restored %d\n",
                     zone, record.lastFrame - record.firstFrame, record.lastClock - record.firstClock,
                     record.bossHealthLeft, record.bossHealthFull, record.shipsLost, record.saved ? 1 : 0,
                     record.loaded ? 1 : 0, record.restored ? 1 : 0);
    }
}
