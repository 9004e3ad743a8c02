// SPDX-License-Identifier: MIT

#include "bytes.h"
#include "finder.h"

#include <bit>
#include <emmintrin.h>

namespace tips {

const char* FoldedFinder::find(std::string_view text) const
{
    // Sixteen places at a time: those where the first and the last byte of the search string both fit are
    // checked in full.
    const std::size_t m = m_needle.size();
    const std::size_t n = text.size();
    if (m > n)
        return nullptr;
    const char* p = text.data();
    // The text is not folded: its bytes are compared with both letter cases of the two ends instead.
    const auto capitalOf = [](char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; };
    const __m128i first = _mm_set1_epi8(m_needle.front());
    const __m128i firstCapital = _mm_set1_epi8(capitalOf(m_needle.front()));
    const __m128i last = _mm_set1_epi8(m_needle.back());
    const __m128i lastCapital = _mm_set1_epi8(capitalOf(m_needle.back()));
    const auto equal = [](__m128i v, __m128i small, __m128i capital) {
        return _mm_or_si128(_mm_cmpeq_epi8(v, small), _mm_cmpeq_epi8(v, capital));
    };
    std::size_t i = 0;
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
        unsigned candidates = unsigned(
            _mm_movemask_epi8(_mm_and_si128(equal(a, first, firstCapital), equal(b, last, lastCapital))));
        while (candidates != 0) {
            const std::size_t at = i + std::size_t(std::countr_zero(candidates));
            if (m <= 2 || equalFolded(p + at + 1, m_needle.data() + 1, m - 2))
                return p + at;
            candidates &= candidates - 1;
        }
    }
    for (; i + m <= n; ++i)
        if (equalFolded(p + i, m_needle.data(), m))
            return p + i;
    return nullptr;
}

} // namespace tips
