// SPDX-License-Identifier: MIT

#include "tips/files.h"

#include "tips/bytes.h"
#include "tips/failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tips {

namespace {

#ifdef _WIN32
// Other programs may read the file while it is open, but not write it, until it has been read.
std::intptr_t openNative(const std::string& path, std::uint64_t& size, bool& missing)
{
    missing = false;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(h);
        return -1;
    }
    size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return reinterpret_cast<std::intptr_t>(h);
}

void closeNative(std::intptr_t handle)
{
    ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}
#else
// POSIX has no deny-write sharing: the file is read at once after opening and no lock is taken.
// O_NONBLOCK keeps a FIFO from blocking the open; fstat then refuses everything but a regular file, so a
// device such as /dev/zero is never read. Files are read, never mapped: a mapped file truncated by
// another program kills the reader.
// \a at is a folder's handle, which \a path is relative to, or AT_FDCWD.
std::intptr_t openNative(int at, const char* path, std::uint64_t& size, bool& missing)
{
    missing = false;
    int fd;
    do
        fd = ::openat(at, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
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

void closeNative(std::intptr_t handle)
{
    ::close(int(handle));
}

std::string foldedName(std::string_view name)
{
    std::string folded(name);
    foldInPlace(folded.data(), folded.size());
    return folded;
}
#endif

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

std::string tipPath(long long n)
{
    std::string path(tipFolderName);
    path += pathSeparator;
    path += "VNK";
    path += std::to_string(n);
    path += ".vnk";
    return path;
}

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

OpenFile::~OpenFile()
{
    if (m_handle != -1)
        closeNative(m_handle);
}

std::size_t OpenFile::read(char* p, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
#ifdef _WIN32
        const DWORD chunk = DWORD(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), p + done, chunk, &got, nullptr))
            throw Failure(messages::cannotOpenFile(m_path));
#else
        const ssize_t got = ::read(int(m_handle), p + done, std::min<std::size_t>(n - done, 1u << 30));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Failure(messages::cannotOpenFile(m_path));
        }
#endif
        if (got == 0)
            break; // the file is shorter than it was when opened
        done += std::size_t(got);
    }
    return done;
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

void OpenFile::rewind()
{
#ifdef _WIN32
    LARGE_INTEGER start;
    start.QuadPart = 0;
    if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(m_handle), start, nullptr, FILE_BEGIN))
        throw Failure(messages::cannotOpenFile(m_path));
#else
    if (::lseek(int(m_handle), 0, SEEK_SET) != 0)
        throw Failure(messages::cannotOpenFile(m_path));
#endif
}

OpenFile FileOpener::open(std::string_view path)
{
    return open(path, m_tried);
}

OpenFile FileOpener::open(std::string_view path, std::string& scratch)
{
    std::uint64_t size = 0;
    bool missing = false;
    std::string& tried = scratch; // kept, so that opening a file by its exact name allocates nothing
    tried.assign(path);
#ifdef _WIN32
    // Windows matches names without regard to case itself.
    const std::intptr_t handle = openNative(tried, size, missing);
    if (handle != -1)
        return OpenFile(handle, size, path);
#else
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
    std::intptr_t handle = openNative(
        at, at == AT_FDCWD ? tried.c_str() : tried.c_str() + (tried.size() - name.size()), size, missing);
    if (handle != -1)
        return OpenFile(handle, size, path);
    if (missing) {
        const Folder& f = known ? *known : listedFolder(std::string(folderPath));
        const std::string exact = f.path + std::string(name);
        if (f.exists && exact != tried) {
            tried = exact; // the exact name, in the folder found under another spelling
            handle = openNative(AT_FDCWD, tried.c_str(), size, missing);
            if (handle != -1)
                return OpenFile(handle, size, path);
        }
        // A name that exists exactly (a dangling link, say) is not replaced by another spelling.
        struct stat st;
        if (f.exists && missing && ::lstat(tried.c_str(), &st) != 0) {
            const auto match = f.byFoldedName.find(foldedName(name));
            if (match != f.byFoldedName.end() && f.path + match->second != tried) {
                tried = f.path + match->second;
                handle = openNative(AT_FDCWD, tried.c_str(), size, missing);
                if (handle != -1)
                    return OpenFile(handle, size, path);
            }
        }
    }
#endif
    throw Failure(messages::cannotOpenFile(path));
}

FileOpener::~FileOpener()
{
#ifndef _WIN32
    if (m_handle != -1)
        ::close(m_handle);
#endif
}

#ifndef _WIN32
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
            do
                m_handle = ::open(actual.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            while (m_handle < 0 && errno == EINTR);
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
    const auto openFolder = [](const std::string& path) {
        int fd;
        do
            fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        return fd;
    };
    m_handle = openFolder(m_handleFolder);
    if (m_handle < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // Under another spelling, as the first file would find it.
        const Folder& f = folder(m_handleFolder);
        m_listed.store(true, std::memory_order_release);
        if (f.exists && !f.path.empty())
            m_handle = openFolder(f.path.substr(0, f.path.size() - 1));
    }
    m_settled.store(true, std::memory_order_release);
}

const FileOpener::Folder& FileOpener::listedFolder(const std::string& builtPath)
{
    const std::lock_guard lock(m_mutex);
    const Folder& f = folder(builtPath);
    m_listed.store(true, std::memory_order_release);
    return f;
}

const FileOpener::Folder& FileOpener::folder(const std::string& builtPath)
{
    if (const auto known = m_folders.find(builtPath); known != m_folders.end())
        return known->second;

    Folder f;
    std::string actual = builtPath.empty() ? std::string(".") : builtPath;
    DIR* dir = ::opendir(actual.c_str());
    if (!dir && !builtPath.empty() && (errno == ENOENT || errno == ENOTDIR)) {
        // Look the folder itself up in its parent, by the same rule.
        const std::size_t cut = builtPath.rfind(pathSeparator);
        const std::string parentPath = cut == std::string::npos ? std::string() : builtPath.substr(0, cut);
        const std::string name = cut == std::string::npos ? builtPath : builtPath.substr(cut + 1);
        const Folder& parent = folder(parentPath);
        struct stat st;
        const auto match = parent.byFoldedName.find(foldedName(name));
        if (parent.exists && ::lstat((parent.path + name).c_str(), &st) != 0 &&
            match != parent.byFoldedName.end()) {
            actual = parent.path + match->second;
            dir = ::opendir(actual.c_str());
        }
    }
    if (dir) {
        f.exists = true;
        f.path = builtPath.empty() ? "" : actual + pathSeparator;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const auto [it, added] = f.byFoldedName.try_emplace(foldedName(name), name);
            if (!added && name < it->second)
                it->second = name;
        }
        ::closedir(dir);
    }
    return m_folders.emplace(builtPath, std::move(f)).first->second;
}
#endif

#ifdef _WIN32
void FileOpener::holdFolder(std::string_view)
{
    // Windows opens each file by its path; there is no folder handle to hold.
}
#endif

#if defined(__SANITIZE_THREAD__)
#define TIPS_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TIPS_THREAD_SANITIZER 1
#endif
#endif

void useOwnFileTable()
{
#if defined(__linux__) && !defined(TIPS_THREAD_SANITIZER)
    // Every open and close takes the lock of the table of open files, and with a table for each thread
    // they no longer wait for one another. Where this fails, the shared table serves as before. (The
    // thread sanitizer knows of one table only: it would take two threads' equal numbers for one file.)
    (void)::unshare(CLONE_FILES);
#endif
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

std::string loadTipText(long long n)
{
    return readFile(tipPath(n), memoCapacity);
}

std::string_view visibleText(std::string_view text)
{
    return text.substr(0, visibleLength(text));
}

} // namespace tips
