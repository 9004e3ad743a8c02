// SPDX-License-Identifier: MIT

#include "tips/reference.h"

#include "tips/files.h"

namespace ref {

// Works on text a byte or a code point at a time: cuts it at the first NUL, splits and rejoins its
// lines, searches it without regard to ASCII case, and converts between UTF-8, UTF-16 and
// Windows-1252. The UTF-8 checks and the decoder all rest on matchSequence, which compares the
// front of a text with a table of byte ranges. The decoder checks nothing itself, so validUtf8 has
// to accept a text before codePoints or utf16Of gets it. No state is kept between calls.
std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The result is a view into the caller's bytes, so it lasts only as long as they do.
std::string_view visible(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\0')
            return text.substr(0, i);
    return text;
}

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    walkLines(
        text, [&](const std::string& l) { out.push_back(l); }, [] {});
    return out;
}

// Only the breaks that walkLines reports become lineBreak; none is added after the last line here.
std::string normalized(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    walkLines(
        text, [&](const std::string& l) { out += l; }, [&] { out += lineBreak; });
    return out;
}

std::vector<std::string> loadTipLines(tips::TipNumber n)
{
    return lines(tips::readFile(tips::tipPath(n)));
}

// Only A to Z change and the length stays the same, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string fold(std::string_view s)
{
    std::string out;
    for (const char c : s)
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

bool contains(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return false;
    const std::string t = fold(text), n = fold(needle);
    // Adding to the offset, not subtracting the sizes, keeps the unsigned arithmetic from wrapping
    // when the needle is longer than the text.
    for (std::size_t at = 0; at + n.size() <= t.size(); ++at) {
        std::size_t i = 0;
        while (i < n.size() && t[at + i] == n[i])
            ++i;
        if (i == n.size())
            return true;
    }
    return false;
}

// --- UTF-8, by the Unicode standard's table of well-formed byte sequences ---

namespace {

struct SequenceRow {
    unsigned char leadLow, leadHigh;
    int length;
    unsigned char low[3], high[3]; // allowed range of each following byte
};

// clang-format off
constexpr SequenceRow wellFormed[] = {
    {0x00, 0x7F, 1, {}, {}},
    {0xC2, 0xDF, 2, {0x80}, {0xBF}},
    {0xE0, 0xE0, 3, {0xA0, 0x80}, {0xBF, 0xBF}},
    {0xE1, 0xEC, 3, {0x80, 0x80}, {0xBF, 0xBF}},
    {0xED, 0xED, 3, {0x80, 0x80}, {0x9F, 0xBF}},
    {0xEE, 0xEF, 3, {0x80, 0x80}, {0xBF, 0xBF}},
    {0xF0, 0xF0, 4, {0x90, 0x80, 0x80}, {0xBF, 0xBF, 0xBF}},
    {0xF1, 0xF3, 4, {0x80, 0x80, 0x80}, {0xBF, 0xBF, 0xBF}},
    {0xF4, 0xF4, 4, {0x80, 0x80, 0x80}, {0x8F, 0xBF, 0xBF}},
};
// clang-format on

} // namespace

// Returns how many leading bytes fit and how many the lead byte calls for: E2 82 gives {2, 3}, E0
// 80 80 gives {1, 3}. Empty input, or a lead byte in no row, gives {0, 0}.
std::pair<int, int> matchSequence(std::string_view s)
{
    if (s.empty())
        return {0, 0};
    const auto b0 = static_cast<unsigned char>(s[0]);
    for (const SequenceRow& row : wellFormed) {
        if (b0 < row.leadLow || b0 > row.leadHigh)
            continue;
        int matched = 1;
        while (matched < row.length && std::size_t(matched) < s.size()) {
            const auto b = static_cast<unsigned char>(s[std::size_t(matched)]);
            if (b < row.low[matched - 1] || b > row.high[matched - 1])
                break;
            ++matched;
        }
        return {matched, row.length};
    }
    return {0, 0};
}

bool validUtf8(std::string_view s)
{
    while (!s.empty()) {
        const auto [matched, length] = matchSequence(s);
        // The test for 0 is needed because {0, 0} has equal halves and would otherwise pass as a
        // match.
        if (length == 0 || matched != length)
            return false;
        s.remove_prefix(std::size_t(length));
    }
    return true;
}

bool properPrefix(std::string_view s)
{
    const auto [matched, length] = matchSequence(s);
    // E2 82 passes with {2, 3}; E2 41 fails, since only one of its two bytes matched.
    return !s.empty() && std::size_t(matched) == s.size() && matched < length;
}

bool validSoFar(std::string_view s)
{
    while (!s.empty()) {
        const auto [matched, length] = matchSequence(s);
        if (length != 0 && matched == length) {
            s.remove_prefix(std::size_t(length));
            continue;
        }
        // The first sequence that isn't complete decides: it may only be cut off by the end of the
        // text, not broken by a wrong byte.
        return properPrefix(s);
    }
    return true;
}

// Needs well-formed UTF-8: a length of 0 would remove nothing and the loop would not advance.
std::vector<char32_t> codePoints(std::string_view s)
{
    std::vector<char32_t> out;
    while (!s.empty()) {
        const auto length = std::size_t(matchSequence(s).second);
        const auto b0 = static_cast<unsigned char>(s[0]);
        char32_t c = length == 1 ? b0 : length == 2 ? b0 & 0x1F : length == 3 ? b0 & 0x0F : b0 & 0x07;
        // Each following byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is U+20AC.
        for (std::size_t i = 1; i < length; ++i)
            c = c * 64 + (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(c);
        s.remove_prefix(length);
    }
    return out;
}

std::string utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 + c / 64);
        out += char(0x80 + c % 64);
    } else if (c < 0x10000) {
        out += char(0xE0 + c / 4096);
        out += char(0x80 + c / 64 % 64);
        out += char(0x80 + c % 64);
    } else {
        out += char(0xF0 + c / 262144);
        out += char(0x80 + c / 4096 % 64);
        out += char(0x80 + c / 64 % 64);
        out += char(0x80 + c % 64);
    }
    return out;
}

std::u16string utf16Of(std::string_view utf8)
{
    std::u16string out;
    for (const char32_t c : codePoints(utf8)) {
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // U+1F600 leaves 0xF600 after the subtraction, giving the pair D83D DE00.
            out += char16_t(0xD800 + (c - 0x10000) / 0x400);
            out += char16_t(0xDC00 + (c - 0x10000) % 0x400);
        }
    }
    return out;
}

// --- Windows-1252 ---

char32_t windows1252(unsigned char b)
{
    // clang-format off
    static constexpr char32_t high[32] = {
        U'€', 0x81,   U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0x8D,   U'Ž', 0x8F,
        0x90, U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0x9D,   U'ž', U'Ÿ',
    };
    // clang-format on
    return b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char32_t(b);
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    for (const char b : bytes)
        out += utf8Of(windows1252(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> utf8ToWindows1252(std::string_view utf8)
{
    if (!validUtf8(utf8))
        return std::nullopt;
    std::string out;
    for (const char32_t c : codePoints(utf8)) {
        // Inverts windows1252 by trying each byte; 256 means none maps to c, as for U+0080, whose
        // place the euro sign takes.
        int byte = 0;
        while (byte < 256 && windows1252(static_cast<unsigned char>(byte)) != c)
            ++byte;
        if (byte == 256)
            return std::nullopt;
        out += char(byte);
    }
    return out;
}

// Valid UTF-8 wins: C3 A9 stays as it is, while a lone E9 is read as Windows-1252; both show é.
std::string shown(std::string_view bytes)
{
    return validUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
}

} // namespace ref
