/*
 * Opens web pages through a settable opener, or through the shell when none is set. The score
 * submission upper-cases the code, builds the page address, drops a full-screen display to a
 * window and opens the page. It runs once until ResetScoreSubmission clears the flag.
 */
#include "frontend/screens/WebPages.h"

#include "platform/Renderer.h"
#include "utility/source/QelShellPaths.h"

#include <cctype>

namespace
{
WebPageOpener s_opener = nullptr;
bool s_scoreSubmitted = false;
} // namespace

void SetWebPageOpener(WebPageOpener opener)
{
    s_opener = opener;
}

bool OpenWebPage(const char* address)
{
    if (!address || !*address)
        return false;
    return s_opener ? s_opener(address) : OpenWithShell(address);
}

bool SubmitScoreOnline(const std::string& scoreCode, const char* page)
{
    if (s_scoreSubmitted)
        return false;
    // The flag is set before the page opens, so a failed open still uses up the run's one
    // submission.
    s_scoreSubmitted = true;
    std::string code;
    for (char c : scoreCode)
        code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const std::string address = std::string(page ? page : SCORE_PAGE) + "?score=" + code + "&exe=1";
    // The browser must be seen: a full-screen game goes to a window first.
    if (g_renderer && g_renderer->GetSettings().fullScreen)
    {
        // Pending settings start as a copy of the current ones, so only fullScreen differs when
        // ResetDisplay applies them.
        g_renderer->GetPendingSettings() = g_renderer->GetSettings();
        g_renderer->GetPendingSettings().fullScreen = false;
        g_renderer->ResetDisplay();
    }
    return OpenWebPage(address.c_str());
}

void ResetScoreSubmission()
{
    s_scoreSubmitted = false;
}
