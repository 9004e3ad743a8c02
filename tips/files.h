#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tips {

inline constexpr std::string_view catalogueFileName = "Lista.txt";
inline constexpr std::string_view tipFolderName = "Dati";
/// The largest tip text the text view takes: 8 MiB.
inline constexpr std::size_t memoCapacity = 8 * 1024 * 1024;

/// Relative path of tip number \a n: "Dati/VNK7.vnk" ("Dati\VNK7.vnk" on Windows).
std::string tipPath(long long n);

/// Reads the regular file at the relative \a path whole, in one step, and closes it. Throws Failure
/// "Cannot open file <path>" when it can't be opened or is not a regular file, and "Text exceeds memo
/// capacity" when \a limit is given and the file is larger, before its bytes are read.
std::string readFile(std::string_view path, std::size_t limit = std::size_t(-1));

/// Reads tip file \a n whole for the text view (limited to memoCapacity).
std::string loadTipText(long long n);

/// The lines of a text: CR, LF and CR LF are one break each, LF CR two; one break at the end adds no
/// line; a NUL byte ends the text.
std::vector<std::string_view> splitLines(std::string_view text);

/// The text up to its first NUL byte, the part that is shown and searched.
std::string_view visibleText(std::string_view text);

/// Reads tip file \a n and gives its lines.
std::vector<std::string> loadTipLines(long long n);

} // namespace tips
