// SPDX-License-Identifier: MIT

#include "warmup.h"

#include <fontconfig/fontconfig.h>

namespace app::startup {

void readFontConfiguration()
{
    FcInit();
}

} // namespace app::startup
