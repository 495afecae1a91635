// The last zone's ending: the queen freezes and calls for help (chat 53), the station
// jumps in and strikes her (54), and once the drive pod is home the station jumps
// away for good (55): its drive section, its shrinking warp and the outro, and the
// campaign is over. Each event is a script of rows (DirectorScript.h) in the table
// below, started by its trigger.

#include "frontend/director/ChatRows.h"
#include "frontend/director/StationPlacement.h"
#include "frontend/flow/GameFlow.h"
#include "ships/ShipPlacement.h"
#include "ships/StationFlowLink.h"
#include "world/effects/Effect.h"
#include "world/effects/EffectCache.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"
#include "world/warp/WarpEffects.h"

namespace
{
constexpr uint32_t QUEEN_WAIT_MS = 2000;
constexpr uint32_t WARP_LOOK_MS = 3000;
constexpr uint32_t SETTLE_MS = 1000;
constexpr uint32_t STRIKE_MS = 4000;
constexpr uint32_t AFTER_QUEEN_MS = 5000;
constexpr uint32_t SHRINK_START_MS = 5000;
constexpr uint32_t SHRINK_END_MS = 8000;
constexpr float SHRINK_PER_MS = 0.00033333333f;
constexpr float STATION_CLEARANCE = 400.0f;
const char* const WARP_OUT_EFFECT = "dimensionWarpOut";

void SpawnWarpOut(CGame& game, CGameObject& at)
{
    CEffect* effect = game.GetEffectCache().SpawnEffect(WARP_OUT_EFFECT, &at, true);
    if (!effect)
        return;
    effect->SetPosition(at.GetPosition());
    effect->SetHeading(at.GetBody().angle);
    effect->SetVelocity(VelocityPerSecond(at) * 25.0f);
    effect->Start();
}
} // namespace

struct SZone4Events : SSceneRows
{
    static const SRow TRIGGERS[];
    static const SRow QUEEN[];
    static const SRow STRIKE[];
    static const SRow HOME[];
    // Each event under its chat.
    static const SNumberedScript<CScene> EVENTS[];

    static CGameObject* GetQueen(CScene& d) { return d.GetObject(d.m_queen); }
    // The event is over: the chat page goes (the director's chats wait no spacing).
    static void EndEvent(CScene& d)
    {
        d.m_chatPage = -1;
        d.m_sub = 0;
    }
};

// The events' triggers, the first ready one starting its chat, once each.
const SZone4Events::SRow SZone4Events::TRIGGERS[] = {
    {[](CScene& d) { return d.m_queenFrozen && d.m_queenEvent && !d.m_chat53; },
     [](CScene& d) {
         d.m_chat53 = true;
         d.StartChat(CHAT_QUEEN, d.m_queen);
         d.m_wait = d.Now() + QUEEN_WAIT_MS;
     }},
    {[](CScene& d) { return d.m_chat53 && !d.m_chat54; },
     [](CScene& d) {
         d.m_chat54 = true;
         d.StartChat(CSequenceDirector::QUEEN_STRIKE_CHAT, d.m_queen);
     }},
    {[](CScene& d) { return d.m_strikeDone && !d.m_chat55; },
     [](CScene& d) {
         d.m_chat55 = true;
         d.StartChat(CHAT_HOME, -1);
     }},
};

// The queen calls for help over the stopped game, and warps away.
const SZone4Events::SRow SZone4Events::QUEEN[] = {
    {IsWaitOver,
     [](CScene& d) {
         d.m_gates.Set({GATE_WORLD_UPDATE, GATE_STATION_ATTENTION, GATE_FIRE_GROUP_1, GATE_FIRE_GROUP_2,
                        GATE_GRAVITY_BEAM, GATE_CALL_STATION, GATE_STEERING},
                       false);
         if (CGameObject* queen = GetQueen(d))
             d.m_game.GetCamera().Follow(queen->GetHandle(), true);
     }},
    {IsCameraThere, [](CScene& d) { d.ShowChatPage(CHAT_QUEEN); }},
    {IsPageRead,
     [](CScene& d) {
         if (CGameObject* queen = GetQueen(d))
             SpawnWarpOut(d.m_game, *queen);
         d.m_wait = d.Now() + WARP_LOOK_MS;
     }},
    {IsWaitOver, [](CScene& d) { d.FollowShipOrStation(); }},
    {IsCameraThere, [](CScene& d) { d.m_wait = d.Now() + SETTLE_MS; }},
    {IsWaitOver, EndEvent, SCRIPT_MOVES},
};

// The station jumps in beside the queen and strikes her.
const SZone4Events::SRow SZone4Events::STRIKE[] = {
    {nullptr,
     [](CScene& d) {
         d.m_gates.Set(GATE_WORLD_UPDATE, true);
         if (d.GetStation() || !d.m_flow.MakeStation())
             return;
         CGameObject* station = d.GetStation();
         CGameObject* queen = GetQueen(d);
         CQuadtree* tree = d.m_game.GetQuadtree();
         if (station && queen)
         {
             CVector2D spot = queen->GetPosition();
             if (tree)
                 tree->FindSpawnPosition(STATION_CLEARANCE, spot, false);
             const CVector2D place = PlaceStationNearQueen(queen->GetPosition(), spot, d.m_game.GetWorldWidth());
             station->SetPosition(place);
             station->GetBody().previousPosition = place;
         }
         d.ShowArrivingStation(station);
     }},
    // Arrived: the strike flies at the queen, and ends her.
    {[](CScene& d) {
         const CGameObject* station = d.GetStation();
         return !station || station->GetInfo().warpState == WARP_NONE;
     },
     [](CScene& d) {
         CGameObject* queen = GetQueen(d);
         if (CStationFlowLink* link = d.GetStationLink(); link && queen)
             link->LaunchStrike(queen->GetHandle());
         d.m_wait = d.Now() + STRIKE_MS;
     }},
    {IsWaitOver,
     [](CScene& d) {
         d.m_gates.Set(GATE_WORLD_UPDATE, false);
         if (CGameObject* queen = GetQueen(d))
             d.m_game.GetCamera().Follow(queen->GetHandle(), true);
         d.ShowChatPage(CSequenceDirector::QUEEN_STRIKE_CHAT);
     }},
    {IsPageRead, [](CScene& d) { d.m_gates.Set(GATE_WORLD_UPDATE, true); }},
    // The strike tells when it is spent (chat 55 waits for that).
    {[](CScene& d) { return !GetQueen(d); }, [](CScene& d) { d.m_wait = d.Now() + AFTER_QUEEN_MS; }},
    {IsWaitOver,
     [](CScene& d) {
         d.FollowShipOrStation();
         EndEvent(d);
     },
     SCRIPT_MOVES},
};

// Home: once the drive pod is aboard the station, its drive section, its warp
// shrinking to nothing, the outro; the campaign is over.
const SZone4Events::SRow SZone4Events::HOME[] = {
    {IsCameraThere, [](CScene& d) { d.ShowChatPage(CHAT_HOME); }},
    {IsPageRead,
     [](CScene& d) {
         d.FlushControls();
         for (int gate = GATE_FIRE_GROUP_1; gate <= GATE_STEERING; ++gate)
             d.m_gates.Set(gate, true);
     }},
    {[](CScene& d) { return d.m_flags.boss[BOSS_POD_DELIVERED] && d.StationHoldsShip(); },
     [](CScene& d) {
         d.m_gates.Set({GATE_GUI_KEYBOARD, GATE_WORLD_UPDATE}, false);
         d.PlaySequence(SEQUENCE_LAST_DRIVE, true, -1);
     }},
    {IsSequenceOver,
     [](CScene& d) {
         if (CGameObject* station = d.GetStation())
             SpawnWarpOut(d.m_game, *station);
         d.m_wait = d.Now() + SHRINK_START_MS;
         d.m_wait2 = d.Now() + SHRINK_END_MS;
     }},
    // The world runs again after the first wait; the warp shrinks from 1 down to 0
    // over the last 3000 ms.
    {[](CScene& d) {
         const uint32_t now = d.Now();
         const bool started = HasTimeCome(now, d.m_wait);
         if (started)
             d.m_gates.Set(GATE_WORLD_UPDATE, true);
         if (HasTimeCome(now, d.m_wait2))
             return true;
         if (CGameObject* station = d.GetStation(); station && started)
             SetWarpScale(*station, static_cast<float>(d.m_wait2 - now) * SHRINK_PER_MS);
         return false;
     },
     [](CScene& d) {
         if (CGameObject* station = d.GetStation())
             SetWarpScale(*station, 0.0f);
         d.m_game.GetHud().Show(false);
         d.PlaySequence(SEQUENCE_OUTRO, true, -1);
     }},
    {IsSequenceOver,
     [](CScene& d) {
         EndEvent(d);
         d.m_stage = STAGE_CAMPAIGN_OVER;
         d.m_flow.EnterFrontEnd();
     },
     SCRIPT_MOVES},
};

const SNumberedScript<CSequenceDirector> SZone4Events::EVENTS[] = {
    {CHAT_QUEEN, CHAT_QUEEN, MakeScript(QUEEN)},
    {CSequenceDirector::QUEEN_STRIKE_CHAT, CSequenceDirector::QUEEN_STRIKE_CHAT, MakeScript(STRIKE)},
    {CHAT_HOME, CHAT_HOME, MakeScript(HOME)},
};

const SChatRows::SSet SChatRows::ZONE4 = MakeScriptSet(SZone4Events::EVENTS, MakeScript(SZone4Events::TRIGGERS));
