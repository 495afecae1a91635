/*
 * Carries out the fighter's current order on each sensor pass and keeps the shared context fresh.
 * Steer and Engage only record an order and set the mode. Sense then turns the body one step per
 * call until the goal or target heading lies within the facing cone, and only then thrusts or
 * fires; after that the mode falls back to idle, so each order acts once. FireWeapons paces each
 * weapon by its own next-fire time. The context draws its retreat allowance once at construction,
 * and Update refreshes edge and health data before each decision.
 */
#include "ships/FighterPilot.h"

#include "core/Random.h"
#include "ships/EnemyFighter.h"
#include "ships/EnemyTargets.h"
#include "ships/ShipPlacement.h"
#include "world/effects/EffectCache.h"
#include "world/game/Game.h"
#include "world/objects/World.h"

#include <cmath>

void CFighterPilot::Steer(const CVector2D& goal, float force)
{
    m_mode = PILOT_STEER;
    m_goal = goal;
    // The heading is worked out once here, so Sense does not recompute it on every tick while the
    // ship turns.
    m_goalHeading = HeadingOf(goal);
    m_goalForce = force;
}

void CFighterPilot::Engage(int32_t target)
{
    m_mode = PILOT_ENGAGE;
    m_target = target;
}

bool CFighterPilot::TurnTowards(float heading)
{
    CMotionBody& body = m_fighter.GetBody();
    // TurnBetween gives a signed difference. For example, 25 degrees off turns 4 degrees per call:
    // 25, 21, 17, then 13, which is inside the 15 degree cone, so the fourth call returns true
    // without turning.
    const float turn = TurnBetween(body.angle, heading);
    if (std::fabs(turn) <= FACING_CONE)
        return true;
    body.angle += turn > 0.0f ? TURN_PER_TICK : -TURN_PER_TICK;
    return false;
}

void CFighterPilot::Sense()
{
    CMotionBody& body = m_fighter.GetBody();
    if (m_mode == PILOT_STEER || m_mode == PILOT_ENGAGE)
    {
        CGameObject* target = nullptr;
        float heading = m_goalHeading;
        if (m_mode == PILOT_ENGAGE)
        {
            CWorld* world = GetRunningWorld();
            target = world ? world->GetObject(m_target) : nullptr;
            // When the target has left the world, the order is dropped. The angle is wrapped here
            // because this early return skips the wrap at the end.
            if (!target)
            {
                m_mode = PILOT_IDLE;
                m_target = NO_OBJECT;
                body.angle = WrapDegrees(body.angle);
                return;
            }
            heading = HeadingOf(target->GetPosition() - m_fighter.GetPosition());
        }
        if (TurnTowards(heading))
        {
            // The crowd push is added in both modes so that fighters spread apart. It is applied
            // once, because the mode then returns to idle.
            const CVector2D push = GetCrowdPush(m_fighter.GetPosition()) * CROWD_PUSH;
            if (m_mode == PILOT_ENGAGE)
            {
                body.force += push;
                FireWeapons(target);
            }
            else
            {
                CVector2D facing;
                facing.SetFromAngle(body.angle);
                body.force += facing * m_goalForce + push;
            }
            // The order is spent after one thrust or one volley, so the behaviours must issue it
            // again at their next decision.
            m_mode = PILOT_IDLE;
        }
    }
    else if (m_mode == PILOT_HALT && body.velocity.x == 0.0f && body.velocity.y == 0.0f)
        m_mode = PILOT_IDLE;
    // Wrapping on every pass keeps the angle in range after TurnTowards has added its steps.
    body.angle = WrapDegrees(body.angle);
}

void CFighterPilot::FireWeapons(const CGameObject* target)
{
    CGame* game = GetGame();
    if (!game)
        return;
    const uint32_t now = game->GetTime();
    for (int i = 0; i < CEnemyFighter::WEAPONS; ++i)
    {
        SFighterWeapon& weapon = m_fighter.GetWeapon(i);
        // A weapon without a rate never fires.
        if (weapon.effect.empty() || !(weapon.fireRate > 0.0f) || !HasTimeCome(now, weapon.nextFire))
            continue;
        // The rate is in shots per second: a fireRate of 2 sets the next shot 500 ms later. The
        // time is set before spawning, so a spawn that fails still uses up that shot.
        weapon.nextFire = now + static_cast<uint32_t>(1000.0f / weapon.fireRate);
        CEffect* shot = game->GetEffectCache().SpawnEffect(weapon.effect.c_str(), &m_fighter, true);
        if (!shot)
            continue;
        const CVector2D muzzle = ToWorldPoint(m_fighter, weapon.offset);
        shot->SetPosition(muzzle);
        // The shot is aimed from the muzzle, not from the hull centre.
        shot->SetHeading(target ? HeadingOf(target->GetPosition() - muzzle) : m_fighter.GetBody().angle);
        // The shot inherits the ship's velocity.
        shot->SetVelocity(VelocityPerSecond(m_fighter));
        shot->Start();
    }
}

// The allowance is Below(10) + 1, which gives 1 to 10, and it is drawn once for the fighter's
// life.
CFighterContext::CFighterContext(CEnemyFighter& fighter)
    : m_retreatAllowance(GetGameRandom().Below(MAX_RETREAT_ALLOWANCE) + 1), m_fighter(fighter)
{
}

void CFighterContext::Update()
{
    const CGame* game = GetGame();
    // Without a game, the world width is passed as 0.
    const SWorldEdge edge = FindNearestWorldEdge(m_fighter.GetPosition(), game ? game->GetWorldWidth() : 0.0f);
    m_edgeVector = edge.vector;
    m_edgeDistance = edge.length;
    m_health = m_fighter.GetBody().health;
    // The start health is set only on the first Update, since it starts at -1. It is floored at 5,
    // so a first health of 3 is recorded as 5.
    if (m_startHealth < 0)
        m_startHealth = m_health < MIN_START_HEALTH ? MIN_START_HEALTH : m_health;
}
