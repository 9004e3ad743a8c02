// SPDX-License-Identifier: MIT

#include "clicklabel.h"

#include "dispatch/dispatch.h"

#include <QMouseEvent>

namespace ui::components {

ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        m_pressed = event->button() == Qt::LeftButton;
        QLabel::mousePressEvent(event);
    });
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        // A click is a press and a release of the left button both over the label.
        const bool click =
            m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        QLabel::mouseReleaseEvent(event);
        if (click)
            emit clicked();
    });
}

} // namespace ui::components
