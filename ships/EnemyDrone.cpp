/*
 * Runs an enemy drone as a mine, a suicide drone or a megabomb, chosen by "config" when the
 * definition is read. Each tick Move calls ChooseThrust, which measures the closest target into
 * m_targetDistance and picks a force. Think then uses that stored distance to detonate or to show
 * the beacon, so it always acts on the distance from the last Move. Explosions go through
 * Detonate, which starts the detonate effect and then Die. Damage goes through TakeDamage, which
 * starts the death effect instead.
 */
#include "ships/EnemyDrone.h"

#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "core/Random.h"
#include "ships/EnemyTargets.h"
#include "ships/ShipPlacement.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

#include <algorithm>
#include <cmath>
#include <strings.h>
#include <vector>

namespace
{
constexpr int32_t DRONE_VELOCITY_LIMIT = 100;
constexpr float DRONE_DAMPING = 0.98f;
constexpr float BEACON_SCALE = 2.0f;
// What a run notes when a drone of each kind goes off on its target (a megabomb's
// note is its timer's).
const char* const DETONATE_MET_KEYS[] = {"mine.detonate", "drone.suicide", nullptr};

// Exact comparison, so a vector that is only nearly zero counts as a direction.
bool IsZero(const CVector2D& vector)
{
    return vector.x == 0.0f && vector.y == 0.0f;
}

CVector2D UnitOf(CVector2D vector)
{
    vector.Normalise();
    return vector;
}
} // namespace

CEnemyDrone::CEnemyDrone() : CEnemyObject(OBJECT_ENEMY_DRONE)
{
}

// Runs after CEnemyObject::ReadDefinition has copied the body file's values into m_body, so
// anything set here overrides them.
bool CEnemyDrone::ReadKeys(const CDataTree& section, CDefinitionProblems& problems)
{
    const uint32_t now = GetGameClock();
    char config[DATA_VALUE_MAX + 1] = "";
    // A missing or unknown "config" leaves the drone a mine.
    m_kind = DRONE_MINE;
    if (section.GetString("config", config, sizeof(config)))
    {
        if (strcasecmp(config, "suicide") == 0)
            m_kind = DRONE_SUICIDE;
        else if (strcasecmp(config, "megabomb") == 0)
            m_kind = DRONE_MEGABOMB;
        else if (strcasecmp(config, "mine") != 0)
            problems.AddWarning(section.FindValue("config"), "\"config\" %s is no drone kind: the drone is a mine",
                                config);
    }
    // A new mine rests for a random delay drawn with Below(MINE_REST_MS) before it may first wake.
    if (m_kind == DRONE_MINE)
        m_wakeTime = now + static_cast<uint32_t>(GetGameRandom().Below(MINE_REST_MS));

    // Example: "randomImpactTime" of (10, 20) gives low 10 and span 10, so seconds is Below(10) +
    // 10 and the impact comes that many thousand milliseconds after now. A negative result is
    // clamped to 0.
    if (m_kind == DRONE_MEGABOMB)
    {
        CVector2D range;
        if (section.GetVec2("randomImpactTime", range))
        {
            // An empty or reversed range gives its minimum.
            const int32_t low = static_cast<int32_t>(range.x);
            const int32_t span = static_cast<int32_t>(range.y - range.x);
            const int32_t seconds = GetGameRandom().Below(span) + low;
            m_impactTime = now + static_cast<uint32_t>(seconds < 0 ? 0 : seconds) * 1000u;
        }
        else
        {
            problems.AddWarning(&section, "a megabomb without \"randomImpactTime\" explodes at once");
            m_impactTime = now;
        }
    }
    else
    {
        if (const CDataTree* beacon = section.FindBlock("beacon"))
            ReadBeacon(*beacon);
        std::string wake;
        ReadEffectName(section, "wakeEffect", wake);
        // The wake is placed before it starts, so it first appears at the drone rather than at a
        // default spot.
        if (m_wake.Spawn(wake, this))
        {
            PlaceWake();
            m_wake.Start();
        }
        section.GetBool("rotateShip", m_rotateShip);
        section.GetBool("blowNearAsteroids", m_blowNearAsteroids);
    }
    section.GetFloat("detonateRange", m_detonateRange);
    section.GetFloat("armRange", m_armRange);
    ReadEffectName(section, "detonateEffect", m_detonateEffect);
    ReadEffectName(section, "deathEffect", m_deathEffect);

    // These fixed values replace the velocity limit and damping read from the body keys.
    m_body.velocityLimit = DRONE_VELOCITY_LIMIT;
    m_body.damping = DRONE_DAMPING;
    return true;
}

void CEnemyDrone::ReadBeacon(const CDataTree& beacon)
{
    // In swap mode the beacon is part of the body sprite, and no separate beacon sprite is loaded.
    beacon.GetBool("swapMainSprite", m_swapMainSprite);
    if (m_swapMainSprite)
    {
        // The second half of the body's frames is the beacon; a body of one frame
        // has no half to give.
        CSpriteRef& ref = m_objectBody.GetSpriteRef();
        // m_beaconFrames keeps the full count, e.g. 8. The body then plays only frames 0 to 3, and
        // ShowBeacon moves it to 4 to 7.
        m_beaconFrames = ref.GetFrameCount();
        if (m_beaconFrames < 2)
            m_swapMainSprite = false;
        else
            ref.SetFrameCount(static_cast<uint16_t>(m_beaconFrames / 2));
        return;
    }
    // If the block holds no loadable sprite, the drone gets no beacon of its own.
    if (!m_beaconRef.Load(beacon, true))
        return;
    // Drawn one plane above the body. It stays hidden until ShowBeacon turns it on.
    m_beacon.Init(m_beaconRef, m_info.drawPlane + 1);
    m_beacon.SetColour(BEACON_COLOUR);
    m_beacon.SetScale(BEACON_SCALE, BEACON_SCALE);
    m_beacon.SetPosition(GetPosition());
    m_beacon.Hide();
}

void CEnemyDrone::Detonate()
{
    StartEffect(m_detonateEffect, GetPosition(), true);
    // Health is zeroed before Die, so anything reading it afterwards sees a dead drone.
    m_body.health = 0;
    Die();
}

void CEnemyDrone::Think()
{
    if (!m_loaded || m_info.frozen || IsWorldOnHold())
        return;
    const uint32_t now = GetGameClock();
    // A megabomb's timer is checked before anything else, so it goes off at its time wherever its
    // target is.
    if (m_kind == DRONE_MEGABOMB && HasTimeCome(now, m_impactTime))
    {
        NoteMet("drone.megabomb");
        Detonate();
        return;
    }
    // The quadtree query runs at most once every ASTEROID_CHECK_MS, not every tick.
    if (m_blowNearAsteroids && HasTimeCome(now, m_nextAsteroidCheck))
    {
        m_nextAsteroidCheck = now + ASTEROID_CHECK_MS;
        if (IsAsteroidNear())
        {
            Detonate();
            return;
        }
    }
    // With no target, m_targetDistance is NO_TARGET (9999999), which is above any usual detonate
    // range.
    if (m_targetDistance < m_detonateRange)
    {
        NoteMet(DETONATE_MET_KEYS[m_kind]);
        Detonate();
        return;
    }
    // The beacon shows only in the band from the detonate range up to the arm range. Example:
    // detonate 50 and arm 300 show it for distances from 50 to below 300.
    if (m_kind != DRONE_MEGABOMB)
        ShowBeacon(m_targetDistance >= m_detonateRange && m_targetDistance < m_armRange);
}

bool CEnemyDrone::IsAsteroidNear() const
{
    CGame* game = GetGame();
    if (!game || !game->GetQuadtree())
        return false;
    std::vector<CGameObject*> near;
    // The search reaches ASTEROID_REACH units beyond the drone's own radius.
    game->GetQuadtree()->QueryObjects(GetPosition(), m_body.radius + ASTEROID_REACH, near, true, true);
    return std::any_of(near.begin(), near.end(),
                       [](const CGameObject* object) { return object->GetType() == OBJECT_ASTEROID; });
}

bool CEnemyDrone::IsLauncherEngaged()
{
    CWorld* world = GetRunningWorld();
    CGameObject* launcher = world ? world->GetObject(m_launcher) : nullptr;
    if (!launcher)
    {
        // Forgets a launcher that no longer exists in the world, so a mine then wakes only by
        // target range.
        m_launcher = NO_OBJECT;
        return false;
    }
    return launcher->IsEngaged();
}

CVector2D CEnemyDrone::ChooseThrust(uint32_t now)
{
    // Updates m_targetDistance for every kind of drone, including the megabomb. Think reads this
    // value on the next tick.
    const SEnemyTarget target = FindClosestTarget(GetPosition(), 0.0f);
    CVector2D thrust;
    if (target.object)
    {
        m_targetDistance = target.distance;
        thrust = target.direction * THRUST;
    }
    else
        m_targetDistance = NO_TARGET;
    if (m_kind != DRONE_MINE)
        return thrust;

    const CGame* game = GetGame();
    const float width = game ? game->GetWorldWidth() : 0.0f;
    const SWorldEdge edge = FindNearestWorldEdge(GetPosition(), width);
    // A mine within EDGE_FLEE_RANGE of an edge flees at full thrust. This wins over waking and
    // resting.
    if (edge.length < EDGE_FLEE_RANGE)
    {
        // Away from the edge; on the edge itself, towards the middle.
        CVector2D away =
            IsZero(edge.vector) ? CVector2D(width * 0.5f, width * 0.5f) - GetPosition() : edge.vector * -1.0f;
        return UnitOf(away) * THRUST;
    }
    // IsLauncherEngaged is evaluated first, so a vanished launcher is cleared on every tick that
    // gets this far. A mine moves only once its rest time has also passed.
    if ((IsLauncherEngaged() || m_targetDistance < MINE_WAKE_RANGE) && HasTimeCome(now, m_wakeTime))
    {
        // "mine.wake" is noted only when a resting mine starts to move.
        if (!m_moving)
            NoteMet("mine.wake");
        m_moving = true;
        return thrust * MINE_CREEP;
    }
    // When a mine stops, it rests again for a new random delay.
    if (m_moving)
    {
        m_moving = false;
        m_wakeTime = now + static_cast<uint32_t>(GetGameRandom().Below(MINE_REST_MS));
    }
    return CVector2D();
}

bool CEnemyDrone::Move()
{
    // While inactive, the collision shape still follows the position, but no force is applied and
    // nothing is integrated.
    if (m_info.frozen || IsWorldOnHold() || !m_loaded)
    {
        PlaceShape();
        return false;
    }
    const CVector2D thrust = ChooseThrust(GetGameClock());
    // The crowd push, scaled by CROWD_PUSH, is always added, even when there is no thrust.
    CVector2D sum = GetCrowdPush(GetPosition()) * CROWD_PUSH;
    if (m_rotateShip)
    {
        if (!IsZero(thrust))
        {
            const float turn = TurnBetween(m_body.angle, HeadingOf(thrust));
            // The turn is clamped to plus or minus TURN_PER_TICK degrees per tick. Example: a
            // heading 30 degrees away moves by 4 degrees this tick.
            m_body.angle = WrapDegrees(m_body.angle + std::max(-TURN_PER_TICK, std::min(TURN_PER_TICK, turn)));
            // Thrust is applied only when the heading was already within THRUST_CONE degrees at
            // the start of the tick. Otherwise the drone turns in place, apart from the crowd
            // push.
            if (std::fabs(turn) <= THRUST_CONE)
                sum += thrust;
        }
    }
    else
    {
        sum += thrust;
        if (!IsZero(thrust))
            m_body.angle = HeadingOf(thrust);
    }
    m_body.force += sum;
    // The wake is placed from the position before integration.
    PlaceWake();

    const CGame* game = GetGame();
    m_body.Integrate(game ? game->GetWorldWidth() : 0.0f);
    // Slower than a unit a tick a body stays where it is: a mine that moved has crept.
    if (m_moving && (m_body.position.x != m_body.previousPosition.x || m_body.position.y != m_body.previousPosition.y))
        NoteMet("mine.creep");
    PlaceShape();
    UpdateBody();
    return true;
}

void CEnemyDrone::PlaceWake()
{
    // A drone whose wake effect failed to spawn has nothing to place.
    if (!m_wake.IsValid())
        return;
    if (!m_info.shown)
    {
        // A hidden drone's wake is stopped. It restarts below once the drone is shown again.
        m_wake.Stop();
        return;
    }
    m_wake.Place(GetPosition(), m_body.angle, VelocityPerSecond(*this));
    if (!m_wake.IsRunning())
        m_wake.Start();
}

void CEnemyDrone::ShowBeacon(bool show)
{
    // Only a change of state does anything, so the "drone.beacon" note fires once per switch on.
    if (show == m_beaconShown)
        return;
    m_beaconShown = show;
    if (m_swapMainSprite)
    {
        if (show)
            NoteMet("drone.beacon");
        CAnimatedSprite& sprite = m_objectBody.GetSprite();
        // The current frame is shifted by half, so the animation keeps its phase. Example: with 8
        // frames, frame 2 becomes 6 when shown, and 6 goes back to 2 when hidden.
        const uint32_t half = m_beaconFrames / 2;
        const uint32_t frame = sprite.GetFrame();
        sprite.SetStartFrame(static_cast<uint16_t>(show ? half : 0));
        if (show && frame < half)
            sprite.SetFrame(frame + half);
        else if (!show && frame >= half)
            sprite.SetFrame(frame - half);
        return;
    }
    // The separate sprite appears only while the drone itself is shown and not frozen.
    if (show && m_info.shown && !m_info.frozen)
        m_beacon.Show();
    else
        m_beacon.Hide();
}

void CEnemyDrone::UpdateSprite()
{
    CAnimatedSprite& sprite = m_objectBody.GetSprite();
    if (m_rotateShip)
        sprite.SetAngle(m_body.angle);
    sprite.SetPosition(GetPosition());
    // The beacon follows the drone even while hidden, so it is in place when it is shown.
    m_beacon.SetPosition(GetPosition());
}

void CEnemyDrone::Die()
{
    // Only removes the drone. Any effect is started beforehand by Detonate or TakeDamage.
    RemoveFromWorld();
}

void CEnemyDrone::Collide(CGameObject& other)
{
    // Other drones and objects of the drone's own team pass through it.
    if (m_info.frozen || other.GetType() == GetType() || other.GetTeam() == GetTeam())
        return;
    CollideBodies(other);
}

bool CEnemyDrone::TakeDamage(int32_t sourceType, CGameObject* source, int32_t kind, int32_t amount)
{
    // A hit without a source object has no side to spare.
    if (m_info.frozen || !m_info.collidable || m_body.health < 1 || sourceType == GetType() ||
        (source && source->GetTeam() == GetTeam()))
        return false;
    // A kind of 0 counts double, saturating at the int32 limits. Example: 5 takes 10 health.
    m_body.health -= kind != 0 ? amount : SaturatedProduct(amount, 2);
    // The return is true only for the hit that kills. That hit counts one kill.
    if (m_body.health >= 1)
        return false;
    if (CGame* game = GetGame())
        game->GetCampaign().AddKill(1);
    StartEffect(m_deathEffect, GetPosition(), false);
    Die();
    return true;
}

void CEnemyDrone::SetVisible(bool visible)
{
    CEnemyObject::SetVisible(visible);
    // The beacon sprite is shown again only if the beacon state was on and the drone is not
    // frozen.
    if (visible && !m_info.frozen && m_beaconShown)
        m_beacon.Show();
    else
        m_beacon.Hide();
}

void CEnemyDrone::SetFrozen(bool frozen)
{
    FreezeBody(frozen);
    if (frozen)
    {
        // Emission is paused rather than stopped, so unfreezing resumes the same wake.
        m_wake.StopEmitting();
        m_beacon.Hide();
    }
    else
    {
        m_wake.ResumeEmitting();
        if (m_beaconShown && m_info.shown)
            m_beacon.Show();
    }
}

void CEnemyDrone::SetDrawPlane(uint8_t plane)
{
    CEnemyObject::SetDrawPlane(plane);
    // Keeps the beacon one plane above the body after a plane change.
    m_beacon.SetPlane(plane + 1);
}
