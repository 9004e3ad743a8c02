// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <vector>

namespace bench {

/// The physical floor of a body search: open, one read into a buffer, close, for tip files 1 to \a count,
/// in the working directory, on as many threads as there are \a buffers (the caller's among them), each
/// reading into its own; the threads take the tips in blocks of 16, in number order, as they come for
/// them. Gives the bytes read; throws when a file is missing.
std::size_t readAllTipsInParallel(std::size_t count, std::vector<std::vector<char>>& buffers);

} // namespace bench
