// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tips {

/// Finds a folded search string in text that is not folded, folding the text as it goes ("A" to "Z" in the
/// text match "a" to "z" in the search string), so the text is neither copied nor changed.
class FoldedFinder {
public:
    /// \a foldedNeedle must not be empty and must already be folded.
    explicit FoldedFinder(std::string_view foldedNeedle);

    /// The first place where \a text, folded, holds the search string, or nullptr.
    const char* find(std::string_view text) const;
    /// The same without processor-specific instructions: used where they are missing, and to check them.
    const char* findPortable(std::string_view text) const;

private:
    std::string m_needle;
    std::array<std::size_t, 256> m_shift{}; // how far the search string may move past a text byte
};

} // namespace tips
