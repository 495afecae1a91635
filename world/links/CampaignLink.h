#pragma once
// What the game's console commands, its ships and its asteroids need of the
// campaign and the pilot record, which sit in a layer above and install themselves
// on the game.

#include <cstdint>

class CFileInterface;

class CCampaignLink
{
public:
    virtual ~CCampaignLink() = default;
    // The pilot's difficulty (in survival the wave difficulty).
    virtual int GetDifficulty() const = 0;
    // A friendly alien station mends the station while its kept health is below the
    // repair limit, and the player ship while its stored hull is below full.
    virtual bool IsStationBelowRepairLimit() const = 0;
    virtual bool IsShipHullDamaged() const = 0;

    // "/fitstation n": the station's four fittings at 2n, and their count at 2n + 1.
    virtual void FitStation(int n) = 0;

    // The stored state of the ship design in a storage slot: its flight time grows
    // when the ship goes, and it is cleared when the ship is lost.
    virtual void AddShipFlightTime(int slot, uint32_t ms) = 0;
    virtual void ClearShipState(int slot) = 0;
    // The pilot record: a design's ship lost, a collectable taken (survival).
    virtual void MarkShipLost(int slot) = 0;
    virtual void CountCollected() = 0;
    // Gems unloaded at the station: ordinary gems join the total (below 100).
    virtual void AddGems(int count) = 0;
    // An enemy destroyed: the pilot's kill counter and the current ship's kills rise
    // by one, the score by the points.
    virtual void AddKill(int32_t points) = 0;

    // What the zones need: the campaign back to its start with theirs, its research
    // moved on to a zone's clock, the score, the gem stocks (1 ordinary, 2 rare, 3
    // very rare) that the alien nodes' rewards cost, the research they enable, and
    // the count of friendly aliens met.
    virtual void Reset() = 0;
    virtual void AdvanceResearch(uint32_t zoneClock) = 0;
    // The player moved into a zone whose clock differs: the running slots go on from
    // the new clock.
    virtual void MoveSlotsToZoneClock(uint32_t fromClock, uint32_t toClock) = 0;
    virtual uint32_t GetScore() const = 0;
    virtual int GetGemStock(int stock) const = 0;
    virtual void SpendGemStock(int stock, int amount) = 0;
    virtual void EnableResearch(int componentKind) = 0;
    virtual int GetFriendlyAlienCount() const = 0;
    // The station's record, kept across nodes and saves: its maximum and current health
    // (both -1 until the first station of a game), its five mounts (fitted, a weapon or
    // else a vacuum, the definition index; false for an index beyond them), the gem
    // stocks it fills (each kept within 0 to 100) and the ships' stored health it mends.
    virtual int32_t GetStationMaxHealth() const = 0;
    virtual int32_t GetStationHealth() const = 0;
    virtual void SetStationHealth(int32_t maximum, int32_t current) = 0;
    virtual bool GetStationMount(int index, bool& fitted, bool& weapon, uint32_t& definition) const = 0;
    virtual void SetStationMountFitted(int index, bool fitted) = 0;
    virtual void AddGemStock(int stock, int amount) = 0;
    // Pays up to the amount from the stocks, largest first (a rare gem is worth 2, a
    // very rare one 3); gives what was paid.
    virtual int32_t SpendGems(int32_t amount) = 0;
    virtual int32_t GetStoredShipHealth(int slot) const = 0;
    virtual void SetStoredShipHealth(int slot, int32_t health) = 0;
    virtual int32_t GetShipFullHealth(int slot) const = 0;
    // A node entered: ship state 0 is mended to the health of the first hull
    // definition.
    virtual void ResetFirstShipHealth() = 0;
    // Equipment pods: a lost ship's part that drops as a pod goes onto the reward
    // stack; each equipment item the station unloads becomes one stored item (the
    // stack's top, or a random researched one when it is empty).
    virtual void PushRewardItem(int32_t kind, int32_t definition) = 0;
    virtual bool AddRewardItem() = 0;
    // Crew and friendly aliens the player ship brought in.
    virtual void AddCrew(int count) = 0;
    virtual void AddFriendlyAliens(int count) = 0;
    // The pilot record's ship table, ranked by kills.
    virtual void RefreshShipTable() = 0;
    // The campaign's block of a save, which the save slot places after the zone block.
    // The reader takes the block whole or changes nothing (false); with `apply` false
    // it only checks it.
    virtual bool WriteBlock(CFileInterface&) const = 0;
    virtual bool ReadBlock(CFileInterface&, bool apply) = 0;
};
