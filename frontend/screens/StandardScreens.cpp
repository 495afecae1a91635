/*
 * Maps a screen id to a newly made screen object bound to the game flow, and the caller owns the
 * result through the returned unique_ptr. Each case that has a screen constructs its own screen
 * class, while ids without one yield null.
 */
#include "frontend/screens/StandardScreens.h"

#include "frontend/flow/ScreenIds.h"
#include "frontend/screens/ControlsScreen.h"
#include "frontend/screens/DeadScreen.h"
#include "frontend/screens/GravDriveScreen.h"
#include "frontend/screens/HallOfFameScreen.h"
#include "frontend/screens/HubScreen.h"
#include "frontend/screens/InGameScreen.h"
#include "frontend/screens/LoadScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/OptionsScreen.h"
#include "frontend/screens/ResearchScreen.h"
#include "frontend/screens/SaveScreen.h"
#include "frontend/screens/ShipConstructScreen.h"
#include "frontend/screens/ShipSelectScreen.h"
#include "frontend/screens/StationScreen.h"
#include "frontend/screens/StoresScreen.h"
#include "frontend/screens/ZoneMapScreen.h"

// Each call constructs a fresh screen and nothing is cached here, so asking twice for the same id
// gives two separate objects.
std::unique_ptr<CFlowScreen> MakeStandardScreen(CGameFlow& flow, int id)
{
    switch (id)
    {
    case SCREEN_IN_GAME:
        return std::make_unique<CInGameScreen>(flow);
    case SCREEN_MAIN_MENU:
        return std::make_unique<CMainMenuScreen>(flow);
    case SCREEN_DEAD:
        return std::make_unique<CDeadScreen>(flow);
    case SCREEN_HUB:
        return std::make_unique<CHubScreen>(flow);
    case SCREEN_HALL_OF_FAME:
        return std::make_unique<CHallOfFameScreen>(flow);
    case SCREEN_RESEARCH:
        return std::make_unique<CResearchScreen>(flow);
    case SCREEN_STORES:
        return std::make_unique<CStoresScreen>(flow);
    case SCREEN_SHIP_SELECT:
        return std::make_unique<CShipSelectScreen>(flow);
    case SCREEN_SHIP_CONSTRUCT:
        return std::make_unique<CShipConstructScreen>(flow);
    case SCREEN_OPTIONS:
        return std::make_unique<COptionsScreen>(flow);
    case SCREEN_CONTROLS:
        return std::make_unique<CControlsScreen>(flow);
    case SCREEN_ZONE_MAP:
        return std::make_unique<CZoneMapScreen>(flow);
    case SCREEN_STATION:
        return std::make_unique<CStationScreen>(flow);
    case SCREEN_GRAV_DRIVE:
        return std::make_unique<CGravDriveScreen>(flow);
    case SCREEN_SAVE:
        return std::make_unique<CSaveScreen>(flow);
    case SCREEN_LOAD:
        return std::make_unique<CLoadScreen>(flow);
    // The construction grid is no screen: the game flow owns it (GetConstructGrid).
    case SCREEN_CONSTRUCTION_GRID:
        return nullptr;
    // Any id not listed also yields null, so the caller has to check the pointer before using it.
    default:
        return nullptr;
    }
}
