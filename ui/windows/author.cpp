// SPDX-License-Identifier: MIT

#include "author.h"

namespace author {
QString name()
{
    return QString::fromUtf8(VARNOK_AUTHOR_NAME);
}
QString email()
{
    return QString::fromUtf8(VARNOK_AUTHOR_EMAIL);
}
QString url()
{
    return QString::fromUtf8(VARNOK_AUTHOR_URL);
}
} // namespace author
