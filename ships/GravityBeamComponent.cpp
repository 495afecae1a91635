/*
 * Runs a ship's gravity beam. Update starts or stops the beam effect from the trigger, does its
 * work at most once a frame, and scans at most once per SCAN_MS while the beam control is held; it
 * then always draws in. Scan queries three circles along the beam and passes each asteroid once to
 * Handle. Handle files the asteroid in one of ten held entries: collectables are marked as held,
 * moving rocks are slowed and get a ring effect, and still rocks are let go. DrawIn then works
 * through the entries, pulling collectables toward the hull and moving close ones into the cargo
 * hold.
 */
#include "ships/GravityBeamComponent.h"

#include "ships/ShipPlacement.h"
#include "ships/ShipRuntime.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

#include <algorithm>
#include <vector>

namespace
{
// Gems, crew, aliens and pods are taken into the hold; rocks, explosive rocks,
// crew sites and alien stations are only slowed.
bool IsCollectable(int32_t kind)
{
    // The gem kinds are taken as one contiguous range of the kind values, from the normal gem up
    // to the large very rare gem.
    return (kind >= ASTEROID_NORMAL_GEM && kind <= ASTEROID_VERY_RARE_GEM_LARGE) || kind == ASTEROID_CREW_MAN ||
           kind == ASTEROID_WRECK_POD || kind == ASTEROID_DRIVE_POD || kind == ASTEROID_FRIENDLY_ALIEN ||
           kind == ASTEROID_EQUIPMENT_POD;
}

CWorld* GetGameWorld()
{
    CGame* game = GetGame();
    return game ? game->GetWorld() : nullptr;
}

uint32_t GetFrameNumber()
{
    const CGame* game = GetGame();
    return game ? game->GetFrameCount() : 0;
}

// The share of a held rock's speed the beam leaves it each scan.
constexpr float ROCK_DRAG = 0.75f;
constexpr int32_t HELD_HEALTH = 50;
} // namespace

CGravityBeamComponent::CGravityBeamComponent(const CShipComponentDef& def, CShipRuntime& runtime, int32_t pod)
    : CShipComponent(def, runtime, pod)
{
    const CGravityBeamDef& beam = GetDefAs<CGravityBeamDef>();
    m_beamEffect.Spawn(beam.m_gravityEffect, &runtime.GetShip());
    // Every entry's effect is spawned up front, so TakeEntry and Handle only reuse the effects and
    // never create them.
    for (SHeld& held : m_held)
        held.effect.Spawn(beam.m_objEffect, &runtime.GetShip());
    m_suckSound.Set(CGravityBeamDef::SUCK_SOUND, CGravityBeamDef::SUCK_VOLUME, false, true);
}

int32_t CGravityBeamComponent::GetHeld(int entry) const
{
    // An entry outside 0 to HELD_MAX - 1 reads as free instead of indexing past the array.
    return entry >= 0 && entry < HELD_MAX ? m_held[entry].handle : NO_OBJECT;
}

int CGravityBeamComponent::TakeEntry(int32_t handle)
{
    if (handle == NO_OBJECT)
        return -1;
    int free = -1;
    for (int i = 0; i < HELD_MAX; ++i)
    {
        // This match is checked before taking a free entry, so an object found again by a later
        // scan keeps its entry instead of taking a second one.
        if (m_held[i].handle == handle)
            return i;
        if (free < 0 && m_held[i].handle == NO_OBJECT)
            free = i;
    }
    if (free < 0)
    {
        // All taken: the first entry is handed over.
        free = 0;
        // The displaced object's effect stops, and its handle is overwritten below, so that object
        // is no longer drawn in.
        m_held[0].effect.Stop();
    }
    m_held[free].handle = handle;
    m_held[free].touched = false;
    return free;
}

void CGravityBeamComponent::Release(SHeld& held)
{
    held.handle = NO_OBJECT;
    held.touched = false;
    held.effect.Stop();
}

void CGravityBeamComponent::ReleaseAll()
{
    for (SHeld& held : m_held)
        if (held.handle != NO_OBJECT)
            Release(held);
}

bool CGravityBeamComponent::MarkHeld(CGameObject& object) const
{
    // With a full hold, nothing is marked and false is returned.
    if (m_runtime.GetCargo().IsFull())
        return false;
    object.HoldInBeam(GetDefAs<CGravityBeamDef>().m_gemCollision, GetFrameNumber());
    // Health is reset to 50 on each mark. DrawIn marks again only while health is above 0, so an
    // object whose health falls to 0 or below is still pulled but no longer marked.
    object.GetBody().health = HELD_HEALTH;
    return true;
}

void CGravityBeamComponent::Handle(CGameObject& object)
{
    const int32_t kind = object.GetAsteroidKind();
    if (IsCollectable(kind))
    {
        // A collectable takes an entry even when MarkHeld refuses it because the hold is full.
        // Only rocks get a running ring effect.
        TakeEntry(object.GetHandle());
        MarkHeld(object);
        return;
    }
    if (object.GetBody().moving)
    {
        int entry = TakeEntry(object.GetHandle());
        SHeld& held = m_held[entry];
        held.effect.SetStartArea(std::max(object.GetBody().radius + 10.0f, 30.0f));
        held.effect.SetPosition(object.GetPosition());
        if (!held.effect.IsRunning())
            held.effect.Start();
        CVector2D& velocity = object.GetBody().velocity;
        // The drag applies once per scan. A velocity of (8, -4) becomes (6, -3), then (4.5,
        // -2.25), and so on, until both components lie strictly between -1 and 1, when it snaps to
        // zero.
        velocity = velocity * ROCK_DRAG;
        if (velocity.x < 1.0f && velocity.x > -1.0f && velocity.y < 1.0f && velocity.y > -1.0f)
            velocity = CVector2D();
        return;
    }
    // A still rock that is not collectable gives up any entry it held.
    for (SHeld& held : m_held)
        if (held.handle == object.GetHandle())
            Release(held);
}

void CGravityBeamComponent::Scan(float length)
{
    CGame* game = GetGame();
    CQuadtree* tree = game ? game->GetQuadtree() : nullptr;
    if (!tree)
        return;
    const CGameObject& ship = m_runtime.GetShip();
    const float radius = GetDefAs<CGravityBeamDef>().m_radius;
    CVector2D along;
    along.SetFromAngle(ship.GetBody().angle);
    const CVector2D start = ToWorldPoint(ship, m_launchOffset);
    const struct
    {
        float share;
        float radius;
    } circles[3] = {{1.0f, radius}, {0.5f, radius * 0.8f}, {0.25f, radius * 0.7f}};
    std::vector<int32_t> found;
    for (const auto& circle : circles)
        tree->QueryHandles(start + along * (length * circle.share), circle.radius, found, true, false);
    // Each object once, in the order found; held ones are looked up by handle.
    std::vector<int32_t> seen;
    for (int32_t handle : found)
    {
        // The circles overlap, so the same handle can be reported more than once; the seen list
        // keeps only the first.
        if (std::find(seen.begin(), seen.end(), handle) != seen.end())
            continue;
        seen.push_back(handle);
        CGameObject* object = game->GetWorld() ? game->GetWorld()->GetObject(handle) : nullptr;
        if (object && object->GetType() == OBJECT_ASTEROID)
            Handle(*object);
    }
}

void CGravityBeamComponent::DrawIn()
{
    CWorld* world = GetGameWorld();
    CGame* game = GetGame();
    CGameObject& ship = m_runtime.GetShip();
    SCargoHold& cargo = m_runtime.GetCargo();
    for (SHeld& held : m_held)
    {
        if (held.handle == NO_OBJECT)
            continue;
        CGameObject* object = world ? world->GetObject(held.handle) : nullptr;
        // An entry whose object has left the world is freed and its effect stopped.
        if (!object)
        {
            Release(held);
            continue;
        }
        held.effect.SetPosition(object->GetPosition());
        // A held rock only has its ring effect follow it; it is not pulled.
        if (!IsCollectable(object->GetAsteroidKind()))
            continue;
        if (object->GetBody().health > 0)
            MarkHeld(*object);
        CVector2D towards = ship.GetPosition() - object->GetPosition();
        float between = towards.Length();
        // The gap is the distance from hull to hull. With a ship radius of 30, an object radius of
        // 10 and centres 55 apart, the gap is 15, which is under 20, so the object is taken.
        float gap = between - ship.GetBody().radius - object->GetBody().radius;
        if (gap < TAKE_DISTANCE && !cargo.IsFull())
        {
            m_suckSound.Play(object->GetPosition());
            cargo.Add(*object);
            if (game && game->GetRun().survival)
                game->GetCampaign().CountCollected();
            // The object is made non-collidable before it leaves the world.
            object->GetInfo().collidable = false;
            world->RemoveObject(object->GetHandle());
            Release(held);
            continue;
        }
        if (between > 0.0f)
            object->GetBody().force += towards * (PULL / between);
    }
}

void CGravityBeamComponent::Update()
{
    const CGameObject& ship = m_runtime.GetShip();
    // PreUpdate clears the trigger each frame, so the beam stops and lets go of everything unless
    // SetTrigger is called again in this frame.
    if (!m_trigger)
    {
        if (m_beamEffect.IsRunning())
            m_beamEffect.Stop();
        ReleaseAll();
        return;
    }
    m_beamEffect.Place(ToWorldPoint(ship, m_launchOffset), ship.GetBody().angle, VelocityPerSecond(ship));
    if (!m_beamEffect.IsRunning())
        m_beamEffect.Start();
    // The beam may be updated twice a frame (when the energy step pays for it and
    // with the other parts); it does its work once.
    const uint32_t frame = GetFrameNumber() + 1;
    // If the effect failed to start, no work is done.
    if (m_workedFrame == frame || !m_beamEffect.IsRunning())
        return;
    m_workedFrame = frame;
    const uint32_t now = GetShipClock();
    // m_scanned makes the first scan happen at once, even when the clock is still below SCAN_MS.
    // The unsigned subtraction still gives the elapsed time when the clock wraps.
    if (m_runtime.GetControls().beam && (!m_scanned || now - m_lastScan >= SCAN_MS))
    {
        m_scanned = true;
        m_lastScan = now;
        Scan(m_beamEffect.GetStartExtent());
    }
    // The pull runs on every worked frame; only the scan waits a second.
    DrawIn();
}
