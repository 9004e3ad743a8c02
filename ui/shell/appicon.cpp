// SPDX-License-Identifier: MIT

#include "appicon.h"

#include "varnok.xpm"

#include <QImage>

namespace ui::shell {

QPixmap applicationPixmap()
{
    // The drawing the PNG is rendered from, read by Qt's own XPM reader: reading the PNG would
    // first load every image format plugin, to ask each whether the file is theirs. An image, unlike a
    // pixmap, may outlive the application object, so one is kept for every caller.
    static const QImage image(varnok);
    return QPixmap::fromImage(image);
}

QIcon applicationIcon()
{
    return QIcon(applicationPixmap());
}

} // namespace ui::shell
