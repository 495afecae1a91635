#pragma once
// The campaign's chats as data (DirectorScript.h): the scripts a chat plays and, for
// each place of play, the set of its chats and the triggers that start one. A friend
// of the director, whose scene the rows work on.

#include "frontend/director/DirectorSceneRows.h"
#include "world/game/Game.h"

// The chats by number (each shows its page "data\\chat\\ingame<n>.txt").
enum EChat : int
{
    CHAT_MOTHERSHIP_FIRST = 21, // 21 to 25 by trigger: minelayer, drone, crusher, interdictor, spiral
    CHAT_MINING_ZONE0 = 26,
    CHAT_MINING = 27, // zones 1 to 4
    CHAT_PRIZE = 28,
    CHAT_CREW_SITE = 29,
    CHAT_ALIEN_FIRST = 30, // zone z's first visit 30 + 2z, its thanks 31 + 2z
    CHAT_ALIEN_LAST = 38,
    CHAT_MINING_CLEAR_FIRST = 39, // to 43: zones 0 to 4
    CHAT_MINING_CLEAR_LAST = 43,
    CHAT_BOSS_LAST = 48,   // from CSequenceDirector::BOSS_CHAT_FIRST
    CHAT_DRIVE_FIRST = 49, // to 52: zones 0 to 3
    CHAT_DRIVE_LAST = 52,
    CHAT_QUEEN = 53, // the last zone's events: the queen's call, the strike (54), home
    CHAT_HOME = 55,
    CHAT_POD = 56,
    CHAT_SHIP_HEALTH = 57,
    CHAT_STATION_HEALTH = 58,
    CHAT_DANGER_WORM = 59,
    CHAT_WORM = 60,
    CHAT_BOSS_NODE = 61,
    CHAT_AMMO = 62,
    CHAT_BROKEN_STATION = 63,
    CHAT_MENU = 64,
};

struct SChatRows : SSceneRows
{
    using SSet = SScriptSet<CScene>;

    // The actions the chats share.
    static void ShowPageOverStoppedWorld(CScene& d)
    {
        d.m_gates.Set(GATE_WORLD_UPDATE, false);
        d.ShowChatPage(d.m_chatPage);
    }
    static void EndChat(CScene& d) { d.EndChat(); }
    // A camera chat's: what it talks about, and the view's flights there and back.
    static bool IsWatchedGone(CScene& d) { return !d.GetObject(d.m_watched); }
    static void FlyToWatched(CScene& d) { d.m_game.GetCamera().Follow(d.m_watched, true); }
    static void FlyBack(CScene& d) { d.FollowShipOrStation(); }
    static void FlyBackAndEnd(CScene& d)
    {
        d.FollowShipOrStation();
        d.EndChat();
    }

    // The sets, each run where its chats play (ChatTriggers.cpp), their triggers and
    // chats in SFlight.
    struct SFlight;
    static const SSet MENU;
    static const SSet BOSS_NODE;
    static const SSet ALIEN_NODE;
    static const SSet BOSS;
    static const SSet ENCOUNTER;
    static const SSet PRIZE;
    // The last zone's events in place of the boss node's chat (DirectorZone4.cpp).
    static const SSet ZONE4;
    // The zone map's and the research screen's chat boxes (FrontEndChats.cpp).
    struct SFrontEnd;
    static const SSet FRONT_END;
    // Zone 0's ambush at its second alien node (DirectorAmbush.cpp).
    static const SRow AMBUSH[];
    static const SScript<CScene> AMBUSH_SCRIPT;

    // How a chat plays (ChatScripts.cpp): its page over the stopped world (plain); the
    // same after a real-time wait (timed); a camera chat that flies the view to what it
    // talks about first, a mothership's waiting while the mothership warps; a drive
    // chat that plays its drive section after the page and raises the gems.
    static const SRow TIMED[];
    static const SRow DRIVE[];
    static const SRow CAMERA[];
    static const SRow MOTHERSHIP_CAMERA[];
    static const SScript<CScene> PLAIN_SCRIPT;
    static const SScript<CScene> TIMED_SCRIPT;
    static const SScript<CScene> DRIVE_SCRIPT;
    static const SScript<CScene> CAMERA_SCRIPT;
    static const SScript<CScene> MOTHERSHIP_SCRIPT;
};
