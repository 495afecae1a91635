/*
 * Runs the player's home station. ReadKeys loads its animations, docking ports, turrets, flames
 * and sounds, and syncs its health with the campaign record, which every SetHealth updates. Each
 * Think refreshes the HUD gauges and icons, scans for nearby objects for the turrets, runs the
 * behaviour arbiter, and handles docking and launching. A ship docks when OfferShipToPorts hands
 * it to an open port; the port's callback OnShipInside switches the context to docking. While
 * docked, StepDocked moves through launch phases (0 opens the menu, 1 waits for BeginLaunch, 2
 * launches) until SendShipOut sends the ship through a port. Damage runs through the station rules
 * and emergency repairs. Zero health schedules Die after a delay.
 */
#include "ships/Station.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "core/Random.h"
#include "presentation/sprites/DefinitionBlocks.h"
#include "ships/Bosses.h"
#include "ships/ComponentDef.h"
#include "ships/PlayerShip.h"
#include "ships/ShipLevelData.h"
#include "ships/StationRules.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/objects/Camera.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/HudLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/ObjectSpriteOwner.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"
#include "world/zones/ZoneNode.h"

#include <algorithm>

namespace
{
// HUD gauges 4 (the station's health) and 5 to 7 (the gem stocks), icons 1 (guns
// engaged) and 2 (attention).
constexpr float STOCK_FULL = 100.0f;
constexpr int ICON_GUNS = 1;
constexpr int ICON_ATTENTION = 2;
// LoseTurret hits the chosen turret with TURRET_LOSS_DAMAGE. RepairFromStocks calls LoseTurret
// when Below(TURRET_LOSS_CHANCE) returns 1.
constexpr int32_t TURRET_LOSS_DAMAGE = 9999;
constexpr int32_t TURRET_LOSS_CHANCE = 25;
constexpr float FIRST_PORT_ANGLE = 180.0f;
constexpr float SECOND_PORT_ANGLE = 0.0f;
// A quick turnaround always leaves through port 0 at this angle, whatever port 0's usual launch
// angle is.
constexpr float QUICK_TURNAROUND_ANGLE = 0.0f;
// The radius used when asking the camera whether the station is visible, before a turret is lost.
constexpr float STATION_ON_SCREEN_RADIUS = 64.0f;
constexpr float AMBIENT_VOLUME = 0.8f;
constexpr float TUNNEL_VOLUME = 0.85f;

CCampaignLink* Campaign()
{
    CGame* game = GetGame();
    return game ? &game->GetCampaign() : nullptr;
}

// The attention icon's call at the zone's first alien node: the director keeps which
// of the node's chats have shown, the zones whether its business is rewarded.
bool IsAlienCalling(CGame& game)
{
    CZoneLink& zones = game.GetZones();
    if (zones.GetNodeKind() != ZONE_NODE_ALIEN_1)
        return false;
    const int zone = zones.GetZoneIndex();
    // Each zone has two chat flags from DIRECTOR_ALIEN_CHAT_FLAG_FIRST on. Zone 3, for example,
    // uses first+6 and first+7.
    const int firstChat = DIRECTOR_ALIEN_CHAT_FLAG_FIRST + 2 * zone;
    const CDirectorLink& director = game.GetDirector();
    return IsAlienNodeCalling(zone, director.IsFlagRaised(DIRECTOR_VISIT_CHAT, firstChat),
                              director.IsFlagRaised(DIRECTOR_VISIT_CHAT, firstChat + 1), zones.HasAlienReward());
}
} // namespace

// The campaign's stocks, as the station's gem vacuums fill them.
class CStation::CGemStore : public CTurretGemStore
{
public:
    // With no campaign, stocks read as 0 and additions are dropped.
    int32_t GetStock(int stock) const override { return Campaign() ? Campaign()->GetGemStock(stock) : 0; }
    void AddToStock(int stock, int32_t amount) override
    {
        if (CCampaignLink* campaign = Campaign())
            campaign->AddGemStock(stock, amount);
    }
    void CountDelivered() override
    {
        if (CCampaignLink* campaign = Campaign())
            campaign->CountCollected();
    }
};

CStation::CStation() : CEnemyObject(OBJECT_STATION), m_gemStore(std::make_unique<CGemStore>())
{
    // The arbiter gets the station's context and makes a decision every DECISION_MS. GetContext
    // depends on this context being a CStationContext.
    m_arbiter.Setup(std::make_unique<CStationContext>(*this), nullptr, DECISION_MS);
    m_arbiter.AddBehaviour(std::make_unique<CStationDockBehaviour>());
    m_arbiter.AddBehaviour(std::make_unique<CStationKeepClearBehaviour>());
    m_arbiter.AddBehaviour(std::make_unique<CStationComeBehaviour>());
}

CStation::~CStation()
{
    // Whatever the ports hold goes back to the world.
    for (size_t i = 0; i < m_portCount; ++i)
        m_ports[i].ReleaseAll();
    m_nearby.clear();
    m_ambientSound.FadeOut();
}

CStationContext& CStation::GetContext() const
{
    // The static_cast holds because the constructor set up the arbiter with a CStationContext.
    return static_cast<CStationContext&>(*m_arbiter.GetContext());
}

bool CStation::ReadKeys(const CDataTree& section, CDefinitionProblems& problems)
{
    // complete turns false on any failed block, but reading goes on so every block's problems are
    // reported.
    bool complete = true;
    section.GetFloat("defensiveRange", m_defensiveRange);
    const SSpriteOwner owner = MakeSpriteOwner(*this);
    if (const CDataTree* anims = section.FindBlock("Anims"))
    {
        complete = m_anims.Load(*anims, owner, problems) && complete;
        m_anims.RestartTrack(-1);
    }
    if (const CDataTree* ports = section.FindBlock("dockingPorts"))
    {
        int32_t count = 0;
        if (ReadDefinitionCount(*ports, "numPorts", MAX_PORTS, count, problems))
        {
            // The port array is replaced at the count ReadDefinitionCount accepted, which is
            // bounded by MAX_PORTS.
            m_ports.reset(new CDockingPort[static_cast<size_t>(count)]);
            m_portCount = static_cast<size_t>(count);
            for (int32_t i = 0; i < count; ++i)
                if (const CDataTree* port = FindNumberedBlock(*ports, "port", i, true, problems))
                    complete = m_ports[static_cast<size_t>(i)].ParseDefinition(*port, *this, problems) && complete;
                else
                    complete = false;
        }
        else
            complete = false;
    }
    if (const CDataTree* turrets = section.FindBlock("turretGroup"))
        complete = ReadTurrets(*turrets, problems) && complete;
    // Flames that cannot be read are left out, with their problems told.
    if (const CDataTree* engines = section.FindBlock("engines"))
        m_flames.Parse(*engines, *this, problems);
    if (const CDataTree* ambient = section.FindBlock("ambientSfx"))
        m_ambientSound.Read(*ambient, AMBIENT_VOLUME, true);
    if (const CDataTree* tunnel = section.FindBlock("tunnelSfx"))
        m_tunnelSound.Read(*tunnel, TUNNEL_VOLUME, false);

    CGame* game = GetGame();
    // The attention timer in UpdateAttention counts from this read.
    m_levelStart = GetGameClock();
    if (CCampaignLink* campaign = Campaign())
    {
        // A stored maximum of -1 means the record has no station health yet. A new-game value from
        // the definition's health and the zone is stored as both maximum and current.
        if (campaign->GetStationMaxHealth() == -1)
        {
            const int32_t health = GetNewGameStationHealth(m_body.health, game->GetZones().GetZoneIndex());
            campaign->SetStationHealth(health, health);
        }
        // The tutorial overrides both values, even when the record already had them.
        if (game->GetGameFlow().IsTutorialPosition())
            campaign->SetStationHealth(TUTORIAL_HEALTH, TUTORIAL_HEALTH);
        // The record's health wins over the health the definition set.
        m_body.health = campaign->GetStationHealth();
    }
    return complete;
}

bool CStation::ReadTurrets(const CDataTree& node, CDefinitionProblems& problems)
{
    // Turret i is what the campaign's mount i holds; an empty mount, an unknown
    // definition or a mount beyond the record is an empty turret.
    const CStationWeaponDef* fitted[CTurretGroup::MAX_STATION_TURRETS] = {};
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    CCampaignLink* campaign = Campaign();
    // Without a campaign or a ship database, every turret stays empty.
    for (int i = 0; i < CTurretGroup::MAX_STATION_TURRETS && campaign && database; ++i)
    {
        bool isFitted = false;
        bool weapon = true;
        uint32_t definition = 0;
        // Definition numbers above INT32_MAX leave the turret empty, because the index is passed
        // as int32_t.
        if (!campaign->GetStationMount(i, isFitted, weapon, definition) || !isFitted ||
            definition > static_cast<uint32_t>(INT32_MAX))
            continue;
        const int32_t kind = weapon ? COMPONENT_STATION_WEAPON : COMPONENT_STATION_VAC;
        fitted[i] =
            dynamic_cast<const CStationWeaponDef*>(database->GetComponentDef(kind, static_cast<int32_t>(definition)));
    }
    return m_turrets.ParseStation(node, *this, fitted, m_gemStore.get(), problems);
}

int32_t CStation::GetFullHealth() const
{
    const CCampaignLink* campaign = Campaign();
    const int32_t stored = campaign ? campaign->GetStationMaxHealth() : -1;
    // The stored maximum is used only when positive. Otherwise the body's health stands in as
    // full.
    return stored > 0 ? stored : m_objectBody.GetHealth();
}

void CStation::SetHealth(int32_t health)
{
    m_body.health = health;
    // The record follows every change, so that a node change, save or load keeps it.
    if (CCampaignLink* campaign = Campaign())
        campaign->SetStationHealth(campaign->GetStationMaxHealth(), health);
}

void CStation::RaiseAlert(const CVector2D& position)
{
    GetContext().RaiseAlert(position);
}

bool CStation::HoldsPlayerShip() const
{
    return GetContext().IsDocked();
}

void CStation::SetHoldsPlayerShip(bool holds)
{
    // A ship made inside by the tutorial came through no port: whatever ship the
    // player has is the one to launch.
    GetContext().SetDocked(holds);
    // Holding the ship puts it in phase 2, ready to launch. Releasing resets to phase 0.
    m_launchPhase = holds ? 2 : 0;
    m_dockedShip = NO_OBJECT;
}

void CStation::LaunchPlayerShip()
{
    if (CGameObject* ship = FindPlayerShip())
    {
        // secondClear is passed as true here, so the port depends only on the port count and the
        // game flow.
        const size_t port = ChooseLaunchPort(true);
        SendShipOut(*ship, port, GetLaunchAngle(port));
    }
}

size_t CStation::ChooseLaunchPort(bool secondClear) const
{
    CGame* game = GetGame();
    // Port 1 is chosen only with two or more ports, a clear second port and a game flow that asks
    // for it. Otherwise port 0.
    return m_portCount > 1 && secondClear && game && game->GetGameFlow().UsesSecondLaunchPort() ? 1 : 0;
}

float CStation::GetLaunchAngle(size_t port)
{
    // Port 1 launches at 0 and every other port at 180.
    return port == 1 ? SECOND_PORT_ANGLE : FIRST_PORT_ANGLE;
}

bool CStation::AreAllPortsOpen() const
{
    // Destroyed ports count as both open and closed. With no ports at all, both checks are true.
    return std::all_of(m_ports.get(), m_ports.get() + m_portCount, [](const CDockingPort& port) {
        return port.GetState() == PORT_OPEN || port.GetState() == PORT_DESTROYED;
    });
}

bool CStation::AreAllPortsClosed() const
{
    return std::all_of(m_ports.get(), m_ports.get() + m_portCount, [](const CDockingPort& port) {
        return port.GetState() == PORT_CLOSED || port.GetState() == PORT_DESTROYED;
    });
}

void CStation::BeginLaunch()
{
    m_launchPhase = 2;
    // A ship made afresh for the flight takes the docked one's place, inside.
    CGame* game = GetGame();
    CWorld* world = GetRunningWorld();
    // A player ship other than the docked one stays frozen and hidden until SendShipOut places it.
    if (CGameObject* ship = FindPlayerShip())
        if (ship->GetHandle() != m_dockedShip)
        {
            ship->SetFrozen(true);
            ship->SetVisible(false);
        }
    // The docked ship, once it is no longer the player's ship, is released from any port that
    // holds it and removed from the world.
    if (game && world && m_dockedShip != NO_OBJECT && m_dockedShip != game->GetPlayerShipHandle())
        if (world->GetObject(m_dockedShip))
        {
            for (size_t i = 0; i < m_portCount; ++i)
                if (m_ports[i].Holds(m_dockedShip))
                    m_ports[i].ReleaseAll();
            world->RemoveObject(m_dockedShip);
        }
    m_dockedShip = NO_OBJECT;
}

bool CStation::UsesPushGrid() const
{
    CGame* game = GetGame();
    const int kind = game ? game->GetZones().GetNodeKind() : 0;
    // Node kinds 2, 5 and 6 use no push grid. Without a game the kind is 0, so the grid is used.
    return kind != 2 && kind != 5 && kind != 6;
}

void CStation::UpdateGauges()
{
    CGame* game = GetGame();
    if (!game || !game->GetDirector().IsGateOpen(GATE_STATION_GAUGES))
        return;
    CHudLink& hud = game->GetHud();
    hud.SetGauge(HUD_GAUGE_STATION_HEALTH, static_cast<float>(GetFullHealth()), static_cast<float>(m_body.health));
    // Stocks 1 to 3 feed consecutive gauges starting at the normal-gem gauge, each measured out of
    // STOCK_FULL.
    for (int stock = 1; stock <= 3; ++stock)
        hud.SetGauge(HUD_GAUGE_STATION_NORMAL_GEMS + stock - 1, STOCK_FULL,
                     static_cast<float>(game->GetCampaign().GetGemStock(stock)));
}

void CStation::UpdateAttention(uint32_t now)
{
    CGame* game = GetGame();
    CHudLink& hud = game->GetHud();
    if (!hud.IsVisible() || !game->GetDirector().IsGateOpen(GATE_STATION_ATTENTION))
    {
        // With the HUD hidden or the gate shut, the icon is hidden and attention is cleared.
        hud.HideStationIcon(ICON_ATTENTION);
        m_attention = false;
        return;
    }
    // It calls a minute after it came (unless an interdictor holds the node), at a
    // boss node whose boss is beaten, and while the first alien node's business waits.
    CZoneLink& zones = game->GetZones();
    // The elapsed time is an unsigned difference from m_levelStart, which ReadKeys set.
    const bool minuteGone = now - m_levelStart > ATTENTION_MS;
    const bool waited = !game->GetRun().interdictorPresent && minuteGone;
    if (minuteGone && game->GetRun().interdictorPresent)
        NoteMet("interdictor.holds");
    const bool alien = IsAlienCalling(*game);
    if (alien)
        NoteMet("station.icon.alien");
    // The icon is shown whenever the gate is open. It flashes only while attention is raised.
    m_attention = waited || (zones.IsAtBossNode() && zones.IsBossBeaten()) || alien;
    hud.ShowStationIcon(ICON_ATTENTION);
    hud.SetStationIconFlashing(m_attention, ICON_ATTENTION);
}

void CStation::Scan(uint32_t now)
{
    // A m_lastScan of 0 means the station has never scanned, so it scans at once. A scan at time 0
    // is stored as 1 so it is not mistaken for that.
    if (now - m_lastScan < SCAN_MS && m_lastScan != 0)
        return;
    m_lastScan = now == 0 ? 1 : now;
    CGame* game = GetGame();
    CWorld* world = GetRunningWorld();
    m_nearby.clear();
    if (!game || !world || !game->GetQuadtree())
        return;
    game->GetQuadtree()->QueryHandles(GetPosition(), m_defensiveRange, m_nearby, true, true);
    const int32_t ship = game->GetPlayerShipHandle();
    // The station itself, the player ship and handles with no object are dropped before the
    // turrets choose targets.
    m_nearby.erase(std::remove_if(m_nearby.begin(), m_nearby.end(),
                                  [&](int32_t handle) {
                                      return handle == GetHandle() || handle == ship || !world->GetObject(handle);
                                  }),
                   m_nearby.end());
    m_turrets.ChooseTargets(*this, m_nearby, false);
}

void CStation::Think()
{
    CGame* game = GetGame();
    if (!m_loaded || !game)
        return;
    const uint32_t now = GetGameClock();
    UpdateGauges();
    // While warping or hidden, only the gauges update and the ambient sound fades.
    if (m_info.warpState != WARP_NONE || !m_info.shown)
    {
        m_ambientSound.FadeOut();
        return;
    }
    if (m_strike.IsActive())
        m_strike.Update(*this, now);
    UpdateAttention(now);
    // While dying, motion stops each step until the delay ends, then Die runs.
    if (m_deathTime != 0)
    {
        if (HasTimeCome(now, m_deathTime))
            Die();
        else
            StopMotion();
        return;
    }
    if (m_releasedWithoutPlayer)
    {
        // Arrived without the ship: the pilot is aboard, and chooses a ship in the menu
        // before the station launches it.
        m_releasedWithoutPlayer = false;
        // The flag is cleared in every case, so this runs once per arrival. The menu is skipped
        // when the boss state is station-back or a rule forbids it.
        if (game->GetRun().bossState != BOSS_STATE_STATION_BACK &&
            !game->GetDirector().IsRuleInForce(RULE_NO_MENU_ON_ARRIVAL))
        {
            GetContext().SetDocked(true);
            m_launchPhase = 1;
            game->GetGameFlow().EnterInGameMenu();
        }
        m_ambientSound.FadeOut();
        return;
    }
    // The ambient loop is repositioned on every step that gets this far, which also restarts it
    // after a fade.
    m_ambientSound.Follow(GetPosition());
    Scan(now);
    m_turrets.Update(*this);
    if (m_turrets.HasTarget())
        game->GetHud().ShowStationIcon(ICON_GUNS);
    else
        game->GetHud().HideStationIcon(ICON_GUNS);
    m_arbiter.Update(now);
    if (GetContext().IsDocked())
        StepDocked(now);
    // After the boss is beaten, the station warps out once the player ship is not frozen and every
    // port is closed; a destroyed port blocks this. Setting the warp state stops this block from
    // repeating.
    if (game->GetRun().bossState == BOSS_STATE_BEATEN && m_info.warpState == WARP_NONE && m_portCount > 0)
    {
        CGameObject* ship = FindPlayerShip();
        const bool closed = std::all_of(m_ports.get(), m_ports.get() + m_portCount,
                                        [](const CDockingPort& port) { return port.GetState() == PORT_CLOSED; });
        if (ship && !ship->GetInfo().frozen && closed)
        {
            SetWarpState(WARP_OUT);
            if (CWorld* world = GetRunningWorld())
                world->AddWarp(GetHandle());
        }
    }
}

void CStation::StepDocked(uint32_t now)
{
    CGame* game = GetGame();
    CDirectorLink& director = game->GetDirector();
    // The campaign's ship table is refreshed on every docked step.
    game->GetCampaign().RefreshShipTable();
    if (IsQuickTurnaround())
    {
        // The drive pod is still out there: the ship goes straight back out, no menu.
        if (CGameObject* ship = FindPlayerShip())
        {
            if (CPlayerShip* player = dynamic_cast<CPlayerShip*>(ship))
                if (CShipRuntime* runtime = player->GetRuntime())
                    DeliverFirstGroupWhole(runtime->GetCargo());
            SendShipOut(*ship, 0, QUICK_TURNAROUND_ANGLE);
        }
        return;
    }
    if (director.IsRuleInForce(RULE_STATION_KEEPS_SHIP))
        return;
    // The deadline is set on the first docked step and cleared after a launch. IsPortClear stops
    // waiting once it passes.
    if (m_launchDeadline == 0)
        m_launchDeadline = now + LAUNCH_WAIT_MS;
    if (LaunchStep(now))
        m_launchDeadline = 0;
}

bool CStation::IsPortClear(size_t index, const CGameObject& ship, uint32_t now)
{
    CGame* game = GetGame();
    CWorld* world = GetRunningWorld();
    if (!game || !world || !game->GetQuadtree())
        return true;
    const CVector2D entrance = m_ports[index].GetEntrancePoint(*this);
    std::vector<int32_t> near;
    // Objects are looked up within PORT_CLEARANCE of the port's entrance.
    game->GetQuadtree()->QueryHandles(entrance, PORT_CLEARANCE, near, true, true);
    bool blocked = false;
    for (int32_t handle : near)
    {
        CGameObject* object = world->GetObject(handle);
        // The ship to launch, hidden and frozen objects stand in nobody's way.
        if (!object || handle == GetHandle() || handle == ship.GetHandle() || object->GetInfo().frozen ||
            !object->GetInfo().shown)
            continue;
        // Asteroids near the entrance are pushed away from the station's centre and moved at once.
        // They still count as blocking this step.
        if (object->GetType() == OBJECT_ASTEROID)
        {
            CVector2D away = object->GetPosition() - GetPosition();
            const float length = away.Length();
            if (length > 0.0f)
            {
                object->GetBody().force += away * (CLEARING_PUSH / length);
                object->GetBody().Integrate(game->GetWorldWidth());
                object->PlaceShape();
            }
        }
        blocked = true;
    }
    // Once the deadline has passed, the port counts as clear even when blocked.
    return !blocked || HasTimeCome(now, m_launchDeadline);
}

bool CStation::LaunchStep(uint32_t now)
{
    CGame* game = GetGame();
    // Phase 0 outside the menu opens the menu and moves to 1. Phase 1 then waits for BeginLaunch
    // to set phase 2.
    if (m_launchPhase == 0 && game->GetGameFlow().GetMode() != GAME_MODE_IN_GAME_MENU)
    {
        game->GetGameFlow().EnterInGameMenu();
        m_launchPhase = 1;
        return false;
    }
    if (m_launchPhase != 2)
        return false;
    CGameObject* ship = FindPlayerShip();
    if (!ship)
        return false;
    size_t port = 0;
    if (m_portCount > 0)
    {
        // With nothing nearby, both ports count as clear without a query.
        const bool empty = m_nearby.empty();
        const bool firstClear = empty || IsPortClear(0, *ship, now);
        const bool secondClear = m_portCount > 1 && (empty || IsPortClear(1, *ship, now));
        // With neither port clear, the launch is tried again on the next docked step.
        if (!firstClear && !secondClear)
            return false;
        port = ChooseLaunchPort(secondClear);
    }
    SendShipOut(*ship, port, GetLaunchAngle(port));
    return true;
}

void CStation::SendShipOut(CGameObject& ship, size_t port, float angle)
{
    CGame* game = GetGame();
    // A port index past the count, which covers a station with no ports, places the ship beside
    // the station. Example: radii 50 and 8 put it 68 to the right.
    if (port >= m_portCount)
    {
        // Nowhere to launch from: the ship simply leaves beside the station.
        ship.SetPosition(GetPosition() + CVector2D(m_body.radius + ship.GetBody().radius + 10.0f, 0.0f));
        ship.PlaceShape();
        ship.SetFrozen(false);
        ship.SetVisible(true);
    }
    else
    {
        // Otherwise the ship is frozen at the centre, turned to the port's angle and handed to the
        // port, which carries it out.
        ship.SetFrozen(true);
        ship.SetPosition(GetPosition());
        ship.GetBody().angle = angle;
        ship.PlaceShape();
        m_ports[port].TakeObject(ship.GetHandle(), true, nullptr, nullptr);
    }
    if (CPlayerShip* player = dynamic_cast<CPlayerShip*>(&ship))
        if (CShipRuntime* runtime = player->GetRuntime())
            runtime->GetCargo().m_unloading = false;
    GetContext().SetMode(STATION_IDLE);
    // The camera follows the ship whichever way it left.
    game->GetCamera().Follow(ship.GetHandle(), false);
    GetContext().SetDocked(false);
    m_launchPhase = 0;
    m_launchDeadline = 0;
    m_dockedShip = NO_OBJECT;
}

void CStation::OpenPorts()
{
    // A port that closed behind a launch stays open this time.
    for (size_t i = 0; i < m_portCount; ++i)
        if (m_ports[i].GetState() == PORT_CLOSED)
        {
            // The port's close-when-done flag is cleared before it opens.
            m_ports[i].ClearCloseWhenDone();
            m_ports[i].Open();
        }
}

bool CStation::ClosePorts()
{
    bool closed = true;
    for (size_t i = 0; i < m_portCount; ++i)
    {
        CDockingPort& port = m_ports[i];
        // Only open ports are told to close. The result stays false until every port is closed or
        // destroyed.
        if (port.GetState() == PORT_OPEN)
            port.Close();
        closed = closed && (port.GetState() == PORT_CLOSED || port.GetState() == PORT_DESTROYED);
    }
    return closed;
}

bool CStation::OfferShipToPorts(CGameObject& ship)
{
    // One port at a time: never a ship already queued or riding anywhere.
    for (size_t i = 0; i < m_portCount; ++i)
        if (m_ports[i].Holds(ship.GetHandle()))
            return false;
    for (size_t i = 0; i < m_portCount; ++i)
    {
        CDockingPort& port = m_ports[i];
        if (port.GetState() != PORT_OPEN ||
            (port.GetEntrancePoint(*this) - ship.GetPosition()).Length() > CStationDockBehaviour::TAKE_IN_REACH)
            continue;
        // The port calls OnShipInside with this station once the ship is inside. The handle is
        // kept in m_dockedShip.
        port.TakeIn(ship.GetHandle(), false, &CStation::OnShipInside, this);
        m_dockedShip = ship.GetHandle();
        return true;
    }
    return false;
}

void CStation::OnShipInside(void* argument)
{
    // The argument is the station passed in OfferShipToPorts.
    CStation* station = static_cast<CStation*>(argument);
    station->GetContext().SetMode(STATION_DOCKING);
    NoteMet("station.docked");
    // The menu shows, and the repairs mend, the hull the ship came home with.
    CGame* game = GetGame();
    CWorld* world = GetRunningWorld();
    // The campaign's stored health for the current ship is taken from the docked ship's body.
    if (CGameObject* ship = game && world ? world->GetObject(station->m_dockedShip) : nullptr)
        game->GetCampaign().SetStoredShipHealth(game->GetZones().GetCurrentShip(), ship->GetBody().health);
}

bool CStation::Move()
{
    if (!m_loaded)
        return false;
    // While dying or warping, motion is stopped on every step.
    if (m_deathTime != 0 || m_warping)
        StopMotion();
    CGame* game = GetGame();
    // The force is copied before integrating, so the flames are driven by this step's force.
    const CVector2D thrust = m_body.force;
    m_body.Integrate(game ? game->GetWorldWidth() : 0.0f);
    m_flames.Update(*this, thrust, &m_objectBody);
    PlaceShape();
    if (m_info.shown)
    {
        const SSpriteOwner owner = MakeSpriteOwner(*this);
        // Animations update unless hidden. Ports update whenever the station is shown.
        if (!m_animsHidden)
            m_anims.Update(owner);
        for (size_t i = 0; i < m_portCount; ++i)
            m_ports[i].Update(*this, &m_objectBody);
    }
    UpdateBody();
    return true;
}

void CStation::UpdateSprite()
{
    if (!m_info.shown)
        return;
    CAnimatedSprite& sprite = m_objectBody.GetSprite();
    sprite.SetPosition(GetPosition());
    sprite.SetScale(1.0f, 1.0f);
    // Turrets are placed relative to the ports before the strike override below.
    m_turrets.Place(*this, m_ports.get(), m_portCount);
    // The centre turret flies with the strike.
    if (m_strike.IsActive())
        if (STurret* turret = m_turrets.GetTurret(0))
            if (turret->IsLive())
            {
                turret->position = m_strike.GetPosition();
                turret->sprite.SetPosition(turret->position);
                turret->sprite.Show();
            }
}

void CStation::Die()
{
    m_ambientSound.FadeOut();
    RemoveFromWorld();
}

void CStation::Collide(CGameObject& other)
{
    // No collisions are handled while dying or warping.
    if (m_deathTime == 0 && m_info.warpState == WARP_NONE)
        CollideBodies(other);
}

bool CStation::TakeDamage(int32_t sourceType, CGameObject* source, int32_t kind, int32_t amount)
{
    if (m_body.health <= 0)
        return false;
    CGame* game = GetGame();
    SStationHit hit;
    hit.amount = amount;
    // Every hit but a plain collision (kind 0) is halved.
    hit.halve = kind != 0;
    hit.sourceType = sourceType;
    hit.crusher = source && source->GetBossKey() == 7;
    if (const auto* magma = dynamic_cast<const CMagmaBoss*>(source))
        hit.magmaSpecialPart = magma->IsBlobStrikingHard();
    const int32_t damage = GetStationDamage(hit);
    if (hit.crusher && !hit.halve && sourceType == OBJECT_ENEMY_MOTHERSHIP && damage > 0)
        NoteMet("crusher.damage");
    // With protection in force, a hit that would leave 1 or less is refused outright and sounds
    // the alarm. Example: health 5 and damage 4 leave 1, so the hit is refused. The 64-bit
    // difference keeps large damage from wrapping.
    if (game && game->GetDirector().IsRuleInForce(RULE_STATION_PROTECTED) &&
        static_cast<int64_t>(m_body.health) - damage <= 1)
    {
        game->GetGameFlow().SoundAlarm();
        return false;
    }
    const int64_t left = static_cast<int64_t>(m_body.health) - damage;
    // Health below 1 means death after DEATH_DELAY_MS. A death time of 0 would read as "not
    // dying", so it is bumped to 1. This is the only path that returns true.
    if (left < 1)
    {
        SetHealth(0);
        m_deathTime = GetGameClock() + DEATH_DELAY_MS;
        if (m_deathTime == 0)
            m_deathTime = 1;
        StartEffect(EXPLOSION_EFFECT, GetPosition(), false);
        if (game)
            game->GetCamera().Follow(GetHandle(), true);
        return true;
    }
    SetHealth(static_cast<int32_t>(left));
    // The alarm sounds only while the HUD is visible.
    if (game && game->GetHud().IsVisible())
        game->GetGameFlow().SoundAlarm();
    // Every hit that is survived may trigger an emergency repair.
    RepairFromStocks();
    return false;
}

void CStation::RepairFromStocks()
{
    const int32_t maximum = GetFullHealth();
    const int32_t cost = GetEmergencyRepairCost(m_body.health, maximum);
    CCampaignLink* campaign = Campaign();
    // A cost of 0 or no campaign means no repair.
    if (cost == 0 || !campaign)
        return;
    const int32_t paid = campaign->SpendGems(cost);
    // The gems paid may fall short of the cost. Health grows by paid times REPAIR_PER_GEM and is
    // capped at the maximum. Were it 10, health 40 with 3 gems paid would become 70.
    const int64_t mended = static_cast<int64_t>(m_body.health) + static_cast<int64_t>(paid) * REPAIR_PER_GEM;
    SetHealth(static_cast<int32_t>(std::min<int64_t>(mended, maximum)));
    if (GetGameRandom().Below(TURRET_LOSS_CHANCE) == 1)
        LoseTurret(GetGameClock());
}

void CStation::LoseTurret(uint32_t now)
{
    CGame* game = GetGame();
    // A turret is lost only while the station is on screen, and only once TURRET_LOSS_MS has
    // passed since the last loss.
    if (!game || !game->GetCamera().IsVisible(GetPosition(), STATION_ON_SCREEN_RADIUS) ||
        now - m_lastTurretLoss <= TURRET_LOSS_MS)
        return;
    std::vector<int32_t> live;
    for (int32_t i = 0; i < m_turrets.GetCount(); ++i)
        if (m_turrets.GetTurret(i)->IsLive())
            live.push_back(i);
    if (live.empty())
        return;
    m_lastTurretLoss = now;
    // One live turret is picked at random. Its campaign mount is unfitted too, so the record keeps
    // it lost.
    const int32_t chosen = live.size() == 1
                               ? live[0]
                               : live[static_cast<size_t>(GetGameRandom().Below(static_cast<int32_t>(live.size())))];
    m_turrets.Damage(*this, &m_objectBody, TURRET_LOSS_DAMAGE, false, chosen);
    game->GetCampaign().SetStationMountFitted(chosen, false);
}

void CStation::SetVisible(bool visible)
{
    CEnemyObject::SetVisible(visible);
    // Animations stay hidden while m_animsHidden is set, even when the station shows.
    m_anims.SetVisible(visible && !m_animsHidden);
    for (size_t i = 0; i < m_portCount; ++i)
        m_ports[i].SetVisible(visible);
    m_turrets.SetVisible(visible);
    m_flames.SetAllHidden(!visible);
}

void CStation::SetPortsWarpValue(int value)
{
    for (size_t i = 0; i < m_portCount; ++i)
        m_ports[i].SetWarpValue(value);
}

void CStation::SetWarpState(EWarpState state)
{
    m_info.warpState = state;
    CGame* game = GetGame();
    const int bossState = game ? game->GetRun().bossState : BOSS_STATE_NONE;
    // Entering a warp makes the station non-collidable and still, flags the run and plays the
    // tunnel sound. The ship goes out of play unless the station is warping in with the station
    // back, or out after the boss is beaten.
    if (state != WARP_NONE)
    {
        m_info.collidable = false;
        StopMotion();
        m_warping = true;
        if (game)
            game->GetRun().stationWarping = true;
        m_tunnelSound.Play(GetPosition());
        const bool keepPlaying = (state == WARP_IN && bossState == BOSS_STATE_STATION_BACK) ||
                                 (state == WARP_OUT && bossState == BOSS_STATE_BEATEN);
        if (game && !keepPlaying)
            game->GetRun().shipOutOfPlay = true;
        return;
    }
    m_info.collidable = true;
    m_warping = false;
    // Leaving a warp with no player ship sets m_releasedWithoutPlayer, which the next Think
    // handles.
    if (!FindPlayerShip())
        m_releasedWithoutPlayer = true;
    if (game)
    {
        game->GetRun().shipOutOfPlay = false;
        game->GetRun().stationWarping = false;
    }
}
