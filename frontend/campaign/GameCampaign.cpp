/*
 * Keeps one campaign pointer for the program; setting it frees nothing.
 */
#include "frontend/campaign/GameCampaign.h"

namespace
{
CCampaign* s_campaign = nullptr;
}

CCampaign* GetGameCampaign()
{
    return s_campaign;
}

void SetGameCampaign(CCampaign* campaign)
{
    s_campaign = campaign;
}
