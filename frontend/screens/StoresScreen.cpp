/*
 * Lists the campaign's stored items in a window of ROWS rows that scrolls one row at a time, and
 * sells one unit of an item when its row button is activated. BuildRows is the one place the
 * window is filled: it clamps m_scroll, sets m_shownRows and writes each row's store index into
 * m_rowRecords. Show, Sell and Scroll change m_scroll and then call it. HandleEvent maps row
 * button ids to rows through FindRow. Update moves the gem gauges each frame while the screen
 * shows.
 */
#include "frontend/screens/StoresScreen.h"

#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/campaign/StoreRules.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/screens/ComponentInfoPanel.h"
#include "frontend/screens/GemGauges.h"
#include "ships/ShipComponentDatabase.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"

#include <algorithm>

namespace
{
// One point per gem kind; Update hands them to PlaceGemGauges.
const CVector2D GAUGE_POINTS[GEM_KIND_COUNT] = {CVector2D(530.0f, 80.0f), CVector2D(500.0f, 80.0f),
                                                CVector2D(470.0f, 80.0f)};
} // namespace

CStoresScreen::CStoresScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_STORES, LAYOUT)
{
}

// For example, 11015 gives offset 10 and row 2. 11012 (offset 7, not a multiple of 5) and 11040
// (offset 35, row 7 past the last) give -1.
int CStoresScreen::FindRow(int32_t controlId)
{
    const int offset = controlId - FIRST_ROW;
    return offset >= 0 && offset % ROW_STEP == 0 && offset / ROW_STEP < ROWS ? offset / ROW_STEP : -1;
}

// Scroll uses this count to decide whether there is room below the window; without a campaign it
// is 0.
int CStoresScreen::CountRecords() const
{
    const CCampaign* campaign = GetGameCampaign();
    return campaign ? campaign->CountStoredItems() : 0;
}

void CStoresScreen::Show()
{
    ShowPage();
    m_scroll = 0;
    BuildRows();
    m_page.Focus(ENTRY);
    m_flow.GetGame().GetHud().Show(true);
    ShowGemGauges(m_flow, GAUGE_BAR_WIDTH);
    ArmInputGate();
}

void CStoresScreen::Hide()
{
    CFrontEndScreen::Hide();
    HideGemGauges(m_flow);
    m_flow.GetGame().GetHud().Show(false);
}

void CStoresScreen::Update()
{
    if (const CCampaign* campaign = GetGameCampaign())
        PlaceGemGauges(m_flow, campaign->GetState().gems, GAUGE_POINTS);
}

void CStoresScreen::BuildRows()
{
    const CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = campaign ? campaign->GetComponentDatabase() : nullptr;
    const std::vector<int> records = campaign ? ListUsedRecords(*campaign) : std::vector<int>();
    // The scroll never passes the last record: with 10 records, a scroll of 12 becomes 9; with
    // none it becomes 0.
    m_scroll = std::clamp(m_scroll, 0, std::max(static_cast<int>(records.size()) - 1, 0));
    // For example, 10 records scrolled by 5 show 5 rows; 20 records show all 7.
    m_shownRows = std::clamp(static_cast<int>(records.size()) - m_scroll, 0, ROWS);
    for (int row = 0; row < ROWS; ++row)
    {
        const int id = GetRowId(row);
        const bool shown = row < m_shownRows;
        // Hidden rows keep -1, so GetRowRecord and Sell ignore them.
        m_rowRecords[row] = shown ? records[m_scroll + row] : -1;
        // The row button (part 0) and its backing control are shown and enabled together; a hidden
        // row also has its three texts cleared.
        for (int part : {static_cast<int>(ROW_BACKING), 0})
        {
            m_page.SetVisible(id + part, shown);
            m_page.SetEnabled(id + part, shown);
        }
        if (!shown)
        {
            for (int part : {ROW_CATEGORY, ROW_NAME, ROW_COUNT})
                m_page.SetText(id + part, std::u16string());
            continue;
        }
        // A shown row implies records were listed, so campaign is not null here.
        const SStoreRecord& item = campaign->GetState().store[m_rowRecords[row]];
        const SComponentCategory* category = database ? database->GetCategory(item.kind) : nullptr;
        const CShipComponentDef* def = database ? database->GetComponentDef(item.kind, item.definition) : nullptr;
        if (category)
            m_page.SetTextById(id + ROW_CATEGORY, category->m_displayStringId);
        else
            m_page.SetText(id + ROW_CATEGORY, u"...");
        if (def)
            m_page.SetTextById(id + ROW_NAME, def->m_displayStringId);
        else
            m_page.SetText(id + ROW_NAME, u"...");
        m_page.SetText(id + ROW_COUNT, FormatNumber(item.count));
    }
    // Down is enabled only while at least one record lies past the window: 10 records scrolled by
    // 2 leave 8 and enable it; scrolled by 3 they leave 7 and do not.
    const int below = static_cast<int>(records.size()) - m_scroll;
    m_page.SetEnabled(SCROLL_UP, m_scroll >= 1);
    m_page.SetEnabled(SCROLL_DOWN, below >= ROWS + 1);
}

void CStoresScreen::Sell(int row)
{
    CCampaign* campaign = GetGameCampaign();
    const int record = GetRowRecord(row);
    if (!campaign || record < 0)
        return;
    // The count is read before the sale changes it; when the last unit goes, the window steps up
    // one row.
    const bool last = campaign->GetState().store[record].count <= 1;
    if (!SellFromRecord(*campaign, campaign->GetComponentDatabase(), record))
        return;
    if (last && m_scroll > 0)
        --m_scroll;
    BuildRows();
    // After the rebuild, focus stays on the same row index, or on the last shown row if the list
    // got shorter.
    if (m_shownRows > 0)
        m_page.Focus(GetRowId(std::min(row, m_shownRows - 1)));
    else
        m_page.Focus(ENTRY);
}

bool CStoresScreen::Scroll(int step)
{
    const int below = CountRecords() - m_scroll;
    // For example, 9 records scrolled by 2 leave 7 below, so a step down is refused.
    if ((step < 0 && m_scroll <= 0) || (step > 0 && below <= ROWS))
        return false;
    m_scroll += step;
    BuildRows();
    return true;
}

void CStoresScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    const int row = FindRow(controlId);
    // Direction and back actions only move the focus or the list; selling and leaving happen on
    // activation.
    if (event == GUI_EVENT_ACTION)
    {
        if (value == GUI_ACTION_BACK && (controlId == ENTRY || row >= 0))
            m_page.Focus(BACK);
        // Up on the first row and down on the last move the list, the focus staying.
        else if (value == GUI_ACTION_UP && row == 0 && Scroll(-1))
            m_page.Focus(GetRowId(0));
        else if (value == GUI_ACTION_DOWN && row == ROWS - 1 && Scroll(1))
            m_page.Focus(GetRowId(ROWS - 1));
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    if (row >= 0)
    {
        Sell(row);
        return;
    }
    switch (controlId)
    {
    case ENTRY:
        if (m_shownRows > 0)
            m_page.Focus(GetRowId(0));
        break;
    case BACK:
        m_flow.SetScreen(SCREEN_HUB);
        break;
    case SCROLL_UP:
    case SCROLL_DOWN:
        Scroll(controlId == SCROLL_UP ? -1 : 1);
        // Once either end is reached, focus goes to ENTRY rather than staying on a scroll button
        // that may now be disabled.
        if (!m_page.IsEnabled(SCROLL_UP) || !m_page.IsEnabled(SCROLL_DOWN))
            m_page.Focus(ENTRY);
        break;
    default:
        break;
    }
}
