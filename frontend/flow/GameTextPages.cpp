/*
 * Connects the game to the global text page manager through one static link object, which
 * InstallGameTextPages hands to the game and RemoveGameTextPages takes back. Each call forwards to
 * g_textPages, and the pilot's name to g_gui as well, doing nothing for a global that is null.
 */
#include "frontend/flow/GameTextPages.h"

#include "presentation/gui/GuiManager.h"
#include "presentation/textpages/TextPageManager.h"
#include "world/session/Controls.h"
#include "world/game/Game.h"
#include "world/game/GuiActions.h"

namespace
{
// The one link every install hands out; the game only ever holds a pointer to it.
CGameTextPages s_link;
} // namespace

bool CGameTextPages::IsAnyPageShowing() const
{
    return g_textPages && g_textPages->IsAnyPageShowing();
}

void CGameTextPages::Update()
{
    CGame* game = GetGame();
    if (g_textPages && g_gui && game)
        g_textPages->Update(GetTextPageInput(game->GetControls(), *g_gui));
}

void CGameTextPages::SetPilotName(const std::u16string& name)
{
    if (g_textPages)
        g_textPages->SetPilotName(name);
    if (g_gui)
        g_gui->SetPilotName(name);
}

void InstallGameTextPages(CGame& game)
{
    game.SetTextPages(&s_link);
}

void RemoveGameTextPages(CGame& game)
{
    game.SetTextPages(nullptr);
}

STextPageInput GetTextPageInput(const CControls& controls, const CGuiManager& gui)
{
    const SGuiActionInput actions = GetGuiActions(controls);
    STextPageInput input;
    // Either of the two select actions pressed this frame counts as select.
    input.select = actions.pressed[GUI_ACTION_SELECT] || actions.pressed[GUI_ACTION_SELECT_2];
    input.leftButton = gui.IsLeftButtonDown();
    input.rightButton = gui.IsRightButtonHeld();
    input.now = gui.GetFrameTime();
    return input;
}
