/*
 * Owns the one running campaign and its services in file-level pointers and hooks them into the
 * game, the global campaign accessor and the game flow. Install always removes any earlier pair
 * first, so calling it twice never leaves two campaigns. Remove unhooks every holder before
 * deleting, and deletes the services before the campaign they hold a reference to.
 */
#include "frontend/flow/CampaignInstall.h"

#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/flow/CampaignServices.h"
#include "frontend/flow/GameFlow.h"
#include "world/game/Game.h"

#include <memory>
#include <new>

namespace
{
std::unique_ptr<CCampaign> s_runningCampaign;
std::unique_ptr<CCampaignServices> s_runningServices;

CGameFlow* FindGameFlow(CGame& game)
{
    return dynamic_cast<CGameFlow*>(&game.GetGameFlow());
}
} // namespace

bool InstallGameCampaign(CGame& game)
{
    RemoveGameCampaign(game);
    s_runningCampaign.reset(new (std::nothrow) CCampaign());
    if (!s_runningCampaign)
        return false;
    // When the services cannot be made, the campaign made above is dropped too, so both pointers
    // are null together.
    s_runningServices.reset(new (std::nothrow) CCampaignServices(game, *s_runningCampaign));
    if (!s_runningServices)
    {
        s_runningCampaign.reset();
        return false;
    }
    s_runningCampaign->LoadOverlayTexture();
    SetGameCampaign(s_runningCampaign.get());
    game.SetCampaign(s_runningCampaign.get());
    // The services reach the flow only when the game's flow is a CGameFlow.
    if (CGameFlow* flow = FindGameFlow(game))
        flow->SetCampaign(s_runningServices.get());
    return true;
}

void RemoveGameCampaign(CGame& game)
{
    if (!s_runningCampaign)
        return;
    if (CGameFlow* flow = FindGameFlow(game))
        flow->SetCampaign(nullptr);
    game.SetCampaign(nullptr);
    SetGameCampaign(nullptr);
    s_runningServices.reset();
    s_runningCampaign.reset();
}

CCampaignServices* GetGameCampaignServices()
{
    return s_runningServices.get();
}
