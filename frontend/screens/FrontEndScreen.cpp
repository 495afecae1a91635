/*
 * Keeps a static table of screens indexed by screen id so that one static GUI callback can route
 * each event to the screen whose id its controls carry as owner. The constructor registers the
 * screen and the destructor unregisters it, clears the focus and destroys both layouts. Load
 * builds the page hidden. A subclass's Show calls ShowPage, which installs DispatchEvent.
 * DispatchEvent drops every event while the screen's input gate, armed from screen time, still
 * stands, and the popup helpers keep at most one popup loaded.
 */
#include "frontend/screens/FrontEndScreen.h"

#include "frontend/flow/GameFlow.h"
#include "frontend/flow/ScreenIds.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"

namespace
{
// The screens by id, for the callback; the owner value of a screen's controls is its id.
CFrontEndScreen* s_screens[SCREEN_TABLE_SIZE] = {};
} // namespace

CFrontEndScreen* GetFrontEndScreen(const CGameFlow& flow, int id)
{
    return dynamic_cast<CFrontEndScreen*>(flow.GetScreen(id));
}

CFrontEndScreen::CFrontEndScreen(CGameFlow& flow, int screenId, const char* layoutFile)
    : m_flow(flow), m_id(screenId), m_layoutFile(layoutFile)
{
    // An id of 0 or one outside the table is never registered, so DispatchEvent never reaches that
    // screen.
    if (m_id > 0 && m_id < SCREEN_TABLE_SIZE)
        s_screens[m_id] = this;
}

CFrontEndScreen::~CFrontEndScreen()
{
    // The slot is cleared only while it still points here, so another screen registered later
    // under the same id stays reachable.
    if (m_id > 0 && m_id < SCREEN_TABLE_SIZE && s_screens[m_id] == this)
        s_screens[m_id] = nullptr;
    if (g_gui)
        g_gui->SetFocus(-1);
    m_popup.Destroy();
    m_page.Destroy();
}

void CFrontEndScreen::Load()
{
    if (m_layoutFile)
        m_page.Load(m_layoutFile, m_id);
    // A layout without its page window still loads; nothing is hidden then.
    m_page.SetVisible(GetPageId(m_id), false);
}

void CFrontEndScreen::Hide()
{
    ClosePopup(-1);
    HidePage();
}

bool CFrontEndScreen::IsPopupOpen() const
{
    return m_popup.Find(POPUP_WINDOW) != nullptr;
}

void CFrontEndScreen::ArmInputGate(uint32_t ms)
{
    // The gate is an absolute screen time: armed at 10000 ms with the default, events are dropped
    // until 10250 ms.
    m_inputGate = GetScreenTime() + ms;
}

bool CFrontEndScreen::IsInputGateOpen() const
{
    return HasTimeCome(GetScreenTime(), m_inputGate);
}

void CFrontEndScreen::DispatchEvent(int32_t owner, int32_t controlId, int32_t event, int32_t value)
{
    // An owner of zero or less, one beyond the table, or an empty slot drops the event silently.
    if (owner <= 0 || owner >= SCREEN_TABLE_SIZE || !s_screens[owner])
        return;
    CFrontEndScreen& screen = *s_screens[owner];
    if (!screen.IsInputGateOpen())
        return;
    screen.HandleEvent(controlId, event, value);
}

void CFrontEndScreen::ShowPage()
{
    m_page.SetVisible(GetPageId(m_id), true);
    if (g_gui)
        g_gui->SetEventCallback(&CFrontEndScreen::DispatchEvent);
}

void CFrontEndScreen::HidePage()
{
    m_page.SetVisible(GetPageId(m_id), false);
}

void CFrontEndScreen::LeavePageFor(int screen)
{
    HidePage();
    m_flow.GetDirector().StopSequence();
    m_flow.SetScreen(screen);
}

bool CFrontEndScreen::OpenPopup(const char* file, int focusId, uint32_t messageId)
{
    // Destroying first keeps at most one popup; if the load then fails, no popup is left open and
    // false comes back.
    m_popup.Destroy();
    if (!m_popup.Load(file, m_id))
        return false;
    m_popup.SetVisible(POPUP_WINDOW, true);
    if (messageId != NO_TEXT)
        m_popup.SetTextById(POPUP_MESSAGE, messageId);
    m_popup.Focus(focusId);
    return true;
}

void CFrontEndScreen::ClosePopup(int focusId)
{
    // With no popup loaded, the focus is left as it is.
    if (!m_popup.IsLoaded())
        return;
    m_popup.SetVisible(POPUP_WINDOW, false);
    m_popup.Destroy();
    if (focusId >= 0)
        m_page.Focus(focusId);
}

bool CFrontEndScreen::FocusBackOnBackAction(int32_t event, int32_t value, int backId)
{
    if (event != GUI_EVENT_ACTION || value != GUI_ACTION_BACK)
        return false;
    if (m_page.IsVisible(backId))
        m_page.Focus(backId);
    // True even when the back button is hidden, so the caller treats the back action as used
    // either way.
    return true;
}
