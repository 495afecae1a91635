/*
 * Start-up step that installs the HUD on the game, failing start-up without a game or when it is
 * refused; its stop removes the HUD.
 */
#include "core/app/HudStartup.h"

#include "core/app/Application.h"
#include "frontend/hud/GameHud.h"
#include "world/game/Game.h"

EStepResult StartHud()
{
    CGame* game = GetGame();
    if (!game || !InstallGameHud(*game))
        return FailStartup("Error during startup - Failed to create the HUD");
    return EStepResult::Continue;
}

void StopHud(ETeardownReason)
{
    if (CGame* game = GetGame())
        RemoveGameHud(*game);
}
