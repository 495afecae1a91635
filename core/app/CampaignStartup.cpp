/*
 * Start-up step that installs the campaign on the game, failing start-up when there is no game or
 * the install is refused; its stop removes the campaign again.
 */
#include "core/app/CampaignStartup.h"

#include "core/app/Application.h"
#include "frontend/flow/CampaignInstall.h"
#include "world/game/Game.h"

EStepResult StartCampaign()
{
    CGame* game = GetGame();
    if (!game || !InstallGameCampaign(*game))
        return FailStartup("Error during startup - Failed to create the campaign");
    return EStepResult::Continue;
}

void StopCampaign(ETeardownReason)
{
    if (CGame* game = GetGame())
        RemoveGameCampaign(*game);
}
