// The campaign's side of the station: its stored health, its mounts, the gem stocks
// it fills and the stored ships it mends.

#include "frontend/campaign/Campaign.h"

#include "ships/ComponentDef.h"
#include "ships/ShipComponentDatabase.h"

#include <algorithm>

namespace
{
// Stocks are numbered 1 (ordinary) to 3 (very rare) by the world.
bool StockIndex(int stock, int& index)
{
    index = stock - 1;
    return index >= 0 && index < GEM_KIND_COUNT;
}
} // namespace

int CCampaign::GetGemStock(int stock) const
{
    int index = 0;
    // A stock number outside 1 to 3 reads as 0 rather than failing.
    return StockIndex(stock, index) ? m_state.gems.count[index] : 0;
}

void CCampaign::SpendGemStock(int stock, int amount)
{
    int index = 0;
    // A negative amount spends nothing, and the stock stops at 0: spending 30 from 20 leaves 0.
    // Unknown stock numbers are ignored.
    if (StockIndex(stock, index))
        m_state.gems.count[index] = std::max(0, m_state.gems.count[index] - std::max(0, amount));
}

void CCampaign::AddGemStock(int stock, int amount)
{
    int index = 0;
    // Unlike spending, a negative amount is taken as given; the result is held in 0 to
    // GEM_STOCK_LIMIT, so adding 30 to 90 gives 100.
    if (StockIndex(stock, index))
        m_state.gems.count[index] = std::clamp(m_state.gems.count[index] + amount, 0, GEM_STOCK_LIMIT);
}

void CCampaign::SetStationHealth(int32_t maximum, int32_t current)
{
    // -1 is the lowest value either keeps; anything below becomes -1.
    m_state.stationLimit = std::max(-1, maximum);
    m_state.stationLevel = std::max(-1, current);
}

bool CCampaign::GetStationMount(int index, bool& fitted, bool& weapon, uint32_t& definition) const
{
    // For an index outside the mounts, the outputs are left untouched.
    if (index < 0 || index >= CAMPAIGN_MOUNTS)
        return false;
    const SMountRecord& mount = m_state.mounts[index];
    fitted = mount.fitted;
    weapon = mount.weapon;
    definition = mount.definition;
    return true;
}

void CCampaign::SetStationMountFitted(int index, bool fitted)
{
    if (index >= 0 && index < CAMPAIGN_MOUNTS)
        m_state.mounts[index].fitted = fitted;
}

void CCampaign::SetStoredShipHealth(int slot, int32_t health)
{
    // Nothing changes when GetShipState gives null for the slot.
    if (SShipState* ship = GetShipState(slot))
        ship->storedHealth = health;
}

void CCampaign::ResetFirstShipHealth()
{
    const CShipComponentDatabase* database = GetComponentDatabase();
    // Hull definition 0's health, cut to a whole number; without a database or that hull, the
    // stored health stays as it was.
    const CHullDef* hull = database ? database->GetHullDef(0) : nullptr;
    if (hull)
        m_state.ships[0].storedHealth = static_cast<int32_t>(hull->m_health);
}

void CCampaign::AddCrew(int count)
{
    // Negative counts subtract, but the total never goes below 0.
    m_state.crew = std::max(0, m_state.crew + count);
}

void CCampaign::AddFriendlyAliens(int count)
{
    m_state.friendlyAliens = std::max(0, m_state.friendlyAliens + count);
}

void CCampaign::EnableResearch(int componentKind)
{
    // Only the flag is set; stage and limit keep their values.
    if (componentKind >= 0 && componentKind < COMPONENT_KIND_COUNT)
        m_state.research[componentKind].enabled = true;
}
