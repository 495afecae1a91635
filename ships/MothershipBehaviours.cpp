/*
 * Runs the enemy mothership's behaviours on its arbiter. Each behaviour has a Score method that
 * sets its score and caches what its Update uses: edge and crowd terms, a target rock, a flee or
 * wander heading. Update then applies forces to the mothership's body or drives its docking ports,
 * and returns RUNNING or STOPPING. The shared CMothershipContext holds the owner, the nearest-edge
 * vector with its length, and the defenceless flag. Launch and crusher gravity keep timers and run
 * state across calls, and both use Start and Stop to reset that state.
 */
#include "ships/MothershipBehaviours.h"

#include "core/MetRecord.h"
#include "core/Random.h"
#include "ships/EnemyTargets.h"
#include "ships/Mothership.h"
#include "ships/ShipPlacement.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

#include <cmath>
#include <vector>

namespace
{
// The static_cast does no check. The context passed to these behaviours must really be a
// CMothershipContext.
CEnemyMothership& OwnerOf(CBehaviourContext& context)
{
    return static_cast<CMothershipContext&>(context).m_owner;
}

CMothershipContext& MothershipContextOf(CBehaviourContext& context)
{
    return static_cast<CMothershipContext&>(context);
}

// Every timing field in this file is compared against this clock through HasTimeCome.
uint32_t Now()
{
    return GetGameClock();
}

// The unit vector, or zero for a zero vector.
CVector2D UnitOf(const CVector2D& vector)
{
    // Example: (3,4) has length 5 and gives (0.6,0.8). A zero vector returns a default CVector2D
    // instead of dividing by zero.
    const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    return length > 0.0f ? vector * (1.0f / length) : CVector2D();
}
} // namespace

void CMothershipContext::Update()
{
    const CGame* game = GetGame();
    // With no game, the world width passed is 0.
    const SWorldEdge edge = FindNearestWorldEdge(m_owner.GetPosition(), game ? game->GetWorldWidth() : 0.0f);
    m_edge = edge.vector;
    m_edgeLength = edge.length;
}

// ---- keep clear ------------------------------------------------------------------

void CKeepClearBehaviour::Score(CBehaviourContext& context)
{
    CMothershipContext& own = MothershipContextOf(context);
    // The edge term falls from 1 at the edge to 0 at the range. With an edge length of 150 and
    // EDGE_RANGE 450, 150/450 = 0.333, so the term is 0.667.
    const float range = own.m_owner.IsBossType() ? BOSS_EDGE_RANGE : EDGE_RANGE;
    const float edge = own.m_edgeLength / range;
    m_edgeTerm = edge < 1.0f ? 1.0f - edge : 0.0f;
    const size_t crowd = own.m_owner.GetNearby().size();
    // Only more than three nearby objects count. With 6 nearby the term is 1 - 3/6 = 0.5. The
    // summed score can reach just under 2.
    m_crowdTerm = crowd > 3 ? 1.0f - 3.0f / static_cast<float>(crowd) : 0.0f;
    SetScore(m_edgeTerm + m_crowdTerm);
    // A score above 0.5 makes the arbiter damp every other behaviour, so getting clear wins over
    // other goals.
    if (GetScore() > 0.5f)
        context.GetArbiter()->DampOtherBehaviours(GetKey());
}

int32_t CKeepClearBehaviour::Update(CBehaviourContext& context)
{
    CMothershipContext& own = MothershipContextOf(context);
    CMotionBody& body = own.m_owner.GetBody();
    // The edge term takes precedence: the ship is pushed opposite the edge vector. The crowd push
    // applies only when no edge is near. When neither term is set, the behaviour stops.
    if (m_edgeTerm > 0.0f)
        body.force -= UnitOf(own.m_edge) * CEnemyMothership::ENGINE_FORCE;
    else if (m_crowdTerm > 0.0f)
        body.force += GetCrowdPush(own.m_owner.GetPosition()) * CEnemyMothership::CROWD_FORCE;
    else
        return BEHAVIOUR_STOPPING;
    return BEHAVIOUR_RUNNING;
}

// ---- hunt ------------------------------------------------------------------------

void CHuntBehaviour::Score(CBehaviourContext& context)
{
    CMothershipContext& own = MothershipContextOf(context);
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    // noShip is true when there is no world or when the player ship handle resolves to no object.
    const bool noShip = !world || !world->GetObject(game->GetPlayerShipHandle());
    // A defenceless mothership never hunts. Otherwise it hunts when the player ship is gone or
    // every launched ship is gone.
    if (own.m_defenceless)
        SetScore(0.0f);
    else
        SetScore(noShip || own.m_owner.IsAllLaunchedGone() ? 1.0f : 0.0f);
}

int32_t CHuntBehaviour::Update(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    const SEnemyTarget target = FindClosestTarget(owner.GetPosition(), *owner.GetRadius());
    if (!target.object)
    {
        owner.SetAlert(false);
        return BEHAVIOUR_STOPPING;
    }
    // Inside CLOSE_RANGE no force is added, but the behaviour keeps running and the alert stays
    // on.
    if (target.distance > CLOSE_RANGE)
        owner.GetBody().force += GetCrowdPush(owner.GetPosition()) * CEnemyMothership::CROWD_FORCE +
                                 target.direction * CEnemyMothership::ENGINE_FORCE;
    owner.SetAlert(true);
    return BEHAVIOUR_RUNNING;
}

// ---- launch ----------------------------------------------------------------------

void CLaunchBehaviour::Score(CBehaviourContext& context)
{
    CMothershipContext& own = MothershipContextOf(context);
    CEnemyMothership& owner = own.m_owner;
    CLauncher& launcher = owner.GetLauncher();
    // The checks run in order. Destroyed ports give 0. A busy port gives 1, so a run in progress
    // can finish. Nothing left, or a full group live, closes the ports and gives 0. Being
    // defenceless gives 1. A first run, or an elapsed delay, gives 1.
    SetScore(0.0f);
    if (owner.AreAllPortsDestroyed())
        return;
    if (owner.IsAnyPortBusy())
    {
        SetScore(1.0f);
        return;
    }
    // Example: with a launch amount of 4 and 4 live ships, no new group is launched.
    if (launcher.GetRemaining() <= 0 || launcher.CountLive() >= launcher.GetAmount())
    {
        owner.CloseAllPorts();
        return;
    }
    if (own.m_defenceless)
    {
        SetScore(1.0f);
        return;
    }
    // m_hasRun stays false until the first run completes, so the first launch needs no wait after
    // a previous run.
    if (!m_hasRun || HasTimeCome(Now(), m_lastRunEnd + launcher.GetDelayMs()))
    {
        SetScore(1.0f);
        return;
    }
    owner.CloseAllPorts();
    if (owner.IsLaunchIfThreat() && !owner.IsThreatened())
        SetScore(0.0f);
}

int32_t CLaunchBehaviour::Start(CBehaviourContext&)
{
    // Resets the per-run count. m_runStart is set on the first Update of the run.
    m_launched = 0;
    m_runStarted = false;
    return BEHAVIOUR_RUNNING;
}

bool CLaunchBehaviour::IsEntranceClear(CEnemyMothership& owner, const CVector2D& entrance) const
{
    CGame* game = GetGame();
    if (!game || !game->GetQuadtree())
        return true;
    std::vector<CGameObject*> near;
    game->GetQuadtree()->QueryObjects(entrance, ENTRANCE_CLEARANCE, near, true, true);
    for (CGameObject* object : near)
        if (object != &owner && object->GetInfo().shown && object->GetInfo().collidable)
            return false;
    return true;
}

int32_t CLaunchBehaviour::Update(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    CLauncher& launcher = owner.GetLauncher();
    const uint32_t now = Now();
    if (!m_runStarted)
    {
        m_runStarted = true;
        m_runStart = now;
    }
    // amountReached is taken once before the loop. Launches made in this pass change it only on
    // the next Update.
    const bool amountReached = m_launched >= launcher.GetAmount() || launcher.GetRemaining() <= 0;
    bool allClosedAndIdle = true;
    for (int i = 0; i < owner.GetPortCount(); ++i)
    {
        CDockingPort& port = *owner.GetPort(i);
        const EDockingPortState state = port.GetState();
        if (state == PORT_DESTROYED)
            continue;
        const bool idle =
            port.GetTransit() == NO_OBJECT && port.GetLaunchQueueLength() == 0 && port.GetTakeInQueueLength() == 0;
        // Each port launches at most one ship per pass, and m_launched is rechecked per port. With
        // an amount of 2 and three open ports, only the first two launch.
        if ((state == PORT_LAUNCHING || state == PORT_OPEN) && m_launched < launcher.GetAmount() &&
            launcher.GetRemaining() > 0)
        {
            // Only the first ship of a run waits. With a run start of 10000 and a launch delay of
            // 1500, nothing leaves until HasTimeCome reports 11500 reached.
            const bool delayed =
                m_launched == 0 && !HasTimeCome(now, m_runStart + static_cast<uint32_t>(owner.GetLaunchDelay()));
            if (!delayed && IsEntranceClear(owner, port.GetEntrancePoint(owner)))
            {
                // A failed launch closes that port and stops the whole behaviour.
                if (!owner.LaunchThrough(port))
                {
                    port.Close();
                    return BEHAVIOUR_STOPPING;
                }
                ++m_launched;
            }
        }
        // These tests use the state read at the top of the loop. A closed port opens while more
        // ships remain, and an open, idle port closes once the amount is reached.
        if (state == PORT_CLOSED && !amountReached)
            port.Open();
        else if (state == PORT_OPEN && idle && amountReached)
            port.Close();
        // The state is read again after Open or Close. Destroyed ports are skipped, so they never
        // hold a run open.
        if (port.GetState() != PORT_CLOSED || !idle)
            allClosedAndIdle = false;
    }
    // Recording the end time feeds the delay check in Score. Resetting the fields makes the next
    // run start fresh.
    if (allClosedAndIdle && amountReached)
    {
        m_lastRunEnd = now;
        m_hasRun = true;
        m_launched = 0;
        m_runStarted = false;
        return BEHAVIOUR_STOPPING;
    }
    return BEHAVIOUR_RUNNING;
}

int32_t CLaunchBehaviour::Stop(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    // Every port is closed and released, with no state check.
    for (int i = 0; i < owner.GetPortCount(); ++i)
    {
        CDockingPort& port = *owner.GetPort(i);
        port.Close();
        port.ReleaseAll();
    }
    return BEHAVIOUR_STOPPED;
}

// ---- self-destruct ---------------------------------------------------------------

void CSelfDestructBehaviour::Score(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    // The mothership is spent when nothing is left to launch, no port is busy, and no turret is
    // live.
    const bool spent = owner.GetLauncher().GetRemaining() <= 0 && !owner.IsAnyPortBusy() && !owner.IsAnyTurretAlive();
    SetScore(spent ? 1.0f : 0.0f);
    if (spent)
        context.GetArbiter()->DampOtherBehaviours(GetKey());
}

int32_t CSelfDestructBehaviour::Start(CBehaviourContext& context)
{
    // The guard makes the ports be destroyed only once, even if Start runs again.
    if (!m_portsDestroyed)
    {
        m_portsDestroyed = true;
        OwnerOf(context).DestroyAllPorts(true);
    }
    return BEHAVIOUR_RUNNING;
}

int32_t CSelfDestructBehaviour::Update(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    CGameObject* station = world ? world->GetObject(game->GetStationHandle()) : nullptr;
    if (!station)
        return BEHAVIOUR_STOPPING;
    const SEnemyTarget target = MeasureTarget(*station, owner.GetPosition(), *owner.GetRadius());
    // Within BLAST_RANGE it starts dying and reports RUNNING instead of steering.
    if (target.distance <= BLAST_RANGE)
    {
        // It cannot hurt itself through the team rule: the death runs directly.
        owner.StartDying(CEnemyMothership::DEATH_DELAY_MS);
        return BEHAVIOUR_RUNNING;
    }
    CVector2D force = target.direction * CEnemyMothership::ENGINE_FORCE;
    // The crowd push applies only beyond 500. Closer in, the ship flies straight at the station.
    if (target.distance > CROWD_RANGE)
        force += GetCrowdPush(owner.GetPosition()) * CEnemyMothership::CROWD_FORCE;
    owner.GetBody().force += force;
    return BEHAVIOUR_RUNNING;
}

// ---- patrol ----------------------------------------------------------------------

void CPatrolBehaviour::Score(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    // The base score of 0.1 keeps patrol as a low fallback that other scoring behaviours outrank.
    SetScore(0.1f);
    const SEnemyTarget target = FindClosestTarget(owner.GetPosition(), *owner.GetRadius());
    m_within = target.object && target.distance <= m_range;
    if (m_within)
    {
        // Within range, the ship flees directly away from the target.
        m_away = target.direction * -1.0f;
        owner.SetAlert(true);
        return;
    }
    CBehaviourArbiter* arbiter = context.GetArbiter();
    CBehaviour* previous = arbiter->GetBehaviour(arbiter->GetPreviousIndex());
    // A new wander heading is drawn only when the previous behaviour was not patrol, so a
    // continuing patrol keeps its heading.
    if (!previous || previous->GetKey() != GetKey())
        m_wander.SetFromAngle(static_cast<float>(GetGameRandom().Below(360)));
    owner.SetAlert(false);
}

int32_t CPatrolBehaviour::Update(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    owner.GetBody().force += GetCrowdPush(owner.GetPosition()) * CEnemyMothership::CROWD_FORCE +
                             (m_within ? m_away : m_wander) * CEnemyMothership::ENGINE_FORCE;
    return BEHAVIOUR_RUNNING;
}

// ---- mine ------------------------------------------------------------------------

void CMineBehaviour::Score(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    // Resetting here means Update never chases a stale handle when no rock is found.
    m_rock = -1;
    SetScore(0.0f);
    if (!world)
        return;
    std::vector<CGameObject*> candidates;
    for (int32_t handle : owner.GetNearby())
        if (CGameObject* object = world->GetObject(handle))
            candidates.push_back(object);
    // The quadtree search is used only when the nearby list gives no live objects.
    if (candidates.empty() && game->GetQuadtree())
        game->GetQuadtree()->QueryObjects(owner.GetPosition(), SEARCH_RANGE, candidates, true, true);
    float best = 0.0f;
    for (CGameObject* object : candidates)
    {
        const int32_t kind = object->GetAsteroidKind();
        if (kind != ASTEROID_MEDIUM && kind != ASTEROID_LARGE)
            continue;
        const CVector2D between = object->GetPosition() - owner.GetPosition();
        // Comparing squared distances keeps the same order without a square root. best starting at
        // 0 is harmless because m_rock == -1 forces the first pick.
        const float distance = between.Dot(between);
        if (m_rock == -1 || distance < best)
        {
            m_rock = object->GetHandle();
            best = distance;
        }
    }
    if (m_rock != -1)
        SetScore(0.75f);
}

int32_t CMineBehaviour::Update(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    CWorld* world = GetRunningWorld();
    CGameObject* rock = world ? world->GetObject(m_rock) : nullptr;
    if (!rock)
        return BEHAVIOUR_STOPPING;
    const CVector2D between = rock->GetPosition() - owner.GetPosition();
    // Pushing stops within half the radius: with a radius of 200, the force is off inside 100.
    if (std::sqrt(between.Dot(between)) > *owner.GetRadius() * 0.5f)
        owner.GetBody().force += UnitOf(between) * CEnemyMothership::ENGINE_FORCE;
    return BEHAVIOUR_RUNNING;
}

// ---- crusher gravity -------------------------------------------------------------

bool CCrusherGravityBehaviour::IsPulling(uint32_t now) const
{
    // A zero m_pullTime means no pull is scheduled. Stop sets it to 0, and Start sets it
    // PULL_DELAY_MS ahead.
    return m_pullTime != 0 && HasTimeCome(now, m_pullTime);
}

void CCrusherGravityBehaviour::Score(CBehaviourContext& context)
{
    // m_armTime is set at construction and after every Stop, so each cycle is followed by an
    // ARM_MS cooldown.
    const bool armed = HasTimeCome(Now(), m_armTime);
    SetScore(armed && !OwnerOf(context).GetNearby().empty() ? 1.0f : 0.0f);
}

int32_t CCrusherGravityBehaviour::Start(CBehaviourContext&)
{
    m_pullTime = Now() + PULL_DELAY_MS;
    m_allOpen = false;
    m_endTime = 0;
    return BEHAVIOUR_RUNNING;
}

int32_t CCrusherGravityBehaviour::Update(CBehaviourContext& context)
{
    CEnemyMothership& owner = OwnerOf(context);
    const uint32_t now = Now();
    if (owner.GetNearby().empty())
        return BEHAVIOUR_STOPPING;
    bool allOpen = true;
    for (int i = 0; i < owner.GetPortCount(); ++i)
    {
        CDockingPort& port = *owner.GetPort(i);
        // Closed or closing ports are reopened. Destroyed ports count as open for the all-open
        // test.
        if (port.GetState() == PORT_CLOSED || port.GetState() == PORT_CLOSING)
            port.Open();
        if (port.GetState() != PORT_OPEN && port.GetState() != PORT_DESTROYED)
            allOpen = false;
    }
    // The OPEN_TIME_MS countdown starts once, on the first pass in which every port is open.
    if (allOpen && !m_allOpen)
    {
        m_allOpen = true;
        m_endTime = now + OPEN_TIME_MS;
    }
    if (m_allOpen && HasTimeCome(now, m_endTime))
        return BEHAVIOUR_STOPPING;
    // The effect is spawned lazily, then placed on the owner on every pass, including before
    // pulling begins.
    if (!m_effect.IsValid() && m_effect.Spawn(EFFECT, &owner))
        m_effect.Start();
    m_effect.Place(owner.GetPosition(), owner.GetBody().angle, VelocityPerSecond(owner));
    if (!IsPulling(now))
        return BEHAVIOUR_RUNNING;
    CWorld* world = GetRunningWorld();
    CGame* game = GetGame();
    if (!world || !game->GetQuadtree())
        return BEHAVIOUR_RUNNING;
    std::vector<CGameObject*> near;
    // The pull reaches 1.5 times the radius: with a radius of 200, that is 300.
    game->GetQuadtree()->QueryObjects(owner.GetPosition(), *owner.GetRadius() * 1.5f, near, true, true);
    for (CGameObject* object : near)
    {
        // The owner and its own team are never pulled.
        if (object == &owner || object->GetTeam() == BAD_TEAM)
            continue;
        const CVector2D pull = owner.GetPosition() - object->GetPosition();
        // An object at the very centre has no direction to be pulled in.
        if (pull.Dot(pull) <= 0.0f)
            continue;
        object->GetBody().force += UnitOf(pull) * PULL_FORCE;
        if (object->GetTeam() == GOOD_TEAM)
            NoteMet("crusher.gravity");
    }
    return BEHAVIOUR_RUNNING;
}

int32_t CCrusherGravityBehaviour::Stop(CBehaviourContext& context)
{
    OwnerOf(context).CloseAllPorts();
    // Stop re-arms the cooldown and clears the pull time, so IsPulling is false until the next
    // Start.
    m_armTime = Now() + ARM_MS;
    m_pullTime = 0;
    m_effect.StopEmitting();
    return BEHAVIOUR_STOPPED;
}
