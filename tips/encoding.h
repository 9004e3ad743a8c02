#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tips {

/// How a file's bytes are shown: valid UTF-8 as UTF-8, anything else as Windows-1252.
enum class Encoding { Utf8, Windows1252 };

bool isValidUtf8(std::string_view bytes);
Encoding detectEncoding(std::string_view bytes);

/// Windows-1252 to UTF-8; the five bytes the code page leaves undefined become the C1 controls of that value.
std::string windows1252ToUtf8(std::string_view bytes);
/// UTF-8 to Windows-1252, or nothing when a character has no Windows-1252 byte (or the input is not UTF-8).
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);

/// The bytes as UTF-8 for display, decoded as \a encoding says.
std::string toUtf8(std::string_view bytes, Encoding encoding);

} // namespace tips
