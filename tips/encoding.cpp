// SPDX-License-Identifier: MIT

#include "tips/encoding.h"

#include "bytes.h"
#include "simd.h"

#include <array>
#include <cstdint>

namespace tips {

namespace {

// Code points of the bytes 0x80 to 0x9F; the five the code page leaves undefined stand for the C1 control
// of the same value, so every byte has a character and every file can be shown.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t windows1252Char(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : char32_t(byte);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one character at \a pos, strictly (no overlong forms, no surrogates, nothing beyond U+10FFFF);
// gives the number of bytes it takes, or 0 when the bytes there are not a complete valid character.
std::size_t decodeUtf8(std::string_view s, std::size_t pos, char32_t& c)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() - pos < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return length;
}

// The display decoding of decodeForDisplay over \a n bytes that hold no NUL: \a Utf8 true decodes strictly
// as UTF-8 and stops at the first malformed character, giving false; false decodes as Windows-1252, which
// always succeeds. Starts at \a pos with \a o units written and leaves both where it stopped; \a multibyte
// tells whether a character of more than one byte was decoded.
template <bool Utf8>
bool decodeRun(const char* p, std::size_t n, std::size_t& pos, char16_t* out, std::size_t& o, bool& multibyte)
{
    const std::string_view s(p, n);
    while (pos < n) {
        // Runs of ASCII without CR are widened as they are, many bytes at a time: an LF stays an LF.
        widenAsciiRun(p, n, pos, out, o);
        while (pos + 8 <= n) {
            const std::uint64_t w = word::load(p + pos);
            if ((w & word::highBits) != 0 || word::hasByteBelow(w ^ ('\r' * word::ones), 1) != 0)
                break;
            for (int i = 0; i < 8; ++i)
                out[o + i] = char16_t(static_cast<unsigned char>(p[pos + i]));
            pos += 8;
            o += 8;
        }
        if (pos == n)
            break;
        const unsigned char b = static_cast<unsigned char>(p[pos]);
        if (b < 0x80) {
            // CR LF, a lone CR and a lone LF are each one break.
            out[o++] = b == '\r' ? u'\n' : char16_t(b);
            pos += b == '\r' && pos + 1 < n && p[pos + 1] == '\n' ? 2 : 1;
        } else if constexpr (Utf8) {
            char32_t c = 0;
            const std::size_t length = decodeUtf8(s, pos, c);
            if (length == 0)
                return false;
            multibyte = true;
            pos += length;
            if (c >= 0x10000) {
                out[o++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                out[o++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out[o++] = char16_t(c);
            }
        } else {
            out[o++] = char16_t(windows1252Char(b));
            ++pos;
        }
    }
    return true;
}

} // namespace

std::size_t decodeForDisplay(std::string_view bytes, char16_t* out)
{
    const char* p = bytes.data();
    const std::size_t n = visibleLength(bytes);
    std::size_t pos = 0, o = 0;
    bool multibyte = false;
    if (decodeRun<true>(p, n, pos, out, o, multibyte))
        return o;
    // Not UTF-8 after all: what came before the first malformed character stays as it is when it was all
    // ASCII, the same in both encodings; otherwise the text is decoded again from its start.
    if (multibyte)
        pos = o = 0;
    decodeRun<false>(p, n, pos, out, o, multibyte);
    return o;
}

std::u16string decodeForDisplay(std::string_view bytes)
{
    std::u16string text(visibleLength(bytes), u'\0');
    text.resize(decodeForDisplay(bytes, text.data()));
    return text;
}

bool isValidUtf8(std::string_view bytes)
{
    Utf8Validator validator;
    validator.feed(bytes);
    return validator.finish();
}

Encoding detectEncoding(std::string_view bytes)
{
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes)
        appendUtf8(out, windows1252Char(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(utf8, pos, c);
        if (length == 0)
            return std::nullopt;
        pos += length;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            continue;
        }
        std::size_t i = 0;
        while (i < windows1252High.size() && windows1252High[i] != c)
            ++i;
        if (i == windows1252High.size())
            return std::nullopt;
        out += char(0x80 + i);
    }
    return out;
}

char32_t windows1252CodePoint(unsigned char byte)
{
    return windows1252Char(byte);
}

std::size_t decodeUtf8Char(std::string_view bytes, std::size_t pos, char32_t& c)
{
    return pos < bytes.size() ? decodeUtf8(bytes, pos, c) : 0;
}

std::string toUtf8(std::string_view bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? std::string(bytes) : windows1252ToUtf8(bytes);
}

// The validator keeps an unfinished character's bytes between pieces, so a file read in pieces is judged
// exactly as it would be whole.
void Utf8Validator::feed(std::string_view bytes)
{
    if (!m_valid)
        return;
    std::size_t pos = 0;
    if (m_pendingSize > 0) {
        // Complete the character that the previous piece left open.
        while (m_pendingSize < sizeof m_pending && pos < bytes.size()) {
            m_pending[m_pendingSize++] = bytes[pos++];
            char32_t c = 0;
            const std::string_view pending(m_pending, m_pendingSize);
            if (decodeUtf8(pending, 0, c) == m_pendingSize) {
                m_pendingSize = 0;
                break;
            }
            if (!isUtf8Prefix(pending)) {
                m_valid = false;
                return;
            }
        }
        if (m_pendingSize > 0)
            return; // still open: the piece was shorter than the character's rest
    }
    while (pos < bytes.size()) {
        pos = skipAscii(bytes, pos);
        if (pos == bytes.size())
            break;
        char32_t c = 0;
        const std::size_t length = decodeUtf8(bytes, pos, c);
        if (length > 0) {
            pos += length;
            continue;
        }
        const std::string_view rest = bytes.substr(pos);
        if (rest.size() < sizeof m_pending && isUtf8Prefix(rest)) {
            m_pendingSize = rest.size();
            rest.copy(m_pending, rest.size());
            return;
        }
        m_valid = false;
        return;
    }
}

bool Utf8Validator::finish()
{
    if (m_pendingSize > 0)
        m_valid = false;
    m_pendingSize = 0;
    return m_valid;
}

bool isUtf8Prefix(std::string_view bytes)
{
    // A prefix is valid when completing it with the smallest allowed continuation bytes gives a character.
    if (bytes.empty() || bytes.size() > 3)
        return false;
    char padded[4];
    bytes.copy(padded, bytes.size());
    std::size_t size = bytes.size();
    const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
    if (size >= length)
        return false;
    for (; size < length; ++size) {
        // The smallest continuation byte the lead byte allows in this place.
        unsigned char fill = 0x80;
        if (size == 1 && b0 == 0xE0)
            fill = 0xA0;
        else if (size == 1 && b0 == 0xF0)
            fill = 0x90;
        padded[size] = char(fill);
    }
    char32_t c = 0;
    return decodeUtf8(std::string_view(padded, length), 0, c) == length;
}

} // namespace tips
