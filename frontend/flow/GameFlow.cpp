/*
 * Carries out the flow's mode changes, runs and flight requests. SetMode turns a request into an
 * immediate step (the in-game menu opens, flight resumes) or into a flag that the next Update acts
 * on. Every screen change and mode request first stops the director's sequence and empties the key
 * ring. A run begins with StartNewGame or StartLoadedRun, each of which makes the flight watch
 * forget its station, and ends with CloseRun or the dead screen. Station and ship placement goes
 * to the flight watch, which calls ShowDeadScreen when a loss ends the run.
 */
#include "frontend/flow/GameFlow.h"

#include "frontend/flow/AbsentFlowLinks.h"
#include "frontend/flow/FlowScreen.h"
#include "frontend/flow/LoadingScreen.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/flow/SaveGames.h"
#include "frontend/hud/HudFile.h"
#include "frontend/options/Options.h"
#include "platform/AudioSystem.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiManager.h"
#include "ships/StationFlowLink.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/HudLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/warp/WarpEffects.h"

// m_watch reads the game through GetGame, which works here because m_game is declared, and so
// initialised, before it.
CGameFlow::CGameFlow(CGame& game)
    : m_game(game), m_options(std::make_unique<COptions>(game.GetControls())),
      m_saves(std::make_unique<CSaveGames>(*this)), m_screens(*this), m_exitWarning(*this), m_watch(*this)
{
    // Missing gauges stay undrawn, missing sounds silent.
    const int gauges[GEM_KIND_COUNT] = {HUD_GAUGE_STATION_NORMAL_GEMS, HUD_GAUGE_STATION_RARE_GEMS,
                                        HUD_GAUGE_STATION_VERY_RARE_GEMS};
    for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
        LoadHudGauge(m_gemGauges[kind], gauges[kind]);
    // Each emitter keeps the address of its effect; both arrays are members, so the effects
    // outlive the emitters that point at them.
    for (int i = 0; i < ALARM_COUNT; ++i)
        m_alarmEmitters[i].SetEffect(&m_alarmEffects[i]);
    LoadAlarmSounds();
}

void CGameFlow::LoadAlarmSounds()
{
    m_alarmEffects[ALARM_HIT].Set("data/sfx/misc/alarm.wav", 0.85f, false, false);
    m_alarmEffects[ALARM_MAJOR].Set("data/sfx/misc/majorAlarm.wav", 0.9f, false, false);
    // Only the station's sound passes true as the third argument, the one the header lists as
    // looped.
    m_alarmEffects[ALARM_STATION].Set("data/sfx/station/electrobabble.wav", 0.8f, true, false);
}

void CGameFlow::StopAlarmSounds()
{
    for (CSoundEmitter& emitter : m_alarmEmitters)
        emitter.Stop();
}

void CGameFlow::SoundAlarm()
{
    // Hits taken while the HUD is hidden make no sound.
    if (m_game.GetHud().IsVisible())
        m_alarmEmitters[ALARM_HIT].PlayAt(false, nullptr);
}

CGameFlow::~CGameFlow()
{
    // Sounds stop and the warning closes before the screens are deleted; the key map is saved
    // last.
    StopAlarmSounds();
    if (IsExitWarningOpen())
        CloseExitWarning();
    m_screens.DeleteAll();
    m_options->SaveKeyMap();
}

void CGameFlow::UpdateMusic()
{
    EMusicListId wanted = MUSIC_GAME;
    // The front end's music wins over a boss node's, so the in-game menu keeps the boss or game
    // music.
    if (m_mode == GAME_MODE_FRONT_END)
        wanted = MUSIC_FRONT_END;
    else if (m_game.GetZones().IsAtBossNode())
        wanted = MUSIC_BOSS;
    m_options->UpdateMusic(wanted);
}

CDirectorFlowLink& CGameFlow::GetDirector() const
{
    // Without a set director, calls go to the absent link, so callers never test for null.
    return m_director ? *m_director : GetAbsentDirectorFlow();
}

CCampaignFlowLink& CGameFlow::GetCampaign() const
{
    return m_campaign ? *m_campaign : GetAbsentCampaignFlow();
}

void ClearKeyRing()
{
    if (g_renderer)
        g_renderer->GetKeyRing().Clear();
}

bool CGameFlow::SetScreen(int id)
{
    // Checking first leaves the sequence, the key ring, the notice and the current screen
    // untouched for an id without a screen.
    if (!GetScreen(id))
        return false;
    GetDirector().StopSequence();
    ClearKeyRing();
    m_notice.clear(); // a notice belongs to the screen that showed it
    return m_screens.Show(id);
}

void CGameFlow::SetMode(EGameMode request)
{
    // A request that the current mode does not list is ignored, yet the sequence stop and key-ring
    // clear below still run.
    switch (m_mode)
    {
    case GAME_MODE_FLIGHT:
        if (request == GAME_MODE_IN_GAME_MENU)
        {
            // The menu never opens on a ship too drained to fly away again.
            if (CGameObject* ship = FindObject(m_game.GetPlayerShipHandle()))
            {
                float energy = 0.0f, capacity = 0.0f;
                // For example, capacity 200 and energy 30 become energy 50, a quarter of capacity.
                if (GetShipEnergy(*ship, energy, capacity) && energy < capacity * 0.25f)
                    SetShipEnergy(*ship, capacity * 0.25f);
            }
            m_mode = GAME_MODE_IN_GAME_MENU;
            SetScreen(SCREEN_IN_GAME);
        }
        else if (request == GAME_MODE_FRONT_END)
            m_goFrontEnd = true;
        break;
    case GAME_MODE_FRONT_END:
        if (request == GAME_MODE_FLIGHT)
            m_goFlight = true;
        break;
    case GAME_MODE_IN_GAME_MENU:
        if (request == GAME_MODE_FLIGHT)
            ReturnToFlight();
        else if (request == GAME_MODE_FRONT_END)
        {
            m_screens.Hide(SCREEN_IN_GAME);
            m_goFrontEnd = true;
        }
        break;
    }
    GetDirector().StopSequence();
    ClearKeyRing();
}

void CGameFlow::CloseInGameMenu()
{
    m_screens.Hide(SCREEN_IN_GAME);
    // The mode is set directly, without SetMode's checks or its sequence stop.
    m_mode = GAME_MODE_FLIGHT;
}

// Back from the in-game menu: when the station holds the ship, a new one is made at
// the station and launched from it.
void CGameFlow::ReturnToFlight()
{
    CloseInGameMenu();
    CStationFlowLink* station = GetStationFlow(FindObject(m_game.GetStationHandle()));
    // Without a station, or with the ship out of it, the menu simply closes and flight goes on.
    if (!station || !station->HoldsPlayerShip())
        return;
    // The new ship takes the zone's current design and the station's last seen position.
    SpawnPlayerShip(m_game.GetZones().GetCurrentShip(), m_watch.GetStationPosition());
    station->BeginLaunch();
}

bool CGameFlow::UsesSecondLaunchPort() const
{
    return GetDirector().GetProgressStage() == STAGE_TUTORIAL;
}

bool CGameFlow::JumpWithStation()
{
    CWorld* world = m_game.GetWorld();
    CGameObject* station = FindObject(m_game.GetStationHandle());
    if (m_mode != GAME_MODE_IN_GAME_MENU || !world || !world->HasWarpStep() || !station || IsQuickOrSurvival())
        return false;
    const CStationFlowLink* link = GetStationFlow(station);
    // A warping station, or one whose departure is not full-screen, keeps the player in the menu.
    if (!link || !link->HoldsPlayerShip() || !link->HasAttention() || station->GetInfo().warpState != WARP_NONE ||
        !IsStationWarpFullScreen(false))
        return false;
    CloseInGameMenu();
    GetDirector().StopSequence();
    ClearKeyRing();
    station->SetWarpState(WARP_OUT);
    world->AddWarp(station->GetHandle());
    return true;
}

bool CGameFlow::StartNewGame()
{
    if (m_runActive && m_game.GetState() == GAME_LEVEL_RUNNING)
        m_game.EndLevel();
    GetDirector().ResetForNewGame();
    m_game.SetShipConfigFileName(std::string());
    CZoneLink& zones = m_game.GetZones();
    // Zone 0 is current before StartLevel, and the node state is built only once the level has
    // started.
    zones.SetCurrentZone(0);
    if (!m_game.StartLevel())
        return false;
    zones.InitNodeState();
    m_runActive = true;
    m_watch.ForgetStation();
    m_quickShipKills = 0;
    m_quickShipWatch = false;
    m_quickShipGoal = false;
    GetCampaign().OnRunStarted();
    return true;
}

void CGameFlow::CountQuickShipFighterKill()
{
    ++m_quickShipKills;
    // The goal, once reached, stays reached; kills only count towards it while the watch flag is
    // set.
    m_quickShipGoal = m_quickShipGoal || (m_quickShipWatch && m_quickShipKills >= QUICK_SHIP_GOAL_KILLS);
}

void CGameFlow::WatchQuickShipGoal()
{
    m_quickShipWatch = true;
    // For example, 12 kills before the mothership's end reach the goal at once when the watch flag
    // is set.
    m_quickShipGoal = m_quickShipGoal || m_quickShipKills >= QUICK_SHIP_GOAL_KILLS;
}

void CGameFlow::EndRunForLoad()
{
    if (m_game.GetState() == GAME_LEVEL_RUNNING)
        m_game.EndLevel();
    m_game.GetZones().Reset();
    m_runActive = false;
    m_tutorialPosition = false;
    // Cleared so that IsQuickOrSurvival is false for the loaded run.
    m_game.GetRun().quickShip = false;
    m_game.GetRun().survival = false;
}

bool CGameFlow::StartLoadedRun()
{
    if (!m_game.StartLevel())
        return false;
    m_runActive = true;
    m_watch.ForgetStation();
    GetCampaign().OnGameLoaded();
    return true;
}

void CGameFlow::CloseRun()
{
    m_game.EndLevel();
    m_game.GetZones().Reset();
    GetDirector().ClearAll();
    m_runActive = false;
}

void CGameFlow::LeaveRunForMainMenu()
{
    CloseRun();
    SetScreen(SCREEN_MAIN_MENU);
}

void CGameFlow::LeaveFlightForMainMenu()
{
    m_goMainMenu = true;
    SetMode(GAME_MODE_FRONT_END);
}

void CGameFlow::ShowDeadScreen(EDeathCause cause)
{
    m_deathCause = cause;
    StopAlarmSounds();
    m_watch.StopWatches();
    if (g_audio)
        g_audio->StopAllChannels();
    ShowLoadingScreen();
    LoadFrontEndScreens();
    HideLoadingScreen();
    // The mode changes here, so when the station's loss calls this, WatchLosses then skips the
    // ship's watch in the same frame.
    m_mode = GAME_MODE_FRONT_END;
    m_game.GetHud().Show(false);
    SetScreen(SCREEN_DEAD);
}

bool CGameFlow::IsQuickOrSurvival() const
{
    // GetRun is only reachable through a non-const game, so the cast is needed inside this const
    // method.
    const SRunState& run = const_cast<CGame&>(m_game).GetRun();
    return run.quickShip || run.survival;
}

CGameObject* CGameFlow::FindObject(int32_t handle) const
{
    CWorld* world = m_game.GetWorld();
    return world && handle != NO_OBJECT ? world->GetObject(handle) : nullptr;
}
