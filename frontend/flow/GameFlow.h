#pragma once
// The shell of the game: whether the player flies (mode 0), is in the front end (1)
// or in the in-game menu over a paused flight (2); the table of front-end screens and
// which one is current; the way into and out of flight (starting and ending levels
// through the game); the placement of the player's ship or the station when flight
// begins; the watches for the loss of the ship or the station; the exit warning with
// its quotes; and the shell's own texts. The screen table (ScreenTable.h), the exit
// warning (ExitWarning.h) and the watches of flight (FlightWatch.h) are classes of
// their own that the flow owns and hands that work to.
//
// The application makes it after the game and installs it on the game (the game's
// game-flow link); the frame then calls Update after the GUI and Draw last. Requests
// made during a frame (to the front end, to flight, to the main menu) take effect in
// the next Update.
//
// It reaches the sequence director (DirectorFlowLink.h), the campaign with the pilot
// record, saves and hall of fame (CampaignFlowLink.h), the zones, HUD and text pages
// (the game's links) and the station (StationFlowLink.h) through their links.

#include "core/Vector2D.h"
#include "frontend/clock/ScreenTime.h"
#include "frontend/flow/CampaignFlowLink.h"
#include "frontend/flow/DirectorFlowLink.h"
#include "frontend/flow/ExitWarning.h"
#include "frontend/flow/FlightWatch.h"
#include "frontend/flow/KeptFilesNotice.h"
#include "frontend/flow/ScreenIds.h"
#include "frontend/flow/ScreenTable.h"
#include "frontend/flow/SurvivalRules.h"
#include "presentation/hud/HudBar.h"
#include "world/effects/SoundEffect.h"
#include "world/links/GameFlowLink.h"

#include <cstdint>
#include <memory>
#include <string>

class CFlowScreen;
class COptions;
class CShipConstructGrid;
class CSaveGames;
// The GUI's pointer shown (show count 1) or hidden (0).
void SetPointerShown(bool shown);
// The keys typed but not yet taken are dropped.
void ClearKeyRing();
// "%s %02i:%02i:%02i": a label's text and a time in ms as hours, minutes and seconds,
// in the GUI's font 0.
void DrawRunTime(uint32_t labelId, uint32_t ms, float x, float y);
class CGame;
class CGameObject;

// Why the dead screen shows.
enum EDeathCause : int
{
    DEATH_STATION_LOST = 0,
    DEATH_SHIP_LOST = 1,
};

class CGameFlow : public CGameFlowLink
{
public:
    // Makes the screen object of an id (null for ids without one).
    using ScreenFactory = CScreenTable::ScreenFactory;

    static constexpr uint32_t ESCAPE_DEBOUNCE_MS = 250; // real time
    static constexpr int QUICK_SHIP_GOAL_KILLS = 10;
    static constexpr float SHIP_SPAWN_CLEARANCE = 128.0f;

    // Mode 0, no screen, the first frame still to come. The screens are made by
    // CreateScreens.
    explicit CGameFlow(CGame& game);
    ~CGameFlow() override;
    CGameFlow(const CGameFlow&) = delete;
    CGameFlow& operator=(const CGameFlow&) = delete;

    // ---- links ----------------------------------------------------------------
    void SetDirector(CDirectorFlowLink* director) { m_director = director; }
    void SetCampaign(CCampaignFlowLink* campaign) { m_campaign = campaign; }
    CDirectorFlowLink& GetDirector() const;
    CCampaignFlowLink& GetCampaign() const;
    CGame& GetGame() const { return m_game; }
    // Before CreateScreens: the game's own screens (MakeStandardScreen), or the tests'
    // own; without a factory the flow makes no screens.
    void SetScreenFactory(ScreenFactory factory) { m_screens.SetFactory(factory); }

    // The player's options: display, sound, key map and music. Made with the flow
    // (which gives the key map to the game's controls); the key map is saved when the
    // flow goes.
    COptions& GetOptions() const { return *m_options; }

    // ---- screens ----------------------------------------------------------------
    // Screen 1, the front-end screens, then the ship-construction grid.
    void CreateScreens() { m_screens.CreateAll(); }
    // Screens 3, 2 and 4 to 16 made afresh, each loading its layout.
    void LoadFrontEndScreens() { m_screens.LoadFrontEnd(); }
    // During flight only the in-game menu exists: every other screen goes.
    void LoadFlightScreens() { m_screens.LoadFlight(); }
    // Stops a playing sequence, empties the key ring, hides the current screen, makes
    // the id current and shows it. False (and nothing changes) for an id without a
    // screen object.
    bool SetScreen(int id);
    int GetCurrentScreenId() const { return m_screens.GetCurrentId(); }
    CFlowScreen* GetScreen(int id) const { return m_screens.Get(id); }
    CFlowScreen* GetCurrentScreen() const { return m_screens.GetCurrent(); }
    // The ship-construction grid, made by CreateScreens for the whole run (null before).
    CShipConstructGrid* GetConstructGrid() const { return m_screens.GetConstructGrid(); }

    // ---- modes ------------------------------------------------------------------
    EGameMode GetMode() const override { return m_mode; }
    // A request by the current mode: from flight, 2 opens the in-game menu and 1 asks
    // for the front end; from the front end, 0 asks for flight; from the in-game
    // menu, 0 returns to flight and 1 asks for the front end.
    void SetMode(EGameMode request);

    // ---- the frame --------------------------------------------------------------
    void Update() override;
    // The music of the mode: the front end's, a boss node's or the game's.
    void UpdateMusic() override;
    void DrawFrontEnd() override;
    void Draw() override;
    void PlaceWarningQuotes() override { m_exitWarning.PlaceQuotes(); }
    // The program ends after this frame (the exit warning's and the exit popup's quit).
    void RequestQuit() { m_quit = true; }
    bool IsQuitRequested() const override { return m_quit; }
    int GetScreenId() const override { return m_screens.GetCurrentId(); }

    // ---- runs -------------------------------------------------------------------
    // A new game: a running level ends first when a run was active; the director's
    // played flags and the ship-configuration file name are reset, zone 0 is made
    // current, the level starts and the zone's node state is made. False when the
    // level cannot start.
    bool StartNewGame();
    // Before a saved game is read: the running level ends, the zones and the campaign
    // go back to their start and no run is active.
    void EndRunForLoad();
    // A loaded game goes on: the level of the loaded zone starts and the run is
    // active again.
    bool StartLoadedRun();
    // The six save slots.
    CSaveGames& GetSaves() { return *m_saves; }
    bool IsRunActive() const { return m_runActive; }
    void SetRunActive(bool active) { m_runActive = active; }
    // A run ends (left for the main menu, or over on the dead screen): the level ends,
    // the zone state is reset, the director's chats, pages and stage are cleared and no
    // run is active.
    void CloseRun();
    // From the front end: the run closes and the main menu shows.
    void LeaveRunForMainMenu();
    // From flight: the front end is asked for, and the run closes into the main menu.
    void LeaveFlightForMainMenu();
    // The front end is loaded and the dead screen shows.
    void ShowDeadScreen(EDeathCause cause);
    EDeathCause GetDeathCause() const { return m_deathCause; }
    // How long the quick-action or survival run that ended lasted (game ms).
    uint32_t GetRunTime() const { return m_runTime; }
    // Whether the run that ended in this flight was given its time for the records
    // (a quick-action or survival run ended by the loss of its ship).
    bool IsRunTimeRecorded() const { return m_watch.IsRunTimeRecorded(); }
    void SetRunTime(uint32_t ms) { m_runTime = ms; }

    // Set by the main menu's direct level start: the station comes at (500, 3500),
    // the node's asteroids are not placed, the zone update is skipped and a lost ship
    // is replaced from design 1.
    bool IsTutorialPosition() const override { return m_tutorialPosition; }
    void SetTutorialPosition(bool set) { m_tutorialPosition = set; }
    // Set by the gravity-drive screen when its Escape leads to the hub.
    void SetGravDriveLeave(bool set) { m_gravDriveLeave = set; }
    // Cleared while a front-end chat or the zone map's info popup is open.
    bool IsChatClosed() const { return m_chatClosed; }
    void SetChatClosed(bool closed) { m_chatClosed = closed; }

    // ---- the exit warning (ExitWarning.h) -------------------------------------------
    bool OpenExitWarning(bool fromFrontEnd) { return m_exitWarning.Open(fromFrontEnd); }
    bool IsExitWarningOpen() const override { return m_exitWarning.IsOpen(); }
    void CloseExitWarning() { m_exitWarning.Close(); }
    int GetQuoteFrame(int which) const { return m_exitWarning.GetQuoteFrame(which); }

    // ---- sounds and gauges ------------------------------------------------------
    enum EAlarm : int
    {
        ALARM_HIT = 0,     // "data/sfx/misc/alarm.wav"
        ALARM_MAJOR = 1,   // "data/sfx/misc/majorAlarm.wav"
        ALARM_STATION = 2, // "data/sfx/station/electrobabble.wav", looped
        ALARM_COUNT = 3,
    };
    // The samples of the three sounds (again after the audio restarts).
    void LoadAlarmSounds();
    void StopAlarmSounds();
    CSoundEmitter& GetAlarm(int which) { return m_alarmEmitters[which]; }
    // A surviving hit on the player's ship, while the station's gauge shows.
    void SoundAlarm() override;
    // The gauges of the station's three gem stocks (normal, rare, very rare) that the
    // research and stores screens fill; drawn on those screens.
    CHudBar& GetGemGauge(int kind) { return m_gemGauges[kind]; }

    // ---- flight -------------------------------------------------------------------
    // The station called back by the pilot after it left a boss fight without the
    // ship: made as by MakeStation, it warps in while the flight goes on (the camera
    // stays on the ship) and will leave with the ship aboard.
    void SpawnStation() override { m_watch.SpawnStation(); }
    void EnterFrontEnd() override { SetMode(GAME_MODE_FRONT_END); }
    void EnterFlight() override { SetMode(GAME_MODE_FLIGHT); }
    void EnterInGameMenu() override { SetMode(GAME_MODE_IN_GAME_MENU); }
    // The station launches through its second port (facing 0) while the tutorial
    // runs, whose launches all face 0, and through its first (facing 180) otherwise.
    bool UsesSecondLaunchPort() const override;
    // Quick-ship mode: every enemy killed but the mining mothership counts, the mining
    // mothership's end sets the watch flag, and from the tenth kill with the watch flag
    // set the goal is reached. A new run starts them afresh.
    void CountQuickShipFighterKill() override;
    void WatchQuickShipGoal() override;
    int GetQuickShipKills() const { return m_quickShipKills; }
    bool IsQuickShipWatching() const { return m_quickShipWatch; }
    bool IsQuickShipGoalReached() const { return m_quickShipGoal; }
    // The jump out of a node from the in-game menu: the menu closes with the ship kept
    // aboard and the station warps out with it; its full-screen departure ends the
    // flight in the front end. False (nothing done) outside a campaign's flight, when
    // the station does not call for attention or does not hold the ship, or when its
    // departure would not take the player along (a boss is present).
    bool JumpWithStation();
    // A STATION from "data/station.txt" at a free place (clearance 400), on plane 2,
    // warping in (at (500, 3500) at once from the tutorial's position); false when
    // none could be made.
    bool MakeStation() { return m_watch.MakeStation(); }
    // A new player ship of the design in the storage slot at the place, the camera on
    // it; its handle, or -1.
    int32_t SpawnPlayerShip(int slot, const CVector2D& position) { return m_watch.SpawnPlayerShip(slot, position); }
    uint32_t GetStationLossTime() const { return m_watch.GetStationLossTime(); }
    uint32_t GetShipLossTime() const { return m_watch.GetShipLossTime(); }
    // A quick-action or survival run is flown.
    bool IsQuickOrSurvival() const;
    // The world's object of the handle (null without a world or object).
    CGameObject* FindObject(int32_t handle) const;

    // The lines that say which of the player's files were kept aside.
    const CKeptFilesNotice& GetKeptFilesNotice() const { return m_keptFiles; }

    // A message with the pilot's name until the game clock reaches `until`.
    void ShowTimedMessage(uint32_t until) { m_messageUntil = until; }
    // A line of its own, centred low on the screen, for a few seconds of real time
    // (what the player asked for and could not have: a web page without a browser).
    void ShowNotice(const std::u16string& text);
    // The notice on show (in the front end only), empty for none.
    std::u16string GetNotice() const;
    void ClearTimedMessage() { m_messageUntil = 0; }

private:
    bool IsEscapeDown() const;
    // Escape's press of this frame: down now and not the frame before (a held key acts
    // once), and not within the debounce of the last press taken.
    bool TakeEscapePress();
    void GoToFrontEnd();
    void GoToFlight();
    void RaiseGemsForTutorialResearch();
    void PlaceFlightStart();
    void RouteFrontEndEscape(bool escapePressed);
    void ReturnToFlight();
    void CloseInGameMenu();
    void DrawTexts();

    CGame& m_game;
    std::unique_ptr<COptions> m_options;
    std::unique_ptr<CSaveGames> m_saves;
    CDirectorFlowLink* m_director = nullptr;
    CCampaignFlowLink* m_campaign = nullptr;
    CScreenTable m_screens;
    CExitWarning m_exitWarning;
    CFlightWatch m_watch;
    EGameMode m_mode = GAME_MODE_FLIGHT;

    uint32_t m_escapeDebounce = 0;
    bool m_escapeDebounceRunning = false;
    bool m_escapeWasDown = false;

    // Requests for the next update, and the first frame's logo wait.
    bool m_goFrontEnd = false;
    bool m_goFlight = false;
    bool m_goMainMenu = false;
    bool m_firstFrame = true;
    bool m_quit = false;

    bool m_runActive = false;
    bool m_chatClosed = true;
    bool m_tutorialPosition = false;
    bool m_gravDriveLeave = false;
    int m_quickShipKills = 0;
    bool m_quickShipWatch = false;
    bool m_quickShipGoal = false;
    EDeathCause m_deathCause = DEATH_SHIP_LOST;
    uint32_t m_runTime = 0;

    uint32_t m_messageUntil = 0;
    std::u16string m_notice;
    uint32_t m_noticeUntil = 0; // real time
    CKeptFilesNotice m_keptFiles;
    CSurvivalGame m_survival;
    CSoundEffect m_alarmEffects[ALARM_COUNT];
    CSoundEmitter m_alarmEmitters[ALARM_COUNT];
    CHudBar m_gemGauges[GEM_KIND_COUNT];
};
