/*
 * Shows dialog forms one at a time in a single SDL window drawn with a software renderer, built
 * from filled rectangles and a bitmap font. CSdlDialogView owns the window across forms: RunForm
 * acquires SDL video once, creates or resizes the window, makes a fresh renderer and hands both to
 * a CFormWindow. CFormWindow::Run polls events, passes clicks and mapped keys to CDialogFormInput,
 * and redraws the whole form after every event until the input reports a button. The list of held
 * keys is shared between forms so that a key that closed one form cannot act in the next.
 */
#include "platform/SdlDialogView.h"

#include "core/DialogFormInput.h"
#include "platform/DialogFont.h"
#include "platform/MessageBox.h"
#include "platform/SdlVideo.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The one window of the dialogs, kept from form to form: a key held down when one
// form ends keeps its state in the same window, so its auto-repeats are known for
// what they are and never act in the next form.
struct SDialogWindow
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // A key goes in when its press ends a form and comes out on its key-up, whichever form is
    // showing then.
    std::vector<SDL_Scancode> heldKeys; // keys that ended an earlier form, until released
};

namespace
{
constexpr int PIXEL = 2;                                     // screen pixels per font pixel
// One blank font column follows each glyph, so text advances by a full cell per character.
constexpr int CELL_WIDTH = (DIALOG_GLYPH_WIDTH + 1) * PIXEL; // 12
constexpr int GLYPH_HEIGHT = DIALOG_GLYPH_HEIGHT * PIXEL;    // 14
constexpr int BOX = 16;                                      // check box and radio size

const SDL_Color PAPER = {236, 233, 226, 255};
const SDL_Color INK = {20, 20, 20, 255};
const SDL_Color FIELD = {255, 255, 255, 255};
const SDL_Color EDGE = {110, 110, 110, 255};
const SDL_Color FOCUS = {40, 90, 200, 255};
const SDL_Color PRESSED = {200, 200, 200, 255};
const SDL_Color HIGHLIGHT = {40, 90, 200, 255};
const SDL_Color HIGHLIGHT_TEXT = {255, 255, 255, 255};

// One form in the dialogs' window until a button ends it.
class CFormWindow
{
public:
    // The renderer pointer is copied here, so RunForm must create the window's renderer before
    // building this object.
    CFormWindow(CDialogForm& form, SDialogWindow& window)
        : m_form(form), m_input(form), m_window(window), m_renderer(window.renderer)
    {
    }

    int Run();

private:
    void Draw();
    void SetColour(const SDL_Color& colour);
    void FillRect(const SDL_Rect& rect, const SDL_Color& colour);
    void FrameRect(const SDL_Rect& rect, const SDL_Color& colour);
    void DrawText(int x, int y, const std::string& text, const SDL_Color& colour);
    void DrawControl(const SDialogControl& control, bool focused, bool pressed);
    void DrawComboList(const SDialogControl& combo);
    void OnKeyDown(const SDL_KeyboardEvent& key);
    void OnKey(const SDL_Keysym& key);

    CDialogForm& m_form;
    CDialogFormInput m_input;
    SDialogWindow& m_window;
    SDL_Renderer* m_renderer;
};

// The next event, looked for every 10 ms. Not SDL_WaitEvent: while it waits, an event
// put in the queue from elsewhere wakes it by a message sent to a window of ours, and
// when that window has just gone (a dialog closed as another comes up) the X server
// refuses the message and Xlib ends the program with status 1: quitting "Initial
// Setup" failed that way now and then.
bool WaitForEvent(SDL_Event& event)
{
    while (!SDL_PollEvent(&event))
    {
        // Once the video subsystem is shut down no event can come, so false ends Run's loop
        // instead of waiting forever.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        SDL_Delay(10);
    }
    return true;
}

int CFormWindow::Run()
{
    // Drawn once before the first event so the form is visible while nothing has happened yet.
    Draw();
    SDL_Event event;
    // The loop stops as soon as the input holds a non-zero result, or when WaitForEvent reports
    // that video is gone.
    while (m_input.GetResult() == 0 && WaitForEvent(event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            m_input.OnClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                m_input.OnClose();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                m_input.OnMouseDown(event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                m_input.OnMouseUp(event.button.x, event.button.y);
            break;
        case SDL_KEYDOWN:
            OnKeyDown(event.key);
            break;
        // A release clears the key from the held list, so its next press counts as fresh in
        // whatever form is showing.
        case SDL_KEYUP:
        {
            std::vector<SDL_Scancode>& held = m_window.heldKeys;
            held.erase(std::remove(held.begin(), held.end(), event.key.keysym.scancode), held.end());
            break;
        }
        default:
            break;
        }
        // Every event, even one that was ignored, leads to a full redraw.
        Draw();
    }
    // With no result (video shut down) the form answers as its cancel button.
    return m_input.GetResult() ? m_input.GetResult() : m_form.GetCancelButton();
}

// A form takes only fresh presses: an auto-repeat, or a key still held from the press
// that ended the form before, does nothing.
void CFormWindow::OnKeyDown(const SDL_KeyboardEvent& key)
{
    std::vector<SDL_Scancode>& held = m_window.heldKeys;
    if (key.repeat || std::find(held.begin(), held.end(), key.keysym.scancode) != held.end())
        return;
    OnKey(key.keysym);
    // Only the press that produced a result is remembered, so its auto-repeats and continued hold
    // are ignored by the next form sharing this window.
    if (m_input.GetResult() != 0)
        held.push_back(key.keysym.scancode);
}

void CFormWindow::SetColour(const SDL_Color& colour)
{
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
}

void CFormWindow::FillRect(const SDL_Rect& rect, const SDL_Color& colour)
{
    SetColour(colour);
    SDL_RenderFillRect(m_renderer, &rect);
}

void CFormWindow::FrameRect(const SDL_Rect& rect, const SDL_Color& colour)
{
    SetColour(colour);
    SDL_RenderDrawRect(m_renderer, &rect);
}

// Each '#' in a glyph row becomes a PIXEL by PIXEL square; every character advances by CELL_WIDTH
// whatever its shape, and the drop moves low glyphs down by whole font pixels.
void CFormWindow::DrawText(int x, int y, const std::string& text, const SDL_Color& colour)
{
    SetColour(colour);
    for (char character : text)
    {
        const char* const* rows = GetDialogGlyph(character);
        int top = y + GetDialogGlyphDrop(character) * PIXEL;
        for (int row = 0; row < DIALOG_GLYPH_HEIGHT; ++row)
        {
            for (int column = 0; column < DIALOG_GLYPH_WIDTH; ++column)
            {
                if (rows[row][column] != '#')
                    continue;
                SDL_Rect dot = {x + column * PIXEL, top + row * PIXEL, PIXEL, PIXEL};
                SDL_RenderFillRect(m_renderer, &dot);
            }
        }
        x += CELL_WIDTH;
    }
}

SDL_Rect ControlRect(const SDialogControl& control)
{
    return SDL_Rect{control.x, control.y, control.width, control.height};
}

SDL_Rect ComboItemRect(const SDialogControl& combo, int item)
{
    SDL_Rect rect;
    CDialogFormInput::GetComboItemRect(combo, item, rect.x, rect.y, rect.w, rect.h);
    return rect;
}

void CFormWindow::DrawControl(const SDialogControl& control, bool focused, bool pressed)
{
    SDL_Rect rect = ControlRect(control);
    // Centres one line of glyphs vertically within the control's height.
    int textY = control.y + (control.height - GLYPH_HEIGHT) / 2;
    switch (control.kind)
    {
    case EDialogControlKind::Label:
        DrawText(control.x, textY, control.text, INK);
        break;
    case EDialogControlKind::Button:
    {
        FillRect(rect, pressed ? PRESSED : FIELD);
        FrameRect(rect, EDGE);
        // The default button gets a second frame one pixel outside its edge.
        if (control.id == m_form.GetDefaultButton())
            FrameRect(SDL_Rect{rect.x - 1, rect.y - 1, rect.w + 2, rect.h + 2}, INK);
        // The last character's blank column is not counted, so the text centres on its visible
        // width: "OK" gives 2 * 12 - 2 = 22 pixels.
        int textWidth = static_cast<int>(control.text.size()) * CELL_WIDTH - PIXEL;
        DrawText(rect.x + (rect.w - textWidth) / 2, rect.y + (rect.h - GLYPH_HEIGHT) / 2, control.text, INK);
        // The focus frame sits 3 pixels inside the button's edge.
        if (focused)
            FrameRect(SDL_Rect{rect.x + 3, rect.y + 3, rect.w - 6, rect.h - 6}, FOCUS);
        break;
    }
    case EDialogControlKind::CheckBox:
    case EDialogControlKind::RadioButton:
    {
        // The box is BOX pixels square, centred vertically against the control, with the label 8
        // pixels to its right.
        SDL_Rect box = {control.x, control.y + (control.height - BOX) / 2, BOX, BOX};
        bool radio = control.kind == EDialogControlKind::RadioButton;
        if (radio)
        {
            // A round mark: rows of a circle.
            for (int dy = 0; dy < BOX; ++dy)
            {
                // Distances are measured from the box centre at 7.5, 7.5; squared distance up to
                // 56 lies inside, 42 and above is the rim, and up to 9 is the dot when checked.
                // For example the corner (0,0) gives 112.5 and is left unpainted, while (1,7)
                // gives 42.5 and is drawn as rim.
                float fy = static_cast<float>(dy) - (BOX - 1) / 2.0f;
                for (int dx = 0; dx < BOX; ++dx)
                {
                    float fx = static_cast<float>(dx) - (BOX - 1) / 2.0f;
                    float d2 = fx * fx + fy * fy;
                    if (d2 <= 56.0f)
                    {
                        const SDL_Color& c = d2 >= 42.0f ? EDGE : (control.checked && d2 <= 9.0f ? INK : FIELD);
                        SetColour(c);
                        SDL_RenderDrawPoint(m_renderer, box.x + dx, box.y + dy);
                    }
                }
            }
        }
        else
        {
            FillRect(box, FIELD);
            FrameRect(box, EDGE);
            if (control.checked)
            {
                SetColour(INK);
                // Both strokes of the tick are drawn twice, one row apart, to make them two pixels
                // thick.
                for (int t = 0; t < 2; ++t)
                {
                    SDL_RenderDrawLine(m_renderer, box.x + 3, box.y + 8 + t, box.x + 6, box.y + 11 + t);
                    SDL_RenderDrawLine(m_renderer, box.x + 6, box.y + 11 + t, box.x + 12, box.y + 4 + t);
                }
            }
        }
        DrawText(control.x + BOX + 8, textY, control.text, INK);
        if (focused)
            FrameRect(SDL_Rect{control.x + BOX + 4, control.y, control.width - BOX - 2, control.height}, FOCUS);
        break;
    }
    case EDialogControlKind::ComboBox:
    {
        FillRect(rect, FIELD);
        FrameRect(rect, focused ? FOCUS : EDGE);
        // A selection outside the item list, such as -1, leaves the field empty.
        if (control.selection >= 0 && control.selection < static_cast<int>(control.items.size()))
            DrawText(rect.x + 6, textY, control.items[static_cast<size_t>(control.selection)], INK);
        // The drop-down arrow.
        SetColour(INK);
        int ax = rect.x + rect.w - 18;
        int ay = rect.y + rect.h / 2 - 2;
        // Each row is two pixels narrower than the one above, from 10 pixels down to 2, giving a
        // downward triangle 5 rows high.
        for (int row = 0; row < 5; ++row)
            SDL_RenderDrawLine(m_renderer, ax + row, ay + row, ax + 9 - row, ay + row);
        break;
    }
    }
}

// Called after every control is drawn, so the open list covers whatever lies beneath it.
void CFormWindow::DrawComboList(const SDialogControl& combo)
{
    for (int item = 0; item < static_cast<int>(combo.items.size()); ++item)
    {
        SDL_Rect rect = ComboItemRect(combo, item);
        bool chosen = item == combo.selection;
        FillRect(rect, chosen ? HIGHLIGHT : FIELD);
        DrawText(rect.x + 6, rect.y + (rect.h - GLYPH_HEIGHT) / 2, combo.items[static_cast<size_t>(item)],
                 chosen ? HIGHLIGHT_TEXT : INK);
    }
    // The frame starts at the first item and is that item's height times the item count.
    SDL_Rect all = ComboItemRect(combo, 0);
    all.h *= static_cast<int>(combo.items.size());
    FrameRect(all, EDGE);
}

void CFormWindow::Draw()
{
    SetColour(PAPER);
    SDL_RenderClear(m_renderer);
    const std::vector<SDialogControl>& controls = m_form.GetControls();
    for (size_t i = 0; i < controls.size(); ++i)
    {
        int index = static_cast<int>(i);
        DrawControl(controls[i], index == m_input.GetFocus(), index == m_input.GetPressedButton());
    }
    // At most one combo list is open, identified by its control index.
    if (m_input.GetOpenCombo() >= 0)
        DrawComboList(controls[static_cast<size_t>(m_input.GetOpenCombo())]);
    SDL_RenderPresent(m_renderer);
}

// Only navigation and confirm keys are passed on; Shift turns Tab into ShiftTab, keypad Enter
// counts as Return, and every other key does nothing.
void CFormWindow::OnKey(const SDL_Keysym& key)
{
    switch (key.sym)
    {
    case SDLK_TAB:
        m_input.OnKey((key.mod & KMOD_SHIFT) ? EDialogKey::ShiftTab : EDialogKey::Tab);
        break;
    case SDLK_ESCAPE:
        m_input.OnKey(EDialogKey::Escape);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        m_input.OnKey(EDialogKey::Enter);
        break;
    case SDLK_SPACE:
        m_input.OnKey(EDialogKey::Space);
        break;
    case SDLK_UP:
        m_input.OnKey(EDialogKey::Up);
        break;
    case SDLK_DOWN:
        m_input.OnKey(EDialogKey::Down);
        break;
    case SDLK_LEFT:
        m_input.OnKey(EDialogKey::Left);
        break;
    case SDLK_RIGHT:
        m_input.OnKey(EDialogKey::Right);
        break;
    default:
        break;
    }
}

} // namespace

CSdlDialogView::CSdlDialogView() = default;

// Nothing was acquired if no form ever got a window; otherwise the renderer goes before its window
// and the video reference taken in RunForm is released.
CSdlDialogView::~CSdlDialogView()
{
    if (!m_window)
        return;
    if (m_window->renderer)
        SDL_DestroyRenderer(m_window->renderer);
    if (m_window->window)
        SDL_DestroyWindow(m_window->window);
    ReleaseSdlVideo();
}

int CSdlDialogView::RunForm(CDialogForm& form)
{
    // With no display the form is not shown at all and answers as its default button.
    if (!CanShowWindows())
    {
        std::fprintf(stderr, "No display for the %s dialog: it answers as its default button\n",
                     form.GetCaption().c_str());
        return form.GetDefaultButton();
    }
    if (!m_window)
    {
        // Video is acquired only when the window holder is first made, pairing with the single
        // release in the destructor; on failure m_window stays empty, so the next form tries
        // again.
        if (!AcquireSdlVideo())
        {
            std::fprintf(stderr, "The %s dialog answers as its default button\n", form.GetCaption().c_str());
            return form.GetDefaultButton();
        }
        m_window.reset(new SDialogWindow());
    }
    SDialogWindow& shown = *m_window;
    // The drawing surface follows the window's size: it is made anew for each form.
    if (shown.renderer)
        SDL_DestroyRenderer(shown.renderer);
    shown.renderer = nullptr;
    // The first form creates the window centred at its size; later forms retitle it and resize and
    // recentre it only when the size differs.
    if (!shown.window)
        shown.window = SDL_CreateWindow(form.GetCaption().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        form.GetWidth(), form.GetHeight(), 0);
    else
    {
        SDL_SetWindowTitle(shown.window, form.GetCaption().c_str());
        int width = 0, height = 0;
        SDL_GetWindowSize(shown.window, &width, &height);
        if (width != form.GetWidth() || height != form.GetHeight())
        {
            SDL_SetWindowSize(shown.window, form.GetWidth(), form.GetHeight());
            SDL_SetWindowPosition(shown.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    // If window creation failed, the renderer stays null and the check below makes the form answer
    // as its default button.
    if (shown.window)
        shown.renderer = SDL_CreateRenderer(shown.window, -1, SDL_RENDERER_SOFTWARE);
    if (!shown.renderer)
    {
        std::fprintf(stderr, "The %s dialog could not be shown (%s): it answers as its default button\n",
                     form.GetCaption().c_str(), SDL_GetError());
        return form.GetDefaultButton();
    }
    // Shown and raised before the loop starts, since a reused window may sit behind other windows.
    SDL_ShowWindow(shown.window);
    SDL_RaiseWindow(shown.window);
    CFormWindow window(form, shown);
    return window.Run();
}
