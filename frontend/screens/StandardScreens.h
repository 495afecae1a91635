#pragma once
// The game's own screen for each id of the screen table: the factory the shell gives
// the game flow (CGameFlow::SetScreenFactory).

#include <memory>

class CFlowScreen;
class CGameFlow;

// Null for an id without a screen (0, 17, and the construction grid, which the game flow owns).
std::unique_ptr<CFlowScreen> MakeStandardScreen(CGameFlow& flow, int id);
