/*
 * This code adapts the GUI manager's fonts to the player's font interface. Each lookup stores the
 * GUI's current CFont pointer in one of five fixed CFace wrappers and hands out that wrapper, or
 * null when the GUI or that font is missing.
 */
#include "presentation/cas/CasGuiFonts.h"

#include "presentation/fonts/Font.h"
#include "presentation/gui/GuiManager.h"

CCasFont* CCasGuiFonts::Wrap(CFace& face, CFont* font)
{
    face.m_font = font;
    return font ? &face : nullptr;
}

CCasFont* CCasGuiFonts::GetFont(int index)
{
    if (!g_gui || index < 0 || index > 3)
        return nullptr;
    return Wrap(m_fonts[index], g_gui->GetFont(index));
}

CCasFont* CCasGuiFonts::GetSystemFont()
{
    return Wrap(m_system, g_gui ? &g_gui->GetSystemFont() : nullptr);
}

int CCasGuiFonts::CFace::GetLineHeight() const
{
    return m_font->GetGlyphHeight(u'A');
}

int CCasGuiFonts::CFace::MeasureWidth(const char16_t* text) const
{
    return m_font->MeasureTextWide(text);
}

void CCasGuiFonts::CFace::DrawText(float x, float y, float z, const char16_t* text, uint32_t colour)
{
    m_font->DrawTextWide(x, y, z, text, colour);
}
