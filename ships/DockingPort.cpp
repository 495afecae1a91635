/*
 * Runs a docking port as a small state machine driven by the owner's per-frame Update. Queued
 * launch and take-in requests open the doors, move one object at a time along the entrance path,
 * and close the doors afterwards when the last request asked for it. Objects are held only by
 * handle, in m_transit and the two queues, and each step looks them up again through the game's
 * world, so an object that went away is dropped or ends its ride. Door paths run forwards to open
 * and reversed to close. Standby tracks keep looping while the port is open or busy, and Destroy,
 * ReleaseAll and the destructor unfreeze and show anything still held.
 */
#include "ships/DockingPort.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/animation/SpritePath.h"
#include "presentation/bodies/ObjectBody.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/CollisionTag.h"
#include "presentation/sprites/EffectRequests.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectSpriteOwner.h"
#include "world/objects/World.h"

#include <algorithm>
#include <cmath>

namespace
{
// Returns null when there is no game or world, or for NO_OBJECT and zero, so callers treat an
// empty or stale handle the same as a gone object.
CGameObject* FindObject(int32_t handle)
{
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    return world && handle != NO_OBJECT && handle != 0 ? world->GetObject(handle) : nullptr;
}

// Without a game this returns zero, so a pending m_hideTime in Update is not reached.
uint32_t Now()
{
    const CGame* game = GetGame();
    return game ? game->GetTime() : 0;
}

// Shown again at full size and free to move.
void LetGo(CGameObject& object)
{
    // Undoes the freezing, hiding and scale a held object may have been given, whatever state the
    // port left it in.
    object.SetFrozen(false);
    object.SetVisible(true);
    object.GetBody().scale[0] = 1.0f;
    object.GetBody().scale[1] = 1.0f;
}
} // namespace

// Held objects are let go here, so none stays frozen or hidden after the port itself is gone.
CDockingPort::~CDockingPort()
{
    ReleaseAll();
}

bool CDockingPort::ParseDefinition(const CDataTree& node, const CGameObject& owner, CDefinitionProblems& problems)
{
    const SSpriteOwner spriteOwner = MakeSpriteOwner(owner);
    if (const CDataTree* anims = node.FindBlock("anims"))
    {
        // A failed animation set load is the only case that returns false; bad indices and values
        // found later are clamped or zeroed instead.
        if (!m_anims.Load(*anims, spriteOwner, problems))
            return false;
    }
    node.GetInt("openAnimIdx", m_openAnim);
    node.GetInt("numOpenAnims", m_openCount);
    node.GetInt("objEntranceAnimIdx", m_entranceAnim);
    node.GetInt("openStandbyAnimIdx", m_standbyAnim);
    node.GetInt("numOpenStandbyAnims", m_standbyCount);
    node.GetVec2("objCatchment", m_catchment);
    node.GetFloat("pushOnExit", m_pushOnExit);
    // Non-finite push or catchment values fall back to zero, so the exit force and the entrance
    // point stay finite.
    if (!std::isfinite(m_pushOnExit))
        m_pushOnExit = 0.0f;
    if (!std::isfinite(m_catchment.x) || !std::isfinite(m_catchment.y))
        m_catchment = CVector2D();
    // The buffer holds MAX_DEATH_EFFECT characters plus the terminator, and the name is kept only
    // when GetString reports success.
    char effect[MAX_DEATH_EFFECT + 1] = "";
    if (node.GetString("deathEffect", effect, sizeof(effect)))
        m_deathEffect = effect;
    if (const CDataTree* sound = node.FindBlock("openCloseSfx"))
        m_openCloseSound.Read(*sound, SOUND_VOLUME, false);
    if (const CDataTree* sound = node.FindBlock("tractorSfx"))
        m_tractorSound.Read(*sound, SOUND_VOLUME, false);
    // Ranges are clamped before the loop below, which indexes tracks from m_openAnim up to
    // m_openAnim + m_openCount.
    CheckRanges(node, problems);

    // The doors stand in their closed pose, where opening starts.
    for (int32_t i = m_openAnim; i < m_openAnim + m_openCount; ++i)
    {
        // Example: openAnimIdx 2 with numOpenAnims 3 parks the sprites of tracks 2, 3 and 4.
        CKeyTrack& track = m_anims.GetTrack(static_cast<size_t>(i));
        // A negative path id means the track has no path; its sprites are then only shown, not
        // parked.
        CPathSlot* path = track.GetPathId() >= 0 ? &m_anims.GetPath(static_cast<size_t>(track.GetPathId())) : nullptr;
        for (int32_t s = 0; s < track.GetSpriteCount(); ++s)
        {
            CAnimatedSprite& sprite = m_anims.GetSprites().GetSprite(static_cast<size_t>(track.GetFirstSprite() + s));
            if (path)
                path->ParkSpriteRider(sprite, spriteOwner);
            sprite.Show();
        }
    }
    return true;
}

// Every animation index the port uses is kept within the set.
void CDockingPort::CheckRanges(const CDataTree& node, CDefinitionProblems& problems)
{
    const int32_t tracks = static_cast<int32_t>(m_anims.GetTrackCount());
    // A non-positive count disables the range as 0 and 0 without a warning. A bad start disables
    // it with a warning. An overlong count is cut to what remains: with 6 tracks, first 4 and
    // count 5 become first 4 and count 2.
    auto clampRange = [&](const char* what, int32_t& first, int32_t& count) {
        if (count <= 0)
        {
            first = 0;
            count = 0;
            return;
        }
        if (first < 0 || first >= tracks)
        {
            problems.AddWarning(&node, "%s animations from %d: the port has %d", what, static_cast<int>(first),
                                static_cast<int>(tracks));
            first = 0;
            count = 0;
        }
        else if (count > tracks - first)
        {
            problems.AddWarning(&node, "%d %s animations from %d: the port has %d", static_cast<int>(count), what,
                                static_cast<int>(first), static_cast<int>(tracks));
            count = tracks - first;
        }
    };
    clampRange("open", m_openAnim, m_openCount);
    clampRange("standby", m_standbyAnim, m_standbyCount);
    // -1 means no entrance animation. Any other index outside the set is reset to -1, so
    // GetEntrancePath returns null and rides end on their first update.
    if (m_entranceAnim != -1 && (m_entranceAnim < 0 || m_entranceAnim >= tracks))
    {
        problems.AddWarning(&node, "entrance animation %d: the port has %d; it takes nothing in or out",
                            static_cast<int>(m_entranceAnim), static_cast<int>(tracks));
        m_entranceAnim = -1;
    }
    else if (m_entranceAnim >= 0 && m_anims.GetTrack(static_cast<size_t>(m_entranceAnim)).GetPathId() < 0)
        problems.AddWarning(&node, "entrance animation %d has no path: objects pass at once",
                            static_cast<int>(m_entranceAnim));
}

CPathSlot* CDockingPort::GetEntrancePath()
{
    // Null for no entrance animation or one without a path; each caller treats null as a ride that
    // needs no path.
    if (m_entranceAnim < 0 || static_cast<size_t>(m_entranceAnim) >= m_anims.GetTrackCount())
        return nullptr;
    const int32_t path = m_anims.GetTrack(static_cast<size_t>(m_entranceAnim)).GetPathId();
    return path >= 0 ? &m_anims.GetPath(static_cast<size_t>(path)) : nullptr;
}

CAnimatedSprite* CDockingPort::GetAnimationSprite(int32_t animation)
{
    if (animation < 0 || static_cast<size_t>(animation) >= m_anims.GetTrackCount())
        return nullptr;
    const CKeyTrack& track = m_anims.GetTrack(static_cast<size_t>(animation));
    // A track with no sprites yields null rather than whatever sprite sits at its first index.
    if (track.GetSpriteCount() <= 0)
        return nullptr;
    return &m_anims.GetSprites().GetSprite(static_cast<size_t>(track.GetFirstSprite()));
}

CVector2D CDockingPort::GetEntrancePoint(const CGameObject& owner) const
{
    return owner.GetPosition() + m_catchment;
}

void CDockingPort::RunOpenAnimations(bool opening)
{
    for (int32_t i = m_openAnim; i < m_openAnim + m_openCount; ++i)
    {
        // Tracks without a path are only restarted; a door path is reversed for closing, so the
        // same path plays backwards.
        const int32_t path = m_anims.GetTrack(static_cast<size_t>(i)).GetPathId();
        if (path >= 0)
            m_anims.GetPath(static_cast<size_t>(path)).SetReversed(!opening);
        m_anims.RestartTrack(i);
    }
}

void CDockingPort::Open()
{
    // Only a closed or closing port reopens. Calling Open while already opening or open does not
    // restart the doors.
    if (m_state != PORT_CLOSED && m_state != PORT_CLOSING)
        return;
    RunOpenAnimations(true);
    m_state = PORT_OPENING;
}

void CDockingPort::Close()
{
    // Only from open or opening, so a launching or taking-in port is left alone and a ride in
    // progress is not cut off.
    if (m_state != PORT_OPEN && m_state != PORT_OPENING)
        return;
    RunOpenAnimations(false);
    // Standby tracks are restarted too; LoopStandby stops re-looping them once the state leaves
    // open and the two ride states.
    for (int32_t i = m_standbyAnim; i < m_standbyAnim + m_standbyCount; ++i)
        m_anims.RestartTrack(i);
    m_state = PORT_CLOSING;
}

bool CDockingPort::HaveOpenAnimationsEnded()
{
    for (int32_t i = m_openAnim; i < m_openAnim + m_openCount; ++i)
    {
        CSpriteAnimSet& anims = m_anims;
        const CKeyTrack& track = anims.GetTrack(static_cast<size_t>(i));
        // Empty tracks never hold the state back, but a track still waiting to start or restart
        // does, and so does a running door path. With no open animations the port opens or closes
        // within one update.
        if (track.IsEmpty())
            continue;
        if (track.IsRestartPending() || track.IsStartPending())
            return false;
        if (track.GetPathId() >= 0 && anims.GetPath(static_cast<size_t>(track.GetPathId())).IsRunning())
            return false;
    }
    return true;
}

void CDockingPort::TakeObject(int32_t handle, bool closeWhenDone, Callback callback, void* argument)
{
    CGameObject* object = FindObject(handle);
    // Unknown handles, a destroyed port and handles already held are ignored, so an object is
    // never queued twice or queued while riding.
    if (!object || m_state == PORT_DESTROYED || Holds(handle))
        return;
    // Hidden at once; StartLaunch shows it again as its ride starts.
    object->SetVisible(false);
    m_launchQueue.push_back(handle);
    m_closeWhenDone = closeWhenDone;
    m_callback = callback;
    m_callbackArgument = argument;
}

void CDockingPort::TakeIn(int32_t handle, bool closeWhenDone, Callback callback, void* argument)
{
    if (!FindObject(handle) || m_state == PORT_DESTROYED || Holds(handle))
        return;
    // Unlike a launch, the object stays visible while it waits and while it rides in; UpdateRide
    // hides it when the ride ends.
    m_takeInQueue.push_back(handle);
    m_closeWhenDone = closeWhenDone;
    m_callback = callback;
    m_callbackArgument = argument;
}

bool CDockingPort::Holds(int32_t handle) const
{
    // NO_OBJECT never counts as held, even though m_transit is set to NO_OBJECT whenever no ride
    // is running.
    if (handle == NO_OBJECT)
        return false;
    return m_transit == handle ||
           std::find(m_launchQueue.begin(), m_launchQueue.end(), handle) != m_launchQueue.end() ||
           std::find(m_takeInQueue.begin(), m_takeInQueue.end(), handle) != m_takeInQueue.end();
}

CVector2D CDockingPort::GetWaitingPoint(const SSpriteOwner& owner)
{
    CPathSlot* path = GetEntrancePath();
    if (!path)
        return owner.position;
    // The path is set forwards first, so its start point is where launches begin. The path-space
    // point is scaled per axis and added to the owner's position: owner (100, 50), start (10, -4)
    // and scale 2 give (120, 42).
    path->SetReversed(false);
    const CVector2D start = path->GetStartPoint(owner.angle);
    return CVector2D(owner.position.x + start.x * owner.scaleX, owner.position.y + start.y * owner.scaleY);
}

void CDockingPort::StartLaunch(int32_t handle, const SSpriteOwner& owner)
{
    CGameObject* object = FindObject(handle);
    m_transit = handle;
    // The object is placed at the waiting point, and its shape is moved there, before it is
    // frozen, so the rider starts from the path's start.
    object->SetPosition(GetWaitingPoint(owner));
    object->PlaceShape();
    object->SetFrozen(true);
    // Shown as it leaves: a launched object is seen riding out.
    object->SetVisible(true);
    if (CPathSlot* path = GetEntrancePath())
    {
        // Any earlier rider entry for this handle is removed first, so the handle never rides
        // twice.
        path->ReleaseObjectRider(handle);
        path->SetReversed(false);
        path->AddObjectRider(handle, owner);
    }
    m_state = PORT_LAUNCHING;
}

void CDockingPort::StartTakeIn(int32_t handle, const SSpriteOwner& owner)
{
    CGameObject* object = FindObject(handle);
    m_transit = handle;
    object->SetFrozen(true);
    if (CPathSlot* path = GetEntrancePath())
    {
        path->ReleaseObjectRider(handle);
        // Reversed so the object rides from the path's far end inwards; unlike a launch, the
        // object is not moved to a start point first.
        path->SetReversed(true);
        path->AddObjectRider(handle, owner);
    }
    m_state = PORT_TAKING_IN;
}

void CDockingPort::UpdateQueues(const SSpriteOwner& owner)
{
    // Handles whose objects no longer exist are removed before anything else, so a vanished object
    // cannot open the port or start a ride.
    auto dropGone = [](std::vector<int32_t>& queue) {
        queue.erase(std::remove_if(queue.begin(), queue.end(), [](int32_t handle) { return !FindObject(handle); }),
                    queue.end());
    };
    dropGone(m_launchQueue);
    // Launches take priority: take-ins wait while any launch is queued. Each call starts at most
    // one ride or one opening.
    if (!m_launchQueue.empty())
    {
        // A closed port is only opened here; the first object starts on a later update, once
        // HaveOpenAnimationsEnded has moved the state to open.
        if (m_state == PORT_CLOSED)
            Open();
        else if (m_state == PORT_OPEN)
        {
            const int32_t handle = m_launchQueue.front();
            m_launchQueue.erase(m_launchQueue.begin());
            StartLaunch(handle, owner);
        }
        else
        {
            // The queued wait inside the owner, at the start of the way out.
            const CVector2D waiting = GetWaitingPoint(owner);
            for (int32_t handle : m_launchQueue)
                if (CGameObject* object = FindObject(handle))
                {
                    object->SetPosition(waiting);
                    object->PlaceShape();
                }
            return;
        }
        return;
    }
    // dropGone is not applied to this queue; a gone handle is popped below and simply not started.
    if (!m_takeInQueue.empty())
    {
        if (m_state == PORT_CLOSED)
            Open();
        else if (m_state == PORT_OPEN)
        {
            const int32_t handle = m_takeInQueue.front();
            m_takeInQueue.erase(m_takeInQueue.begin());
            if (FindObject(handle))
                StartTakeIn(handle, owner);
        }
        return;
    }
    // Only an open port with both queues empty closes, and only if the last request passed
    // closeWhenDone.
    if (m_state == PORT_OPEN && m_closeWhenDone)
        Close();
}

bool CDockingPort::GetExitDirection(CVector2D& direction)
{
    CPathSlot* path = GetEntrancePath();
    if (!path || path->GetPath().GetWaypointCount() < 2)
        return false;
    const size_t last = path->GetPath().GetWaypointCount() - 1;
    // Direction from the second-to-last waypoint to the last: a segment from (0, 0) to (3, 4)
    // gives (0.6, 0.8).
    CVector2D segment = path->GetPath().GetWaypoint(last).m_working - path->GetPath().GetWaypoint(last - 1).m_working;
    const float length = std::sqrt(segment.x * segment.x + segment.y * segment.y);
    // Written as a negated test, so a NaN length returns false as well as zero.
    if (!(length > 0.0f))
        return false;
    direction = CVector2D(segment.x / length, segment.y / length);
    return true;
}

void CDockingPort::EndRide()
{
    // The rider entry is released while m_transit still names the object it belongs to.
    if (CPathSlot* path = GetEntrancePath())
        path->ReleaseObjectRider(m_transit);
    m_transit = NO_OBJECT;
    // Both ride directions end as open, so UpdateQueues can start the next ride or close the port.
    m_state = PORT_OPEN;
    m_tractorSound.FadeOut();
}

void CDockingPort::UpdateRide(const CGameObject& owner)
{
    CGameObject* object = FindObject(m_transit);
    CPathSlot* path = GetEntrancePath();
    if (!object)
    {
        // It went away on the way: the port is free again.
        EndRide();
        return;
    }
    const SPathRider* rider = path ? path->FindObjectRider(m_transit) : nullptr;
    // A rider still joining or moving keeps the ride going and the tractor sound playing. Once it
    // has stopped, or was never added because there is no path, the ride ends on this update.
    if (rider && (rider->m_joining || rider->m_moving))
    {
        m_tractorSound.Play(owner.GetPosition());
        return;
    }
    // The state is read before EndRide resets it to open.
    const bool launching = m_state == PORT_LAUNCHING;
    EndRide();
    if (launching)
    {
        object->SetFrozen(false);
        CVector2D direction;
        if (m_pushOnExit != 0.0f && GetExitDirection(direction))
        {
            // The push is added as a force along the path's last segment and applied by Move. With
            // a zero push or no usable last segment, the object is only unfrozen.
            object->GetBody().force += direction * m_pushOnExit;
            object->Move();
        }
    }
    else
    {
        // A taken-in object stays hidden and stays frozen, since nothing unfreezes it here.
        object->SetVisible(false);
        if (m_callback)
            m_callback(m_callbackArgument);
    }
}

void CDockingPort::LoopStandby()
{
    for (int32_t i = m_standbyAnim; i < m_standbyAnim + m_standbyCount; ++i)
    {
        const CKeyTrack& track = m_anims.GetTrack(static_cast<size_t>(i));
        // Tracks without a path loop by their own keys; one waiting out its start
        // delay is on its way.
        if (track.IsEmpty() || track.GetPathId() < 0 || track.IsRestartPending() ||
            (track.IsRunning() && track.IsStartPending()))
            continue;
        // Restarts a track that has stopped or whose path has finished, so standby motion repeats
        // while the port is open or busy.
        if (!track.IsRunning() || !m_anims.GetPath(static_cast<size_t>(track.GetPathId())).IsRunning())
            m_anims.RestartTrack(i);
    }
}

void CDockingPort::HideDoors(const SSpriteOwner& owner, CObjectBody* body)
{
    for (int32_t i = m_openAnim; i < m_openAnim + m_openCount; ++i)
    {
        const CKeyTrack& track = m_anims.GetTrack(static_cast<size_t>(i));
        for (int32_t s = 0; s < track.GetSpriteCount(); ++s)
        {
            CAnimatedSprite& sprite = m_anims.GetSprites().GetSprite(static_cast<size_t>(track.GetFirstSprite() + s));
            sprite.Hide();
            const uint32_t tag = sprite.GetCollisionTag();
            // A sprite with tag 0 has no body parts to remove; with a null body only the sprites
            // are hidden.
            if (!body || tag == 0)
                continue;
            for (size_t p = 0; p < body->GetPartCount(); ++p)
                if (body->GetPart(p).m_tag == tag && body->GetPart(p).m_health > 0)
                    body->DestroyPart(owner, static_cast<int>(p));
        }
    }
}

void CDockingPort::Update(CGameObject& owner, CObjectBody* body)
{
    const SSpriteOwner spriteOwner = MakeSpriteOwner(owner);
    // Zero means no hide is pending; Destroy never stores zero for a pending hide.
    if (m_hideTime != 0 && Now() >= m_hideTime)
    {
        m_hideTime = 0;
        HideDoors(spriteOwner, body);
    }
    // Animations keep updating even for a destroyed port, which returns right after.
    m_anims.Update(spriteOwner);
    if (m_state == PORT_DESTROYED)
        return;

    // Queues are only worked between rides; during a ride, waiting launches are just held at the
    // waiting point each frame.
    if (m_state != PORT_LAUNCHING && m_state != PORT_TAKING_IN)
        UpdateQueues(spriteOwner);
    else if (!m_launchQueue.empty())
    {
        // Waiting for the ride ahead of them.
        const CVector2D waiting = GetWaitingPoint(spriteOwner);
        for (int32_t handle : m_launchQueue)
            if (CGameObject* object = FindObject(handle))
            {
                object->SetPosition(waiting);
                object->PlaceShape();
            }
    }

    switch (m_state)
    {
    case PORT_OPENING:
    case PORT_CLOSING:
        if (HaveOpenAnimationsEnded())
        {
            // Opening ends as open and closing ends as closed; the door sound plays on every
            // update in which a door is still moving.
            m_state = m_state == PORT_OPENING ? PORT_OPEN : PORT_CLOSED;
            m_openCloseSound.FadeOut();
        }
        else
            m_openCloseSound.Play(owner.GetPosition());
        break;
    case PORT_LAUNCHING:
    case PORT_TAKING_IN:
        UpdateRide(owner);
        break;
    default:
        break;
    }
    // Runs after the switch, so a port that opens on this update starts looping standby on the
    // same update.
    if (m_state == PORT_LAUNCHING || m_state == PORT_TAKING_IN || m_state == PORT_OPEN)
        LoopStandby();
}

void CDockingPort::Destroy(const CGameObject& owner, CObjectBody* body, bool withEffects, bool hideNow)
{
    // Held objects are let go before the state becomes destroyed. From then on, TakeObject and
    // TakeIn ignore requests and Update does no port logic.
    ReleaseAll();
    m_state = PORT_DESTROYED;
    const SSpriteOwner spriteOwner = MakeSpriteOwner(owner);
    if (withEffects && !m_deathEffect.empty())
    {
        // The owner's body velocity is scaled by TICKS_PER_SECOND before it is given to each
        // effect.
        const CVector2D velocity = owner.GetBody().velocity * static_cast<float>(CGame::TICKS_PER_SECOND);
        for (int32_t i = m_openAnim; i < m_openAnim + m_openCount; ++i)
        {
            const CKeyTrack& track = m_anims.GetTrack(static_cast<size_t>(i));
            for (int32_t s = 0; s < track.GetSpriteCount(); ++s)
            {
                const CAnimatedSprite& sprite =
                    m_anims.GetSprites().GetSprite(static_cast<size_t>(track.GetFirstSprite() + s));
                GetEffectRequests().StartEffect(m_deathEffect.c_str(), owner.GetHandle(), sprite.GetPosition(),
                                                velocity);
            }
        }
        // Zero means no hide is pending, so a sum that wraps round to zero is set to 1 to keep the
        // hide.
        m_hideTime = Now() + HIDE_DELAY_MS;
        if (m_hideTime == 0)
            m_hideTime = 1;
    }
    else if (hideNow)
        HideDoors(spriteOwner, body);
}

void CDockingPort::ReleaseAll()
{
    CPathSlot* path = GetEntrancePath();
    // Each held object is taken off the entrance path, unfrozen, shown and set to scale 1; a
    // handle whose object is gone only loses its path entry.
    auto release = [path](int32_t handle) {
        if (path)
            path->ReleaseObjectRider(handle);
        if (CGameObject* object = FindObject(handle))
            LetGo(*object);
    };
    if (m_transit != NO_OBJECT)
        release(m_transit);
    for (int32_t handle : m_launchQueue)
        release(handle);
    for (int32_t handle : m_takeInQueue)
        release(handle);
    m_transit = NO_OBJECT;
    m_launchQueue.clear();
    m_takeInQueue.clear();
    // A ride state falls back to open, since nothing rides any more; opening, closing, closed and
    // destroyed are kept.
    if (m_state == PORT_LAUNCHING || m_state == PORT_TAKING_IN)
        m_state = PORT_OPEN;
}

bool CDockingPort::IsHitOnPort(const CGameObject& object) const
{
    const CCollisionShape* shapes = object.GetBody().shape.get();
    // The partner of the object's shape is checked against the port's sprite tags; no partner, or
    // an untagged one, never counts as a hit.
    const CCollisionShape* hit = shapes ? shapes->GetPartner() : nullptr;
    if (!hit || hit->GetTag() == 0)
        return false;
    const CSpriteSet& sprites = m_anims.GetSprites();
    for (size_t i = 0; i < sprites.GetSpriteCount(); ++i)
    {
        const CAnimatedSprite& sprite = sprites.GetSprite(i);
        const uint32_t tag = sprite.GetCollisionTag();
        if (tag == 0)
            continue;
        const uint32_t count = sprite.GetCollisionTagCount();
        // A sprite standing for a single shape matches on its own tag.
        if (count <= 1)
        {
            if (tag == hit->GetTag())
                return true;
            continue;
        }
        // A sprite standing for several shapes is matched by replacing the tag's first character
        // with the digits from '0' upwards, at most ten of them: a count of 3 tries '0', '1' and
        // '2'.
        for (uint32_t n = 0; n < count && n < 10; ++n)
            if (ReplaceTagFirstCharacter(tag, static_cast<char>('0' + n)) == hit->GetTag())
                return true;
    }
    return false;
}

void CDockingPort::SetVisible(bool visible)
{
    m_anims.SetVisible(visible);
}
