/*
 * Writes and reads a zone file's blocks in a fixed order: the zone block with the checksum and
 * score, the campaign's block, then the director's block. Reading walks a memory file over the
 * bytes so that each layer takes its own block in turn. Whatever is left must be the director's
 * block, which is checked by decoding it and then kept as raw bytes.
 */
#include "frontend/saves/SlotBlocks.h"

#include "frontend/saves/DirectorBlock.h"
#include "utility/source/QelMemoryFile.h"
#include "world/links/CampaignLink.h"
#include "world/links/ZoneLink.h"

bool WriteSlotBlocks(CFileInterface& file, const CZoneLink& zones, const CCampaignLink& campaign, uint32_t checksum,
                     const std::vector<uint8_t>& director)
{
    // Only a director's block of exactly the current SIZE is written; older-sized blocks are
    // accepted only on read. The && chain stops at the first step that fails.
    return director.size() == SDirectorBlock::SIZE && zones.WriteSaveBlock(file, checksum, campaign.GetScore()) &&
           campaign.WriteBlock(file) && file.WriteExactly(director.data(), static_cast<uint32_t>(director.size()));
}

bool ReadSlotBlocks(const std::vector<uint8_t>& zoneFile, CZoneLink& zones, CCampaignLink& campaign, bool apply,
                    std::vector<uint8_t>& director, std::string& why)
{
    CQelMemoryFile file(zoneFile);
    if (!zones.ReadSaveBlock(file, apply))
    {
        why = "the zone block is damaged";
        return false;
    }
    if (!campaign.ReadBlock(file, apply))
    {
        why = "the campaign's block is damaged";
        return false;
    }
    // Whatever the campaign's block leaves is taken as the director's block. Any length from
    // OLDER_SIZE to SIZE passes, so both layouts load; a shorter rest is a cut file, and a longer
    // one has trailing bytes.
    const size_t size = file.GetRemaining();
    if (size < SDirectorBlock::OLDER_SIZE || size > SDirectorBlock::SIZE)
    {
        why =
            size < SDirectorBlock::OLDER_SIZE ? "the director's block ends early" : "bytes follow the director's block";
        return false;
    }
    // Points into the original vector at the memory file's position, so the block is decoded and
    // copied without another read.
    const uint8_t* block = zoneFile.data() + file.GetPosition();
    SDirectorBlock decoded;
    if (!ReadDirectorBlock(block, size, decoded))
    {
        why = "the director's block is damaged";
        return false;
    }
    director.assign(block, block + size);
    return true;
}
