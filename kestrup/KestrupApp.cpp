/*
 * Shows the dialog through a headless or terminal view and turns Ctrl-C into the cancel flag the
 * dialog polls. It returns the dialog's status once the earlier SIGINT handling is back in place.
 */
#include "kestrup/KestrupApp.h"

#include "kestrup/KestrupViews.h"

#include <csignal>
#include <cstdio>

namespace
{
std::atomic<bool> s_cancelRequested{false};

// Ctrl-C is the dialog's Cancel button: the dialog decides whether it closes.
extern "C" void RequestCancel(int)
{
    s_cancelRequested = true;
}
} // namespace

int CKestrupApp::InitInstance(const SKestrupOptions& options)
{
    std::unique_ptr<IKestrupView> view =
        IsHeadlessRun() ? CreateHeadlessView(stdout, stderr) : CreateTerminalView(stdout, stderr);
    struct sigaction action = {};
    action.sa_handler = &RequestCancel;
    sigemptyset(&action.sa_mask);
    struct sigaction previous = {};
    sigaction(SIGINT, &action, &previous);

    // Stays 1 when the dialog fails to start.
    int status = 1;
    {
        // The dialog lives only inside this block, so it is destroyed before SIGINT gets its
        // previous handling back.
        CKestrupDlg dialog(*view, options);
        if (dialog.OnInitDialog())
            status = dialog.RunModal(&s_cancelRequested);
    }
    sigaction(SIGINT, &previous, nullptr);
    return status;
}
