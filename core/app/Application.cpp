#include "core/app/Application.h"

#include "core/Clock.h"
#include "core/Console.h"
#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "core/app/CommandLine.h"
#include "core/app/FrameTrace.h"
#include "core/app/GuiStartup.h"
#include "core/app/InputStartup.h"
#include "core/app/RendererStartup.h"
#include "core/app/ScriptedInput.h"
#include "core/app/StartupSteps.h"
#include "platform/GameWindow.h"
#include "platform/MessageBox.h"
#include "platform/Renderer.h"
#include "world/game/Game.h"
#include "world/game/GameFrame.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelPathResolve.h"
#include "utility/source/QelShellPaths.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
SAppState s_state;
CStartupSequence s_startup;
BetweenFramesHook s_betweenFrames = nullptr;
void* s_betweenFramesData = nullptr;

// The program folder is where the executable lives, whatever the current folder
// or argv[0] say; every relative data path starts there.
bool EnterProgramFolder()
{
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0)
        return false;
    exe[length] = '\0';
    std::string folder(exe);
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return false;
    folder.resize(slash == 0 ? 1 : slash);
    return SetCurrentFolder(folder.c_str());
}

void ShowVersion()
{
    std::string text = std::string("Tessavar ") + TESSAVAR_VERSION;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    ShowMessageBox("Tessavar Version", text.c_str(), EMessageIcon::Information);
}

// The user folders, in this order, each created when missing (one level, errors
// ignored). "Tessavar" and "tessavar" name the same folder. The base itself (say
// ~/.local/share on a fresh account) may be missing too: without it nothing of the
// player's could ever be written.
void CreateUserFolders()
{
    char documents[260];
    if (!GetDocumentsFolder(documents, sizeof(documents)))
    {
        std::fprintf(stderr, "No user folder could be found; set TESSAVAR_HOME\n");
        return;
    }
    if (!CreateFolderTreeNoCase(documents))
        std::fprintf(stderr, "The user folder %s could not be made\n", documents);
    for (const char* folder : {"/Tessavar", "/tessavar/screengrabs", "/tessavar/data", "/tessavar/data/saves"})
        CreateFolderNoCase(std::string(documents) + folder);
}

// The settings file may have been made read-only; it is rewritten at shutdown.
void ClearSettingsReadOnly()
{
    char path[600];
    if (GetUserPath("Tessavar.cfg", path, sizeof(path)))
    {
        // Only the file itself: a link's target is none of the game's business.
        struct stat info;
        if (lstat(path, &info) == 0 && S_ISREG(info.st_mode))
            chmod(path, info.st_mode | S_IWUSR);
    }
}

uint32_t ReadFrameLimit()
{
    const char* text = std::getenv("TESSAVAR_FRAMES");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    return (*end == '\0' && value <= UINT32_MAX) ? static_cast<uint32_t>(value) : 0;
}

// TESSAVAR_SHOT: the last frame of an automated run, for checking what it showed.
void SaveRequestedShot()
{
    const char* path = std::getenv("TESSAVAR_SHOT");
    if (path && *path && g_renderer && !g_renderer->SaveScreenshot(path))
        std::fprintf(stderr, "Could not write the screenshot %s\n", path);
}

constexpr const char* FAILURE_CAPTION = "Tessavar Initialisation Failure";
} // namespace

void QuitCommand(void*, const char*)
{
    s_state.quit = true;
}

SAppState& GetAppState()
{
    return s_state;
}

bool GetUserPath(const char* name, char* buffer, unsigned bufferSize)
{
    char documents[260];
    if (!GetDocumentsFolder(documents, sizeof(documents)))
        return false;
    std::string path = ResolvePathNoCase(std::string(documents) + "/tessavar/" + name);
    if (path.size() + 1 > bufferSize)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

EStepResult FailStartup(const char* message, bool onConsole, const char* caption)
{
    s_state.startupFailed = true;
    s_state.startupMessage = message;
    s_state.startupMessageOnConsole = onConsole;
    s_state.startupCaption = caption;
    return EStepResult::Failed;
}

CStartupSequence& GetStartupSequence()
{
    return s_startup;
}

bool InitApplication()
{
    size_t count = 0;
    const SStartupStep* steps = GetStartupSteps(count);
    EStepResult result = s_startup.Run(steps, count);
    if (result == EStepResult::Continue)
    {
        s_state.frameLimit = ReadFrameLimit();
        PostScriptedInput(0);
        return true;
    }
    if (result == EStepResult::Failed)
    {
        if (*s_startup.GetOwnFailure())
            FailStartup(s_startup.GetOwnFailure());
        if (!s_state.startupMessage)
            s_state.startupMessage = "Unspecified error during startup";
        if (s_state.startupMessageOnConsole && g_console)
            g_console->Printf("%s", s_state.startupMessage);
    }
    s_startup.TearDown(ETeardownReason::StartupEnded);
    if (result == EStepResult::Failed)
        ShowMessageBox(s_state.startupCaption ? s_state.startupCaption : FAILURE_CAPTION, s_state.startupMessage,
                       EMessageIcon::Error);
    return false;
}

namespace
{
// The shell's steps of a frame: the quit flag, the floating-point control word, the
// console and screenshot keys, the frame limit, the frame's trace and the scripted
// input of the next frame.
class CShellFrameHost final : public CFrameHost
{
public:
    bool IsQuitting() const override { return s_state.quit; }
    void PrepareFrame() override
    {
        SetFpuControlWord();
        const CGame* game = GetGame();
        SetMetFrame(s_state.framesRun, game ? game->GetTime() : 0);
    }
    void BeforeGui() override { CheckConsoleKey(); }
    // F11 writes one screenshot a press, however long it is held: a player's press
    // lasts several frames.
    void AfterGui() override
    {
        const bool held = IsScreenshotKeyHeld();
        if (held && !m_screenshotKeyWasHeld && g_renderer->IsActive() && !(g_console && g_console->IsOpen()))
            SaveScreenshot();
        m_screenshotKeyWasHeld = held;
    }
    // The quit flag again, after the game flow had its say.
    bool EndsRun(bool flowQuits) override
    {
        if (flowQuits)
            s_state.quit = true;
        if (s_state.frameLimit && s_state.framesRun >= s_state.frameLimit)
        {
            s_state.quit = true;
            SaveRequestedShot();
        }
        return s_state.quit;
    }
    void FinishFrame() override
    {
        WriteFrameTrace(s_state.framesRun);
        ++s_state.framesRun;
        PostScriptedInput(s_state.framesRun);
    }

private:
    bool m_screenshotKeyWasHeld = false;
};

CShellFrameHost s_frameHost;
} // namespace

void SetBetweenFramesHook(BetweenFramesHook hook, void* data)
{
    s_betweenFrames = hook;
    s_betweenFramesData = data;
}

// One frame, in the game's order (RunGameFrame); the game exists from start-up on.
bool RunFrame()
{
    CGame* game = GetGame();
    return game && RunGameFrame(*game, s_frameHost);
}

void ShutdownApplication()
{
    s_startup.TearDown(ETeardownReason::Shutdown);
}

namespace
{
// A broken definition met in a frame: what start-up made goes, last made first, as
// after a failed start-up (the settings of the run are not written).
void TearDownOnBrokenDefinition()
{
    s_state.endedByFailure = true;
    s_startup.TearDown(ETeardownReason::StartupEnded);
}
} // namespace

int TessavarMain(int argc, char** argv)
{
    // Relative data paths start in the program folder.
    if (!EnterProgramFolder())
        std::fprintf(stderr, "Could not enter the program folder\n");

    // The option.
    switch (ParseCommandLine(argc, argv))
    {
    case ECommandOption::ShowVersion:
        ShowVersion();
        return 0;
    case ECommandOption::ForceLauncher:
        s_state.forceLauncher = true;
        break;
    case ECommandOption::OpenUpdatePage:
        s_state.openUpdatePage = true;
        break;
    case ECommandOption::Unknown:
        std::fprintf(stderr, "%s\n", DescribeIgnoredArguments(argc, argv).c_str());
        break;
    case ECommandOption::None:
        break;
    }

    // User folders and the settings file's attributes.
    CreateUserFolders();
    ClearSettingsReadOnly();

    // Start-up; a silent end is an orderly one.
    SetBrokenDefinitionTeardown(&TearDownOnBrokenDefinition);
    if (!InitApplication())
        return s_state.startupFailed ? 1 : 0;

    // The main loop: window messages first, a frame whenever none waits.
    if (s_betweenFrames)
        s_betweenFrames(s_betweenFramesData, s_state.framesRun);
    for (;;)
    {
        EPumpResult message = PumpWindowMessage();
        if (message == EPumpResult::Quit)
            break;
        if (message != EPumpResult::Idle)
            continue;
        if (!RunFrame())
            break;
        if (s_betweenFrames)
            s_betweenFrames(s_betweenFramesData, s_state.framesRun);
    }

    // Orderly end (also after a failure the game could not go on from, which ends
    // with a failing status).
    ShutdownApplication();
    return s_state.endedByFailure ? 1 : 0;
}
