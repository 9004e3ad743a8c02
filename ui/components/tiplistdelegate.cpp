// SPDX-License-Identifier: MIT

#include "tiplistdelegate.h"

#include <QPainter>

namespace ui::components {

namespace {

// Every other pixel of the rectangle's edge inverted, as a focus rectangle is drawn.
void drawFocusRect(QPainter* painter, const QRect& rect)
{
    painter->setClipping(false);
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 1);
    pen.setCosmetic(true);
    pen.setDashPattern({1.0, 1.0});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

void TipListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& colours = option.palette;
    painter->save();
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, selected ? colours.color(QPalette::Active, QPalette::Highlight)
                                            : colours.color(QPalette::Active, QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(selected ? colours.color(QPalette::Active, QPalette::HighlightedText)
                             : colours.color(QPalette::Active, QPalette::Text));
    const QRect textRect = option.rect.adjusted(2, 0, 0, 0);
    // Only a title's start can show, and laying out a line of a megabyte takes longer than a frame:
    // no more is drawn than the longest title the catalogue format holds.
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                      index.data(Qt::DisplayRole).toString().left(longestDrawnTitle));
    if (option.state & QStyle::State_HasFocus)
        drawFocusRect(painter, option.rect);
    painter->restore();
}

QSize TipListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: a row is as wide as the list, so there is nothing to scroll sideways.
    return {0, rowHeight};
}

} // namespace ui::components
