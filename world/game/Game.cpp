#include "world/game/Game.h"

#include "core/Console.h"
#include "core/Random.h"
#include "core/RealTimeClock.h"
#include "platform/AudioSystem.h"
#include "utility/source/QelShellPaths.h"
#include "world/asteroids/AsteroidDefs.h"
#include "world/backdrop/Backdrop.h"
#include "world/backdrop/ProceduralBackdrop.h"
#include "world/effects/EffectCache.h"
#include "world/effects/SoundEffect.h"
#include "world/game/PresentationLinks.h"
#include "world/links/AbsentLinks.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/HudLink.h"
#include "world/links/TextPageLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/PushGrid.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"
#include "world/session/LevelConfig.h"
#include "world/warp/WarpEffects.h"
#include "world/warp/WarpTable.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"

#include <new>

namespace
{
CGame* s_game = nullptr;
} // namespace

CGame* CreateGame()
{
    if (!s_game)
        s_game = new (std::nothrow) CGame();
    SetGameServices(s_game);
    return s_game;
}

CGame* GetGame()
{
    return s_game;
}

void DestroyGame()
{
    delete s_game;
    s_game = nullptr;
    SetGameServices(nullptr);
}

namespace
{
const char* const EFFECT_FILE = "data\\effect.txt";
}

CGame::CGame()
    : m_effects(std::make_unique<CEffectCache>()), m_asteroids(std::make_unique<CAsteroidTable>()),
      m_backdrop(std::make_unique<CBackdrop>()), m_ownZones(std::make_unique<CZoneManager>(*this))
{
    ResetLevelState();
}

CGame::~CGame()
{
    RemovePresentationLinks(*this);
    // The objects' destructors reach the push grid through the game, give back the
    // effects they hold, and asteroids need their definitions: the world goes first.
    m_world.reset();
    m_effects.reset();
    m_procedural.reset();
    m_backdrop->Clear();
    m_asteroids->Free();
    // The fading channels must not call back into a game that is gone.
    if (g_audio)
        for (int channel : m_fadingSounds)
            g_audio->SetChannelCallback(channel, nullptr, nullptr);
    m_fadingSounds.clear();
}

CHudLink& CGame::GetHud() const
{
    return m_hud ? *m_hud : GetAbsentHud();
}
CTextPageLink& CGame::GetTextPages() const
{
    return m_textPages ? *m_textPages : GetAbsentTextPages();
}
CGameFlowLink& CGame::GetGameFlow() const
{
    return m_gameFlow ? *m_gameFlow : GetAbsentGameFlow();
}
CDirectorLink& CGame::GetDirector() const
{
    return m_director ? *m_director : GetAbsentDirector();
}
void CGame::ReloadSoundsAfterRestart(void*)
{
    CSoundEffect::ReloadAll();
}

CCampaignLink& CGame::GetCampaign() const
{
    return m_campaign ? *m_campaign : GetAbsentCampaign();
}
CZoneLink& CGame::GetZones() const
{
    return m_zones ? *m_zones : *m_ownZones;
}

float CGame::GetWorldWidth() const
{
    return m_levelConfig ? static_cast<float>(m_levelConfig->GetWorldWidth()) : 0.0f;
}

bool CGame::Init(CSpriteBank* spriteBank)
{
    m_state = GAME_CREATED;
    char folder[1024];
    if (GetCurrentFolder(sizeof(folder), folder))
        m_startFolder = folder;
    GetGameRandom().Seed(ChooseGameSeed(GetRealTimeClock().GetMs()));
    m_pacer.Reset();
    m_spriteBank = spriteBank;
    InstallPresentationLinks(*this);
    std::unique_ptr<CZoneManager> zones = std::make_unique<CZoneManager>(*this);
    zones->Load(ZONE_FILE);
    if (!m_zones || m_zones == m_zoneManager.get())
        m_zones = zones.get();
    m_zoneManager = std::move(zones);
    // The game flow and its screens and the sequence director are made by their own parts.
    m_controls.Reset();
    m_effects->Load(EFFECT_FILE);
    // Sound switched on later, or the audio system restarted: the game's sounds (its
    // effects' and its objects') load their samples again.
    if (g_audio && !m_restartAudio && g_audio->RegisterRestartCallback(&ReloadSoundsAfterRestart, this))
        m_restartAudio = g_audio;
    // Without the file the exit warning shows no quotes.
    if (m_quoteRef.SetFile("data\\frontend\\quotes\\quotes.spr", true))
    {
        m_quoteA.Attach(m_quoteRef, QUOTE_PLANE);
        m_quoteB.Attach(m_quoteRef, QUOTE_PLANE);
    }
    m_state = GAME_READY;
    return true;
}

bool CGame::StartLevel()
{
    auto config = std::make_unique<CLevelConfig>();
    if (!m_startFolder.empty())
        SetCurrentFolder(m_startFolder.c_str());
    if (!config->Load(GetZones().GetLevelFileIndex()))
        return false;
    return StartLevelWith(std::move(config), CWorld::DEFAULT_SLOTS);
}

bool CGame::StartLevelFromBytes(const std::string& bytes, const char* name, int32_t worldSlots)
{
    auto config = std::make_unique<CLevelConfig>();
    if (!config->LoadFromBytes(bytes, name))
        return false;
    return StartLevelWith(std::move(config), worldSlots);
}

bool CGame::StartLevelWith(std::unique_ptr<CLevelConfig> config, int32_t worldSlots)
{
    if (m_state == GAME_LEVEL_RUNNING)
        EndLevel();
    m_world = std::make_unique<CWorld>(this);
    if (!m_world->Init(worldSlots))
        m_world->Init();
    m_world->SetWarps(std::make_unique<CWarpTable>());
    GetHud().OnLevelStart();
    m_levelConfig = std::move(config);
    m_camera.SetLag(m_levelConfig->GetViewLag());
    m_camera.SetWorldWidth(GetWorldWidth());
    m_quadtree = std::make_unique<CQuadtree>();
    m_quadtree->Init(static_cast<int32_t>(m_levelConfig->GetWorldWidth()),
                     static_cast<int32_t>(m_levelConfig->GetTreeDepth()));
    m_levelConfig->LoadSections(this);
    m_pushGrid = std::make_unique<CPushGrid>();
    m_pushGrid->Init(static_cast<int32_t>(m_levelConfig->GetWorldWidth()));
    m_state = GAME_LEVEL_RUNNING;
    return true;
}

void CGame::EndLevel()
{
    if (m_state != GAME_LEVEL_RUNNING)
        return;
    // The objects go while the quadtree and the push grid they use still exist,
    // and before the asteroid definitions they were made from.
    m_world.reset();
    m_asteroids->Free();
    m_backdrop->Show(false);
    m_backdrop->Clear();
    m_quadtree.reset();
    m_levelConfig.reset();
    m_pushGrid.reset();
    GetHud().OnLevelEnd();
    m_playerShip = -1;
    m_station = -1;
    m_state = GAME_READY;
}

void CGame::Shutdown()
{
    EndLevel();
    m_effects->FreeAll();
    if (m_zoneManager)
        m_zoneManager->GetGalaxyMap().ReleaseSprites();
    ShowProceduralBackdrop(false);
    m_quoteA.Destroy();
    m_quoteB.Destroy();
    m_quoteRef.Release();
    if (m_restartAudio && m_restartAudio == g_audio)
        m_restartAudio->UnregisterRestartCallback(&ReloadSoundsAfterRestart, this);
    m_restartAudio = nullptr;
    m_state = GAME_SHUT_DOWN;
}

void CGame::ResetLevelState()
{
    m_run = SRunState();
    m_run.shipLevel = 1;
    m_run.waveStartTime = GetTime();
    m_run.clockCopy = GetTime();
}

// Clearing the run's kind as its flight enters its node would turn a quick-action or
// survival run into a campaign's, and resetting its clock would lose the run's time.
// The station that warped out with the ship holds it until it arrives at the new node
// (its arrival clears the warp flags), so the groups placed as the node is entered
// are made while the ship is still out of play.
void CGame::ResetNodeLevelState()
{
    const SRunState run = m_run;
    ResetLevelState();
    m_run.quickShip = run.quickShip;
    m_run.survival = run.survival;
    m_run.timedRun = run.timedRun;
    m_run.clockCopy = run.clockCopy;
    m_run.shipOutOfPlay = run.shipOutOfPlay;
    m_run.stationWarping = run.stationWarping;
    m_run.gemsInHand = run.gemsInHand;
    m_run.repairCost = run.repairCost;
    m_run.shipLevel = run.shipLevel;
    m_run.reloadCost = run.reloadCost;
    m_run.menuSelection = run.menuSelection;
    m_run.shipPosition = run.shipPosition;
    m_run.menuBlinkTime = run.menuBlinkTime;
    m_run.waveStartTime = run.waveStartTime;
    m_run.waveIndex = run.waveIndex;
    m_run.menuOpen = run.menuOpen;
    m_run.waveEnding = run.waveEnding;
    m_run.survivalScore = run.survivalScore;
    m_run.miningPresent = run.miningPresent;
    m_run.miningDone = run.miningDone;
    m_run.survivalStage = run.survivalStage;
    m_run.survivalMeasure = run.survivalMeasure;
    m_run.noDrops = run.noDrops;
}

void CGame::BeginFrame()
{
    m_frameStart = GetRealTimeClock().GetMs();
    m_pacer.BeginFrame(m_frameStart);
    m_run.frameCounter = 0;
}

void CGame::EndFrame()
{
    bool standing = m_paused || GetTextPages().IsAnyPageShowing();
    CRealTimeClock& clock = GetRealTimeClock();
    uint32_t sleep = m_pacer.EndFrame(clock.GetMs(), standing);
    if (m_procedural)
        m_procedural->Update();
    if (sleep)
        clock.Sleep(sleep);
}

void CGame::PollControls(CCoreInput* input)
{
    m_controls.Poll(input, GetTime());
}

void CGame::UpdateFrame(float* x, float* y)
{
    float viewX = 0.0f;
    float viewY = 0.0f;
    switch (GetGameFlow().GetMode())
    {
    case GAME_MODE_FLIGHT:
        m_backdrop->SpinItems();
        if (GetDirector().IsGateOpen(GATE_WORLD_UPDATE))
        {
            GetZones().Update(false);
            if (m_world)
                m_world->Update();
        }
        UpdateCamera(viewX, viewY);
        GetHud().Update();
        GetGameFlow().PlaceWarningQuotes();
        break;
    case GAME_MODE_IN_GAME_MENU:
        // The world stands still under the menu.
        UpdateCamera(viewX, viewY);
        GetHud().Update();
        break;
    default:
        m_camera.SetPosition(0.0f, 0.0f);
        break;
    }
    if (x)
        *x = viewX;
    if (y)
        *y = viewY;
}

// A full-screen sequence that covers the game holds the camera where it is.
void CGame::UpdateCamera(float& x, float& y)
{
    if (GetDirector().IsCoveringSequencePlaying())
    {
        x = m_camera.GetView().x;
        y = m_camera.GetView().y;
        return;
    }
    m_camera.Update(m_world.get(), &x, &y);
}

std::string CGame::ChooseShipDesignFile(const char* fromLevel) const
{
    std::string file = fromLevel ? fromLevel : "";
    if (!m_shipConfigFile.empty())
    {
        char documents[512];
        if (GetDocumentsFolder(documents, sizeof(documents)))
            file = std::string(documents) + "\\tessavar\\" + m_shipConfigFile;
    }
    if (m_run.quickShip)
        file = "data\\quickShip.txt";
    if (m_run.survival)
        file = "data\\survivalShips.txt";
    return file;
}

void CGame::SetZoneBackdropFrame()
{
    m_backdrop->SetZoneBackdropFrame(GetZones().GetNodeKind(), GetZones().GetZoneIndex());
}

void CGame::ShowProceduralBackdrop(bool show)
{
    if (!show)
    {
        if (m_procedural)
            m_procedural->Show(false);
        m_procedural.reset();
        return;
    }
    if (!m_procedural)
    {
        m_procedural = std::make_unique<CProceduralBackdrop>();
        m_procedural->Load("data\\init0.txt", "proc1");
    }
    m_procedural->Show(true);
}
