// SPDX-License-Identifier: MIT

// Start-up where the program runs on Windows.

#include "console.h"
#include "startup.h"

#include <cstdio>
#include <windows.h>

namespace app::startup {

void endAtOnceOnSessionEnd()
{
    // Windows ends the session through the window system's messages, which Qt answers.
}

ShowRequest startupShowRequest()
{
    // The show request of whatever started the program: a shortcut set to run minimized, `start /min`.
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    if ((info.dwFlags & STARTF_USESHOWWINDOW) && info.wShowWindow == SW_SHOWMINNOACTIVE)
        return ShowRequest::Minimized;
    return ShowRequest::Normal;
}

void reachParentConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

const char* usageName(const char*)
{
    return "varnok";
}

} // namespace app::startup
