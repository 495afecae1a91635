#pragma once
// The sequence director: it plays the game's full-screen and backdrop sequences
// (CSequencePlayer), keeps the feature gates that say what is live (CDirectorGates)
// and the chats' flags (SChatFlags), runs the tutorial step by step and the last
// zone's events as scripts of rows (DirectorScript.h), runs the campaign's chats (rows
// too) as play raises their triggers, and keeps its progress in a block of every save
// (DirectorBlock.h).
//
// It answers the world and the ships (CDirectorLink) and the game flow and its
// screens (CDirectorFlowLink); start-up installs it on both.
//
// Times: sequences are skipped and some chats wait by real time (GetScreenTime);
// every other wait is by the game clock.

#include "frontend/director/ChatFlags.h"
#include "frontend/director/DirectorGates.h"
#include "frontend/director/DirectorInput.h"
#include "frontend/director/DirectorPages.h"
#include "frontend/director/DirectorScript.h"
#include "frontend/director/SequencePlayer.h"
#include "frontend/flow/DirectorFlowLink.h"
#include "world/links/DirectorLink.h"

#include <cstdint>
#include <vector>

class CGame;
class CGameFlow;
class CGameObject;
class CStationFlowLink;

class CSequenceDirector : public CDirectorLink, public CDirectorFlowLink
{
public:
    // The hint line starts clear of the HUD's zone panel in the bottom left corner.
    static constexpr float HINT_X = 100.0f;
    static constexpr float HINT_Y = 455.0f;
    static constexpr uint32_t CHAT_SPACING_MS = 3000; // game time
    static constexpr int FIRST_INGAME_PAGE = 21;
    static constexpr int LAST_INGAME_PAGE = 64;
    static constexpr int TUTORIAL_PAGE_COUNT = 12;
    static constexpr int FIRST_BOX_CHAT = 70;
    static constexpr int LAST_BOX_CHAT = 80;

    // The bosses' own chats (zones 0 to 4) and the chat of the station's strike on the
    // last zone's queen fighter, the only one she may die under.
    static constexpr int BOSS_CHAT_FIRST = 44;
    static constexpr int QUEEN_STRIKE_CHAT = 54;

    CSequenceDirector(CGame& game, CGameFlow& flow, CDirectorPages& pages = GetGamePages());
    ~CSequenceDirector() override;
    CSequenceDirector(const CSequenceDirector&) = delete;
    CSequenceDirector& operator=(const CSequenceDirector&) = delete;

    // Installs itself on the game and the game flow; Uninstall puts the bases back.
    void Install();
    void Uninstall();

    // ---- sequences ----------------------------------------------------------------
    bool PlaySequence(int index, bool shiftKeys, int startFrame) override;
    void StopSequence() override { m_player.Stop(); }
    bool IsSequencePlaying() const override { return m_player.IsPlaying(); }
    int GetSequenceFrame() const override { return m_player.GetFrame(); }
    int GetSequenceIndex() const { return m_player.GetIndex(); }
    bool IsStillPicture() const { return m_player.IsStill(); }
    bool IsCoveringSequencePlaying() const override { return m_player.IsCovering(); }

    // ---- the frame ------------------------------------------------------------------
    void Update() override;
    void Draw() override;
    void DrawHintLine() override;
    // The hint line's text id of the moment, 0 for none.
    uint32_t GetHintText() const;

    // ---- gates and flags --------------------------------------------------------------
    bool IsGateOpen(int gate) const override { return m_gates.IsOpen(gate); }
    void SetGate(int gate, bool open) { m_gates.Set(gate, open); }
    void OpenGate(int gate) override { m_gates.Set(gate, true); }
    void RaiseFlag(int group, int flag) override { m_flags.Set(group, flag, true); }
    void ClearFlag(int group, int flag) override { m_flags.Set(group, flag, false); }
    bool GetFlag(int group, int flag) const { return m_flags.Get(group, flag); }
    bool IsFlagRaised(int group, int flag) const override { return m_flags.Get(group, flag); }
    void SetFlag(int group, int flag, bool value) { m_flags.Set(group, flag, value); }
    int32_t GetLastZone(int which) const; // 0: chat 28, 1: chat 60, 2: zone arrival

    // ---- progress -------------------------------------------------------------------
    int GetProgressStage() const override { return m_stage; }
    void SetProgressStage(int stage) override { m_stage = stage; }
    int GetTutorialStep() const override { return m_step; }
    void SetTutorialStep(int step) override;
    int GetSubState() const { return m_sub; }
    void ResetForNewGame() override;
    void ClearTutorialState() override { ClearScratch(); }
    void ClearAll() override;
    void SetBossGoFlags() override;
    bool HasChatPage() const override { return m_chatPage >= 0; }
    bool IsBoxWaiting() const override { return m_boxChat >= 0; }
    void StartChatPage(int page) override;
    int GetChatPage() const { return m_chatPage; }
    // The tutorial page on show (0 to 11), or -1.
    int GetTutorialPageOnShow() const;
    // The story's rules as the world reads them (DirectorRules.cpp).
    bool IsRuleInForce(int rule) const override;
    bool IsBossChatOnShow(int boss) const override;

    // ---- the save block ---------------------------------------------------------------
    void WriteState(std::vector<uint8_t>& out) const override;
    bool ReadState(const uint8_t* data, size_t size) override;

    // ---- chat pages -------------------------------------------------------------------
    // Loads the tutorial's and the chats' page files, noting each chat's handle (a
    // page that does not load leaves its chat out).
    void PreloadChatPages();
    int GetPageHandle(int chat) const;

    // ---- the world's side -----------------------------------------------------------------
    bool IsScriptedHitArmed() const override;
    void OnScriptedHit() override { m_queenEvent = true; }
    void OnEquipmentPodCollected(bool found) override;
    void ClearPodHint() override { m_podHint = false; }
    bool LetsHudDraw() const override { return !IsCoveringSequencePlaying(); }
    bool IsQueenFrozen() const override { return m_queenFrozen; }
    uint32_t GetQueenFreezeEnd() const override { return m_queenFreezeEnd; }
    void FreezeQueen(uint32_t until) override;
    // The last zone's boss hands over the queen fighter it left.
    void SetQueenHandle(int32_t handle) override { m_queen = handle; }
    void OnStationStrikeDone() override { m_strikeDone = true; }
    int32_t GetQueenHandle() const { return m_queen; }
    bool IsStationSequencePlaying() const override { return m_player.GetIndex() == SEQUENCE_LAST_DRIVE; }

private:
    // The scripts of the tutorial and the last zone, and what they share, are tables
    // of rows over the director (DirectorScript.h).
    friend struct SSceneRows;
    friend struct STutorialSteps;
    friend struct SZone4Events;
    friend struct SChatRows;

    // flags
    void ResetGroups();
    void ResetZone4();
    void ClearScratch();
    void NoteZoneChange();
    // chats (their scripts and triggers are rows of tables, ChatRows.h)
    void RunCampaignChats();
    // A zone-map or research box whose screen has gone (a flight pulled the pilot away
    // while it was open) closes unread, to show again on that screen later.
    void DropFrontEndBox();
    // One frame of a set of chats, the chat on (if any) its own or another's.
    void RunChatSet(const SScriptSet<CSequenceDirector>& set);
    void StartChat(int chat, int32_t watched);
    void EndChat();
    bool ShowChatPage(int chat);
    bool ShowTutorialPage(int page);
    // True once the page last shown has been read (or could not show).
    bool IsPageDone() const;
    bool IsCameraArrived();
    void FollowShipOrStation();
    // tutorial (its steps are rows of a table, DirectorTutorial.cpp)
    void RunTutorial();
    uint32_t GetTutorialHint() const;
    // To another step: NextStep starts it afresh, GoToStep keeps the page or box the
    // step before left showing for the new one to wait on.
    void NextStep(int step);
    void GoToStep(int step);
    bool ShowBox(const char* file);
    // True once the box on show has its OK (it then closes), or none shows.
    bool IsBoxDone();
    // A box with the GUI's keys on; a box in place of the hint line.
    void OpenBox(const char* file);
    void ShowBoxOverHint(const char* file);
    // One screen gives way to another for the next step, the GUI's keys off.
    void ChangeScreen(int from, int to, int nextStep);
    CGameObject* GetObject(int32_t handle) const;
    CGameObject* GetStation() const;
    CGameObject* GetPlayerShip() const;
    // A station made for a sequence: the camera pans to it, it comes with 30% of its
    // hull, and the HUD shows it with its gauges.
    void ShowArrivingStation(CGameObject* station);
    int32_t CargoWorth() const;
    bool StationHoldsShip() const;
    // The station's side of the station object, or null without one.
    CStationFlowLink* GetStationLink() const;
    // The ship leaves the station that held it through a port at once, the camera on
    // it (panning, or at once as the station sets it).
    void SendShipOut(CStationFlowLink& station, bool pan);
    // Every port of the station open, or closed (true without a station).
    bool AreStationPortsOpen() const;
    bool AreStationPortsClosed() const;
    void FlushControls() { FlushDirectorControls(m_game); }
    void GateCurrentScreen() { GateDirectorScreen(m_flow); }
    uint32_t Now() const;

    CGame& m_game;
    CGameFlow& m_flow;
    CDirectorPages& m_pages;
    bool m_installed = false;

    int m_stage = STAGE_NONE;
    int m_step = -1;
    int m_chatPage = -1;
    SChatFlags m_flags;
    CDirectorGates m_gates;
    // The front-end box on show: its chat number, its screen, the arrival zone before it.
    int m_boxChat = -1;
    int m_boxScreen = -1;
    int32_t m_boxArrivalZone = -1;

    // The last zone's events.
    int32_t m_queen = -1;
    uint32_t m_queenFreezeEnd = 0;
    bool m_queenFrozen = false;
    bool m_queenEvent = false;
    bool m_chat53 = false;
    bool m_chat54 = false;
    bool m_chat55 = false;
    bool m_strikeDone = false;

    // The step scratch.
    int m_sub = 0;
    int32_t m_chatParam = 0;
    int32_t m_watched = -1;
    uint32_t m_wait = 0;
    uint32_t m_wait2 = 0;
    uint32_t m_inputWait = 0;
    bool m_inputMarks[5] = {};
    int m_pageShown = -1; // the handle of the page last shown, -1 none
    bool m_pageFailed = false;
    bool m_boxOpen = false;

    bool m_podHint = false;

    CSequencePlayer m_player;
    int m_notedZone = -1;
    uint32_t m_nextChatTime = 0;
    bool m_pagesLoaded = false;
    bool m_hintLine = false;
    // Chat page number (0..11 the tutorial's, 21..64 the chats') to page handle.
    int m_tutorialHandles[TUTORIAL_PAGE_COUNT];
    int m_chatHandles[LAST_INGAME_PAGE + 1];
};
