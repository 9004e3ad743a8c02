// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui::shell {

/// The program's icon, as the windows and the information panels show it: the image of assets/varnok.png,
/// made from its drawing without Qt's image format plugins.
QPixmap applicationPixmap();
/// The same as an icon, for the application and its windows.
QIcon applicationIcon();

} // namespace ui::shell
