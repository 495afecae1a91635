#pragma once
// What the game and the world need of the zone manager: which level file the
// current zone plays, the per-frame zone update, word of objects that leave the
// world, and the current zone and node as the asteroids see them (ZoneKinds.h, and the
// node's asteroid map, world/asteroids/AsteroidMap.h).
// The zone manager implements it; the game owns one from its start.

#include <cstdint>

class CFileInterface;
class CGameObject;
struct SAsteroidMap;

// The names at the head of a save's zone block (the pilot's and the slot's): stored
// with their length, read when 1 to 256 bytes long and cut to 8 characters and the NUL.
constexpr uint32_t SAVE_NAME_LENGTH_LIMIT = 256;
constexpr uint32_t SAVE_NAME_FIELD = 9;

// The worms' pressure on the player: the zone manager's permission, the time of the
// last step (game ms) and the allowed count (0 to 6), and the game's counts of live
// worms and of worms still to come.
struct SWormPressure
{
    bool permitted = false;
    uint32_t lastStep = 0;
    int32_t allowed = 0;
    int32_t live = 0;
    int32_t pending = 0;
};

class CZoneLink
{
public:
    virtual ~CZoneLink() = default;
    virtual int GetLevelFileIndex() const = 0;
    virtual void Update(bool settingUp) = 0;
    // Called as the object is queued for removal.
    virtual void OnObjectRemoved(CGameObject&) = 0;
    // An enemy's warp out has ended: it waits in its group at the node again.
    virtual void ReturnWarpedObject(CGameObject&) = 0;
    // A mining barge leaving with its group: settled while no live object of the
    // object's group at the current node is warping (false for an object of no group);
    // the warp-out keeps the object's state word in its entry and sends every live
    // object of the group away.
    virtual bool IsGroupSettled(const CGameObject&) = 0;
    virtual void WarpOutGroup(CGameObject&) = 0;
    // The player leaves the current node (the station's warp out is over): the node
    // keeps what its live objects have become.
    virtual void StoreNode() = 0;
    // Every object of the world went at once (a cleared or ended level): no handle of
    // them may be kept.
    virtual void OnWorldCleared() = 0;
    // The current zone's mining barges still to come or alive in its groups (a barge
    // that dies is counted until it has left the world).
    virtual int32_t CountMiningBargesLeft() const = 0;
    // "/showboss": the current zone's boss is revealed.
    virtual void ShowBoss() = 0;
    // "/skipzone n": zones 0 to n entered and unlocked, all but n finished (n is
    // already clamped to the zones there are).
    virtual void SkipToZone(int zone) = 0;
    virtual int GetZoneCount() const = 0;
    // "/showobject": the object viewer's flag.
    virtual void SetObjectViewing(bool) = 0;

    // The zone manager's own clock (ms), the current zone and node.
    virtual uint32_t GetClock() const = 0;
    virtual int GetZoneIndex() const = 0;
    // Node kinds: 0 normal, 1 transfer, 2, 5 and 6 danger, 4 boss, 7 and 8 alien.
    virtual int GetNodeKind() const = 0;
    virtual bool IsAtBossNode() const = 0;
    // The current node's asteroid map; null when there is none (new asteroids are
    // then recorded nowhere, and no field is placed).
    virtual SAsteroidMap* GetCurrentNode() = 0;
    // The current zone's flags (EZoneFlag).
    virtual bool GetZoneFlag(int flag) const = 0;
    virtual void SetZoneFlag(int flag, bool value) = 0;

    // ---- the run, as the game flow drives it ------------------------------------
    // The zone state's current ship: the storage slot of the design the player
    // flies (0 the escape pod).
    virtual int GetCurrentShip() const = 0;
    virtual void SetCurrentShip(int slot) = 0;
    // The pilot's name kept with the zone state: at most 8 characters.
    virtual void SetPilotName(const char* name) = 0;
    virtual const char* GetPilotName() const = 0;
    virtual void SetCurrentZone(int zone) = 0;
    // The current zone's spawn state and node records, made afresh.
    virtual void ResetSpawnState() = 0;
    virtual void InitNodeState() = 0;
    // Flight begins at the current node: its objects, then the crew node's asteroid
    // by the station.
    virtual void EnterNode() = 0;
    virtual void PlaceCrewNodeAsteroid() = 0;
    virtual void CheckFixedResources() = 0;
    // Every zone's node records and spawn state, and the campaign, as at the start.
    virtual void Reset() = 0;
    virtual void AdvanceZoneClock(uint32_t ms) = 0;
    virtual void SetZoneValue(int index, int32_t value) = 0;
    virtual bool IsSavingAllowed() const = 0;
    virtual bool IsBossBeaten() const = 0;
    // The business of the current zone's first alien node is rewarded: in zone 0
    // friendly aliens have been brought in (its alien asks for its kin), in zones 1 to
    // 3 the reward has been paid for in gems.
    virtual bool HasAlienReward() const = 0;
    // What the pilot record shows: the play time of every zone (their clocks summed),
    // and one more than the last zone whose boss is beaten.
    virtual uint32_t GetTotalPlayTime() const = 0;
    virtual int GetReachedZone() const = 0;
    // Null where no worms press.
    virtual SWormPressure* GetWormPressure() = 0;
    // Survival: the enemies of a wave come.
    virtual void ActivateSurvivalWave(int wave) = 0;

    // ---- saves ------------------------------------------------------------------
    // The zone block of a save slot, which carries the ships file's checksum and the
    // campaign's score (the slot hands in both); false where there are no zones to save.
    virtual bool WriteSaveBlock(CFileInterface&, uint32_t checksum, uint32_t score) const = 0;
    // The block read whole: with `apply` false only checked, else taken over. False
    // (nothing changed) for a damaged block.
    virtual bool ReadSaveBlock(CFileInterface&, bool apply) = 0;
    // The slot name kept with the zone state (at most 8 characters).
    virtual void SetSlotName(const char* name) = 0;
};
