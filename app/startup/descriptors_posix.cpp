// SPDX-License-Identifier: MIT

// POSIX systems: three standard descriptors, and a soft and a hard limit of open files.

#include "descriptors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <sys/resource.h>
#include <unistd.h>

namespace app::startup {

namespace {

rlim_t openFileLimit()
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

} // namespace

bool setUpDescriptors()
{
    // A descriptor open for reading only refuses writes as a closed one does ("Bad file descriptor"), and it
    // is the lowest free number, so it takes the closed one's place.
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(standard, F_GETFD) == -1 && errno == EBADF)
            (void)::open("/dev/null", O_RDONLY);

    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        (void)::setrlimit(RLIMIT_NOFILE, &limit); // where the hard limit is refused, the soft one stays
    }
    return openFileLimit() >= leastOpenFiles;
}

int tooFewOpenFiles()
{
    std::fprintf(
        stderr,
        "varnok: only %llu files can be open at once (the hard limit of open files), and the program "
        "needs at least %zu\n",
        static_cast<unsigned long long>(openFileLimit()), leastOpenFiles);
    return 1;
}

} // namespace app::startup
