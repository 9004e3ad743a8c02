// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>

class QColor;
class QFont;
class QWidget;

namespace ui::windows {

// Labels as the panels draw them: plain text at the top left, on the panel's black.

enum class LabelWrap { No, Yes };

/// Gives \a label the panels' look: \a caption as plain text at the top left, \a font in \a color.
void setUpPanelLabel(QLabel* label, const QString& caption, const QFont& font, const QColor& color,
                     LabelWrap wrap = LabelWrap::No);

/// A label of a fixed size.
template <class Label = QLabel>
Label* panelLabel(QWidget* parent, QRect bounds, const QString& caption, const QFont& font,
                  const QColor& color, LabelWrap wrap = LabelWrap::No)
{
    auto* l = new Label(parent);
    setUpPanelLabel(l, caption, font, color, wrap);
    l->setGeometry(bounds);
    return l;
}

/// A label that sizes itself to its caption.
template <class Label = QLabel>
Label* panelLabel(QWidget* parent, QPoint pos, const QString& caption, const QFont& font, const QColor& color)
{
    auto* l = new Label(parent);
    setUpPanelLabel(l, caption, font, color);
    l->move(pos);
    l->adjustSize();
    return l;
}

/// Gives \a widget the font colour \a color.
void setFontColor(QWidget* widget, const QColor& color);
QColor fontColor(const QWidget* widget);

} // namespace ui::windows
