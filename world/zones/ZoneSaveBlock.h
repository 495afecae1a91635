#pragma once
// The zone block of a save (its layout is described in ZoneSaveBlock.cpp): what the zone
// manager writes of its zone list and reads back into it, with the campaign's score.
// A block is read whole before any of it is taken, so a damaged one changes nothing.

#include <cstdint>

class CFileInterface;
class CGameServices;
struct SZoneList;

class CZoneSaveBlock
{
public:
    CZoneSaveBlock(SZoneList& list, CGameServices& game) : m_list(list), m_game(game) {}
    CZoneSaveBlock(const CZoneSaveBlock&) = delete;
    CZoneSaveBlock& operator=(const CZoneSaveBlock&) = delete;

    // Checksum, names, score, place, each zone's clock, node state, remaining nums and
    // last attack times.
    bool Write(CFileInterface& file, uint32_t checksum) const;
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
    CGameServices& m_game;
    uint32_t m_loadedChecksum = 0;
};
