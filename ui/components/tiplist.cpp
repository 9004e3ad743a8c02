// SPDX-License-Identifier: MIT

#include "tiplist.h"

#include "dispatch/dispatch.h"
#include "fonts.h"
#include "messages.h"
#include "tiplistdelegate.h"
#include "tiplistmodel.h"
#include "tips/failure.h"
#include "typeahead.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <functional>
#include <utility>

namespace ui::components {

TipList::TipList(QWidget* parent)
    : QAbstractItemView(parent)
    , m_model(new TipListModel(this))
{
    setModel(m_model);
    setItemDelegate(new TipListDelegate(this));
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setFont(pixelFont(msSansSerif, 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, buttonFace());
    colours.setColor(QPalette::Text, maroon);
    setPalette(colours);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TipList::selectionChangedByAnyone);
}

TipList::~TipList() = default;

void TipList::setCatalogue(tips::Catalogue catalogue)
{
    const QScopedValueRollback guard(m_changingFromCode, true);
    m_model->setCatalogue(std::move(catalogue));
    // The scroll range follows the new rows at once, so that where a row lies is right from here on; and the
    // layout the item view schedules after a reset runs here, not within the next event the list handles
    // (with a million rows it took a quarter of the time of a letter typed).
    updateGeometries();
    executeDelayedItemsLayout();
    // The focus mark starts on the first row, so a handler that reads the current row finds tip 1.
    if (count() > 0)
        selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
}

void TipList::loadCatalogue()
{
    // Once the file has been read through, the old rows are let go before the new ones are read for keeping,
    // so a large catalogue reuses their memory instead of needing twice as much; a file that can't be opened
    // or read leaves them. Without rows there is nothing to let go, nor to read the file twice for.
    const auto emptyRows = [this] { setCatalogue({}); };
    replaceRows([&](tips::Catalogue& fresh) {
        tips::Catalogue::load(fresh, count() > 0 ? std::function<void()>(emptyRows) : nullptr);
    });
}

void TipList::takeCatalogue(tips::CatalogueReadAhead& readAhead)
{
    replaceRows([&](tips::Catalogue& fresh) { readAhead.take(fresh); });
}

void TipList::replaceRows(const std::function<void(tips::Catalogue&)>& read)
{
    tips::Catalogue fresh;
    try {
        read(fresh);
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
        throw tips::Failure(messages::listIndexOutOfBounds(row));
    return rowText(row);
}

QString TipList::rowText(int row) const
{
    if (row < 0 || row >= count())
        throw tips::Failure(messages::listIndexOutOfBounds(row));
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
    dispatch::guarded([&] {
        // An empty selection chooses nothing: only a screen reader's selecting passes through one, on its way
        // to the row it selects.
        const int selected = selectedRow();
        if (m_changingFromCode || selected < 0)
            return;
        // The mouse and the keys move the focus mark before they select; a screen reader selects a row
        // without moving it, and the handlers read the current row, so the mark follows the selection.
        if (selected != currentRow()) {
            const QScopedValueRollback guard(m_changingFromCode, true);
            selectionModel()->setCurrentIndex(m_model->index(selected), QItemSelectionModel::NoUpdate);
        }
        emit userSelected();
    });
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
    dispatch::guarded([&] {
        const std::optional<CursorAction> action = navigation(event->key());
        if (!action || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
            QAbstractItemView::keyPressEvent(event);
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
    });
}

QItemSelectionModel::SelectionFlags TipList::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const
{
    // A click with Ctrl held would take the selection off a row; in this list a click always selects.
    QItemSelectionModel::SelectionFlags flags = QAbstractItemView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        flags = QItemSelectionModel::ClearAndSelect;
    return flags;
}

// --- Type-ahead ---------------------------------------------------------------------------------------
// As the item view searches when a key is typed, but in the catalogue's bytes: the view would ask the model
// for every title in turn, decoding each, which with a million titles takes a fifth of a second a key.

void TipList::keyboardSearch(const QString& search)
{
    dispatch::guarded([&] {
        const int rows = count();
        if (rows == 0)
            return;
        // What is typed within the keyboard input interval adds up; a pause, or an empty text, starts anew
        // from the row after the current one.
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
        // One letter typed again and again moves on from the current row too, looking for the whole text
        // typed.
        const bool sameKey = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
        if (sameKey || skipRow)
            from = from < rows - 1 ? from + 1 : 0;
        const QString& typed = m_typed;

        const tips::Catalogue& titles = catalogue();
        const tips::TitleStart start = typedTitleStart(typed);
        const auto find = [&](int first, int last) {
            for (std::size_t row = std::size_t(first); row < std::size_t(last); ++row) {
                row = tips::findTitleStart(titles, row, std::size_t(last), start);
                if (row < std::size_t(last) && titleStartsWith(titles, row, typed))
                    return int(row);
            }
            return -1;
        };
        int found = find(from, rows);
        if (found < 0)
            found = find(0, from);
        if (found >= 0)
            setCurrentIndex(m_model->index(found));
    });
}

// --- Clicks -------------------------------------------------------------------------------------------

void TipList::mousePressEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        // A row clicked while partly in sight is scrolled into sight once the double-click interval has
        // passed, as Qt's list view does, but here a scroll by the user in between cancels it.
        m_reveal.stop();
        m_pressed = indexAt(event->position().toPoint());
        const bool autoScrolls = hasAutoScroll();
        setAutoScroll(false);
        QAbstractItemView::mousePressEvent(event);
        setAutoScroll(autoScrolls);
        if (autoScrolls && m_pressed.isValid())
            m_reveal.start(QApplication::doubleClickInterval() + 100, this);
    });
}

void TipList::timerEvent(QTimerEvent* event)
{
    dispatch::guarded([&] {
        if (event->timerId() != m_reveal.timerId()) {
            QAbstractItemView::timerEvent(event);
            return;
        }
        m_reveal.stop();
        if (m_pressed.isValid() && m_pressed == currentIndex())
            scrollTo(m_pressed);
    });
}

// --- What screen readers are told -----------------------------------------------------------------------
// As Qt's list view tells them: the row that becomes current while the list has the focus, and the first
// row selected and deselected, each by its index among the list's children, which is its number. The model
// reset that replaces the rows is told by the item view itself.

void TipList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    dispatch::guarded([&] {
        if (QAccessible::isActive() && current.isValid() && hasFocus()) {
            QAccessibleEvent focused(this, QAccessible::Focus);
            focused.setChild(current.row());
            QAccessible::updateAccessibility(&focused);
        }
        QAbstractItemView::currentChanged(current, previous);
    });
}

void TipList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    dispatch::guarded([&] {
        if (QAccessible::isActive()) {
            const auto tell = [this](const QItemSelection& rows, QAccessible::Event kind) {
                const QModelIndex first = rows.indexes().value(0);
                if (!first.isValid())
                    return;
                QAccessibleEvent event(this, kind);
                event.setChild(first.row());
                QAccessible::updateAccessibility(&event);
            };
            tell(selected, QAccessible::SelectionAdd);
            tell(deselected, QAccessible::SelectionRemove);
        }
        QAbstractItemView::selectionChanged(selected, deselected);
    });
}

} // namespace ui::components
