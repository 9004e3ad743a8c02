// SPDX-License-Identifier: MIT

// Start-up where the program runs on a POSIX system.

#include "console.h"
#include "startup.h"

#include <csignal>
#include <unistd.h>

namespace app::startup {

namespace {
void endNow(int)
{
    _exit(0);
}
} // namespace

void endAtOnceOnSessionEnd()
{
    // Nothing is ever written, so there is nothing to finish: the process just ends.
    std::signal(SIGTERM, endNow);
    std::signal(SIGHUP, endNow);
}

ShowRequest startupShowRequest()
{
    return ShowRequest::Normal;
}

void reachParentConsole() {}

const char* usageName(const char* argv0)
{
    return argv0;
}

} // namespace app::startup
