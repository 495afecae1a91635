/*
 * Keeps the installed HUD context in a file-level pointer that starts at the built-in no-game
 * context and returns to it when null is installed, so GetHudContext always has an object to
 * return; the screen size reads the renderer's settings only when a renderer exists.
 */
#include "presentation/hud/HudContext.h"

#include "platform/Renderer.h"

namespace
{
// Without a game the HUD is hidden, may draw, and the camera stands at the origin.
class CNoGameContext final : public CHudContext
{
public:
    bool IsHudVisible() const override { return false; }
    bool LetsHudDraw() const override { return true; }
    int32_t GetCameraX() const override { return 0; }
    int32_t GetCameraY() const override { return 0; }
};

const CNoGameContext s_noGame;
const CHudContext* s_context = &s_noGame;
} // namespace

void InstallHudContext(const CHudContext* context)
{
    s_context = context ? context : &s_noGame;
}

const CHudContext& GetHudContext()
{
    return *s_context;
}

void GetHudScreenSize(float& width, float& height)
{
    width = 640.0f;
    height = 480.0f;
    if (!g_renderer)
        return;
    width = static_cast<float>(g_renderer->GetSettings().width);
    height = static_cast<float>(g_renderer->GetSettings().height);
}
