/*
 * Loads picture textures through the renderer and draws them as a static image or an image button.
 * CGuiImageTexture owns one texture index and its size, and gives the old texture back before each
 * new load and when it is destroyed, so each control holds at most one texture. Initialise loads
 * the picture and fills a width or height of 0 from it. Draw then puts the texture into the screen
 * rectangle, inside the border for a bordered button.
 */
#include "presentation/gui/GuiImage.h"

#include "platform/Renderer.h"
#include "presentation/gui/GuiDraw.h"
#include "presentation/gui/GuiManager.h"

#include <algorithm>

CGuiImageTexture::~CGuiImageTexture()
{
    Release();
}

bool CGuiImageTexture::Load(CGuiManager& manager, const std::string& file, int kind)
{
    // Releasing first means a failed load leaves no texture (index -1, size 0) rather than the old
    // one.
    Release();
    // The manager is kept before loading so Release can reach the renderer later; an empty file
    // name fails without calling the renderer.
    m_manager = &manager;
    int index = -1, width = 0, height = 0;
    if (file.empty() ||
        !manager.GetRenderer().LoadTexture(file.c_str(), false, 0, 0, kind, true, &index, &width, &height))
        return false;
    m_texture = index;
    m_width = width;
    m_height = height;
    return true;
}

void CGuiImageTexture::Release()
{
    // Only a held texture with a known manager goes back to the renderer; the fields are reset
    // either way, so a second call does nothing more.
    if (m_texture >= 0 && m_manager)
        m_manager->GetRenderer().ReleaseTexture(m_texture);
    m_texture = -1;
    m_width = m_height = 0;
}

// ---- static image ---------------------------------------------------------------

CGuiStaticImage::CGuiStaticImage(const SGuiStaticImageDesc& desc)
    : m_file(desc.imageName), m_alphaTest(desc.alphaTest), m_alphaBlend(desc.alphaBlend)
{
    SetFromDesc(desc);
    std::copy(desc.uvs, desc.uvs + 4, m_uvs);
}

bool CGuiStaticImage::Initialise()
{
    // A picture that is not there leaves the control without one (the screen may set
    // another later); only the size it would have given stays 0.
    if (!m_file.empty() && SetImage(m_file.c_str()))
    {
        // Example: a 64x32 picture in a control with w 0 and h 40 gives a 64x40 control.
        if (m_rect.w == 0)
            m_rect.w = m_image.GetWidth();
        if (m_rect.h == 0)
            m_rect.h = m_image.GetHeight();
    }
    return true;
}

bool CGuiStaticImage::SetImage(const char* file)
{
    if (!m_manager)
        return false;
    // The name is stored even when the load then fails; a null name becomes empty, loads nothing
    // and drops the current picture.
    m_file = file ? file : "";
    // When both flags are set, the static image loads as alpha test (2).
    const int kind = m_alphaTest ? 2 : (m_alphaBlend ? 1 : 0);
    return m_image.Load(*m_manager, m_file, kind);
}

bool CGuiStaticImage::Draw(float z)
{
    // Having nothing to draw counts as success.
    if (!m_visible || !m_manager || m_image.GetTexture() < 0)
        return true;
    return DrawGuiTexture(m_manager->GetRenderer(), m_image.GetTexture(), GetScreenRect(), m_uvs,
                          m_enabled ? GUI_COLOUR_WHITE : GUI_COLOUR_DISABLED, z, m_alphaBlend, m_alphaTest);
}

// ---- image button ---------------------------------------------------------------

CGuiImageButton::CGuiImageButton(const SGuiImageButtonDesc& desc)
    : CGuiPushControl(desc.stick), m_file(desc.imageName), m_alphaTest(desc.alphaTest), m_alphaBlend(desc.alphaBlend),
      m_bordered(desc.bordered)
{
    SetFromDesc(desc);
    std::copy(desc.uvs, desc.uvs + 4, m_uvs);
}

bool CGuiImageButton::Initialise()
{
    // Unlike the static image, alpha blend wins here when both flags are set (1).
    const int kind = m_alphaBlend ? 1 : (m_alphaTest ? 2 : 0);
    if (!m_file.empty() && m_image.Load(*m_manager, m_file, kind))
    {
        const SGuiSkin& skin = m_manager->GetSkin();
        // Example: a 64x32 picture with button borders of 4 and 3 gives a 72x38 control when
        // bordered, and 64x32 when not.
        if (m_rect.w == 0)
            m_rect.w = m_image.GetWidth() + (m_bordered ? 2 * skin.buttonBorderWidth : 0);
        if (m_rect.h == 0)
            m_rect.h = m_image.GetHeight() + (m_bordered ? 2 * skin.buttonBorderHeight : 0);
    }
    return true;
}

bool CGuiImageButton::PointerClick(const SGuiPoint&)
{
    // The point is not used.
    return Click(false);
}

bool CGuiImageButton::Draw(float z)
{
    if (!m_visible || !m_manager)
        return true;
    const uint32_t colour = GetDrawColour();
    SGuiRect rect = GetScreenRect();
    bool drawn = true;
    if (m_bordered)
    {
        const SGuiSkin& skin = m_manager->GetSkin();
        drawn = m_manager->DrawFrame(rect, GetWindowFramePieces(0), skin.buttonBorderWidth, skin.buttonBorderHeight,
                                     colour, z, false, true, false);
        if (ShowsFocusGlow())
            drawn = m_manager->DrawFrameGlow(rect, GetWindowFramePieces(0), skin.buttonBorderWidth,
                                             skin.buttonBorderHeight, z, false) &&
                    drawn;
        // The picture goes inside the border: a 72-wide rect at x 10 with border width 4 draws the
        // picture at x 14, 64 wide.
        rect = SGuiRect{rect.x + skin.buttonBorderWidth, rect.y + skin.buttonBorderHeight,
                        rect.w - 2 * skin.buttonBorderWidth, rect.h - 2 * skin.buttonBorderHeight};
    }
    if (m_image.GetTexture() >= 0)
        drawn = DrawGuiTexture(m_manager->GetRenderer(), m_image.GetTexture(), rect, m_uvs, colour, z, m_alphaBlend,
                               m_alphaTest) &&
                drawn;
    return drawn;
}
