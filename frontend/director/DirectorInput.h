#pragma once
// What the director does to the player's input as it takes the game over or hands it
// back: the controls' presses of the moment dropped, the screen's keys held back.

class CGame;
class CGameFlow;

void FlushDirectorControls(CGame& game);
// The current front-end screen ignores its keys for a moment (none: nothing).
void GateDirectorScreen(CGameFlow& flow);
