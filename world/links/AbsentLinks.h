/*
 * Declares a neutral implementation for each of five link interfaces, plus getters for their
 * shared instances. No class keeps any state. Commands are dropped and queries return constants,
 * so repeated calls always give the same answer. RunGameFrame run on these links sees front-end
 * mode: the effects don't move, the HUD isn't drawn and the flow's draws do nothing. Every
 * director gate is open, so the GUI keyboard always updates.
 */
#pragma once
// What the game answers for a part of the layers above that has not installed itself
// on it: the running game installs every one at start-up, so these answer only the
// game's tools, the fuzzers and the start-up steps before the front end's. The tests'
// stand-ins (tests/support/world/game/) start from the same answers and override what
// a test sets or records.

#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/HudLink.h"
#include "world/links/TextPageLink.h"

// Neutral answers: every gate is open and every boss may come, since no director runs
// their chats.
class CAbsentHud : public CHudLink
{
public:
    void OnLevelStart() override {}
    void OnLevelEnd() override {}
    void Update() override {}
    void Draw(int32_t, int32_t) override {}
    // Every blip gets id 0, and the blip calls ignore whatever id they are given.
    int32_t AddBlip(CGameObject&) override { return 0; }
    void UpdateBlip(int32_t, CGameObject&) override {}
    void RemoveBlip(int32_t) override {}
    // Show is ignored, so the HUD always reports itself hidden.
    bool IsVisible() const override { return false; }
    void Show(bool) override {}
    void SetGauge(int, float, float) override {}
    void ShowGauge(int) override {}
    void HideGauge(int) override {}
    bool IsGaugeFlashing(int) const override { return false; }
    void ShowStationIcon(int) override {}
    void HideStationIcon(int) override {}
    void SetStationIconFlashing(bool, int) override {}
    void ClearStationIcons() override {}
    void SetAmmoIcon(EHudAmmoIcon) override {}
};

class CAbsentTextPages : public CTextPageLink
{
public:
    // No page ever shows, and the pilot name is discarded.
    bool IsAnyPageShowing() const override { return false; }
    void Update() override {}
    void SetPilotName(const std::u16string&) override {}
};

class CAbsentGameFlow : public CGameFlowLink
{
public:
    // Always the front end, so a frame skips the effects' update and the HUD's draw.
    EGameMode GetMode() const override { return GAME_MODE_FRONT_END; }
    void PlaceWarningQuotes() override {}
    bool IsExitWarningOpen() const override { return false; }
    void SoundAlarm() override {}
    void SpawnStation() override {}
    void EnterInGameMenu() override {}
    bool UsesSecondLaunchPort() const override { return false; }
    void EnterFrontEnd() override {}
    void EnterFlight() override {}
    bool IsTutorialPosition() const override { return false; }
    void Update() override {}
    void UpdateMusic() override {}
    void DrawFrontEnd() override {}
    void Draw() override {}
    // The flow never asks to quit, so RunGameFrame passes false to the host's EndsRun.
    bool IsQuitRequested() const override { return false; }
    int GetScreenId() const override { return 0; }
    void CountQuickShipFighterKill() override {}
    void WatchQuickShipGoal() override {}
};

class CAbsentDirector : public CDirectorLink
{
public:
    // An open gate for every id, including the GUI keyboard's.
    bool IsGateOpen(int) const override { return true; }
    void RaiseFlag(int, int) override {}
    void ClearFlag(int, int) override {}
    bool IsFlagRaised(int group, int flag) const override
    {
        // Exactly five flags read as raised: DIRECTOR_BOSS_GO_FIRST through DIRECTOR_BOSS_GO_FIRST
        // + 4 in group DIRECTOR_BOSS_CHAT. RaiseFlag and ClearFlag are no-ops, so this set never
        // changes.
        return group == DIRECTOR_BOSS_CHAT && flag >= DIRECTOR_BOSS_GO_FIRST && flag < DIRECTOR_BOSS_GO_FIRST + 5;
    }
    void SetQueenHandle(int32_t) override {}
    void OpenGate(int) override {}
    bool IsCoveringSequencePlaying() const override { return false; }
    bool IsStationSequencePlaying() const override { return false; }
    bool IsRuleInForce(int) const override { return false; }
    bool IsBossChatOnShow(int) const override { return false; }
    bool IsScriptedHitArmed() const override { return false; }
    void OnScriptedHit() override {}
    void OnEquipmentPodCollected(bool) override {}
    void ClearPodHint() override {}
    bool IsSequencePlaying() const override { return false; }
    // The HUD may always draw.
    bool LetsHudDraw() const override { return true; }
    bool IsQueenFrozen() const override { return false; }
    // The queen is never frozen, and FreezeQueen is ignored.
    uint32_t GetQueenFreezeEnd() const override { return 0; }
    void FreezeQueen(uint32_t) override {}
    void OnStationStrikeDone() override {}
};

class CAbsentCampaign : public CCampaignLink
{
public:
    int GetDifficulty() const override { return 0; }
    bool IsStationBelowRepairLimit() const override { return false; }
    bool IsShipHullDamaged() const override { return false; }
    void FitStation(int) override {}
    void AddShipFlightTime(int, uint32_t) override {}
    void ClearShipState(int) override {}
    void MarkShipLost(int) override {}
    void CountCollected() override {}
    void AddGems(int) override {}
    void AddKill(int32_t) override {}
    void Reset() override {}
    void AdvanceResearch(uint32_t) override {}
    void MoveSlotsToZoneClock(uint32_t, uint32_t) override {}
    uint32_t GetScore() const override { return 0; }
    int GetGemStock(int) const override { return 0; }
    void SpendGemStock(int, int) override {}
    void EnableResearch(int) override {}
    int GetFriendlyAlienCount() const override { return 0; }
    // Maximum and current station health both report -1, and SetStationHealth doesn't change them.
    int32_t GetStationMaxHealth() const override { return -1; }
    int32_t GetStationHealth() const override { return -1; }
    void SetStationHealth(int32_t, int32_t) override {}
    // Returns false without writing the out-parameters, so the caller's own initial values stand.
    bool GetStationMount(int, bool&, bool&, uint32_t&) const override { return false; }
    void SetStationMountFitted(int, bool) override {}
    void AddGemStock(int, int) override {}
    // Spends nothing, returning 0 whatever amount is asked.
    int32_t SpendGems(int32_t) override { return 0; }
    int32_t GetStoredShipHealth(int) const override { return 0; }
    void SetStoredShipHealth(int, int32_t) override {}
    int32_t GetShipFullHealth(int) const override { return 0; }
    void ResetFirstShipHealth() override {}
    void PushRewardItem(int32_t, int32_t) override {}
    // PushRewardItem keeps nothing, so there is never an item to add.
    bool AddRewardItem() override { return false; }
    void AddCrew(int) override {}
    void AddFriendlyAliens(int) override {}
    void RefreshShipTable() override {}
    // Neither block call touches the file, yet both report success.
    bool WriteBlock(CFileInterface&) const override { return true; }
    bool ReadBlock(CFileInterface&, bool) override { return true; }
};

// Each getter returns the single shared instance defined in AbsentLinks.cpp.
CHudLink& GetAbsentHud();
CTextPageLink& GetAbsentTextPages();
CGameFlowLink& GetAbsentGameFlow();
CDirectorLink& GetAbsentDirector();
CCampaignLink& GetAbsentCampaign();
