// SPDX-License-Identifier: MIT

// Systems other than Linux take none of the hints: each is left out.

#include "system.h"

namespace tips {

void adviseHugePages(void*, std::size_t) {}

// The table of open files is the process's, shared by every thread.
void useOwnFileTable() {}

} // namespace tips
