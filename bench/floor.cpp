// SPDX-License-Identifier: MIT

#include "floor.h"

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace bench {

std::size_t readAllTips(std::size_t count, std::vector<char>& buffer)
{
    std::size_t total = 0;
    char path[64];
    for (std::size_t n = 1; n <= count; ++n) {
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

} // namespace bench
