// A save slot's zone file as a load reads it, against the zones of fuzz/seeds/zones.txt
// with a campaign: the head, the zone block, the campaign's block, the director's
// block (older or with its tail) and nothing after it. A slot that passes the check
// must also be taken when applied, and must write back and read again to the same
// bytes; nothing may crash, hang or leak.
//
// Nearly every byte of a slot is a count, index, flag or range the reader checks, so
// libFuzzer's own mutations almost never leave a slot that reads, and the half that
// applies and writes back would see only the seeds. The mutator below mends that in
// the harness only: three mutations in four start from a slot that reads and are tried
// again until it still does (a few small changes in place), the rest stay libFuzzer's,
// for the refusing half.
// TESS_FUZZ_REACH=1 prints how many inputs reached each half.

#include "frontend/campaign/Campaign.h"
#include "frontend/saves/DirectorBlock.h"
#include "frontend/saves/SaveSlots.h"
#include "frontend/saves/SlotBlocks.h"
#include "fuzz/FuzzWorld.h"
#include "utility/source/QelMemoryFile.h"
#include "world/game/Game.h"
#include "world/zones/ZoneManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{
struct SFuzzSlotGame
{
    CGame* game = nullptr;
    CZoneManager* zones = nullptr;
    CCampaign* campaign = nullptr;
};

SFuzzSlotGame& GetFuzzGame()
{
    static SFuzzSlotGame made = [] {
        SFuzzSlotGame fuzz;
        fuzz.game = CreateFuzzGame();
        fuzz.campaign = new CCampaign();
        fuzz.game->SetCampaign(fuzz.campaign);
        fuzz.zones = CreateFuzzZones(*fuzz.game);
        return fuzz;
    }();
    return made;
}

// The slot checked as a load checks it; the director's block on success.
bool CheckSlot(SFuzzSlotGame& fuzz, const std::vector<uint8_t>& bytes, SDirectorBlock& director)
{
    CQelMemoryFile head(bytes);
    SSaveHead read;
    std::vector<uint8_t> block;
    std::string why;
    return ReadSaveHead(head, read, why) && ReadSlotBlocks(bytes, *fuzz.zones, *fuzz.campaign, false, block, why) &&
           ReadDirectorBlock(block.data(), block.size(), director);
}

std::vector<uint8_t> WriteSlot(SFuzzSlotGame& fuzz, const SDirectorBlock& director)
{
    CQelMemoryFile written;
    std::vector<uint8_t> block;
    WriteDirectorBlock(director, block);
    if (!WriteSlotBlocks(written, *fuzz.zones, *fuzz.campaign, fuzz.zones->GetLoadedChecksum(), block))
        __builtin_trap();
    return written.GetBytes();
}

// Inputs seen and inputs that reached the apply and write-back half.
struct SReach
{
    unsigned long inputs = 0;
    unsigned long applied = 0;
};

SReach& GetReach()
{
    static SReach reach;
    return reach;
}

void PrintReach()
{
    const SReach& reach = GetReach();
    std::fprintf(stderr, "save slot: %lu of %lu inputs applied and written back\n", reach.applied, reach.inputs);
}

// Slots the harness has seen read (the seeds among them), the mutator's bases when an
// input does not read: a few dozen, the newest replacing one at random.
std::vector<std::vector<uint8_t>>& GetReadableSlots()
{
    static std::vector<std::vector<uint8_t>> slots;
    return slots;
}

void NoteReadableSlot(const std::vector<uint8_t>& bytes)
{
    constexpr size_t KEPT = 64;
    std::vector<std::vector<uint8_t>>& slots = GetReadableSlots();
    if (slots.size() < KEPT)
        slots.push_back(bytes);
    else
        slots[GetReach().applied % KEPT] = bytes;
}

bool Reads(const uint8_t* data, size_t size)
{
    SDirectorBlock director;
    return CheckSlot(GetFuzzGame(), std::vector<uint8_t>(data, data + size), director);
}

// One small change in place: a byte nudged, set to a small value, or copied from
// elsewhere in the slot (names and counts repeat across zones).
void NudgeInPlace(uint8_t* data, size_t size, std::minstd_rand& random)
{
    const size_t at = random() % size;
    switch (random() % 3)
    {
    case 0:
        data[at] = static_cast<uint8_t>(data[at] + 1 + random() % 7 - 4);
        break;
    case 1:
        data[at] = static_cast<uint8_t>(random() % 4);
        break;
    default:
        data[at] = data[random() % size];
        break;
    }
}

void Apply(SFuzzSlotGame& fuzz, const std::vector<uint8_t>& bytes)
{
    fuzz.zones->Reset();
    std::vector<uint8_t> director;
    std::string why;
    if (!ReadSlotBlocks(bytes, *fuzz.zones, *fuzz.campaign, true, director, why))
        __builtin_trap(); // a checked slot must be taken
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GetFuzzGame();
    if (const char* reach = std::getenv("TESS_FUZZ_REACH"); reach && *reach == '1')
        std::atexit(&PrintReach);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 4 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // The base: the input when it reads, else one of the slots seen to read.
    std::vector<std::vector<uint8_t>>& readable = GetReadableSlots();
    std::vector<uint8_t> base(data, data + size);
    if (size == 0 || !Reads(data, size))
    {
        if (readable.empty())
            return LLVMFuzzerMutate(data, size, maxSize);
        base = readable[random() % readable.size()];
        if (base.size() > maxSize)
            return LLVMFuzzerMutate(data, size, maxSize);
    }
    for (int attempt = 0; attempt < 24; ++attempt)
    {
        std::memcpy(data, base.data(), base.size());
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c)
            NudgeInPlace(data, base.size(), random);
        if (Reads(data, base.size()))
            return base.size();
    }
    std::memcpy(data, base.data(), base.size());
    return LLVMFuzzerMutate(data, base.size(), maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SFuzzSlotGame& fuzz = GetFuzzGame();
    const std::vector<uint8_t> bytes(data, data + size);
    SDirectorBlock director;
    ++GetReach().inputs;
    if (!CheckSlot(fuzz, bytes, director))
        return 0;
    ++GetReach().applied;
    NoteReadableSlot(bytes);
    Apply(fuzz, bytes);
    const std::vector<uint8_t> written = WriteSlot(fuzz, director);
    SDirectorBlock again;
    if (!CheckSlot(fuzz, written, again))
        __builtin_trap();
    Apply(fuzz, written);
    if (WriteSlot(fuzz, again) != written)
        __builtin_trap();
    return 0;
}
