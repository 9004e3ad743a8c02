// SPDX-License-Identifier: MIT

#pragma once

#include "failureof.h"
#include "scratchfolder.h"
#include "tips/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

/// A fresh, empty working directory for the lifetime of the object, with what the library's tests write
/// into it; the previous one is restored after.
class ScratchDir {
public:
    const std::filesystem::path& path() const { return m_folder.path(); }

    /// Writes \a bytes to the relative \a path, creating its folders.
    static void write(const std::filesystem::path& path, std::string_view bytes)
    {
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    /// Writes the text of tip \a n where the program looks for it.
    static void writeTip(long long n, std::string_view bytes) { write(tips::tipPath(n), bytes); }

private:
    testsupport::ScratchFolder m_folder{"varnok-tips"};
};

/// A test fixture (of any GoogleTest base) that runs each test in its own ScratchDir.
template <class Base = ::testing::Test> class InScratchDir : public Base {
protected:
    ScratchDir scratch;
};

using testsupport::failureOf;
