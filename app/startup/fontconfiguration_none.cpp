// SPDX-License-Identifier: MIT

#include "warmup.h"

namespace ui {

void readFontConfiguration() {}

} // namespace ui
