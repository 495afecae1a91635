/*
 * Keeps the level's objects in a fixed table of slots addressed by generation-tagged handles, and
 * runs each frame over them. CreateObject takes a slot off the free stack and bumps its
 * generation. RemoveObject only queues the handle and detaches zone and radar at once; the next
 * Update's FlushRemovals calls Destroy, which unfiles the object from the warps and quadtree,
 * deletes it and returns the slot. Update files new objects, flushes, steps warps, then runs the
 * think, move, sprite and collision passes in that order. Every collaborator comes through the
 * optional game services, so each use checks for them.
 */
#include "world/objects/World.h"

#include "world/links/HudLink.h"
#include "world/links/TextPageLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/Camera.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/PushGrid.h"
#include "world/objects/Quadtree.h"
#include "world/session/GameServices.h"

#include <algorithm>
#include <cstring>

namespace
{
// The low 24 bits; the generation byte is dropped, so a negative handle (generation 128 or more)
// still yields its slot.
int32_t SlotOf(int32_t handle)
{
    return handle & CWorld::HANDLE_SLOT_MASK;
}

// The factory's sides: as the type helper says, but mounted parts fight for the enemy.
ETeam FactoryTeam(int32_t type)
{
    return type == OBJECT_MOUNTED_PART ? BAD_TEAM : GetTeamOfType(type);
}

// One FNV-1a step per byte, low byte first, with the 64-bit prime; ComputeChecksum seeds it with
// the matching offset basis.
void Mix(uint64_t& hash, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 0x100000001B3ull;
    }
}

void MixFloat(uint64_t& hash, float value)
{
    // Hashes the float's exact bit pattern, so 0.0 and -0.0 count as different states.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Mix(hash, bits);
}
} // namespace

CWorld::CWorld(CGameServices* game) : m_game(game)
{
}

// Deletes the objects directly rather than through Destroy: warps and zones are told first, and
// the quadtree and radar are not touched.
CWorld::~CWorld()
{
    if (m_warps)
        m_warps->ReleaseAll();
    if (m_game)
        m_game->GetZones().OnWorldCleared();
    for (CGameObject*& object : m_objects)
    {
        delete object;
        object = nullptr;
    }
}

bool CWorld::Init(int32_t slots)
{
    // The upper bound keeps every slot index at most 0xFFFFFE, so slot | generation << 24 can
    // never equal -1 (NO_OBJECT), even with generation 255.
    if (slots < 1 || slots > HANDLE_SLOT_MASK)
        return false;
    m_objects.assign(static_cast<size_t>(slots), nullptr);
    m_generations.assign(static_cast<size_t>(slots), 0);
    m_queuedThisFrame.assign(static_cast<size_t>(slots), 0);
    m_freeSlots.clear();
    // Pushed in rising order, so the stack's back, the first taken, is the highest slot.
    for (int32_t slot = 0; slot < slots; ++slot)
        m_freeSlots.push_back(slot);
    m_removals.clear();
    return true;
}

uint32_t CWorld::GetFrameCounter() const
{
    return m_game ? m_game->GetFrameCount() : 0;
}

bool CWorld::CreateObject(int32_t type, int32_t& handle)
{
    if (m_freeSlots.empty())
        return false;
    // Peeked, not popped, until the factory succeeds, so a type that cannot be made costs no slot.
    int32_t slot = m_freeSlots.back();
    CGameObject* object = MakeObjectOfType(type);
    if (!object)
        return false; // the slot stays on the stack
    m_freeSlots.pop_back();
    // Example: generation 255 plus one wraps to 0 in the byte and becomes 1; a fresh slot (0) gets
    // generation 1, so slot 5's first handle is 0x01000005.
    uint8_t generation = static_cast<uint8_t>(m_generations[slot] + 1);
    if (generation == 0)
        generation = 1; // handle 0 would read as "none" in places
    m_generations[slot] = generation;
    // Generations of 128 and up set the sign bit, so handles may be negative; ComputeChecksum
    // orders them as unsigned values.
    handle = slot | static_cast<int32_t>(static_cast<uint32_t>(generation) << 24);
    SObjectInfo& info = object->GetInfo();
    info.handle = handle;
    info.type = static_cast<EObjectType>(type);
    info.team = FactoryTeam(type);
    info.drawPlane = GetDefaultDrawPlane(type);
    m_objects[slot] = object;
    m_queuedThisFrame[slot] = 0;
    if (m_game)
        info.blip = m_game->GetHud().AddBlip(*object);
    return true;
}

CGameObject* CWorld::GetObject(int32_t handle) const
{
    if (handle == NO_OBJECT)
        return nullptr;
    int32_t slot = SlotOf(handle);
    if (slot >= static_cast<int32_t>(m_objects.size()) || !m_objects[slot])
        return nullptr;
    // Compares the handle's top byte with the slot's current generation; a handle kept past its
    // object's destruction and the slot's reuse fails here.
    if (static_cast<int8_t>(static_cast<uint32_t>(handle) >> 24) != static_cast<int8_t>(m_generations[slot]))
        return nullptr;
    return m_objects[slot];
}

CGameObject* CWorld::GetSlot(int32_t slot) const
{
    return slot >= 0 && slot < static_cast<int32_t>(m_objects.size()) ? m_objects[slot] : nullptr;
}

int32_t CWorld::CountObjects() const
{
    return static_cast<int32_t>(m_objects.size() - m_freeSlots.size());
}

void CWorld::RemoveObject(int32_t handle)
{
    CGameObject* object = GetObject(handle);
    if (!object)
        return;
    // The per-slot flags are cleared lazily when the frame counter changes; without a game the
    // counter stays 0, so only Destroy clears them.
    uint32_t frame = GetFrameCounter();
    if (frame != m_queueFrame)
    {
        std::fill(m_queuedThisFrame.begin(), m_queuedThisFrame.end(), 0);
        m_queueFrame = frame;
    }
    int32_t slot = SlotOf(handle);
    // A second call in the same frame does nothing, so zones and radar hear of the removal once; a
    // call in a later frame before the flush queues the handle again, which FlushRemovals passes
    // over through its GetObject check.
    if (m_queuedThisFrame[slot])
        return;
    m_queuedThisFrame[slot] = 1;
    m_removals.push_back(handle);
    // Zones and radar let go now while the object lives until the flush; FlushRemovals then tells
    // Destroy not to remove the blip again.
    if (m_game)
    {
        m_game->GetZones().OnObjectRemoved(*object);
        m_game->GetHud().RemoveBlip(object->GetInfo().blip);
    }
}

void CWorld::Destroy(int32_t slot, bool withBlip)
{
    CGameObject* object = m_objects[slot];
    // Unfiled from the warps and the quadtree before deletion so neither keeps its handle or
    // pointer.
    if (m_warps)
        m_warps->Drop(object->GetHandle());
    if (m_game && m_game->GetQuadtree() && object->IsInTree())
        m_game->GetQuadtree()->Remove(*object);
    if (withBlip && m_game)
        m_game->GetHud().RemoveBlip(object->GetInfo().blip);
    m_objects[slot] = nullptr;
    // The slot's flag goes with the object, so a reused slot can be removed at once
    // even while the frame counter stands still.
    m_queuedThisFrame[slot] = 0;
    delete object;
    m_freeSlots.push_back(slot);
}

void CWorld::FlushRemovals()
{
    // Swapped out first: handles queued while destroying land in the emptied member list and wait
    // for the next flush instead of changing the vector this loop walks.
    std::vector<int32_t> removals;
    removals.swap(m_removals);
    for (int32_t handle : removals)
        if (GetObject(handle))
            Destroy(SlotOf(handle), false);
}

void CWorld::Clear()
{
    if (m_warps)
        m_warps->ReleaseAll();
    if (m_game)
        m_game->GetZones().OnWorldCleared();
    // Queued objects are destroyed here too, so the queue is dropped after: none of its handles
    // resolve any more.
    for (int32_t slot = 0; slot < static_cast<int32_t>(m_objects.size()); ++slot)
        if (m_objects[slot])
            Destroy(slot, true);
    m_removals.clear();
}

CGameObject* CWorld::First(CGameObject* from)
{
    // A from that is not in its slot here falls back to the first occupied slot.
    m_cursor = -1;
    int32_t count = static_cast<int32_t>(m_objects.size());
    if (from)
    {
        int32_t slot = SlotOf(from->GetHandle());
        if (slot < count && m_objects[slot] == from)
        {
            m_cursor = slot;
            return from;
        }
    }
    for (int32_t slot = 0; slot < count; ++slot)
        if (m_objects[slot])
        {
            m_cursor = slot;
            return m_objects[slot];
        }
    return nullptr;
}

CGameObject* CWorld::Next(bool& wrapped)
{
    int32_t count = static_cast<int32_t>(m_objects.size());
    for (int32_t slot = m_cursor + 1; slot < count; ++slot)
        if (m_objects[slot])
        {
            m_cursor = slot;
            return m_objects[slot];
        }
    // The cursor goes back to -1, so the call after the null starts again at slot 0.
    wrapped = true;
    m_cursor = -1;
    return nullptr;
}

CGameObject* CWorld::FindBoss(int32_t key) const
{
    for (CGameObject* object : m_objects)
    {
        if (!object)
            continue;
        EObjectType type = object->GetType();
        // Takes every type id from OBJECT_ENEMY_MOTHERSHIP to OBJECT_MOUNTED_PART inclusive, so it
        // depends on the enum's order.
        if (key == -1 && type >= OBJECT_ENEMY_MOTHERSHIP && type <= OBJECT_MOUNTED_PART)
            return object;
        if (key != -1 && type == OBJECT_ENEMY_MOTHERSHIP && object->GetBossKey() == key)
            return object;
    }
    return nullptr;
}

CGameObject* CWorld::FindAsteroidByKind(int32_t kind) const
{
    for (CGameObject* object : m_objects)
        if (object && object->GetType() == OBJECT_ASTEROID && object->GetAsteroidKind() == kind)
            return object;
    return nullptr;
}

int32_t CWorld::CountEnemies() const
{
    int32_t count = 0;
    for (CGameObject* object : m_objects)
        if (object && object->GetTeam() == BAD_TEAM && !object->GetInfo().notCountedAsEnemy)
            ++count;
    return count;
}

int32_t CWorld::CountRemovedEnemies() const
{
    int32_t count = 0;
    // Objects queued for removal but not yet destroyed; they still count in CountEnemies until the
    // flush.
    for (int32_t handle : m_removals)
    {
        CGameObject* object = GetObject(handle);
        if (object && object->GetTeam() == BAD_TEAM && !object->GetInfo().notCountedAsEnemy)
            ++count;
    }
    return count;
}

void CWorld::DestroyEnemies(int32_t exceptHandle)
{
    for (CGameObject* object : m_objects)
    {
        if (!object || object->GetTeam() != BAD_TEAM || object->GetBody().health <= 0 ||
            object->GetHandle() == exceptHandle)
            continue;
        // Without a game nothing counts as seen, so every enemy is queued for removal rather than
        // hit.
        bool seen = m_game && m_game->GetCamera().IsVisible(object->GetPosition(), *object->GetRadius());
        if (seen)
            object->TakeDamage(0, nullptr, 1, 9999);
        else
            RemoveObject(object->GetHandle());
    }
}

void CWorld::SetObjectsVisible(bool visible)
{
    for (CGameObject* object : m_objects)
        if (object && object->GetType() != OBJECT_STATION)
            object->SetVisible(visible);
}

void CWorld::AddWarp(int32_t handle)
{
    if (m_warps)
        m_warps->Add(handle, m_game ? m_game->GetTime() : 0);
}

void CWorld::EndWarp(SWarpEntry& entry)
{
    if (m_warps)
        m_warps->End(entry);
}

void CWorld::Update()
{
    // While a page shows nothing advances: no filing, no flush, no passes, so queued removals wait
    // too.
    if (m_game && m_game->GetTextPages().IsAnyPageShowing())
        return;
    CQuadtree* tree = m_game ? m_game->GetQuadtree() : nullptr;
    CPushGrid* push = m_game ? m_game->GetPushGrid() : nullptr;
    const int32_t count = static_cast<int32_t>(m_objects.size());

    // New objects join the tree.
    if (tree)
        for (CGameObject* object : m_objects)
            if (object && !object->IsInTree())
                tree->Insert(*object);

    // Flushed after filing, so an object created and removed before this update is filed and then
    // unfiled again by Destroy.
    FlushRemovals();

    if (m_warps)
        m_warps->Step(*this);

    // Passes walk the slots afresh each time: an object made during a pass waits
    // for the next frame (it is not in the tree), one removed stays until then.
    for (int32_t slot = 0; slot < count; ++slot)
        if (CGameObject* object = m_objects[slot])
            object->Think();

    for (int32_t slot = 0; slot < count; ++slot)
    {
        CGameObject* object = m_objects[slot];
        // Objects not yet filed (made during this update) neither move nor update their sprite
        // until the next frame's filing.
        if (!object || !object->IsInTree())
            continue;
        object->Move();
        // Refiled right after its own move so the tree is current when CollideAll runs.
        if (tree)
            tree->Reinsert(*object);
        if (push && object->UsesPushGrid() && (object->GetBody().moving || object->GetInfo().pushPending))
        {
            const SPushPlacement& placed = object->GetBody().push;
            // Re-placed only when its cell changed or a placement is pending; a mover staying
            // inside its cells costs no AddPush.
            bool moved = CPushGrid::CellOf(object->GetPosition().x) != placed.cellX ||
                         CPushGrid::CellOf(object->GetPosition().y) != placed.cellY;
            if (moved || object->GetInfo().pushPending)
            {
                // Example: radius 12 passes 24 as both extents to AddPush.
                float half = 2.0f * *object->GetRadius();
                push->AddPush(*object, half, half, false);
            }
        }
    }

    for (int32_t slot = 0; slot < count; ++slot)
    {
        CGameObject* object = m_objects[slot];
        if (!object || !object->IsInTree())
            continue;
        object->UpdateSprite();
        if (m_game)
            m_game->GetHud().UpdateBlip(object->GetInfo().blip, *object);
    }

    // Collisions come last, on the positions and nodes the move pass left.
    if (tree)
        tree->CollideAll(0);
}

uint64_t CWorld::ComputeChecksum() const
{
    std::vector<const CGameObject*> live;
    for (const CGameObject* object : m_objects)
        if (object)
            live.push_back(object);
    // Sorted as unsigned so the order follows generation, then slot, whatever the sign: 0x01000007
    // comes before 0x02000003, and generations of 128 or more sort after lower ones.
    std::sort(live.begin(), live.end(), [](const CGameObject* a, const CGameObject* b) {
        return static_cast<uint32_t>(a->GetHandle()) < static_cast<uint32_t>(b->GetHandle());
    });
    // FNV-1a offset basis; an empty world hashes to it unchanged.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const CGameObject* object : live)
    {
        const CMotionBody& body = object->GetBody();
        Mix(hash, static_cast<uint32_t>(object->GetHandle()));
        Mix(hash, static_cast<uint32_t>(object->GetType()));
        // Floats enter by their bits, so equal checksums need bit-identical positions, velocities
        // and angles.
        MixFloat(hash, body.position.x);
        MixFloat(hash, body.position.y);
        MixFloat(hash, body.velocity.x);
        MixFloat(hash, body.velocity.y);
        MixFloat(hash, body.angle);
        Mix(hash, static_cast<uint32_t>(body.health));
    }
    return hash;
}
