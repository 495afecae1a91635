/*
 * Builds a front-end harness on the given renderer with the game's HUD installed. It then starts
 * the sample level from data/init1.txt to get the ship database and installs the campaign with a
 * new game's research. Any failing step adds a test failure and returns with m_ready still false,
 * and the destructor removes only the campaign that was actually installed. The screen helpers
 * reach a screen's page or popup through GetFrontEndScreen and hand the control to the harness.
 */
#include "tests/frontend/screens/CampaignScreenFixture.h"

#include "core/FileBytes.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/flow/CampaignInstall.h"
#include "frontend/hud/GameHud.h"
#include "frontend/screens/FrontEndScreen.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiListButton.h"
#include "presentation/gui/GuiManager.h"
#include "ships/ShipLevelData.h"

#include <gtest/gtest.h>

CCampaignScreenFixture::CCampaignScreenFixture(std::unique_ptr<CRenderer> renderer)
    : m_harness(std::make_unique<CFrontEndHarness>(true, nullptr, std::move(renderer)))
{
    InstallGameHud(m_harness->GetGame());
    std::vector<uint8_t> level;
    if (!ReadFileBytes("data/init1.txt", level) ||
        !m_harness->GetWorld().StartLevel(std::string(level.begin(), level.end())))
    {
        ADD_FAILURE() << "the sample level does not start";
        return;
    }
    m_database = GetLevelShipDatabase();
    // The campaign is installed only once the database exists. If either step fails, m_campaign
    // stays null, so the destructor removes no campaign.
    if (!m_database || !InstallGameCampaign(m_harness->GetGame()))
    {
        ADD_FAILURE() << "no ship parts or no campaign";
        return;
    }
    m_campaign = GetGameCampaign();
    m_campaign->SetNewGameResearch();
    // The first frame brings the main menu; the campaign's screens come from the hub.
    m_harness->RunFrame();
    GetFlow().SetRunActive(true);
    m_ready = true;
}

CCampaignScreenFixture::~CCampaignScreenFixture()
{
    if (m_campaign)
        RemoveGameCampaign(m_harness->GetGame());
    RemoveGameHud(m_harness->GetGame());
}

void CCampaignScreenFixture::ShowScreen(int id)
{
    GetFlow().SetScreen(id);
    m_harness->WaitForInputGate();
}

const CScreenLayout& CCampaignScreenFixture::GetPage(int id)
{
    return GetFrontEndScreen(GetFlow(), id)->GetPage();
}

bool CCampaignScreenFixture::Act(int screen, int controlId, int action)
{
    return m_harness->Act(GetPage(screen), controlId, action);
}

bool CCampaignScreenFixture::ActInPopup(int screen, int controlId, int action)
{
    return m_harness->Act(GetFrontEndScreen(GetFlow(), screen)->GetPopup(), controlId, action);
}

std::string CCampaignScreenFixture::GetText(int screen, int controlId)
{
    // Each UTF-16 unit is cast to a char, so characters beyond that range do not come back as
    // written.
    const std::u16string text = GetPage(screen).GetText(controlId);
    return std::string(text.begin(), text.end());
}

int CCampaignScreenFixture::GetListValue(int screen, int controlId)
{
    const CGuiListButton* list = GetPage(screen).FindList(controlId);
    return list ? list->GetSelection() : -1;
}

void CCampaignScreenFixture::SetGems(int32_t normal, int32_t rare, int32_t veryRare)
{
    SGemStock& gems = GetState().gems;
    gems.count[GEM_NORMAL] = normal;
    gems.count[GEM_RARE] = rare;
    gems.count[GEM_VERY_RARE] = veryRare;
}

void CCampaignScreenFixture::ClearStore()
{
    for (SStoreRecord& record : GetState().store)
        record = SStoreRecord();
}
