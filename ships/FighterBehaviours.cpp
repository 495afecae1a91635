/*
 * Gives a fighter three behaviours, wander, retreat and attack, that an arbiter scores and runs
 * through a shared fighter context. Attack writes the context's attacking flag and attack
 * direction. Retreat reads them, together with the health, allowance and friendly counts the
 * context holds, to decide when to flee and which way. Wander and attack add to the run's frame
 * counter while busy, and wander reads that counter to stop sending fighters toward the player
 * side once it exceeds BUSY_FIGHTERS.
 */
#include "ships/FighterBehaviours.h"

#include "core/Random.h"
#include "ships/EnemyFighter.h"
#include "ships/EnemyTargets.h"
#include "ships/FighterPilot.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/objects/World.h"

namespace
{
// Every context these behaviours get must be a CFighterContext; the static cast does not check.
CFighterContext& FighterContext(CBehaviourContext& context)
{
    return static_cast<CFighterContext&>(context);
}

// The one the fighter attacks: the nearer of the player ship and the station, and
// whether it lies within the arm range. In survival above the first difficulty the
// player ship is always attacked, wherever it is.
SEnemyTarget FindAttackTarget(CEnemyFighter& fighter, bool& inRange)
{
    CGame* game = GetGame();
    // In this branch the target counts as in range whenever the ship exists, and the fighter's
    // radius is the margin.
    if (game && game->GetRun().survival && game->GetCampaign().GetDifficulty() > 0)
    {
        CWorld* world = game->GetWorld();
        CGameObject* ship = world ? world->GetObject(game->GetPlayerShipHandle()) : nullptr;
        inRange = ship != nullptr;
        return ship ? MeasureTarget(*ship, fighter.GetPosition(), *fighter.GetRadius()) : SEnemyTarget();
    }
    SEnemyTarget target = FindNearerPlayerTarget(fighter.GetPosition(), *fighter.GetRadius());
    // Otherwise the target is in range only when its gap is below the arm range.
    inRange = target.object && target.distance < fighter.GetArmRange();
    return target;
}

// Counts a busy fighter in the run's frame counter, which SetOff compares with BUSY_FIGHTERS.
void CountBusyFighter()
{
    if (CGame* game = GetGame())
        ++game->GetRun().frameCounter;
}
} // namespace

void CFighterWander::Score(CBehaviourContext&)
{
    SetScore(0.0f);
}

int32_t CFighterWander::Update(CBehaviourContext& context)
{
    CFighterContext& fighterContext = FighterContext(context);
    CEnemyFighter& fighter = fighterContext.GetFighter();
    CFighterPilot& pilot = fighterContext.GetPilot();
    const uint32_t now = GetGameClock();
    if (m_wandering)
    {
        // A wander ends when its time comes; the next update picks again from the idle branch
        // below.
        if (HasTimeCome(now, m_end))
        {
            m_wandering = false;
            return BEHAVIOUR_RUNNING;
        }
        CountBusyFighter();
        pilot.Steer(m_direction, fighter.GetEngineForce());
        return BEHAVIOUR_RUNNING;
    }

    CWorld* world = GetRunningWorld();
    CGameObject* leader = world ? world->GetObject(fighter.GetLeader()) : nullptr;
    // A leader that has left the world is dropped; a live one farther than the defensive range is
    // followed at full engine force.
    if (!leader)
        fighter.SetLeader(NO_OBJECT);
    else
    {
        const SEnemyTarget toLeader = MeasureTarget(*leader, fighter.GetPosition(), 0.0f);
        if (toLeader.distance > fighter.GetDefensiveRange())
        {
            pilot.Steer(toLeader.direction, fighter.GetEngineForce());
            return BEHAVIOUR_RUNNING;
        }
    }
    // Each idle update has one chance in START_CHANCE to set off; otherwise the fighter drifts
    // with the crowd push at zero engine force.
    if (GetGameRandom().Below(START_CHANCE) == 0)
        SetOff(context, now);
    else
        pilot.Steer(GetCrowdPush(fighter.GetPosition()), 0.0f);
    return BEHAVIOUR_RUNNING;
}

void CFighterWander::SetOff(CBehaviourContext& context, uint32_t now)
{
    CEnemyFighter& fighter = FighterContext(context).GetFighter();
    CRandom& random = GetGameRandom();
    m_wandering = true;
    m_end = now + static_cast<uint32_t>(random.Below(MAX_WANDER_MS));
    CGame* game = GetGame();
    const SEnemyTarget side = FindNearerPlayerTarget(fighter.GetPosition(), *fighter.GetRadius());
    // A random heading from 0 to 358 with no target or too many busy fighters; otherwise toward
    // the player side, turned by -45 to 44 degrees.
    if (!side.object || (game && game->GetRun().frameCounter > BUSY_FIGHTERS))
        m_direction.SetFromAngle(static_cast<float>(random.Below(359)));
    else
    {
        m_direction = side.direction;
        m_direction.Rotate(static_cast<float>(random.Below(90) - 45));
    }
}

int32_t CFighterWander::Stop(CBehaviourContext&)
{
    m_wandering = false;
    return BEHAVIOUR_STOPPED;
}

void CFighterRetreat::Score(CBehaviourContext& context)
{
    CFighterContext& fighterContext = FighterContext(context);
    const uint32_t now = GetGameClock();
    float score = 0.0f;
    m_edgeTerm = 0.0f;
    // Near the edge the score rises linearly: a quarter of EDGE_RANGE away gives 0.75.
    if (fighterContext.m_edgeDistance < EDGE_RANGE)
    {
        m_edgeTerm = 1.0f - fighterContext.m_edgeDistance / EDGE_RANGE;
        score += m_edgeTerm;
    }
    if (!m_thresholdDrawn)
    {
        // The threshold is drawn once: a start health of 100 gives Below(51) plus 10, so 10 to 60.
        const int32_t start = fighterContext.m_startHealth;
        m_threshold =
            GetGameRandom().Below(static_cast<int32_t>(start * 0.5f + 1.0f)) + static_cast<int32_t>(start * 0.1f);
        m_thresholdDrawn = true;
    }
    // One retreat in a life: once its time is over nothing can start another.
    if (m_retreatEnd == 0 && fighterContext.m_attacking && fighterContext.m_health < m_threshold &&
        fighterContext.m_retreatAllowance > fighterContext.m_friendlyCount)
    {
        // The retreat window is MIN_RETREAT_MS plus up to RETREAT_SPREAD_MS; on the starting
        // update the check below adds 1 more, so the score reaches at least 2.
        score += 1.0f;
        m_retreatEnd = now + static_cast<uint32_t>(GetGameRandom().Below(RETREAT_SPREAD_MS) + MIN_RETREAT_MS);
    }
    m_retreating = m_retreatEnd != 0 && !HasTimeCome(now, m_retreatEnd);
    if (m_retreating)
        score += 1.0f;
    else if (m_retreatEnd != 0)
    {
        // Once the window is over, a zero threshold and allowance stop a retreat from starting
        // again.
        m_threshold = 0;
        fighterContext.m_retreatAllowance = 0;
    }
    SetScore(score);
    // A score above 0.5 damps the other behaviours.
    if (score > 0.5f)
        context.GetArbiter()->DampOtherBehaviours(GetKey());
}

int32_t CFighterRetreat::Update(CBehaviourContext& context)
{
    CFighterContext& fighterContext = FighterContext(context);
    CEnemyFighter& fighter = fighterContext.GetFighter();
    CFighterPilot& pilot = fighterContext.GetPilot();
    // Escaping the edge comes first: the fighter steers against the vector toward it.
    if (m_edgeTerm > 0.0f)
    {
        pilot.Steer(fighterContext.m_edgeVector * -1.0f, fighter.GetEngineForce());
        return BEHAVIOUR_RUNNING;
    }
    if (m_retreatEnd == 0 || HasTimeCome(GetGameClock(), m_retreatEnd))
    {
        pilot.Halt();
        return BEHAVIOUR_STOPPING;
    }
    // The fighter flees opposite the last attack direction at FLEE_FORCE times its engine force.
    pilot.Steer(fighterContext.m_attackDirection * -1.0f, FLEE_FORCE * fighter.GetEngineForce());
    return BEHAVIOUR_RUNNING;
}

void CFighterAttack::Score(CBehaviourContext& context)
{
    bool inRange = false;
    FindAttackTarget(FighterContext(context).GetFighter(), inRange);
    SetScore(inRange ? 1.0f : 0.0f);
}

int32_t CFighterAttack::Update(CBehaviourContext& context)
{
    CFighterContext& fighterContext = FighterContext(context);
    CEnemyFighter& fighter = fighterContext.GetFighter();
    CountBusyFighter();
    bool inRange = false;
    const SEnemyTarget target = FindAttackTarget(fighter, inRange);
    // Retreat's Score reads this flag.
    fighterContext.m_attacking = inRange;
    if (!inRange)
    {
        SetScore(0.0f);
        return BEHAVIOUR_STOPPING;
    }
    // Stored for Retreat to flee against.
    fighterContext.m_attackDirection = target.direction;
    // A far target is approached; within the defensive range the pilot engages it by handle.
    if (target.distance > fighter.GetDefensiveRange())
        fighterContext.GetPilot().Steer(target.direction, fighter.GetEngineForce());
    else
        fighterContext.GetPilot().Engage(target.object->GetHandle());
    return BEHAVIOUR_RUNNING;
}
