#pragma once
// The campaign of the running game, for the rules and screens that act on it. It is
// made, installed and taken out with its services by the game flow's side
// (frontend/flow/CampaignInstall.h), which alone sets it here.

class CCampaign;

// Null before the campaign is installed and after it is taken out.
CCampaign* GetGameCampaign();
void SetGameCampaign(CCampaign* campaign);
