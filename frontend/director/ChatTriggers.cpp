// The campaign's flight chats by place of play: each set holds the scripts its chats
// play (ChatScripts.cpp) and the triggers that start one, the first ready one in a
// frame. Each chat comes at most once per flag.

#include "frontend/director/AlienNodeChats.h"
#include "frontend/director/ChatRows.h"
#include "frontend/clock/ScreenTime.h"
#include "frontend/flow/GameFlow.h"
#include "ships/PlayerShip.h"
#include "ships/ShipRuntime.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

namespace
{
constexpr uint32_t BOSS_NODE_WAIT_MS = 4000;   // real time
constexpr uint32_t DANGER_WORM_WAIT_MS = 2500; // real time
constexpr int32_t ASTEROID_CREW_SITE = 10;
constexpr int32_t ASTEROID_ALIEN_STATION = 14;
constexpr int32_t ASTEROID_LAST_ALIEN_STATION = 15;
constexpr int MOTHERSHIP_TRIGGERS = 5;
// The motherships' configurations by trigger: minelayer, drone, crusher, interdictor,
// spiral; then mining.
constexpr int32_t TRIGGER_CONFIGS[MOTHERSHIP_TRIGGERS] = {MOTHERSHIP_MINELAYER, MOTHERSHIP_DRONE, MOTHERSHIP_CRUSHER,
                                                          MOTHERSHIP_INTERDICTOR, MOTHERSHIP_SPIRAL};

// The flag that notes the mining chat shown in a zone (0 to 4).
int MiningShownFlag(int zone)
{
    return zone == 0 ? FLIGHT_MINING + 1 : FLIGHT_CHAT27_ZONE1 + zone - 1;
}
} // namespace

// The triggers and chats of each set.
struct SChatRows::SFlight
{
    using CScene = CSequenceDirector;
    using SRow = SScriptRow<CScene>;
    using SChat = SNumberedScript<CScene>;

    static const SRow BOSS_NODE_TRIGGERS[];
    static const SRow ALIEN_NODE_TRIGGERS[];
    static const SRow BOSS_TRIGGERS[];
    static const SRow ENCOUNTER_TRIGGERS[];
    static const SRow PRIZE_TRIGGERS[];
    static const SChat MENU_CHATS[];
    static const SChat BOSS_NODE_CHATS[];
    static const SChat ALIEN_NODE_CHATS[];
    static const SChat BOSS_CHATS[];
    static const SChat ENCOUNTER_CHATS[];
    static const SChat PRIZE_CHATS[];

    static int GetZone(CScene& d) { return d.m_game.GetZones().GetZoneIndex(); }
    static int32_t HandleOf(const CGameObject* object) { return object ? object->GetHandle() : -1; }
    // A boss or mothership of the configuration (-1 any boss).
    static int32_t FindBoss(CScene& d, int32_t config)
    {
        CWorld* world = d.m_game.GetWorld();
        return HandleOf(world ? world->FindBoss(config) : nullptr);
    }
    static int32_t FindAsteroid(CScene& d, int32_t kind)
    {
        CWorld* world = d.m_game.GetWorld();
        return HandleOf(world ? world->FindAsteroidByKind(kind) : nullptr);
    }

    // The alien node's chat due on this visit and not shown yet, or -1.
    static int ChooseAlienChat(CScene& d)
    {
        CZoneManager* zones = d.m_game.GetZoneManager();
        CZoneNodeState* state = zones ? zones->GetNodeState() : nullptr;
        const CZoneDefinition* definition = zones ? zones->GetCurrentZone() : nullptr;
        if (!state || !definition)
            return -1;
        SAlienNodeVisit visit;
        visit.zone = zones->GetZoneIndex();
        visit.secondNode = zones->GetCurrentNodeIndex() == definition->m_map.alienNode2;
        visit.firstVisit = state->m_visitCounter == 1;
        visit.rewarded = zones->HasAlienReward();
        visit.brokenStationHandled = zones->GetZoneFlag(ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED);
        const int chat = ChooseAlienNodeChat(visit);
        return chat >= 0 && !d.m_flags.visit[AlienShownFlag(chat)] ? chat : -1;
    }
    static int AlienShownFlag(int chat)
    {
        return chat == CHAT_BROKEN_STATION ? VISIT_CHAT63 : VISIT_CHAT30 + chat - CHAT_ALIEN_FIRST;
    }

    // A zone with a boss whose node the map has shown.
    static bool IsBossZone(CScene& d)
    {
        const int zone = GetZone(d);
        return zone >= 0 && zone <= ZONE_LAST && d.m_game.GetZones().GetZoneFlag(ZONE_FLAG_BOSS_NODE_SHOWN);
    }
    static bool IsAtBoss(CScene& d) { return d.m_game.GetZones().IsAtBossNode(); }

    // The first mothership trigger raised whose chat has not shown, or -1.
    static int FindMothershipCall(CScene& d)
    {
        for (int trigger = 0; trigger < MOTHERSHIP_TRIGGERS; ++trigger)
            if (d.m_flags.flight[trigger * 2] && !d.m_flags.flight[trigger * 2 + 1])
                return trigger;
        return -1;
    }
    // No worm at a dangerous node waits for its chat (which then comes before the rest).
    static bool IsNoDangerWormDue(CScene& d)
    {
        return d.m_flags.flight[FLIGHT_CHAT59] || !d.m_flags.flight[FLIGHT_DANGER_WORM];
    }
};

// ---- the in-game menu ----------------------------------------------------------------

// The menu's own chat, started by the menu screen.
const SChatRows::SFlight::SChat SChatRows::SFlight::MENU_CHATS[] = {{CHAT_MENU, CHAT_MENU, PLAIN_SCRIPT}};

// ---- the boss node ---------------------------------------------------------------------

// The drive pod spawned, the boss node in view: a chat after a real-time wait.
const SChatRows::SRow SChatRows::SFlight::BOSS_NODE_TRIGGERS[] = {
    {[](CScene& d) {
         return d.m_game.GetZoneManager() && d.m_game.GetZones().GetZoneFlag(ZONE_FLAG_BOSS_NODE_SHOWN) &&
                IsAtBoss(d) && d.m_flags.boss[BOSS_DRIVE_POD];
     },
     [](CScene& d) {
         d.m_flags.boss[BOSS_DRIVE_POD] = false;
         d.StartChat(CHAT_BOSS_NODE, -1);
         d.m_wait = GetScreenTime() + BOSS_NODE_WAIT_MS;
     }},
};
const SChatRows::SFlight::SChat SChatRows::SFlight::BOSS_NODE_CHATS[] = {
    {CHAT_BOSS_NODE, CHAT_BOSS_NODE, TIMED_SCRIPT}};

// ---- the alien nodes --------------------------------------------------------------------

// The node's chat of the visit; but for the broken station's, the view flies to the
// alien station.
const SChatRows::SRow SChatRows::SFlight::ALIEN_NODE_TRIGGERS[] = {
    {[](CScene& d) { return ChooseAlienChat(d) >= 0; },
     [](CScene& d) {
         const int chat = ChooseAlienChat(d);
         d.m_flags.visit[AlienShownFlag(chat)] = true;
         const int32_t kind = d.m_game.GetZoneManager()->GetZoneIndex() == ZONE_LAST ? ASTEROID_LAST_ALIEN_STATION
                                                                                     : ASTEROID_ALIEN_STATION;
         d.StartChat(chat, chat == CHAT_BROKEN_STATION ? -1 : FindAsteroid(d, kind));
     }},
};
const SChatRows::SFlight::SChat SChatRows::SFlight::ALIEN_NODE_CHATS[] = {
    {CHAT_BROKEN_STATION, CHAT_BROKEN_STATION, PLAIN_SCRIPT},
    {CHAT_ALIEN_FIRST, CHAT_ALIEN_LAST, CAMERA_SCRIPT},
};

// ---- the bosses ----------------------------------------------------------------------------

// Away from the boss node, the zone's mining cleared; at the boss node, the boss's
// chat (the view on the boss), then the drive pod home.
const SChatRows::SRow SChatRows::SFlight::BOSS_TRIGGERS[] = {
    {[](CScene& d) {
         return IsBossZone(d) && !IsAtBoss(d) && d.m_flags.boss[BOSS_MINING_CLEAR] &&
                !d.m_flags.boss[BOSS_CHAT39 + GetZone(d)];
     },
     [](CScene& d) {
         d.m_flags.boss[BOSS_MINING_CLEAR] = false;
         d.m_flags.boss[BOSS_CHAT39 + GetZone(d)] = true;
         d.StartChat(CHAT_MINING_CLEAR_FIRST + GetZone(d), -1);
     }},
    {[](CScene& d) { return IsBossZone(d) && IsAtBoss(d) && !d.m_flags.boss[BOSS_GO + GetZone(d)]; },
     [](CScene& d) {
         d.m_flags.boss[BOSS_GO + GetZone(d)] = true;
         d.StartChat(CSequenceDirector::BOSS_CHAT_FIRST + GetZone(d), FindBoss(d, -1));
     }},
    {[](CScene& d) {
         return IsBossZone(d) && IsAtBoss(d) && GetZone(d) < ZONE_LAST && d.m_flags.boss[BOSS_POD_DELIVERED];
     },
     [](CScene& d) {
         d.m_flags.boss[BOSS_POD_DELIVERED] = false;
         d.StartChat(CHAT_DRIVE_FIRST + GetZone(d), -1);
     }},
};
const SChatRows::SFlight::SChat SChatRows::SFlight::BOSS_CHATS[] = {
    {CSequenceDirector::BOSS_CHAT_FIRST, CHAT_BOSS_LAST, CAMERA_SCRIPT},
    {CHAT_MINING_CLEAR_FIRST, CHAT_MINING_CLEAR_LAST, PLAIN_SCRIPT},
    {CHAT_DRIVE_FIRST, CHAT_DRIVE_LAST, DRIVE_SCRIPT},
};

// ---- the encounters -------------------------------------------------------------------------

// A mothership come (the view on it), the cargo pod, the ship's and the station's
// health low; then, unless a worm at a dangerous node waits for its chat first, a
// worm, the ammunition spent and the mining mothership (once in zone 0, once in each
// later zone).
const SChatRows::SRow SChatRows::SFlight::ENCOUNTER_TRIGGERS[] = {
    {[](CScene& d) { return FindMothershipCall(d) >= 0; },
     [](CScene& d) {
         const int trigger = FindMothershipCall(d);
         d.m_flags.flight[trigger * 2 + 1] = true;
         d.StartChat(CHAT_MOTHERSHIP_FIRST + trigger, FindBoss(d, TRIGGER_CONFIGS[trigger]));
     }},
    {[](CScene& d) { return d.m_gates.IsOpen(GATE_CARGO_CHAT) && !d.m_flags.flight[FLIGHT_CHAT56]; },
     [](CScene& d) {
         d.m_flags.flight[FLIGHT_CHAT56] = true;
         d.StartChat(CHAT_POD, -1);
     }},
    {[](CScene& d) {
         const CGameObject* ship = d.GetPlayerShip();
         return !d.m_flags.flight[FLIGHT_CHAT57] && !d.m_game.GetRun().shipOutOfPlay &&
                d.m_game.GetHud().IsGaugeFlashing(HUD_GAUGE_HEALTH) && ship && ship->GetBody().health > 0 &&
                d.GetStation() && !d.StationHoldsShip();
     },
     [](CScene& d) {
         d.m_flags.flight[FLIGHT_CHAT57] = true;
         d.StartChat(CHAT_SHIP_HEALTH, -1);
     }},
    {[](CScene& d) {
         return !d.m_flags.flight[FLIGHT_CHAT58] && d.m_game.GetHud().IsGaugeFlashing(HUD_GAUGE_STATION_HEALTH) &&
                d.GetStation();
     },
     [](CScene& d) {
         d.m_flags.flight[FLIGHT_CHAT58] = true;
         d.StartChat(CHAT_STATION_HEALTH, -1);
     }},
    {[](CScene& d) {
         return IsNoDangerWormDue(d) && d.m_flags.flight[FLIGHT_WORM] && GetZone(d) > d.m_flags.lastZone60;
     },
     [](CScene& d) {
         d.m_flags.lastZone60 = GetZone(d);
         d.StartChat(CHAT_WORM, -1);
     }},
    {[](CScene& d) {
         const CPlayerShip* player = dynamic_cast<const CPlayerShip*>(d.GetPlayerShip());
         return IsNoDangerWormDue(d) && !d.m_flags.flight[FLIGHT_CHAT62] && player && player->GetRuntime() &&
                player->GetRuntime()->GetControls().ammoEmpty;
     },
     [](CScene& d) {
         d.m_flags.flight[FLIGHT_CHAT62] = true;
         d.StartChat(CHAT_AMMO, -1);
     }},
    {[](CScene& d) {
         const int zone = GetZone(d);
         return IsNoDangerWormDue(d) && d.m_flags.flight[FLIGHT_MINING] && zone >= 0 && zone <= ZONE_LAST &&
                !d.m_flags.flight[MiningShownFlag(zone)];
     },
     [](CScene& d) {
         const int zone = GetZone(d);
         d.m_flags.flight[MiningShownFlag(zone)] = true;
         d.StartChat(zone == 0 ? CHAT_MINING_ZONE0 : CHAT_MINING, FindBoss(d, MOTHERSHIP_MINING));
     }},
    {[](CScene& d) { return !IsNoDangerWormDue(d); },
     [](CScene& d) {
         d.m_flags.flight[FLIGHT_CHAT59] = true;
         d.StartChat(CHAT_DANGER_WORM, -1);
         d.m_wait = GetScreenTime() + DANGER_WORM_WAIT_MS;
     }},
};
const SChatRows::SFlight::SChat SChatRows::SFlight::ENCOUNTER_CHATS[] = {
    {CHAT_MOTHERSHIP_FIRST, CHAT_MINING, MOTHERSHIP_SCRIPT},
    {CHAT_DANGER_WORM, CHAT_DANGER_WORM, TIMED_SCRIPT},
    {CHAT_POD, CHAT_WORM, PLAIN_SCRIPT},
    {CHAT_AMMO, CHAT_AMMO, PLAIN_SCRIPT},
};

// ---- the prizes ------------------------------------------------------------------------------

// The prize of a zone above the last that had it; the crew's site (the view on it).
const SChatRows::SRow SChatRows::SFlight::PRIZE_TRIGGERS[] = {
    {[](CScene& d) {
         return (d.m_flags.boss[BOSS_MINING_CLEAR] || d.m_flags.visit[VISIT_WRECK_POD]) &&
                GetZone(d) > d.m_flags.lastZone28;
     },
     [](CScene& d) {
         d.m_flags.lastZone28 = GetZone(d);
         d.StartChat(CHAT_PRIZE, -1);
     }},
    {[](CScene& d) { return d.m_gates.IsOpen(GATE_ASTEROID_CHAT); },
     [](CScene& d) {
         d.m_gates.Set(GATE_ASTEROID_CHAT, false);
         d.StartChat(CHAT_CREW_SITE, FindAsteroid(d, ASTEROID_CREW_SITE));
     }},
};
const SChatRows::SFlight::SChat SChatRows::SFlight::PRIZE_CHATS[] = {
    {CHAT_PRIZE, CHAT_PRIZE, PLAIN_SCRIPT},
    {CHAT_CREW_SITE, CHAT_CREW_SITE, CAMERA_SCRIPT},
};

const SChatRows::SSet SChatRows::MENU = MakeScriptSet(SFlight::MENU_CHATS);
const SChatRows::SSet SChatRows::BOSS_NODE =
    MakeScriptSet(SFlight::BOSS_NODE_CHATS, MakeScript(SFlight::BOSS_NODE_TRIGGERS));
const SChatRows::SSet SChatRows::ALIEN_NODE =
    MakeScriptSet(SFlight::ALIEN_NODE_CHATS, MakeScript(SFlight::ALIEN_NODE_TRIGGERS));
const SChatRows::SSet SChatRows::BOSS = MakeScriptSet(SFlight::BOSS_CHATS, MakeScript(SFlight::BOSS_TRIGGERS));
const SChatRows::SSet SChatRows::ENCOUNTER =
    MakeScriptSet(SFlight::ENCOUNTER_CHATS, MakeScript(SFlight::ENCOUNTER_TRIGGERS));
const SChatRows::SSet SChatRows::PRIZE = MakeScriptSet(SFlight::PRIZE_CHATS, MakeScript(SFlight::PRIZE_TRIGGERS));
