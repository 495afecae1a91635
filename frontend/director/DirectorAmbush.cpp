// Zone 0's second alien node: the first flight there, with the station settled, meets
// an ambush of twenty fighters, basic drones and basic fighters by the toss of a coin,
// each warping in at a free spot. Once a game (the visit flag is saved).

#include "core/MetRecord.h"
#include "core/Random.h"
#include "frontend/director/ChatRows.h"
#include "frontend/flow/GameFlow.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"

namespace
{
constexpr int AMBUSH_FIGHTERS = 20;
constexpr float AMBUSH_CLEARANCE = 60.0f;
const char* const AMBUSH_DRONE_FILE = "data\\enemies\\basicdrone.txt";
const char* const AMBUSH_FIGHTER_FILE = "data\\enemies\\basicfighter.txt";
} // namespace

// Due once, on a flight at zone 0's second alien node.
const SChatRows::SRow SChatRows::AMBUSH[] = {
    {[](CScene& d) {
         CZoneManager* zones = d.m_game.GetZoneManager();
         const CZoneDefinition* zone = zones ? zones->GetCurrentZone() : nullptr;
         return !d.m_flags.visit[VISIT_AMBUSH] && zone && d.m_game.GetWorld() && zones->GetZoneIndex() == 0 &&
                zones->GetCurrentNodeIndex() == zone->m_map.alienNode2 && d.m_flow.GetMode() == GAME_MODE_FLIGHT;
     },
     [](CScene& d) {
         d.m_flags.visit[VISIT_AMBUSH] = true;
         NoteMet("alien.ambush");
         CWorld* world = d.m_game.GetWorld();
         CQuadtree* tree = d.m_game.GetQuadtree();
         for (int i = 0; i < AMBUSH_FIGHTERS; ++i)
         {
             const char* file = GameRand() % 2 == 1 ? AMBUSH_DRONE_FILE : AMBUSH_FIGHTER_FILE;
             int32_t handle = NO_OBJECT;
             if (!world->CreateObject(OBJECT_ENEMY_FIGHTER, handle))
                 return; // a full world takes no more
             CGameObject* enemy = world->GetObject(handle);
             enemy->LoadFromFile(file);
             CVector2D place;
             if (tree)
                 tree->FindSpawnPosition(AMBUSH_CLEARANCE, place, false);
             enemy->SetPosition(place);
             enemy->GetBody().previousPosition = place;
             enemy->PlaceShape();
             enemy->SetVisible(true);
             enemy->SetWarpState(WARP_IN);
             world->AddWarp(handle);
         }
     }},
};

const SScript<CSequenceDirector> SChatRows::AMBUSH_SCRIPT = MakeScript(AMBUSH);
