// SPDX-License-Identifier: MIT

#pragma once

// Hints to the system that only some systems take, each a no-op elsewhere (system_linux.cpp,
// system_other.cpp); not part of the library's interface.

#include <cstddef>

namespace tips {

/// How many files the process may have open at once (its soft limit), or the largest size_t where no
/// limit is known; in file_posix.cpp and file_windows.cpp.
std::size_t openFileLimit();

/// Asks that the \a size bytes at \a p, aligned to a huge page, be backed by huge pages where the system
/// can; only a hint: the bytes are used all the same without it.
void adviseHugePages(void* p, std::size_t size);

/// Gives the calling thread a table of open files of its own where the system has one per process
/// (Linux), so that threads opening and closing many files don't queue for its lock in the kernel. Files
/// open before the call stay open in both tables; those opened after it are the thread's alone. Only for
/// a thread that ends with its work, never for the program's main thread.
void useOwnFileTable();

} // namespace tips
