#pragma once
// What the game flow asks of a screen of its table (ScreenIds.h): every front-end
// screen (frontend/screens/FrontEndScreen.h) implements it. The flow makes its screens
// through the factory it is given (CGameFlow::SetScreenFactory), loads each once,
// shows and hides them in turn as screens change, and updates the current one every
// frame.

class CFlowScreen
{
public:
    virtual ~CFlowScreen() = default;

    // Loads the page (hidden).
    virtual void Load() = 0;
    // Makes the screen visible and ready for input.
    virtual void Show() = 0;
    // Closes what is open over the page and hides it; safe when hidden already.
    virtual void Hide() = 0;
    // Once a frame while the screen is current.
    virtual void Update() = 0;
    // A screen busy with its own pictures shows no quotes over it.
    virtual bool IsBusy() const = 0;
    // Escape closes what the screen has open over its page (a popup); false when
    // nothing was open, so that Escape goes on to the screen's own answer.
    virtual bool CloseOnEscape() = 0;
    // The screen's own answer to Escape where it has one (the dead screen ends the
    // lost run); false where the flow's answer holds.
    virtual bool AnswerEscape() = 0;
};
