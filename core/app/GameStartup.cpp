/*
 * Start-up steps for the game itself and the start-up loading screen. StartGame registers the
 * object types, creates and initialises the game, and requires at least one zone. It then
 * registers the console commands, installs the fatal-error handler and builds the game flow with
 * its standard screens. StopGame undoes this in the opposite order. The flow lives in s_flow,
 * which HoldStartupMusic also reads, so that step does nothing unless StartGame has run.
 */
#include "core/app/GameStartup.h"

#include "core/Console.h"
#include "core/app/Application.h"
#include "frontend/clock/ScreenTime.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/LoadingScreen.h"
#include "frontend/options/FatalError.h"
#include "frontend/options/Options.h"
#include "frontend/screens/StandardScreens.h"
#include "platform/MessageBox.h"
#include "presentation/sprites/SpriteBank.h"
#include "ships/EnemyCommands.h"
#include "ships/ShipObjectTypes.h"
#include "world/game/Game.h"
#include "world/game/GameCommands.h"
#include "world/game/WorldTypes.h"
#include "world/objects/ObjectFactory.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"

#include <memory>
#include <string>

namespace
{
std::unique_ptr<CGameFlow> s_flow;

// A failure the game cannot go on from: the message box, and a failing exit status
// once the game flow has ended the program.
void ShowFatalError(const char* caption, const char* text)
{
    GetAppState().endedByFailure = true;
    ShowMessageBox(caption, text, EMessageIcon::Error);
}
} // namespace

EStepResult StartGame()
{
    RegisterWorldObjectTypes();
    RegisterShipObjectTypes();
    CGame* game = CreateGame();
    if (!game || !game->Init(g_spriteBank))
        return FailStartup("Error during startup - Failed to create the game");
    // Without its zones no campaign can be played: the game ends here, with the reason.
    static std::string s_zoneFailure;
    const CZoneManager* zones = game->GetZoneManager();
    if (!zones || zones->GetZoneCount() == 0)
    {
        // The text is kept in a static string because FailStartup is handed only its pointer, so
        // it must outlive this step; without a zone manager the reason part is empty, and false
        // keeps the message off the console.
        s_zoneFailure = "The zones of " + std::string(ZONE_FILE) + " are refused:\n" +
                        (zones ? zones->GetLoadFailure() : std::string());
        return FailStartup(s_zoneFailure.c_str(), false);
    }
    if (g_console)
    {
        RegisterGameCommands(*g_console);
        RegisterEnemyCommands(*g_console);
    }
    SetFatalErrorHandler(&ShowFatalError);
    // The game flow's options give the controls the player's key map.
    s_flow = std::make_unique<CGameFlow>(*game);
    game->SetGameFlow(s_flow.get());
    s_flow->SetScreenFactory(&MakeStandardScreen);
    s_flow->CreateScreens();
    return EStepResult::Continue;
}

void StopGame(ETeardownReason)
{
    CGame* game = GetGame();
    // The game drops its pointer to the flow before the flow is destroyed.
    if (game)
        game->SetGameFlow(nullptr);
    s_flow.reset();
    SetFatalErrorHandler(nullptr);
    if (!game)
        return;
    // A level that is still running is ended before the game shuts down.
    if (game->GetState() == GAME_LEVEL_RUNNING)
        game->EndLevel();
    game->Shutdown();
    DestroyGame();
    // Object types are cleared last, after the game that used them is gone.
    ClearObjectTypes();
}

EStepResult ShowStartupLoadingScreen()
{
    ShowLoadingScreen();
    return EStepResult::Continue;
}

void ReleaseStartupLoadingScreen(ETeardownReason)
{
    ReleaseLoadingScreen();
}

EStepResult HideStartupLoadingScreen()
{
    HideLoadingScreen();
    return EStepResult::Continue;
}

EStepResult HoldStartupMusic()
{
    // The music is held until LOGO_HOLD_MS past the current screen time.
    if (s_flow)
        s_flow->GetOptions().HoldMusic(GetScreenTime() + COptions::LOGO_HOLD_MS);
    return EStepResult::Continue;
}
