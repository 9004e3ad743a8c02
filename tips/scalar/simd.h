// SPDX-License-Identifier: MIT

#pragma once

// The scanning loops without processor-specific instructions: their callers' word-at-a-time and
// byte-at-a-time steps do all the work. tips/CMakeLists.txt chooses this folder or sse2/.

#include "bytes.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tips {

/// The masks of the 64 bytes at \a p.
inline BreakMasks breakMasks(const char* p)
{
    return breakMasksPortable(p);
}

/// Nothing to widen in blocks here: \a pos and \a o stay as they are.
inline void widenAsciiRun(const char*, std::size_t, std::size_t&, char16_t*, std::size_t&) {}

/// No blocks to look through here: std::string_view::npos, \a q left as it is.
template <class Matches>
std::size_t findLeadAfterBreak(const char*, std::size_t&, std::size_t, const std::vector<unsigned char>&,
                               Matches&&)
{
    return std::string_view::npos;
}

} // namespace tips
