// SPDX-License-Identifier: MIT

#include "tiplist.h"

#include "fonts.h"
#include "tiplistdelegate.h"
#include "tiplistmodel.h"
#include "tips/failure.h"
#include "typeahead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <utility>

namespace {

/// How far out of sight a row's rectangle is put at most: well beyond any viewport, yet far from overflowing
/// when the catalogue has millions of rows.
constexpr std::int64_t farAway = std::int64_t(1) << 24;

} // namespace

TipList::TipList(QWidget* parent)
    : QListView(parent)
    , m_model(new TipListModel(this))
{
    setModel(m_model);
    setItemDelegate(new TipListDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setFont(look::font(look::msSansSerif, 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, look::buttonFace());
    colours.setColor(QPalette::Text, look::maroon);
    setPalette(colours);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TipList::selectionChangedByAnyone);
}

TipList::~TipList() = default;

void TipList::setCatalogue(tips::Catalogue catalogue)
{
    const QScopedValueRollback guard(m_changingFromCode, true);
    m_model->setCatalogue(std::move(catalogue));
    // The scroll range follows the new rows at once, so that where a row lies is right from here on.
    executeDelayedItemsLayout();
    // The focus mark starts on the first row, so a handler that reads the current row finds tip 1.
    if (count() > 0)
        selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
}

void TipList::loadCatalogue()
{
    tips::Catalogue fresh;
    // Once the file has been read through, the old rows are let go before the new ones are read for keeping,
    // so a large catalogue reuses their memory instead of needing twice as much; a file that can't be opened
    // or read leaves them. Without rows there is nothing to let go, nor to read the file twice for.
    const auto emptyRows = [this] { setCatalogue({}); };
    try {
        tips::Catalogue::load(fresh, count() > 0 ? std::function<void()>(emptyRows) : nullptr);
    } catch (...) {
        // The rows read before a failure stay.
        if (!fresh.empty())
            setCatalogue(std::move(fresh));
        throw;
    }
    setCatalogue(std::move(fresh));
}

void TipList::takeCatalogue(tips::CatalogueReadAhead& readAhead)
{
    tips::Catalogue fresh;
    try {
        readAhead.take(fresh);
    } catch (...) {
        if (!fresh.empty())
            setCatalogue(std::move(fresh));
        throw;
    }
    setCatalogue(std::move(fresh));
}

const tips::Catalogue& TipList::catalogue() const
{
    return m_model->catalogue();
}

int TipList::count() const
{
    return m_model->rowCount();
}

int TipList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TipList::currentText() const
{
    const int row = currentRow();
    if (row < 0)
        throw tips::Failure(tips::messages::listIndexOutOfBounds(row));
    return rowText(row);
}

QString TipList::rowText(int row) const
{
    if (row < 0 || row >= count())
        throw tips::Failure(tips::messages::listIndexOutOfBounds(row));
    return m_model->title(row);
}

int TipList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TipList::selectRow(int row)
{
    if (row == currentRow() || row < 0 || row >= count())
        return;
    const QScopedValueRollback guard(m_changingFromCode, true);
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TipList::selectionChangedByAnyone()
{
    // An empty selection chooses nothing: only a screen reader's selecting passes through one, on its way
    // to the row it selects.
    const int selected = selectedRow();
    if (m_changingFromCode || selected < 0)
        return;
    // The mouse and the keys move the focus mark before they select; a screen reader selects a row without
    // moving it, and the handlers read the current row, so the mark follows the selection.
    if (selected != currentRow()) {
        const QScopedValueRollback guard(m_changingFromCode, true);
        selectionModel()->setCurrentIndex(m_model->index(selected), QItemSelectionModel::NoUpdate);
    }
    emit userSelected();
}

std::optional<QAbstractItemView::CursorAction> TipList::navigation(int key)
{
    // In a list of one column the left and right arrows step like up and down.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return MoveUp;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return MoveDown;
    case Qt::Key_Home:
        return MoveHome;
    case Qt::Key_End:
        return MoveEnd;
    case Qt::Key_PageUp:
        return MovePageUp;
    case Qt::Key_PageDown:
        return MovePageDown;
    default:
        return std::nullopt;
    }
}

void TipList::keyPressEvent(QKeyEvent* event)
{
    const std::optional<CursorAction> action = navigation(event->key());
    if (!action || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        QListView::keyPressEvent(event);
        return;
    }
    // A navigation key always selects the row it leads to, also the current row itself when nothing is
    // selected: the focus mark alone does not make a row chosen, and the key press chooses it.
    QModelIndex target = moveCursor(*action, Qt::NoModifier);
    if (!target.isValid())
        target = currentIndex();
    if (target.isValid() && (target != currentIndex() || selectedRow() < 0)) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        scrollTo(target);
    }
    event->accept();
}

QItemSelectionModel::SelectionFlags TipList::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const
{
    // A click with Ctrl held would take the selection off a row; in this list a click always selects.
    QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        flags = QItemSelectionModel::ClearAndSelect;
    return flags;
}

// --- Geometry -----------------------------------------------------------------------------------------
// The list view would place every row one by one, as its items may differ in size, and it does so again
// whenever rows are replaced or the list is resized: with a million titles that is most of a reload. Here
// every row is rowHeight high, one column, nothing hidden, and the vertical scroll bar counts rows, so each
// answer below is arithmetic on the row number and the top row.

int TipList::pageRows() const
{
    // As the list view counts them: when all rows fit they all make the page, else the whole rows that fit.
    const int height = viewport()->height();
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
    // The list view sets the scroll bars from its layout; here they count rows, whatever it made of them.
    QListView::updateGeometries();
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
}

int TipList::horizontalOffset() const
{
    return 0; // never scrolled sideways
}

int TipList::verticalOffset() const
{
    return int(std::min<std::int64_t>(std::int64_t(verticalScrollBar()->value()) * rowHeight, INT_MAX));
}

void TipList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != m_model || index.column() != 0)
        return;
    executeDelayedItemsLayout(); // the scroll range must be that of the rows shown now
    const QRect rect = visualRect(index);
    const QRect area = viewport()->rect();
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
    const int fitting = std::max(1, std::min(row + 1, viewport()->height() / rowHeight));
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
    const int page = std::max(1, viewport()->height() / rowHeight - 1);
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
    // The rows the damaged area meets, drawn by the delegate as the list view draws them.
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
}

// --- Type-ahead ---------------------------------------------------------------------------------------
// As the item view searches when a key is typed, but in the catalogue's bytes: the view would ask the model
// for every title in turn, decoding each, which with a million titles takes a fifth of a second a key.

void TipList::keyboardSearch(const QString& search)
{
    const int rows = count();
    if (rows == 0)
        return;
    // What is typed within the keyboard input interval adds up; a pause, or an empty text, starts anew from
    // the row after the current one.
    const QModelIndex current = currentIndex();
    int from = current.isValid() ? current.row() : 0;
    bool skipRow = false;
    const bool timed = m_typedTime.isValid();
    const qint64 elapsed = timed ? m_typedTime.restart() : 0;
    if (!timed)
        m_typedTime.start();
    if (search.isEmpty() || !timed || elapsed > QApplication::keyboardInputInterval()) {
        m_typed = search;
        skipRow = current.isValid();
    } else {
        m_typed += search;
    }
    // One letter typed again and again moves on from the current row too, looking for the whole text typed.
    const bool sameKey = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    if (sameKey || skipRow)
        from = from < rows - 1 ? from + 1 : 0;
    const QString& typed = m_typed;

    const tips::Catalogue& titles = catalogue();
    const tips::TitleStart start = ui::typedTitleStart(typed);
    const auto find = [&](int first, int last) {
        for (std::size_t row = std::size_t(first); row < std::size_t(last); ++row) {
            row = tips::findTitleStart(titles, row, std::size_t(last), start);
            if (row < std::size_t(last) && ui::titleStartsWith(titles, row, typed))
                return int(row);
        }
        return -1;
    };
    int found = find(from, rows);
    if (found < 0)
        found = find(0, from);
    if (found >= 0)
        setCurrentIndex(m_model->index(found));
}

// --- Clicks -------------------------------------------------------------------------------------------

void TipList::mousePressEvent(QMouseEvent* event)
{
    // A row clicked while partly in sight is scrolled into sight once the double-click interval has passed,
    // as the list view does, but here a scroll by the user in between cancels it.
    m_reveal.stop();
    m_pressed = indexAt(event->position().toPoint());
    const bool autoScrolls = hasAutoScroll();
    setAutoScroll(false);
    QListView::mousePressEvent(event);
    setAutoScroll(autoScrolls);
    if (autoScrolls && m_pressed.isValid())
        m_reveal.start(QApplication::doubleClickInterval() + 100, this);
}

void TipList::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_reveal.timerId()) {
        QListView::timerEvent(event);
        return;
    }
    m_reveal.stop();
    if (m_pressed.isValid() && m_pressed == currentIndex())
        scrollTo(m_pressed);
}
