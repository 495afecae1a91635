#pragma once
// How the zone manager forms groups: the shuffled order in which a zone's attack groups
// are tried, parked groups filled from their attack group, the starting groups of a
// zone's nodes, the departures of the latest node update that the galaxy map draws, and
// the objects of a group made into the world at the group spawn point. Which zone, node
// and moment a group forms at is the manager's.

#include "core/Vector2D.h"

#include <cstdint>
#include <vector>

class CGameObject;
class CGameServices;
class CZoneDefinition;
class CZoneNodeState;
struct SAttackGroup;
struct SParkedGroup;
struct SResourceRecord;

// A group that moved during the latest node update (the galaxy map draws it).
struct SGroupDeparture
{
    int32_t from = 0;
    int32_t to = 0;
    uint32_t group = 0; // its number
    float mass = 0.0f;  // of its alive entries
    bool mining = false;
};

constexpr int32_t ZONE_DEPARTURE_TABLE = 50;

class CGroupForming
{
public:
    explicit CGroupForming(CGameServices& game) : m_game(game) {}
    CGroupForming(const CGroupForming&) = delete;
    CGroupForming& operator=(const CGroupForming&) = delete;

    // The refreshed shuffled order of n attack groups: rebuilt as 0, 1, 2, ... when
    // n changed, otherwise one random element swapped with the last.
    const std::vector<int32_t>& RefreshGroupOrder(int32_t count);
    // New zones: the order is built afresh.
    void ForgetGroupOrder() { m_groupOrder.clear(); }
    // A new parked group of the attack group, its entries filled and counted (fixed
    // records lose their remaining nums unless kept), numbered by the node state.
    void FillGroup(CZoneDefinition& zone, CZoneNodeState& state, int32_t attackGroup, SParkedGroup& group,
                   bool keepRemaining);
    // A starting group in the empty slot as a zone's nodes are made (outside zone 0 and
    // the tutorial's start): the first group in the shuffled order with room that
    // passes its chance at start.
    bool FormStartingGroup(CZoneDefinition& zone, CZoneNodeState& state, SParkedGroup& slot);
    // Whether every entry of the group finds room (and its fixed records have some left).
    static bool HasRoom(const CZoneDefinition& zone, const SAttackGroup& group);

    // The group mass the galaxy map scales by, and a departure noted (while the table
    // has room).
    void NoteDeparture(int32_t from, int32_t to, const SParkedGroup& group, const CZoneDefinition& zone);
    const SGroupDeparture* GetDepartures() const { return m_departures; }
    int32_t GetDepartureCount() const { return m_departureCount; }
    void ClearDepartures() { m_departureCount = 0; }

    // One object of the record made into the world at the group spawn point (scattered
    // within the deploy radius): hidden, warping in. Null when the record is at its
    // cap, has no definition, or the world is full.
    CGameObject* SpawnResourceObject(SResourceRecord& record, bool scatter);
    // The group spawn point searched in the quadtree with the radius.
    void FindGroupSpawnPoint(float radius, bool manyCandidates);
    void SetGroupSpawnPoint(const CVector2D& point, float radius);
    const CVector2D& GetGroupSpawnPoint() const { return m_spawnPoint; }

private:
    CGameServices& m_game;
    std::vector<int32_t> m_groupOrder;
    CVector2D m_spawnPoint;
    float m_deployRadius = 0.0f;
    SGroupDeparture m_departures[ZONE_DEPARTURE_TABLE];
    int32_t m_departureCount = 0;
};
