// SPDX-License-Identifier: MIT

#pragma once

// What the POSIX file opening and its letter-case fallback share; not part of the library's interface.

#include <cstdint>
#include <string>
#include <string_view>

namespace tips::posix {

/// Opens the regular file at \a path, relative to the folder handle \a at (or AT_FDCWD), for reading; its
/// handle and \a size, or -1 with \a missing saying whether the name (or a folder on its way) is absent.
/// Throws TooManyOpenFiles, naming \a shownPath, when no more files can be open.
std::intptr_t openAt(int at, const char* path, std::uint64_t& size, bool& missing,
                     std::string_view shownPath);

/// Throws TooManyOpenFiles for \a shownPath when \a error says that no more files can be open.
void throwIfTooManyOpen(int error, std::string_view shownPath);

/// \a name with "A" to "Z" turned into small letters, the key a listed folder's entries are found by.
std::string foldedName(std::string_view name);

} // namespace tips::posix
