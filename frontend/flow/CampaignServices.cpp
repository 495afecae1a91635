/*
 * Carries the game flow's campaign requests to the running CCampaign, to the game's zone link and
 * to a hall of fame this object owns. Setters range-check their slot or kind and clamp their value
 * before writing, and bad indices read back as zero or null. Pilot-record updates pull the ship,
 * name, play time and reached zone from the zones first. Hall-of-fame changes are written to the
 * records folder straight away, and a failed write prints a console line.
 */
#include "frontend/flow/CampaignServices.h"

#include "core/Console.h"
#include "frontend/campaign/Campaign.h"
#include "frontend/files/UserFiles.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/records/ScoreCode.h"
#include "world/game/Game.h"
#include "world/links/ZoneLink.h"

#include <algorithm>

namespace
{
// The parts the tutorial has the player take, build or find on the way to the first
// own ship: an engine, a generator, two guns, two missile launchers, a gravity beam,
// and the hull it has the player manufacture.
const SItemKey TUTORIAL_REWARDS[] = {
    {COMPONENT_ENGINE, 0},  {COMPONENT_GENERATOR, 0}, {COMPONENT_PROJECTILE_GUN, 0}, {COMPONENT_PROJECTILE_GUN, 0},
    {COMPONENT_MISSILE, 0}, {COMPONENT_MISSILE, 0},   {COMPONENT_GRAVITY_BEAM, 0},   {COMPONENT_HULL, 2},
};
// The tutorial also has the player build a station gun and fit it on an outer mount.
constexpr int TUTORIAL_GUN_MOUNT = 1;
} // namespace

// The folder passed in wins; otherwise the user data folder is used. With neither, the folder
// stays empty, nothing is loaded and every SaveRecords fails.
CCampaignServices::CCampaignServices(CGame& game, CCampaign& campaign, const char* recordsFolder)
    : m_game(game), m_campaign(campaign)
{
    if (recordsFolder)
        m_recordsFolder = recordsFolder;
    else if (!GetUserDataFolder(m_recordsFolder))
        m_recordsFolder.clear();
    if (!m_recordsFolder.empty())
        m_hall.Load(m_recordsFolder.c_str());
}

bool CCampaignServices::SaveRecords()
{
    // An empty folder counts as a failed write and also gets the console line.
    if (!m_recordsFolder.empty() && m_hall.Save(m_recordsFolder.c_str()))
        return true;
    if (g_console)
        g_console->Printf("The records file could not be written");
    return false;
}

int32_t CCampaignServices::GetGemStock(int kind) const
{
    // A kind outside 0 to GEM_KIND_COUNT-1 reads as 0 and is ignored by the setter.
    return kind >= 0 && kind < GEM_KIND_COUNT ? m_campaign.GetGems().count[kind] : 0;
}

void CCampaignServices::SetGemStock(int kind, int32_t count)
{
    // Counts below 0 become 0 and counts above GEM_STOCK_LIMIT become the limit.
    if (kind >= 0 && kind < GEM_KIND_COUNT)
        m_campaign.GetGems().count[kind] = std::clamp(count, 0, GEM_STOCK_LIMIT);
}

int32_t CCampaignServices::SpendGems(int32_t amount)
{
    return m_campaign.GetGems().Spend(amount);
}

int32_t CCampaignServices::GetStoredHull(int slot) const
{
    return m_campaign.GetStoredHealth(slot);
}

void CCampaignServices::SetStoredHull(int slot, int32_t hull)
{
    // A slot with no ship state is ignored here and reads back 0 from GetStoredEnergy.
    if (SShipState* ship = m_campaign.GetShipState(slot))
        ship->storedHealth = hull;
}

float CCampaignServices::GetStoredEnergy(int slot) const
{
    const SShipState* ship = m_campaign.GetShipState(slot);
    return ship ? ship->energy : 0.0f;
}

void CCampaignServices::SetStoredEnergy(int slot, float energy)
{
    if (SShipState* ship = m_campaign.GetShipState(slot))
        ship->energy = energy;
}

void CCampaignServices::SetNewGameResearch()
{
    m_campaign.SetNewGameResearch();
}

void CCampaignServices::AddSkippedTutorialRewards()
{
    // Every entry is added on its own, so the repeated gun and launcher entries give two of each.
    for (const SItemKey& item : TUTORIAL_REWARDS)
        m_campaign.AddStoredItem(item.kind, item.definition);
    SMountRecord& mount = m_campaign.GetState().mounts[TUTORIAL_GUN_MOUNT];
    mount.definition = 0;
    mount.weapon = true;
    mount.fitted = true;
}

void CCampaignServices::OnRunStarted()
{
    // The difficulty is read before Reset and written back after it, so a fresh run keeps the
    // pilot's chosen level.
    const int difficulty = m_campaign.GetPilot().difficulty;
    m_campaign.Reset();
    m_campaign.GetPilot().difficulty = difficulty;
    m_campaign.SetNewGameResearch();
    // The ships the pilot starts with are whole (a slot without a ship keeps 0).
    for (int slot = 0; slot < CAMPAIGN_SHIP_SLOTS; ++slot)
        m_campaign.SetStoredShipHealth(slot, GetDesignHullHealth(slot));
}

EResearchSlotState CCampaignServices::GetResearchSlotState(int slot) const
{
    const SCampaignState& state = m_campaign.GetState();
    // Slot 0 is the research slot and any other value is the manufacturing slot.
    const SWorkSlot& work = slot == 0 ? state.researchSlot : state.manufactureSlot;
    // The checks run in order: inactive gives empty, then stalled gives paused. Only then does a
    // positive rate whose remaining gem cost the stock can pay give working. An active slot with
    // rate 0 is waiting.
    if (!work.IsActive())
        return RESEARCH_SLOT_EMPTY;
    if (work.stalled)
        return RESEARCH_SLOT_PAUSED;
    if (work.rate > 0 && state.gems.CanPay(work.remaining.gems))
        return RESEARCH_SLOT_WORKING;
    return RESEARCH_SLOT_WAITING;
}

void CCampaignServices::DrawResearchProgress()
{
    m_campaign.DrawResearchProgress(true);
    m_campaign.DrawResearchProgress(false);
}

void CCampaignServices::RefreshPilotRecord()
{
    const CZoneLink& zones = m_game.GetZones();
    // The ship flying is the zone state's; the campaign counts its kills and time.
    m_campaign.SetCurrentShip(zones.GetCurrentShip());
    m_campaign.RefreshPilotRecord(zones.GetPilotName(), zones.GetTotalPlayTime(), zones.GetReachedZone());
}

int CCampaignServices::GetDifficulty() const
{
    return m_campaign.GetPilot().difficulty;
}

void CCampaignServices::SetDifficulty(int difficulty)
{
    // For example, 5 is stored as 2 and -1 as 0.
    m_campaign.GetPilot().difficulty = std::clamp(difficulty, 0, 2);
}

int32_t CCampaignServices::GetScore() const
{
    return static_cast<int32_t>(m_campaign.GetPilot().score);
}

void CCampaignServices::SetScore(int32_t score)
{
    // Negative scores are stored as 0. GetScore casts the unsigned value back to int32_t.
    m_campaign.GetPilot().score = static_cast<uint32_t>(std::max(score, 0));
}

void CCampaignServices::PrepareSave()
{
    RefreshPilotRecord();
    m_campaign.UpdateShipTable();
}

void CCampaignServices::AddSaveCount(int count)
{
    // Adds the count as given, so a negative count takes saves back off the counter.
    m_campaign.GetPilot().progress[PILOT_SAVES] += count;
}

void CCampaignServices::OnGameLoaded()
{
    // The campaign's current ship is pushed to the zones, the reverse of RefreshPilotRecord.
    m_game.GetZones().SetCurrentShip(m_campaign.GetCurrentShip());
}

void CCampaignServices::EnterHallOfFame()
{
    // Brings the record up to date the same way PrepareSave does before it enters the hall, then
    // writes the file.
    RefreshPilotRecord();
    m_campaign.UpdateShipTable();
    m_hall.Insert(m_campaign.GetPilot());
    SaveRecords();
}

int32_t CCampaignServices::GetBestSurvivalScore(int variant) const
{
    return static_cast<int32_t>(m_hall.GetBestSurvivalScore(variant));
}

std::string CCampaignServices::GetSurvivalScoreCode(int variant) const
{
    return FormatScoreCode(m_hall.GetSurvivalCode(variant));
}

void CCampaignServices::RecordQuickActionTime(uint32_t ms)
{
    // The file is written only when the hall took the time as a new record.
    if (m_hall.RecordQuickActionTime(ms))
        SaveRecords();
}

void CCampaignServices::RecordSurvivalScore(int variant, int32_t score)
{
    // Scores of zero or less are never offered to the hall of fame.
    if (score > 0 &&
        m_hall.RecordSurvivalScore(variant, static_cast<uint32_t>(score), m_game.GetZones().GetPilotName()))
        SaveRecords();
}

const SPilotRecord* CCampaignServices::GetHallOfFameEntry(int index) const
{
    // An index outside 0 to HALL_OF_FAME_SIZE-1 gives null.
    return index >= 0 && index < HALL_OF_FAME_SIZE ? &m_hall.GetEntry(index) : nullptr;
}
