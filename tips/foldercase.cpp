// SPDX-License-Identifier: MIT

// The letter-case fallback where names are matched exactly (POSIX): each folder a name is missing from
// is listed once, by the names folded to small letters.

#include "bytes.h"
#include "file_posix.h"
#include "tips/files.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace tips {

// Resolves a folder path whose letter case may differ from the disk's, and caches its entries by
// folded name. listedFolder takes the lock and calls folder, which recurses through the parents
// until one opens or the working directory is reached. Missing folders are cached too, so they are
// not tried again.
std::string posix::foldedName(std::string_view name)
{
    std::string folded(name);
    foldInPlace(folded.data(), folded.size());
    return folded;
}

const FileOpener::Folder& FileOpener::listedFolder(const std::string& builtPath, std::string_view shownPath)
{
    const std::lock_guard lock(m_mutex);
    const Folder& f = folder(builtPath, shownPath);
    m_listed.store(true, std::memory_order_release);
    return f;
}

const FileOpener::Folder& FileOpener::folder(const std::string& builtPath, std::string_view shownPath)
{
    if (const auto known = m_folders.find(builtPath); known != m_folders.end())
        return known->second;

    Folder f;
    std::string actual = builtPath.empty() ? std::string(".") : builtPath;
    DIR* dir = ::opendir(actual.c_str());
    // Not listed for want of a descriptor, the folder is not taken for missing: nothing is kept.
    if (!dir)
        posix::throwIfTooManyOpen(errno, shownPath);
    if (!dir && !builtPath.empty() && (errno == ENOENT || errno == ENOTDIR)) {
        // Look the folder itself up in its parent, by the same rule.
        const std::size_t cut = builtPath.rfind(pathSeparator);
        const std::string parentPath = cut == std::string::npos ? std::string() : builtPath.substr(0, cut);
        const std::string name = cut == std::string::npos ? builtPath : builtPath.substr(cut + 1);
        const Folder& parent = folder(parentPath, shownPath);
        struct stat st;
        const auto match = parent.byFoldedName.find(posix::foldedName(name));
        if (parent.exists && ::lstat((parent.path + name).c_str(), &st) != 0 &&
            match != parent.byFoldedName.end()) {
            actual = parent.path + match->second;
            dir = ::opendir(actual.c_str());
            if (!dir)
                posix::throwIfTooManyOpen(errno, shownPath);
        }
    }
    if (dir) {
        f.exists = true;
        f.path = builtPath.empty() ? "" : actual + pathSeparator;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const auto [it, added] = f.byFoldedName.try_emplace(posix::foldedName(name), name);
            if (!added && name < it->second)
                it->second = name;
        }
        ::closedir(dir);
    }
    return m_folders.emplace(builtPath, std::move(f)).first->second;
}

} // namespace tips
