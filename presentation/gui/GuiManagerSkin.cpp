// Loading a skin: its texture, its definition, its fonts and its default sounds.

#include "presentation/gui/GuiManager.h"

#include "core/Console.h"
#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiSkinFile.h"
#include "utility/source/QelFile.h"

namespace
{
// The text is passed as an argument to "%s" rather than as the format itself.
void Log(const char* text)
{
    if (g_console)
        g_console->Printf("%s", text);
}
} // namespace

// Releases the old texture and resets the skin before loading, so a failed load leaves the manager
// with a default skin rather than the previous one. The order is: texture, definition tree, pieces
// turned into texture coordinates, fonts, and then sounds.
bool CGuiManager::LoadSkin(const char* name)
{
    if (m_skin.texture >= 0)
        m_renderer.ReleaseTexture(m_skin.texture);
    m_skin = SGuiSkin();
    const std::string texture = GetGuiSkinTexturePath(name);
    int index = -1, width = 0, height = 0;
    if (!m_renderer.LoadTexture(texture.c_str(), true, 0, 0, 1, true, &index, &width, &height))
    {
        Log("Failed to load texture for UI skin");
        if (g_console)
            g_console->Printf("%s: cannot be read as a picture", texture.c_str());
        return false;
    }
    // Pieces are kept in texture units: a texture without pixels has none.
    const std::string path = GetGuiSkinDefinitionPath(name);
    SGuiSkinDefinition definition;
    CDefinitionProblems problems;
    CDataTree* tree = nullptr;
    // A texture with no pixels is recorded as a problem and the tree is never loaded. loaded then
    // stays false, and the 1/width division below is never reached with zero.
    if (width <= 0 || height <= 0)
        problems.AddAtLine(0, true, "the skin's picture %s holds no pixels", texture.c_str());
    else if (!LoadDataTree(path.c_str(), &tree))
        problems.AddAtLine(0, true, FileExists(path.c_str(), "") ? "holds no definition block" : "is missing");
    bool loaded = tree && ReadGuiSkinDefinition(*tree, definition, problems);
    // The tree is freed whether or not reading it succeeded.
    FreeDataNode(&tree);
    if (loaded)
    {
        m_skin.texture = index;
        // Pieces become texture coordinates: on a 256-wide texture, a piece at x 64 with w 32
        // gives u0 0.25 and u1 0.375.
        m_skin.invWidth = 1.0f / float(width);
        m_skin.invHeight = 1.0f / float(height);
        // Copies only the SGuiSkinSizes base part of the skin from the definition.
        static_cast<SGuiSkinSizes&>(m_skin) = definition.sizes;
        for (int i = 0; i < GUI_PIECE_COUNT; ++i)
        {
            const SGuiSkinPiece& p = definition.pieces[i];
            m_skin.pieces[i] = SGuiUvRect{p.x * m_skin.invWidth, p.y * m_skin.invHeight, (p.x + p.w) * m_skin.invWidth,
                                          (p.y + p.h) * m_skin.invHeight};
        }
        // A font failure here makes the whole skin load fail, so the texture and pieces set above
        // are undone below.
        loaded = LoadSkinFonts(definition);
    }
    if (!loaded)
    {
        Log("Entered generic fail block, parse error or failed to load .skin file");
        for (const SDefinitionProblem& problem : problems.GetAll())
            if (g_console)
                g_console->Printf("%s: %s", path.c_str(), problem.text.c_str());
        // At this point the texture did load, so index is the one to release. The default sounds
        // are left untouched on failure.
        m_renderer.ReleaseTexture(index);
        m_skin = SGuiSkin();
        return false;
    }
    // definition.sounds is read in this fixed order: index 0 is select, 1 backout, 2 incdec, 3
    // navigate and 4 alert.
    const EDefaultSound order[GUI_SKIN_SOUND_COUNT] = {SOUND_SELECT, SOUND_BACKOUT, SOUND_INCDEC, SOUND_NAVIGATE,
                                                       SOUND_ALERT};
    for (int i = 0; i < GUI_SKIN_SOUND_COUNT; ++i)
        SetDefaultSound(order[i], definition.sounds[i].c_str());
    return true;
}

// The system font is required: if it fails, the function returns false before any other font is
// touched. Every other font is optional; an unnamed or failing one is logged, left released, and
// the result is still true.
bool CGuiManager::LoadSkinFonts(const SGuiSkinDefinition& skin)
{
    m_systemFont.Release();
    if (!m_systemFont.Load(m_renderer, skin.systemFont.c_str(), 0, 0, 0))
    {
        if (skin.systemFont == "system_font")
            Log("Failed to load system font!!");
        else if (g_console)
            g_console->Printf("Failed to load font - %s", skin.systemFont.c_str());
        return false;
    }
    for (int n = 0; n < FONT_COUNT; ++n)
    {
        const SGuiSkinFont& font = skin.fonts[n];
        m_fonts[n].Release();
        if (!font.named)
        {
            if (g_console)
                g_console->Printf("Failed to find font %d", n);
            continue;
        }
        if (!m_fonts[n].Load(m_renderer, font.name.c_str(), font.numberSpaceFixup, font.verticalSpaceFixup,
                             font.defaultVerticalFudge) &&
            g_console)
            g_console->Printf("Failed to load font - %s", font.name.c_str());
    }
    return true;
}
