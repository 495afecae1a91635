/*
 * Shows a loading picture and text for the length of a blocking load and later releases them. Its
 * state is file-level statics: the sprite bank the picture was loaded into, its file index and
 * instance, whether the screen is up and when it went up. ShowLoadingScreen loads the picture on
 * first use, makes it visible, hides the pointer and renders one frame directly. HideLoadingScreen
 * sleeps out the rest of LOADING_SCREEN_MIN_MS before hiding it and showing the pointer, and
 * ReleaseLoadingScreen hands file and instance back to the bank.
 */
#include "frontend/flow/LoadingScreen.h"

#include "core/RealTimeClock.h"
#include "frontend/clock/ScreenTime.h"
#include "frontend/layouts/ScreenLayout.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/sprites/SpriteBank.h"

namespace
{
constexpr const char* LOADING_SPRITE = "data/frontend/loading.spr";
constexpr int LOADING_PLANE = 19;
constexpr float LOADING_X = 300.0f;
constexpr float LOADING_Y = 240.0f;
constexpr float TEXT_RIGHT = 415.0f;
constexpr float TEXT_Y = 290.0f;

// Remembers which bank holds the file and instance, so a replaced g_spriteBank is noticed and the
// picture is loaded again into the new one.
CSpriteBank* s_bank = nullptr;
int s_file = -1;
SSpriteInstance* s_instance = nullptr;
bool s_shown = false;
uint32_t s_shownAt = 0;

void LoadPicture()
{
    // A picture of a sprite bank that has gone with its instances is forgotten.
    if (s_bank && s_bank != g_spriteBank)
    {
        s_instance = nullptr;
        s_file = -1;
        s_bank = nullptr;
    }
    // Loads at most once per bank; with no bank there is nothing to load into, and a later call
    // tries again.
    if (s_bank || !g_spriteBank)
        return;
    s_bank = g_spriteBank;
    // s_bank is already set here, so a failed load is not retried while this bank stays current.
    if (!s_bank->LoadFile(LOADING_SPRITE, true, s_file))
    {
        s_file = -1;
        return;
    }
    if (!s_bank->CreateInstance(LOADING_PLANE, s_file, s_instance))
        s_instance = nullptr;
    if (s_instance)
    {
        s_instance->m_x = LOADING_X;
        s_instance->m_y = LOADING_Y;
        s_instance->m_flags |= SPRITE_VIRTUAL;
    }
}

void DrawFrame()
{
    if (!g_renderer)
        return;
    g_renderer->BeginScene();
    if (!g_renderer->CanDraw())
        return;
    if (g_spriteBank)
    {
        // The picture is placed in screen units whatever the camera says.
        g_spriteBank->SetCameraPosition(0, 0);
        g_spriteBank->Render();
    }
    if (g_gui)
    {
        CFont& font = g_gui->GetSystemFont();
        std::u16string text = LookUpText(LOADING_TEXT_ID);
        const float width = static_cast<float>(font.MeasureTextWide(text.c_str()));
        // Right-aligned: a text 60 units wide starts at x = 355.
        font.DrawDataTextWide(TEXT_RIGHT - width, TEXT_Y, 0.0f, text.c_str(), 0xFFFFFFFF);
    }
    g_renderer->EndScene();
}
} // namespace

void ShowLoadingScreen()
{
    LoadPicture();
    if (s_instance)
        s_instance->SetVisible(true);
    // Only a Show while not shown hides the pointer, matching the single show that
    // HideLoadingScreen makes.
    if (g_gui && !s_shown)
        g_gui->ShowMouseCursor(false);
    s_shown = true;
    DrawFrame();
    // Taken after the frame is drawn, so drawing time does not count toward the minimum.
    s_shownAt = GetScreenTime();
}

void HideLoadingScreen()
{
    if (!s_shown)
        return;
    // Example: shown at 10000 ms and hidden at 10500, due is 12000, so it sleeps 1500 ms of real
    // time before hiding.
    const uint32_t due = s_shownAt + LOADING_SCREEN_MIN_MS;
    const uint32_t now = GetScreenTime();
    if (!HasTimeCome(now, due))
        GetRealTimeClock().Sleep(due - now);
    if (s_instance)
        s_instance->SetVisible(false);
    if (g_gui)
        g_gui->ShowMouseCursor(true);
    s_shown = false;
}

// Instance and file go back only to the bank they came from; the reset statics make the next Show
// load afresh.
void ReleaseLoadingScreen()
{
    if (s_bank)
    {
        if (s_instance)
            s_bank->DestroyInstance(s_instance);
        if (s_file >= 0)
            s_bank->ReleaseFile(s_file);
    }
    s_instance = nullptr;
    s_file = -1;
    s_bank = nullptr;
    s_shown = false;
}
