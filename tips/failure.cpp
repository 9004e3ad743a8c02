#include "failure.h"

namespace tips::messages {

std::string cannotOpenFile(std::string_view path)
{
    return "Cannot open file " + std::string(path);
}

std::string listIndexOutOfBounds(long long index)
{
    return "List index out of bounds (" + std::to_string(index) + ")";
}

std::string notAValidInteger(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

} // namespace tips::messages
