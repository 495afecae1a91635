#pragma once
// Finding the way through a page by its focus: the arrow keys move the focus along
// each control's links (a disabled control is passed over as the GUI passes it), so
// the shortest chain of links from the focused control to the wanted one gives the
// arrow to press next.

#include "tests/support/pilot/PilotKeys.h"

// The arrow that starts the shortest way from the focused control (its GUI handle)
// to a control of that id, or PILOT_KEY_COUNT when no way leads there.
EPilotKey FindFocusStep(int focusHandle, int controlId);

// Whether a control of that id is on the page, visible and enabled.
bool IsControlUsable(int controlId);

// The selected option of a list button of that id, or -1.
int GetListSelection(int controlId);
