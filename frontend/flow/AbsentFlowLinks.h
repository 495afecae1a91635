#pragma once
// What the game flow answers for the sequence director or the campaign services while
// none is installed on it: the running game installs both at start-up, so these
// answer only the start-up steps before theirs (no sequence plays, no stage, nothing
// stored, no records). The front end's test stand-ins (tests/support/frontend/flow/)
// start from the same answers.

#include "frontend/flow/CampaignFlowLink.h"
#include "frontend/flow/DirectorFlowLink.h"

class CAbsentDirectorFlow : public CDirectorFlowLink
{
public:
    void Update() override {}
    bool PlaySequence(int, bool, int) override { return false; }
    void StopSequence() override {}
    bool IsSequencePlaying() const override { return false; }
    int GetSequenceFrame() const override { return -1; }
    void Draw() override {}
    void DrawHintLine() override {}
    int GetProgressStage() const override { return STAGE_NONE; }
    void SetProgressStage(int) override {}
    int GetTutorialStep() const override { return TUTORIAL_OFF; }
    void SetTutorialStep(int) override {}
    void ResetForNewGame() override {}
    void ClearTutorialState() override {}
    void ClearAll() override {}
    void SetBossGoFlags() override {}
    bool HasChatPage() const override { return false; }
    bool IsBoxWaiting() const override { return false; }
    void StartChatPage(int) override {}
    // A save still carries a well-formed block.
    void WriteState(std::vector<uint8_t>& out) const override { WriteDirectorBlock(SDirectorBlock(), out); }
    bool ReadState(const uint8_t* data, size_t size) override
    {
        SDirectorBlock block;
        return ReadDirectorBlock(data, size, block);
    }
};

class CAbsentCampaignFlow : public CCampaignFlowLink
{
public:
    int32_t GetGemStock(int) const override { return 0; }
    void SetGemStock(int, int32_t) override {}
    int32_t SpendGems(int32_t) override { return 0; }
    int32_t GetStoredHull(int) const override { return 0; }
    void SetStoredHull(int, int32_t) override {}
    float GetStoredEnergy(int) const override { return 0.0f; }
    void SetStoredEnergy(int, float) override {}
    void SetNewGameResearch() override {}
    void AddSkippedTutorialRewards() override {}
    void OnRunStarted() override {}
    EResearchSlotState GetResearchSlotState(int) const override { return RESEARCH_SLOT_EMPTY; }
    void DrawResearchProgress() override {}
    void RefreshPilotRecord() override {}
    int GetDifficulty() const override { return 0; }
    void SetDifficulty(int) override {}
    int32_t GetScore() const override { return 0; }
    void SetScore(int32_t) override {}
    void PrepareSave() override {}
    void AddSaveCount(int) override {}
    void OnGameLoaded() override {}
    bool IsFirstPlay() const override { return true; }
    void EnterHallOfFame() override {}
    uint32_t GetBestQuickActionTime() const override { return 0; }
    int32_t GetBestSurvivalScore(int) const override { return 0; }
    std::string GetSurvivalScoreCode(int) const override { return std::string(); }
    void RecordQuickActionTime(uint32_t) override {}
    void RecordSurvivalScore(int, int32_t) override {}
    const SPilotRecord* GetHallOfFameEntry(int) const override { return nullptr; }
    void SetShownEntry(int) override {}
    int GetShownEntry() const override { return -1; }
};

CDirectorFlowLink& GetAbsentDirectorFlow();
CCampaignFlowLink& GetAbsentCampaignFlow();
