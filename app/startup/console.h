// SPDX-License-Identifier: MIT

#pragma once

/// Where the command line's answers go, which differs between systems.
namespace app::startup {

/// Makes standard output and standard error reach the console the program was typed in. A Windows
/// program with windows has none of its own, so it joins its parent's, unless its output already goes
/// somewhere (a file, a pipe); elsewhere nothing needs doing.
void reachParentConsole();

/// The program's name in its usage line: as it was started, or where a system hands over its full
/// path instead (Windows), just "varnok".
const char* usageName(const char* argv0);

} // namespace app::startup
