#pragma once
// The sequence director and the campaign services as the front-end harness stands them
// in for the game flow: no sequence ever plays, and the stage and the tutorial's step
// are kept as they are set (so a new game and the tutorial choice lead where they
// should); the campaign keeps the few values a run sets and reads back (gem stocks,
// the ships' stored hull and energy, the difficulty, the score) in memory, with no
// saves, records or research; the rest answers as with neither installed. Tests derive
// their own from these and override only what they check.

#include "frontend/campaign/GemStock.h"
#include "frontend/saves/DirectorBlock.h"
#include "frontend/flow/AbsentFlowLinks.h"

class CHarnessDirectorFlow : public CAbsentDirectorFlow
{
public:
    int GetProgressStage() const override { return m_stage; }
    void SetProgressStage(int stage) override { m_stage = stage; }
    int GetTutorialStep() const override { return m_step; }
    void SetTutorialStep(int step) override { m_step = step; }
    void ResetForNewGame() override
    {
        m_stage = STAGE_NONE;
        m_step = -1;
    }
    void ClearAll() override { m_stage = STAGE_NONE; }
    // A loaded stage 0 is the campaign's; the step never carries over.
    void WriteState(std::vector<uint8_t>& out) const override;
    bool ReadState(const uint8_t* data, size_t size) override;

    int m_stage = STAGE_NONE;
    int m_step = -1;
};

class CHarnessCampaignFlow : public CAbsentCampaignFlow
{
public:
    static constexpr int SLOTS = 8;

    int32_t GetGemStock(int kind) const override { return IsGemKind(kind) ? m_gems.count[kind] : 0; }
    void SetGemStock(int kind, int32_t count) override;
    int32_t SpendGems(int32_t amount) override { return m_gems.Spend(amount); }
    int32_t GetStoredHull(int slot) const override { return IsSlot(slot) ? m_hull[slot] : 0; }
    void SetStoredHull(int slot, int32_t hull) override;
    float GetStoredEnergy(int slot) const override { return IsSlot(slot) ? m_energy[slot] : 0.0f; }
    void SetStoredEnergy(int slot, float energy) override;
    int GetDifficulty() const override { return m_difficulty; }
    void SetDifficulty(int difficulty) override { m_difficulty = difficulty; }
    int32_t GetScore() const override { return m_score; }
    void SetScore(int32_t score) override { m_score = score; }
    void SetShownEntry(int entry) override { m_shownEntry = entry; }
    int GetShownEntry() const override { return m_shownEntry; }

    SGemStock m_gems;
    int32_t m_hull[SLOTS] = {};
    float m_energy[SLOTS] = {};
    int m_difficulty = 1;
    int32_t m_score = 0;
    int m_shownEntry = -1;

private:
    static bool IsGemKind(int kind) { return kind >= 0 && kind < GEM_KIND_COUNT; }
    static bool IsSlot(int slot) { return slot >= 0 && slot < SLOTS; }
};
