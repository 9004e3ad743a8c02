// SPDX-License-Identifier: MIT

// The body search at a low limit of open files, in a child process whose soft limit is lowered and whose
// descriptors are taken up to a chosen room. Linux only (close_range).

#include "scratchdir.h"
#include "tips/failure.h"
#include "tips/search.h"

#include <cstddef>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct LowLimit {
    const char* tag;
    rlim_t limit;      // the soft limit of open files
    int room;          // descriptors left free under it as the search starts
    unsigned threads;  // asked for
    bool smallLetters; // the folder and the files named as a collection copied from Windows may name them
    bool oneTable;     // the threads share one table of open files, as on systems other than Linux
    bool allFound;     // every match found; otherwise the first tip's failure names the real cause
    friend void PrintTo(const LowLimit& c, std::ostream* os) { *os << c.tag; }
};

class AtALowLimitOfOpenFiles : public InScratchDir<::testing::TestWithParam<LowLimit>> {};

constexpr int lowLimitTips = 300;
constexpr int cannotShareOneTable = 77; // the child's exit status where the system filters no calls

/// Makes unshare fail from now on in this process, so that the search's threads keep the process's one
/// table of open files.
bool refuseUnshare()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_unshare, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

/// Runs the search in a child process with descriptors 0 to limit - room - 1 taken and the rest closed, and
/// the soft limit at \a limit; its exit status is 0 when it found what \a c expects, after a line on standard
/// error saying what it found otherwise.
int searchInChild(const LowLimit& c)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    const auto search = [&](std::vector<int>& found) {
        try {
            tips::searchBodies(
                tips::Needle("trova"), lowLimitTips, [&](int n) { found.push_back(n); }, c.threads);
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    // The sanitizers' check of an object's dynamic type takes a pipe the first time it meets the type: a
    // search with descriptors to spare meets the search's types first, and the failure is read once they
    // are to spare again.
    std::vector<int> unlimited;
    (void)search(unlimited);

    const int taken = int(c.limit) - c.room;
    for (int fd = 0; fd < taken; ++fd)
        if (::fcntl(fd, F_GETFD) == -1)
            (void)::open("/dev/null", O_RDONLY); // the lowest free number: this one
    ::close_range(unsigned(taken), ~0u, 0);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t previous = limit.rlim_cur;
    limit.rlim_cur = c.limit;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        ::_exit(3);
    if (c.oneTable && !refuseUnshare())
        ::_exit(cannotShareOneTable);
    std::vector<int> found;
    const std::exception_ptr thrown = search(found);
    limit.rlim_cur = previous;
    ::setrlimit(RLIMIT_NOFILE, &limit);

    std::string failure = "(no failure)";
    try {
        if (thrown)
            std::rethrow_exception(thrown);
    } catch (const tips::Failure& f) {
        failure = f.what();
    } catch (...) {
        failure = "(another exception)";
    }
    std::vector<int> expected;
    if (c.allFound)
        for (int n = 7; n <= lowLimitTips; n += 7)
            expected.push_back(n);
    const std::string expectedFailure =
        c.allFound ? "(no failure)" : "Cannot open file " + tips::tipPath(1) + ": too many open files";
    if (found == expected && failure == expectedFailure)
        ::_exit(0);
    std::fprintf(stderr, "found %zu tips (expected %zu), failure: %s\n", found.size(), expected.size(),
                 failure.c_str());
    ::_exit(1);
}

TEST_P(AtALowLimitOfOpenFiles, FindsEveryMatchOrTellsTheCause)
{
    const LowLimit& c = GetParam();
    for (int n = 1; n <= lowLimitTips; ++n)
        ScratchDir::write(c.smallLetters ? "dati/vnk" + std::to_string(n) + ".vnk" : tips::tipPath(n),
                          n % 7 == 0 ? "da trovare\r\n" : "altro\r\n");
    const int status = searchInChild(c);
    if (status == cannotShareOneTable)
        GTEST_SKIP() << "system calls can't be filtered here, so the threads can't be kept to one table";
    EXPECT_EQ(status, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, AtALowLimitOfOpenFiles, ::testing::Values(
    LowLimit{"none_free",                       16,  0, 8,  false, false, false},
    LowLimit{"one_free",                        16,  1, 8,  false, false, true},
    LowLimit{"one_free_names_in_small_letters", 16,  1, 8,  true,  false, true},
    LowLimit{"two_free",                        16,  2, 16, false, false, true},
    LowLimit{"three_free_of_64",                64,  3, 16, false, false, true},
    LowLimit{"one_free_of_256",                 256, 1, 16, false, false, true},
    LowLimit{"one_free_of_256_small_letters",   256, 1, 16, true,  false, true},
    LowLimit{"one_table_one_free_of_256",       256, 1, 16, false, true,  true},
    LowLimit{"one_table_three_free_of_64",      64,  3, 16, true,  true,  true},
    LowLimit{"one_table_none_free",             64,  0, 16, false, true,  false}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

} // namespace
