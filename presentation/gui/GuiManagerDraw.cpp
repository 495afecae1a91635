// Drawing of the GUI layers, through the painter (GuiPainter.h).

#include "presentation/gui/GuiManager.h"

#include "platform/Renderer.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiStep.h"
#include "presentation/sprites/SpriteBank.h"

#include <vector>

constexpr int CGuiManager::LAYER_PLANES[CGuiManager::LAYER_COUNT];

// A single static hook serves every layer: the layer index is passed as the hook's user value for
// that layer's sprite plane, and LayerHook turns it back into an int.
void CGuiManager::InstallLayerDrawCallbacks(CSpriteBank& bank)
{
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
        bank.SetDrawHook(LAYER_PLANES[layer], &CGuiManager::LayerHook, uint32_t(layer));
}

void CGuiManager::LayerHook(uint32_t layer, float depth)
{
    // The hook is static, so it reaches the manager through g_gui and draws nothing when there is
    // none.
    if (g_gui)
        g_gui->DrawLayer(int(layer), depth);
}

void CGuiManager::DrawLayer(int layer, float z)
{
    if (layer < 0 || layer >= LAYER_COUNT || m_layersHidden)
        return;
    CGuiStep step(*this);
    // Insets are recomputed only before layer 0. The highlight steps for every layer drawn, so its
    // pulse speed grows with the number of layers drawn per frame.
    if (layer == 0)
        m_painter.UpdateInsets();
    m_painter.StepHighlight();
    const SDisplaySettings& display = m_renderer.GetSettings();
    m_renderer.ResetViewport();
    m_renderer.SetOrtho2D(0.0f, 0.0f, float(display.width), float(display.height));
    // Iterating from the back draws the rearmost window first and the front window last, so the
    // front window ends up on top.
    std::vector<int> windows = m_layers[layer];
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (CGuiControl* window = GetControl(*it))
            window->Draw(z);
    // The cursor is drawn only after the last layer, so it covers every window.
    if (layer == LAYER_COUNT - 1 && m_cursorShowCount > 0)
        m_painter.DrawCursor(m_pointer, z);
}
