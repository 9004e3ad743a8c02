// SPDX-License-Identifier: MIT

#pragma once

// Byte scanning shared by the catalogue, the encodings and the search. Eight bytes are tested at a time
// in a 64-bit word: the catalogue and the tip bodies are scanned whole, so these loops are the hot ones.
// Sixteen at a time with SSE2, where every x86-64 processor has it, in the library's sse2/simd.h.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tips {

namespace word {
inline constexpr std::uint64_t ones = 0x0101010101010101ull;
inline constexpr std::uint64_t highBits = 0x80 * ones;

inline std::uint64_t load(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline void store(char* p, std::uint64_t w)
{
    std::memcpy(p, &w, sizeof w);
}

/// Non-zero when some byte of \a w is below \a n (n at most 128); the lowest flagged byte is exact.
constexpr std::uint64_t hasByteBelow(std::uint64_t w, unsigned n)
{
    return (w - n * ones) & ~w & highBits;
}
} // namespace word

/// Position of the first byte from \a pos on that is not ASCII, or the size of \a s.
inline std::size_t skipAscii(std::string_view s, std::size_t pos)
{
    const char* p = s.data();
    const std::size_t n = s.size();
    while (pos + 8 <= n && (word::load(p + pos) & word::highBits) == 0)
        pos += 8;
    while (pos < n && static_cast<unsigned char>(p[pos]) < 0x80)
        ++pos;
    return pos;
}

namespace word {
/// \a w with the bytes "A" to "Z" turned into small letters.
inline std::uint64_t fold(std::uint64_t w)
{
    const std::uint64_t low7 = w & (0x7F * ones);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones;
    return w | ((atLeastA & ~aboveZ & ~w & highBits) >> 2);
}
} // namespace word

/// Copies the \a n bytes at \a from to \a to with "A" to "Z" turned into small letters (the two may be
/// the same), leaving every other byte as it is.
inline void foldCopy(char* to, const char* from, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        word::store(to + i, word::fold(word::load(from + i)));
    for (; i < n; ++i)
        to[i] = from[i] >= 'A' && from[i] <= 'Z' ? char(from[i] + ('a' - 'A')) : from[i];
}

/// \a c with "A" to "Z" turned into small letters.
constexpr unsigned char foldByte(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b;
}

/// True when the \a n bytes at \a text, folded, are those at \a folded.
inline bool equalFolded(const char* text, const char* folded, std::size_t n)
{
    for (; n >= 8; n -= 8, text += 8, folded += 8)
        if (word::fold(word::load(text)) != word::load(folded))
            return false;
    for (; n > 0; --n, ++text, ++folded)
        if (foldByte(*text) != static_cast<unsigned char>(*folded))
            return false;
    return true;
}

/// Turns "A" to "Z" in the \a n bytes at \a p into small letters.
inline void foldInPlace(char* p, std::size_t n)
{
    foldCopy(p, p, n);
}

/// Position of the first CR, LF or NUL from \a pos on in the \a n bytes at \a p, or \a n.
inline std::size_t findBreakOrNul(const char* p, std::size_t pos, std::size_t n)
{
    for (;;) {
        while (pos + 8 <= n && word::hasByteBelow(word::load(p + pos), '\r' + 1) == 0)
            pos += 8;
        const std::size_t stop = pos + 8 <= n ? pos + 8 : n;
        for (; pos < stop; ++pos)
            if (p[pos] == '\n' || p[pos] == '\r' || p[pos] == '\0')
                return pos;
        if (pos == n)
            return n;
    }
}

/// Which of 64 bytes are CR, LF or NUL: bit i of each mask stands for byte i.
struct BreakMasks {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
    std::uint64_t nul = 0;
};

/// The masks of the 64 bytes at \a p, in portable code.
inline BreakMasks breakMasksPortable(const char* p)
{
    BreakMasks m;
    if constexpr (std::endian::native == std::endian::little) {
        // Per byte, exactly: the high bit of each byte that equals the one looked for, gathered into 8 bits.
        constexpr std::uint64_t low7 = 0x7F * word::ones;
        const auto equal = [](std::uint64_t w, unsigned char c) {
            const std::uint64_t x = w ^ (c * word::ones);
            return ~(((x & low7) + low7) | x) & word::highBits;
        };
        const auto gather = [](std::uint64_t bits) { return ((bits >> 7) * 0x0102040810204080ull) >> 56; };
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t w = word::load(p + 8 * k);
            m.cr |= gather(equal(w, '\r')) << (8 * k);
            m.lf |= gather(equal(w, '\n')) << (8 * k);
            m.nul |= gather(equal(w, '\0')) << (8 * k);
        }
    } else {
        for (int i = 0; i < 64; ++i) {
            m.cr |= std::uint64_t(p[i] == '\r') << i;
            m.lf |= std::uint64_t(p[i] == '\n') << i;
            m.nul |= std::uint64_t(p[i] == '\0') << i;
        }
    }
    return m;
}

/// Length of the text before the first NUL byte of \a s.
inline std::size_t visibleLength(std::string_view s)
{
    const void* nul = s.empty() ? nullptr : std::memchr(s.data(), '\0', s.size());
    return nul ? std::size_t(static_cast<const char*>(nul) - s.data()) : s.size();
}

} // namespace tips
