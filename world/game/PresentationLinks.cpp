/*
 * Adapts the game to three presentation-layer interfaces: a clock, path riders and effect
 * requests. One static instance of each holds a pointer to the game. InstallPresentationLinks sets
 * those pointers and then hands the instances to the presentation layer. RemovePresentationLinks
 * takes them out again, but only for the same game. Every adapter checks its game pointer and
 * tolerates a null one.
 */
#include "world/game/PresentationLinks.h"

#include "presentation/animation/RiderObjects.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/EffectRequests.h"
#include "world/effects/EffectCache.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <cstdint>

namespace
{
class CGameClockLink : public CAnimationClock
{
public:
    // Without a game the clock reads 0.
    uint32_t GetGameTimeMs() const override { return m_game ? m_game->GetTime() : 0; }
    const CGame* m_game = nullptr;
};

// Path riders by handle: looked up in the world on every call, so an object that
// went away (or a stale handle) is no rider.
class CWorldRiders : public CRiderObjects
{
public:
    bool GetObjectPosition(int32_t handle, CVector2D& position) const override
    {
        // A handle that the world no longer knows makes the get fail and turns each setter into a
        // no-op.
        const CGameObject* object = Find(handle);
        if (!object)
            return false;
        position = object->GetPosition();
        return true;
    }
    void SetObjectPosition(int32_t handle, const CVector2D& position) override
    {
        if (CGameObject* object = Find(handle))
        {
            object->SetPosition(position);
            // PlaceShape follows every move, so a rider's shape is placed again at its new
            // position.
            object->PlaceShape();
        }
    }
    void SetObjectDrawPlane(int32_t handle, int plane) override
    {
        // The plane is narrowed to uint8_t, so only values 0 to 255 keep their meaning.
        if (CGameObject* object = Find(handle))
            object->SetDrawPlane(static_cast<uint8_t>(plane));
    }
    void SetObjectVisible(int32_t handle, bool visible) override
    {
        if (CGameObject* object = Find(handle))
            object->SetVisible(visible);
    }

    const CGame* m_game = nullptr;

private:
    CGameObject* Find(int32_t handle) const
    {
        CWorld* world = m_game ? m_game->GetWorld() : nullptr;
        return world ? world->GetObject(handle) : nullptr;
    }
};

// Effects that bodies and sprites ask for (a part's death), spawned in the game's cache
// for the owner: tracked, recyclable, placed, given the velocity and started.
class CGameEffectRequests : public CEffectRequests
{
public:
    void StartEffect(const char* name, int32_t ownerHandle, const CVector2D& position,
                     const CVector2D& velocity) override
    {
        // A null or empty effect name is dropped before the world is touched.
        if (!m_game || !name || !name[0])
            return;
        CWorld* world = m_game->GetWorld();
        CGameObject* owner = world ? world->GetObject(ownerHandle) : nullptr;
        SEffectOwner who = SEffectOwner::Of(owner);
        // When the owner is gone from the world, the requested handle is still recorded on the
        // effect's owner.
        if (!owner)
            who.handle = ownerHandle;
        CEffect* effect = m_game->GetEffectCache().SpawnEffect(name, who, true);
        // If the cache spawns no effect, the request ends quietly.
        if (!effect)
            return;
        effect->SetPosition(position);
        effect->SetVelocity(velocity);
        effect->Start();
    }

    const CGame* m_game = nullptr;
};

// With a single instance of each link, only one game at a time can be installed; installing
// another replaces the pointers.
CGameClockLink s_clock;
CWorldRiders s_riders;
CGameEffectRequests s_effects;
} // namespace

void InstallPresentationLinks(const CGame& game)
{
    s_clock.m_game = &game;
    s_riders.m_game = &game;
    s_effects.m_game = &game;
    InstallAnimationClock(&s_clock);
    InstallRiderObjects(&s_riders);
    InstallEffectRequests(&s_effects);
}

void RemovePresentationLinks(const CGame& game)
{
    // All three pointers are always set together, so checking the clock's pointer stands for all
    // of them. A different game's removal leaves the current links in place.
    if (s_clock.m_game != &game)
        return;
    // The links are uninstalled before their game pointers are cleared, in the reverse order of
    // installation.
    InstallEffectRequests(nullptr);
    InstallRiderObjects(nullptr);
    InstallAnimationClock(nullptr);
    s_clock.m_game = nullptr;
    s_riders.m_game = nullptr;
    s_effects.m_game = nullptr;
}
