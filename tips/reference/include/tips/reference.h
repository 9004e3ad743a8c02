// SPDX-License-Identifier: MIT

#pragma once

// The rules as they read, written plainly, a byte at a time and without any of the library's shortcuts:
// one reference for each rule, linked into the library's tests and the fuzz targets, never into the
// program. The tests pin these to tables of cases; the tests and fuzz targets hold the library's fast code
// against them, so any difference is a bug in one of the two.
//
// The program reads the line-break rule in two places only: tips::Catalogue's index for the titles, and
// tips::decodeForDisplay for the text view, which writes each break as one "\n". The body and title
// searches need no splitter: a search string that holds a break has no form (tips::Needle), so no match
// spans two lines.

#include "tips/tipnumber.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ref {

/// The fuzzer's input as bytes.
std::string_view bytesOf(const std::uint8_t* data, std::size_t size);

/// The text before its first NUL byte: a NUL ends the text.
std::string_view visible(std::string_view text);

/// Calls \a line with each line and \a lineBreak after each break: a line ends at CR, at LF, or at CR LF,
/// which is one break (LF CR is two); one break at the very end adds no empty last line.
template <class Line, class Break> void walkLines(std::string_view text, Line line, Break lineBreak)
{
    text = visible(text);
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            current += c;
            continue;
        }
        line(current);
        lineBreak();
        current.clear();
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    if (!current.empty())
        line(current);
}

/// The lines of a text, by walkLines.
std::vector<std::string> lines(std::string_view text);

/// The visible text with every break written as \a lineBreak, as the text view shows it.
std::string normalized(std::string_view text, std::string_view lineBreak = "\r\n");

/// Reads tip file \a n as the program does (tips::readFile) and gives its lines.
std::vector<std::string> loadTipLines(tips::TipNumber n);

/// "A" to "Z" become "a" to "z"; every other byte stays.
std::string fold(std::string_view s);

/// The folded needle as a run of bytes in the folded text; an empty needle is in nothing, nothing is in an
/// empty text.
bool contains(std::string_view text, std::string_view needle);

// UTF-8, by the Unicode standard's table of well-formed byte sequences.

/// How many bytes at the start of \a s match a row of the table, and that row's length; 0 and 0 when
/// the first byte starts no sequence.
std::pair<int, int> matchSequence(std::string_view s);
bool validUtf8(std::string_view s);
/// True when \a s is the start of a well-formed character, shorter than the whole character.
bool properPrefix(std::string_view s);
/// Valid UTF-8, but for an unfinished last character.
bool validSoFar(std::string_view s);
/// The code points of valid UTF-8.
std::vector<char32_t> codePoints(std::string_view s);
std::string utf8Of(char32_t c);
/// The UTF-16 code units of valid UTF-8.
std::u16string utf16Of(std::string_view utf8);

// Windows-1252.

/// The character of each byte: Latin-1 but for 0x80 to 0x9F, where the code page has its own; the five
/// bytes it leaves undefined stand for the C1 control of the same value.
char32_t windows1252(unsigned char b);
std::string windows1252ToUtf8(std::string_view bytes);
/// The Windows-1252 bytes of valid UTF-8, or nothing when a character has no byte.
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);
/// A text as it is shown: valid UTF-8 as it is, anything else read as Windows-1252.
std::string shown(std::string_view bytes);

} // namespace ref
