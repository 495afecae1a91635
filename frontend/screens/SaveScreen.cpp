/*
 * The slot-list base fills each slot's name and date texts from the saves folder and writes a note
 * line under them; the save screen builds on it to choose, name, confirm and write a slot.
 * HandleEvent drives the choosing. Activating a slot button disables every slot button and enables
 * that slot's name box. Activating the box runs TakeName, which either refuses the name, asks to
 * overwrite or opens the saving message. The save then runs over several frames in Update through
 * m_step, and every event is dropped until m_step is back to idle.
 */
#include "frontend/screens/SaveScreen.h"

#include "frontend/flow/GameFlow.h"
#include "core/WideFormat.h"
#include "frontend/flow/SaveGames.h"
#include "frontend/layouts/ScreenLayout.h"
#include "presentation/gui/GuiTypes.h"
#include "utility/source/QelPathResolve.h"
#include "world/game/Game.h"
#include "world/session/Controls.h"

#include <algorithm>

namespace
{
// Shown for a damaged slot's name and date, and put back into a name box whose typed name is
// refused.
const char16_t* const NO_SLOT = u"...";
// The same, as the name box's 8-bit text holds it.
const std::string NO_NAME = "...";

// The box keeps the places of erased characters as spaces.
std::string TrimSpaces(const std::string& text)
{
    // Text made only of spaces gives npos and an empty result; for example "  ab " has first 2 and
    // last 3, so substr(2, 2) is "ab".
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each byte becomes the char16_t of the same value, with no multi-byte decoding; the cast through
// unsigned char keeps bytes above 127 from turning negative.
std::u16string Widen(const char* text)
{
    std::u16string wide;
    for (; *text; ++text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}
} // namespace

CSlotListScreen::CSlotListScreen(CGameFlow& flow, int id, const char* layout, int firstSlot, int firstName,
                                 int firstDate, int note)
    : CFrontEndScreen(flow, id, layout), m_firstSlot(firstSlot), m_firstName(firstName), m_firstDate(firstDate),
      m_note(note)
{
}

void CSlotListScreen::ShowSlotList()
{
    ShowPage();
    m_page.Focus(m_firstSlot);
    RefreshSlotList();
    m_flow.GetDirector().PlaySequence(SEQUENCE_SAVE_LOAD, false, -1);
    ArmInputGate();
}

void CSlotListScreen::HideSlotList()
{
    CFrontEndScreen::Hide();
    m_flow.GetDirector().StopSequence();
}

void CSlotListScreen::RefreshSlotList() const
{
    // Without a saves folder no slot is read, and the note is not refreshed either.
    const std::string& folder = m_flow.GetSaves().GetFolder();
    if (folder.empty())
        return;
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
    {
        // A slot without a file keeps whatever text the layout or an earlier refresh gave it.
        if (!DoesSlotExist(folder, slot))
            continue;
        SSaveHead head;
        CWString date;
        // A file that fails its check or has no readable date shows "..." in both texts.
        if (!CheckSaveSlot(folder, slot, &head) || !FormatSlotDate(folder, slot, date))
        {
            m_page.SetText(m_firstName + slot, NO_SLOT);
            m_page.SetText(m_firstDate + slot, NO_SLOT);
            continue;
        }
        m_page.SetText(m_firstName + slot, Widen(head.slotName));
        m_page.SetText(m_firstDate + slot, date.GetText());
    }
    RefreshNote();
}

void CSlotListScreen::RefreshNote() const
{
    CWString note;
    // Files kept aside take precedence: when there are any, only the first is named and unusable
    // slots go unreported.
    const std::vector<std::string> kept = m_flow.GetSaves().TakeKeptAside();
    if (!kept.empty())
    {
        const std::string keptAs = GetPathName(kept.front());
        // The original name is the kept name up to the damaged-file suffix; without the suffix
        // rfind gives npos and substr keeps the whole name.
        const std::string file = keptAs.substr(0, keptAs.rfind(DAMAGED_FILE_SUFFIX));
        FormatWide(note, LookUpKeyedText(TEXT_KEPT_ASIDE).c_str(), Widen(file.c_str()).c_str(),
                   Widen(keptAs.c_str()).c_str());
        m_page.SetText(m_note, note.GetText());
        return;
    }
    const std::string& folder = m_flow.GetSaves().GetFolder();
    // first is the lowest unusable slot and the only one whose reason is shown; more counts the
    // others.
    int first = -1, more = 0;
    std::string why;
    for (int slot = 0; slot < SAVE_SLOT_COUNT && !folder.empty(); ++slot)
    {
        const std::string reason = DescribeUnusableSlot(folder, slot);
        if (reason.empty())
            continue;
        if (first < 0)
        {
            first = slot;
            why = reason;
        }
        else
            ++more;
    }
    if (first >= 0)
    {
        // The screens number the slots from 1.
        FormatWide(note, LookUpKeyedText(TEXT_SLOT_UNUSABLE).c_str(), first + 1, Widen(why.c_str()).c_str());
        if (more > 0)
        {
            CWString rest;
            FormatWide(rest, LookUpKeyedText(TEXT_MORE_UNUSABLE).c_str(), more);
            // note is both target and source, so its text is copied first, and the count text is
            // appended after a space.
            FormatWide(note, u"%s %s", std::u16string(note.GetText()).c_str(), rest.GetText());
        }
    }
    m_page.SetText(m_note, note.GetText());
}

int CSlotListScreen::GetSlotOfButton(int32_t controlId) const
{
    // With firstSlot 8003, control 8005 gives slot 2; ids below firstSlot, or at firstSlot +
    // SAVE_SLOT_COUNT and above, give -1.
    return controlId >= m_firstSlot && controlId < m_firstSlot + SAVE_SLOT_COUNT ? controlId - m_firstSlot : -1;
}

CSaveScreen::CSaveScreen(CGameFlow& flow)
    : CSlotListScreen(flow, SCREEN_SAVE, LAYOUT, FIRST_SLOT, FIRST_NAME, FIRST_DATE, NOTE)
{
}

void CSaveScreen::Show()
{
    // m_selected is cleared before ReleaseSlots, so the focus lands on the first slot's button.
    m_selected = -1;
    m_step = STEP_IDLE;
    m_overwritePending = false;
    ShowSlotList();
    ReleaseSlots();
}

void CSaveScreen::Hide()
{
    HideSlotList();
    m_selected = -1;
    m_step = STEP_IDLE;
}

void CSaveScreen::ReleaseSlots()
{
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
    {
        m_page.SetEnabled(FIRST_SLOT + slot, true);
        m_page.SetEnabled(FIRST_NAME + slot, false);
    }
    // The focus is set before m_selected is cleared, so the button of the slot just abandoned
    // takes it back.
    m_page.Focus(FIRST_SLOT + (m_selected >= 0 ? m_selected : 0));
    m_selected = -1;
}

void CSaveScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    // While a save runs every event is dropped, so the slot, the name and the popups cannot change
    // under it.
    if (m_step != STEP_IDLE)
        return;
    if (IsPopupOpen())
    {
        if (event == GUI_EVENT_ACTIVATED)
            HandlePopupEvent(controlId);
        return;
    }
    const bool slotButton = GetSlotOfButton(controlId) >= 0;
    const bool nameBox = controlId >= FIRST_NAME && controlId < FIRST_NAME + SAVE_SLOT_COUNT;
    // Action events only go to FocusBackOnBackAction, with BACK, when a slot button has the focus;
    // from any other control they are dropped.
    if (event == GUI_EVENT_ACTION)
    {
        if (slotButton)
            FocusBackOnBackAction(event, value, BACK);
        return;
    }
    // Cancelling the edit in the selected slot's box returns to choosing a slot.
    if (event == GUI_EVENT_EDIT_CANCELLED && nameBox && controlId - FIRST_NAME == m_selected)
    {
        ReleaseSlots();
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    if (controlId == BACK)
        LeavePageFor(SCREEN_MAIN_MENU);
    else if (slotButton && m_selected < 0)
    {
        // A slot is taken only while none is selected; disabling all slot buttons leaves the name
        // box as the only way on.
        m_selected = GetSlotOfButton(controlId);
        for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
            m_page.SetEnabled(FIRST_SLOT + slot, false);
        m_page.SetEnabled(FIRST_NAME + m_selected, true);
        FocusNameBox();
    }
    else if (nameBox && controlId - FIRST_NAME == m_selected)
        TakeName();
}

void CSaveScreen::FocusNameBox()
{
    const int box = FIRST_NAME + m_selected;
    m_page.Focus(box);
    // The text is trimmed so that padding spaces do not hide the placeholder.
    m_overNoName = TrimSpaces(m_page.GetEditText(box, SAVE_NAME_BYTES)) == NO_NAME;
}

// The typed name without spaces at its ends: refused when it is "...", empty or
// another slot's.
void CSaveScreen::TakeName()
{
    const int box = FIRST_NAME + m_selected;
    std::string name = m_page.GetEditText(box, SAVE_NAME_BYTES);
    // The box writes over its text, so a name shorter than the "..." it was typed over
    // would keep the dots the typing did not reach: they are no part of the name.
    if (m_overNoName)
        for (size_t at = size_t(std::max(0, m_page.GetEditCursor(box))); at < NO_NAME.size() && at < name.size(); ++at)
            if (name[at] == '.')
                name[at] = ' ';
    // Typing "ab" over "..." leaves the cursor at 2 and the text "ab."; the loop turns index 2
    // into a space, and trimming gives "ab".
    name = TrimSpaces(name);
    const CSaveGames& saves = m_flow.GetSaves();
    // A refused name puts "..." back and refocuses the box, so m_overNoName is true again for the
    // next attempt.
    if (name.empty() || name == NO_NAME || IsSlotNameUsed(saves.GetFolder(), name.c_str(), m_selected))
    {
        m_page.SetText(box, NO_SLOT);
        FocusNameBox();
        return;
    }
    m_slotName = name;
    // m_overwritePending tells HandlePopupEvent that this popup's confirm goes on to the saving
    // message.
    if (DoesSlotExist(saves.GetFolder(), m_selected))
    {
        OpenPopup(OVERWRITE_POPUP, POPUP_CONFIRM);
        m_overwritePending = true;
        CGame& game = m_flow.GetGame();
        // Pending control input is flushed at this frame as the popup opens.
        game.GetControls().Flush(game.GetFrameCount());
        return;
    }
    OpenSavingMessage();
}

void CSaveScreen::OpenSavingMessage()
{
    // From here Update advances the steps; until m_step returns to idle, HandleEvent ignores
    // events and IsBusy is true.
    m_step = STEP_MESSAGE_SHOWN;
    OpenPopup(SLOT_WARNING_POPUP, -1, TEXT_SAVING);
}

void CSaveScreen::HandlePopupEvent(int32_t controlId)
{
    // Confirm either goes from the overwrite question to saving, or dismisses the result popup and
    // returns to choosing a slot.
    if (controlId == POPUP_CONFIRM)
    {
        ClosePopup(-1);
        if (m_overwritePending)
        {
            m_overwritePending = false;
            OpenSavingMessage();
            return;
        }
        ReleaseSlots();
    }
    else if (controlId == POPUP_CANCEL)
    {
        // Relisting writes the slot's stored name over the typed one, since this slot has a file.
        ClosePopup(-1);
        m_overwritePending = false;
        RefreshSlotList();
        ReleaseSlots();
    }
}

// The message is drawn once before the save, and stays until 2000 ms have passed.
void CSaveScreen::Update()
{
    switch (m_step)
    {
    // This step only advances, so the message is drawn for one frame before the save, which runs
    // within a single call.
    case STEP_MESSAGE_SHOWN:
        m_step = STEP_SAVE_NOW;
        break;
    case STEP_SAVE_NOW:
        // The wait counts from before the save, so time spent saving is part of the 2000 ms.
        m_messageStart = GetScreenTime();
        m_saved = m_flow.GetSaves().Save(m_selected, m_slotName.c_str());
        m_step = STEP_WAIT;
        break;
    case STEP_WAIT:
        if (!HasTimeCome(GetScreenTime(), m_messageStart + SLOT_MESSAGE_MS))
            break;
        ClosePopup(-1);
        // The result popup's confirm reaches HandlePopupEvent with no overwrite pending, which
        // releases the slots.
        OpenPopup(m_saved ? COMPLETE_POPUP : FAILED_POPUP, POPUP_CONFIRM);
        RefreshSlotList();
        ArmInputGate();
        m_step = STEP_IDLE;
        break;
    default:
        break;
    }
}
