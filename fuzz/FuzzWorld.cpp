/*
 * Builds the shared setup the harnesses run on: a game timed by a manual clock, started on a level
 * given as text when one is passed, and a zone manager filled from the harness's built-in zone
 * text, whose first readable block supplies the zones.
 */
#include "fuzz/FuzzWorld.h"

#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/RealTimeClock.h"
#include "fuzz/FuzzSupport.h"
#include "world/game/Game.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"

#include "ZoneFuzzZones.h"

#include <cstring>

CGame* CreateFuzzGame(const char* level)
{
    // Static so the clock outlives every game made here; it is installed before CreateGame runs.
    static CManualClock clock;
    SetRealTimeClock(&clock);
    GetFuzzScratchFolder();
    CGame* game = CreateGame();
    if (level)
    {
        game->Init(nullptr);
        game->StartLevelFromBytes(level, "fuzz level");
    }
    return game;
}

CZoneManager* CreateFuzzZones(CGame& game)
{
    auto* zones = new CZoneManager(game);
    CDataNodeList nodes;
    ParseDataBytes(reinterpret_cast<const uint8_t*>(FUZZ_ZONES), std::strlen(FUZZ_ZONES), nodes);
    CDefinitionProblems problems;
    ZoneVector read;
    // Reading stops at the first block whose zones read, so later blocks are ignored.
    for (const auto& node : nodes)
        if (node->IsBlock() && ReadZones(static_cast<const CDataTree&>(*node), read, problems))
            break;
    if (read.empty())
        __builtin_trap(); // the harness's own zones must read
    zones->SetZones(std::move(read));
    return zones;
}
