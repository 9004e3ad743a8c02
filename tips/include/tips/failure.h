// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tips {

/// A failure that the user is told about in the error box; what() is the message before the full-stop rule.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file that could not be opened because the process (or the system) has as many files open as it may:
/// the file itself may well be there.
class TooManyOpenFiles : public Failure {
public:
    using Failure::Failure;
};

/// The library's failure messages, as the error box shows them (English, as the original component library
/// had).
namespace messages {
std::string cannotOpenFile(std::string_view path);   ///< "Cannot open file %s"
std::string tooManyOpenFiles(std::string_view path); ///< "Cannot open file %s: too many open files"
std::string notAValidInteger(std::string_view text); ///< "'%s' is not a valid integer value"
inline constexpr std::string_view unableToInsertLine = "Unable to insert a line";
inline constexpr std::string_view textExceedsMemoCapacity = "Text exceeds memo capacity";
} // namespace messages

} // namespace tips
