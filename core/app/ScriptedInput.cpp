/*
 * Keeps one input script and one manual clock for the whole run. InstallFixedClock can swap real
 * time for that clock, and LoadInputScript fills the script from the environment. Both posting
 * functions aim input at the renderer's window, sized by its display settings, so they do nothing
 * until g_renderer exists; player inputs share one pointer state across calls.
 */
#include "core/app/ScriptedInput.h"

#include "core/RealTimeClock.h"
#include "platform/InputScript.h"
#include "platform/Renderer.h"

#include <cstdlib>
#include <cstring>

namespace
{
CInputScript s_script;
// Starts well clear of 0, which some timers take for "not running".
constexpr uint32_t FIXED_CLOCK_START_MS = 100000;
CManualClock s_fixedClock;
SScriptPointer s_pilotPointer;
} // namespace

void InstallFixedClock()
{
    const char* text = std::getenv("TESSAVAR_FIXED_CLOCK");
    // Unset, empty or exactly "0" keeps the normal clock.
    if (!text || !*text || std::strcmp(text, "0") == 0)
        return;
    // Set before installing, so the first read already gives 100000 ms.
    s_fixedClock.Set(FIXED_CLOCK_START_MS);
    SetRealTimeClock(&s_fixedClock);
}

bool LoadInputScript()
{
    return s_script.LoadFromEnvironment();
}

void PostScriptedInput(uint32_t frame)
{
    if (s_script.IsEmpty() || !g_renderer)
        return;
    void* window = nullptr;
    g_renderer->GetWindowHandle(&window);
    const SDisplaySettings& display = g_renderer->GetSettings();
    s_script.PostFrame(frame, window, display.width, display.height);
}

void PostPlayerInput(const SScriptInput& entry)
{
    if (!g_renderer)
        return;
    void* window = nullptr;
    g_renderer->GetWindowHandle(&window);
    const SDisplaySettings& display = g_renderer->GetSettings();
    PostScriptInput(entry, window, display.width, display.height, s_pilotPointer);
}
