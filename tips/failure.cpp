// SPDX-License-Identifier: MIT

#include "tips/failure.h"

namespace tips::messages {

namespace {
// Built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string at -O3.
std::string joined(std::string_view a, std::string_view b, std::string_view c = {})
{
    std::string text;
    text.reserve(a.size() + b.size() + c.size());
    text.append(a).append(b).append(c);
    return text;
}
} // namespace

std::string cannotOpenFile(std::string_view path)
{
    return joined("Cannot open file ", path);
}

std::string tooManyOpenFiles(std::string_view path)
{
    return joined("Cannot open file ", path, ": too many open files");
}

std::string notAValidInteger(std::string_view text)
{
    return joined("'", text, "' is not a valid integer value");
}

} // namespace tips::messages
