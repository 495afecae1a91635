#pragma once
// The zone manager: the zone list of "data\game1.txt", each zone's clock and node
// state, and the rules that give the game its shape. Every flight frame it runs the
// arrival step at the player's node, moves the zone clock on 40 ms and, every 250 ms,
// updates a slice of the zone's nodes (groups drift, mining groups mine); then it
// tries to form a new attack group at the boss node. It sets the world up when a node
// is entered, keeps the node's objects when the player leaves it, and writes and reads
// the zone block of a save. The game owns it and installs it as its zone link; the
// forming of groups (GroupForming.h) and the save block (ZoneSaveBlock.h) are classes
// of their own that it hands that work to.
//
// Objects are held by handle only; the world tells the manager when one goes (also
// when the world is cleared or ended), so no handle outlives its object.

#include "core/Vector2D.h"
#include "world/links/ZoneLink.h"
#include "world/zones/GroupForming.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneNode.h"
#include "world/zones/ZoneSaveBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFileInterface;
class CGalaxyMap;
class CGameServices;
class CGameObject;
class CZoneNodeState;
struct SZoneNode;

constexpr uint32_t ZONE_SLICE_MS = 250;
constexpr uint32_t ZONE_JUMP_MS = 60000;
constexpr uint32_t ZONE_ENEMY_EVENT_SPREAD_MS = 60000;

class CZoneManager : public CZoneLink
{
public:
    explicit CZoneManager(CGameServices& game);
    ~CZoneManager() override;
    CZoneManager(const CZoneManager&) = delete;
    CZoneManager& operator=(const CZoneManager&) = delete;

    // The zone list from the file (a console line when it is refused: no zones then,
    // and GetLoadFailure says why, one "file:line: reason" a line).
    bool Load(const char* path);
    const std::string& GetLoadFailure() const { return m_loadFailure; }
    // Zones read elsewhere (tests, checks); they replace the list.
    void SetZones(ZoneVector zones);
    // Every zone's node state freed, spawn state and header reset, clocks back to the
    // start, the current zone and node 0; the campaign is reset too.
    void Reset() override;

    // ---- the current place ------------------------------------------------------
    int32_t GetZoneCount() const override { return static_cast<int32_t>(m_list.zones.size()); }
    CZoneDefinition* GetZone(int32_t zone);
    const CZoneDefinition* GetZone(int32_t zone) const;
    CZoneDefinition* GetCurrentZone() { return GetZone(m_list.currentZone); }
    const CZoneDefinition* GetCurrentZone() const { return GetZone(m_list.currentZone); }
    // The current zone's node state (null until it is made).
    CZoneNodeState* GetNodeState();
    int32_t GetZoneIndex() const override { return m_list.currentZone; }
    int32_t GetCurrentNodeIndex() const { return m_list.currentNode; }
    // Out-of-range zones and nodes are refused.
    void SetCurrentZone(int zone) override;
    bool SetCurrentNode(int32_t node);
    SZoneList& GetList() { return m_list; }

    // ---- the zone link ------------------------------------------------------------
    int GetLevelFileIndex() const override;
    void Update(bool jump) override;
    void OnObjectRemoved(CGameObject& object) override;
    int32_t CountMiningBargesLeft() const override;
    void ReturnWarpedObject(CGameObject& object) override;
    bool IsGroupSettled(const CGameObject& object) override;
    void WarpOutGroup(CGameObject& object) override;
    void StoreNode() override;
    void OnWorldCleared() override;
    void ShowBoss() override;
    void SkipToZone(int zone) override;
    void SetObjectViewing(bool viewing) override { m_objectViewing = viewing; }
    uint32_t GetClock() const override { return GetZoneTime(); }
    int GetNodeKind() const override;
    bool IsAtBossNode() const override;
    SZoneNode* GetCurrentNode() override;
    bool GetZoneFlag(int flag) const override;
    void SetZoneFlag(int flag, bool value) override;

    // ---- the run --------------------------------------------------------------------
    int GetCurrentShip() const override { return m_currentShip; }
    void SetCurrentShip(int slot) override { m_currentShip = slot; }
    void SetPilotName(const char* name) override;
    const char* GetPilotName() const override { return m_list.pilotName; }
    // The current zone's records and groups as at the start of a run.
    void ResetSpawnState() override;
    // The current zone's node state made afresh (in zone 0 the start node becomes
    // current).
    void InitNodeState() override;
    // The player has arrived in the current zone: its first alien node shows.
    void MarkArrival();
    // The world set up for the current node: its groups, the boss, the alien rewards,
    // the rocks flags and the worm state.
    void EnterNode() override;
    // The objects of every parked group at the current node.
    void PlaceParkedGroups();
    // At the crew node, while its site stands: the crew site's asteroid (not recorded).
    void PlaceCrewNodeAsteroid() override;
    // Once a mining resource is used up and gone, the boss node is shown.
    void CheckFixedResources() override;
    uint32_t GetZoneTime() const;
    void AdvanceZoneClock(uint32_t ms) override;
    // Words of the zone list by their place in it: 6 the current zone, 7 the current
    // node (a quick-action or survival run plays at node 12); others are not kept.
    void SetZoneValue(int index, int32_t value) override;
    // Saving is allowed at the quiet nodes: normal and transfer nodes of a zone in play.
    bool IsSavingAllowed() const override;
    // The two run-time counters of every record of the zone in play.
    int32_t CountResourceObjects() const;
    bool IsBossBeaten() const override;
    bool HasAlienReward() const override;
    // Every zone's clock summed (a galaxy-map jump adds its 60000 ms to its zone's).
    uint32_t GetTotalPlayTime() const override;
    // One more than the last zone whose boss is beaten, 0 while none is.
    int GetReachedZone() const override;
    SWormPressure* GetWormPressure() override { return &m_worms; }
    // Survival: the wave's zone gives the records and clock from now on (its spawn
    // state made afresh).
    void ActivateSurvivalWave(int wave) override;

    // ---- the pieces of the update (tests call them) -----------------------------------
    void AttackStep(bool jump);
    void SurvivalAttackStep();
    // ---- forming groups (GroupForming.h) ------------------------------------------------
    CGameObject* SpawnResourceObject(SResourceRecord& record, bool scatter)
    {
        return m_forming.SpawnResourceObject(record, scatter);
    }
    void FindGroupSpawnPoint(float radius, bool manyCandidates)
    {
        m_forming.FindGroupSpawnPoint(radius, manyCandidates);
    }
    void SetGroupSpawnPoint(const CVector2D& point, float radius) { m_forming.SetGroupSpawnPoint(point, radius); }
    const CVector2D& GetGroupSpawnPoint() const { return m_forming.GetGroupSpawnPoint(); }
    const std::vector<int32_t>& RefreshGroupOrder(int32_t count) { return m_forming.RefreshGroupOrder(count); }
    void FillGroup(CZoneDefinition& zone, CZoneNodeState& state, int32_t attackGroup, SParkedGroup& group,
                   bool keepRemaining)
    {
        m_forming.FillGroup(zone, state, attackGroup, group, keepRemaining);
    }
    bool FormStartingGroup(CZoneDefinition& zone, CZoneNodeState& state, SParkedGroup& slot)
    {
        return m_forming.FormStartingGroup(zone, state, slot);
    }
    static bool HasRoom(const CZoneDefinition& zone, const SAttackGroup& group)
    {
        return CGroupForming::HasRoom(zone, group);
    }
    void NoteDeparture(int32_t from, int32_t to, const SParkedGroup& group, const CZoneDefinition& zone)
    {
        m_forming.NoteDeparture(from, to, group, zone);
    }
    const SGroupDeparture* GetDepartures() const { return m_forming.GetDepartures(); }
    int32_t GetDepartureCount() const { return m_forming.GetDepartureCount(); }
    void ClearDepartures() { m_forming.ClearDepartures(); }

    uint32_t GetNextEnemyEvent() const { return m_nextEnemyEvent; }
    void SetPaused(bool paused) { m_paused = paused; }
    uint32_t GetSecondClock() const { return m_secondClock; }
    CGameServices& GetGame() { return m_game; }
    // The map through which the player travels between nodes and zones.
    CGalaxyMap& GetGalaxyMap() { return *m_galaxyMap; }

    // ---- saves (ZoneSaveBlock.h) ---------------------------------------------------------
    bool SaveState(CFileInterface& file, uint32_t checksum, uint32_t score) const
    {
        return m_saveBlock.Write(file, checksum, score);
    }
    // A game loaded into a zone has arrived there.
    bool LoadState(CFileInterface& file, bool apply = true)
    {
        if (!m_saveBlock.Read(file, apply))
            return false;
        if (apply)
            MarkArrival();
        return true;
    }
    bool WriteSaveBlock(CFileInterface& file, uint32_t checksum, uint32_t score) const override
    {
        return SaveState(file, checksum, score);
    }
    bool ReadSaveBlock(CFileInterface& file, bool apply) override { return LoadState(file, apply); }
    void SetSlotName(const char* name) override { m_saveBlock.SetSlotName(name); }
    uint32_t GetLoadedChecksum() const { return m_saveBlock.GetLoadedChecksum(); }

private:
    // The zone whose records and clock a survival run uses (its wave's), and the node
    // state it plays on (zone 0's); the current zone's otherwise.
    CZoneDefinition* GetRecordZone();
    CZoneDefinition* GetPlayZone();
    void EnterAlienNode(CZoneDefinition& zone, int32_t node);

    CGameServices& m_game;
    SZoneList m_list;
    uint32_t m_nextSliceTime = 0;
    int32_t m_sliceCursor = 0;
    int32_t m_sliceBegin = 0;
    int32_t m_sliceEnd = 0;
    uint32_t m_nextEnemyEvent = 0;
    bool m_paused = false;
    uint32_t m_secondClock = 0;
    CGroupForming m_forming{m_game};
    bool m_objectViewing = false;
    int m_currentShip = 1;
    SWormPressure m_worms;
    int32_t m_survivalZone = 0;
    std::unique_ptr<CGalaxyMap> m_galaxyMap;
    std::string m_loadFailure;
    CZoneSaveBlock m_saveBlock{m_list};
};
