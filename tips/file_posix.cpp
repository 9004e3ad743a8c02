// SPDX-License-Identifier: MIT

// Opening and reading files through POSIX calls, and the folder handle a search opens its tips through.

#include "file_posix.h"

#include "system.h"
#include "tips/failure.h"
#include "tips/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tips {

// POSIX has no deny-write sharing: the file is read at once after opening and no lock is taken.
// O_NONBLOCK keeps a FIFO from blocking the open; fstat then refuses everything but a regular file, so a
// device such as /dev/zero is never read. Files are read, never mapped: a mapped file truncated by
// another program kills the reader.
// \a at is a folder's handle, which \a path is relative to, or AT_FDCWD.
std::intptr_t posix::openAt(int at, const char* path, std::uint64_t& size, bool& missing,
                            std::string_view shownPath)
{
    missing = false;
    int fd;
    do
        fd = ::openat(at, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throwIfTooManyOpen(errno, shownPath);
        missing = errno == ENOENT || errno == ENOTDIR;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = std::uint64_t(st.st_size);
    return fd;
}

// Out of descriptors, a file that is there would be reported missing, or another spelling of its name
// looked for; the real cause is told instead.
void posix::throwIfTooManyOpen(int error, std::string_view shownPath)
{
    if (error == EMFILE || error == ENFILE)
        throw TooManyOpenFiles(messages::tooManyOpenFiles(shownPath));
}

std::size_t openFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    return std::size_t(limit.rlim_cur);
}

OpenFile::~OpenFile()
{
    if (m_handle != -1)
        ::close(int(m_handle));
}

std::size_t OpenFile::read(char* p, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(int(m_handle), p + done, std::min<std::size_t>(n - done, 1u << 30));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Failure(messages::cannotOpenFile(m_path));
        }
        if (got == 0)
            break; // the file is shorter than it was when opened
        done += std::size_t(got);
    }
    return done;
}

void OpenFile::rewind()
{
    if (::lseek(int(m_handle), 0, SEEK_SET) != 0)
        throw Failure(messages::cannotOpenFile(m_path));
}

OpenFile FileOpener::open(std::string_view path, std::string& scratch)
{
    std::uint64_t size = 0;
    bool missing = false;
    std::string& tried = scratch; // kept, so that opening a file by its exact name allocates nothing
    tried.assign(path);
    const std::size_t cut = path.rfind(pathSeparator);
    const std::string_view folderPath =
        cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
    const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);

    // A folder already found under another spelling is used directly, saving a failed open per tip.
    const Folder* known = nullptr;
    if (m_listed.load(std::memory_order_acquire)) {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_folders.find(std::string(folderPath)); found != m_folders.end())
            known = &found->second;
    }
    if (known && known->exists)
        tried.assign(known->path).append(name);
    // Through the folder's handle, once there is one, the name alone is looked up: the tried path ends
    // with it.
    const int at = folderPath.empty() ? AT_FDCWD : folderHandle(folderPath, tried, name.size());
    std::intptr_t handle =
        posix::openAt(at, at == AT_FDCWD ? tried.c_str() : tried.c_str() + (tried.size() - name.size()), size,
                      missing, path);
    if (handle != -1)
        return OpenFile(handle, size, path);
    if (missing) {
        const Folder& f = known ? *known : listedFolder(std::string(folderPath), path);
        const std::string exact = f.path + std::string(name);
        if (f.exists && exact != tried) {
            tried = exact; // the exact name, in the folder found under another spelling
            handle = posix::openAt(AT_FDCWD, tried.c_str(), size, missing, path);
            if (handle != -1)
                return OpenFile(handle, size, path);
        }
        // A name that exists exactly (a dangling link, say) is not replaced by another spelling.
        struct stat st;
        if (f.exists && missing && ::lstat(tried.c_str(), &st) != 0) {
            const auto match = f.byFoldedName.find(posix::foldedName(name));
            if (match != f.byFoldedName.end() && f.path + match->second != tried) {
                tried = f.path + match->second;
                handle = posix::openAt(AT_FDCWD, tried.c_str(), size, missing, path);
                if (handle != -1)
                    return OpenFile(handle, size, path);
            }
        }
    }
    throw Failure(messages::cannotOpenFile(path));
}

FileOpener::~FileOpener()
{
    if (m_handle != -1)
        ::close(m_handle);
}

namespace {

/// The folder at \a path opened as a handle to open files through, or -1 (errno saying why). A handle that
/// would take the last descriptor is not kept (EMFILE): each file is then opened by its path, in the
/// descriptor the handle would have held.
int openFolder(const char* path)
{
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    const int spare = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (spare < 0) {
        ::close(fd);
        errno = EMFILE;
        return -1;
    }
    ::close(spare);
    return fd;
}

} // namespace

// A search opens every tip in one folder: from the second file on, the folder is opened once and each
// file by its name in it, so the folder's own path is not looked up again for every file. One file alone
// is opened by its path, which costs no more. Once taken, the handle serves its folder for the opener's
// life, and is read without the lock by every thread.
int FileOpener::folderHandle(std::string_view folderPath, const std::string& tried, std::size_t nameSize)
{
    const auto handleFor = [&] {
        return m_handle != -1 && m_handleFolder == folderPath ? m_handle : AT_FDCWD;
    };
    if (m_settled.load(std::memory_order_acquire))
        return handleFor();
    const std::lock_guard lock(m_mutex);
    if (!m_settled.load(std::memory_order_relaxed)) {
        if (m_handleFolder != folderPath) {
            m_handleFolder.assign(folderPath);
            m_filesInFolder = 0;
        }
        if (++m_filesInFolder == 2) {
            // The folder as the tried path spells it, which is the spelling found on disk when it differs.
            const std::string actual = tried.substr(0, tried.size() - nameSize - 1);
            m_handle = openFolder(actual.c_str());
            m_settled.store(true, std::memory_order_release);
        }
    }
    return handleFor();
}

void FileOpener::holdFolder(std::string_view folderPath)
{
    const std::lock_guard lock(m_mutex);
    if (m_settled.load(std::memory_order_relaxed))
        return;
    m_handleFolder.assign(folderPath);
    m_handle = openFolder(m_handleFolder.c_str());
    if (m_handle < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // Under another spelling, as the first file would find it.
        try {
            const Folder& f = folder(m_handleFolder, m_handleFolder);
            m_listed.store(true, std::memory_order_release);
            if (f.exists && !f.path.empty())
                m_handle = openFolder(f.path.substr(0, f.path.size() - 1).c_str());
        } catch (const TooManyOpenFiles&) {
            // Without the handle each file is opened by its path, and fails there if it must.
        }
    }
    m_settled.store(true, std::memory_order_release);
}

} // namespace tips
