#pragma once
// What the game answers for a part of the layers above that has not installed itself
// on it: the running game installs every one at start-up, so these answer only the
// game's tools, the fuzzers and the start-up steps before the front end's.

class CCampaignLink;
class CDirectorLink;
class CGameFlowLink;
class CHudLink;
class CTextPageLink;

CHudLink& GetAbsentHud();
CTextPageLink& GetAbsentTextPages();
CGameFlowLink& GetAbsentGameFlow();
CDirectorLink& GetAbsentDirector();
CCampaignLink& GetAbsentCampaign();
