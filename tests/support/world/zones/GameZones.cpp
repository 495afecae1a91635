/*
 * Installs the game's own zone manager, makes zone 0 current and builds its node state; null
 * without zones.
 */
#include "tests/support/world/zones/GameZones.h"

#include "world/game/Game.h"
#include "world/zones/ZoneManager.h"

CZoneManager* PlayGameZones(CGame& game)
{
    CZoneManager* zones = game.GetZoneManager();
    if (!zones || zones->GetZoneCount() <= 0)
        return nullptr;
    game.SetZones(zones);
    zones->SetCurrentZone(0);
    zones->InitNodeState();
    return zones;
}
