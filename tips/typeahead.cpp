// SPDX-License-Identifier: MIT

#include "tips/typeahead.h"

#include "bytes.h"
#include "simd.h"
#include "tips/encoding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <string_view>
#include <system_error>
#include <thread>

namespace tips {

namespace {

constexpr std::size_t none = std::size_t(-1);
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool contains(const CharacterSet& set, char32_t c)
{
    return std::any_of(set.begin(), set.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

/// The first byte of a character's UTF-8 form.
unsigned char utf8Lead(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c < 0x800)
        return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000)
        return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

bool isBreak(unsigned char b)
{
    return b == '\r' || b == '\n';
}

/// Tells whether a title starting at an offset of the titles' bytes meets a title start, and finds the
/// first title that does.
class Matcher {
public:
    Matcher(const TitleStart& start, Encoding encoding)
        : m_start(start)
        , m_utf8(encoding == Encoding::Utf8)
    {
        // Per place, the bytes that stand for a character of its set by themselves: every byte in
        // Windows-1252, the ASCII ones in UTF-8. A break ends the title, so it never matches.
        m_single.resize(start.places.size());
        for (std::size_t i = 0; i < start.places.size(); ++i) {
            for (unsigned b = 0; b < (m_utf8 ? 0x80u : 0x100u); ++b) {
                const char32_t c = m_utf8 ? char32_t(b) : windows1252CodePoint(static_cast<unsigned char>(b));
                m_single[i][b] = !isBreak(static_cast<unsigned char>(b)) && contains(start.places[i], c);
            }
        }
        if (start.places.empty())
            return;
        m_leads = m_single[0];
        if (m_utf8) {
            // Lead bytes grow with the code point, so a range's characters begin with the bytes between
            // those of its ends.
            for (const auto& [low, high] : start.places[0])
                for (unsigned b = std::max(0x80u, unsigned(utf8Lead(low))); b <= utf8Lead(high) && b < 0x100;
                     ++b)
                    m_leads[b] = true;
            m_leads[0xEF] = true; // a byte-order mark
            for (unsigned b = 0x80; b < 0xC2; ++b)
                m_leads[b] = false; // never the first byte of a character
        }
        for (unsigned b = 0; b < 0x100; ++b)
            if (m_leads[b])
                m_leadList.push_back(static_cast<unsigned char>(b));
    }

    /// The offset of the first title start in [from, to) of \a text whose title matches, or none. A title
    /// starts at offset 0 and after every break; an LF after a CR is part of the break, and an LF never
    /// starts a match, so it needs no telling apart.
    std::size_t find(std::string_view text, std::size_t from, std::size_t to) const
    {
        const char* p = text.data();
        std::size_t q = from;
        if (q == 0 && q < to) {
            if (m_leads[byte(p, 0)] && matches(text, 0))
                return 0;
            q = 1;
        }
        const std::size_t found =
            findLeadAfterBreak(p, q, to, m_leadList, [&](std::size_t at) { return matches(text, at); });
        if (found != none)
            return found;
        for (; q < to; ++q)
            if (m_leads[byte(p, q)] && isBreak(byte(p, q - 1)) && matches(text, q))
                return q;
        return none;
    }

private:
    static unsigned char byte(const char* p, std::size_t at) { return static_cast<unsigned char>(p[at]); }

    bool matches(std::string_view text, std::size_t at) const
    {
        if (m_utf8 && text.substr(at, byteOrderMark.size()) == byteOrderMark &&
            matchesFrom(text, at + byteOrderMark.size()))
            return true;
        return matchesFrom(text, at);
    }

    bool matchesFrom(std::string_view text, std::size_t pos) const
    {
        for (std::size_t i = 0; i < m_start.places.size(); ++i) {
            if (pos >= text.size())
                return false;
            const unsigned char b = byte(text.data(), pos);
            if (!m_utf8 || b < 0x80) {
                if (!m_single[i][b])
                    return false;
                ++pos;
                continue;
            }
            char32_t c = 0;
            const std::size_t length = decodeUtf8Char(text, pos, c);
            if (length == 0 || !contains(m_start.places[i], c))
                return false;
            pos += length;
        }
        return true;
    }

    const TitleStart& m_start;
    bool m_utf8;
    std::vector<std::array<bool, 256>> m_single;
    std::array<bool, 256> m_leads{};
    std::vector<unsigned char> m_leadList;
};

/// Below this many bytes a piece is not worth a thread of its own.
constexpr std::size_t threadPiece = 4 * 1024 * 1024;
constexpr unsigned maxThreads = 8;
/// A piece is scanned in steps of this size, so that it stops soon once a piece before it has a match.
constexpr std::size_t step = 256 * 1024;

} // namespace

std::size_t findTitleStart(const Catalogue& catalogue, std::size_t first, std::size_t last,
                           const TitleStart& start)
{
    last = std::min(last, catalogue.size());
    if (first >= last)
        return last;
    if (start.places.empty())
        return first;
    const Matcher matcher(start, catalogue.encoding());
    const std::string_view text = catalogue.span(first, last);
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t pieces =
        std::clamp<std::size_t>(text.size() / threadPiece, 1, std::min(hardware, maxThreads));

    // Piece k holds the title starts in [k * size / pieces, (k + 1) * size / pieces); the first piece with a
    // match has the answer, so a piece stops once an earlier one has found one.
    std::vector<std::size_t> found(pieces, none);
    std::atomic<std::size_t> earliest = pieces;
    const auto scan = [&](std::size_t k) {
        const std::size_t end = text.size() * (k + 1) / pieces;
        for (std::size_t from = text.size() * k / pieces; from < end && earliest.load() > k; from += step) {
            const std::size_t at = matcher.find(text, from, std::min(end, from + step));
            if (at != none) {
                found[k] = at;
                for (std::size_t seen = earliest.load();
                     k < seen && !earliest.compare_exchange_weak(seen, k);)
                    ;
                return;
            }
        }
    };
    std::vector<std::thread> threads;
    std::size_t k = 1;
    try {
        for (; k < pieces; ++k)
            threads.emplace_back(scan, k);
    } catch (const std::system_error&) {
        // No more threads to be had: the pieces left are scanned here.
    }
    scan(0);
    for (std::size_t rest = k; rest < pieces; ++rest)
        scan(rest);
    for (std::thread& thread : threads)
        thread.join();

    const auto hit = std::find_if(found.begin(), found.end(), [](std::size_t at) { return at != none; });
    if (hit == found.end())
        return last;
    return catalogue.rowAt(catalogue.offset(first) + *hit);
}

} // namespace tips
