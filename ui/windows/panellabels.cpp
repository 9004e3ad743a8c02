// SPDX-License-Identifier: MIT

#include "panellabels.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace ui::windows {

// Keeps a label's colour in its palette's WindowText role, which setFontColor writes and fontColor
// reads back.
void setUpPanelLabel(QLabel* label, const QString& caption, const QFont& font, const QColor& color,
                     LabelWrap wrap)
{
    // Under QLabel's default AutoText, a caption that looks like HTML would be rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setFont(font);
    setFontColor(label, color);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap == LabelWrap::Yes);
}

void setFontColor(QWidget* widget, const QColor& color)
{
    // Edits a copy, so the other colour roles stay.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QColor fontColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace ui::windows
