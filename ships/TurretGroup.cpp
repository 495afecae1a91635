/*
 * Keeps a fixed array of turrets for one owner, read from a data block by Parse or built from
 * fitted weapon definitions by ParseStation, and runs them each frame. Place puts each turret on
 * its owner or on a docking port's animation, ChooseTargets gives each live, enabled turret its
 * nearest acceptable candidate, and Update aims, fires, sweeps, glows and moves tagged collision
 * shapes. Damage, Kill and SetDisabled take turrets out of play. A group-wide disabled flag stops
 * targeting and updating for all turrets, while each turret's own flag stops only that one.
 * Gem-vacuum turrets either hold gems themselves, to spill them when hit, or, on a station, feed a
 * shared gem store.
 */
#include "ships/TurretGroup.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "presentation/bodies/ObjectBody.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/CollisionTag.h"
#include "presentation/sprites/DefinitionBlocks.h"
#include "presentation/sprites/EffectRequests.h"
#include "presentation/sprites/SpriteTypes.h"
#include "ships/ComponentDef.h"
#include "ships/DockingPort.h"
#include "ships/EnemyObject.h"
#include "ships/EnemyTargets.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/objects/ObjectSpriteOwner.h"
#include "world/objects/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A station's gem vacuum swallows gems within 100 units and pulls with a force of 200; other
// owners take gems within 50 and pull with 125.
constexpr float STATION_TAKE_RANGE = 100.0f;
constexpr float OTHER_TAKE_RANGE = 50.0f;
constexpr float STATION_PULL = 200.0f;
constexpr float OTHER_PULL = 125.0f;
// A station takes a small gem only while its stock is below 100, and a large one (worth 5) only
// below 95, so a large gem can raise a stock to 99 at most.
constexpr int32_t SMALL_GEM_STOCK_BELOW = 100;
constexpr int32_t LARGE_GEM_STOCK_BELOW = 95;
constexpr int32_t LARGE_GEM_UNITS = 5;
// The radius a turret is given when asking the camera whether it is on screen.
constexpr int32_t OFFSCREEN_TURRET_RADIUS = 16;

// 1000 / rate ms between shots; a rate of 0 or less never fires (interval 0).
uint32_t FireIntervalOf(float fireRate)
{
    // The negated test also sends a NaN rate to interval 0.
    if (!(fireRate > 0.0f))
        return 0;
    // A rate of 4 gives 250 ms. Very long intervals saturate at the uint32 maximum, and very short
    // ones round up to 1 ms, so a positive rate never gives 0.
    const double interval = 1000.0 / static_cast<double>(fireRate);
    if (interval >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return std::max<uint32_t>(1, static_cast<uint32_t>(interval));
}

uint32_t SecondsToMs(float seconds)
{
    // Zero, negative or NaN seconds give 0. 2.5 s gives 2500 ms, and anything from 4e9 ms up is
    // capped at 4000000000.
    if (!(seconds > 0.0f))
        return 0;
    const double ms = static_cast<double>(seconds) * 1000.0;
    return ms >= 4.0e9 ? 4000000000u : static_cast<uint32_t>(ms);
}

uint32_t TagOf(const char* text)
{
    // Null or empty text gives tag 0, which the rest of the group treats as untagged.
    return text && text[0] ? PackCollisionTag(text) : 0;
}

// The stock a gem kind goes into (1 ordinary, 2 rare, 3 very rare), and whether it is a
// large gem (worth 5).
int StockOfGem(int32_t kind)
{
    // Gem kinds come in pairs from ASTEROID_NORMAL_GEM, small then large: offset 3 is stock 3/2 +
    // 1 = 2, and large because 3 % 2 is 1.
    return (kind - ASTEROID_NORMAL_GEM) / 2 + 1;
}

bool IsLargeGem(int32_t kind)
{
    return (kind - ASTEROID_NORMAL_GEM) % 2 == 1;
}

bool IsMiningKind(int32_t kind)
{
    // Mining turrets treat explosive asteroids like rocks.
    return IsRockKind(kind) || kind == ASTEROID_EXPLOSIVE;
}

CVector2D OwnerVelocityPerSecond(const CGameObject& owner)
{
    // The body's per-tick velocity scaled to per second, for placing effects that drift with the
    // owner.
    return owner.GetBody().velocity * static_cast<float>(GAME_TICKS_PER_SECOND);
}

bool IsOnScreen(const CVector2D& point, float radius)
{
    CGame* game = GetGame();
    // Without a game nothing counts as on screen.
    return game && game->GetCamera().IsVisible(point, radius);
}
} // namespace

bool IsHeadingInArc(float heading, float arcMin, float arcMax)
{
    // The heading's wrapped offset from arcMin is compared with the arc's wrapped width, both
    // measured from the same start.
    return WrapDegrees(heading - arcMin) <= WrapDegrees(arcMax - arcMin);
}

float GetArcWidth(float arcMin, float arcMax)
{
    // An end of -1 is the unset value Parse leaves when there is no arc, and it means a full
    // circle.
    if (arcMin == -1.0f || arcMax == -1.0f)
        return 360.0f;
    return WrapDegrees(arcMax - arcMin);
}

bool TurnToward(float& angle, float heading, float step)
{
    // Snaps exactly onto the heading and returns true when the remaining turn is within one step;
    // otherwise turns one step in the direction of TurnBetween's sign and returns false.
    const float difference = TurnBetween(angle, heading);
    if (std::fabs(difference) <= step)
    {
        angle = WrapDegrees(heading);
        return true;
    }
    angle = WrapDegrees(angle + (difference > 0.0f ? step : -step));
    return false;
}

void CTurretGroup::Clear()
{
    // Releases the turrets and sprite definitions and restores the flags, so a parse that fails
    // early leaves an empty group that is enabled and visible.
    m_turrets.reset();
    m_count = 0;
    m_defs.reset();
    m_defCount = 0;
    m_store = nullptr;
    m_station = false;
    m_disabled = false;
    m_visible = true;
}

bool CTurretGroup::Parse(const CDataTree& node, const CGameObject& owner, CDefinitionProblems& problems)
{
    Clear();
    // Sprite definitions are loaded first, because each turret refers to one of them by
    // bodySpriteIdx.
    if (!LoadSpriteRefList(node, "numSpriteDefs", MAX_SPRITE_DEFS, m_defs, m_defCount, problems))
        return false;
    int32_t count = 0;
    if (!ReadDefinitionCount(node, "numTurrets", MAX_TURRETS, count, problems))
        return false;
    m_turrets.reset(new STurret[static_cast<size_t>(count)]);
    m_count = count;
    const int ownerPlane = owner.GetInfo().drawPlane;
    bool complete = true;
    // A missing turret block leaves that turret as default-built and makes Parse return false, but
    // the later turrets are still read.
    for (int32_t i = 0; i < count; ++i)
    {
        const CDataTree* block = FindNumberedBlock(node, "turret", i, true, problems);
        if (!block)
        {
            complete = false;
            continue;
        }
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        block->GetInt("health", turret.health);
        block->GetVec2("turretPos", turret.offset);
        block->GetInt("drawPlane", turret.drawPlane);
        int32_t spriteIndex = -1;
        block->GetInt("bodySpriteIdx", spriteIndex);
        // An index outside -1 to count-1 raises a warning and is treated as -1, meaning no sprite.
        if (spriteIndex >= static_cast<int32_t>(m_defCount) || spriteIndex < -1)
        {
            problems.AddWarning(block, "\"bodySpriteIdx\" %d names no sprite definition (there are %d)",
                                static_cast<int>(spriteIndex), static_cast<int>(m_defCount));
            spriteIndex = -1;
        }
        if (spriteIndex >= 0)
            turret.sprite.Init(m_defs[static_cast<size_t>(spriteIndex)], ownerPlane + turret.drawPlane);
        block->GetVec2("launchOffset", turret.launchOffset);
        block->GetFloat("range", turret.range);
        // Without fireAngleMinMax both ends stay -1, HasArc is false and the default angle is 0.
        // With an arc the turret starts at arcMin, unless defaultOri overrides it.
        CVector2D arc(-1.0f, -1.0f);
        block->GetVec2("fireAngleMinMax", arc);
        turret.arcMin = arc.x;
        turret.arcMax = arc.y;
        turret.defaultAngle = turret.HasArc() ? arc.x : 0.0f;
        block->GetFloat("defaultOri", turret.defaultAngle);
        block->GetInt("oneFrame", turret.oneFrame);
        // The accuracy key is read into sweepDirection, and a constant sweep below resets it to 1.
        block->GetFloat("accuracy", turret.sweepDirection);
        // A scratch buffer reused for both collision tags. It is cleared before each read, so a
        // missing key gives tag 0 instead of the previous text.
        char effect[DATA_VALUE_MAX + 1] = "";
        std::string weapon;
        std::string glow;
        ReadEffectName(*block, "weaponEffect", weapon);
        ReadEffectName(*block, "notFiringEffect", glow);
        ReadEffectName(*block, "deathEffect", turret.deathEffect);
        turret.weaponEffect.Spawn(weapon, &owner);
        turret.notFiringEffect.Spawn(glow, &owner);
        block->GetFloat("turnRate", turret.turnRate);
        float rate = 0.0f;
        block->GetFloat("fireRate", rate);
        turret.fireInterval = FireIntervalOf(rate);
        float charge = 0.0f;
        block->GetFloat("chargeTime", charge);
        turret.chargeTime = SecondsToMs(charge);
        block->GetInt("dockingPortMountIdx", turret.portIndex);
        block->GetInt("dockingPortAnimIdx", turret.portAnimation);
        effect[0] = 0;
        block->GetString("collisionTag", effect, sizeof(effect));
        turret.collisionTag = TagOf(effect);
        effect[0] = 0;
        block->GetString("owningCollisionTag", effect, sizeof(effect));
        turret.owningCollisionTag = TagOf(effect);
        block->GetBool("damageOnly", turret.damageOnly);
        block->GetBool("gemSuck", turret.gemSuck);
        block->GetBool("mining", turret.mining);
        block->GetBool("stopToFire", turret.stopToFire);
        block->GetBool("constantSweep", turret.constantSweep);
        // A constant sweep starts at offset 0 and moves forward.
        if (turret.constantSweep)
        {
            turret.sweepOffset = 0.0f;
            turret.sweepDirection = 1.0f;
        }
        // The angle and position are set here so that the turret has them before the first Place.
        turret.angle = WrapDegrees(turret.defaultAngle);
        turret.position = owner.GetPosition() + turret.offset;
        // A one-frame turret is pinned to that frame, and aiming no longer turns its sprite (see
        // AimAndFire and GetSpriteAngle).
        if (turret.oneFrame >= 0)
        {
            turret.sprite.SetForceRotate(true);
            turret.sprite.SetFrame(static_cast<uint32_t>(turret.oneFrame));
        }
        turret.sprite.SetAngle(turret.angle);
    }
    return complete;
}

bool CTurretGroup::ParseStation(const CDataTree& node, const CGameObject& owner, const CStationWeaponDef* const* fitted,
                                CTurretGemStore* store, CDefinitionProblems& problems)
{
    Clear();
    // Station turrets take their values from the fitted weapon definitions and put gems into the
    // shared store.
    m_station = true;
    m_store = store;
    int32_t count = 0;
    if (!ReadDefinitionCount(node, "numTurrets", MAX_TURRETS, count, problems))
        return false;
    // Mounts beyond MAX_STATION_TURRETS raise a warning and are dropped; the parse still succeeds.
    if (count > MAX_STATION_TURRETS)
    {
        problems.AddWarning(&node, "the station has %d turret mounts: only the first %d are used",
                            static_cast<int>(count), static_cast<int>(MAX_STATION_TURRETS));
        count = MAX_STATION_TURRETS;
    }
    m_turrets.reset(new STurret[static_cast<size_t>(count)]);
    m_count = count;
    const int ownerPlane = owner.GetInfo().drawPlane;
    for (int32_t i = 0; i < count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        // A missing mount block leaves the turret's offset at its default. Every mount still gets
        // a position, fitted or not.
        if (const CDataTree* block = FindNumberedBlock(node, "turret", i, false, problems))
            block->GetVec2("turretPos", turret.offset);
        turret.position = owner.GetPosition() + turret.offset;
        const CStationWeaponDef* def = fitted ? fitted[i] : nullptr;
        if (!def)
            continue; // not fitted: dead
        if (def->m_sprite)
            turret.ownSprite.Load(*def->m_sprite, true);
        turret.drawPlane = def->m_drawPlane;
        turret.sprite.Init(turret.ownSprite, ownerPlane + turret.drawPlane);
        // Unsigned health is capped at INT32_MAX before the conversion, so it never turns
        // negative.
        turret.health = static_cast<int32_t>(std::min<uint32_t>(def->m_health, 0x7fffffff));
        turret.launchOffset = def->m_launchOffset;
        turret.range = def->m_range;
        turret.arcMin = def->m_fireAngleMinMax.x;
        turret.arcMax = def->m_fireAngleMinMax.y;
        // Station turrets start at arcMin when they have an arc and at 0 when they have none;
        // there is no defaultOri to override this.
        turret.defaultAngle = turret.HasArc() ? turret.arcMin : 0.0f;
        turret.angle = WrapDegrees(turret.defaultAngle);
        turret.turnRate = def->m_turnRate;
        turret.fireInterval = FireIntervalOf(def->m_fireRate);
        turret.chargeTime = SecondsToMs(def->m_chargeTime);
        turret.portIndex = def->m_dockingPortMountIdx;
        turret.portAnimation = def->m_dockingPortAnimIdx;
        turret.weaponEffect.Spawn(def->m_weaponEffect, &owner);
        turret.notFiringEffect.Spawn(def->m_notFiringEffect, &owner);
        // Station turrets always use the station's death effect, whatever weapon is fitted.
        turret.deathEffect = STATION_DEATH_EFFECT;
        turret.collisionTag = TagOf(def->m_collisionTag.c_str());
        turret.damageOnly = def->m_damageOnly;
        turret.gemSuck = def->m_gemSuck;
        turret.mining = def->m_mining;
        turret.stopToFire = def->m_stopToFire;
        turret.sprite.SetAngle(turret.angle);
    }
    return true;
}

STurret* CTurretGroup::GetTurret(int32_t index)
{
    // A negative index, or one past the count, gives null.
    return index >= 0 && index < m_count ? &m_turrets[static_cast<size_t>(index)] : nullptr;
}

const STurret* CTurretGroup::GetTurret(int32_t index) const
{
    return index >= 0 && index < m_count ? &m_turrets[static_cast<size_t>(index)] : nullptr;
}

bool CTurretGroup::HasTarget() const
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        const STurret& turret = m_turrets[static_cast<size_t>(i)];
        // Any live, enabled turret with a target counts; the group-wide disabled flag is not
        // checked here.
        if (turret.IsLive() && !turret.disabled && turret.target != NO_OBJECT)
            return true;
    }
    return false;
}

void CTurretGroup::Place(const CGameObject& owner, CDockingPort* ports, size_t portCount)
{
    const CMotionBody& body = owner.GetBody();
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        // Dead turrets are only hidden, and their position stops following the owner.
        if (!turret.IsLive())
        {
            turret.sprite.Hide();
            continue;
        }
        CVector2D point = owner.GetPosition();
        // A port or animation that is not there leaves the turret on its owner.
        if (ports && turret.portIndex >= 0 && static_cast<size_t>(turret.portIndex) < portCount)
            if (CAnimatedSprite* carrier = ports[turret.portIndex].GetAnimationSprite(turret.portAnimation))
                point = carrier->GetPosition();
        // The offset is scaled on each axis by the owner's body scale but not rotated: an offset
        // of (10, 4) at scale (2, 0.5) lands at (20, 2) from the carrier's point.
        turret.position = point + CVector2D(turret.offset.x * body.scale[0], turret.offset.y * body.scale[1]);
        turret.sprite.SetPosition(turret.position);
        turret.sprite.SetScale(body.scale[0], body.scale[1]);
        // The sprite is shown only when the group is visible and neither the group nor the turret
        // is disabled; otherwise it is left as it was.
        if (m_visible && !m_disabled && !turret.disabled)
            turret.sprite.Show();
        KeepWeaponOnSprite(owner, turret);
    }
}

void CTurretGroup::SetVisible(bool visible)
{
    // Disabled turrets are skipped in both directions, so making the group visible never shows
    // them.
    m_visible = visible;
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        if (turret.disabled)
            continue;
        if (visible && turret.IsLive())
            turret.sprite.Show();
        else
            turret.sprite.Hide();
    }
}

void CTurretGroup::ChooseTargets(const CGameObject& owner, const std::vector<int32_t>& candidates, bool suppress)
{
    if (m_disabled)
        return;
    // Every turret lets go first, so that none is kept from a target by an old choice
    // of a turret after it.
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        if (turret.IsLive() && !turret.disabled)
            turret.target = NO_OBJECT;
    }
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        if (!turret.IsLive() || turret.disabled)
            continue;
        // A turret with no candidates, a suppressed group, or no acceptable candidate stops its
        // weapon effect; its target stays NO_OBJECT from the first pass.
        if (candidates.empty() || suppress || !ChooseTarget(owner, i, candidates))
            turret.weaponEffect.StopEmitting();
    }
}

bool CTurretGroup::ChooseTarget(const CGameObject& owner, int32_t index, const std::vector<int32_t>& candidates) const
{
    CWorld* world = GetRunningWorld();
    if (!world)
        return false;
    // Casting away const lets this const search store the chosen target; the turret array itself
    // is not const.
    STurret& turret = const_cast<STurret&>(m_turrets[static_cast<size_t>(index)]);
    float best = std::numeric_limits<float>::max();
    int32_t chosen = NO_OBJECT;
    // The accepted candidate nearest the turret wins. On a tie the one earlier in the list is
    // kept, and if none is accepted the target becomes NO_OBJECT.
    for (int32_t handle : candidates)
    {
        CGameObject* candidate = world->GetObject(handle);
        if (!candidate || !Accepts(owner, index, *candidate))
            continue;
        const float distance = (candidate->GetPosition() - turret.position).Length();
        if (distance < best)
        {
            best = distance;
            chosen = handle;
        }
    }
    turret.target = chosen;
    return chosen != NO_OBJECT;
}

bool CTurretGroup::IsTargetedByOther(int32_t index, int32_t handle) const
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        const STurret& other = m_turrets[static_cast<size_t>(i)];
        // Only live, enabled turrets count. Because ChooseTargets clears every target first,
        // during that pass only turrets earlier in the order can hold a claim.
        if (i != index && other.IsLive() && !other.disabled && other.target == handle)
            return true;
    }
    return false;
}

bool CTurretGroup::Accepts(const CGameObject& owner, int32_t index, const CGameObject& candidate) const
{
    const STurret& turret = m_turrets[static_cast<size_t>(index)];
    // An owner never targets itself, and anything beyond the turret's range is refused.
    if (candidate.GetHandle() == owner.GetHandle())
        return false;
    if ((candidate.GetPosition() - turret.position).Length() > turret.range)
        return false;
    const bool asteroid = candidate.GetType() == OBJECT_ASTEROID;
    const int32_t kind = asteroid ? candidate.GetAsteroidKind() : -1;
    // A gem vacuum takes only gems that no other turret has claimed.
    if (turret.gemSuck)
        return asteroid && IsGemKind(kind) && !IsTargetedByOther(index, candidate.GetHandle());
    if (turret.mining)
    {
        // A mining turret takes unclaimed rocks and explosives, never a station, and a good-team
        // object only while both that object and the turret are on screen. Any other object is
        // accepted.
        if (asteroid)
            return IsMiningKind(kind) && !IsTargetedByOther(index, candidate.GetHandle());
        if (candidate.GetType() == OBJECT_STATION)
            return false;
        if (candidate.GetTeam() == GOOD_TEAM)
        {
            const float radius = std::max(candidate.GetBody().radius, 1.0f);
            return IsOnScreen(candidate.GetPosition(), radius) &&
                   IsOnScreen(turret.position, static_cast<float>(OFFSCREEN_TURRET_RADIUS));
        }
        return true;
    }
    // A plain weapon takes any object that is not an asteroid, and among asteroids only rocks.
    if (!asteroid)
        return true;
    if (!IsRockKind(kind))
        return false;
    // A plain rock only when it comes at least a unit nearer within a frame.
    const float now = (candidate.GetPosition() - turret.position).Length();
    // Both positions are advanced by one tick of velocity: a rock 100 units away now and 99.5 next
    // frame is refused, while one at 99 is taken.
    const CVector2D rockNext = candidate.GetPosition() + candidate.GetBody().velocity;
    const CVector2D turretNext = turret.position + owner.GetBody().velocity;
    return now - (rockNext - turretNext).Length() >= 1.0f;
}

bool CTurretGroup::Update(CGameObject& owner)
{
    // A group-wide disable stops everything, including the timers that end damage flashes.
    if (m_disabled)
        return false;
    const uint32_t now = GetGameClock();
    CWorld* world = GetRunningWorld();
    bool fired = false;
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        if (turret.disabled)
            continue;
        // The damage flash ends once its time comes; a flashEnd of 0 means no flash is running.
        if (turret.flashEnd != 0 && HasTimeCome(now, turret.flashEnd))
        {
            turret.flashEnd = 0;
            turret.sprite.SetFlags(SPRITE_FLASH, false);
        }
        // A dead turret still ends its flash below, but it does no glowing or firing, and its
        // target is not looked up.
        if (turret.IsLive())
            UpdateGlow(owner, turret, now);
        CGameObject* target = turret.IsLive() && world ? world->GetObject(turret.target) : nullptr;
        if (target)
        {
            // A sweeping turret sweeps whenever it has a target, wherever that target is.
            turret.fired = turret.constantSweep ? Sweep(owner, turret) : AimAndFire(owner, turret, *target, now);
            fired = turret.fired;
        }
        else
        {
            turret.fired = false;
            turret.weaponEffect.StopEmitting();
        }
        // Collision shapes tagged to a turret that is not damage-only follow it every frame,
        // whether the turret is live or dead.
        if (turret.collisionTag != 0 && !turret.damageOnly)
            MoveTaggedShape(owner, turret);
    }
    return fired;
}

void CTurretGroup::UpdateGlow(const CGameObject& owner, STurret& turret, uint32_t now)
{
    if (!turret.notFiringEffect.IsValid())
        return;
    // The glow stops while the weapon effect runs or while there is no target.
    if (turret.weaponEffect.IsRunning() || turret.target == NO_OBJECT)
    {
        turret.notFiringEffect.StopEmitting();
        return;
    }
    // Signed: a charge longer than the interval glows at once.
    const int64_t wait = std::max<int64_t>(0, static_cast<int64_t>(turret.fireInterval) - turret.chargeTime);
    // Cast through int32, so a lastFire across the clock's wrap still gives a small difference.
    const int64_t since = static_cast<int32_t>(now - turret.lastFire);
    // With an interval of 1000 and a charge of 300, the glow waits until 700 ms after the last
    // shot. A zero charge glows whenever the turret is idle with a target.
    if (turret.chargeTime != 0 && since <= wait)
        return;
    CVector2D offset = turret.launchOffset;
    offset.Rotate(GetSpriteAngle(turret));
    turret.notFiringEffect.Place(turret.position + offset, GetSpriteAngle(turret), OwnerVelocityPerSecond(owner));
    // The glow is restarted only when it is not running or its emitting was stopped, so a running
    // glow is not reset every frame.
    if (!turret.notFiringEffect.IsRunning() || turret.notFiringEffect.IsEmittingStopped())
    {
        turret.notFiringEffect.Start();
        turret.notFiringEffect.ResumeEmitting();
    }
}

bool CTurretGroup::AimAndFire(CGameObject& owner, STurret& turret, CGameObject& target, uint32_t now)
{
    const float heading = HeadingOf(target.GetPosition() - turret.position);
    const bool inArc = !turret.HasArc() || IsHeadingInArc(heading, turret.arcMin, turret.arcMax);
    bool onTarget = true;
    // A stop-to-fire turret holds its angle while its weapon effect is running.
    const bool held = turret.stopToFire && turret.weaponEffect.IsRunning();
    if (held)
        NoteMet("turret.stoptofire");
    if (turret.turnRate > 0.0f)
    {
        // The turn rate is per second and is applied per tick: 90 a second at 30 ticks a second is
        // 3 a tick.
        const float step = turret.turnRate / static_cast<float>(GAME_TICKS_PER_SECOND);
        // A held turret does not turn, but it still counts as on target when the heading is within
        // one step.
        if (held)
            onTarget = std::fabs(TurnBetween(turret.angle, heading)) <= step;
        else
            onTarget = TurnToward(turret.angle, heading, step);
    }
    else if (!held)
        turret.angle = heading;
    // One-frame sprites keep their fixed angle.
    if (turret.oneFrame < 0)
        turret.sprite.SetAngle(turret.angle);

    bool fired = false;
    const bool allowed = onTarget && inArc && MayFireAt(turret, target);
    // The elapsed time is compared unsigned, so it survives the clock's wrap. An interval of 0
    // never fires, and the time must exceed the interval, not just equal it.
    if (allowed && turret.fireInterval != 0 && static_cast<uint32_t>(now - turret.lastFire) > turret.fireInterval)
    {
        turret.lastFire = now;
        fired = true;
    }
    // The weapon effect is moved onto the turret's new angle before it is started.
    KeepWeaponOnSprite(owner, turret);
    if (fired)
    {
        turret.weaponEffect.Start();
        turret.weaponEffect.ResumeEmitting();
        NoteFiring(turret, target);
    }
    // The vacuum's beam holds its gem for as long as it is aimed and may take it.
    if (allowed && turret.gemSuck && turret.fireInterval != 0)
        PullGem(owner, turret, target);
    return fired;
}

// What a run notes of a shot: a turret of one frame, one held to its arc, a mining beam
// on a rock.
void CTurretGroup::NoteFiring(const STurret& turret, const CGameObject& target) const
{
    if (turret.oneFrame >= 0)
        NoteMet("turret.oneframe");
    if (turret.HasArc())
        NoteMet("turret.arc");
    if (turret.mining && target.GetType() == OBJECT_ASTEROID && IsMiningKind(target.GetAsteroidKind()))
        NoteMet("turret.mining");
}

bool CTurretGroup::MayFireAt(const STurret& turret, const CGameObject& target) const
{
    const int32_t kind = target.GetType() == OBJECT_ASTEROID ? target.GetAsteroidKind() : -1;
    // A station's mining turret fires only at rocks and explosives. Other turrets that are not gem
    // vacuums fire at anything they accepted.
    if (m_station && turret.mining)
        return IsMiningKind(kind);
    if (!turret.gemSuck)
        return true;
    if (!IsGemKind(kind))
        return false;
    // A vacuum on any owner but a station fires while it holds fewer than GEM_COUNT_MAX gems of
    // that kind.
    if (!m_station)
        return turret.gems[kind - ASTEROID_NORMAL_GEM] < STurret::GEM_COUNT_MAX;
    // A station vacuum without a store reads stock 0, and the same limits of 100 and 95 as PullGem
    // apply.
    const int32_t stock = m_store ? m_store->GetStock(StockOfGem(kind)) : 0;
    return stock < (IsLargeGem(kind) ? LARGE_GEM_STOCK_BELOW : SMALL_GEM_STOCK_BELOW);
}

void CTurretGroup::PullGem(const CGameObject& owner, STurret& turret, CGameObject& gem)
{
    (void)owner;
    // The gem stops colliding from the first frame of the pull, and stays that way even if the
    // pull ends.
    gem.GetInfo().collidable = false;
    const CVector2D toTurret = turret.position - gem.GetPosition();
    const float distance = toTurret.Length();
    // Within take range the gem is consumed and removed from the world. A station with a store
    // counts it and adds it to the stock when there is room; a station without a store just
    // destroys it; any other owner keeps it in a per-kind count capped at GEM_COUNT_MAX.
    if (distance <= (m_station ? STATION_TAKE_RANGE : OTHER_TAKE_RANGE))
    {
        const int32_t kind = gem.GetAsteroidKind();
        if (m_station)
        {
            if (m_store)
            {
                const int stock = StockOfGem(kind);
                // The gem is counted as delivered even when its stock is too full to take it.
                m_store->CountDelivered();
                if (IsLargeGem(kind))
                {
                    if (m_store->GetStock(stock) < LARGE_GEM_STOCK_BELOW)
                        m_store->AddToStock(stock, LARGE_GEM_UNITS);
                }
                else if (m_store->GetStock(stock) < SMALL_GEM_STOCK_BELOW)
                    m_store->AddToStock(stock, 1);
            }
        }
        else
        {
            int32_t& count = turret.gems[kind - ASTEROID_NORMAL_GEM];
            count = std::min(count + 1, STurret::GEM_COUNT_MAX);
            NoteMet("turret.gemvac");
        }
        turret.target = NO_OBJECT;
        if (CWorld* world = GetRunningWorld())
            world->RemoveObject(gem.GetHandle());
        return;
    }
    // Guards the division below against a zero distance.
    if (distance <= 0.0f)
        return;
    const CVector2D direction = toTurret * (1.0f / distance);
    CMotionBody& body = gem.GetBody();
    // The gem keeps its speed but is turned straight toward the turret, and a steady pull is added
    // to its force.
    body.velocity = direction * body.velocity.Length();
    body.force = body.force + direction * (m_station ? STATION_PULL : OTHER_PULL);
}

bool CTurretGroup::Sweep(const CGameObject& owner, STurret& turret)
{
    const float width = GetArcWidth(turret.arcMin, turret.arcMax);
    // The offset moves by turnRate per second, applied per tick, and reverses once it passes the
    // arc's width or drops below 0. It can therefore overshoot by one step before turning back.
    turret.sweepOffset += turret.sweepDirection * turret.turnRate / static_cast<float>(GAME_TICKS_PER_SECOND);
    if (turret.sweepOffset > width)
        turret.sweepDirection = -1.0f;
    else if (turret.sweepOffset < 0.0f)
        turret.sweepDirection = 1.0f;
    // The sweep is measured from defaultAngle; with no arc the width is 360.
    turret.angle = WrapDegrees(turret.sweepOffset + turret.defaultAngle);
    NoteMet("turret.sweep");
    if (turret.oneFrame < 0)
        turret.sprite.SetAngle(turret.angle);
    KeepWeaponOnSprite(owner, turret);
    if (!turret.weaponEffect.IsRunning())
        turret.weaponEffect.Start();
    // A sweeping turret always reports that it fired.
    return true;
}

float CTurretGroup::GetSpriteAngle(const STurret& turret) const
{
    // One-frame turrets draw and launch at their default angle, not the aimed one.
    return turret.oneFrame >= 0 ? turret.defaultAngle : turret.angle;
}

void CTurretGroup::KeepWeaponOnSprite(const CGameObject& owner, STurret& turret)
{
    if (!turret.weaponEffect.IsValid())
        return;
    const float angle = GetSpriteAngle(turret);
    CVector2D offset = turret.launchOffset;
    offset.Rotate(angle);
    turret.weaponEffect.Place(turret.position + offset, angle, OwnerVelocityPerSecond(owner));
}

void CTurretGroup::MoveTaggedShape(CGameObject& owner, const STurret& turret)
{
    CCollisionShape* shapes = owner.GetBody().shape.get();
    if (!shapes)
        return;
    const CVector2D offset = turret.position - owner.GetPosition();
    // Each shape carrying the turret's tag gets a part offset that carries it from its own offset
    // to the turret's place relative to the owner.
    for (CCollisionShape* shape = shapes; shape; shape = shape->GetNext())
        if (shape->GetTag() == turret.collisionTag)
            shape->SetPartOffset(offset - shape->GetOffset());
}

void CTurretGroup::StopEffects(STurret& turret)
{
    turret.weaponEffect.StopEmitting();
    turret.notFiringEffect.StopEmitting();
}

void CTurretGroup::Kill(CGameObject& owner, CObjectBody* body, STurret& turret, bool destroyPart)
{
    turret.health = 0;
    turret.target = NO_OBJECT;
    turret.sprite.Hide();
    StopEffects(turret);
    // The death effect starts where the turret is and drifts with the owner's velocity.
    if (!turret.deathEffect.empty())
        GetEffectRequests().StartEffect(turret.deathEffect.c_str(), NO_OBJECT, turret.position,
                                        OwnerVelocityPerSecond(owner));
    // Body parts are destroyed only when the caller asks and the turret is tagged and not
    // damage-only, and only the parts still alive that carry its tag.
    if (!destroyPart || turret.damageOnly || turret.collisionTag == 0 || !body)
        return;
    const SSpriteOwner spriteOwner = MakeSpriteOwner(owner);
    for (size_t i = 0; i < body->GetPartCount(); ++i)
        if (body->GetPart(i).m_tag == turret.collisionTag && body->GetPart(i).m_health > 0)
            body->DestroyPart(spriteOwner, static_cast<int>(i));
}

bool CTurretGroup::Damage(CGameObject& owner, CObjectBody* body, int32_t amount, bool byOwningTag, int32_t index)
{
    const uint32_t now = GetGameClock();
    // Negative amounts do no harm, and health never drops below 0. A flash starts only when none
    // is running, and a deadline that wraps to 0 is stored as 1, because 0 means no flash.
    auto hurt = [&](STurret& turret, bool destroyPart) {
        turret.health = std::max(0, turret.health - std::max(0, amount));
        if (turret.flashEnd == 0)
        {
            turret.flashEnd = now + FLASH_MS;
            if (turret.flashEnd == 0)
                turret.flashEnd = 1;
            turret.sprite.SetFlags(SPRITE_FLASH, true);
        }
        if (turret.health == 0)
            Kill(owner, body, turret, destroyPart);
    };
    // A hit on a turret by index never destroys body parts, and only a live turret takes it.
    if (index != -1)
    {
        STurret* turret = GetTurret(index);
        if (!turret || !turret->IsLive())
            return false;
        hurt(*turret, false);
        return true;
    }
    const CCollisionShape* shapes = owner.GetBody().shape.get();
    // Without an index, the tag comes from the partner of the owner's first collision shape; with
    // no tag there is no damage.
    const CCollisionShape* hit = shapes ? shapes->GetPartner() : nullptr;
    const uint32_t tag = hit ? hit->GetTag() : 0;
    if (tag == 0)
        return false;
    bool any = false;
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        // byOwningTag matches each turret's owning tag instead of its own tag. Every live turret
        // that matches is hurt.
        if (!turret.IsLive() || (byOwningTag ? turret.owningCollisionTag : turret.collisionTag) != tag)
            continue;
        hurt(turret, true);
        any = true;
    }
    return any;
}

void CTurretGroup::SetDisabled(bool disabled, int32_t index)
{
    auto quiet = [this](STurret& turret) {
        turret.flashEnd = 0;
        turret.sprite.SetFlags(SPRITE_FLASH, false);
        StopEffects(turret);
    };
    // Index -1 switches the whole group. Enabling it neither clears the turrets' own flags nor
    // shows any sprite; Place does the showing.
    if (index == -1)
    {
        m_disabled = disabled;
        if (disabled)
            for (int32_t i = 0; i < m_count; ++i)
                quiet(m_turrets[static_cast<size_t>(i)]);
        return;
    }
    STurret* turret = GetTurret(index);
    if (!turret)
        return;
    // A single turret that is enabled again stays hidden until Place or SetVisible shows it.
    turret->disabled = disabled;
    if (disabled)
    {
        quiet(*turret);
        turret->sprite.Hide();
    }
}

void CTurretGroup::SpillGems(const CGameObject& owner)
{
    // Spills the gems at the owner's position.
    SpillGems(owner.GetPosition());
}

void CTurretGroup::SpillGems(const CVector2D& place)
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        STurret& turret = m_turrets[static_cast<size_t>(i)];
        if (!turret.gemSuck)
            continue;
        int32_t spilt = 0;
        bool any = true;
        // Spills at most SPILL_PER_HIT gems per turret, taking one of each kind in turn: with a
        // limit of 3 and counts of 5 and 1 in the first two kinds, it spills kind 0, then kind 1,
        // then kind 0 again.
        while (spilt < SPILL_PER_HIT && any)
        {
            any = false;
            for (int k = 0; k < STurret::GEM_KINDS && spilt < SPILL_PER_HIT; ++k)
            {
                if (turret.gems[k] <= 0)
                    continue;
                --turret.gems[k];
                ++spilt;
                any = true;
                // The gem leaves the turret's count even if spawning it fails.
                if (SpawnAsteroid(false, ASTEROID_NORMAL_GEM + k, nullptr, &place))
                    NoteMet("turret.spill");
            }
        }
    }
}
