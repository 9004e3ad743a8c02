// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractItemDelegate>

namespace ui::components {

/// Draws a row as the list's rows are drawn: filled with the background or, when selected, the highlight;
/// the title on one line from 2 pixels in, centred vertically, tabs not expanded, cut at the right edge,
/// "&" marking an access key; and over the row with the focus mark a dotted focus rectangle.
class TipListDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TipListDelegate)

public:
    /// Every row is this many pixels high.
    static constexpr int rowHeight = 16;
    /// A title holds at most this many characters.
    static constexpr int longestDrawnTitle = 4095;

    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ui::components
