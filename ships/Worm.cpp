/*
 * Each worm segment finds its front and rear neighbours by handle on every call, since either may
 * have left the world. Think kills a segment with no neighbour left, turns a follower to face the
 * segment in front, and lets the head steer and thrust toward the closest target. Move adds the
 * crowd push and spring forces from both neighbours, integrates, clamps the gap to the front
 * segment and puts the collision shape ahead of the segment. All segments of a worm share the id
 * set in SetWormLinks, which the destructor uses to lower the game's live-worm count only once.
 */
#include "ships/Worm.h"

#include "core/Random.h"
#include "presentation/collision/CollisionShape.h"
#include "ships/EnemyTargets.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/objects/World.h"

#include <cmath>

namespace
{
const char* const WORM_DIE_EFFECT = "wormDie";
constexpr int32_t MIN_THRUST = 100;
constexpr int32_t THRUST_SPREAD = 120;
constexpr float PULSE_SHRINK = 0.95f;
constexpr float PULSE_SMALLEST = 0.15f;
constexpr float PULSE_GROWTH = 0.1f;
constexpr float TOO_CLOSE = 1e-3f; // two segments on one point pull nowhere
constexpr int32_t SURVIVAL_FULL_STAGE = 6;
} // namespace

CWorm::CWorm() : CEnemyObject(OBJECT_WORM)
{
    // Each segment gets MIN_THRUST plus a random share; only a segment acting as head (HuntAsHead)
    // uses it.
    m_thrust = static_cast<float>(GetGameRandom().Below(THRUST_SPREAD) + MIN_THRUST);
}

CWorm::~CWorm()
{
    // A segment never linked has no worm id to count, and while other segments of its id remain
    // the worm is still alive.
    if (m_wormId == NO_OBJECT || !IsLastOfItsWorm())
        return;
    // The > 0 test keeps the count from going below zero.
    if (CGame* game = GetGame(); game && game->GetRun().liveWorms > 0)
        --game->GetRun().liveWorms;
}

bool CWorm::ReadKeys(const CDataTree&, CDefinitionProblems&)
{
    m_body.velocityLimit = VELOCITY_LIMIT;
    m_body.damping = DAMPING;
    CGame* game = GetGame();
    if (game && game->GetRun().survival)
    {
        // Half health before the survival game's sixth stage.
        const int32_t stage = game->GetRun().survivalStage;
        // Integer division gives 0 for stages 0 to 5, so share is 1 and health is halved (40
        // becomes 20); for stages 6 to 11 share is 0 and health is unchanged.
        const float share = 1.0f - static_cast<float>(stage / SURVIVAL_FULL_STAGE);
        const float health = static_cast<float>(m_body.health);
        m_body.health = static_cast<int32_t>(health - share * health * 0.5f);
    }
    return true;
}

void CWorm::SetWormLinks(int32_t front, int32_t behind)
{
    m_front = front;
    m_behind = behind;
    // The worm id is fixed on the first link only; later relinking keeps it.
    if (m_wormId != NO_OBJECT)
        return;
    const CWorm* ahead = FindSegment(front);
    // A segment takes the id of the one in front; a head with no front uses its own handle, so
    // segments linked front to back all carry the head's handle.
    m_wormId = ahead && ahead->m_wormId != NO_OBJECT ? ahead->m_wormId : GetHandle();
}

CWorm* CWorm::FindSegment(int32_t handle) const
{
    CWorld* world = GetRunningWorld();
    return world ? dynamic_cast<CWorm*>(world->GetObject(handle)) : nullptr;
}

bool CWorm::IsLastOfItsWorm() const
{
    CWorld* world = GetRunningWorld();
    if (!world)
        return false;
    for (int32_t slot = 0; slot < world->GetSlotCount(); ++slot)
    {
        const CWorm* other = dynamic_cast<const CWorm*>(world->GetSlot(slot));
        if (other && other != this && other->m_wormId == m_wormId)
            return false;
    }
    return true;
}

void CWorm::Think()
{
    if (!m_loaded || m_dying || IsWorldOnHold())
        return;
    const CWorm* front = FindSegment(m_front);
    // Handles of neighbours that have gone are cleared, so a cut worm becomes two chains with
    // their own heads.
    if (!front)
        m_front = NO_OBJECT;
    if (!FindSegment(m_behind))
        m_behind = NO_OBJECT;
    // Health is forced to 0 so the segment counts as dead straight away, whatever Die does with it
    // afterwards.
    if (m_front == NO_OBJECT && m_behind == NO_OBJECT)
    {
        StartEffect(WORM_DIE_EFFECT, GetPosition(), true);
        Die();
        m_body.health = 0;
        return;
    }
    if (front)
    {
        // A follower only faces its front segment; the springs in Move do its moving.
        m_body.angle = HeadingOf(front->GetPosition() - GetPosition());
        return;
    }
    HuntAsHead();
}

void CWorm::PulseScale()
{
    CAnimatedSprite& sprite = m_objectBody.GetSprite();
    float scale = m_body.scale[0];
    // Frame 1 shrinks by 5% a call; from 1.0 it takes 37 calls to reach 0.15, then frame 0 regrows
    // by 0.1 a call back to 1.0 in 9 calls.
    if (sprite.GetFrame() == 1)
    {
        scale *= PULSE_SHRINK;
        if (scale <= PULSE_SMALLEST)
            sprite.SetFrame(0);
    }
    else if (scale < 1.0f)
        scale = std::fmin(1.0f, scale + PULSE_GROWTH);
    m_body.scale[0] = scale;
    m_body.scale[1] = scale;
}

void CWorm::HuntAsHead()
{
    PulseScale();
    const SEnemyTarget target = FindClosestTarget(GetPosition(), 0.0f);
    if (target.object)
    {
        const float turn = TurnBetween(m_body.angle, HeadingOf(target.direction));
        // The head turns a fixed TURN_PER_TICK toward the target, and only when it is more than
        // FACING_CONE off, so it never overshoots into jitter.
        if (std::fabs(turn) > FACING_CONE)
            m_body.angle = WrapDegrees(m_body.angle + (turn > 0.0f ? TURN_PER_TICK : -TURN_PER_TICK));
    }
    CVector2D facing;
    facing.SetFromAngle(m_body.angle);
    // The head always thrusts forward, target or not.
    m_body.force += facing * m_thrust;
}

void CWorm::PullTowards(const CGameObject& other)
{
    const CVector2D between = other.GetPosition() - GetPosition();
    const float distance = between.Length();
    if (distance < TOO_CLOSE)
        return;
    // The force is proportional to the raw vector, not a unit one: at distance 80 strength is 16 *
    // 0.2 = 3.2, so the pull has length 80 * 3.2 = 256 toward the neighbour; inside 64 the sign
    // flips and it pushes away.
    const float strength = std::fabs(distance - REST_LENGTH) * SPRING;
    m_body.force += distance >= REST_LENGTH ? between * strength : between * -strength;
}

void CWorm::KeepGapToFront()
{
    const CWorm* front = FindSegment(m_front);
    if (!front)
        return;
    const CVector2D between = front->GetPosition() - GetPosition();
    const float distance = between.Length();
    if (distance < TOO_CLOSE)
        return;
    const CVector2D direction = between * (1.0f / distance);
    // A hard positional clamp after integration: at distance 100 the segment moves 4 toward its
    // front, at 20 it moves 12 away.
    if (distance > MAX_GAP)
        m_body.position += direction * (distance - MAX_GAP);
    else if (distance < MIN_GAP)
        m_body.position -= direction * (MIN_GAP - distance);
}

bool CWorm::Move()
{
    if (!m_loaded || IsWorldOnHold())
        return false;
    const CWorm* front = FindSegment(m_front);
    const CWorm* behind = FindSegment(m_behind);
    // A segment with no neighbour is left for Think to kill and is not moved.
    if (!front && !behind)
        return false;
    m_body.force += GetCrowdPush(GetPosition()) * CROWD_PUSH;
    if (behind)
        PullTowards(*behind);
    if (front)
        PullTowards(*front);
    const CGame* game = GetGame();
    // Without a game a world width of 0 is passed.
    m_body.Integrate(game ? game->GetWorldWidth() : 0.0f);
    KeepGapToFront();
    // The bite leads the segment.
    if (m_body.shape)
    {
        CVector2D lead;
        lead.SetFromAngle(m_body.angle);
        // The collision shape sits SHAPE_LEAD ahead along the heading, not on the segment's
        // centre.
        m_body.shape->SetPosition(GetPosition() + lead * SHAPE_LEAD);
    }
    UpdateBody();
    return true;
}

void CWorm::UpdateSprite()
{
    CAnimatedSprite& sprite = m_objectBody.GetSprite();
    sprite.SetAngle(m_body.angle);
    sprite.SetPosition(GetPosition());
}

void CWorm::Die()
{
    // Think and TakeDamage can both reach Die; the flag makes the second call do nothing.
    if (m_dying)
        return;
    m_dying = true;
    CGame* game = GetGame();
    // The low random bit gives a gem half the time.
    if (game && (GetGameRandom().Next() & 1u) != 0)
    {
        int32_t kind = ASTEROID_NORMAL_GEM;
        // In survival above difficulty 3 the small normal gem stays; otherwise e up to 3 gives a
        // large normal gem, up to 7 a large rare one, and higher a large very rare one.
        if (!game->GetRun().survival || game->GetCampaign().GetDifficulty() <= 3)
        {
            const int32_t e = GetGameRandom().Below(10);
            kind =
                e <= 3 ? ASTEROID_NORMAL_GEM_LARGE : (e <= 7 ? ASTEROID_RARE_GEM_LARGE : ASTEROID_VERY_RARE_GEM_LARGE);
        }
        DropGem(GetPosition(), kind);
    }
    RemoveFromWorld();
}

void CWorm::Collide(CGameObject& other)
{
    // Worms pass through each other, their own team and asteroids.
    if (other.GetType() == GetType() || other.GetTeam() == GetTeam() || other.GetType() == OBJECT_ASTEROID)
        return;
    CollideBodies(other);
}

bool CWorm::TakeDamage(int32_t sourceType, CGameObject*, int32_t kind, int32_t amount)
{
    if (!m_info.collidable || m_body.health <= 0 || sourceType == OBJECT_WORM || sourceType == OBJECT_ASTEROID)
        return false;
    // A hit without a kind (kind 0) is multiplied by RAM_FACTOR with saturation, so a ramming
    // kills outright without overflowing.
    m_body.health -= kind != 0 ? amount : SaturatedProduct(amount, RAM_FACTOR);
    if (m_body.health < 1)
    {
        // The kill is counted before Die runs.
        if (CGame* game = GetGame())
            game->GetCampaign().AddKill(1);
        StartEffect(WORM_DIE_EFFECT, GetPosition(), true);
        Die();
    }
    return true;
}
