// SPDX-License-Identifier: MIT

#include "messages.h"

namespace ui::components::messages {

std::string listIndexOutOfBounds(long long index)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string at -O3.
    std::string text = "List index out of bounds (";
    text += std::to_string(index);
    text += ')';
    return text;
}

} // namespace ui::components::messages
