/*
 * Collects what the ship picks up into counters for gems, crew, aliens, pods and equipment, and
 * keeps the load total in step with them. Add takes a collected object. In a survival run it turns
 * the object into score and stores nothing. Otherwise it passes the object's kind, spawner, cargo
 * value and the current zone to AddItem. AddItem credits one counter and then calls UpdateLoad.
 * Only gems and equipment count toward the load that IsFull compares with capacity; crew, aliens
 * and pod flags do not.
 */
#include "ships/CargoHold.h"

#include "core/MetRecord.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"

#include <algorithm>

// Survival points for each pickup kind. Kinds not listed here, such as crew and aliens, score 0.
int32_t GetSurvivalValue(int32_t kind)
{
    switch (kind)
    {
    case ASTEROID_NORMAL_GEM:
        return 1;
    case ASTEROID_NORMAL_GEM_LARGE:
        return 2;
    case ASTEROID_RARE_GEM:
        return 3;
    case ASTEROID_RARE_GEM_LARGE:
        return 4;
    case ASTEROID_VERY_RARE_GEM:
        return 5;
    case ASTEROID_VERY_RARE_GEM_LARGE:
        return 6;
    case ASTEROID_WRECK_POD:
        return 20;
    case ASTEROID_DRIVE_POD:
        return 30;
    case ASTEROID_EQUIPMENT_POD:
        return 10;
    default:
        return 0;
    }
}

void SCargoHold::Add(const CGameObject& asteroid)
{
    // The full check comes first, so a full hold also stops survival scoring.
    if (IsFull())
        return;
    CGame* game = GetGame();
    if (game && game->GetRun().survival)
    {
        // In a survival run the pickup becomes score and nothing enters the hold.
        game->GetRun().survivalScore += GetSurvivalValue(asteroid.GetAsteroidKind());
        return;
    }
    // Without a game the zone is 0, so small gems count as one each.
    int32_t zone = game ? game->GetZones().GetZoneIndex() : 0;
    AddItem(asteroid.GetAsteroidKind(), asteroid.GetSpawnerType(), asteroid.GetCargoValue(), zone);
}

void SCargoHold::AddItem(int32_t kind, int32_t spawnerType, int32_t cargoValue, int32_t zoneIndex)
{
    if (IsFull())
        return;
    // A large gem fills whatever room is left, up to MOST_AT_ONCE. For example, capacity 10 with
    // load 7 gives room 3 when MOST_AT_ONCE is at least 3.
    const int32_t room = std::min(m_capacity - m_load, MOST_AT_ONCE);
    // Small gems count as two past zone 0, but only when two fit. With room 1 in zone 2 a small
    // gem still adds 1, so the load never passes capacity.
    const int32_t smallGems = zoneIndex > 0 && room > 1 ? 2 : 1;
    CGame* game = GetGame();
    switch (kind)
    {
    case ASTEROID_NORMAL_GEM:
        m_normalGems += smallGems;
        break;
    case ASTEROID_RARE_GEM:
        m_rareGems += smallGems;
        break;
    case ASTEROID_VERY_RARE_GEM:
        m_veryRareGems += smallGems;
        break;
    case ASTEROID_NORMAL_GEM_LARGE:
        m_normalGems += room;
        break;
    case ASTEROID_RARE_GEM_LARGE:
        m_rareGems += room;
        break;
    case ASTEROID_VERY_RARE_GEM_LARGE:
        m_veryRareGems += room;
        break;
    case ASTEROID_CREW_MAN:
        ++m_crew;
        NoteMet("crew.collected");
        break;
    case ASTEROID_FRIENDLY_ALIEN:
        ++m_aliens;
        break;
    case ASTEROID_WRECK_POD:
        // Slot 0 is set when the cargo value is 0, and slot 1 for any other value.
        m_specialCargo[cargoValue == 0 ? 0 : 1] = true;
        NoteMet("pod.wreck.collected");
        break;
    case ASTEROID_DRIVE_POD:
        m_drive = true;
        break;
    case ASTEROID_EQUIPMENT_POD:
    {
        // A pod spawned by the player ship counts as salvaged; any other spawner counts as found.
        // The director is told which case it was.
        const bool salvaged = spawnerType == OBJECT_PLAYER_SHIP;
        if (salvaged)
            ++m_salvagedEquipment;
        else
        {
            ++m_foundEquipment;
            NoteMet("pod.equipment.collected");
        }
        if (game)
            game->GetDirector().OnEquipmentPodCollected(!salvaged);
        break;
    }
    default:
        break;
    }
    // The load is summed again from the counters rather than adjusted, so it cannot drift from
    // them.
    UpdateLoad();
}

void SCargoHold::UpdateLoad()
{
    m_load = m_normalGems + m_rareGems + m_veryRareGems + m_salvagedEquipment + m_foundEquipment;
}
