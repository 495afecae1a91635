/*
 * Ties each ship-layer actor type id to a creator function templated on its class, so that the
 * object factory can make these actors by type id. It also registers ReadLevelShips as a reader of
 * the LEVEL section, so every level that is read loads its ship files. Objects of these types can
 * be made by id only after this function has run.
 */
#include "ships/ShipObjectTypes.h"

#include "ships/Bosses.h"
#include "ships/EnemyDrone.h"
#include "ships/EnemyFighter.h"
#include "ships/Mothership.h"
#include "ships/MountedPart.h"
#include "ships/PlayerShip.h"
#include "ships/ShipLevelData.h"
#include "ships/Station.h"
#include "ships/Worm.h"
#include "world/session/LevelConfig.h"
#include "world/objects/ObjectFactory.h"

void RegisterShipObjectTypes()
{
    // One RegisterObjectType line per actor class of this layer, as each is built.
    RegisterObjectType(OBJECT_PLAYER_SHIP, &CreateObjectOf<CPlayerShip>);
    RegisterObjectType(OBJECT_ENEMY_DRONE, &CreateObjectOf<CEnemyDrone>);
    RegisterObjectType(OBJECT_ENEMY_FIGHTER, &CreateObjectOf<CEnemyFighter>);
    RegisterObjectType(OBJECT_ENEMY_MOTHERSHIP, &CreateObjectOf<CEnemyMothership>);
    RegisterObjectType(OBJECT_STAR_BOSS, &CreateObjectOf<CStarBoss>);
    RegisterObjectType(OBJECT_MAGMA_BOSS, &CreateObjectOf<CMagmaBoss>);
    RegisterObjectType(OBJECT_RAIN_BOSS, &CreateObjectOf<CRainBoss>);
    RegisterObjectType(OBJECT_TRON_BOSS, &CreateObjectOf<CTronBoss>);
    RegisterObjectType(OBJECT_DISC_BOSS, &CreateObjectOf<CDiscBoss>);
    RegisterObjectType(OBJECT_MOUNTED_PART, &CreateObjectOf<CMountedPart>);
    RegisterObjectType(OBJECT_WORM, &CreateObjectOf<CWorm>);
    RegisterObjectType(OBJECT_STATION, &CreateObjectOf<CStation>);
    // The LEVEL reader is registered together with the actors, so a level's ships and the ship
    // files they need come in with the same call.
    RegisterLevelSectionReader("LEVEL", &ReadLevelShips);
}
