// SPDX-License-Identifier: MIT

#include "finder.h"

#include "bytes.h"

namespace tips {

FoldedFinder::FoldedFinder(std::string_view foldedNeedle)
    : m_needle(foldedNeedle)
{
    const std::size_t m = m_needle.size();
    m_shift.fill(m);
    // The last byte is left out, as its shift of 0 would stall the search; a repeated byte keeps
    // its smallest shift, so "abab" gives 1 for "a" and 2 for "b".
    for (std::size_t i = 0; i + 1 < m; ++i)
        m_shift[static_cast<unsigned char>(m_needle[i])] = m - 1 - i;
}

// Horspool's search, on folded bytes.
const char* FoldedFinder::findPortable(std::string_view text) const
{
    const std::size_t m = m_needle.size();
    const std::size_t n = text.size();
    const unsigned char lastByte = static_cast<unsigned char>(m_needle[m - 1]);
    // m <= n comes first, as the unsigned n - m would wrap round for a shorter text.
    for (std::size_t i = 0; m <= n && i <= n - m;) {
        const unsigned char last = foldByte(text[i + m - 1]);
        if (last == lastByte && equalFolded(text.data() + i, m_needle.data(), m - 1))
            return text.data() + i;
        // Looked up by the folded byte, as the table holds folded bytes only.
        i += m_shift[last];
    }
    return nullptr;
}

} // namespace tips
