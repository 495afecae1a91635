/*
 * Answers questions about a parked group's fixed array of 20 entries (whether any are alive,
 * whether any have live objects, which entry is the barge and whether it is damaged, which entry
 * holds a handle) and shifts dead entries toward the end.
 */
#include "world/zones/ParkedGroup.h"

#include "world/objects/GameObject.h"

bool SParkedGroup::HasAliveEntries() const
{
    for (const SParkedEntry& entry : entries)
        if (entry.alive)
            return true;
    return false;
}

bool SParkedGroup::HasMadeObject() const
{
    for (const SParkedEntry& entry : entries)
        if (entry.alive && entry.object != NO_OBJECT)
            return true;
    return false;
}

const SParkedEntry* SParkedGroup::FindBarge() const
{
    for (const SParkedEntry& entry : entries)
        if (entry.IsBarge())
            return &entry;
    return nullptr;
}

bool SParkedGroup::IsBargeDamaged() const
{
    const SParkedEntry* barge = FindBarge();
    // Damaged means at least one of the twelve part bits is clear. A group without a barge is
    // never damaged.
    return barge && (barge->stateWord & BARGE_WORD_PARTS) != BARGE_WORD_PARTS;
}

int32_t SParkedGroup::FindEntry(int32_t handle) const
{
    if (handle == NO_OBJECT)
        return -1;
    for (int32_t i = 0; i < PARKED_GROUP_SIZE; ++i)
        if (entries[i].alive && entries[i].object == handle)
            return i;
    return -1;
}

void SParkedGroup::PackEntries()
{
    // A single pass moves each live entry up by at most one place. For example, dead, dead, alive
    // becomes dead, alive, dead.
    for (int32_t i = 0; i + 1 < PARKED_GROUP_SIZE; ++i)
    {
        if (entries[i].alive)
            continue;
        entries[i] = entries[i + 1];
        entries[i + 1].alive = 0;
        entries[i + 1].object = NO_OBJECT;
    }
}
