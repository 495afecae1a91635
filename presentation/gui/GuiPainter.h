#pragma once
// How the GUI draws with its skin: skin pieces and nine-piece frames in batches of the
// skin texture, the focus highlight that pulses once per layer drawn and the glow a
// focused control adds with it, and the pointer's cursor. The GUI manager owns it and
// the skin it draws from; which layers and controls are drawn is the manager's.

#include "presentation/gui/GuiTypes.h"

#include <cstdint>

class CRenderer;
struct SScreenVertex;

class CGuiPainter
{
public:
    static constexpr int CURSOR_SIZE = 16; // screen pixels

    CGuiPainter(CRenderer& renderer, const SGuiSkin& skin) : m_renderer(renderer), m_skin(skin) {}
    CGuiPainter(const CGuiPainter&) = delete;
    CGuiPainter& operator=(const CGuiPainter&) = delete;

    // Before layer 0 is drawn: scaled-up pieces sample a little inside their edges, so
    // that neighbours do not bleed in.
    void UpdateInsets();
    // Once per layer drawn: the highlight steps 10 towards its other end.
    void StepHighlight();
    // The focus highlight: opaque grey pulsing between 128 and 255.
    uint32_t GetHighlightColour() const { return m_highlightColour; }
    // What a focused control adds over its normal look: the pulse as a grey added onto
    // the drawn pixels, none at its low end (128) up to half of white at its high end
    // (255).
    uint32_t GetFocusGlow() const;

    // See CGuiManager: MakeScreenQuad, DrawSkinPiece, DrawFrame and their glows.
    void MakeScreenQuad(float x, float y, float z, float w, float h, const SGuiUvRect& piece, uint32_t colour,
                        SScreenVertex out[6]) const;
    bool DrawPiece(const SGuiRect& rect, int piece, uint32_t colour, float z, const SGuiBlend& blend);
    bool DrawFrame(const SGuiRect& rect, const SGuiFramePieces& pieces, const SGuiBorder& border, uint32_t colour,
                   float z, bool background, const SGuiBlend& blend);
    bool DrawPieceGlow(const SGuiRect& rect, int piece, float z);
    bool DrawFrameGlow(const SGuiRect& rect, const SGuiFramePieces& pieces, const SGuiBorder& border, float z,
                       bool background);
    // The cursor at the pointer (GUI coordinates), CURSOR_SIZE screen pixels whatever
    // the scale; its piece is not inset.
    void DrawCursor(const SGuiPoint& pointer, float z);

private:
    CRenderer& m_renderer;
    const SGuiSkin& m_skin;
    float m_insetU = 0.0f;
    float m_insetV = 0.0f;
    int m_highlightLevel = 255;
    uint32_t m_highlightColour = 0xFFFFFFFF;
    bool m_highlightRising = false;
};
