/*
 * Keeps one neutral instance of each link for the process's lifetime. Each getter returns that
 * same instance on every call.
 */
#include "world/links/AbsentLinks.h"

namespace
{
CAbsentHud s_hud;
CAbsentTextPages s_textPages;
CAbsentGameFlow s_gameFlow;
CAbsentDirector s_director;
CAbsentCampaign s_campaign;
} // namespace

CHudLink& GetAbsentHud()
{
    return s_hud;
}
CTextPageLink& GetAbsentTextPages()
{
    return s_textPages;
}
CGameFlowLink& GetAbsentGameFlow()
{
    return s_gameFlow;
}
CDirectorLink& GetAbsentDirector()
{
    return s_director;
}
CCampaignLink& GetAbsentCampaign()
{
    return s_campaign;
}
