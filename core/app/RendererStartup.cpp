/*
 * Chooses, opens and closes the renderer, and serves its console commands, settings and
 * screenshots. StartRenderer tries the kind the settings ask for and then the other kind, each
 * first with the file's settings and then with defaults. It records in s_runningKind the kind that
 * opened, and AddRendererSettings writes that kind back.
 */
#include "core/app/RendererStartup.h"

#include "utility/source/QelPathResolve.h"

#include "core/Console.h"
#include "core/DataTree.h"
#include "core/Settings.h"
#include "core/SettingsWriter.h"
#include "core/TextRoutines.h"
#include "core/app/Application.h"
#include "platform/Renderer.h"
#include "platform/RendererFactory.h"
#include "utility/source/QelPathResolve.h"
#include "utility/source/QelShellPaths.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace
{
// The kind that last opened; it stays RENDERER_D3D8 until a renderer starts.
int s_runningKind = RENDERER_D3D8;

// One handler per renderer toggle, chosen by the member pointer; a word that ParseBool refuses
// leaves the toggle as it was.
template <void (CRenderer::*Show)(bool)>
void ShowCommand(void*, const char* arguments)
{
    // The data trees' bool words: "true", "yes", "false", "no".
    while (arguments && (*arguments == ' ' || *arguments == '\t'))
        ++arguments;
    bool show = false;
    if (g_renderer && arguments && ParseBool(arguments, show))
        (g_renderer->*Show)(show);
}

bool FileExists(const char* path)
{
    struct stat info;
    // Looked up without regard to case; any stat failure counts as absent.
    return stat(ResolvePathNoCase(path).c_str(), &info) == 0;
}
} // namespace

int ChooseRendererKind(const CDataTree* settings)
{
    return SettingsChooseOpenGL(settings) ? RENDERER_OPENGL : RENDERER_D3D8;
}

bool CreateRenderer(int kind, const CDataTree* settings)
{
    delete g_renderer;
    g_renderer = MakeRenderer(kind);
    if (!g_renderer)
    {
        // The message goes into the app state for the start-up failure and is echoed on the
        // console when there is one.
        GetAppState().startupMessage = "Error during startup - code 0x80000002";
        if (g_console)
            g_console->Printf("%s", GetAppState().startupMessage);
        return false;
    }
    g_renderer->SetDefaultSettings();
    if (settings)
        g_renderer->ReadSettings(*settings);
    if (g_renderer->Open(TESSAVAR_WINDOW_TITLE, g_console))
        return true;
    // Once more with the defaults; the file's settings are not read again.
    g_renderer->Close();
    g_renderer->SetDefaultSettings();
    if (g_renderer->Open(TESSAVAR_WINDOW_TITLE, g_console))
        return true;
    // Closed after the second refusal; StartRenderer may then try the other kind, whose
    // CreateRenderer deletes this one.
    g_renderer->Close();
    return false;
}

namespace
{
const char* GetRendererKindName(int kind)
{
    return kind == RENDERER_OPENGL ? "OpenGL" : "software";
}

// Which renderer runs, and whether it is the one the settings asked for.
void LogRunningRenderer(int wanted)
{
    if (!g_console)
        return;
    if (s_runningKind == wanted)
        g_console->Printf("Renderer: %s", GetRendererKindName(s_runningKind));
    else
        g_console->Printf("Renderer: %s (the %s renderer could not start)", GetRendererKindName(s_runningKind),
                          GetRendererKindName(wanted));
}
} // namespace

bool StartRenderer(const CDataTree* settings)
{
    // For example, settings that choose OpenGL give kind OPENGL and other D3D8. If OpenGL is
    // unavailable or will not open, D3D8 runs and the log says OpenGL could not start.
    int kind = ChooseRendererKind(settings);
    int other = kind == RENDERER_D3D8 ? RENDERER_OPENGL : RENDERER_D3D8;
    for (int tried : {kind, other})
    {
        if (IsRendererKindAvailable(tried) && CreateRenderer(tried, settings))
        {
            s_runningKind = tried;
            LogRunningRenderer(kind);
            return true;
        }
    }
    return false;
}

int GetRunningRendererKind()
{
    return s_runningKind;
}

void DrawEmptyFrame()
{
    g_renderer->BeginScene();
    g_renderer->EndScene();
}

void ClearBothBuffers()
{
    const SDisplaySettings& display = g_renderer->GetSettings();
    // Two black frames fill both buffers; when CanDraw refuses, the clearing ends at that pass.
    for (int i = 0; i < 2; ++i)
    {
        g_renderer->BeginScene();
        if (!g_renderer->CanDraw())
            return;
        g_renderer->DrawRectF(0.0f, 0.0f, float(display.width), float(display.height), 0.0f, 0.0f, 0.0f, 1.0f, false);
        g_renderer->EndScene();
    }
}

bool SaveScreenshot()
{
    char documents[260];
    if (!g_renderer || !GetDocumentsFolder(documents, sizeof(documents)))
        return false;
    char path[600];
    // The first free number from 00000 is used. For example, with Tessavar_00000 and
    // Tessavar_00001 present, the grab goes to Tessavar_00002.tga; after 100000 taken numbers, it
    // gives up.
    for (unsigned n = 0; n < 100000; ++n)
    {
        std::snprintf(path, sizeof(path), "%s/tessavar/screengrabs/Tessavar_%05u.tga", documents, n);
        if (!FileExists(path))
            return g_renderer->SaveScreenshot(path);
    }
    return false;
}

// Matches an already lower-cased name as SaveScreenshot writes it: "tessavar_", exactly five
// digits and ".tga", 18 characters, such as tessavar_00042.tga.
bool IsScreenshotFileName(const std::string& lowerName)
{
    const std::string start = "tessavar_", end = ".tga";
    if (lowerName.size() != start.size() + 5 + end.size() || lowerName.compare(0, start.size(), start) != 0 ||
        lowerName.compare(lowerName.size() - end.size(), end.size(), end) != 0)
        return false;
    for (size_t i = start.size(); i < start.size() + 5; ++i)
        if (lowerName[i] < '0' || lowerName[i] > '9')
            return false;
    return true;
}

void RegisterRendererConsoleCommands()
{
    if (!g_console || !g_renderer)
        return;
    g_console->RegisterFunction("/showtiming", &ShowCommand<&CRenderer::ShowTiming>, nullptr);
    g_console->RegisterFunction("/showpolycount", &ShowCommand<&CRenderer::ShowPolyCount>, nullptr);
    g_console->RegisterFunction("/showtextureusage", &ShowCommand<&CRenderer::ShowTextureUsage>, nullptr);
    g_console->RegisterFunction("/showperframetextureusage", &ShowCommand<&CRenderer::ShowPerFrameTextureUsage>,
                                nullptr);
    // It points into the renderer, so it goes with the renderer.
    g_renderer->GetConsoleEntries().AddVariable(g_console, "textureusage", g_renderer->GetTextureUsageCounter(),
                                                CONSOLE_VAR_UINT);
}

void AddRendererSettings(CDataTree& tree)
{
    // The kind that actually runs is written, not the one asked for, so after a fallback the
    // setting names the fallback.
    tree.AddString("r_renderer", s_runningKind == RENDERER_OPENGL ? "ogl" : "d3d");
    if (g_renderer)
    {
        CSettingsWriter writer;
        g_renderer->WriteSettings(writer, tree);
    }
}

void CloseRenderer()
{
    if (!g_renderer)
        return;
    // g_renderer is nulled after the delete so that later calls see no renderer.
    g_renderer->Close();
    delete g_renderer;
    g_renderer = nullptr;
}
