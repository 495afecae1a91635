#pragma once
// The world's warp entries: up to 80 objects warping in or out at once, each with
// what its sequence holds. Installed on the game's world (CWorld::SetWarps); every
// world update steps the entries by RunWarpStep (WarpEffects.h).

#include "world/effects/Effect.h"
#include "world/objects/GameObject.h"
#include "world/objects/WorldWarps.h"
#include "world/warp/WarpOverlay.h"

#include <cstdint>
#include <memory>

// An object warping in or out, and what its sequence holds. Ending an entry gives its
// effect back and takes its overlay down.
struct SWarpEntry
{
    int32_t handle = NO_OBJECT;
    uint32_t startTime = 0;  // game ms; a skip moves it back
    bool started = false;    // the first step has run
    bool skipped = false;    // the player skipped the station's sequence
    bool fullScreen = false; // the station's sequence darkens the screen
    bool effectStarted = false;
    uint8_t onceSteps = 0; // the station's one-time steps done (bits)
    float duration = 0.0f; // ms of growing or shrinking
    SEffectRef effect;
    std::unique_ptr<CWarpOverlay> overlay;
};

class CWarpTable : public CWorldWarps
{
public:
    static constexpr int32_t ENTRIES = 80;

    void Add(int32_t handle, uint32_t now) override;
    void End(SWarpEntry& entry) override;
    void Drop(int32_t handle) override;
    void ReleaseAll() override;
    // Entries in table order; an entry whose object went is simply over.
    void Step(CWorld& world) override;
    int32_t GetActiveCount() const override { return m_active; }

    const SWarpEntry* GetEntries() const { return m_entries; }

private:
    // The entry's effect goes back to its pool and its overlay comes down; the entry is empty.
    static void Release(SWarpEntry& entry);

    SWarpEntry m_entries[ENTRIES];
    int32_t m_active = 0;
};
