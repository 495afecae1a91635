/*
 * Turns the pilot's wishes for the coming frame into scripted input posted between frames. Hold,
 * Tap, Type and Click only set wishes; Post compares them with the keys now down and sends only
 * the changes, then clears the wishes for the next frame. A click spans two frames: the pointer
 * moves and the button goes down, then it comes up a frame later. When a record file is set, each
 * posted input is also written as a script line.
 */
#include "tests/support/pilot/PilotKeys.h"

#include "core/app/ScriptedInput.h"
#include "platform/InputScript.h"
#include "platform/Renderer.h"

#include <cmath>

namespace
{
// The keys as the script names them: the game's default key map (Q, W, E, R, the
// cursor keys, Return) and the two the menus and the name boxes need.
const char* const KEY_NAMES[PILOT_KEY_COUNT] = {"Up", "Down", "Left",   "Right",  "Q",     "W",
                                                "E",  "R",    "Return", "Escape", "Delete"};
} // namespace

bool CPilotKeys::Init()
{
    for (int key = 0; key < PILOT_KEY_COUNT; ++key)
    {
        // Init stops at the first name without a code, so the codes after it stay 0.
        m_codes[key] = FindScriptKey(KEY_NAMES[key]);
        if (m_codes[key] < 0)
            return false;
    }
    return true;
}

void CPilotKeys::Hold(EPilotKey key)
{
    m_wanted[key] = true;
}

void CPilotKeys::Tap(EPilotKey key)
{
    // A tap on a key already down sends it up in this Post and down in the next, because Post
    // copies m_tapAgain into m_wanted.
    if (m_down[key])
        m_tapAgain[key] = true;
    else
        m_wanted[key] = true;
}

void CPilotKeys::Type(const std::string& text)
{
    m_text += text;
}

void CPilotKeys::Click(float x, float y)
{
    // Virtual coordinates are scaled to back-buffer pixels; for example, x 320 at scale 2.0 gives
    // 640.
    const float scaleX = g_renderer ? g_renderer->GetVirtualScaleX() : 1.0f;
    const float scaleY = g_renderer ? g_renderer->GetVirtualScaleY() : 1.0f;
    m_clickX = static_cast<int>(std::lround(x * scaleX));
    m_clickY = static_cast<int>(std::lround(y * scaleY));
    m_click = true;
}

void CPilotKeys::SendPointer(uint32_t frame, int kind)
{
    SScriptInput entry;
    entry.frame = frame;
    entry.kind = static_cast<EScriptInput>(kind);
    entry.x = m_clickX;
    entry.y = m_clickY;
    entry.button = 0;
    PostPlayerInput(entry);
    if (!m_record)
        return;
    if (entry.kind == EScriptInput::Move)
        std::fprintf(m_record, "%u move %d %d\n", frame, m_clickX, m_clickY);
    else
        std::fprintf(m_record, "%u %s left %d %d\n", frame,
                     entry.kind == EScriptInput::ButtonDown ? "press" : "release", m_clickX, m_clickY);
}

void CPilotKeys::ReleaseAll()
{
    // Nothing is sent here; keys that are down go up at the next Post, because their wish no
    // longer matches m_down.
    for (bool& wanted : m_wanted)
        wanted = false;
    for (bool& again : m_tapAgain)
        again = false;
}

void CPilotKeys::Send(uint32_t frame, EPilotKey key, bool down)
{
    SScriptInput entry;
    entry.frame = frame;
    entry.kind = down ? EScriptInput::KeyDown : EScriptInput::KeyUp;
    entry.scancode = m_codes[key];
    PostPlayerInput(entry);
    m_down[key] = down;
    if (m_record)
        std::fprintf(m_record, "%u %s %s\n", frame, down ? "down" : "up", KEY_NAMES[key]);
}

void CPilotKeys::Post(uint32_t frame)
{
    for (int i = 0; i < PILOT_KEY_COUNT; ++i)
    {
        const EPilotKey key = static_cast<EPilotKey>(i);
        // A held key stays down only while Hold is called before every Post.
        if (m_wanted[i] != m_down[i])
            Send(frame, key, m_wanted[i]);
        m_wanted[i] = m_tapAgain[i];
        m_tapAgain[i] = false;
    }
    // A pending release is sent first, so a Click made in that frame waits one more frame.
    if (m_clickUp)
    {
        SendPointer(frame, static_cast<int>(EScriptInput::ButtonUp));
        m_clickUp = false;
    }
    else if (m_click)
    {
        SendPointer(frame, static_cast<int>(EScriptInput::Move));
        SendPointer(frame, static_cast<int>(EScriptInput::ButtonDown));
        m_click = false;
        m_clickUp = true;
    }
    if (!m_text.empty())
    {
        SScriptInput entry;
        entry.frame = frame;
        entry.kind = EScriptInput::Text;
        entry.text = m_text;
        PostPlayerInput(entry);
        if (m_record)
            std::fprintf(m_record, "%u type %s\n", frame, m_text.c_str());
        m_text.clear();
    }
}
