// SPDX-License-Identifier: MIT

#include "warmup.h"

namespace app::startup {

void readFontConfiguration() {}

} // namespace app::startup
