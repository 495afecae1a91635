// The front end's chats: boxes on the zone map (front-end chats 5 to 9, and the
// arrival in a new zone, 10 in zone 0 and 11 later) and on the research screen
// (chats 0 to 4), each shown once its trigger is raised, the first raised in
// number order. A box waits for its OK; on the zone map no box opens while the
// galaxy map jumps.

#include "core/MetRecord.h"
#include "frontend/director/ChatRows.h"
#include "frontend/flow/GameFlow.h"
#include "world/game/Game.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/GalaxyMapRules.h"
#include "world/zones/ZoneManager.h"

#include <cstdio>

namespace
{
constexpr int BOXES_PER_SCREEN = 5;
constexpr int FIRST_ZONE_MAP_BOX = 5;
constexpr int ARRIVAL_BOX_ZONE0 = 10;
constexpr int ARRIVAL_BOX = 11;
} // namespace

struct SChatRows::SFrontEnd
{
    using CScene = CSequenceDirector;
    using SRow = SScriptRow<CScene>;

    static const SRow BOX[];
    static const SRow TRIGGERS[];
    static const SNumberedScript<CScene> CHATS[];

    static bool IsResearchScreen(CScene& d) { return d.m_flow.GetScreenId() == SCREEN_RESEARCH; }
    // The zone map waits while the galaxy map jumps.
    static bool IsMapJumping(CScene& d)
    {
        CZoneManager* zones = d.m_game.GetZoneManager();
        return !IsResearchScreen(d) && zones && zones->GetGalaxyMap().GetJumpState() == MAP_JUMPING;
    }
    // The screen's first raised box not yet shown, or -1.
    static int FindRaisedBox(CScene& d)
    {
        const int first = IsResearchScreen(d) ? 0 : FIRST_ZONE_MAP_BOX;
        for (int box = first; box < first + BOXES_PER_SCREEN; ++box)
            if (d.m_flags.frontEnd[box * 2] && !d.m_flags.frontEnd[box * 2 + 1])
                return box;
        return -1;
    }
    // Box `number` on the screen: its chat page is 70 up, 80 for both arrival boxes. A
    // box that cannot show counts as acknowledged: it closes on the next frame.
    static void OpenBox(CScene& d, int number)
    {
        d.m_boxChat = number;
        d.m_boxScreen = IsResearchScreen(d) ? SCREEN_RESEARCH : SCREEN_ZONE_MAP;
        char file[32];
        std::snprintf(file, sizeof(file), "feIngame%i.txt", number);
        d.m_chatPage =
            number < ARRIVAL_BOX_ZONE0 ? CSequenceDirector::FIRST_BOX_CHAT + number : CSequenceDirector::LAST_BOX_CHAT;
        d.m_sub = 0;
        if (d.m_pages.ShowChatBox(file))
            NoteMetNumbered("box.", number);
    }
};

const SChatRows::SRow SChatRows::SFrontEnd::BOX[] = {
    {[](CScene& d) { return d.m_pages.IsChatBoxAcknowledged(); },
     [](CScene& d) {
         d.m_pages.CloseChatBox();
         d.FlushControls();
         d.GateCurrentScreen();
         d.m_boxChat = -1;
         d.m_chatPage = -1;
         d.m_nextChatTime = d.Now() + CSequenceDirector::CHAT_SPACING_MS;
     },
     SCRIPT_MOVES},
};

const SChatRows::SRow SChatRows::SFrontEnd::TRIGGERS[] = {
    {[](CScene& d) { return !IsMapJumping(d) && FindRaisedBox(d) >= 0; },
     [](CScene& d) {
         const int box = FindRaisedBox(d);
         d.m_flags.frontEnd[box * 2 + 1] = true;
         OpenBox(d, box);
     }},
    // On the zone map, the arrival in a zone above the last that had its box, once the
    // zone's first alien node has shown.
    {[](CScene& d) {
         const int zone = d.m_game.GetZones().GetZoneIndex();
         return !IsResearchScreen(d) && !IsMapJumping(d) && zone > d.m_flags.lastArrivalZone &&
                d.m_game.GetZones().GetZoneFlag(ZONE_FLAG_ALIEN_NODE_1_SHOWN);
     },
     [](CScene& d) {
         const int zone = d.m_game.GetZones().GetZoneIndex();
         d.m_boxArrivalZone = d.m_flags.lastArrivalZone;
         d.m_flags.lastArrivalZone = zone;
         OpenBox(d, zone == 0 ? ARRIVAL_BOX_ZONE0 : ARRIVAL_BOX);
     }},
};

const SNumberedScript<CSequenceDirector> SChatRows::SFrontEnd::CHATS[] = {
    {CSequenceDirector::FIRST_BOX_CHAT, CSequenceDirector::LAST_BOX_CHAT, MakeScript(BOX)},
};

const SChatRows::SSet SChatRows::FRONT_END = MakeScriptSet(SFrontEnd::CHATS, MakeScript(SFrontEnd::TRIGGERS));
