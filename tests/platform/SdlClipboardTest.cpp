#include "core/Clipboard.h"
#include "platform/SdlClipboard.h"
#include "platform/SdlVideo.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Runs under SDL's dummy video driver, which keeps the clipboard inside the process.
// The video the clipboard starts without a window ends with the test, so a later test's
// window is made on the driver it asks for.
TEST(SdlClipboard, CopiedTextPastesBackAsAscii)
{
    const bool videoBefore = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    SetClipboardHook(GetSdlClipboardHook());
    bool copied = CopyTextToClipboard("  A1B2-\xE9-C3D4");
    char buffer[CLIPBOARD_TEXT_SIZE] = {};
    bool pasted = copied && PasteTextFromClipboard(buffer);
    SetClipboardHook(nullptr);
    if (!videoBefore && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        ReleaseSdlVideo();
    ASSERT_TRUE(copied);
    ASSERT_TRUE(pasted);
    EXPECT_STREQ(buffer, "A1B2-?-C3D4");
}
