#pragma once
// The blocks of a save slot's zone file, in their order, each written and read by the
// layer that owns it: the zone state with the slot's head (the world's zones), the
// campaign's block ending with the pilot record (the campaign's), the director's block.
// Nothing may follow the director's block.

#include <cstdint>
#include <string>
#include <vector>

class CCampaignLink;
class CFileInterface;
class CZoneLink;

// Appends the blocks; `director` is the director's block as the director wrote it.
bool WriteSlotBlocks(CFileInterface& file, const CZoneLink& zones, const CCampaignLink& campaign, uint32_t checksum,
                     const std::vector<uint8_t>& director);
// Reads the zone file's blocks in turn: the zone state and the campaign taken over when
// `apply` (else only checked), the director's block checked and handed back whole in
// `director` for the director to take. False, with the reason, at the first block that
// is refused; a load checks the whole file before it applies it.
bool ReadSlotBlocks(const std::vector<uint8_t>& zoneFile, CZoneLink& zones, CCampaignLink& campaign, bool apply,
                    std::vector<uint8_t>& director, std::string& why);
