/*
 * Runs the survival mode's rules each flight frame and draws its texts. Update ends a timed run
 * once TIMED_RUN_MS of game time have passed since the run's clock copy. Otherwise it advances the
 * waves, replaces a lost ship and then handles the purchase menu, in that order. The free function
 * ChooseSurvivalPurchase decides a purchase from a snapshot of the ship's energy and reload cost,
 * and Buy applies the result to the run and the ship. The wave, ship level, gems and menu
 * selection live in the game's SRunState; the class itself keeps only the menu's step time.
 */
#include "frontend/flow/SurvivalRules.h"

#include "core/WString.h"
#include "core/WideFormat.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/layouts/ScreenLayout.h"
#include "platform/Renderer.h"
#include "presentation/fonts/Font.h"
#include "presentation/gui/GuiManager.h"
#include "world/effects/EffectCache.h"
#include "world/game/Game.h"
#include "world/links/ZoneLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectTypes.h"
#include "world/objects/World.h"
#include "world/session/Controls.h"

namespace
{
// Indexed by the current ship level: entry i is the price of going from level i to i + 1, so level
// 2 costs 100.
constexpr int32_t UPGRADE_PRICES[SURVIVAL_TOP_LEVEL] = {15, 25, 100, 200, 300, 350, 375};

// Text ids for LookUpText: the wave title, the run-time label and the five value rows of
// DrawTexts.
constexpr uint32_t WAVE_TEXT = 0xa7000003;
constexpr uint32_t TIME_LABEL = 0xdb000000;
constexpr uint32_t SCORE_LABEL = 0x13000002;
constexpr uint32_t GEMS_LABEL = 0x7f000005;
constexpr uint32_t REPAIR_LABEL = 0xd5000003;
constexpr uint32_t RELOAD_LABEL = 0x17000004;
constexpr uint32_t UPGRADE_LABEL = 0x3d000002;
// On each row the label starts at x 10 and its value at x 90.
constexpr float LABEL_X = 10.0f;
constexpr float VALUE_X = 90.0f;
constexpr uint32_t WHITE = 0xFFFFFFFF;

// Both tests rest on the object types running contiguously from the drone to the disc boss, with
// the bosses at the end, so every boss also counts as an enemy.
bool IsEnemyType(int32_t type)
{
    return type >= OBJECT_ENEMY_DRONE && type <= OBJECT_DISC_BOSS;
}

bool IsBossType(int32_t type)
{
    return type >= OBJECT_STAR_BOSS && type <= OBJECT_DISC_BOSS;
}

void DrawRow(CFont& font, float y, uint32_t label, int32_t value)
{
    font.DrawDataTextWide(LABEL_X, y, 0.0f, LookUpText(label).c_str(), WHITE);
    font.DrawFormatted(VALUE_X, y, 0.0f, WHITE, "%i", static_cast<int>(value));
}
} // namespace

int32_t GetSurvivalUpgradePrice(int32_t level)
{
    // Levels out of range, the top level 7 among them, give 0.
    return level >= 0 && level < SURVIVAL_TOP_LEVEL ? UPGRADE_PRICES[level] : 0;
}

int32_t GetSurvivalRepairCost(const SSurvivalShipState& ship)
{
    if (ship.energy >= ship.maxEnergy)
        return 0;
    // Truncated toward zero: a maximum of 250 gives 12. It matches the repair price that
    // ChooseSurvivalPurchase charges as maxEnergy / 10 / 2.
    return static_cast<int32_t>(ship.maxEnergy / 20.0f);
}

SSurvivalPurchaseResult ChooseSurvivalPurchase(int selection, int32_t level, int32_t gems,
                                               const SSurvivalShipState& ship)
{
    SSurvivalPurchaseResult result;
    switch (selection)
    {
    case SURVIVAL_BUY_UPGRADE:
    {
        // Levels out of range get a price of 0, so the explicit level test refuses them, not the
        // gems test.
        const int32_t price = GetSurvivalUpgradePrice(level);
        // The price must be covered: the gems never go below 0.
        if (level < 0 || level >= SURVIVAL_TOP_LEVEL || gems < price)
            break;
        result.bought = true;
        result.paid = price;
        // Level 6 with 375 gems or more buys level 7 for 375.
        result.newLevel = level + 1;
        break;
    }
    case SURVIVAL_BUY_RELOAD:
        // A reload cost of 0 means every weapon is full, so nothing is sold.
        if (ship.reloadCost <= 0 || gems < ship.reloadCost)
            break;
        result.bought = true;
        result.paid = ship.reloadCost;
        break;
    case SURVIVAL_BUY_REPAIR:
    {
        const int32_t price = static_cast<int32_t>(ship.maxEnergy / 10.0f / 2.0f);
        if (ship.energy >= ship.maxEnergy || gems < price)
            break;
        result.bought = true;
        result.paid = price;
        // With a maximum of 300 the price is 15; energy 200 rises to 260, while energy 280 would
        // reach 340 and is capped at 300.
        const float raised = ship.energy + ship.maxEnergy * 0.2f;
        result.energyAfter = raised < ship.maxEnergy ? raised : ship.maxEnergy;
        break;
    }
    default:
        break;
    }
    return result;
}

void CSurvivalGame::Update(CGameFlow& flow)
{
    CGame& game = flow.GetGame();
    SRunState& run = game.GetRun();
    const uint32_t now = game.GetTime();
    // A timed run ends after five minutes of game time.
    if (run.timedRun && now - run.clockCopy >= TIMED_RUN_MS)
    {
        // The unsigned subtraction gives the elapsed game time even if the clock wrapped between
        // the copy and now.
        flow.SetRunTime(now - run.clockCopy);
        flow.GetCampaign().RecordSurvivalScore(1, flow.GetCampaign().GetScore());
        if (game.GetWorld())
            game.GetWorld()->Clear();
        game.GetEffectCache().Reset();
        flow.ShowDeadScreen(DEATH_SHIP_LOST);
        return;
    }
    // Order matters: waves come first, then a lost ship (which may depend on the wave index just
    // raised), then the menu.
    UpdateWaves(flow, run, now);
    ReplaceLostShip(flow, run);
    UpdateMenu(flow, run, now);
}

// Every three minutes without a boss the next wave comes once the last one's enemies
// are gone (those left warp out first); from the last wave on worms come too.
void CSurvivalGame::UpdateWaves(CGameFlow& flow, SRunState& run, uint32_t now)
{
    CGame& game = flow.GetGame();
    // Nothing happens until WAVE_MS, three minutes, after the current wave began.
    if (now - run.waveStartTime < WAVE_MS)
        return;
    // From wave index 4 on, the waves stop and each frame only permits the worms; waveStartTime is
    // no longer reset.
    if (run.waveIndex >= LAST_WAVE)
    {
        if (SWormPressure* worms = game.GetZones().GetWormPressure())
            worms->permitted = true;
        return;
    }
    CWorld* world = game.GetWorld();
    if (!world)
        return;
    // One pass over every world slot finds whether any boss or any enemy is present.
    bool boss = false, enemies = false;
    for (int32_t slot = 0; slot < world->GetSlotCount(); ++slot)
        if (const CGameObject* object = world->GetSlot(slot))
        {
            boss = boss || IsBossType(object->GetType());
            enemies = enemies || IsEnemyType(object->GetType());
        }
    // A boss holds back the next wave however long ago the three minutes passed.
    if (boss)
        return;
    if (enemies)
    {
        // No new group forms while they go.
        run.waveEnding = true;
        // Enemies that are already warping are skipped, so each one is removed or sent out once;
        // the method returns each frame until none remain.
        for (int32_t slot = 0; slot < world->GetSlotCount(); ++slot)
        {
            CGameObject* object = world->GetSlot(slot);
            if (!object || !IsEnemyType(object->GetType()) || object->GetInfo().warpState != WARP_NONE)
                continue;
            // Without warp sequences they simply go.
            if (!world->HasWarpStep())
            {
                world->RemoveObject(object->GetHandle());
                continue;
            }
            object->SetWarpState(WARP_OUT);
            // The object is marked WARP_OUT and handed to the world's warp list, which takes it
            // away over the following frames.
            world->AddWarp(object->GetHandle());
        }
        return;
    }
    // With no enemies left the next wave begins: index 0 becomes 1 and its start time is now.
    run.waveEnding = false;
    ++run.waveIndex;
    run.waveStartTime = now;
    game.GetZones().ActivateSurvivalWave(run.waveIndex);
}

// A lost ship comes back one level lower while the level is at least 2 and above the
// wave index; otherwise the loss watch ends the run.
void CSurvivalGame::ReplaceLostShip(CGameFlow& flow, SRunState& run)
{
    CGame& game = flow.GetGame();
    CWorld* world = game.GetWorld();
    const int32_t handle = game.GetPlayerShipHandle();
    // While the ship exists its position is recorded each frame, so a replacement appears where
    // the ship was last seen.
    if (!world || handle == NO_OBJECT || world->GetObject(handle))
    {
        if (world && world->GetObject(handle))
            run.shipPosition = world->GetObject(handle)->GetPosition();
        return;
    }
    // A level-3 ship lost on wave index 1 comes back as level 2; on wave index 3 it is not
    // replaced.
    if (run.shipLevel < 2 || run.shipLevel <= run.waveIndex)
        return;
    --run.shipLevel;
    flow.SpawnPlayerShip(run.shipLevel, run.shipPosition);
}

// The station-call action opens the menu; while it stays active up and down move the
// selection (with wrap-around) every 250 ms of game time; letting it go buys.
void CSurvivalGame::UpdateMenu(CGameFlow& flow, SRunState& run, uint32_t now)
{
    CGame& game = flow.GetGame();
    const CControls& controls = game.GetControls();
    const SControlAction& call = controls.GetAction(ACTION_CALL_STATION);
    // A press (down) or a hold both count as the action being active.
    const bool active = call.down || call.held;
    if (active)
    {
        if (!run.menuOpen)
        {
            // Opening the menu starts the blink and the step timer, so the first move waits
            // MENU_STEP_MS.
            run.menuOpen = true;
            run.menuBlinkTime = now;
            m_menuStepTime = now;
        }
        else if (now - m_menuStepTime >= MENU_STEP_MS)
        {
            const SControlAction& up = controls.GetAction(ACTION_THRUST);
            const SControlAction& down = controls.GetAction(ACTION_REVERSE);
            if (up.down || up.held)
            {
                // Adding entries - 1 moves up without going negative: selection 0 becomes 2.
                run.menuSelection = (run.menuSelection + SURVIVAL_MENU_ENTRIES - 1) % SURVIVAL_MENU_ENTRIES;
                m_menuStepTime = now;
            }
            else if (down.down || down.held)
            {
                // Moving down wraps the other way: selection 2 becomes 0.
                run.menuSelection = (run.menuSelection + 1) % SURVIVAL_MENU_ENTRIES;
                m_menuStepTime = now;
            }
        }
    }
    else if (run.menuOpen)
    {
        // The menu closes on release even without a ship; only a ship that exists gets the
        // purchase of the selection as it stands.
        run.menuOpen = false;
        CWorld* world = game.GetWorld();
        if (CGameObject* ship = world ? world->GetObject(game.GetPlayerShipHandle()) : nullptr)
            Buy(flow, run, *ship);
    }
    m_menuActionWasDown = active;
}

void CSurvivalGame::Buy(CGameFlow& flow, SRunState& run, CGameObject& ship)
{
    SSurvivalShipState state;
    // The snapshot is taken at the moment of buying, so the price matches the ship as it stands
    // now.
    GetShipEnergy(ship, state.energy, state.maxEnergy);
    state.reloadCost = GetShipReloadCost(ship);
    const SSurvivalPurchaseResult result =
        ChooseSurvivalPurchase(run.menuSelection, run.shipLevel, run.gemsInHand, state);
    if (!result.bought)
        return;
    // ChooseSurvivalPurchase has already checked that the gems cover result.paid, so they do not
    // go below 0.
    run.gemsInHand -= result.paid;
    switch (run.menuSelection)
    {
    case SURVIVAL_BUY_UPGRADE:
    {
        CCampaignFlowLink& campaign = flow.GetCampaign();
        // The upgrade's price is also added to the campaign score.
        campaign.SetScore(campaign.GetScore() + result.paid);
        const CVector2D place = ship.GetPosition();
        // The position is copied before the old ship is removed, and the new ship of the next
        // level is made at it.
        flow.GetGame().GetWorld()->RemoveObject(ship.GetInfo().handle);
        run.shipLevel = result.newLevel;
        flow.SpawnPlayerShip(run.shipLevel, place);
        break;
    }
    case SURVIVAL_BUY_RELOAD:
        RefillFirstWeapon(ship);
        break;
    case SURVIVAL_BUY_REPAIR:
        SetShipEnergy(ship, result.energyAfter);
        break;
    default:
        break;
    }
}

void CSurvivalGame::DrawTexts(CGameFlow& flow) const
{
    if (!g_gui)
        return;
    CGame& game = flow.GetGame();
    const SRunState& run = game.GetRun();
    const uint32_t now = game.GetTime();
    CFont& font = g_gui->GetFontOrSystem(0);
    // The title shows for the first WAVE_TITLE_MS of each wave and counts from 1: wave index 0
    // shows as wave 1.
    if (now - run.waveStartTime < WAVE_TITLE_MS)
    {
        CWString title;
        FormatWide(title, u"%s %i", LookUpText(WAVE_TEXT).c_str(), static_cast<int>(run.waveIndex + 1));
        font.DrawDataTextWide(300.0f, 230.0f, 0.0f, title.GetText(), WHITE);
    }
    DrawRunTime(TIME_LABEL, now - run.clockCopy, 250.0f, 440.0f);

    // Without a ship the repair and reload rows show 0.
    int32_t repair = 0, reload = 0;
    CWorld* world = game.GetWorld();
    if (CGameObject* ship = world ? world->GetObject(game.GetPlayerShipHandle()) : nullptr)
    {
        SSurvivalShipState state;
        GetShipEnergy(*ship, state.energy, state.maxEnergy);
        repair = GetSurvivalRepairCost(state);
        reload = GetShipReloadCost(*ship);
    }
    // The rows run down from y 440 in steps of 20, with the upgrade price for the current level at
    // 360.
    DrawRow(font, 440.0f, SCORE_LABEL, flow.GetCampaign().GetScore());
    DrawRow(font, 420.0f, GEMS_LABEL, run.gemsInHand);
    DrawRow(font, 400.0f, REPAIR_LABEL, repair);
    DrawRow(font, 380.0f, RELOAD_LABEL, reload);
    DrawRow(font, 360.0f, UPGRADE_LABEL, GetSurvivalUpgradePrice(run.shipLevel));

    // The menu's selection: a white frame blinking every 100 ms.
    if (run.menuOpen && ((now - run.menuBlinkTime) / MENU_BLINK_MS) % 2 == 0 && g_renderer)
    {
        const float scaleX = g_renderer->GetVirtualScaleX(), scaleY = g_renderer->GetVirtualScaleY();
        // An 80 by 20 frame centred at x 45 and y 372 + 20 × selection, in virtual units scaled to
        // the renderer: selection 1 is centred at y 392.
        const float cx = 45.0f, cy = 372.0f + 20.0f * static_cast<float>(run.menuSelection);
        g_renderer->DrawRectF((cx - 40.0f) * scaleX, (cy - 10.0f) * scaleY, 80.0f * scaleX, 20.0f * scaleY, 1.0f, 1.0f,
                              1.0f, 1.0f, false);
    }
}
