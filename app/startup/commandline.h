// SPDX-License-Identifier: MIT

#pragma once

#include <optional>

namespace app::startup {

// The program's command line: `varnok [FOLDER]`, `--help` and `--version`.

/// Reads the arguments before any window system is reached. Answers `--help` and `--version` on standard
/// output, and for a FOLDER (or the path of a "Lista.txt", meaning its folder) makes it the working
/// directory, where the collection is read from. Returns the exit status when the program must end at
/// once: 0 after `--help` or `--version`, or 1 after a message on standard error ("varnok: write error: No
/// space left on device") when their answer could not be written; 2 after a message on standard error for
/// an unknown option, more than one folder, or a folder that doesn't exist, isn't a folder or can't be
/// entered. With no argument nothing changes.
std::optional<int> takeCommandLine(int argc, char** argv);

} // namespace app::startup
