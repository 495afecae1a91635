#pragma once
// The zone block of a save (its layout is described in ZoneSaveBlock.cpp): what the zone
// manager writes of its zone list and reads back into it. The campaign's score has a
// field in it too, handed in by the save slot that owns both.
// A block is read whole before any of it is taken, so a damaged one changes nothing.

#include <cstdint>

class CFileInterface;
struct SZoneList;

class CZoneSaveBlock
{
public:
    explicit CZoneSaveBlock(SZoneList& list) : m_list(list) {}
    CZoneSaveBlock(const CZoneSaveBlock&) = delete;
    CZoneSaveBlock& operator=(const CZoneSaveBlock&) = delete;

    // Checksum, names, score, place, each zone's clock, node state, remaining nums and
    // last attack times.
    bool Write(CFileInterface& file, uint32_t checksum, uint32_t score) const;
    // The same read back after a reset; every count and index checked against the
    // zones. False (a console line, nothing changed) for a damaged block; with `apply`
    // false the block is only checked.
    bool Read(CFileInterface& file, bool apply);
    // The slot's name, cut to its field.
    void SetSlotName(const char* name);
    // The checksum the last block read carried (0 for an old block without one).
    uint32_t GetLoadedChecksum() const { return m_loadedChecksum; }

private:
    int32_t GetZoneCount() const;

    SZoneList& m_list;
    uint32_t m_loadedChecksum = 0;
};
