// The director: what it answers the world and the game flow, its frame, its progress
// and its save block. Its parts: the sequences (SequencePlayer.h), the gates
// (DirectorGates.h), the chats' flags (ChatFlags.h); its scripts: the tutorial
// (DirectorTutorial.cpp), the last zone's events (DirectorZone4.cpp) and the chats
// (DirectorChats.cpp, their rows in ChatRows.h).

#include "frontend/director/SequenceDirector.h"

#include "frontend/flow/GameFlow.h"
#include "frontend/layouts/ScreenLayout.h"
#include "presentation/fonts/Font.h"
#include "presentation/gui/GuiManager.h"
#include "ships/StationFlowLink.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/warp/WarpEffects.h"

#include <cstdio>

namespace
{
constexpr float STATION_HEALTH_SHARE = 0.3f;
} // namespace

CSequenceDirector::CSequenceDirector(CGame& game, CGameFlow& flow, CDirectorPages& pages)
    : m_game(game), m_flow(flow), m_pages(pages), m_player(game, flow, m_gates)
{
    for (int& handle : m_tutorialHandles)
        handle = -1;
    for (int& handle : m_chatHandles)
        handle = -1;
    ResetGroups();
    ResetZone4();
    ClearScratch();
}

CSequenceDirector::~CSequenceDirector()
{
    Uninstall();
    m_pages.CloseChatBox();
}

void CSequenceDirector::Install()
{
    m_game.SetDirector(this);
    m_flow.SetDirector(this);
    m_installed = true;
}

void CSequenceDirector::Uninstall()
{
    if (!m_installed)
        return;
    m_game.SetDirector(nullptr);
    m_flow.SetDirector(nullptr);
    m_installed = false;
}

uint32_t CSequenceDirector::Now() const
{
    return m_game.GetTime();
}

// ---- sequences ---------------------------------------------------------------------

bool CSequenceDirector::PlaySequence(int index, bool shiftKeys, int startFrame)
{
    return m_player.Play(index, shiftKeys, startFrame);
}

// ---- the frame -----------------------------------------------------------------------

void CSequenceDirector::Update()
{
    m_player.Update();
    // The pod's hint belongs to the flight that took the pod in.
    if (m_flow.GetMode() == GAME_MODE_FRONT_END)
        m_podHint = false;
    const SRunState& run = m_game.GetRun();
    if (run.quickShip || run.survival)
        return;
    NoteZoneChange();
    // A run that ended released the pages (ClearAll); the next one loads them again.
    if (!m_pagesLoaded && (m_stage == STAGE_TUTORIAL || m_stage == STAGE_CAMPAIGN))
        PreloadChatPages();
    if (m_stage == STAGE_TUTORIAL)
        RunTutorial();
    else if (m_stage == STAGE_CAMPAIGN)
        RunCampaignChats();
}

void CSequenceDirector::Draw()
{
    m_player.Draw();
}

void CSequenceDirector::NoteZoneChange()
{
    const int zone = m_game.GetZones().GetZoneIndex();
    if (zone == m_notedZone)
        return;
    m_notedZone = zone;
    m_flags.ClearZoneFlags();
}

// ---- gates and flags -------------------------------------------------------------------

int32_t CSequenceDirector::GetLastZone(int which) const
{
    return which == 0 ? m_flags.lastZone28 : which == 1 ? m_flags.lastZone60 : m_flags.lastArrivalZone;
}

void CSequenceDirector::ResetGroups()
{
    m_flags = SChatFlags();
    m_gates.ResetFeatures();
}

void CSequenceDirector::ResetZone4()
{
    m_queen = -1;
    m_queenFreezeEnd = 0;
    m_queenFrozen = false;
    m_queenEvent = false;
    m_chat53 = false;
    m_chat54 = false;
    m_chat55 = false;
    m_strikeDone = false;
}

void CSequenceDirector::ClearScratch()
{
    m_sub = 0;
    m_chatParam = 0;
    m_watched = -1;
    m_wait = 0;
    m_wait2 = 0;
    m_inputWait = 0;
    for (bool& mark : m_inputMarks)
        mark = false;
    m_pageShown = -1;
    m_pageFailed = false;
    m_boxOpen = false;
}

// ---- progress ------------------------------------------------------------------------------

void CSequenceDirector::SetTutorialStep(int step)
{
    m_step = step;
    ClearScratch();
}

void CSequenceDirector::ResetForNewGame()
{
    m_stage = STAGE_NONE;
    m_step = -1;
    m_chatPage = -1;
    m_pages.CloseChatBox();
    ResetGroups();
    ResetZone4();
    ClearScratch();
    m_hintLine = false;
    m_podHint = false;
    m_player.ResetSkipTime();
    m_nextChatTime = 0;
    m_notedZone = -1;
}

void CSequenceDirector::ClearAll()
{
    m_pages.CloseChatBox();
    m_pages.ReleasePages();
    for (int& handle : m_tutorialHandles)
        handle = -1;
    for (int& handle : m_chatHandles)
        handle = -1;
    m_pagesLoaded = false;
    m_stage = STAGE_NONE;
    m_chatPage = -1;
    m_hintLine = false;
}

void CSequenceDirector::SetBossGoFlags()
{
    for (int flag = BOSS_GO; flag < BOSS_GO + 5; ++flag)
        m_flags.boss[flag] = true;
}

void CSequenceDirector::StartChatPage(int page)
{
    if (m_chatPage >= 0)
        return;
    m_chatPage = page;
    m_sub = 0;
    m_pageShown = -1;
}

// ---- the world's side -----------------------------------------------------------------------

// The queen's freeze arms the scripted hit; the hit itself is the queen's event.
bool CSequenceDirector::IsScriptedHitArmed() const
{
    return m_queenFrozen;
}

void CSequenceDirector::OnEquipmentPodCollected(bool found)
{
    m_podHint = true;
    if (found)
        m_gates.Set(GATE_CARGO_CHAT, true);
}

void CSequenceDirector::FreezeQueen(uint32_t until)
{
    m_queenFrozen = true;
    m_queenFreezeEnd = until;
}

// ---- the save block ----------------------------------------------------------------------

void CSequenceDirector::WriteState(std::vector<uint8_t>& out) const
{
    SDirectorBlock block;
    block.stage = m_stage;
    block.step = m_step;
    block.chatPage = m_chatPage;
    m_flags.WriteTo(block);
    block.strikeDone = m_strikeDone ? 1 : 0;
    WriteDirectorBlock(block, out);
}

bool CSequenceDirector::ReadState(const uint8_t* data, size_t size)
{
    SDirectorBlock block;
    if (!ReadDirectorBlock(data, size, block))
        return false;
    ResetGroups();
    ResetZone4();
    ClearScratch();
    m_pages.CloseChatBox();
    // A stage the game does not know is the campaign's, as is 0.
    m_stage = block.stage == STAGE_TUTORIAL || block.stage == STAGE_CAMPAIGN_OVER ? block.stage : STAGE_CAMPAIGN;
    // The running tutorial step and chat cannot resume.
    m_step = -1;
    m_chatPage = -1;
    m_flags.ReadFrom(block);
    // The rest of the last zone's events start afresh; a spent strike stays spent.
    m_strikeDone = block.strikeDone != 0;
    m_hintLine = false;
    return true;
}

// ---- chat pages ------------------------------------------------------------------------------

void CSequenceDirector::PreloadChatPages()
{
    char file[64];
    for (int page = 0; page < TUTORIAL_PAGE_COUNT; ++page)
    {
        std::snprintf(file, sizeof(file), "data\\chat\\tutorial%i.txt", page);
        m_tutorialHandles[page] = m_pages.LoadPage(file);
    }
    for (int chat = FIRST_INGAME_PAGE; chat <= LAST_INGAME_PAGE; ++chat)
    {
        std::snprintf(file, sizeof(file), "data\\chat\\ingame%i.txt", chat);
        m_chatHandles[chat] = m_pages.LoadPage(file);
    }
    m_pagesLoaded = true;
}

int CSequenceDirector::GetPageHandle(int chat) const
{
    return chat >= FIRST_INGAME_PAGE && chat <= LAST_INGAME_PAGE ? m_chatHandles[chat] : -1;
}

// ---- helpers ------------------------------------------------------------------------------------

CGameObject* CSequenceDirector::GetObject(int32_t handle) const
{
    CWorld* world = m_game.GetWorld();
    return world && handle != -1 ? world->GetObject(handle) : nullptr;
}

CGameObject* CSequenceDirector::GetStation() const
{
    return GetObject(m_game.GetStationHandle());
}

CGameObject* CSequenceDirector::GetPlayerShip() const
{
    return GetObject(m_game.GetPlayerShipHandle());
}

void CSequenceDirector::ShowArrivingStation(CGameObject* station)
{
    if (station)
    {
        // It warps in with every engine flame lit; its arrival puts them out.
        if (CWarpingStation* warping = dynamic_cast<CWarpingStation*>(station))
            warping->SetWarpEngineFlames(true);
        m_game.GetCamera().Follow(station->GetHandle(), true);
        if (CStationFlowLink* link = GetStationFlow(station))
            link->SetHull(static_cast<int32_t>(STATION_HEALTH_SHARE * static_cast<float>(link->GetFullHull())));
    }
    m_game.GetHud().Show(true);
    m_gates.Set(GATE_STATION_GAUGES, true);
}

// ---- the hint line ------------------------------------------------------------------------------

uint32_t CSequenceDirector::GetHintText() const
{
    // Out of play means a flight without a ship to steer (the ship warping with the
    // station); the front end that such a warp leads to has its own hints.
    if (m_game.GetRun().shipOutOfPlay && m_flow.GetMode() == GAME_MODE_FLIGHT)
        return m_podHint ? 0xa1000005u : 0u;
    // A tutorial left for the main menu keeps its step (a new game resets it), but its
    // hint has nothing left to point at.
    if (m_stage != STAGE_TUTORIAL || !m_hintLine || !m_flow.IsRunActive())
        return 0;
    return GetTutorialHint();
}

int CSequenceDirector::GetTutorialPageOnShow() const
{
    for (int page = 0; page < TUTORIAL_PAGE_COUNT; ++page)
        if (m_tutorialHandles[page] >= 0 && m_pages.IsPageShowing(m_tutorialHandles[page]))
            return page;
    return -1;
}

void CSequenceDirector::DrawHintLine()
{
    const uint32_t id = GetHintText();
    if (!id || !g_gui)
        return;
    const std::u16string text = LookUpText(id);
    g_gui->GetFontOrSystem(0).DrawDataTextWide(HINT_X, HINT_Y, 0.0f, text.c_str(), 0xFFFFFFFFu);
}
