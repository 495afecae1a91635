#pragma once
// The exit warning: the popup Escape opens over a flight or the main menu, with its
// blinking line and two different quotes out of sixteen. While it is open it has the
// GUI's callback and focus; closing it puts both back. Its choices go to the game
// flow that owns it: leaving for the main menu, or quitting.

#include "frontend/layouts/ScreenLayout.h"
#include "presentation/gui/GuiTypes.h"

#include <cstdint>

class CGame;
class CGameFlow;

class CExitWarning
{
public:
    static constexpr uint32_t BLINK_MS = 250; // real time
    static constexpr int QUOTE_COUNT = 16;
    static constexpr const char* LAYOUT = "data/frontend/exitwarning.txt";

    // The popup's controls beside its own 100 to 103.
    enum EControl : int
    {
        EXIT_TO_MAIN_MENU = 102,
        EXIT_QUIT = 103,
        EXIT_CANCEL = 104,
        EXIT_BLINK = 105,
        EXIT_TEXT = 106,
        EXIT_QUOTE_A = 107,
        EXIT_QUOTE_B = 108,
    };

    explicit CExitWarning(CGameFlow& flow);
    CExitWarning(const CExitWarning&) = delete;
    CExitWarning& operator=(const CExitWarning&) = delete;

    // Opens the popup unless it is open; from the front end its text is the one for
    // leaving the game, and its quotes sit at fixed places; in flight the game pauses.
    bool Open(bool fromFrontEnd);
    bool IsOpen() const { return m_layout.IsLoaded(); }
    // Closes the popup: focus, callback and pause as they were, key ring and controls
    // emptied, the quotes hidden.
    void Close();
    // Closes it as its "carry on" button does.
    void CarryOn() { HandleEvent(EXIT_CANCEL, GUI_EVENT_ACTIVATED); }
    // The blinking line, once a frame while the popup is open.
    void UpdateBlink();
    // In flight the quotes move with the camera.
    void PlaceQuotes();
    // The two quote frames shown (-1 while closed).
    int GetQuoteFrame(int which) const { return which == 0 ? m_quoteFrames[0] : m_quoteFrames[1]; }

private:
    static void Callback(int32_t owner, int32_t controlId, int32_t event, int32_t value);
    void HandleEvent(int32_t controlId, int32_t event);
    void ShowQuotes(bool show);

    CGameFlow& m_flow;
    CGame& m_game;
    CScreenLayout m_layout;
    int m_savedFocus = -1;
    GuiEventCallback m_savedCallback = nullptr;
    bool m_fromFrontEnd = false;
    bool m_pausedByWarning = false;
    uint32_t m_blinkTime = 0;
    int m_quoteFrames[2] = {-1, -1};
};
