/*
 * Console commands that cheat or inspect the running game. RegisterGameCommands binds each name to
 * one function. Every function first looks up the process's game through GetGame() and does
 * nothing without one. The toggles ignore their arguments. The numeric commands read one integer
 * with ReadNumber and stop if none parses. "/showobject" builds a single object from a type name,
 * optionally loads it from a file, and points the camera at it.
 */
#include "world/game/GameCommands.h"

#include "core/Console.h"
#include "core/Random.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Parses a base-10 integer with strtol, so leading white space and a sign are accepted and
// trailing text is ignored: "12abc" gives 12. When a non-null string starts with no digits, strtol
// leaves end at its start, so the function returns false and out is left untouched.
bool ReadNumber(const char* arguments, int& out)
{
    char* end = nullptr;
    long value = std::strtol(arguments ? arguments : "", &end, 10);
    if (end == arguments)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Each call flips the run's flag, so typing the command twice restores the previous state.
void NoDeathCommand(void*, const char*)
{
    if (CGame* game = GetGame())
        game->GetRun().noDeath = !game->GetRun().noDeath;
}

void NoSuctionCommand(void*, const char*)
{
    if (CGame* game = GetGame())
        game->GetRun().noSuction = !game->GetRun().noSuction;
}

void ShowBossCommand(void*, const char*)
{
    if (CGame* game = GetGame())
        game->GetZones().ShowBoss();
}

void FitStationCommand(void*, const char* arguments)
{
    int n = 0;
    // n is passed on unchecked; the campaign link decides what an out-of-range station means.
    if (CGame* game = GetGame(); game && ReadNumber(arguments, n))
        game->GetCampaign().FitStation(n);
}

// Beyond the last zone means the last zone.
void SkipZoneCommand(void*, const char* arguments)
{
    int n = 0;
    CGame* game = GetGame();
    if (!game || !ReadNumber(arguments, n))
        return;
    // Example: with 5 zones, "/skipzone 9" goes to zone 4 and "/skipzone -3" to zone 0. With no
    // zones nothing happens.
    int count = game->GetZones().GetZoneCount();
    if (count <= 0)
        return;
    if (n >= count)
        n = count - 1;
    if (n < 0)
        n = 0;
    game->GetZones().SkipToZone(n);
}

void ShowObjectCommand(void*, const char* arguments)
{
    CGame* game = GetGame();
    if (!game)
        return;
    char typeName[64] = "";
    char file[300] = "";
    // The widths 63 and 299 leave room for the terminators of the 64- and 300-byte buffers. A
    // missing or blank argument reads nothing, and that is the way to switch object viewing off.
    if (!arguments || std::sscanf(arguments, "%63s %299s", typeName, file) < 1)
    {
        game->GetZones().SetObjectViewing(false);
        return;
    }
    game->GetZones().SetObjectViewing(true);
    CWorld* world = game->GetWorld();
    int32_t handle = NO_OBJECT;
    if (!world || !world->CreateObject(ObjectTypeFromName(typeName), handle))
    {
        if (g_console)
            g_console->Printf("Cannot show an object of type %s", typeName);
        return;
    }
    CGameObject* object = world->GetObject(handle);
    // With only a type name given, the object keeps the state CreateObject gave it.
    if (file[0])
        object->LoadFromFile(file);
    // The spot is 1800,800 plus GetGameRandom().Below(50) on each axis. This draws from the game's
    // own random stream.
    float x = 1800.0f + static_cast<float>(GetGameRandom().Below(50));
    float y = 800.0f + static_cast<float>(GetGameRandom().Below(50));
    object->SetPosition(CVector2D(x, y));
    object->SetVisible(true);
    game->GetCamera().Follow(handle, false);
}
} // namespace

void RegisterGameCommands(CConsole& console)
{
    // Every command is registered with null user data, which is why each handler ignores its first
    // parameter.
    console.RegisterFunction("/showobject", &ShowObjectCommand, nullptr);
    console.RegisterFunction("/skipzone", &SkipZoneCommand, nullptr);
    console.RegisterFunction("/fitstation", &FitStationCommand, nullptr);
    console.RegisterFunction("/showboss", &ShowBossCommand, nullptr);
    console.RegisterFunction("/nosucking", &NoSuctionCommand, nullptr);
    console.RegisterFunction("/nodeath", &NoDeathCommand, nullptr);
}
