// SPDX-License-Identifier: MIT

#include "finder.h"

namespace tips {

const char* FoldedFinder::find(std::string_view text) const
{
    return findPortable(text);
}

} // namespace tips
