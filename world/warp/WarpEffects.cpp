/*
 * Advances one warp entry per frame. RunWarpStep sends stations to StationWarpStep and every other
 * object to WarpStep. WarpStep spawns the warp effect and draws a random duration on its first
 * call. After WARP_GROW_START_MS it scales the object from 0 to 1 (in) or from 1 to 0 (out). At
 * the end of the duration the effect stops emitting, and after WARP_EFFECT_TAIL_MS the entry ends.
 * An object that warped out is handed back to the zones and removed. IsStationWarpFullScreen picks
 * the station's sequence from the run's boss state.
 */
#include "world/warp/WarpEffects.h"

#include "core/Random.h"
#include "world/effects/EffectCache.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/World.h"
#include "world/session/GameServices.h"
#include "world/warp/WarpTable.h"

namespace
{
// The effect of the entry, spawned for the object (not recyclable: the entry gives it
// back) and placed on it; null when there is none.
CEffect* SpawnWarpEffect(SWarpEntry& entry, CGameObject& object, const char* name)
{
    CGameServices* game = GetGameServices();
    // Without a game no effect is spawned and entry.effect stays unset.
    if (!game)
        return nullptr;
    CEffect* effect = game->GetEffectCache().SpawnEffect(name, &object, false);
    if (effect)
        effect->SetPosition(object.GetPosition());
    entry.effect.Set(effect);
    return effect;
}
} // namespace

void RunWarpStep(CWorld& world, SWarpEntry& entry)
{
    CGameObject* object = world.GetObject(entry.handle);
    if (!object)
    {
        world.EndWarp(entry);
        return;
    }
    if (object->GetType() == OBJECT_STATION)
        StationWarpStep(world, entry);
    else
        WarpStep(world, entry);
}

void WarpStep(CWorld& world, SWarpEntry& entry)
{
    CGameServices* game = GetGameServices();
    CGameObject* object = world.GetObject(entry.handle);
    if (!game || !object)
    {
        world.EndWarp(entry);
        return;
    }
    const bool warpingIn = object->GetInfo().warpState != WARP_OUT;
    if (!entry.started)
    {
        entry.started = true;
        const bool mothership = object->GetType() == OBJECT_ENEMY_MOTHERSHIP;
        const char* name = mothership ? (warpingIn ? "WarpIn2" : "WarpOut2") : (warpingIn ? "WarpIn1" : "WarpOut1");
        if (CEffect* effect = SpawnWarpEffect(entry, *object, name))
            effect->Start();
        const int32_t spread = mothership ? 3000 : 2000;
        const int32_t least = mothership ? 1000 : 500;
        // Motherships get 1000 to 3999 ms (rand % 3000 + 1000), others 500 to 2499 ms.
        entry.duration = static_cast<float>(static_cast<int32_t>(GameRand() % static_cast<uint32_t>(spread)) + least);
    }
    const uint32_t t = game->GetTime() - entry.startTime;
    // Until WARP_GROW_START_MS only the effect plays; the object keeps its scale.
    if (t < WARP_GROW_START_MS)
        return;
    // The fraction grown: with duration 2000, t = WARP_GROW_START_MS + 500 gives 0.25. Once done,
    // exact 1 or 0 is used so the scale lands on its end value.
    const float grown = static_cast<float>(t - WARP_GROW_START_MS) / entry.duration;
    const bool done = static_cast<float>(t) >= entry.duration + static_cast<float>(WARP_GROW_START_MS);
    if (warpingIn)
    {
        object->SetVisible(true);
        SetWarpScale(*object, done ? 1.0f : grown);
    }
    else
    {
        SetWarpScale(*object, done ? 0.0f : 1.0f - grown);
        if (done)
            object->SetVisible(false);
    }
    // Once done, emitting stops, but the entry lasts until the tail passes so the effect's
    // particles can fade.
    if (!done)
        return;
    CEffect* effect = entry.effect.Get();
    if (effect)
        effect->StopEmitting();
    if (static_cast<float>(t) < entry.duration + static_cast<float>(WARP_GROW_START_MS + WARP_EFFECT_TAIL_MS))
        return;
    if (effect)
        effect->Stop();
    // The entry is not touched after this; only the object is.
    world.EndWarp(entry); // gives the effect back
    object->SetWarpState(WARP_NONE);
    if (warpingIn)
        return;
    game->GetZones().ReturnWarpedObject(*object);
    // Marked before removal so it is not counted as an enemy.
    object->GetInfo().notCountedAsEnemy = true;
    world.RemoveObject(object->GetHandle());
}

void SetWarpScale(CGameObject& object, float scale)
{
    object.GetBody().scale[0] = scale;
    object.GetBody().scale[1] = scale;
}

bool IsStationWarpFullScreen(bool warpingIn)
{
    CGameServices* game = GetGameServices();
    // While the director plays a station sequence, the station never warps full screen.
    if (!game || game->GetDirector().IsStationSequencePlaying())
        return false;
    const SRunState& run = game->GetRun();
    // Full screen with no boss; with a boss, only an arrival after BOSS_STATE_BEATEN or a
    // departure after BOSS_STATE_STATION_BACK. E.g. bossState STATION_AWAY gives false both ways.
    return !run.bossPresent || (run.bossState == BOSS_STATE_BEATEN && warpingIn) ||
           (run.bossState == BOSS_STATE_STATION_BACK && !warpingIn);
}
