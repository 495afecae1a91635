#pragma once
// What the game flow answers for the sequence director or the campaign services while
// none is installed on it: the running game installs both at start-up, so these
// answer only the start-up steps before theirs (no sequence plays, no stage, nothing
// stored, no records).

class CCampaignFlowLink;
class CDirectorFlowLink;

CDirectorFlowLink& GetAbsentDirectorFlow();
CCampaignFlowLink& GetAbsentCampaignFlow();
