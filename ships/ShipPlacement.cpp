/*
 * Places things relative to a ship. A body-local offset is rotated by the ship's angle and added
 * to its position. Per-tick velocity is scaled to per second. The game clock reads zero when there
 * is no game.
 */
#include "ships/ShipPlacement.h"

#include "world/game/Game.h"
#include "world/objects/GameObject.h"

CVector2D ToWorldPoint(const CGameObject& ship, const CVector2D& offset)
{
    CVector2D turned = offset;
    turned.Rotate(ship.GetBody().angle);
    return ship.GetPosition() + turned;
}

CVector2D VelocityPerSecond(const CGameObject& ship)
{
    return ship.GetBody().velocity * static_cast<float>(CMotionBody::TICKS_PER_SECOND);
}

uint32_t GetShipClock()
{
    const CGame* game = GetGame();
    return game ? game->GetTime() : 0;
}
