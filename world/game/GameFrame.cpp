#include "world/game/GameFrame.h"

#include "core/Console.h"
#include "platform/AudioSystem.h"
#include "platform/CoreInput.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/sprites/SpriteBank.h"
#include "world/effects/EffectCache.h"
#include "world/game/Game.h"
#include "world/game/GuiActions.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/HudLink.h"
#include "world/links/TextPageLink.h"

namespace
{
bool IsConsoleOpen()
{
    return g_console && g_console->IsOpen();
}

// The GUI's time stamp, keyboard and pointer. Its keyboard rests while the director's
// gate for it is closed (a covering sequence), and a press held then is spent: it
// never acts on the screen the sequence uncovers. It takes the actions of the
// controls' last poll.
void UpdateGui(CGame& game, CFrameHost& host)
{
    if (!g_gui)
        return;
    host.BeforeGui();
    g_gui->SetActionInput(GetGuiActions(game.GetControls()));
    g_gui->StampFrameTime();
    if (game.GetDirector().IsGateOpen(GATE_GUI_KEYBOARD))
        g_gui->Update();
    else
        g_gui->SpendHeldActions();
    g_gui->UpdateMouse();
}

// The camera scroll reaches the sprite bank (whole units, truncated toward zero),
// which draws its planes; in flight and under the in-game menu the effects move (their
// particles show from the next frame's sprites), their beams draw over the sprites and
// the HUD follows with the same scroll, in the front end the game flow's overlay; last
// the director's sequences and the game flow's texts.
// Without drawing (draw false) only the scroll and the effects' movement take place.
void DrawScene(CGame& game, CFrameHost& host, float scrollX, float scrollY, bool draw)
{
    host.MarkStage(EFrameStage::Sprites);
    if (g_spriteBank)
    {
        g_spriteBank->SetCameraPosition(static_cast<int32_t>(scrollX), static_cast<int32_t>(scrollY));
        if (draw)
            g_spriteBank->Render();
    }
    host.MarkStage(EFrameStage::Effects);
    const bool frontEnd = game.GetGameFlow().GetMode() == GAME_MODE_FRONT_END;
    if (!frontEnd)
        game.GetEffectCache().Update();
    host.MarkStage(EFrameStage::Overlays);
    if (!draw)
        return;
    if (!frontEnd)
        game.GetHud().Draw(static_cast<int32_t>(scrollX), static_cast<int32_t>(scrollY));
    else
        game.GetGameFlow().DrawFrontEnd();
    game.GetGameFlow().Draw();
}
} // namespace

bool RunGameFrame(CGame& game, CFrameHost& host)
{
    if (host.IsQuitting())
        return false;

    // Sounds let go by their emitters fade on; the volumes are applied again.
    game.UpdateFadingSounds();
    host.PrepareFrame();
    if (g_audio)
        g_audio->ApplyVolumes();

    // The frame's start, for pacing; frame statistics; keyboard, mouse and game
    // controllers; channels whose sound is over end.
    game.BeginFrame();
    if (g_renderer)
        g_renderer->Tick();
    if (g_input)
        g_input->Poll();
    if (g_audio)
        g_audio->Update();

    UpdateGui(game, host);
    host.AfterGui();

    // The game flow: its screens and modes, Escape, the loss watches; then the music.
    host.MarkStage(EFrameStage::Flow);
    game.GetGameFlow().Update();
    game.GetGameFlow().UpdateMusic();
    if (host.EndsRun(game.GetGameFlow().IsQuitRequested()))
        return false;

    // The game's controls, only while the console is closed and the window active;
    // then the text pages type, complete and turn.
    host.MarkStage(EFrameStage::World);
    if (g_input && !IsConsoleOpen() && g_renderer && g_renderer->IsActive())
        game.PollControls(g_input);
    game.GetTextPages().Update();

    // The world, the camera and the HUD; the view point becomes the scroll.
    float scrollX = 0.0f;
    float scrollY = 0.0f;
    if (g_renderer)
    {
        const SDisplaySettings& display = g_renderer->GetSettings();
        game.GetCamera().SetScreenSize(static_cast<float>(display.width), static_cast<float>(display.height));
    }
    game.UpdateFrame(&scrollX, &scrollY);

    if (!host.DrawsScene())
        DrawScene(game, host, scrollX, scrollY, false);
    else if (g_renderer)
    {
        g_renderer->BeginScene();
        if (g_renderer->CanDraw())
        {
            DrawScene(game, host, scrollX, scrollY, true);
            g_renderer->EndScene();
        }
    }
    host.MarkStage(EFrameStage::Done);
    host.FinishFrame();

    // Last, the frame is paced to the fixed step and the game clock moves on.
    game.EndFrame();
    return true;
}
