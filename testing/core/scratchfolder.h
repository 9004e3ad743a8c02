// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

/// A fresh, empty folder in the temporary folder, open to every user, that is the working directory while
/// this lives: the program reads relative paths. The previous working directory comes back after, and the
/// folder goes with all it holds. Made and removed by byte names, as a file inside may have a name that is
/// not UTF-8.
class ScratchFolder final {
public:
    /// \a prefix begins the folder's name, so that one left behind by a crash tells who made it.
    explicit ScratchFolder(std::string_view prefix = "varnok-test");
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace testsupport
