// SPDX-License-Identifier: MIT

#include "caption.h"

namespace ui::components {

QString shownCaption(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after a marker is drawn (underlined), also when it is the second "&" of "&&".
        if (caption.at(i) == QLatin1Char('&') && ++i == caption.size())
            break;
        shown += caption.at(i);
    }
    return shown;
}

} // namespace ui::components
