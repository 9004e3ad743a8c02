// SPDX-License-Identifier: MIT

#include "alignlayout.h"

#include <QWidget>

#include <algorithm>

namespace ui::components {

AlignLayout::AlignLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The layout owns its items, but a QWidgetItem does not own its widget: the widgets stay with
// their parent widget.
AlignLayout::~AlignLayout()
{
    for (const Entry& entry : std::as_const(m_entries))
        delete entry.item;
}

void AlignLayout::addWidget(QWidget* widget, Align align)
{
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), align});
    invalidate();
}

// An item added through the plain QLayout interface carries no alignment, so it fills the free
// space.
void AlignLayout::addItem(QLayoutItem* item)
{
    m_entries.append({item, Align::Client});
}

QLayoutItem* AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

// Ownership of the item passes to the caller; an index out of range gives null, as QLayout
// requires.
QLayoutItem* AlignLayout::takeAt(int index)
{
    return index >= 0 && index < m_entries.size() ? m_entries.takeAt(index).item : nullptr;
}

int AlignLayout::count() const
{
    return int(m_entries.size());
}

QSize AlignLayout::sizeHint() const
{
    return minimumSize();
}

QSize AlignLayout::minimumSize() const
{
    return {0, 0};
}

void AlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect free = rect.marginsRemoved(contentsMargins());
    for (const Entry& entry : std::as_const(m_entries)) {
        QWidget* widget = entry.item->widget();
        if (!widget)
            continue;
        // The free space never gets a negative size, so later children end up empty rather than inverted.
        switch (entry.align) {
        case Align::Top: {
            // With 100 pixels free, a child 30 high leaves 70. One 150 high keeps its height and
            // is cut at the edge, while the free height drops to 0.
            const int height = widget->height();
            widget->setGeometry(free.left(), free.top(), free.width(), height);
            free.setTop(free.top() + std::min(height, free.height()));
            break;
        }
        case Align::Left: {
            const int width = widget->width();
            widget->setGeometry(free.left(), free.top(), width, free.height());
            free.setLeft(free.left() + std::min(width, free.width()));
            break;
        }
        case Align::Client:
            // The free space is not reduced here, so a child added after a Client one is laid over
            // it: add the Client child last.
            widget->setGeometry(free);
            break;
        }
    }
}

} // namespace ui::components
