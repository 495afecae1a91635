/*
 * Loads a save slot in steps spread over Update calls while the loading popup shows. HandleEvent
 * checks the slot and sets m_slot, which keeps the screen busy and drops all input. Update lets
 * one frame pass, loads, waits out the message time, then opens the complete or failed popup. Its
 * confirm button returns focus to the chosen slot and leads to the hub or refreshes the list.
 */
#include "frontend/screens/LoadScreen.h"

#include "frontend/flow/GameFlow.h"
#include "frontend/flow/SaveGames.h"
#include "frontend/screens/SaveScreen.h"
#include "presentation/gui/GuiTypes.h"

CLoadScreen::CLoadScreen(CGameFlow& flow)
    : CSlotListScreen(flow, SCREEN_LOAD, LAYOUT, FIRST_SLOT, FIRST_NAME, FIRST_DATE, NOTE)
{
}

void CLoadScreen::Show()
{
    m_slot = -1;
    ShowSlotList();
}

void CLoadScreen::Hide()
{
    HideSlotList();
    m_slot = -1;
}

void CLoadScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    const int slot = GetSlotOfButton(controlId);
    // While a load is under way every event is dropped.
    if (m_slot >= 0)
        return;
    if (IsPopupOpen())
    {
        if (event != GUI_EVENT_ACTIVATED || controlId != POPUP_CONFIRM)
            return;
        // m_chosenSlot is used because m_slot has already gone back to -1 by the time this popup
        // can be confirmed.
        ClosePopup(FIRST_SLOT + m_chosenSlot);
        if (m_loaded)
            LeavePageFor(SCREEN_HUB);
        else
            RefreshSlotList();
        return;
    }
    if (event == GUI_EVENT_ACTION)
    {
        if (slot >= 0)
            FocusBackOnBackAction(event, value, BACK);
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    if (controlId == BACK)
        LeavePageFor(SCREEN_MAIN_MENU);
    else if (slot >= 0)
    {
        // A slot that fails the check is refused without any popup.
        if (!CheckSaveSlot(m_flow.GetSaves().GetFolder(), slot))
            return;
        m_slot = slot;
        m_chosenSlot = slot;
        m_firstFrame = false;
        m_loadDone = false;
        OpenPopup(SLOT_WARNING_POPUP, -1, TEXT_LOADING);
    }
}

// The message is drawn once before the load, and stays until 2000 ms have passed.
void CLoadScreen::Update()
{
    if (m_slot < 0)
        return;
    if (!m_firstFrame)
    {
        // This first frame is skipped so that the loading popup is drawn before the load, which
        // may block.
        m_firstFrame = true;
        return;
    }
    if (!m_loadDone)
    {
        // The start time is taken before the load, so the load's own time counts toward the wait:
        // a 500 ms load leaves 1500 ms more.
        m_messageStart = GetScreenTime();
        std::string why;
        m_loaded = m_flow.GetSaves().Load(m_slot, why);
        m_loadDone = true;
        return;
    }
    if (!HasTimeCome(GetScreenTime(), m_messageStart + SLOT_MESSAGE_MS))
        return;
    ClosePopup(-1);
    OpenPopup(m_loaded ? COMPLETE_POPUP : FAILED_POPUP, POPUP_CONFIRM);
    m_slot = -1;
    ArmInputGate();
}
