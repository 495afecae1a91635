/*
 * One static instance of each absent link, handed by reference to every caller.
 */
#include "frontend/flow/AbsentFlowLinks.h"

namespace
{
CAbsentDirectorFlow s_director;
CAbsentCampaignFlow s_campaign;
} // namespace

CDirectorFlowLink& GetAbsentDirectorFlow()
{
    return s_director;
}

CCampaignFlowLink& GetAbsentCampaignFlow()
{
    return s_campaign;
}
