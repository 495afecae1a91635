#pragma once
// What the world's table asks of the warp sequences that objects arrive and leave by
// (world/warp/WarpTable.h): the game installs them on its world (CWorld::SetWarps),
// and the table hands them its objects, their removal, its clearing and each frame.

#include <cstdint>

class CWorld;
struct SWarpEntry;

class CWorldWarps
{
public:
    virtual ~CWorldWarps() = default;
    // A sequence for the object, started now (game ms); nothing when all entries are busy.
    virtual void Add(int32_t handle, uint32_t now) = 0;
    // Ends an entry (its sequence is over).
    virtual void End(SWarpEntry& entry) = 0;
    // The object leaves the world: its sequence ends.
    virtual void Drop(int32_t handle) = 0;
    // The world is cleared or goes: every entry gives back what it holds.
    virtual void ReleaseAll() = 0;
    // One frame of every sequence, from the world's update.
    virtual void Step(CWorld& world) = 0;
    virtual int32_t GetActiveCount() const = 0;
};
