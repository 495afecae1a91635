/*
 * Fills the hall-of-fame page with each entry's name and score and the best quick-action time,
 * over a sequence that Show starts and Hide stops. Each entry takes three control ids: its button,
 * then its name and score labels. Choosing an entry records it in the campaign and leaves for the
 * gravity-drive screen.
 */
#include "frontend/screens/HallOfFameScreen.h"

#include "core/DataTree.h"
#include "core/WideFormat.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/records/HallOfFame.h"
#include "presentation/gui/GuiTypes.h"

namespace
{
constexpr uint32_t MINUTE_MS = 60000;
const char16_t* const NO_ENTRY = u"...";
} // namespace

CHallOfFameScreen::CHallOfFameScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_HALL_OF_FAME, LAYOUT)
{
}

std::u16string CHallOfFameScreen::FormatBestTime(uint32_t ms)
{
    // Example: 125000 ms is 125 seconds, at least a minute, so the minutes format gets 2 and 5;
    // 59999 ms is 59 seconds and uses the seconds format.
    const int seconds = static_cast<int>(ms / 1000);
    CWString text;
    if (ms >= MINUTE_MS)
        FormatWide(text, LookUpText(TEXT_BEST_MINUTES).c_str(), seconds / 60, seconds % 60);
    else
        FormatWide(text, LookUpText(TEXT_BEST_SECONDS).c_str(), seconds);
    return std::u16string(text.GetText());
}

int CHallOfFameScreen::GetEntryOfButton(int32_t controlId)
{
    // Only button ids count: 16008 gives offset 6 and entry 2, while 16003 (a name label) gives
    // offset 1 and -1, as does any offset past the last entry.
    const int offset = controlId - FIRST_ENTRY;
    if (offset < 0 || offset % 3 != 0 || offset / 3 >= HALL_OF_FAME_SIZE)
        return -1;
    return offset / 3;
}

void CHallOfFameScreen::Show()
{
    ShowPage();
    m_page.Focus(FIRST_ENTRY);
    m_flow.GetDirector().PlaySequence(SEQUENCE_HALL_OF_FAME, false, 0);
    const CCampaignFlowLink& campaign = m_flow.GetCampaign();
    m_page.SetText(BEST_TIME, FormatBestTime(campaign.GetBestQuickActionTime()));
    for (int k = 0; k < HALL_OF_FAME_SIZE; ++k)
    {
        const int button = FIRST_ENTRY + 3 * k;
        const SPilotRecord* entry = campaign.GetHallOfFameEntry(k);
        // A missing entry or one with score 0 shows "..." in both its name and score labels.
        if (!entry || entry->score == 0)
        {
            m_page.SetText(button + 1, NO_ENTRY);
            m_page.SetText(button + 2, NO_ENTRY);
            continue;
        }
        // The name is widened with PILOT_NAME_SIZE as its bound.
        m_page.SetText(button + 1, WidenToU16(entry->name, PILOT_NAME_SIZE));
        CWString score;
        FormatWide(score, u"%i", static_cast<int>(entry->score));
        m_page.SetText(button + 2, score.GetText());
    }
    ArmInputGate();
}

void CHallOfFameScreen::Hide()
{
    CFrontEndScreen::Hide();
    m_flow.GetDirector().StopSequence();
}

void CHallOfFameScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    const int entry = GetEntryOfButton(controlId);
    if (event == GUI_EVENT_ACTION)
    {
        // Action events go to FocusBackOnBackAction with BACK as target only when they come from
        // an entry button.
        if (entry >= 0)
            FocusBackOnBackAction(event, value, BACK);
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    if (controlId == BACK)
        LeavePageFor(SCREEN_MAIN_MENU);
    else if (entry >= 0)
    {
        // The entry is recorded before the page is left, so the gravity-drive screen finds the
        // hall's chosen entry when it shows.
        m_flow.GetCampaign().SetShownEntry(entry);
        LeavePageFor(SCREEN_GRAV_DRIVE);
    }
}
