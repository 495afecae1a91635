// The campaign's chats: where they play and what they share. Each place of play has
// its set of chats (ChatRows.h): the scripts they play and the triggers that start
// one, the first ready one; a set holds still while another's chat is on. Never two
// chats within 3000 ms of game time.

#include "core/Console.h"
#include "core/MetRecord.h"
#include "frontend/director/ChatRows.h"
#include "frontend/flow/GameFlow.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"

// ---- what the chats share ------------------------------------------------------------------

bool CSequenceDirector::ShowChatPage(int chat)
{
    const int handle = GetPageHandle(chat);
    m_pageShown = handle;
    m_pageFailed = handle < 0 || !m_pages.ShowPage(handle);
    if (m_pageFailed && g_console)
        g_console->Printf("Chat page %i cannot show; it counts as read", chat);
    if (!m_pageFailed)
        NoteMetNumbered("chat.", chat);
    return !m_pageFailed;
}

bool CSequenceDirector::IsPageDone() const
{
    return m_pageFailed || !m_pages.IsPageShowing(m_pageShown);
}

bool CSequenceDirector::IsCameraArrived()
{
    return !m_game.GetCamera().IsSnapping();
}

void CSequenceDirector::FollowShipOrStation()
{
    const int32_t ship = m_game.GetPlayerShipHandle();
    m_game.GetCamera().Follow(GetObject(ship) ? ship : m_game.GetStationHandle(), true);
}

void CSequenceDirector::StartChat(int chat, int32_t watched)
{
    m_chatPage = chat;
    m_sub = 0; // its script's first row
    m_watched = watched;
    m_pageShown = -1;
    m_pageFailed = false;
}

void CSequenceDirector::EndChat()
{
    m_chatPage = -1;
    m_sub = 0; // its script's first row
    m_watched = -1;
    m_gates.Set(GATE_WORLD_UPDATE, true);
    m_nextChatTime = Now() + CHAT_SPACING_MS;
}

// ---- where they play ------------------------------------------------------------------------

void CSequenceDirector::RunChatSet(const SScriptSet<CSequenceDirector>& set)
{
    RunScriptSet(set, *this, m_chatPage, m_sub);
}

void CSequenceDirector::RunCampaignChats()
{
    if (m_chatPage < 0 && !HasTimeCome(Now(), m_nextChatTime))
        return;
    const EGameMode mode = m_flow.GetMode();
    if (m_chatPage >= FIRST_BOX_CHAT && (mode != GAME_MODE_FRONT_END || m_flow.GetScreenId() != m_boxScreen))
        DropFrontEndBox();
    if (mode == GAME_MODE_FRONT_END)
    {
        if (m_flow.GetScreenId() == SCREEN_ZONE_MAP || m_flow.GetScreenId() == SCREEN_RESEARCH)
            RunChatSet(SChatRows::FRONT_END);
        return;
    }
    if (mode == GAME_MODE_IN_GAME_MENU)
    {
        // A flight chat does not go on under the menu.
        if (m_chatPage >= 0 && m_chatPage != CHAT_MENU && m_chatPage < FIRST_BOX_CHAT)
            EndChat();
        RunChatSet(SChatRows::MENU);
        return;
    }
    // A front-end chat box does not outlive the front end: the flight's screens closed
    // its window, and its page would hold every chat of the flight back.
    if (m_chatPage >= FIRST_BOX_CHAT)
    {
        m_pages.CloseChatBox();
        EndChat();
    }
    const int zone = m_game.GetZones().GetZoneIndex();
    RunChatSet(zone == ZONE_LAST ? SChatRows::ZONE4 : SChatRows::BOSS_NODE);
    CGameObject* station = GetStation();
    if (!station || station->GetInfo().warpState != WARP_NONE)
        return;
    CZoneManager* zones = m_game.GetZoneManager();
    const CZoneDefinition* definition = zones ? zones->GetCurrentZone() : nullptr;
    const int32_t node = zones ? zones->GetCurrentNodeIndex() : -1;
    const bool alienNode =
        definition && (node == definition->m_map.alienNode1 || (zone == 0 && node == definition->m_map.alienNode2));
    if (alienNode)
    {
        RunFirstReadyRow(SChatRows::AMBUSH_SCRIPT, *this);
        RunChatSet(SChatRows::ALIEN_NODE);
    }
    else
    {
        RunChatSet(SChatRows::BOSS);
        RunChatSet(SChatRows::ENCOUNTER);
        RunChatSet(SChatRows::PRIZE);
    }
}

void CSequenceDirector::DropFrontEndBox()
{
    m_pages.CloseChatBox();
    if (m_boxChat >= 0 && m_boxChat < 10)
        m_flags.frontEnd[m_boxChat * 2 + 1] = false;
    else if (m_boxChat >= 10)
        m_flags.lastArrivalZone = m_boxArrivalZone;
    m_boxChat = -1;
    m_chatPage = -1;
}
