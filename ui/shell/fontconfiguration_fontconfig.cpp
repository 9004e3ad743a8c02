// SPDX-License-Identifier: MIT

#include "warmup.h"

#include <fontconfig/fontconfig.h>

namespace ui {

bool readFontConfiguration()
{
    FcInit();
    return true;
}

} // namespace ui
