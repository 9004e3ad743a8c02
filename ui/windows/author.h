// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace ui::windows {

// The author's name and addresses, values of the build.
QString authorName();
QString authorEmail();
QString authorUrl();

} // namespace ui::windows
