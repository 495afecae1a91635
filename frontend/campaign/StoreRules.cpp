/*
 * Shares store records and gem refunds with the design and store screens. A refund pays the
 * definition's cost in the three gem kinds, taking lowers a record's count and frees it when the
 * count reaches 0, and selling refunds before it takes. CCampaignStoreLink answers by kind and
 * definition through its own campaign or, when it has none, the game's.
 */
#include "frontend/campaign/StoreRules.h"

#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "ships/ShipComponentDatabase.h"

bool RefundComponent(CCampaign& campaign, const CShipComponentDatabase* database, int32_t kind, int32_t definition)
{
    const CShipComponentDef* def = database ? database->GetComponentDef(kind, definition) : nullptr;
    // A null database or an unknown definition refunds nothing; otherwise the result is whether
    // AddGems took the gems.
    return def && campaign.AddGems(def->m_cost[GEM_NORMAL], def->m_cost[GEM_RARE], def->m_cost[GEM_VERY_RARE]);
}

bool TakeFromRecord(CCampaign& campaign, int record)
{
    if (record < 0 || record >= CAMPAIGN_STORE_SIZE)
        return false;
    SStoreRecord& item = campaign.GetState().store[record];
    if (!item.used)
        return false;
    // A count of 1 or below frees the record and sets its count to 0.
    if (--item.count <= 0)
    {
        item.count = 0;
        item.used = false;
    }
    return true;
}

bool SellFromRecord(CCampaign& campaign, const CShipComponentDatabase* database, int record)
{
    if (record < 0 || record >= CAMPAIGN_STORE_SIZE || !campaign.GetState().store[record].used)
        return false;
    const SStoreRecord& item = campaign.GetState().store[record];
    // The refund comes first; when it fails, && skips the take and the item stays in the store.
    return RefundComponent(campaign, database, item.kind, item.definition) && TakeFromRecord(campaign, record);
}

std::vector<int> ListUsedRecords(const CCampaign& campaign)
{
    std::vector<int> records;
    for (int i = 0; i < CAMPAIGN_STORE_SIZE; ++i)
        if (campaign.GetState().store[i].used)
            records.push_back(i);
    return records;
}

CCampaign* CCampaignStoreLink::GetCampaign() const
{
    // The link's own campaign, when set, comes before the game's.
    return m_campaign ? m_campaign : GetGameCampaign();
}

int32_t CCampaignStoreLink::CountStoredItem(int32_t kind, int32_t definition) const
{
    const CCampaign* campaign = GetCampaign();
    const int record = campaign ? campaign->FindStoredItem(kind, definition) : -1;
    // A missing campaign or an item not held both count as 0.
    return record >= 0 ? campaign->GetState().store[record].count : 0;
}

bool CCampaignStoreLink::TakeStoredItem(int32_t kind, int32_t definition)
{
    CCampaign* campaign = GetCampaign();
    return campaign && TakeFromRecord(*campaign, campaign->FindStoredItem(kind, definition));
}
