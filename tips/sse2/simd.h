// SPDX-License-Identifier: MIT

#pragma once

// The scanning loops' steps of sixteen bytes at a time, in SSE2, which every x86-64 processor has. Inline,
// so that they stay within the loops that call them; tips/CMakeLists.txt chooses this folder or scalar/.

#include "bytes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#include <string_view>
#include <vector>

namespace tips {

/// The masks of the 64 bytes at \a p.
inline BreakMasks breakMasks(const char* p)
{
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i nuls = _mm_setzero_si128();
    BreakMasks m;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto bits = [&](__m128i c) {
            return std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))) << (16 * k);
        };
        m.cr |= bits(crs);
        m.lf |= bits(lfs);
        m.nul |= bits(nuls);
    }
    return m;
}

/// Widens the bytes from \a pos on of the \a n at \a p into \a out from \a o on, sixteen at a time, while
/// they are ASCII without CR; leaves both where it stopped, for the caller to go on a byte or a word at a
/// time.
inline void widenAsciiRun(const char* p, std::size_t n, std::size_t& pos, char16_t* out, std::size_t& o)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i crs = _mm_set1_epi8('\r');
    while (pos + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
        if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, crs))) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(v, zero));
        pos += 16;
        o += 16;
    }
}

/// The first offset from \a q on, sixteen at a time and \a q above 0, whose byte is one of \a leads and
/// follows a CR or an LF, and for which \a matches(offset) holds; or std::string_view::npos, \a q left where
/// the blocks ended for the caller to go on a byte at a time. Only up to eight leads are looked for this way.
template <class Matches>
std::size_t findLeadAfterBreak(const char* p, std::size_t& q, std::size_t to,
                               const std::vector<unsigned char>& leadList, Matches&& matches)
{
    constexpr std::size_t maxVectorLeads = 8;
    if (leadList.size() > maxVectorLeads)
        return std::string_view::npos;
    __m128i leads[maxVectorLeads];
    for (std::size_t k = 0; k < leadList.size(); ++k)
        leads[k] = _mm_set1_epi8(char(leadList[k]));
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    for (; q + 16 <= to; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + q));
        __m128i lead = _mm_setzero_si128();
        for (std::size_t k = 0; k < leadList.size(); ++k)
            lead = _mm_or_si128(lead, _mm_cmpeq_epi8(v, leads[k]));
        if (_mm_movemask_epi8(lead) == 0)
            continue;
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + q - 1));
        const __m128i after = _mm_or_si128(_mm_cmpeq_epi8(before, crs), _mm_cmpeq_epi8(before, lfs));
        for (unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(lead, after))); bits != 0;
             bits &= bits - 1) {
            const std::size_t at = q + std::size_t(std::countr_zero(bits));
            if (matches(at))
                return at;
        }
    }
    return std::string_view::npos;
}

} // namespace tips
