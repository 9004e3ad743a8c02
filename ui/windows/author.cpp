// SPDX-License-Identifier: MIT

#include "author.h"

namespace ui::windows {

// Decodes the build's author macros as UTF-8, so non-ASCII characters survive, into a new QString
// per call.
QString authorName()
{
    return QString::fromUtf8(VARNOK_AUTHOR_NAME);
}
QString authorEmail()
{
    return QString::fromUtf8(VARNOK_AUTHOR_EMAIL);
}
QString authorUrl()
{
    return QString::fromUtf8(VARNOK_AUTHOR_URL);
}
} // namespace ui::windows
