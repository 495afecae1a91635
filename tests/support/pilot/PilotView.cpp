/*
 * Fills the pilot's view from the running game. ReadPilotView reads the flow mode and screen, the
 * GUI focus, the director state, and the run, zone and campaign figures; ReadFlight then copies
 * the world's objects and ReadMap the current zone's nodes and galaxy-map state. ReadObject turns
 * any game object into a pilot object and, for enemy motherships, adds body parts and live turrets
 * as target spots. ReadLab lists research projects, buildable items with their costs and store
 * counts, and each component kind's research stage. Lists are cleared before they are refilled;
 * scalar fields whose source is absent keep their earlier values.
 */
#include "tests/support/pilot/PilotView.h"

#include "core/app/DirectorStartup.h"
#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/campaign/ResearchRules.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/flow/CampaignInstall.h"
#include "frontend/flow/CampaignServices.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"
#include "ships/CargoHold.h"
#include "ships/DockingPort.h"
#include "ships/Mothership.h"
#include "ships/ComponentKind.h"
#include "ships/PlayerShip.h"
#include "ships/ShipRuntime.h"
#include "ships/Station.h"
#include "ships/StationBehaviours.h"
#include "ships/TurretGroup.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/TextPageLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectTypes.h"
#include "world/objects/World.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNode.h"
#include "world/zones/ZoneNodeState.h"
#include "world/links/ZoneKinds.h"

#include <algorithm>

namespace
{
void ReadObject(const CGameObject& object, SPilotObject& out)
{
    const CMotionBody& body = object.GetBody();
    const SObjectInfo& info = object.GetInfo();
    out.handle = object.GetHandle();
    out.type = object.GetType();
    out.team = info.team;
    out.kind = object.GetAsteroidKind();
    out.position = body.position;
    out.velocity = body.velocity;
    out.radius = body.radius;
    out.angle = body.angle;
    out.health = body.health;
    out.mass = body.mass;
    out.shown = info.shown;
    out.collidable = info.collidable;
    out.warping = info.warpState != WARP_NONE;
    out.counted = !info.notCountedAsEnemy;
    // spots is cleared for every object, and only motherships refill it, so other objects carry
    // none.
    out.spots.clear();
    // config, coreOpen and gunReach are written only for motherships; other objects keep the
    // values the output already held.
    const auto* mothership = dynamic_cast<const CEnemyMothership*>(&object);
    if (!mothership)
        return;
    out.config = mothership->GetConfig();
    out.coreOpen = !mothership->IsCoreInvulnerable();
    // A part becomes a spot only when it is alive, present, above zero health and not
    // invulnerable.
    for (int index = 0; index < mothership->GetPartCount(); ++index)
        if (mothership->IsPartAlive(index))
        {
            const SBodyPart* part = mothership->GetPart(index);
            if (part && part->m_health > 0 && !part->m_invulnerable)
                out.spots.push_back({part->m_sprite.GetPosition(), part->m_health, false});
        }
    const CTurretGroup& turrets = mothership->GetTurrets();
    // gunReach is the largest range among armed live turrets, or 0 when none is armed. For
    // example, armed ranges 300 and 450 plus a disabled 600 give 450.
    out.gunReach = 0.0f;
    for (int32_t index = 0; index < turrets.GetCount(); ++index)
        if (const STurret* turret = turrets.GetTurret(index); turret && turret->IsLive())
        {
            SPilotSpot spot;
            spot.position = turret->position;
            spot.health = turret->health;
            spot.turret = true;
            // A positive charge time marks a beam turret, and a nonzero collision tag marks a
            // hittable one.
            spot.beam = turret->chargeTime > 0;
            spot.armed = !turret->disabled;
            spot.hittable = turret->collisionTag != 0;
            spot.angle = turret->defaultAngle;
            spot.range = turret->range;
            if (spot.armed)
                out.gunReach = std::max(out.gunReach, spot.range);
            out.spots.push_back(spot);
        }
}

void ReadFlight(CGame& game, SPilotView& view)
{
    const CWorld* world = game.GetWorld();
    view.objects.clear();
    view.hasShip = view.hasStation = false;
    // warps is read before the world check, so with no world it is 0 and every list stays empty.
    view.warps = world ? world->GetActiveWarpCount() : 0;
    // What the station showed goes with it: a station away holds no ship.
    view.stationAttention = view.stationHoldsShip = view.stationWarping = false;
    view.stationMode = 0;
    view.ports.clear();
    view.podInHold = false;
    view.cargoLoad = view.cargoCapacity = 0;
    if (!world)
        return;
    const int32_t shipHandle = game.GetPlayerShipHandle();
    const int32_t stationHandle = game.GetStationHandle();
    for (int32_t slot = 0; slot < world->GetSlotCount(); ++slot)
    {
        const CGameObject* object = world->GetSlot(slot);
        if (!object)
            continue;
        // The ship and the station are found by handle and type together; a matching handle with
        // another type is listed as an ordinary object.
        if (object->GetHandle() == shipHandle && object->GetType() == OBJECT_PLAYER_SHIP)
        {
            view.hasShip = true;
            ReadObject(*object, view.ship);
            // The static_cast relies on the OBJECT_PLAYER_SHIP check just above.
            const auto& player = static_cast<const CPlayerShip&>(*object);
            view.shipFull = player.GetHullHealth();
            view.shipSlot = player.GetStorageSlot();
            // Without a runtime, the cargo figures stay 0 and the pod flag stays false.
            if (const CShipRuntime* runtime = player.GetRuntime())
            {
                view.cargoLoad = runtime->GetCargo().m_load;
                view.cargoCapacity = runtime->GetCargo().m_capacity;
                view.podInHold = runtime->GetCargo().m_drive;
            }
            continue;
        }
        if (object->GetHandle() == stationHandle && object->GetType() == OBJECT_STATION)
        {
            view.hasStation = true;
            ReadObject(*object, view.station);
            const auto& station = static_cast<const CStation&>(*object);
            view.stationFull = station.GetFullHealth();
            view.stationAttention = station.HasAttention();
            view.stationHoldsShip = station.HoldsPlayerShip();
            view.stationWarping = object->GetInfo().warpState != WARP_NONE;
            view.stationMode = station.GetContext().GetMode();
            view.ports.clear();
            // Each port is listed with its entrance point and whether it is open. GetPort is
            // called through a non-const station, hence the const_cast.
            for (size_t index = 0; index < station.GetPortCount(); ++index)
                if (const CDockingPort* port = const_cast<CStation&>(station).GetPort(index))
                    view.ports.push_back({port->GetEntrancePoint(station), port->GetState() == PORT_OPEN});
            continue;
        }
        // Every other object, including a ship or station whose handle does not match, goes into
        // objects.
        view.objects.emplace_back();
        ReadObject(*object, view.objects.back());
    }
}

void ReadMap(CGame& game, SPilotView& view)
{
    view.nodes.clear();
    view.targets.clear();
    CZoneManager* zones = game.GetZoneManager();
    if (!zones)
        return;
    // Without a zone manager, node and the other map scalars keep their earlier values.
    view.node = zones->GetCurrentNodeIndex();
    const CZoneDefinition* zone = zones->GetCurrentZone();
    const CZoneNodeState* state = zone ? zone->m_nodeState.get() : nullptr;
    // crewNode is -1 without a zone. The crew waits only while that node exists and the flags show
    // neither release nor a destroyed site.
    view.crewNode = zone ? zone->m_map.crewNode : -1;
    view.crewWaiting = state && view.crewNode >= 0 && !state->m_flags[ZONE_FLAG_CREW_RELEASED] &&
                       !state->m_flags[ZONE_FLAG_CREW_SITE_DESTROYED];
    if (zone)
        for (int32_t index = 0; index < zone->m_map.GetNodeCount(); ++index)
        {
            const SZoneMapNode& record = zone->m_map.nodes[static_cast<size_t>(index)];
            SPilotNode node;
            node.position = CVector2D(record.x, record.y);
            node.kind = record.kind;
            node.extra = record.extra;
            // shown is set only for the boss node and the two alien nodes, and the other fields
            // only with a node state; otherwise SPilotNode's defaults stand.
            if (state)
            {
                if (index == zone->m_map.bossNode)
                    node.shown = state->m_flags[ZONE_FLAG_BOSS_NODE_SHOWN];
                else if (index == zone->m_map.alienNode1)
                    node.shown = state->m_flags[ZONE_FLAG_ALIEN_NODE_1_SHOWN];
                else if (index == zone->m_map.alienNode2)
                    node.shown = state->m_flags[ZONE_FLAG_ALIEN_NODE_2_SHOWN];
                node.parkedMass = state->ParkedMass(index, *zone);
                if (const SZoneNode* record2 = state->GetNode(index))
                {
                    node.visited = record2->visited;
                    node.working = record2->miningMarker;
                    node.rocks = record2->rockValue;
                    for (const SParkedGroup& group : record2->parked)
                        for (const SParkedEntry& entry : group.entries)
                            node.mining = node.mining || (group.used && entry.IsBarge());
                }
            }
            view.nodes.push_back(node);
        }
    if (state)
    {
        // The alien and broken-station fields are updated only when the zone has a node state.
        view.alienVisits = state->m_visitCounter;
        view.alienReward = state->m_rewardFlag;
        view.alienNode2Shown = state->m_flags[ZONE_FLAG_ALIEN_NODE_2_SHOWN];
        view.brokenStationHandled = state->m_flags[ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED];
    }
    const CGalaxyMap& map = zones->GetGalaxyMap();
    view.mapState = static_cast<int>(map.GetJumpState());
    view.mapView = static_cast<int>(map.GetView());
    view.mapTarget = map.GetTarget();
    // mapEnabled requires the map to be both enabled and shown.
    view.mapEnabled = map.IsEnabled() && map.IsShown();
    view.targets = map.GetTargets();
    // The per-zone arrays fill up to the smaller of MAP_MAX_ZONES and the zone count. A zone
    // counts as beaten only when it has a node state and its boss flag is set.
    for (int32_t index = 0; index < MAP_MAX_ZONES && index < zones->GetZoneCount(); ++index)
    {
        view.zoneOpen[index] = map.IsZoneOpen(index);
        const CZoneDefinition* other = zones->GetZone(index);
        view.zoneBeaten[index] = other && other->m_nodeState && other->m_nodeState->m_flags[ZONE_FLAG_BOSS_BEATEN];
    }
}
void ReadLab(const CCampaign& campaign, SPilotView::SLab& lab)
{
    // The lab's per-kind arrays are sized by LAB_KINDS, so the build fails if that constant and
    // the component kind count ever differ.
    static_assert(LAB_KINDS == COMPONENT_KIND_COUNT, "the pilot's lab reads every component kind");
    const SCampaignState& state = campaign.GetState();
    const CShipComponentDatabase* database = campaign.GetComponentDatabase();
    lab.crew = state.crew;
    lab.freeCrew = GetFreeCrew(state);
    lab.researchBusy = state.researchSlot.IsActive();
    lab.manufactureBusy = state.manufactureSlot.IsActive();
    lab.researchRate = state.researchSlot.rate;
    lab.manufactureRate = state.manufactureSlot.rate;
    lab.projects = ListResearchProjects(state, database);
    lab.buildKinds = ListManufactureKinds(state, database);
    lab.buildable.clear();
    // One entry is made per buildable definition of each manufacturable kind, with its shown cost
    // and its stored count, which is 0 when the store has no record.
    for (int32_t kind : lab.buildKinds)
        for (int32_t definition : ListBuildableDefinitions(state, database, kind))
        {
            SPilotView::SBuildable item;
            item.kind = kind;
            item.definition = definition;
            SCostVector cost;
            GetShownCost(state, database, false, kind, definition, cost);
            for (int g = 0; g < 3; ++g)
                item.cost[g] = cost.gems[g];
            const int record = campaign.FindStoredItem(kind, definition);
            item.stored = record >= 0 ? state.store[record].count : 0;
            lab.buildable.push_back(item);
        }
    for (int kind = 0; kind < LAB_KINDS; ++kind)
    {
        const SResearchRecord& research = state.research[kind];
        lab.enabled[kind] = research.enabled;
        lab.stage[kind] = research.stage;
        for (int g = 0; g < 3; ++g)
            lab.researchCost[kind][g] = research.stage >= 0 && research.stage < CAMPAIGN_COST_STAGES
                                            ? research.cost[research.stage].gems[g]
                                            : 0.0f;
    }
}
} // namespace

void ReadPilotView(SPilotView& view, uint32_t frame)
{
    // frame is set first, so even without a game the view carries the current frame along with its
    // old fields.
    view.frame = frame;
    CGame* game = GetGame();
    if (!game)
        return;
    view.time = game->GetTime();
    view.mode = static_cast<int>(game->GetGameFlow().GetMode());
    view.screen = game->GetGameFlow().GetScreenId();
    view.exitWarning = game->GetGameFlow().IsExitWarningOpen();
    // Both focus values are -1 unless the GUI has a focused control.
    view.focus = view.focusHandle = -1;
    if (g_gui && g_gui->GetFocus())
    {
        view.focus = g_gui->GetFocus()->GetControlId();
        view.focusHandle = g_gui->GetFocusHandle();
    }
    view.textPage = game->GetTextPages().IsAnyPageShowing();
    if (const CSequenceDirector* director = GetRunningDirector())
    {
        // A still picture does not count as a playing sequence, so Step dismisses only moving
        // covering sequences.
        view.sequence = director->IsSequencePlaying() && !director->IsStillPicture();
        view.covering = director->IsCoveringSequencePlaying();
        view.chatPage = director->GetChatPage();
        view.stage = director->GetProgressStage();
        view.tutorialStep = director->GetTutorialStep();
        view.gatesSteer = director->IsGateOpen(GATE_STEERING);
    }
    const SRunState& run = game->GetRun();
    view.bossState = run.bossState;
    view.shieldJam = run.shieldJam;
    view.zone = game->GetZones().GetZoneIndex();
    view.bossBeaten = game->GetZones().IsBossBeaten();
    view.zoneClock = game->GetZones().GetClock();
    if (const CCampaign* campaign = GetGameCampaign())
    {
        const SGemStock& gems = campaign->GetGems();
        for (int i = 0; i < 3; ++i)
            view.gems[i] = gems.count[i];
        view.reached = campaign->GetPilot().reachedZone;
        view.difficulty = campaign->GetDifficulty();
        view.friendlyAliens = campaign->GetFriendlyAlienCount();
        ReadLab(*campaign, view.lab);
        for (int slot = 0; slot < 5; ++slot)
        {
            view.shipHull[slot] = campaign->GetStoredHealth(slot);
            // The full hull is 0 for slots without a design, so such slots never win in
            // ChooseShip's strict comparison.
            view.shipHullFull[slot] = IsDesignPresent(slot) ? GetDesignHullHealth(slot) : 0;
        }
    }
    if (const CCampaignServices* services = GetGameCampaignServices())
        view.score = services->GetScore();
    // The world width is 0 without a world.
    view.worldWidth = game->GetWorld() ? game->GetWorldWidth() : 0.0f;
    // Flight and map are read last, and each clears its own lists first.
    ReadFlight(*game, view);
    ReadMap(*game, view);
}
