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
    // The thread's table starts as a copy of the process's: a descriptor another part of the process
    // caches, such as the folder a FileOpener holds, is open here under the same number, but from then on
    // the two are apart. Closing or reusing that number there doesn't reach this copy (the file stays open
    // here until the thread ends), closing it here doesn't reach theirs, and what this thread opens is its
    // own, closed when it ends. So whatever such a thread uses of the others' is opened before it starts,
    // and no descriptor is handed between it and the others.
    (void)::unshare(CLONE_FILES);
}
#else
// The thread sanitizer knows of one table only: it would take two threads' equal numbers for one file.
void useOwnFileTable() {}
#endif

} // namespace tips
