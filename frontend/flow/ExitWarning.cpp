/*
 * Runs the exit popup. Open loads the layout, takes over the GUI's event callback and focus,
 * pauses a flight if needed, and picks two distinct quote frames. UpdateBlink toggles the blinking
 * line each time the interval passes. PlaceQuotes keeps the quote sprites on the screen while the
 * camera moves. The static Callback reaches the open instance through s_openWarning and sends
 * activations to HandleEvent. HandleEvent always calls Close, which puts back the saved callback,
 * focus and pause, before it asks the flow to quit or to leave.
 */
#include "frontend/flow/ExitWarning.h"

#include "core/Random.h"
#include "frontend/flow/FlowScreen.h"
#include "frontend/flow/GameFlow.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/sprites/SpriteTypes.h"
#include "world/game/Game.h"

namespace
{
// The owner value of the popup's controls: above every screen id.
constexpr int32_t EXIT_WARNING_OWNER = 1000;
// The warning text ids; Open picks one by fromFrontEnd.
constexpr uint32_t TEXT_IN_FLIGHT = 0x1000004;
constexpr uint32_t TEXT_IN_FRONT_END = 0xa0000003;
// Screen positions of the two quotes. In flight the camera's view is added to them.
constexpr float QUOTE_X[2] = {160.0f, 477.0f};
constexpr float QUOTE_Y = 290.0f;

// Set only while a popup is open, because the static GUI callback carries no object pointer.
CExitWarning* s_openWarning = nullptr;
} // namespace

CExitWarning::CExitWarning(CGameFlow& flow) : m_flow(flow), m_game(flow.GetGame())
{
}

bool CExitWarning::Open(bool fromFrontEnd)
{
    // Refuses when already open or when there is no GUI. A failed layout load also changes
    // nothing.
    if (IsOpen() || !g_gui)
        return false;
    if (!m_layout.Load(LAYOUT, EXIT_WARNING_OWNER))
        return false;
    // The focus and callback are saved before they are taken over, so Close can put them back.
    m_savedFocus = g_gui->GetFocusHandle();
    m_savedCallback = g_gui->GetEventCallback();
    s_openWarning = this;
    g_gui->SetEventCallback(&CExitWarning::Callback);
    m_layout.SetVisible(POPUP_WINDOW, true);
    m_layout.Focus(EXIT_CANCEL);
    m_layout.SetTextById(EXIT_TEXT, fromFrontEnd ? TEXT_IN_FRONT_END : TEXT_IN_FLIGHT);
    m_fromFrontEnd = fromFrontEnd;
    m_pausedByWarning = false;
    if (!fromFrontEnd)
    {
        // Only a game this popup paused is unpaused by Close. A game already paused stays paused.
        m_pausedByWarning = !m_game.IsPaused();
        m_game.SetPaused(true);
        SetPointerShown(true);
    }
    m_blinkTime = GetScreenTime() + BLINK_MS;

    // Two different quotes, or none over a busy screen.
    const CFlowScreen* screen = m_flow.GetCurrentScreen();
    const int quotes = m_game.GetQuoteCount();
    if ((screen && screen->IsBusy()) || quotes < 2)
    {
        m_layout.SetVisible(EXIT_QUOTE_A, false);
        m_layout.SetVisible(EXIT_QUOTE_B, false);
        m_quoteFrames[0] = m_quoteFrames[1] = -1;
        return true;
    }
    // For example, 20 quotes are capped to 16, and 3 quotes give frames picked from 3. Because at
    // least two quotes are known to exist here, the redraw loop can find a second frame that
    // differs.
    const int count = quotes < QUOTE_COUNT ? quotes : QUOTE_COUNT;
    m_quoteFrames[0] = GetGameRandom().Below(count);
    do
        m_quoteFrames[1] = GetGameRandom().Below(count);
    while (m_quoteFrames[1] == m_quoteFrames[0]);
    ShowQuotes(true);
    PlaceQuotes();
    return true;
}

void CExitWarning::ShowQuotes(bool show)
{
    CAnimatedSprite* sprites[2] = {&m_game.GetQuoteSpriteA(), &m_game.GetQuoteSpriteB()};
    for (int i = 0; i < 2; ++i)
    {
        if (!show || m_quoteFrames[i] < 0)
        {
            sprites[i]->Hide();
            continue;
        }
        sprites[i]->SetFrame(static_cast<uint32_t>(m_quoteFrames[i]));
        sprites[i]->SetFlags(SPRITE_VIRTUAL, true);
        sprites[i]->Show();
    }
}

// In flight the sprite bank scrolls by the camera: the quotes move with it so that
// they stay where the popup shows them.
void CExitWarning::PlaceQuotes()
{
    if (!IsOpen() || m_quoteFrames[0] < 0)
        return;
    float x = 0.0f, y = 0.0f;
    if (!m_fromFrontEnd)
    {
        // Each view coordinate is cut to whole pixels through int32_t, so 12.7 becomes 12.
        x = static_cast<float>(static_cast<int32_t>(m_game.GetCamera().GetView().x));
        y = static_cast<float>(static_cast<int32_t>(m_game.GetCamera().GetView().y));
    }
    m_game.GetQuoteSpriteA().SetPosition(CVector2D(QUOTE_X[0] + x, QUOTE_Y + y));
    m_game.GetQuoteSpriteB().SetPosition(CVector2D(QUOTE_X[1] + x, QUOTE_Y + y));
}

void CExitWarning::Close()
{
    if (!IsOpen())
        return;
    m_layout.Destroy();
    // Focus goes back only if the saved control still exists.
    if (g_gui)
    {
        g_gui->SetEventCallback(m_savedCallback);
        if (g_gui->GetControl(m_savedFocus))
            g_gui->SetFocus(m_savedFocus);
    }
    s_openWarning = nullptr;
    // The key ring and controls are emptied at the current frame count when the popup closes.
    ClearKeyRing();
    m_game.GetControls().Flush(m_game.GetFrameCount());
    if (m_pausedByWarning)
        m_game.SetPaused(false);
    m_pausedByWarning = false;
    // The frames are cleared first, so ShowQuotes hides both sprites.
    m_quoteFrames[0] = m_quoteFrames[1] = -1;
    ShowQuotes(false);
}

void CExitWarning::UpdateBlink()
{
    const uint32_t now = GetScreenTime();
    if (!HasTimeCome(now, m_blinkTime))
        return;
    // The next toggle is timed from now, not from the missed deadline.
    m_blinkTime = now + BLINK_MS;
    m_layout.SetVisible(EXIT_BLINK, !m_layout.IsVisible(EXIT_BLINK));
}

void CExitWarning::Callback(int32_t owner, int32_t controlId, int32_t event, int32_t)
{
    // Events from other owners, or any that arrive while no popup is open, are dropped.
    if (owner == EXIT_WARNING_OWNER && s_openWarning)
        s_openWarning->HandleEvent(controlId, event);
}

// A click on any of its buttons, texts or quotes closes the popup; "to the main menu"
// then leaves the run, "quit" ends the program.
void CExitWarning::HandleEvent(int32_t controlId, int32_t event)
{
    if (event != GUI_EVENT_ACTIVATED)
        return;
    switch (controlId)
    {
    case EXIT_TO_MAIN_MENU:
    case EXIT_QUIT:
    case EXIT_CANCEL:
    case EXIT_TEXT:
    case EXIT_QUOTE_A:
    case EXIT_QUOTE_B:
        break;
    default:
        return;
    }
    // The mode is read before Close, so the leaving path below uses the mode the popup was opened
    // in.
    const bool fromFrontEnd = m_fromFrontEnd;
    Close();
    if (controlId == EXIT_QUIT)
        m_flow.RequestQuit();
    else if (controlId == EXIT_TO_MAIN_MENU)
    {
        if (fromFrontEnd)
            m_flow.LeaveRunForMainMenu();
        else
            m_flow.LeaveFlightForMainMenu();
    }
}
