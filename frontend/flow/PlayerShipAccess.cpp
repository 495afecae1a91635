/*
 * Reads and changes a player ship's parts and the level's ship designs. The ship helpers take a
 * world object, reach its CShipRuntime only when the object is a CPlayerShip, and walk the
 * runtime's part instances by pod index: batteries for energy, parts with rounds for reloading.
 * The design helpers look up a slot in the level's ship component database and answer false, 0 or
 * an empty name when the database or the design is missing. CreatePlayerShip makes the object in
 * the game's world, positions it and applies the slot's design, and only then places its shape and
 * shows it.
 */
#include "frontend/flow/PlayerShipAccess.h"

#include "ships/ComponentDef.h"
#include "ships/PlayerShip.h"
#include "ships/ShipComponent.h"
#include "ships/ShipLevelData.h"
#include "ships/ShipRuntime.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectTypes.h"
#include "world/objects/World.h"

namespace
{
CShipRuntime* GetRuntime(const CGameObject& ship)
{
    // Objects of any other class give no runtime, which each helper below treats as nothing to
    // read or change.
    const CPlayerShip* player = dynamic_cast<const CPlayerShip*>(&ship);
    return player ? player->GetRuntime() : nullptr;
}

const CShipConfig* GetDesign(int slot)
{
    CShipComponentDatabase* database = GetLevelShipDatabase();
    return database ? database->GetShipConfig(slot) : nullptr;
}

// The parts whose definitions carry rounds, in pod order: the ship's weapons with
// ammunition and its ammunition pods.
template <typename Visit>
void ForEachRoundsPart(CShipRuntime& runtime, Visit visit)
{
    for (int32_t pod = 0; pod < runtime.GetInstanceCount(); ++pod)
    {
        CShipComponent* part = runtime.GetInstance(pod);
        // A part counts only when its definition carries rounds and its own count is not negative;
        // a visitor returning false ends the walk.
        if (part && part->GetDef().m_ammo > 0 && part->m_ammo >= 0 && !visit(*part))
            return;
    }
}
} // namespace

// The stored energy is what the batteries hold.
bool GetShipEnergy(const CGameObject& ship, float& energy, float& capacity)
{
    energy = capacity = 0.0f;
    CShipRuntime* runtime = GetRuntime(ship);
    if (!runtime)
        return false;
    for (int32_t pod = 0; pod < runtime->GetInstanceCount(); ++pod)
    {
        CShipComponent* part = runtime->GetInstance(pod);
        if (!part || part->GetKind() != COMPONENT_BATTERY)
            continue;
        // Totals are summed over every battery, so a ship with none reports 0 of 0 but still
        // returns true.
        energy += static_cast<CBatteryComponent*>(part)->m_stored;
        capacity += part->GetDefAs<CBatteryDef>().m_maxEnergy;
    }
    return true;
}

// Filled battery by battery, each up to its own capacity.
void SetShipEnergy(CGameObject& ship, float energy)
{
    CShipRuntime* runtime = GetRuntime(ship);
    if (!runtime)
        return;
    for (int32_t pod = 0; pod < runtime->GetInstanceCount(); ++pod)
    {
        CShipComponent* part = runtime->GetInstance(pod);
        if (!part || part->GetKind() != COMPONENT_BATTERY)
            continue;
        const float room = part->GetDefAs<CBatteryDef>().m_maxEnergy;
        // Example: 150 over two batteries of 100 gives the first 100 and the second 50; any later
        // battery gets 0, energy beyond total capacity is dropped, and a negative amount empties
        // them all.
        const float stored = energy < room ? (energy > 0.0f ? energy : 0.0f) : room;
        static_cast<CBatteryComponent*>(part)->m_stored = stored;
        energy -= stored;
    }
}

int32_t GetShipReloadCost(const CGameObject& ship)
{
    CShipRuntime* runtime = GetRuntime(ship);
    if (!runtime)
        return 0;
    int32_t missing = 0;
    ForEachRoundsPart(*runtime, [&](CShipComponent& part) {
        missing += part.GetDef().m_ammo - part.m_ammo;
        // The walk goes on past full parts and stops after the first part short of rounds, so only
        // that part's shortfall is counted, at 2 per round: full, then 5 short, then 3 short costs
        // 10.
        return part.m_ammo >= part.GetDef().m_ammo;
    });
    return 2 * missing;
}

void RefillFirstWeapon(CGameObject& ship)
{
    CShipRuntime* runtime = GetRuntime(ship);
    if (!runtime)
        return;
    ForEachRoundsPart(*runtime, [](CShipComponent& part) {
        // Full parts are passed over; the first part short of rounds is filled and the walk stops
        // there.
        if (part.m_ammo >= part.GetDef().m_ammo)
            return true;
        part.m_ammo = part.GetDef().m_ammo;
        return false;
    });
}

bool IsDesignPresent(int slot)
{
    return GetDesign(slot) != nullptr;
}

int32_t GetDesignHullHealth(int slot)
{
    CShipComponentDatabase* database = GetLevelShipDatabase();
    const CShipConfig* design = GetDesign(slot);
    // A design found means the database was non-null, since GetDesign took it from that same
    // database.
    const CHullDef* hull = design ? database->GetHullDef(design->m_hull) : nullptr;
    return hull ? static_cast<int32_t>(hull->m_health) : 0;
}

std::u16string GetDesignName(int slot)
{
    const CShipConfig* design = GetDesign(slot);
    // The design's ident is widened one char to one code unit each.
    return design ? std::u16string(design->m_ident.begin(), design->m_ident.end()) : std::u16string();
}

bool IsDesignFlyable(int slot)
{
    CShipComponentDatabase* database = GetLevelShipDatabase();
    if (!database || !GetDesign(slot))
        return false;
    bool beamAndWeapon = false, engine = false;
    // CheckShipConfig reports the two requirements separately; the design is flyable only when
    // both hold.
    database->CheckShipConfig(slot, beamAndWeapon, engine);
    return beamAndWeapon && engine;
}

void RemoveDesign(int slot)
{
    if (CShipComponentDatabase* database = GetLevelShipDatabase())
        database->RemoveShipConfig(slot);
}

int32_t CreatePlayerShip(int slot, const CVector2D& position)
{
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    int32_t handle = NO_OBJECT;
    // NO_OBJECT comes back when there is no game, no world, or the world refuses to create the
    // object.
    if (!world || !world->CreateObject(OBJECT_PLAYER_SHIP, handle))
        return NO_OBJECT;
    CGameObject* ship = world->GetObject(handle);
    ship->SetPosition(position);
    // The body's previous position is set to the same point, so the two agree when the ship
    // appears.
    ship->GetBody().previousPosition = position;
    // A ship of the game must have its design; stand-ins of tests fly as they are.
    if (CPlayerShip* player = dynamic_cast<CPlayerShip*>(ship))
        if (!player->ApplyConfig(slot))
        {
            // A ship whose design fails to apply is taken out of the world again rather than left
            // there without one.
            world->RemoveObject(handle);
            return NO_OBJECT;
        }
    // Shape and visibility come only after the design is applied, for a ship that kept it.
    ship->PlaceShape();
    ship->SetVisible(true);
    return handle;
}
