// SPDX-License-Identifier: MIT

#include "floor.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

// Reads numbered tip files with plain system calls and adds up the bytes, the threads sharing the
// work through one atomic counter. Each thread claims a block of numbers, reads those files into
// its own buffer, and claims again until the numbers run out.
std::size_t readTips(std::size_t first, std::size_t last, std::vector<char>& buffer)
{
    std::size_t total = 0;
    char path[64];
    for (std::size_t n = first; n <= last; ++n) {
        std::snprintf(path, sizeof path, "Dati/VNK%zu.vnk", n);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error(std::string("cannot open ") + path);
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        close(fd);
        if (got > 0)
            total += std::size_t(got);
    }
    return total;
}

} // namespace

std::size_t readAllTipsInParallel(std::size_t count, std::vector<std::vector<char>>& buffers)
{
    constexpr std::size_t block = 16;
    std::atomic<std::size_t> next{1};
    std::atomic<std::size_t> total{0};
    std::mutex mutex;
    std::exception_ptr failure;
    const auto work = [&](std::vector<char>& buffer) {
        try {
            std::size_t mine = 0;
            // With count 40 the claims start at 1, 17 and 33, the last cut to end at 40; the next
            // claim gives 49 and ends the loop.
            for (std::size_t first; (first = next.fetch_add(block)) <= count;)
                mine += readTips(first, std::min(count, first + block - 1), buffer);
            total += mine;
        } catch (...) {
            // An exception leaving a helper thread would end the program, so the last one stored
            // is kept for the caller.
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
    };
    {
        // Leaving this block joins the helpers, so failure and total are read after the last
        // write.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < buffers.size(); ++t)
            helpers.emplace_back(work, std::ref(buffers[t]));
        work(buffers.front());
    }
    if (failure)
        std::rethrow_exception(failure);
    return total;
}

} // namespace bench
