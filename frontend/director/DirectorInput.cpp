/*
 * Drops the controls' input held at the current frame, and arms the input gate of the front-end
 * screen now shown.
 */
#include "frontend/director/DirectorInput.h"

#include "frontend/flow/GameFlow.h"
#include "frontend/screens/FrontEndScreen.h"
#include "world/game/Game.h"

void FlushDirectorControls(CGame& game)
{
    game.GetControls().Flush(game.GetFrameCount());
}

void GateDirectorScreen(CGameFlow& flow)
{
    if (CFrontEndScreen* screen = GetFrontEndScreen(flow, flow.GetCurrentScreenId()))
        screen->ArmInputGate();
}
