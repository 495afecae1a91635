/*
 * Sorts window events into the renderer's own state changes and into two input rings, a key ring
 * and a mouse ring, that other code reads later. Activation, deactivation and close are handled
 * whatever the state, and every other event is dropped unless m_isActive is set.
 */
#include "platform/GameWindow.h"
#include "platform/Renderer.h"

void CRenderer::HandleWindowEvent(const SWindowEvent& event)
{
    switch (event.type)
    {
    case EWindowEventType::Activate:
        OnActivate();
        return;
    case EWindowEventType::Deactivate:
        OnDeactivate();
        return;
    case EWindowEventType::Close:
        OnCloseRequest();
        return;
    default:
        break;
    }
    // Input reaches the rings only while the game is active.
    if (!m_isActive)
        return;
    switch (event.type)
    {
    case EWindowEventType::Character:
        // A held Return or Escape confirms or cancels once; text and its erasing repeat.
        if (event.repeat && (event.code == 13 || event.code == 27))
            return;
        m_keyRing.Push(event.code);
        return;
    case EWindowEventType::KeyDown:
        if (event.repeat)
            return;
        // Only the arrow keys (the LEFT..DOWN range), Home, End and Delete reach the ring; the
        // PRESSED flag keeps them apart from the character codes pushed above, and any other key
        // is dropped.
        if ((event.code >= VIRTUAL_KEY_LEFT && event.code <= VIRTUAL_KEY_DOWN) || event.code == VIRTUAL_KEY_HOME ||
            event.code == VIRTUAL_KEY_END)
            m_keyRing.Push(KEY_RING_PRESSED_KEY | event.code);
        else if (event.code == VIRTUAL_KEY_DELETE)
            m_keyRing.Push(KEY_RING_DELETE);
        return;
    case EWindowEventType::MouseMove:
    {
        SMouseRingEvent move{event.x, event.y, MOUSE_RING_MOVE};
        if (!m_mouseRing.Push(move))
        {
            // Full: the newest move still waiting takes the new position.
            SMouseRingEvent* newest = m_mouseRing.PeekNewest();
            // If the newest waiting entry is a button change, this move is dropped so that it
            // never lands ahead of a click.
            if (newest && newest->event == MOUSE_RING_MOVE)
                *newest = move;
        }
        return;
    }
    case EWindowEventType::MouseButton:
    {
        // Button 0 is the left button; every other button number is taken as the right one.
        int32_t code = event.button == 0 ? (event.pressed ? MOUSE_RING_LEFT_DOWN : MOUSE_RING_LEFT_UP)
                                         : (event.pressed ? MOUSE_RING_RIGHT_DOWN : MOUSE_RING_RIGHT_UP);
        m_mouseRing.Push(SMouseRingEvent{event.x, event.y, code});
        return;
    }
    default:
        return;
    }
}

void CRenderer::ConstrainPointer(bool constrain)
{
    ConstrainPointerToWindow(m_window, constrain);
}

void CRenderer::OnCloseRequest()
{
}
