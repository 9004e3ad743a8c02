// SPDX-License-Identifier: MIT

// The hints Linux takes.

#include "system.h"

#include <sched.h>
#include <sys/mman.h>

#if defined(__SANITIZE_THREAD__)
#define TIPS_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TIPS_THREAD_SANITIZER 1
#endif
#endif

namespace tips {

void adviseHugePages(void* p, std::size_t size)
{
    (void)::madvise(p, size, MADV_HUGEPAGE);
}

#ifndef TIPS_THREAD_SANITIZER
void useOwnFileTable()
{
    // Every open and close takes the lock of the table of open files, and with a table for each thread
    // they no longer wait for one another. Where this fails, the shared table serves as before.
    (void)::unshare(CLONE_FILES);
}
#else
// The thread sanitizer knows of one table only: it would take two threads' equal numbers for one file.
void useOwnFileTable() {}
#endif

} // namespace tips
