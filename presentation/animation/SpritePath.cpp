/*
 * Loads a waypoint path from a definition node and moves up to five riders (sprites or objects
 * held by handle) along it frame by frame. CPathSlot owns one CSpritePath and a fixed array of
 * rider entries. A rider is added from where it stands, converted into the owner's unscaled frame,
 * and starts out joining. Each Update first refreshes the path's working positions with the
 * owner's angle. It then advances every active rider (joining towards the start waypoint,
 * travelling between waypoints, or held on a stopped waypoint) and shows it at the owner's
 * position plus its position times the owner's scale.
 */
#include "presentation/animation/SpritePath.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/animation/RiderObjects.h"
#include "presentation/bodies/SpriteOwner.h"
#include "presentation/sprites/AnimatedSprite.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/SpriteTypes.h"

#include <cmath>
#include <cstdio>

namespace
{
// NaN, infinities and negative values all become 0, so speeds and arrival distances are never
// negative: -3 gives 0, 2.5 stays 2.5.
float FiniteOrZero(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

float Distance(const CVector2D& a, const CVector2D& b)
{
    // The differences are taken in double so that subtracting two large coordinates loses less
    // precision before the square root.
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Moves `from` by `step` towards `to`, which is `distance` away.
CVector2D MoveTowards(const CVector2D& from, const CVector2D& to, float step, float distance)
{
    // The distance must not be 0. Both callers pass it only when it is above 0. Example: from (0,
    // 0) to (8, 0) with step 2 and distance 8 gives share 0.25 and the result (2, 0).
    const float share = step / distance;
    return CVector2D(from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share);
}

// A position in the owner's frame, before its scale.
CVector2D ToOwnerFrame(const CVector2D& position, const SSpriteOwner& owner)
{
    // A zero scale counts as 1 to keep the division defined. Example: owner at (100, 50) with
    // scale 2 turns (110, 60) into (5, 5).
    const float scaleX = owner.scaleX != 0.0f ? owner.scaleX : 1.0f;
    const float scaleY = owner.scaleY != 0.0f ? owner.scaleY : 1.0f;
    return CVector2D((position.x - owner.position.x) / scaleX, (position.y - owner.position.y) / scaleY);
}
} // namespace

void CSpritePath::Load(const CDataTree& node, CDefinitionProblems& problems)
{
    // A path read again keeps nothing of what it was.
    *this = CSpritePath();
    // Each flag starts from the reset's false and takes a value only from its key.
    node.GetBool("relative", m_relative);
    node.GetBool("loop", m_loop);
    node.GetBool("reverse", m_reverse);
    node.GetBool("lockToPath", m_lockToPath);
    node.GetBool("startForwards", m_startForwards);
    int32_t count = 0;
    // count starts at 0, and a negative count makes the loop run zero times, so the path then has
    // no waypoints.
    node.GetInt("numWP", count);
    for (int32_t i = 0; i < count; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "wp%d", static_cast<int>(i));
        float values[4];
        // The four values are x, y, speed and arrival distance. A gap drops every later waypoint:
        // numWP 4 with no "wp2" keeps two waypoints.
        if (!node.GetVec4(key, values))
        {
            problems.AddWarning(&node, "path of %d waypoints has no \"%s\": it ends after %d", static_cast<int>(count),
                                key, static_cast<int>(i));
            break;
        }
        SWaypoint waypoint;
        // A coordinate that is not finite becomes 0; negative coordinates are kept, unlike speed
        // and arrival distance.
        waypoint.m_position =
            CVector2D(std::isfinite(values[0]) ? values[0] : 0.0f, std::isfinite(values[1]) ? values[1] : 0.0f);
        // Non-relative paths are skipped by UpdateWorking, so their working positions stay these
        // read ones.
        waypoint.m_working = waypoint.m_position;
        waypoint.m_speed = FiniteOrZero(values[2]);
        waypoint.m_arrivalDistance = FiniteOrZero(values[3]);
        std::snprintf(key, sizeof(key), "wp%dDrawPlane", static_cast<int>(i));
        // Without the key the waypoint keeps KEEP_RIDER_PLANE from its initializer.
        node.GetInt(key, waypoint.m_drawPlane);
        m_waypoints.push_back(waypoint);
    }
}

void CSpritePath::UpdateWorking(float ownerAngle)
{
    if (!m_relative)
        return;
    for (SWaypoint& waypoint : m_waypoints)
    {
        // Each rotation starts from the read position rather than the last working one, so
        // successive angles do not add up. A non-finite angle leaves the positions unturned.
        waypoint.m_working = waypoint.m_position;
        if (std::isfinite(ownerAngle))
            waypoint.m_working.Rotate(ownerAngle);
    }
}

void CPathSlot::Load(const CDataTree& node, CDefinitionProblems& problems)
{
    // Entries are cleared before the new path is read, so no rider keeps a waypoint index that may
    // be past the end of the new list.
    ReleaseAll();
    m_path.Load(node, problems);
    m_loaded = true;
}

SPathRider* CPathSlot::TakeEntry()
{
    // Without waypoints no entry is given out, because JoinPath, Travel and Update index into the
    // waypoint list.
    if (m_path.GetWaypointCount() == 0)
        return nullptr;
    for (SPathRider& rider : m_riders)
        if (!rider.m_active)
            return &rider;
    return nullptr;
}

void CPathSlot::StartRider(SPathRider& rider, const CVector2D& position, const SSpriteOwner& owner)
{
    // Joining is set, so the first Update moves the rider towards the start waypoint; JoinPath
    // sets the waypoint and direction again once it arrives.
    rider.m_position = position;
    rider.m_waypoint = 0;
    rider.m_direction = 1;
    rider.m_carry = 0.0f;
    rider.m_active = true;
    rider.m_joining = true;
    rider.m_moving = true;
    m_path.UpdateWorking(owner.angle);
}

bool CPathSlot::AddSpriteRider(CAnimatedSprite& sprite, const SSpriteOwner& owner)
{
    // A sprite that already rides is refused, so no two entries drive the same sprite.
    if (FindRider(sprite))
        return false;
    SPathRider* rider = TakeEntry();
    if (!rider)
        return false;
    *rider = SPathRider();
    rider->m_sprite = &sprite;
    // Where the sprite stands, without the offset that showing it adds again.
    CVector2D position = ToOwnerFrame(sprite.GetPosition(), owner);
    if (sprite.IsRelative())
        position -= sprite.GetOffset();
    StartRider(*rider, position, owner);
    return true;
}

bool CPathSlot::AddObjectRider(int32_t handle, const SSpriteOwner& owner)
{
    CVector2D position;
    // FindObjectRider runs first and refuses a duplicate. An object that has no position in the
    // rider objects is refused as well.
    if (FindObjectRider(handle) || !GetRiderObjects().GetObjectPosition(handle, position))
        return false;
    SPathRider* rider = TakeEntry();
    if (!rider)
        return false;
    *rider = SPathRider();
    rider->m_object = handle;
    StartRider(*rider, ToOwnerFrame(position, owner), owner);
    return true;
}

bool CPathSlot::ParkSpriteRider(CAnimatedSprite& sprite, const SSpriteOwner& owner)
{
    // Any earlier entry for the sprite is freed first. If no entry is free afterwards, the sprite
    // ends up not riding at all.
    ReleaseSpriteRider(sprite);
    SPathRider* rider = TakeEntry();
    if (!rider)
        return false;
    *rider = SPathRider();
    rider->m_sprite = &sprite;
    // Joining and moving stay false from the reset, so Update holds this rider on its waypoint
    // instead of moving it.
    rider->m_active = true;
    rider->m_waypoint = GetStartIndex();
    rider->m_direction = StartsForwards() ? 1 : -1;
    rider->m_position = GetStartPoint(owner.angle);
    // Shown at once, so the sprite stands in place before the first Update.
    ShowRider(*rider, owner);
    return true;
}

int32_t CPathSlot::GetStartIndex() const
{
    // Example: 4 waypoints started backwards give index 3. With no waypoints this would be -1, but
    // every caller checks the count first.
    return StartsForwards() ? 0 : static_cast<int32_t>(m_path.GetWaypointCount()) - 1;
}

CVector2D CPathSlot::GetStartPoint(float ownerAngle)
{
    if (m_path.GetWaypointCount() == 0)
        return CVector2D();
    m_path.UpdateWorking(ownerAngle);
    return m_path.GetWaypoint(static_cast<size_t>(GetStartIndex())).m_working;
}

void CPathSlot::ReleaseSpriteRider(const CAnimatedSprite& sprite)
{
    if (SPathRider* rider = FindRider(sprite))
        *rider = SPathRider();
}

void CPathSlot::ReleaseObjectRider(int32_t handle)
{
    if (SPathRider* rider = FindObjectRider(handle))
        *rider = SPathRider();
}

void CPathSlot::ReleaseAll()
{
    for (SPathRider& rider : m_riders)
        rider = SPathRider();
}

SPathRider* CPathSlot::FindRider(const CAnimatedSprite& sprite)
{
    for (SPathRider& rider : m_riders)
        if (rider.m_active && rider.m_sprite == &sprite)
            return &rider;
    return nullptr;
}

SPathRider* CPathSlot::FindObjectRider(int32_t handle)
{
    for (SPathRider& rider : m_riders)
        if (rider.m_active && !rider.m_sprite && rider.m_object == handle)
            return &rider;
    return nullptr;
}

bool CPathSlot::IsRunning() const
{
    // Joining riders count, since StartRider sets m_moving; parked riders and riders stopped at an
    // end do not.
    for (const SPathRider& rider : m_riders)
        if (rider.m_active && rider.m_moving)
            return true;
    return false;
}

// Towards the start waypoint (the last one when the path starts backwards) at its
// speed, at least 1 unit a step and never past it, until nearer than its arrival
// distance; riders locked to the path are put there at once.
void CPathSlot::JoinPath(SPathRider& rider)
{
    const bool forwards = StartsForwards();
    const int32_t start = GetStartIndex();
    const SWaypoint& waypoint = m_path.GetWaypoint(static_cast<size_t>(start));
    float distance = Distance(rider.m_position, waypoint.m_working);
    // A path locked to its riders snaps them onto the start waypoint and joins them in this same
    // call.
    if (m_path.IsLockedToPath())
    {
        rider.m_position = waypoint.m_working;
        distance = 0.0f;
    }
    else if (distance >= waypoint.m_arrivalDistance && distance > 0.0f)
    {
        // The step is the per-tick speed, raised to at least 1 and capped at the remaining
        // distance. Example: a per-tick speed of 0.5 with 0.4 left gives a step of 1, capped to
        // 0.4, so the rider lands exactly; even speed 0 still moves it.
        float step = waypoint.m_speed / static_cast<float>(GAME_TICKS_PER_SECOND);
        step = step < 1.0f ? 1.0f : step;
        step = step > distance ? distance : step;
        rider.m_position = MoveTowards(rider.m_position, waypoint.m_working, step, distance);
        distance -= step;
    }
    // The `<= 0` test lets a waypoint with arrival distance 0 accept a rider that landed exactly
    // on it.
    if (distance < waypoint.m_arrivalDistance || distance <= 0.0f)
    {
        rider.m_joining = false;
        // Travel starts from the start waypoint on the next frame, targeting start plus direction.
        rider.m_waypoint = start;
        rider.m_direction = forwards ? 1 : -1;
        rider.m_carry = 0.0f;
    }
}

void CPathSlot::Travel(SPathRider& rider, const SSpriteOwner& owner)
{
    const int32_t count = static_cast<int32_t>(m_path.GetWaypointCount());
    // Without this case, the reverse branch below would pick index 1 or -1 on a one-waypoint path,
    // both out of range.
    if (count == 1)
    {
        // One waypoint holds its riders there.
        rider.m_position = m_path.GetWaypoint(0).m_working;
        rider.m_waypoint = 0;
        rider.m_moving = false;
        return;
    }
    // When the target falls off an end, the path's loop and reverse flags decide what follows;
    // reverse is checked before loop.
    int32_t target = rider.m_waypoint + rider.m_direction;
    if (target >= count || target < 0)
    {
        const bool pastLast = target >= count;
        if (m_path.IsReversing())
        {
            rider.m_direction = -rider.m_direction;
            // Example: 4 waypoints, a rider on 3 going forwards gets target 4, which turns into
            // direction -1 and target 2; going backwards from 0 gives target 1. The move then goes
            // on in this same frame.
            target = pastLast ? count - 2 : 1;
        }
        else if (m_path.IsLooped())
        {
            // The jump to the other end takes the frame; the ride goes on from there.
            rider.m_waypoint = pastLast ? 0 : count - 1;
            rider.m_position = m_path.GetWaypoint(static_cast<size_t>(rider.m_waypoint)).m_working;
            rider.m_carry = 0.0f;
            return;
        }
        else
        {
            // Neither looping nor reversing: the rider stops on the end waypoint, and Update keeps
            // it there.
            rider.m_waypoint = pastLast ? count - 1 : 0;
            rider.m_position = m_path.GetWaypoint(static_cast<size_t>(rider.m_waypoint)).m_working;
            rider.m_moving = false;
            return;
        }
    }
    const SWaypoint& waypoint = m_path.GetWaypoint(static_cast<size_t>(target));
    // The carry adds the length left over from the last arrival, so speed is not lost at a
    // waypoint. Each leg moves at the speed of the waypoint it heads for.
    const float step = rider.m_carry + waypoint.m_speed / static_cast<float>(GAME_TICKS_PER_SECOND);
    const float distance = Distance(rider.m_position, waypoint.m_working);
    // Not reached this frame: the rider moves the whole step towards the target, and the carry is
    // used up.
    if (distance > step)
    {
        rider.m_position = MoveTowards(rider.m_position, waypoint.m_working, step, distance);
        rider.m_carry = 0.0f;
        return;
    }
    // At most one waypoint is reached per frame. Example: step 3 with 2 to go arrives and carries
    // 1 into the next leg.
    rider.m_position = waypoint.m_working;
    rider.m_waypoint = target;
    rider.m_carry = step - distance;
    if (waypoint.m_drawPlane != KEEP_RIDER_PLANE)
    {
        // The sum is taken in long long, so adding the owner's plane cannot overflow int before
        // clamping. Example: waypoint plane 2 on owner plane 5 gives 7.
        const int plane = ClampSpritePlane(static_cast<long long>(waypoint.m_drawPlane) + owner.drawPlane);
        if (rider.m_sprite)
            rider.m_sprite->SetPlane(plane);
        else
            GetRiderObjects().SetObjectDrawPlane(rider.m_object, plane);
    }
}

void CPathSlot::ShowRider(SPathRider& rider, const SSpriteOwner& owner)
{
    // This undoes ToOwnerFrame for a nonzero scale: rider (5, 5) on an owner at (100, 50) with
    // scale 2 shows at (110, 60).
    const CVector2D shown(owner.position.x + rider.m_position.x * owner.scaleX,
                          owner.position.y + rider.m_position.y * owner.scaleY);
    if (rider.m_sprite)
        rider.m_sprite->SetPosition(shown, owner.scaleX, owner.scaleY);
    else
        GetRiderObjects().SetObjectPosition(rider.m_object, shown);
}

void CPathSlot::Update(const SSpriteOwner& owner)
{
    // Without waypoints, riders are neither moved nor shown.
    if (m_path.GetWaypointCount() == 0)
        return;
    // Refreshed once, before any rider reads a working position this frame.
    m_path.UpdateWorking(owner.angle);
    for (SPathRider& rider : m_riders)
    {
        if (!rider.m_active)
            continue;
        CVector2D unused;
        // Only object riders are checked for going away. An object with no position frees its
        // entry at once, before it can move.
        if (!rider.m_sprite && !GetRiderObjects().GetObjectPosition(rider.m_object, unused))
        {
            rider = SPathRider();
            continue;
        }
        if (rider.m_joining)
            JoinPath(rider);
        else if (rider.m_moving)
            Travel(rider, owner);
        else // a rider that stopped stays on its waypoint, which may turn with the owner
            rider.m_position = m_path.GetWaypoint(static_cast<size_t>(rider.m_waypoint)).m_working;
        // Every active rider is shown, the joining, travelling, parked and stopped ones alike.
        ShowRider(rider, owner);
    }
}
