/*
 * Drives the ship select screen. Show clears the slot in hand and the pending action, then
 * RefreshSlots labels each design slot from the level's ship database with its name or an
 * empty-slot text, plus a condition percent from the campaign's stored health against its hull's
 * health. Choosing a slot either enables modify, sell and dismantle for an existing design or,
 * when the stores hold a hull, opens the name popup. m_pending records which popup is open so that
 * Confirm can route to ConfirmName, SellDesign or DismantleDesign. The construction screen is
 * given the slot through SetDesign before the flow switches to it: as new after a name is
 * accepted, as existing from Modify.
 */
#include "frontend/screens/ShipSelectScreen.h"

#include "core/DataTree.h"
#include "core/WString.h"
#include "core/WideFormat.h"
#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/campaign/ShipDesignRules.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/screens/ShipConstructScreen.h"
#include "presentation/gui/GuiManager.h"
#include "ships/ShipComponentDatabase.h"
#include "ships/ShipLevelData.h"
#include "world/game/Game.h"
#include "world/links/ZoneLink.h"

namespace
{
constexpr uint32_t TEXT_CONDITION = 0xa1000003;
constexpr uint32_t TEXT_EMPTY_SLOT = 0x24000001;
// The default names of slots 2, 3 and 4.
constexpr uint32_t TEXT_DEFAULT_NAME[3] = {0x4a000002, 0xac000004, 0xaa000005};

std::u16string FormatCondition(int percent)
{
    const std::u16string format = LookUpText(TEXT_CONDITION);
    CWString text;
    // When the text lookup yields nothing, a built-in "%i%%" format is used, so 57 shows as "57%".
    FormatWide(text, format.empty() ? u"%i%%" : format.c_str(), percent);
    return std::u16string(text.GetText());
}

int32_t GetHullHealth(const CShipComponentDatabase* database, int32_t hull)
{
    // A missing database or hull definition gives 0, and that 0 is what GetConditionPercent
    // receives as the hull's health.
    const CHullDef* def = database ? database->GetHullDef(hull) : nullptr;
    return def ? static_cast<int32_t>(def->m_health) : 0;
}
} // namespace

CShipSelectScreen::CShipSelectScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_SHIP_SELECT, LAYOUT)
{
}

bool CShipSelectScreen::IsTutorial() const
{
    return m_flow.GetDirector().GetProgressStage() == STAGE_TUTORIAL;
}

// The slot in hand and the pending action are cleared on every show, so a choice made on an
// earlier visit never carries over.
void CShipSelectScreen::Show()
{
    ShowPage();
    m_slot = 0;
    m_pending = PENDING_NONE;
    RefreshSlots();
    m_flow.GetDirector().PlaySequence(SEQUENCE_BACKDROP, false, -1);
    ArmInputGate();
}

void CShipSelectScreen::Hide()
{
    // Only m_pending is cleared here; m_slot keeps its value until the next Show.
    CFrontEndScreen::Hide();
    m_flow.GetDirector().StopSequence();
    m_pending = PENDING_NONE;
}

void CShipSelectScreen::SetSlotActions(bool enabled)
{
    for (int id : {MODIFY, SELL, DISMANTLE})
        m_page.SetEnabled(id, enabled);
}

// The tutorial's lesson builds a new ship on the hull it had made: only the empty
// bays take it. A design chosen there could never pass the lesson (the construction
// screen keeps the pilot until the stores are fitted), so the designs wait.
void CShipSelectScreen::RefreshSlots()
{
    const CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    SetSlotActions(false);
    int focus = BACK;
    // The walk runs from the last slot to the first, so focus ends on the lowest enabled slot
    // button and stays on BACK only when none is enabled. Example: in the tutorial with a design
    // in the middle slot and the other two empty, the last slot sets focus, the middle one is
    // skipped as disabled, and the first slot takes the focus.
    for (int slot = LAST_PLAYER_DESIGN; slot >= FIRST_PLAYER_DESIGN; --slot)
    {
        const int button = GetSlotButton(slot);
        // The condition controls follow the slots in order, so the second slot's condition is
        // FIRST_CONDITION + 1.
        const int condition = FIRST_CONDITION + slot - FIRST_PLAYER_DESIGN;
        const CShipConfig* design = database ? database->GetShipConfig(slot) : nullptr;
        if (design)
        {
            m_page.SetText(button, WidenToU16(design->m_ident.c_str()));
            m_page.SetEnabled(button, !IsTutorial());
            m_page.SetVisible(condition, true);
            const int32_t stored = campaign ? campaign->GetStoredHealth(slot) : 0;
            const int percent = GetConditionPercent(stored, GetHullHealth(database, design->m_hull));
            m_page.SetText(condition, FormatCondition(percent));
        }
        else
        {
            m_page.SetTextById(button, TEXT_EMPTY_SLOT);
            m_page.SetVisible(condition, false);
            m_page.SetEnabled(button, true);
        }
        if (m_page.IsEnabled(button))
            focus = button;
    }
    // The current ship, slot 0, gets its own condition line, measured against hull 0's health.
    const int32_t stored = campaign ? campaign->GetStoredHealth(0) : 0;
    m_page.SetText(CURRENT_CONDITION, FormatCondition(GetConditionPercent(stored, GetHullHealth(database, 0))));
    m_page.Focus(focus);
}

void CShipSelectScreen::ChooseSlot(int slot)
{
    CCampaign* campaign = GetGameCampaign();
    CShipComponentDatabase* database = GetLevelShipDatabase();
    // Without a campaign or a database nothing changes, not even m_slot.
    if (!campaign || !database)
        return;
    m_slot = slot;
    if (database->GetShipConfig(slot))
    {
        SetSlotActions(true);
        m_page.Focus(MODIFY);
        return;
    }
    SetSlotActions(false);
    // A design needs a hull to be built on: without one in the stores no name is asked.
    if (!HasStoredHull(*campaign))
        return;
    // m_pending is set before the popup opens. If opening fails it stays set, but GetPending
    // reports none while no popup is open.
    m_pending = PENDING_NAME;
    if (!OpenPopup(NAME_POPUP, NAME_EDIT))
        return;
    // The default-name table is indexed from the first player slot, so the three entries match the
    // three design slots in order.
    m_popup.SetText(NAME_EDIT, LookUpText(TEXT_DEFAULT_NAME[slot - FIRST_PLAYER_DESIGN]));
    m_popup.SetVisible(NAME_WARNING, false);
    ArmInputGate();
}

void CShipSelectScreen::CloseAndFocus()
{
    // No focus target is passed because the RefreshSlots call below sets the focus itself.
    ClosePopup(-1);
    m_pending = PENDING_NONE;
    RefreshSlots();
}

void CShipSelectScreen::ConfirmName()
{
    CCampaign* campaign = GetGameCampaign();
    CShipComponentDatabase* database = GetLevelShipDatabase();
    if (!campaign || !database)
        return;
    const std::string name = TrimDesignName(m_popup.GetEditText(NAME_EDIT, DESIGN_NAME_TYPED_MAX + 1));
    // A name that trims to nothing leaves the popup open and shows no warning.
    if (name.empty())
        return;
    if (!IsValidDesignName(name) || IsDesignNameInUse(*campaign, *database, name))
    {
        m_popup.SetVisible(NAME_WARNING, true);
        m_popup.Focus(NAME_EDIT);
        return;
    }
    // If CreateDesign fails, the popup stays open and m_pending keeps PENDING_NAME.
    if (!CreateDesign(*campaign, *database, m_slot, name))
        return;
    ClosePopup(-1);
    m_pending = PENDING_NONE;
    // SetDesign must come before SetScreen so that the construction screen's next Show edits this
    // slot as a new design. If the screen is missing or is not a CShipConstructScreen, the
    // dynamic_cast yields null and only the switch happens.
    if (auto* construct = dynamic_cast<CShipConstructScreen*>(m_flow.GetScreen(SCREEN_SHIP_CONSTRUCT)))
        construct->SetDesign(m_slot, true);
    m_flow.SetScreen(SCREEN_SHIP_CONSTRUCT);
}

void CShipSelectScreen::Confirm()
{
    CCampaign* campaign = GetGameCampaign();
    CShipComponentDatabase* database = GetLevelShipDatabase();
    CZoneLink& zones = m_flow.GetGame().GetZones();
    switch (m_pending)
    {
    case PENDING_NAME:
        // This returns without closing, since ConfirmName closes the popup only when the design is
        // created.
        ConfirmName();
        return;
    case PENDING_SELL:
        if (campaign && database)
            SellDesign(*campaign, *database, zones, m_slot);
        break;
    case PENDING_DISMANTLE:
        // Refused (the design kept) when the stores have no room for its parts.
        if (campaign && database)
            DismantleDesign(*campaign, *database, zones, m_slot);
        break;
    default:
        break;
    }
    // Sell and dismantle always drop the slot in hand and close the popup, whether or not the
    // action went through.
    m_slot = 0;
    CloseAndFocus();
}

void CShipSelectScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    // While a popup is open, every event stops in this branch.
    if (IsPopupOpen())
    {
        if (event == GUI_EVENT_EDIT_CANCELLED || (event == GUI_EVENT_ACTION && value == GUI_ACTION_BACK) ||
            (event == GUI_EVENT_ACTIVATED && controlId == CANCEL))
        {
            // The slot is copied first because RefreshSlots, inside CloseAndFocus, moves focus to
            // the lowest enabled slot; the chosen slot's button is refocused afterwards.
            const int slot = m_slot;
            CloseAndFocus();
            if (slot >= FIRST_PLAYER_DESIGN && m_page.IsEnabled(GetSlotButton(slot)))
                m_page.Focus(GetSlotButton(slot));
            m_slot = 0;
        }
        // Enter in the name field confirms as the button does.
        else if (event == GUI_EVENT_ACTIVATED &&
                 (controlId == CONFIRM || (controlId == NAME_EDIT && m_pending == PENDING_NAME)))
            Confirm();
        return;
    }
    if (event == GUI_EVENT_ACTION)
    {
        // Action events outside a popup only feed the back navigation, and on BACK itself they are
        // ignored.
        if (controlId != BACK)
            FocusBackOnBackAction(event, value, BACK);
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    switch (controlId)
    {
    case FIRST_SLOT:
    case FIRST_SLOT + 1:
    case FIRST_SLOT + 2:
        // The three slot buttons map in order onto the design slots, starting at
        // FIRST_PLAYER_DESIGN.
        ChooseSlot(controlId - FIRST_SLOT + FIRST_PLAYER_DESIGN);
        break;
    case BACK:
        // During the ship select tutorial step, BACK does nothing, which keeps the player on this
        // screen.
        if (m_flow.GetDirector().GetTutorialStep() != STEP_SHIP_SELECT)
            m_flow.SetScreen(SCREEN_HUB);
        break;
    case MODIFY:
        // Modify, sell and dismantle need a slot in hand; with m_slot at 0, after Show or a
        // confirmation, they are ignored.
        if (m_slot >= FIRST_PLAYER_DESIGN)
        {
            if (auto* construct = dynamic_cast<CShipConstructScreen*>(m_flow.GetScreen(SCREEN_SHIP_CONSTRUCT)))
                construct->SetDesign(m_slot, false);
            m_flow.SetScreen(SCREEN_SHIP_CONSTRUCT);
        }
        break;
    case SELL:
    case DISMANTLE:
        if (m_slot < FIRST_PLAYER_DESIGN)
            break;
        m_pending = controlId == SELL ? PENDING_SELL : PENDING_DISMANTLE;
        if (OpenPopup(CONFIRM_POPUP, CANCEL))
            ArmInputGate();
        break;
    default:
        break;
    }
}
