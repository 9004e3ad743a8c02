// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tips {

/// How a file's bytes are shown: valid UTF-8 as UTF-8, anything else as Windows-1252.
enum class Encoding { Utf8, Windows1252 };

/// True when \a bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view bytes);
/// Utf8 when \a bytes are valid UTF-8 (plain ASCII included), Windows1252 otherwise.
Encoding detectEncoding(std::string_view bytes);

/// Windows-1252 to UTF-8; the five bytes the code page leaves undefined become the C1 controls of that value.
std::string windows1252ToUtf8(std::string_view bytes);
/// UTF-8 to Windows-1252, or nothing when a character has no Windows-1252 byte (or the input is not UTF-8).
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);

/// The bytes as UTF-8 for display, decoded as \a encoding says.
std::string toUtf8(std::string_view bytes, Encoding encoding);

/// The text of a file as the text view shows it, in UTF-16, made in one pass: the bytes up to the first
/// NUL, decoded as detectEncoding judges them, each break of the line-break rule written as one "\n".
/// \a out must have room for as many code units as there are bytes before the first NUL (never are more
/// needed); gives the number of units written. The same as toUtf8 of the visible text with each break
/// written as "\n", decoded as detectEncoding(visible) says.
std::size_t decodeForDisplay(std::string_view bytes, char16_t* out);
/// decodeForDisplay into a string of its own.
std::u16string decodeForDisplay(std::string_view bytes);

/// The character a Windows-1252 byte stands for (an undefined byte for the C1 control of its value).
char32_t windows1252CodePoint(unsigned char byte);
/// Decodes the UTF-8 character at \a pos strictly into \a c; gives its length in bytes, or 0 when the bytes
/// there are not a complete valid character.
std::size_t decodeUtf8Char(std::string_view bytes, std::size_t pos, char32_t& c);

/// True when \a bytes are the start of a valid UTF-8 character that needs more bytes to be complete.
bool isUtf8Prefix(std::string_view bytes);

/// Checks UTF-8 validity of a text given in pieces, as isValidUtf8 would judge the pieces joined.
class Utf8Validator {
public:
    /// Checks the next piece; a character may be split between pieces.
    void feed(std::string_view bytes);
    /// True while everything fed so far is valid, allowing for an unfinished last character.
    bool validSoFar() const { return m_valid; }
    /// True when all pieces together are valid UTF-8, an unfinished last character making them invalid.
    bool finish();

private:
    char m_pending[4] = {};
    std::size_t m_pendingSize = 0;
    bool m_valid = true;
};

} // namespace tips
