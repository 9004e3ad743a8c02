// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace ui::components {

// The fonts and named colours the windows are drawn with.

inline const QString msSansSerif = QStringLiteral("MS Sans Serif");
inline const QString comicSansMs = QStringLiteral("Comic Sans MS");
inline const QString courierNew = QStringLiteral("Courier New");

enum FontStyle { Plain = 0, Bold = 1, Italic = 2 };

/// Maps the families the windows ask for to free look-alikes; call once, before any window is made.
void installFontSubstitutions();

/// \a family at a character (em) height of \a pixelHeight pixels at 96 dots per inch.
QFont pixelFont(const QString& family, int pixelHeight, int style = Plain);

/// The system's button-face colour, the background of the main window, its list and its text view.
QColor buttonFace();

// The standard named colours.
inline const QColor black{0x00, 0x00, 0x00};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor maroon{0x80, 0x00, 0x00};
inline const QColor green{0x00, 0x80, 0x00};
inline const QColor lime{0x00, 0xFF, 0x00};
inline const QColor red{0xFF, 0x00, 0x00};
inline const QColor silver{0xC0, 0xC0, 0xC0};
inline const QColor yellow{0xFF, 0xFF, 0x00};
inline const QColor aqua{0x00, 0xFF, 0xFF};

} // namespace ui::components
