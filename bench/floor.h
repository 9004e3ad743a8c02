// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <vector>

namespace bench {

/// The physical floor of a body search: open, one read into \a buffer, close, for tip files 1 to
/// \a count in number order, in the working directory. Gives the bytes read; throws when a file is missing.
std::size_t readAllTips(std::size_t count, std::vector<char>& buffer);

} // namespace bench
