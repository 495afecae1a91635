#pragma once
// What the world's rooms ask of the running game: its clock, the run's state, the
// object table with its quadtree and push grid, the camera and the controls, the
// level's settings and asteroid table, the effects and the backdrop, the handles of
// the player ship and the station, and the links to the zones and to the layers above.
// The game (world/game/Game.h) implements it; the rooms under the game reach it
// through GetGameServices, the game's own code and the layers above through GetGame.

#include "core/FramePacer.h"
#include "world/session/RunState.h"

#include <cstdint>

class CAsteroidTable;
class CBackdrop;
class CCamera;
class CCampaignLink;
class CControls;
class CDirectorLink;
class CEffectCache;
class CGameFlowLink;
class CHudLink;
class CLevelConfig;
class CPushGrid;
class CQuadtree;
class CSpriteBank;
class CTextPageLink;
class CWorld;
class CZoneLink;

class CGameServices
{
public:
    static constexpr uint32_t TICKS_PER_SECOND = CFramePacer::TICKS_PER_SECOND;

    virtual ~CGameServices() = default;

    // The game clock (ms) and the frames run.
    virtual uint32_t GetTime() const = 0;
    virtual uint32_t GetFrameCount() const = 0;
    virtual SRunState& GetRun() = 0;
    virtual const SRunState& GetRun() const = 0;
    // Entering a zone node: the level's state starts afresh while the run goes on.
    virtual void ResetNodeLevelState() = 0;

    // The running level's parts; null (the pointers) while no level runs.
    virtual CWorld* GetWorld() const = 0;
    virtual CQuadtree* GetQuadtree() const = 0;
    virtual CPushGrid* GetPushGrid() const = 0;
    virtual CLevelConfig* GetLevelConfig() const = 0;
    virtual float GetWorldWidth() const = 0;
    virtual CSpriteBank* GetSpriteBank() const = 0;
    virtual CControls& GetControls() = 0;
    virtual CCamera& GetCamera() = 0;
    virtual CEffectCache& GetEffectCache() const = 0;
    // A sound channel to fade out over the next frames.
    virtual void AddFadingSound(int channel) = 0;
    virtual CAsteroidTable& GetAsteroidTable() const = 0;
    virtual CBackdrop& GetBackdrop() const = 0;
    // The zone backdrop's frame for the current node.
    virtual void SetZoneBackdropFrame() = 0;

    virtual int32_t GetPlayerShipHandle() const = 0;
    virtual void SetPlayerShipHandle(int32_t handle) = 0;
    virtual int32_t GetStationHandle() const = 0;
    virtual void SetStationHandle(int32_t handle) = 0;

    // The links; a do-nothing link answers until the part is installed.
    virtual CHudLink& GetHud() const = 0;
    virtual CTextPageLink& GetTextPages() const = 0;
    virtual CGameFlowLink& GetGameFlow() const = 0;
    virtual CDirectorLink& GetDirector() const = 0;
    virtual CCampaignLink& GetCampaign() const = 0;
    virtual CZoneLink& GetZones() const = 0;
};

// The game of the process (the one CreateGame made), or null.
CGameServices* GetGameServices();
// Called by CreateGame and DestroyGame only.
void SetGameServices(CGameServices* services);
