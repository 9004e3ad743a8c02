// SPDX-License-Identifier: MIT

#include "scratchfolder.h"

#include <random>
#include <system_error>

namespace testsupport {

ScratchFolder::ScratchFolder(std::string_view prefix)
    : m_previous(std::filesystem::current_path())
{
    // A name no other test process running at the same time has taken: tried until one is new.
    std::random_device random;
    do {
        m_path = std::filesystem::temp_directory_path() /
                 (std::string(prefix) + "-" + std::to_string(random()) + "-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(m_path));
    // Open to every user, for the tests that read files as an unprivileged one.
    std::filesystem::permissions(m_path, std::filesystem::perms(0755));
    std::filesystem::current_path(m_path);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testsupport
