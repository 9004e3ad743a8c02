// SPDX-License-Identifier: MIT

#include "warmup.h"

namespace ui {

bool readFontConfiguration()
{
    return false;
}

} // namespace ui
