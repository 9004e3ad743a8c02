// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace app::startup {

// The process's file descriptors, set up first thing in main, before anything opens a file.

/// The fewest files the program must be able to hold open at once to start: the window system's
/// connection, the event loop's wake-ups, fonts, the accessibility bus and the body search's threads each
/// take some, and the windows need several times what they take at start.
inline constexpr std::size_t leastOpenFiles = 64;

/// Keeps standard input, output and error taken when the program was started without them, so that no file
/// opened later takes their place (writing there fails, as it would have), and raises the soft limit of
/// open files to the hard limit, as desktop programs do: a shell's soft limit is meant for small tools.
/// Returns false when even the hard limit allows fewer than leastOpenFiles. Where the system sets no such
/// limit, nothing is done.
bool setUpDescriptors();

/// Says on standard error that too few files can be open for the program to start; returns 1, the exit
/// status.
int tooFewOpenFiles();

} // namespace app::startup
