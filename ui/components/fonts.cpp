// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui::components {

void installFontSubstitutions()
{
    // The windows name the classic Windows families; these free families from Debian look closest.
    QFont::insertSubstitutions(msSansSerif, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitutions(comicSansMs, {QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans MS")});
    QFont::insertSubstitutions(courierNew, {QStringLiteral("Liberation Mono"), QStringLiteral("Courier")});
}

QFont pixelFont(const QString& family, int pixelHeight, int style)
{
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    return f;
}

QColor buttonFace()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

} // namespace ui::components
