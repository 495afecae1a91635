// The tutorial: flight school with the ship alone, the station and its ports, gems
// brought home, the first warp, research, a defence against drones, the station's
// weapon, the zone map, and a new ship built and fitted; then the campaign. Each step
// is a script of rows (DirectorScript.h) in the table below; "page n" waits until
// tutorial page n has been read, a box until its OK. A page or box that cannot show
// counts as read, so the tutorial never hangs on missing data.

#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/director/DirectorSceneRows.h"
#include "frontend/flow/CampaignInstall.h"
#include "frontend/flow/CampaignServices.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/ShipConstructScreen.h"
#include "ships/CargoHold.h"
#include "ships/ComponentDef.h"
#include "ships/PlayerShip.h"
#include "ships/ShipComponentDatabase.h"
#include "ships/ShipLevelData.h"
#include "ships/ShipRuntime.h"
#include "ships/Station.h"
#include "ships/StationFlowLink.h"
#include "world/asteroids/AsteroidField.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNode.h"

namespace
{
constexpr uint32_t INTRO_PAGE_WAIT_MS = 5000;
constexpr uint32_t FLY_MIN_MS = 10000;
constexpr uint32_t FLY_MAX_MS = 20000;
constexpr uint32_t FLY_MARKS_MS = 1000;
constexpr uint32_t ENEMY_LOOK_MS = 3000;
constexpr uint32_t RESEARCH_ADVANCE_MS = 180000;
constexpr int32_t CARGO_GOAL = 10;
constexpr int32_t FRONT_END_GEMS = 20;
constexpr int TUTORIAL_NODE = 5;
constexpr int ATTACK_GROUP = 1;
constexpr float GEM_GAUGE_MAX = 100.0f;
constexpr int STORE_FIRST_GIFT[][2] = {{1, 0}, {2, 0}, {4, 0}, {4, 0}, {5, 0}, {5, 0}, {8, 0}};
constexpr int STORE_GOAL_KIND = 7;
constexpr int STORE_GOAL_DEFINITION = 2;
// The lessons on the research screen start a manufacture (the station's weapon, then
// the second hull), the only start the screen takes in those steps; they wait on the
// manufacturing slot, slot 1, not on the research slot, which the screen keeps shut.
constexpr int TUTORIAL_WORK_SLOT = 1;
// The hint line's texts that more than one step shows.
constexpr uint32_t HINT_MINE = 0x8c000005;
constexpr uint32_t HINT_DOCK_GEMS = 0x8a000003;
constexpr uint32_t HINT_CALL_AND_DOCK = 0x6a000003;
constexpr uint32_t HINT_DOCK_WITH_GEMS = 0x8f000002;
constexpr uint32_t HINT_LAUNCH_ON_CALL = 0xa2000003;
constexpr uint32_t HINT_FIT_GUN = 0x44000005;
// The station's icon that stays off while the station is new.
constexpr int STATION_ATTENTION_ICON = 2;

// The station raises its alert at its own place (it opens to the ship as it comes).
void RaiseAlertAtStation(CGameObject* station)
{
    if (CStation* real = dynamic_cast<CStation*>(station))
        real->RaiseAlert(real->GetPosition());
}

// A step of the tutorial: its script, the hint line it shows (0 none, or chosen by the
// moment) and whether the new station's attention icon stays off.
struct STutorialStep
{
    ETutorialStep step;
    SScript<CSequenceDirector> script;
    uint32_t hint;
    uint32_t (*chooseHint)(const CSequenceDirector&);
    bool newStation;
};
} // namespace

// The tutorial's steps as data; a friend of the director, whose scene the rows work on.
struct STutorialSteps : SSceneRows
{
    static const SRow FLIGHT_SCHOOL[];
    static const SRow STATION_COMES[];
    static const SRow DOCKING[];
    static const SRow GEMS[];
    static const SRow FIRST_WARP[];
    static const SRow DEFENCE[];
    static const SRow FIGHT[];
    static const SRow MENU[];
    static const SRow GATHER_GEMS[];
    static const SRow HULL_MENU[];
    static const SRow HUB[];
    static const SRow STATION_WEAPON[];
    static const SRow FIT_WEAPON[];
    static const SRow FIRST_MAP[];
    static const SRow HULL_RESEARCH[];
    static const SRow WAIT_FOR_HULL[];
    static const SRow SHIP_SELECT[];
    static const SRow CONSTRUCT[];
    static const STutorialStep STEPS[];

    static const STutorialStep* Find(int step);

    // The waits most rows share.
    static bool IsBoxRead(CScene& d) { return d.IsBoxDone(); }
    static bool ArePortsOpen(CScene& d) { return d.AreStationPortsOpen(); }
    static bool ArePortsClosed(CScene& d) { return d.AreStationPortsClosed(); }
    static bool HoldsShip(CScene& d) { return d.StationHoldsShip(); }
    static bool IsInFrontEnd(CScene& d) { return d.m_flow.GetMode() == GAME_MODE_FRONT_END; }
    static bool IsInGameMenu(CScene& d) { return d.m_flow.GetMode() == GAME_MODE_IN_GAME_MENU; }
    static bool IsWorkStarted(CScene& d)
    {
        return d.m_flow.GetCampaign().GetResearchSlotState(TUTORIAL_WORK_SLOT) != RESEARCH_SLOT_EMPTY;
    }
    // The actions most rows share.
    static void ResumeHint(CScene& d) { d.m_hintLine = true; }
    static void HideGemGauges(CScene& d)
    {
        for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
            d.m_flow.GetGemGauge(kind).Hide();
    }
    // A tutorial page over the stopped world, the hint line and the GUI's keys off.
    static void ShowMenuPage(CScene& d, int page)
    {
        d.m_hintLine = false;
        d.m_gates.Set({GATE_WORLD_UPDATE, GATE_GUI_KEYBOARD}, false);
        d.ShowTutorialPage(page);
    }
};

// Flight school: the ship alone; the first page five seconds in.
const STutorialSteps::SRow STutorialSteps::FLIGHT_SCHOOL[] = {
    {nullptr,
     [](CScene& d) {
         CHudLink& hud = d.m_game.GetHud();
         for (int gauge = HUD_GAUGE_STATION_HEALTH; gauge <= HUD_GAUGE_STATION_VERY_RARE_GEMS; ++gauge)
             hud.HideGauge(gauge);
         for (int icon = 0; icon <= 3; ++icon)
             hud.HideStationIcon(icon);
         d.m_gates.ResetFeatures();
         d.m_gates.Set(GATE_TUTORIAL_START, true);
         d.m_gates.Set({GATE_ZONE_POPULATION, GATE_STATION_GAUGES, GATE_STATION_ATTENTION, GATE_FIRE_GROUP_1,
                        GATE_FIRE_GROUP_2, GATE_GRAVITY_BEAM, GATE_CALL_STATION},
                       false);
         if (d.m_flow.GetMode() != GAME_MODE_FLIGHT)
             d.m_flow.EnterFlight();
         d.m_wait = d.Now() + INTRO_PAGE_WAIT_MS;
     }},
    {IsWaitOver,
     [](CScene& d) {
         d.m_gates.Set(GATE_WORLD_UPDATE, false);
         d.ShowTutorialPage(0);
     }},
    {IsPageRead,
     [](CScene& d) {
         d.FlushControls();
         d.m_gates.Set(GATE_WORLD_UPDATE, true);
         d.m_hintLine = true;
         d.NextStep(STEP_STATION_COMES);
     },
     SCRIPT_MOVES},
};

// The ship flies until each of its keys was tried (or long enough); then the station
// comes and opens its ports.
const STutorialSteps::SRow STutorialSteps::STATION_COMES[] = {
    {nullptr,
     [](CScene& d) {
         d.m_wait = d.Now() + FLY_MIN_MS;
         d.m_wait2 = d.Now() + FLY_MAX_MS;
     }},
    {[](CScene& d) {
         const uint32_t now = d.Now();
         const CControls& controls = d.m_game.GetControls();
         for (int i = 0; i < 4; ++i)
         {
             const SControlAction& action = controls.GetAction(ACTION_THRUST + i) /* thrust, reverse, left, right */;
             d.m_inputMarks[i] = d.m_inputMarks[i] || action.down || action.held;
         }
         d.m_inputMarks[4] = d.m_inputMarks[4] || d.m_game.GetRun().shipBoosting;
         bool all = true;
         for (bool mark : d.m_inputMarks)
             all = all && mark;
         if (all && d.m_inputWait == 0)
             d.m_inputWait = now + FLY_MARKS_MS;
         const bool learnt = all && HasTimeCome(now, d.m_wait) && HasTimeCome(now, d.m_inputWait);
         return learnt || HasTimeCome(now, d.m_wait2);
     },
     [](CScene& d) {
         d.m_hintLine = false;
         d.m_gates.Set(GATE_STEERING, false);
         d.m_flow.MakeStation();
         d.ShowArrivingStation(d.GetStation());
     }},
    {[](CScene& d) {
         const CGameObject* station = d.GetStation();
         return !station || station->GetInfo().warpState == WARP_NONE;
     },
     [](CScene& d) {
         if (CStationFlowLink* link = d.GetStationLink())
             link->OpenAllPorts();
         d.m_gates.Set(GATE_STATION_ATTENTION, false);
     }},
    {ArePortsOpen, [](CScene& d) { d.ShowTutorialPage(1); }},
    {IsPageRead, [](CScene& d) { d.m_game.GetCamera().Follow(d.m_game.GetPlayerShipHandle(), true); }},
    {IsCameraThere,
     [](CScene& d) {
         RaiseAlertAtStation(d.GetStation());
         d.m_gates.Set(GATE_STEERING, true);
         d.m_hintLine = true;
         d.NextStep(STEP_DOCKING);
     },
     SCRIPT_MOVES},
};

// Docking: the ship goes in and is launched again.
const STutorialSteps::SRow STutorialSteps::DOCKING[] = {
    {ArePortsClosed,
     [](CScene& d) {
         d.m_hintLine = false;
         d.ShowTutorialPage(2);
     }},
    {IsPageRead, [](CScene& d) { d.FlushControls(); }},
    {HoldsShip, [](CScene& d) { d.SendShipOut(*d.GetStationLink(), false); }},
    {ArePortsClosed,
     [](CScene& d) {
         d.m_hintLine = true;
         d.m_gates.Set({GATE_FIRE_GROUP_1, GATE_GRAVITY_BEAM}, true);
         d.NextStep(STEP_GEMS);
         // The mining lesson needs rocks: the node's field, which the tutorial's start
         // left out so that flight school flies in open space, comes with the guns and
         // the beam.
         PlaceSectorAsteroids();
     },
     SCRIPT_MOVES},
};

// Gems: a hold worth 10 is brought home and spent on the station.
const STutorialSteps::SRow STutorialSteps::GEMS[] = {
    {[](CScene& d) { return d.CargoWorth() >= CARGO_GOAL; },
     [](CScene& d) {
         d.m_hintLine = false;
         d.m_gates.Set({GATE_STEERING, GATE_FIRE_GROUP_1, GATE_GRAVITY_BEAM}, false);
         CGameObject* station = d.GetStation();
         if (station)
             d.m_game.GetCamera().Follow(station->GetHandle(), true);
         if (CStationFlowLink* link = GetStationFlow(station))
             link->OpenAllPorts();
     }},
    {ArePortsOpen, [](CScene& d) { d.ShowTutorialPage(11); }},
    // The way in stays on the hint line until the ship is inside.
    {IsPageRead,
     [](CScene& d) {
         RaiseAlertAtStation(d.GetStation());
         d.m_game.GetCamera().Follow(d.m_game.GetPlayerShipHandle(), true);
         d.m_gates.Set(GATE_STEERING, true);
         d.m_hintLine = true;
     }},
    {ArePortsClosed,
     [](CScene& d) {
         d.m_hintLine = false;
         d.ShowTutorialPage(3);
     }},
    {[](CScene& d) { return d.IsPageDone() && d.StationHoldsShip(); },
     [](CScene& d) {
         CCampaignFlowLink& campaign = d.m_flow.GetCampaign();
         if (CCampaign* real = GetGameCampaign())
             real->GetGems().Spend(999);
         else
             campaign.SpendGems(999);
         CStationFlowLink& link = *d.GetStationLink();
         const int32_t full = link.GetFullHull();
         link.SetHull(full);
         CHudLink& hud = d.m_game.GetHud();
         for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
             hud.SetGauge(HUD_GAUGE_STATION_NORMAL_GEMS + kind, GEM_GAUGE_MAX,
                          static_cast<float>(campaign.GetGemStock(kind)));
         hud.SetGauge(HUD_GAUGE_STATION_HEALTH, static_cast<float>(full), static_cast<float>(full));
         const int32_t hull = GetDesignHullHealth(1);
         if (CGameObject* ship = d.GetPlayerShip())
             ship->GetBody().health = hull;
         campaign.SetStoredHull(1, hull);
         d.SendShipOut(link, true);
     }},
    {ArePortsClosed,
     [](CScene& d) {
         d.m_hintLine = true;
         d.m_gates.Set({GATE_FIRE_GROUP_1, GATE_GRAVITY_BEAM, GATE_CALL_STATION}, true);
         d.NextStep(STEP_FIRST_WARP);
     },
     SCRIPT_MOVES},
};

// The first warp: the station takes the ship away. Until the first row is past, a
// docked ship mines on (the rule of going back to mining).
const STutorialSteps::SRow STutorialSteps::FIRST_WARP[] = {
    // A full hold, or a node whose medium and large rocks are all broken.
    {[](CScene& d) {
         SAsteroidMap* node = d.m_game.GetZones().GetCurrentNode();
         if (node)
             node->RefreshRocksFlag();
         return d.CargoWorth() >= CARGO_GOAL || !node || !node->rocks;
     },
     nullptr},
    {HoldsShip,
     [](CScene& d) {
         d.m_hintLine = false;
         d.ShowTutorialPage(4);
     }},
    {IsPageRead,
     [](CScene& d) {
         d.FlushControls();
         CGameObject* station = d.GetStation();
         CWorld* world = d.m_game.GetWorld();
         if (station && world && world->HasWarpStep())
         {
             station->SetWarpState(WARP_OUT);
             world->AddWarp(station->GetHandle());
         }
         d.m_flow.GetAlarm(CGameFlow::ALARM_HIT).FadeOut();
         d.m_gates.Set(GATE_GUI_KEYBOARD, false);
         d.NextStep(STEP_HUB);
         // The station's warp takes the game to the front end; without one it goes now.
         if (!station || !world || !world->HasWarpStep())
             d.m_flow.EnterFrontEnd();
     },
     SCRIPT_MOVES},
};

// In flight at the tutorial's node: the station, the ship, and drones to fight.
const STutorialSteps::SRow STutorialSteps::DEFENCE[] = {
    {[](CScene& d) {
         const CGameObject* station = d.GetStation();
         return d.m_flow.GetMode() == GAME_MODE_FLIGHT && station && station->GetInfo().warpState == WARP_NONE;
     },
     [](CScene& d) {
         d.m_gates.Set(GATE_WORLD_UPDATE, false);
         d.ShowTutorialPage(5);
     }},
    {IsPageRead,
     [](CScene& d) {
         d.FlushControls();
         d.m_gates.Set(GATE_WORLD_UPDATE, true);
         if (!d.GetPlayerShip())
         {
             CGameObject* station = d.GetStation();
             d.m_game.GetZones().SetCurrentShip(1);
             const int32_t handle = CreatePlayerShip(1, station->GetPosition());
             if (CGameObject* ship = d.GetObject(handle))
             {
                 d.m_game.SetPlayerShipHandle(handle);
                 ship->GetBody().health = d.m_flow.GetCampaign().GetStoredHull(1);
                 ship->SetFrozen(true);
                 d.m_game.GetCamera().Follow(handle, false);
             }
             if (CStationFlowLink* link = GetStationFlow(station))
                 link->SetHoldsPlayerShip(true);
         }
         d.m_hintLine = true;
     }},
    {nullptr,
     [](CScene& d) {
         d.m_hintLine = false;
         d.m_gates.Set({GATE_FIRE_GROUP_1, GATE_FIRE_GROUP_2}, false);
         // Zone 0's second attack group warps in around a free spot.
         CZoneManager* zones = d.m_game.GetZoneManager();
         CZoneDefinition* zone = zones ? zones->GetZone(0) : nullptr;
         int32_t first = -1;
         if (zone && static_cast<int>(zone->m_attackGroups.size()) > ATTACK_GROUP)
         {
             const SAttackGroup& group = zone->m_attackGroups[ATTACK_GROUP];
             zones->FindGroupSpawnPoint(group.deployRadius, false);
             for (const SGroupEntry& entry : group.infinite)
             {
                 SResourceRecord* record = zone->GetRecord(true, entry.idx);
                 for (int32_t i = 0; record && i < entry.num; ++i)
                     if (CGameObject* enemy = zones->SpawnResourceObject(*record, true))
                         first = first < 0 ? enemy->GetHandle() : first;
             }
         }
         if (first >= 0)
             d.m_game.GetCamera().Follow(first, true);
         d.m_watched = first;
     }},
    {IsCameraThere, [](CScene& d) { d.m_wait = d.Now() + ENEMY_LOOK_MS; }},
    {IsWaitOver,
     [](CScene& d) {
         d.m_game.GetCamera().Follow(d.GetStation()->GetHandle(), true);
         d.m_gates.Set(GATE_WORLD_UPDATE, false);
     }},
    // The page of the fight shows as the step moves on: the fight waits for it read.
    {IsCameraThere,
     [](CScene& d) {
         d.ShowTutorialPage(6);
         d.GoToStep(STEP_FIGHT);
     },
     SCRIPT_MOVES},
};

// The defence, then the in-game menu.
const STutorialSteps::SRow STutorialSteps::FIGHT[] = {
    {IsPageRead,
     [](CScene& d) {
         d.m_hintLine = true;
         d.FlushControls();
         d.m_gates.Set(GATE_WORLD_UPDATE, true);
         // The station launches the ship it holds by its own launch step, through the
         // port the game flow asks for once one is clear.
         if (CStationFlowLink* station = d.GetStationLink())
             station->BeginLaunch();
         if (CGameObject* ship = d.GetPlayerShip())
             ship->SetFrozen(false);
         d.m_gates.Set(GATE_CALL_STATION, false);
         d.m_gates.Set({GATE_FIRE_GROUP_1, GATE_FIRE_GROUP_2, GATE_GRAVITY_BEAM}, true);
     }},
    {[](CScene& d) {
         CWorld* world = d.m_game.GetWorld();
         return !world || world->CountEnemies() <= 0;
     },
     [](CScene& d) {
         d.m_hintLine = false;
         d.m_gates.Set(GATE_WORLD_UPDATE, false);
         d.ShowTutorialPage(7);
     }},
    {IsPageRead,
     [](CScene& d) {
         d.m_hintLine = true;
         d.m_gates.Set({GATE_WORLD_UPDATE, GATE_CALL_STATION}, true);
     }},
    {IsInGameMenu,
     [](CScene& d) {
         d.m_gates.Set(GATE_STATION_ATTENTION, true);
         ShowMenuPage(d, 8);
         d.GoToStep(STEP_MENU);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::MENU[] = {
    {IsPageRead,
     [](CScene& d) {
         d.m_hintLine = true;
         d.m_gates.Set({GATE_WORLD_UPDATE, GATE_GUI_KEYBOARD}, true);
         d.GateCurrentScreen();
         d.m_game.GetZones().AdvanceZoneClock(RESEARCH_ADVANCE_MS);
         d.NextStep(STEP_FIT_WEAPON);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::GATHER_GEMS[] = {
    {IsPageRead,
     [](CScene& d) {
         d.m_hintLine = true;
         d.m_gates.Set({GATE_WORLD_UPDATE, GATE_GUI_KEYBOARD}, true);
         d.GateCurrentScreen();
         for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
             d.m_flow.GetCampaign().SetGemStock(kind, 0);
     }},
    // More than two gems of a kind, or no gems of the first two kinds left at the node.
    {[](CScene& d) {
         const CCampaignFlowLink& campaign = d.m_flow.GetCampaign();
         bool gathered = false;
         for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
             gathered = gathered || campaign.GetGemStock(kind) > 2;
         const SAsteroidMap* node = d.m_game.GetZones().GetCurrentNode();
         bool gemsLeft = false;
         for (int i = 0; node && i < ASTEROID_MAP_SIZE; ++i)
         {
             const SAsteroidMapEntry& entry = node->asteroidMap[i];
             const int32_t kind = GetAsteroidWordKind(entry.word);
             gemsLeft = gemsLeft || (entry.IsPresent() && (kind == 1 || kind == 2));
         }
         return gathered || !gemsLeft;
     },
     [](CScene& d) {
         // The price of the second hull, and one over.
         const CShipComponentDatabase* database = GetLevelShipDatabase();
         const CShipComponentDef* hull = database ? database->GetComponentDef(COMPONENT_HULL, 2) : nullptr;
         for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
             d.m_flow.GetCampaign().SetGemStock(kind, hull ? static_cast<int32_t>(hull->m_cost[kind] + 1.0f) : 0);
         d.NextStep(STEP_HULL_MENU);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::HULL_MENU[] = {
    {IsInGameMenu, [](CScene& d) { ShowMenuPage(d, 10); }},
    {IsPageRead,
     [](CScene& d) {
         d.m_hintLine = true;
         d.m_gates.Set({GATE_WORLD_UPDATE, GATE_GUI_KEYBOARD, GATE_STATION_ATTENTION}, true);
         d.GateCurrentScreen();
     }},
    // The box shows as the step moves on: the next step waits for its OK.
    {IsInFrontEnd,
     [](CScene& d) {
         d.m_hintLine = false;
         d.m_gates.Set(GATE_GUI_KEYBOARD, true);
         d.ShowBox("feTut7.txt");
         d.GoToStep(STEP_HULL_RESEARCH);
     },
     SCRIPT_MOVES},
};

// The steps of the front end: boxes over the screens, each waiting for its OK.
const STutorialSteps::SRow STutorialSteps::HUB[] = {
    {IsInFrontEnd, [](CScene& d) { d.OpenBox("feTut0.txt"); }},
    {IsBoxRead,
     [](CScene& d) {
         d.m_gates.Set(GATE_GUI_KEYBOARD, false);
         if (CFlowScreen* hub = d.m_flow.GetScreen(SCREEN_HUB))
             hub->Hide();
         CCampaignFlowLink& link = d.m_flow.GetCampaign();
         for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
             if (link.GetGemStock(kind) < FRONT_END_GEMS)
                 link.SetGemStock(kind, FRONT_END_GEMS);
         d.m_gates.Set(GATE_STATION_GAUGES, true);
         d.m_flow.SetScreen(SCREEN_RESEARCH);
         d.OpenBox("feTut1.txt");
     }},
    {IsBoxRead,
     [](CScene& d) {
         d.m_gates.Set(GATE_GUI_KEYBOARD, true);
         d.m_hintLine = true;
         d.NextStep(STEP_STATION_WEAPON);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::STATION_WEAPON[] = {
    {IsWorkStarted, [](CScene& d) { d.ShowBoxOverHint("feTut3.txt"); }},
    {IsBoxRead,
     [](CScene& d) {
         HideGemGauges(d);
         d.m_gates.Set(GATE_TUTORIAL_START, false);
         d.m_gates.Set(GATE_STATION_GAUGES, true);
         d.m_game.GetHud().Show(false);
         if (CZoneManager* zones = d.m_game.GetZoneManager())
             zones->SetCurrentNode(TUTORIAL_NODE);
         d.m_flow.EnterFlight();
         d.m_gates.Set(GATE_STATION_ATTENTION, false);
         d.m_game.SetZoneBackdropFrame();
         d.NextStep(STEP_DEFENCE);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::FIT_WEAPON[] = {
    {IsInFrontEnd, [](CScene& d) { d.ShowBoxOverHint("feTut4.txt"); }},
    {IsBoxRead, ResumeHint},
    {[](CScene&) {
         const CCampaign* campaign = GetGameCampaign();
         bool fitted = false;
         for (int mount = 0; campaign && mount < CAMPAIGN_MOUNTS; ++mount)
             fitted = fitted || campaign->GetState().mounts[mount].fitted;
         return fitted;
     },
     [](CScene& d) { d.ShowBoxOverHint("feTut5.txt"); }},
    {IsBoxRead, [](CScene& d) { d.ChangeScreen(SCREEN_STATION, SCREEN_ZONE_MAP, STEP_FIRST_MAP); }, SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::FIRST_MAP[] = {
    {nullptr, [](CScene& d) { d.OpenBox("feTut6.txt"); }},
    {IsBoxRead,
     [](CScene& d) {
         d.m_hintLine = true;
         if (CZoneManager* zones = d.m_game.GetZoneManager())
             zones->GetGalaxyMap().SetArrived();
         d.m_gates.Set(GATE_STATION_ATTENTION, false);
     }},
    {IsInGameMenu,
     [](CScene& d) {
         ShowMenuPage(d, 9);
         d.GoToStep(STEP_GATHER_GEMS);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::HULL_RESEARCH[] = {
    {IsBoxRead, ResumeHint},
    {IsWorkStarted, [](CScene& d) { d.ShowBoxOverHint("feTut9.txt"); }},
    {IsBoxRead,
     [](CScene& d) {
         HideGemGauges(d);
         d.ChangeScreen(SCREEN_RESEARCH, SCREEN_ZONE_MAP, STEP_WAIT_FOR_HULL);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::WAIT_FOR_HULL[] = {
    {nullptr, [](CScene& d) { d.OpenBox("feTut10.txt"); }},
    {IsBoxRead, ResumeHint},
    {[](CScene&) {
         const CCampaign* campaign = GetGameCampaign();
         return campaign && campaign->FindStoredItem(STORE_GOAL_KIND, STORE_GOAL_DEFINITION) >= 0;
     },
     [](CScene& d) { d.ShowBoxOverHint("feTut11.txt"); }},
    {IsBoxRead, [](CScene& d) { d.ChangeScreen(SCREEN_ZONE_MAP, SCREEN_SHIP_SELECT, STEP_SHIP_SELECT); }, SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::SHIP_SELECT[] = {
    {nullptr, [](CScene& d) { d.OpenBox("feTut12.txt"); }},
    {IsBoxRead,
     [](CScene& d) {
         d.m_hintLine = true;
         if (CCampaign* campaign = GetGameCampaign())
             for (const auto& item : STORE_FIRST_GIFT)
                 campaign->AddStoredItem(item[0], item[1]);
     }},
    // The box shows as the step moves on: the next step waits for its OK.
    {[](CScene& d) { return d.m_flow.GetScreenId() == SCREEN_SHIP_CONSTRUCT; },
     [](CScene& d) {
         d.m_hintLine = false;
         d.ShowBox("feTut13.txt");
         d.m_gates.Set(GATE_GUI_KEYBOARD, true);
         d.GoToStep(STEP_CONSTRUCT);
     },
     SCRIPT_MOVES},
};

const STutorialSteps::SRow STutorialSteps::CONSTRUCT[] = {
    {IsBoxRead, ResumeHint},
    // The gifts all placed, and the design on the construction screen, the new ship the
    // lesson fits (the ship flown so far is ready anyway), has a beam, a weapon and an
    // engine.
    {[](CScene& d) {
         const CCampaign* campaign = GetGameCampaign();
         if (campaign && campaign->CountStoredItems() > 1)
             return false;
         const auto* construct = dynamic_cast<const CShipConstructScreen*>(d.m_flow.GetScreen(SCREEN_SHIP_CONSTRUCT));
         const CShipComponentDatabase* database = GetLevelShipDatabase();
         bool beamAndWeapon = false;
         bool engine = false;
         if (database && construct)
             database->CheckShipConfig(construct->GetSlot(), beamAndWeapon, engine);
         return beamAndWeapon && engine;
     },
     [](CScene& d) { d.ShowBoxOverHint("feTut14.txt"); }},
    // Flight school is over: the campaign's chats take over.
    {IsBoxRead,
     [](CScene& d) {
         d.m_gates.ResetFeatures();
         d.NextStep(TUTORIAL_OFF);
         d.m_game.GetRun().clockCopy = d.m_game.GetTime();
         if (CCampaignServices* services = GetGameCampaignServices())
         {
             services->GetHallOfFame().SetFirstPlay(false);
             services->SaveRecords();
         }
         d.m_stage = STAGE_CAMPAIGN;
     },
     SCRIPT_MOVES},
};

const STutorialStep STutorialSteps::STEPS[] = {
    {STEP_FLIGHT_SCHOOL, MakeScript(FLIGHT_SCHOOL), 0, nullptr, false},
    {STEP_STATION_COMES, MakeScript(STATION_COMES), 0x47000003u, nullptr, true},
    {STEP_DOCKING, MakeScript(DOCKING), 0x41000005u, nullptr, true},
    // Mining until the hold is worth enough; then the way into a port.
    {STEP_GEMS, MakeScript(GEMS), 0,
     [](const CSequenceDirector& d) { return d.m_sub == 0 ? HINT_MINE : HINT_DOCK_GEMS; }, true},
    // The second hold starts empty: mining again, then the call (R) and a port.
    {STEP_FIRST_WARP, MakeScript(FIRST_WARP), 0,
     [](const CSequenceDirector& d) { return d.m_sub == 0 ? HINT_MINE : HINT_CALL_AND_DOCK; }, true},
    {STEP_DEFENCE, MakeScript(DEFENCE), 0x11000007u, nullptr, false},
    {STEP_FIGHT, MakeScript(FIGHT), 0,
     [](const CSequenceDirector& d) { return d.m_sub == 1 ? 0x17000005u : 0x42000006u; }, false},
    {STEP_MENU, MakeScript(MENU), 0, nullptr, false},
    {STEP_GATHER_GEMS, MakeScript(GATHER_GEMS), 0x69000003u, nullptr, false},
    // Docking with the gems; after page 10, the wait for the station's call and Launch.
    {STEP_HULL_MENU, MakeScript(HULL_MENU), 0,
     [](const CSequenceDirector& d) { return d.m_sub == 0 ? HINT_DOCK_WITH_GEMS : HINT_LAUNCH_ON_CALL; }, false},
    {STEP_HUB, MakeScript(HUB), 0, nullptr, false},
    {STEP_STATION_WEAPON, MakeScript(STATION_WEAPON), 0x6c000003u, nullptr, false},
    // Docked after the defence the station is not ready to warp at once: the hint says
    // what Launch waits for, in flight and in the menu alike; on the station deck, the
    // gun's fitting.
    {STEP_FIT_WEAPON, MakeScript(FIT_WEAPON), 0,
     [](const CSequenceDirector& d) {
         return d.m_flow.GetMode() == GAME_MODE_FRONT_END ? HINT_FIT_GUN : HINT_LAUNCH_ON_CALL;
     },
     false},
    {STEP_FIRST_MAP, MakeScript(FIRST_MAP), 0,
     [](const CSequenceDirector& d) {
         const EGameMode mode = d.m_flow.GetMode();
         return mode == GAME_MODE_FLIGHT ? 0xa4000003u : (mode == GAME_MODE_FRONT_END ? 0x6f000003u : 0u);
     },
     false},
    {STEP_HULL_RESEARCH, MakeScript(HULL_RESEARCH), 0x89000003u, nullptr, false},
    {STEP_WAIT_FOR_HULL, MakeScript(WAIT_FOR_HULL), 0xf4000005u, nullptr, false},
    {STEP_SHIP_SELECT, MakeScript(SHIP_SELECT), 0xf2000004u, nullptr, false},
    {STEP_CONSTRUCT, MakeScript(CONSTRUCT), 0x8c000006u, nullptr, false},
};

const STutorialStep* STutorialSteps::Find(int step)
{
    for (const STutorialStep& entry : STEPS)
        if (entry.step == step)
            return &entry;
    return nullptr;
}

void CSequenceDirector::RunTutorial()
{
    const STutorialStep* step = STutorialSteps::Find(m_step);
    if (!step)
        return;
    if (step->newStation)
        m_game.GetHud().HideStationIcon(STATION_ATTENTION_ICON);
    RunScriptRow(step->script, *this, m_sub);
}

uint32_t CSequenceDirector::GetTutorialHint() const
{
    const STutorialStep* step = STutorialSteps::Find(m_step);
    if (!step)
        return 0;
    return step->chooseHint ? step->chooseHint(*this) : step->hint;
}

// ---- the rows' scene ---------------------------------------------------------------------

void CSequenceDirector::NextStep(int step)
{
    m_step = step;
    ClearScratch();
}

void CSequenceDirector::GoToStep(int step)
{
    m_step = step;
    m_sub = 0;
}

bool CSequenceDirector::ShowTutorialPage(int page)
{
    const int handle = page >= 0 && page < TUTORIAL_PAGE_COUNT ? m_tutorialHandles[page] : -1;
    m_pageShown = handle;
    m_pageFailed = handle < 0 || !m_pages.ShowPage(handle);
    return !m_pageFailed;
}

bool CSequenceDirector::ShowBox(const char* file)
{
    m_boxOpen = m_pages.ShowChatBox(file);
    return m_boxOpen;
}

void CSequenceDirector::OpenBox(const char* file)
{
    m_gates.Set(GATE_GUI_KEYBOARD, true);
    ShowBox(file);
}

void CSequenceDirector::ShowBoxOverHint(const char* file)
{
    m_hintLine = false;
    ShowBox(file);
}

void CSequenceDirector::ChangeScreen(int from, int to, int nextStep)
{
    m_gates.Set(GATE_GUI_KEYBOARD, false);
    if (CFlowScreen* screen = m_flow.GetScreen(from))
        screen->Hide();
    // The step moves on first: the screen that shows sets itself up for it (the zone
    // map's wait for the new hull focuses "Wait a minute").
    NextStep(nextStep);
    m_flow.SetScreen(to);
}

bool CSequenceDirector::IsBoxDone()
{
    if (m_boxOpen && !m_pages.IsChatBoxAcknowledged())
        return false;
    if (m_boxOpen)
        m_pages.CloseChatBox();
    m_boxOpen = false;
    return true;
}

int32_t CSequenceDirector::CargoWorth() const
{
    const CPlayerShip* ship = dynamic_cast<const CPlayerShip*>(GetPlayerShip());
    const CShipRuntime* runtime = ship ? ship->GetRuntime() : nullptr;
    if (!runtime)
        return 0;
    const SCargoHold& cargo = runtime->GetCargo();
    return cargo.m_normalGems + 2 * cargo.m_rareGems + 3 * cargo.m_veryRareGems;
}

CStationFlowLink* CSequenceDirector::GetStationLink() const
{
    return GetStationFlow(GetStation());
}

bool CSequenceDirector::StationHoldsShip() const
{
    const CStationFlowLink* station = GetStationLink();
    return station && station->HoldsPlayerShip();
}

void CSequenceDirector::SendShipOut(CStationFlowLink& station, bool pan)
{
    station.LaunchPlayerShip();
    if (pan)
        m_game.GetCamera().Follow(m_game.GetPlayerShipHandle(), true);
}

bool CSequenceDirector::AreStationPortsOpen() const
{
    const CStationFlowLink* station = GetStationLink();
    return !station || station->AreAllPortsOpen();
}

bool CSequenceDirector::AreStationPortsClosed() const
{
    const CStationFlowLink* station = GetStationLink();
    return !station || station->AreAllPortsClosed();
}
