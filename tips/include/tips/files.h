// SPDX-License-Identifier: MIT

#pragma once

#include "tips/tipnumber.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tips {

inline constexpr std::string_view catalogueFileName = "Lista.txt";
inline constexpr std::string_view tipFolderName = "Dati";

#ifdef _WIN32
inline constexpr char pathSeparator = '\\';
#else
inline constexpr char pathSeparator = '/';
#endif

/// Relative path of tip number \a n: "Dati/VNK7.vnk" ("Dati\VNK7.vnk" on Windows).
std::string tipPath(TipNumber n);

/// Reads the regular file at the relative \a path as OpenFile::readVisible does, in one step, and closes it:
/// a file without a NUL byte is read whole. Throws Failure "Cannot open file <path>" when it can't be opened,
/// is not a regular file or a read fails, and "Text exceeds memo capacity" when its text up to the first
/// NUL is longer than \a limit (reading stops there).
std::string readFile(std::string_view path, std::size_t limit = std::size_t(-1));

/// Reads tip file \a n for the text view, as readFile does, its text limited to \a limit (the view's
/// capacity).
std::string loadTipText(TipNumber n, std::size_t limit);

/// The text up to its first NUL byte, the part that is shown and searched.
std::string_view visibleText(std::string_view text);

/// A regular file open for reading, closed when this goes away.
class OpenFile {
public:
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) = delete;
    ~OpenFile();

    /// The size the file had when it was opened.
    std::uint64_t size() const { return m_size; }
    /// Reads up to \a n bytes into \a p, stopping early only at the end of the file; Failure "Cannot
    /// open file <path>" on a read error.
    std::size_t read(char* p, std::size_t n);
    /// Reads from where the file stands a piece at a time, until its end or the end of the piece that holds
    /// a NUL byte, or once more than \a limit bytes are in. The bytes go to the buffer that \a reserve
    /// gives, which it makes \a capacity bytes long keeping the first \a kept; it is asked for room by what
    /// was read, never for more than 64 times that (the first time for at most a piece), so a size the file
    /// only claims, as a sparse file does, costs no memory. The size claimed at opening is asked for when it
    /// lies within that reach; a file that holds more than it claims (/proc's claim 0) is read on as it goes.
    /// Returns the number of bytes read.
    std::size_t readVisible(const std::function<char*(std::size_t capacity, std::size_t kept)>& reserve,
                            std::size_t limit = std::size_t(-1));
    /// Goes back to the file's start, for another reading.
    void rewind();

private:
    friend class FileOpener;
    OpenFile(std::intptr_t handle, std::uint64_t size, std::string_view path);

    std::intptr_t m_handle;
    std::uint64_t m_size;
    std::string_view m_path; // as built, for the message
};

/// Opens files by the relative paths the program builds. Where a name does not exist exactly (a
/// collection copied from Windows may say "dati/vnk7.VNK"), the entry matching it without regard to ASCII
/// letter case is opened, the first in byte order when several match. Each folder is listed at most once
/// in an opener's life, so one opener serves one load or one search and later edits are seen by the next.
/// Several threads may open files through one opener at once, each giving a scratch string of its own.
class FileOpener {
public:
    FileOpener() = default;
    FileOpener(const FileOpener&) = delete;
    FileOpener& operator=(const FileOpener&) = delete;
    ~FileOpener();

    /// Opens the regular file at the relative \a path, which must outlive the file; Failure "Cannot open
    /// file <path>" otherwise, TooManyOpenFiles "Cannot open file <path>: too many open files" when no more
    /// files can be open.
    OpenFile open(std::string_view path);
    /// The same, safe while other threads open files through this opener, each with its own \a scratch
    /// (kept between calls, so that opening a file by its exact name allocates nothing).
    OpenFile open(std::string_view path, std::string& scratch);
    /// Opens the folder \a folderPath now (under another letter case if need be) and every later file in
    /// it by its name in that folder, for the opener's life; as the search's threads take file tables of
    /// their own, the folder is open in each of them.
    void holdFolder(std::string_view folderPath);

private:
    struct Folder {
        bool exists = false;
        std::string path; // as found on disk, ending in a separator unless it is the working directory
        std::unordered_map<std::string, std::string> byFoldedName; // first name in byte order for each
    };
    // \a shownPath: the file being opened, which a failure names.
    const Folder& folder(const std::string& builtPath, std::string_view shownPath);
    const Folder& listedFolder(const std::string& builtPath, std::string_view shownPath);

    std::mutex m_mutex;                // guards m_folders and the folder handle until it is settled
    std::atomic<bool> m_listed{false}; // m_folders holds a folder
    std::unordered_map<std::string, Folder> m_folders; // by the folder's path as built; entries never change
    std::string m_tried;
    // The folder handle a search opens its tips through (POSIX; Windows opens each file by its path).
    /// The handle to open \a tried (a path in \a folderPath, its name \a nameSize bytes long) by its
    /// name, or AT_FDCWD to open it by its path.
    int folderHandle(std::string_view folderPath, const std::string& tried, std::size_t nameSize);

    std::string m_handleFolder; // the folder of the files opened so far, as built
    std::size_t m_filesInFolder = 0;
    int m_handle = -1;                  // that folder opened, or -1
    std::atomic<bool> m_settled{false}; // the handle is taken (or failed), for the opener's life
};

} // namespace tips
