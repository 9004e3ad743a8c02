// SPDX-License-Identifier: MIT

// Opening and reading files through the Windows API. Windows matches names without regard to letter
// case itself, so no folder is listed here.

#include "system.h"
#include "tips/failure.h"
#include "tips/files.h"

#include <algorithm>
#include <limits>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tips {

namespace {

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

} // namespace

OpenFile::~OpenFile()
{
    if (m_handle != -1)
        closeNative(m_handle);
}

std::size_t OpenFile::read(char* p, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const DWORD chunk = DWORD(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), p + done, chunk, &got, nullptr))
            throw Failure(messages::cannotOpenFile(m_path));
        if (got == 0)
            break; // the file is shorter than it was when opened
        done += std::size_t(got);
    }
    return done;
}

void OpenFile::rewind()
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(m_handle), start, nullptr, FILE_BEGIN))
        throw Failure(messages::cannotOpenFile(m_path));
}

OpenFile FileOpener::open(std::string_view path, std::string& scratch)
{
    std::uint64_t size = 0;
    bool missing = false;
    std::string& tried = scratch; // kept, so that opening a file by its exact name allocates nothing
    tried.assign(path);
    const std::intptr_t handle = openNative(tried, size, missing);
    if (handle != -1)
        return OpenFile(handle, size, path);
    throw Failure(messages::cannotOpenFile(path));
}

FileOpener::~FileOpener() = default;

// Windows has no limit of open handles that a program meets.
std::size_t openFileLimit()
{
    return std::numeric_limits<std::size_t>::max();
}

void FileOpener::holdFolder(std::string_view)
{
    // Windows opens each file by its path; there is no folder handle to hold.
}

} // namespace tips
