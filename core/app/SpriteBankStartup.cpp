/*
 * Creates the sprite bank bound to the renderer, and tears it down; it needs g_renderer already
 * open.
 */
#include "core/app/SpriteBankStartup.h"

#include "platform/Renderer.h"
#include "presentation/sprites/SpriteBank.h"

#include <new>

bool StartSpriteBank(const char*& failure)
{
    g_spriteBank = new (std::nothrow) CSpriteBank();
    if (!g_spriteBank)
    {
        failure = "Error during startup - code 0x8000000d";
        return false;
    }
    // A failed Init leaves the bank allocated; StopSpriteBank still shuts it down and deletes it
    // at teardown.
    if (!g_spriteBank->Init(g_renderer))
    {
        failure = "Error during startup - code 0x8000000e";
        return false;
    }
    return true;
}

void StopSpriteBank()
{
    if (!g_spriteBank)
        return;
    g_spriteBank->Shutdown();
    delete g_spriteBank;
    g_spriteBank = nullptr;
}
