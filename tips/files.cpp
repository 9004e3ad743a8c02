// SPDX-License-Identifier: MIT

// Reading a file whole or up to its first NUL, the same on every system; opening and
// reading are in file_posix.cpp and file_windows.cpp.

#include "tips/files.h"

#include "bytes.h"
#include "tips/failure.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tips {

namespace {

// Small enough to be searched for a NUL while the read has just left it in the cache.
constexpr std::size_t readPiece = 1024 * 1024;

// The room to read into once \a got bytes are in, of a file that claimed \a claimed bytes at opening:
// never more than 64 times what was read, so the claim of a sparse file costs nothing; within that, the
// claimed size and one byte more, to see the end, so that a file read as it said takes one buffer.
std::size_t nextCapacity(std::size_t got, std::uint64_t claimed)
{
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    if (got == 0)
        return std::size_t(std::clamp<std::uint64_t>(claimed, 4095, readPiece - 1) + 1);
    const std::size_t reach = got > most / 64 ? most : got * 64;
    if (claimed >= got && claimed < reach)
        return std::size_t(claimed) + 1;
    return got > most / 8 ? most : got * 8;
}

} // namespace

OpenFile::OpenFile(std::intptr_t handle, std::uint64_t size, std::string_view path)
    : m_handle(handle)
    , m_size(size)
    , m_path(path)
{
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : m_handle(other.m_handle)
    , m_size(other.m_size)
    , m_path(std::move(other.m_path))
{
    other.m_handle = -1;
}

std::size_t OpenFile::readVisible(const std::function<char*(std::size_t capacity, std::size_t kept)>& reserve,
                                  std::size_t limit)
{
    const std::size_t most = limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
    char* p = nullptr;
    std::size_t capacity = 0;
    std::size_t done = 0;
    for (;;) {
        if (done == capacity) {
            if (done >= most)
                break;
            capacity = std::min(nextCapacity(done, m_size), most);
            p = reserve(capacity, done);
        }
        const std::size_t want = std::min(readPiece, capacity - done);
        const std::size_t got = read(p + done, want);
        const bool nul = got > 0 && std::memchr(p + done, '\0', got) != nullptr;
        done += got;
        if (nul || got < want)
            break;
    }
    return done;
}

OpenFile FileOpener::open(std::string_view path)
{
    return open(path, m_tried);
}

std::string readFile(std::string_view path, std::size_t limit)
{
    FileOpener opener;
    OpenFile file = opener.open(path);
    // Read as far as the file goes now: one that grows meanwhile is read as it goes on, one that shrinks as
    // far as it still goes.
    std::string bytes;
    const auto reserve = [&bytes](std::size_t capacity, std::size_t) {
        bytes.resize(capacity);
        return bytes.data();
    };
    bytes.resize(file.readVisible(reserve, limit));
    // Only the text up to the first NUL is shown, so only that counts against the capacity.
    if (visibleLength(bytes) > limit)
        throw Failure(std::string(messages::textExceedsMemoCapacity));
    return bytes;
}

std::string_view visibleText(std::string_view text)
{
    return text.substr(0, visibleLength(text));
}

} // namespace tips
