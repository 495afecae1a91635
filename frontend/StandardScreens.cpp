/*
 * Builds the front-end screen for a screen id, binds it to the given game flow and hands it over
 * as a unique_ptr the caller owns. Ids without a screen of their own give null, so callers must
 * check the result before using it.
 */
#include "frontend/StandardScreens.h"

#include "frontend/ControlsScreen.h"
#include "frontend/DeadScreen.h"
#include "frontend/GravDriveScreen.h"
#include "frontend/HallOfFameScreen.h"
#include "frontend/HubScreen.h"
#include "frontend/InGameScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/OptionsScreen.h"
#include "frontend/ResearchScreen.h"
#include "frontend/ShipConstructScreen.h"
#include "frontend/ShipSelectScreen.h"
#include "frontend/SaveScreen.h"
#include "frontend/StoresScreen.h"
#include "frontend/ScreenIds.h"
#include "frontend/StationScreen.h"
#include "frontend/ZoneMapScreen.h"


std::unique_ptr<CFrontEndScreen> MakeStandardScreen(CGameFlow& flow, int id)
{
    // Each call builds a fresh screen and nothing is cached, so two calls with one id give two
    // separate screens.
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
    // An unknown id yields null rather than failing, just like the construction grid, so a bad id
    // shows up only as a null screen at the caller.
    default:
        return nullptr;
    }
}
