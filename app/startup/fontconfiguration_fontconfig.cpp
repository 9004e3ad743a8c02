// SPDX-License-Identifier: MIT

#include "warmup.h"

#include <fontconfig/fontconfig.h>

namespace ui {

void readFontConfiguration()
{
    FcInit();
}

} // namespace ui
