/*
 * Runs one asteroid through its life. Setup takes an entry of the level's table and sets up
 * health, spin, picture, a random place, a shape and the motion rules of the current node. Each
 * frame Think runs the dying timer, gem decay and the behaviour of site kinds, Move integrates and
 * trims, and Collide turns each real contact into one point of damage through TakeDamage. A
 * killing blow only sets m_deathTime; a later Think sees that time come and calls Die, which asks
 * ChooseBreakup for pieces, spawns them and removes the asteroid. All asteroids share
 * s_contactEffectFrame, so at most one contact effect shows each frame.
 */
#include "world/asteroids/Asteroid.h"

#include "core/MetRecord.h"
#include "core/Random.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/SpriteRef.h"
#include "world/asteroids/AsteroidBreakup.h"
#include "world/asteroids/AsteroidDefs.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidMap.h"
#include "world/effects/EffectCache.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneKinds.h"
#include "world/links/ZoneLink.h"
#include "world/objects/World.h"
#include "world/session/GameServices.h"
#include "world/session/LevelConfig.h"

#include <cmath>

namespace
{
// Frames a beam's hold lasts after the last HoldInBeam; once more than 5 frames pass, Move
// restores damage from asteroids and trims health back to the entry's.
constexpr uint32_t HOLD_FRAMES = 5;
// Base and spread of a transient gem's decay: it is due 60000 ms plus a draw of Below(60000) after
// its first think.
constexpr uint32_t GEM_DECAY_MS = 60000;
// How many pieces ReleaseCrew spawns at the site.
constexpr int32_t CREW_RELEASED = 5;

// The frame (counter + 1) in which an asteroid last showed its contact effect:
// one a frame over all asteroids.
uint32_t s_contactEffectFrame = 0;
} // namespace

CAsteroid::CAsteroid() : CGameObject(OBJECT_ASTEROID)
{
    // No edge bounce by default; Setup turns it on at dangerous nodes.
    m_body.edgeBounce = 0;
}

CAsteroid::~CAsteroid()
{
    // The glow was taken as not recyclable, so the asteroid must release it itself when it goes.
    if (CEffect* heal = m_heal.Get())
        heal->Release();
}

uint32_t CAsteroid::Now() const
{
    const CGameServices* game = GetGameServices();
    // Without game services the time reads 0, which Think and the grace checks then compare
    // against.
    return game ? game->GetTime() : 0;
}

int32_t CAsteroid::GetAsteroidKind() const
{
    // -1 until Setup has given the asteroid an entry.
    return m_def ? m_def->kind : -1;
}

int32_t CAsteroid::GetSizeIndex() const
{
    return m_def ? m_def->sizeIndex : 0;
}

// A one-off effect (recyclable, left to itself) at the point.
void CAsteroid::SpawnNamedEffect(const char* name, const CVector2D& at) const
{
    CGameServices* game = GetGameServices();
    if (!game || !name || !*name)
        return;
    if (CEffect* effect = game->GetEffectCache().SpawnEffect(name, nullptr, true))
    {
        effect->SetPosition(at);
        effect->Start();
    }
}

void CAsteroid::Setup(const SAsteroidDef& def)
{
    CGameServices* game = GetGameServices();
    CRandom& random = GetGameRandom();
    m_def = &def;
    m_creationTime = Now();
    m_body.health = def.health;

    // The period is the minimum plus a draw below half the range: with minRotSec 10 and maxRotSec
    // 30 the spread is 10, so the period is 10 plus Below(10).
    int32_t period = def.minRotSec;
    const int32_t spread = static_cast<int32_t>((static_cast<double>(def.maxRotSec) - def.minRotSec) * 0.5);
    if (spread > 0)
        period += random.Below(spread);

    // Drops any picture an earlier Setup made, so the object can be set up again with another
    // entry.
    m_sprite.Destroy();
    m_bigSprite.reset();
    // A sprite file in the entry wins; without one the tiled big sprite is used if present, and
    // with neither the asteroid has no picture.
    if (!def.sprite.HasFile())
    {
        if (def.bigSprite)
        {
            m_bigSprite = std::make_unique<CTiledSprite>();
            m_bigSprite->CreateOnPlane(*def.bigSprite, m_info.drawPlane);
        }
    }
    else
    {
        m_sprite.Init(def.sprite, m_info.drawPlane);
        m_sprite.SetScale(def.scale[0], def.scale[1]);
        // The spin: one frame a step, a turn of the frames every `period` units.
        const uint16_t frames = def.sprite.GetFrameCount();
        // With 36 frames each covers 360 / 36 = 10 units, so a period of 20 gives a rate of 2; any
        // step not between 0 and 65535 becomes rate 0, so no spin.
        const double step = frames > 0 ? static_cast<double>(period) / (360.0 / frames) : 0.0;
        m_sprite.SetPlayRate(static_cast<uint16_t>(step > 0.0 && step < 65535.0 ? step : 0.0));
        m_sprite.SetLooped(true);
        // Half the asteroids spin each way.
        m_sprite.SetPlayForwards(random.Below(2) != 0);
    }

    const int32_t width = game ? static_cast<int32_t>(game->GetWorldWidth()) : 0;
    // Both coordinates are drawn over the world width, since the playfield is square.
    const float x = static_cast<float>(random.Below(width));
    m_body.position = CVector2D(x, static_cast<float>(random.Below(width)));
    m_body.previousPosition = m_body.position;
    SetVisible(true);

    // Each asteroid gets its own copy of the entry's shape, so scaling the circle below leaves the
    // entry unchanged.
    m_body.shape = def.shape ? def.shape->CloneChain() : CollisionChain();
    if (m_body.shape && m_body.shape->IsCircle())
    {
        CCollisionCircle& circle = static_cast<CCollisionCircle&>(*m_body.shape);
        // The radius follows the x scale only.
        m_body.radius = circle.GetRadius() * def.scale[0];
        if (def.scale[0] != 1.0f)
            circle.SetRadius(circle.GetRadius() * def.scale[0]);
    }
    // The shape is placed only once both the position and the shape are set.
    PlaceShape();

    m_body.velocityLimit = def.velLimit;
    m_body.mass = def.mass;
    m_body.damping = def.inertialDampening;
    m_body.health = def.health;

    if (!game)
        return;
    const int32_t nodeKind = game->GetZones().GetNodeKind();
    // At a dangerous node asteroids bounce off the edges with undamped motion; at every dangerous
    // kind except ZONE_NODE_DANGER they also start moving on a random heading at 20 plus
    // Below(40).
    if (IsDangerousNodeKind(nodeKind))
    {
        m_body.edgeBounce = 1;
        m_body.additiveBounce = 1;
        m_body.damping = 1.0f;
        if (nodeKind != ZONE_NODE_DANGER)
        {
            CVector2D heading;
            heading.SetFromAngle(static_cast<float>(random.Below(359)));
            m_body.velocity = heading * static_cast<float>(20 + random.Below(40));
        }
    }
    // A crew site whose crew is not yet released opens the asteroid chat gate.
    if (def.kind == ASTEROID_CREW_SITE && !game->GetZones().GetZoneFlag(ZONE_FLAG_CREW_RELEASED))
        game->GetDirector().OpenGate(GATE_ASTEROID_CHAT);
    // The glow is made only once and is bound to this asteroid; Heal later moves it onto the ship.
    if (def.kind == ASTEROID_FRIENDLY_ALIEN_STATION && !m_heal.Get())
        if (CEffect* heal = game->GetEffectCache().SpawnEffect(HEAL_EFFECT, this, false))
        {
            heal->SetPosition(m_body.position);
            m_heal.Set(heal);
        }
}

void CAsteroid::SetVisible(bool visible)
{
    m_info.shown = visible;
    if (visible)
        m_sprite.Show();
    else
        m_sprite.Hide();
    if (m_bigSprite)
        m_bigSprite->SetVisible(visible);
}

void CAsteroid::SetDrawPlane(uint8_t plane)
{
    m_info.drawPlane = plane;
    m_sprite.SetPlane(plane);
}

void CAsteroid::HoldInBeam(bool damageableByAsteroids, uint32_t frame)
{
    m_damageableByAsteroids = damageableByAsteroids ? 1 : 0;
    // Move compares this frame with the current one to end the hold.
    m_lastHeldFrame = frame;
}

bool CAsteroid::IsInsidePlayfield() const
{
    const CGameServices* game = GetGameServices();
    const float width = game ? game->GetWorldWidth() : 0.0f;
    const CVector2D& at = m_body.position;
    // Inside means within the square from 0 up to, but not including, the width on both axes.
    return at.x >= 0.0f && at.y >= 0.0f && at.x < width && at.y < width;
}

void CAsteroid::Think()
{
    CGameServices* game = GetGameServices();
    if (!game || !m_def)
        return;
    const uint32_t now = Now();
    // A dying asteroid is held still until its death time; a crew site's death is recorded in the
    // zone flags before Die.
    if (m_deathTime != 0)
    {
        if (HasTimeCome(now, m_deathTime))
        {
            if (m_def->kind == ASTEROID_CREW_SITE)
                game->GetZones().SetZoneFlag(ZONE_FLAG_CREW_SITE_DESTROYED, true);
            Die();
        }
        else
        {
            m_body.velocity = CVector2D();
            m_body.force = CVector2D();
        }
        return;
    }
    // A decayed gem shows its death effect and starts dying; a transient gem without a decay time
    // gets one on its first think, for example 60000 + 15000 = 75 s ahead.
    if (m_gemDecayTime != 0 && HasTimeCome(now, m_gemDecayTime))
    {
        SpawnNamedEffect(m_def->deathEffect, m_body.position);
        m_deathTime = now + DYING_MS;
    }
    else if (m_gemDecayTime == 0 && IsTransient() && IsGemKind(m_def->kind))
        m_gemDecayTime = now + GEM_DECAY_MS + static_cast<uint32_t>(GetGameRandom().Below(GEM_DECAY_MS));
    // Reached by every live asteroid, including the think in which gem decay starts.
    ActAsSite();
}

// Crew sites release their crew, broken alien stations their aliens, and friendly
// alien stations mend the station and the player ship.
void CAsteroid::ActAsSite()
{
    const int32_t kind = m_def->kind;
    if (kind != ASTEROID_CREW_SITE && kind != ASTEROID_FRIENDLY_ALIEN_STATION && kind != ASTEROID_BROKEN_ALIEN_STATION)
        return;
    CGameServices* game = GetGameServices();
    CWorld* world = game->GetWorld();
    // A friendly station mends the station one point each think while repairs are not locked and
    // the campaign reports it below its limit, wherever the ship is.
    if (kind == ASTEROID_FRIENDLY_ALIEN_STATION && !game->GetRun().stationRepairLocked &&
        game->GetCampaign().IsStationBelowRepairLimit())
        if (CGameObject* station = world ? world->GetObject(game->GetStationHandle()) : nullptr)
        {
            ++station->GetBody().health;
            NoteMet("alien.heal.station");
        }
    CGameObject* ship = world ? world->GetObject(game->GetPlayerShipHandle()) : nullptr;
    // A ship beyond SITE_RANGE counts as absent, for healing and for releasing alike.
    if (ship && (ship->GetPosition() - m_body.position).Length() > SITE_RANGE)
        ship = nullptr;
    // A friendly station passes the ship or null to Heal; null only stops the glow.
    if (kind == ASTEROID_FRIENDLY_ALIEN_STATION)
        return Heal(ship);
    if (!ship)
        return;
    CZoneLink& zones = game->GetZones();
    // Each release happens once per zone, guarded by its zone flag; a broken alien station
    // releases aliens only in zone index 0.
    if (kind == ASTEROID_CREW_SITE && !zones.GetZoneFlag(ZONE_FLAG_CREW_RELEASED))
    {
        ReleaseCrew(ASTEROID_CREW_MAN);
        zones.SetZoneFlag(ZONE_FLAG_CREW_RELEASED, true);
        NoteMet("crew.released");
    }
    else if (kind == ASTEROID_BROKEN_ALIEN_STATION && zones.GetZoneIndex() == 0 &&
             !zones.GetZoneFlag(ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED))
    {
        ReleaseCrew(ASTEROID_FRIENDLY_ALIEN);
        zones.SetZoneFlag(ZONE_FLAG_BROKEN_ALIEN_STATION_HANDLED, true);
        NoteMet("alien.broken.released");
    }
}

// The ship in range (or null): mended a point a tick while its stored hull is below
// full, with the glow on it; otherwise the glow stops emitting.
void CAsteroid::Heal(CGameObject* ship)
{
    CEffect* heal = m_heal.Get();
    if (!ship || !GetGameServices()->GetCampaign().IsShipHullDamaged())
    {
        if (heal && heal->IsRunning())
            heal->StopEmitting();
        return;
    }
    ++ship->GetBody().health;
    NoteMet("alien.heal.ship");
    if (!heal)
        return;
    heal->SetPosition(ship->GetPosition());
    // The ship's per-tick velocity is scaled by ticks per second so the glow keeps pace with it.
    heal->SetVelocity(ship->GetBody().velocity * static_cast<float>(CMotionBody::TICKS_PER_SECOND));
    // The glow starts the first time and resumes if it was only told to stop emitting.
    if (!heal->IsRunning())
        heal->Start();
    else if (heal->IsEmittingStopped())
        heal->ResumeEmitting();
}

void CAsteroid::ReleaseCrew(int32_t kind)
{
    const CVector2D at = m_body.position;
    for (int32_t i = 0; i < CREW_RELEASED; ++i)
        SpawnAsteroid(false, kind, nullptr, &at, OBJECT_ASTEROID);
}

bool CAsteroid::Move()
{
    CGameServices* game = GetGameServices();
    const float width = game ? game->GetWorldWidth() : 0.0f;
    m_body.Integrate(width);
    PlaceShape();
    const CVector2D& at = m_body.position;
    const float r = m_body.radius;
    // Removed only when the whole circle is past an edge; this skips Die, so no pieces appear, and
    // zero health keeps it from happening twice.
    if (m_body.health > 0 && (at.x + r < 0.0f || at.x - r > width || at.y + r < 0.0f || at.y - r > width))
    {
        // Gone off the playfield: removed whole, without pieces.
        m_body.health = 0;
        if (game && game->GetWorld())
            game->GetWorld()->RemoveObject(m_info.handle);
    }
    const uint32_t frame = game ? game->GetFrameCount() : 0;
    // Unsigned subtraction of frame counts; when the beam has not held it for more than
    // HOLD_FRAMES, asteroid damage returns and any health above the entry's is trimmed.
    if (frame - m_lastHeldFrame > HOLD_FRAMES)
    {
        m_damageableByAsteroids = 1;
        if (m_def && m_body.health > m_def->health)
            m_body.health = m_def->health;
    }
    return m_body.moving != 0;
}

void CAsteroid::UpdateSprite()
{
    m_sprite.SetPosition(m_body.position);
    m_sprite.Animate();
    if (m_bigSprite)
        m_bigSprite->CenterOn(m_body.position);
}

void CAsteroid::Collide(CGameObject& other)
{
    const uint32_t now = Now();
    const uint32_t age = now - m_creationTime;
    // Contacts with worms, and with the releasing type during the grace time, are ignored
    // completely, with no bounce.
    if ((other.GetType() == m_spawnerType && age < GRACE_MS) || other.GetType() == OBJECT_WORM)
        return;
    if (!m_body.shape || !other.GetBody().shape)
        return;
    CVector2D point;
    CVector2D normal;
    if (!m_body.shape->Collide(*other.GetBody().shape, &point, &normal, nullptr))
        return;
    // Bounce and contact notice come before the damage checks, so special kinds and new asteroids
    // still push and are pushed.
    BounceObjects(*this, other);
    other.NotifyContact(*this, point, normal);
    const int32_t kind = GetAsteroidKind();
    if (IsSpecialAsteroidKind(other.GetAsteroidKind()) || IsSpecialAsteroidKind(kind) || m_body.health < 1 ||
        age <= GRACE_MS)
        return;
    const CGameServices* game = GetGameServices();
    // Storing the frame counter plus 1 keeps frame 0 apart from the starting value 0, so the first
    // frame can show its effect too.
    const uint32_t frame = (game ? game->GetFrameCount() : 0) + 1;
    if (m_def && m_def->collisionContactEffect[0] && s_contactEffectFrame != frame)
    {
        s_contactEffectFrame = frame;
        SpawnNamedEffect(m_def->collisionContactEffect, point);
    }
    // Contact damage is one point with no source type and damage kind 0.
    TakeDamage(OBJECT_NONE, &other, 0, 1);
}

bool CAsteroid::TakeDamage(int32_t sourceType, CGameObject*, int32_t kind, int32_t amount)
{
    // Returns true only for the blow that kills; every refused case returns false before health
    // changes.
    if (m_body.health <= 0 || !m_def)
        return false;
    const int32_t own = m_def->kind;
    const bool fromAsteroid = sourceType == OBJECT_ASTEROID;
    if (sourceType == m_spawnerType)
        return false;
    if (IsSpecialAsteroidKind(own) && fromAsteroid)
        return false;
    // Bumping into it does no harm, and the player can never break a drive pod.
    if (sourceType == OBJECT_STATION && kind == 0)
        return false;
    if (sourceType == OBJECT_PLAYER_SHIP && (kind == 0 || own == ASTEROID_DRIVE_POD))
        return false;
    if (IsGemKind(own) && fromAsteroid && !m_damageableByAsteroids)
        return false;
    const uint32_t now = Now();
    // Nothing hurts an asteroid in its first GRACE_MS, whatever the source.
    if (now - m_creationTime < GRACE_MS)
        return false;
    const CGameServices* game = GetGameServices();
    // At dangerous nodes plain contact between asteroids does no harm.
    if (fromAsteroid && kind == 0 && game && IsDangerousNodeKind(game->GetZones().GetNodeKind()))
        return false;

    m_body.health -= amount;
    // Health 3 hit for 1 leaves 2 and returns false; only reaching 0 or less goes on.
    if (m_body.health >= 1)
        return false;
    // Rocks and explosives die after DYING_MS with their shape disabled so they stop colliding;
    // other kinds die at the next think.
    if (IsRockKind(own) || own == ASTEROID_EXPLOSIVE)
    {
        m_deathTime = now + DYING_MS;
        if (m_body.shape)
            m_body.shape->SetDisabled(true);
    }
    else
        m_deathTime = 1;
    SpawnNamedEffect(m_def->deathEffect, m_body.position);
    return true;
}

void CAsteroid::Die()
{
    CGameServices* game = GetGameServices();
    CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world || !m_def)
        return;
    CZoneLink& zones = game->GetZones();
    // A dying wreck pod takes its visit-chat flag with it.
    if (m_def->kind == ASTEROID_WRECK_POD)
        game->GetDirector().ClearFlag(DIRECTOR_VISIT_CHAT, DIRECTOR_WRECK_POD_FLAG);
    // Pieces come only inside the playfield and away from the boss node; elsewhere the asteroid is
    // simply removed.
    if (IsInsidePlayfield() && !zones.IsAtBossNode())
    {
        SBreakupContext context;
        context.kind = m_def->kind;
        // Without a level config no gems are rolled.
        context.chanceOfGems = game->GetLevelConfig() ? game->GetLevelConfig()->GetChanceOfGems() : 0.0f;
        context.dangerousNode = IsDangerousNodeKind(zones.GetNodeKind());
        context.survival = game->GetRun().survival;
        context.difficulty = game->GetCampaign().GetDifficulty();
        context.zoneIndex = zones.GetZoneIndex();
        context.wormsSpawned = game->GetRun().liveWorms;
        SBreakup breakup;
        ChooseBreakup(context, GetGameRandom(), breakup);
        if (breakup.worm)
            SpawnWorm(m_body.position);
        for (int32_t piece : breakup.pieces)
            SpawnAsteroid(true, piece, this, nullptr);
    }
    world->RemoveObject(m_info.handle);
}
