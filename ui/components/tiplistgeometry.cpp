// SPDX-License-Identifier: MIT

// Where the catalogue list's rows lie, how far it scrolls and where the keys lead.

#include "dispatch/dispatch.h"
#include "tiplist.h"
#include "tiplistmodel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ui::components {

namespace {

/// How far out of sight a row's rectangle is put at most: well beyond any viewport, yet far from overflowing
/// when the catalogue has millions of rows.
constexpr std::int64_t farAway = std::int64_t(1) << 24;

} // namespace

// --- Geometry -----------------------------------------------------------------------------------------
// Every row is rowHeight high and as wide as the viewport, one column, nothing hidden, and the vertical
// scroll bar counts rows, so each answer below is arithmetic on the row number and the top row: nothing is
// laid out or recorded per row, and a million rows are placed as quickly as three.

int TipList::viewportHeight() const
{
    // The horizontal scroll bar is never shown, so the viewport is as high as the scroll area leaves it; this
    // holds before the first resize event too, when a list not shown yet has not laid its viewport out.
    return maximumViewportSize().height();
}

int TipList::pageRows() const
{
    // As Qt's list view counts them: when all rows fit they all make the page, else the whole rows that fit.
    const int height = viewportHeight();
    return std::int64_t(count()) * rowHeight <= height ? count() : height / rowHeight;
}

QRect TipList::rowRect(int row) const
{
    const std::int64_t y = (std::int64_t(row) - verticalScrollBar()->value()) * rowHeight;
    // A row is as wide as the viewport, so that nothing scrolls sideways.
    return {0, int(std::clamp(y, -farAway, farAway)), viewport()->width(), rowHeight};
}

int TipList::rowAt(int y) const
{
    const std::int64_t contents = std::int64_t(verticalScrollBar()->value()) * rowHeight + y;
    if (contents < 0 || contents / rowHeight >= count())
        return -1;
    return int(contents / rowHeight);
}

QRect TipList::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_model || index.column() != 0)
        return {};
    return rowRect(index.row());
}

QModelIndex TipList::indexAt(const QPoint& point) const
{
    const int row = point.x() >= 0 && point.x() < viewport()->width() ? rowAt(point.y()) : -1;
    return row < 0 ? QModelIndex() : m_model->index(row);
}

void TipList::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    if (geometry().isEmpty() || count() == 0) {
        bar->setRange(0, 0);
    } else {
        const int page = pageRows();
        bar->setSingleStep(1);
        bar->setPageStep(page);
        bar->setRange(0, count() - page);
    }
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

int TipList::horizontalOffset() const
{
    return 0; // never scrolled sideways
}

int TipList::verticalOffset() const
{
    return int(std::min<std::int64_t>(std::int64_t(verticalScrollBar()->value()) * rowHeight, INT_MAX));
}

bool TipList::isIndexHidden(const QModelIndex&) const
{
    return false; // every title has its row
}

void TipList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != m_model || index.column() != 0)
        return;
    const QRect rect = visualRect(index);
    const QRect area(0, 0, viewport()->width(), viewportHeight());
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    if (hint == EnsureVisible) {
        if (rect.top() < area.top())
            hint = PositionAtTop;
        else if (rect.bottom() > area.bottom())
            hint = PositionAtBottom;
        else
            return;
    }
    // The rows that fit whole in the viewport with this one at the bottom: at least this one.
    const int row = index.row();
    const int fitting = std::max(1, std::min(row + 1, viewportHeight() / rowHeight));
    int top = row;
    if (hint == PositionAtBottom)
        top = row - fitting + 1;
    else if (hint == PositionAtCenter)
        top = row - fitting / 2;
    verticalScrollBar()->setValue(top);
}

QModelIndex TipList::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = count();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_model->index(0);
    // A page is one row less than the rows that fit, so the row left behind is still in sight.
    const int page = std::max(1, viewportHeight() / rowHeight - 1);
    const int row = current.row();
    std::int64_t target = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    case MovePageUp:
        target = std::int64_t(row) - page;
        break;
    case MovePageDown:
        target = std::int64_t(row) + page;
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break; // one column: nothing beside a row
    }
    return m_model->index(int(std::clamp<std::int64_t>(target, 0, rows - 1)));
}

void TipList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // The rows the rectangle meets; a click gives a rectangle of one pixel, and so its one row.
    const QRect area = rect.normalized();
    QItemSelection rows;
    if (area.right() >= 0 && area.left() < viewport()->width() && count() > 0) {
        const int first = rowAt(std::max(area.top(), -verticalOffset()));
        const std::int64_t bottom = std::int64_t(count()) * rowHeight - verticalOffset() - 1;
        const int last = rowAt(int(std::min<std::int64_t>(area.bottom(), bottom)));
        if (first >= 0 && last >= first)
            rows.select(m_model->index(first), m_model->index(last));
    }
    selectionModel()->select(rows, command);
}

QRegion TipList::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != m_model || range.left() > 0)
            continue;
        const QRect rect = rowRect(range.top()).united(rowRect(range.bottom()));
        if (area.intersects(rect))
            region += rect.intersected(area);
    }
    return region;
}

void TipList::scrollContentsBy(int, int dy)
{
    m_reveal.stop(); // the user scrolled: a clicked row is not brought back into sight
    // dy counts rows; a jump of a viewport or more repaints everything anyway.
    const std::int64_t pixels = std::int64_t(dy) * rowHeight;
    if (pixels == 0)
        return;
    if (pixels <= -viewport()->height() || pixels >= viewport()->height()) {
        viewport()->update();
        return;
    }
    scrollDirtyRegion(0, int(pixels));
    viewport()->scroll(0, int(pixels));
}

void TipList::paintEvent(QPaintEvent* event)
{
    dispatch::guardedPaint(*this, [&] {
        // The rows the damaged area meets, each drawn by the delegate with the state Qt's item views give a
        // row.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QPainter painter(viewport());
        const QRect area = event->rect();
        const int first = rowAt(std::max(area.top(), 0));
        if (first < 0)
            return;
        const int last = std::min<std::int64_t>(
            count() - 1, std::int64_t(first) + (area.bottom() - std::max(area.top(), 0)) / rowHeight + 1);
        const QModelIndex current = currentIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const QStyle::State state = option.state;
        const bool enabled = state & QStyle::State_Enabled;
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row);
            option.rect = rowRect(row);
            if (!option.rect.intersects(area))
                continue;
            option.state = state;
            if (selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (enabled) {
                const bool rowEnabled = m_model->flags(index) & Qt::ItemIsEnabled;
                option.state.setFlag(QStyle::State_Enabled, rowEnabled);
                option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (focus && index == current)
                option.state |= QStyle::State_HasFocus;
            itemDelegate()->paint(&painter, option, index);
        }
    });
}

} // namespace ui::components
