#pragma once
// What the game flow and its screens need of the campaign, the pilot record, the save
// slots and the hall of fame (CampaignServices.h answers with the real ones, installed
// at start-up).

#include "frontend/campaign/GemStock.h"
#include "frontend/records/PilotRecord.h"

#include <cstdint>
#include <string>

// What a research or manufacturing slot is doing, as the screens word it.
enum EResearchSlotState : int
{
    RESEARCH_SLOT_EMPTY = 0,
    RESEARCH_SLOT_PAUSED = 1,
    RESEARCH_SLOT_WORKING = 2, // crewed, and its remaining cost can be met
    RESEARCH_SLOT_WAITING = 3,
};

class CCampaignFlowLink
{
public:
    virtual ~CCampaignFlowLink() = default;

    // ---- campaign ---------------------------------------------------------------
    virtual int32_t GetGemStock(int kind) const = 0;
    virtual void SetGemStock(int kind, int32_t count) = 0;
    // Takes gems one at a time, each from the largest stock (on a tie the very rare
    // one first, then the rare one), until their value (1, 2 or 3) reaches the amount
    // or none are left; gives min(amount, value paid).
    virtual int32_t SpendGems(int32_t amount) = 0;
    // The stored state of the ship in a storage slot: its hull and its energy.
    virtual int32_t GetStoredHull(int slot) const = 0;
    virtual void SetStoredHull(int slot, int32_t hull) = 0;
    virtual float GetStoredEnergy(int slot) const = 0;
    virtual void SetStoredEnergy(int slot, float energy) = 0;
    // A new game's research table, crew and histories.
    virtual void SetNewGameResearch() = 0;
    // Without the tutorial its rewards are given at once.
    virtual void AddSkippedTutorialRewards() = 0;
    // A run has started or been taken up again.
    virtual void OnRunStarted() = 0;
    virtual EResearchSlotState GetResearchSlotState(int slot) const = 0;
    // The front end's research graphs (each front-end frame).
    virtual void DrawResearchProgress() = 0;

    // ---- pilot record -----------------------------------------------------------
    virtual void RefreshPilotRecord() = 0;
    // 0, 1 or 2.
    virtual int GetDifficulty() const = 0;
    virtual void SetDifficulty(int difficulty) = 0;
    virtual int32_t GetScore() const = 0;
    virtual void SetScore(int32_t score) = 0;

    // ---- saves --------------------------------------------------------------------
    // A save is about to be written: the pilot record and its ship table brought up
    // to date.
    virtual void PrepareSave() = 0;
    // The pilot record's save counter moved on (or back, when the save failed).
    virtual void AddSaveCount(int count) = 0;
    // A saved game has been read over the running one: what the zones keep apart
    // from the campaign (the ship flying) follows it.
    virtual void OnGameLoaded() = 0;

    // ---- hall of fame -----------------------------------------------------------
    // Set until the first game has been played through the tutorial.
    virtual bool IsFirstPlay() const = 0;
    virtual void EnterHallOfFame() = 0;
    // The best quick-action time in ms (0 none); the best survival score of a
    // variant and its code.
    virtual uint32_t GetBestQuickActionTime() const = 0;
    virtual int32_t GetBestSurvivalScore(int variant) const = 0;
    virtual std::string GetSurvivalScoreCode(int variant) const = 0;
    // A quick-action or survival run has ended: its time or score is entered when
    // it beats the best.
    virtual void RecordQuickActionTime(uint32_t ms) = 0;
    virtual void RecordSurvivalScore(int variant, int32_t score) = 0;
    // An entry of the table, best first (null: none).
    virtual const SPilotRecord* GetHallOfFameEntry(int index) const = 0;
    // The entry the gravity-drive screen shows in full (-1: the current pilot's).
    virtual void SetShownEntry(int entry) = 0;
    virtual int GetShownEntry() const = 0;
};
