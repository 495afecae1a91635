// The star boss: bursts of thrown rocks under its warp effect, parts shielded by
// turret pairs, and the queen fighter it leaves.

#include "core/DataTree.h"
#include "core/Random.h"
#include "ships/Bosses.h"
#include "ships/EnemyTargets.h"
#include "ships/ShipPlacement.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/objects/World.h"

#include <cmath>

namespace
{
// Part p is shielded while either turret of its pair lives.
struct SShield
{
    // part indexes GetPart. The turret fields index IsTurretAlive.
    int part;
    int turretA;
    int turretB;
};
// Each entry guards one of parts 0 to 3 with two of turrets 0 to 7.
const SShield SHIELDS[] = {{3, 0, 1}, {0, 2, 3}, {1, 4, 5}, {2, 6, 7}};
constexpr uint8_t THROWN_PLANE = 14;
constexpr int32_t THROWN_SPEED_LIMIT = 9999;
} // namespace

CStarBoss::CStarBoss() : CBoss(OBJECT_STAR_BOSS, 0, 1000)
{
}

void CStarBoss::GetScriptNeeds(int& parts, int& ports, int& turrets) const
{
    parts = 3;
    ports = -1;
    turrets = 7;
}

bool CStarBoss::ReadBossKeys(const CDataTree& section, CDefinitionProblems&)
{
    std::string warp;
    ReadEffectName(section, "warpEffect", warp);
    // Any earlier warp effect is released before the new one spawns, and the warp starts closed.
    m_warp.Release();
    m_warpOn = false;
    if (m_warp.Spawn(warp, this))
        m_warp.Place(GetPosition(), 0.0f, CVector2D());
    section.GetUInt("spawnAsteroidDelay", m_delay);
    uint32_t count = 0;
    section.GetUInt("numSpawnedAsteroids", count);
    // Values above 1000 are capped at 1000 rocks per burst.
    m_perBurst = static_cast<int32_t>(count > 1000 ? 1000 : count);
    m_queen = ReadQueenFile(section, "queenFighterFile", m_queenFile);
    return true;
}

bool CStarBoss::Move()
{
    if (!HasGo())
        return false;
    const bool moved = CBoss::Move();
    // The warp effect is moved to the boss after every step, whether or not the boss moved.
    m_warp.SetPosition(GetPosition());
    return moved;
}

void CStarBoss::Collide(CGameObject& other)
{
    // Asteroids, its own thrown rocks among them, get no collision response from the boss.
    if (other.GetType() != OBJECT_ASTEROID)
        CBoss::Collide(other);
}

void CStarBoss::Attack(uint32_t now)
{
    // Once all tagged parts are destroyed, the core loses its invulnerability. Until then the boss
    // throws only after all its launched objects are gone.
    const bool partsGone = m_objectBody.AreTaggedPartsDestroyed();
    if (partsGone)
        m_coreInvulnerable = false;
    if (!partsGone && !IsAllLaunchedGone())
        return;
    CGame* game = GetGame();
    // Nothing is thrown while the player ship is absent from the world.
    if (!HasTimeCome(now, m_nextSpawn) || !game->GetWorld()->GetObject(game->GetPlayerShipHandle()))
        return;
    // One cycle with m_perBurst 3 runs like this. The first step opens the warp. The next three
    // steps throw one rock each, THROW_INTERVAL_MS apart. The step after resets the count, waits
    // m_delay, closes the warp and throws once more, so four rocks are thrown.
    if (m_burstCount < m_perBurst)
    {
        m_nextSpawn = now + THROW_INTERVAL_MS;
        if (!m_warpOn)
        {
            // The warp opens first; the rocks come through it from the next step.
            m_warpOn = true;
            if (!m_warp.IsRunning())
                m_warp.Start();
            else
                m_warp.ResumeEmitting();
            return;
        }
        ++m_burstCount;
        ThrowAsteroid();
        return;
    }
    m_burstCount = 0;
    m_nextSpawn = now + m_delay;
    m_warpOn = false;
    m_warp.StopEmitting();
    ThrowAsteroid();
}

void CStarBoss::ThrowAsteroid()
{
    CGame* game = GetGame();
    CGameObject* ship = game->GetWorld()->GetObject(game->GetPlayerShipHandle());
    const CVector2D where = GetPosition();
    // Its own type lets the rock pass out of it unbounced.
    CAsteroid* rock = SpawnAsteroid(false, ASTEROID_EXPLOSIVE, nullptr, &where, GetType());
    // The random draw and the throw count happen even when no rock or ship results, so both
    // advance on every call. The turn ranges from -2 to 1 and is added to the heading.
    const int32_t turn = GetGameRandom().Below(4) - 2;
    ++m_thrown;
    if (!rock || !ship)
        return;
    rock->SetPosition(where);
    CMotionBody& body = rock->GetBody();
    body.previousPosition = where;
    // Sprite scale, body radius and circle shape are all halved together, so the drawn size
    // matches the collision size.
    body.scale[0] = body.scale[1] = 0.5f;
    body.radius *= 0.5f;
    if (body.shape && body.shape->IsCircle())
    {
        auto& circle = static_cast<CCollisionCircle&>(*body.shape);
        circle.SetRadius(circle.GetRadius() * 0.5f);
    }
    rock->SetDrawPlane(THROWN_PLANE);
    CVector2D course;
    course.SetFromAngle(HeadingOf(ship->GetPosition() - where) + static_cast<float>(turn));
    body.velocity = course * THROW_SPEED;
    // A damping of 1 leaves the rock's drift unchecked, as GetDamping gives an engineless ship.
    body.damping = 1.0f;
    body.velocityLimit = THROWN_SPEED_LIMIT;
    body.additiveBounce = 1;
    rock->SetTransient(true);
    rock->SetCargoValue(THROW_PAYLOAD);
    rock->PlaceShape();
}

bool CStarBoss::TakeDamage(int32_t sourceType, CGameObject* source, int32_t kind, int32_t amount)
{
    // TakeTurretHit returning true means a turret absorbed the hit.
    if (m_body.health <= 0 || !m_info.collidable || !m_loaded || IsIgnoredSource(sourceType, source) ||
        TakeTurretHit(amount))
        return false;
    const uint32_t tag = GetHitTag();
    // A hit on a part guarded by a living turret of its pair is refused. A hit tag of 0 matches no
    // part.
    for (const SShield& shield : SHIELDS)
    {
        const SBodyPart* part = GetPart(shield.part);
        if (tag != 0 && part && part->m_tag == tag && (IsTurretAlive(shield.turretA) || IsTurretAlive(shield.turretB)))
            return false;
    }
    int partIndex = -1;
    if (TakePartHit(amount, partIndex))
    {
        // Once the hit part is dead, the turrets on it are damaged as well.
        if (!IsPartAlive(partIndex))
            DamageTurretsOnHitPart(9999);
        return false;
    }
    if (!TakeBossCoreHit(kind, amount))
        return false;
    // Only a core hit that TakeBossCoreHit accepts closes the warp and returns true.
    m_warpOn = false;
    m_warp.StopEmitting();
    return true;
}

void CStarBoss::Die()
{
    // The boss leaves the world only when LeaveQueen succeeds.
    if (LeaveQueen(m_queen, nullptr))
        RemoveFromWorld();
}
