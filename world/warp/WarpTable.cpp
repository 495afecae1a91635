/*
 * Keeps a fixed table of warp entries and a count of the occupied ones. Add fills the first empty
 * slot, End, Drop and ReleaseAll give entries back and lower the count, and Step runs RunWarpStep
 * for each occupied entry.
 */
#include "world/warp/WarpTable.h"

#include "world/objects/World.h"
#include "world/warp/WarpEffects.h"

void CWarpTable::Add(int32_t handle, uint32_t now)
{
    // When every slot is taken, the handle is left out and nothing reports it.
    for (SWarpEntry& entry : m_entries)
    {
        if (entry.handle != NO_OBJECT)
            continue;
        entry = SWarpEntry();
        entry.handle = handle;
        entry.startTime = now;
        ++m_active;
        return;
    }
}

void CWarpTable::End(SWarpEntry& entry)
{
    if (entry.handle == NO_OBJECT)
        return;
    Release(entry);
    --m_active;
}

void CWarpTable::Release(SWarpEntry& entry)
{
    if (CEffect* effect = entry.effect.Get())
        effect->Release();
    entry = SWarpEntry();
}

void CWarpTable::Drop(int32_t handle)
{
    for (SWarpEntry& entry : m_entries)
        if (entry.handle == handle)
            End(entry);
}

void CWarpTable::ReleaseAll()
{
    for (SWarpEntry& entry : m_entries)
        Release(entry);
    m_active = 0;
}

void CWarpTable::Step(CWorld& world)
{
    for (SWarpEntry& entry : m_entries)
    {
        // The walk stops once the count reaches zero, so the empty slots after the last active
        // entry are not visited.
        if (m_active == 0)
            break;
        if (entry.handle == NO_OBJECT)
            continue;
        if (!world.GetObject(entry.handle))
            End(entry);
        else
            RunWarpStep(world, entry);
    }
}
