// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace ui::components {

/// \a caption as it is drawn: each single "&" (an access-key marker) left out, "&&" as one "&".
QString shownCaption(const QString& caption);

} // namespace ui::components
