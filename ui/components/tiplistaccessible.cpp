// SPDX-License-Identifier: MIT

#include "tiplistaccessible.h"

#include "tiplist.h"

#include <QPersistentModelIndex>
#include <QPointer>

namespace ui::components {

// Each answer is the one Qt's list view gives over the same rows, for a list of one column in single
// selection whose rows can be selected and are never checked or edited.

namespace {

/// A row as a list item: its text as drawn, where it lies, whether it is selected or current, and the
/// action that toggles its selection.
class RowAccessible final : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
public:
    RowAccessible(TipList* list, const QModelIndex& index)
        : m_list(list)
        , m_index(index)
    {
    }

    // A row whose rows were replaced is no longer valid, as the index it was made for is gone.
    bool isValid() const override { return m_list && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {} // a title is never edited
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString shown = m_index.data(Qt::AccessibleTextRole).toString();
            return shown.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : shown;
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect drawn = m_list->visualRect(m_index);
        return drawn.isNull() ? drawn : QRect(m_list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QRect list(m_list->mapToGlobal(QPoint(0, 0)), m_list->size());
        state.invisible = !list.intersects(rect());
        state.selected = isSelected();
        state.focused = m_list->currentIndex() == m_index;
        state.selectable = state.focusable = bool(m_index.flags() & Qt::ItemIsSelectable);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && m_list->selectionModel()->isSelected(m_index); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? m_index.column() : -1; }
    int rowIndex() const override { return isValid() ? m_index.row() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {toggleAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& actionName) override
    {
        // In single selection the one selected row can't be unselected, only another one selected.
        if (actionName != toggleAction() || !isValid() || isSelected())
            return;
        m_list->clearSelection();
        m_list->selectionModel()->select(m_index, QItemSelectionModel::Select);
    }

private:
    QPointer<TipList> m_list;
    QPersistentModelIndex m_index;
};

} // namespace

TipListAccessible::TipListAccessible(TipList* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

TipListAccessible::~TipListAccessible()
{
    forgetRows();
}

TipList* TipListAccessible::list() const
{
    return static_cast<TipList*>(widget());
}

void TipListAccessible::forgetRows()
{
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}

void* TipListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // No actions of its own: Qt's list offers none either, its rows do.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return nullptr;
}

QString TipListAccessible::text(QAccessible::Text t) const
{
    // Every text but the description is the name, as Qt's list reads.
    return t == QAccessible::Description ? list()->accessibleDescription() : list()->accessibleName();
}

int TipListAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface* TipListAccessible::child(int index) const
{
    if (index < 0 || index >= list()->count())
        return nullptr;
    if (const auto known = m_rows.constFind(index); known != m_rows.constEnd()) {
        QAccessibleInterface* row = QAccessible::accessibleInterface(*known);
        if (row && row->isValid())
            return row;
        // Made for rows replaced since, while no screen reader was told: made anew for the rows of now.
        QAccessible::deleteAccessibleInterface(*known);
    }
    auto* row = new RowAccessible(list(), list()->model()->index(index, 0));
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int TipListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || child->role() != QAccessible::ListItem || !child->parent() ||
        child->parent()->object() != list())
        return -1;
    auto* row = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return row ? row->rowIndex() : -1;
}

QAccessibleInterface* TipListAccessible::childAt(int x, int y) const
{
    const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TipListAccessible::focusChild() const
{
    // The current row, whether or not the list has the focus.
    const int row = list()->currentRow();
    return row < 0 ? nullptr : child(row);
}

QAccessibleInterface* TipListAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface* TipListAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface* TipListAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int TipListAccessible::selectedCellCount() const
{
    return int(list()->selectionModel()->selectedIndexes().size());
}

QList<QAccessibleInterface*> TipListAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : list()->selectionModel()->selectedIndexes())
        cells << child(index.row());
    return cells;
}

QString TipListAccessible::columnDescription(int column) const
{
    return list()->model()->headerData(column, Qt::Horizontal).toString();
}

QString TipListAccessible::rowDescription(int row) const
{
    return list()->model()->headerData(row, Qt::Vertical).toString();
}

int TipListAccessible::selectedColumnCount() const
{
    return int(list()->selectionModel()->selectedColumns().size());
}

int TipListAccessible::selectedRowCount() const
{
    return int(list()->selectionModel()->selectedRows().size());
}

int TipListAccessible::columnCount() const
{
    return 1;
}

int TipListAccessible::rowCount() const
{
    return list()->count();
}

QList<int> TipListAccessible::selectedColumns() const
{
    QList<int> columns;
    for (const QModelIndex& index : list()->selectionModel()->selectedColumns())
        columns << index.column();
    return columns;
}

QList<int> TipListAccessible::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : list()->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

bool TipListAccessible::isColumnSelected(int column) const
{
    return list()->selectionModel()->isColumnSelected(column, {});
}

bool TipListAccessible::isRowSelected(int row) const
{
    return list()->selectionModel()->isRowSelected(row, {});
}

bool TipListAccessible::selectRow(int row)
{
    const QModelIndex index = list()->model()->index(row, 0);
    if (!index.isValid())
        return false;
    list()->clearSelection();
    list()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool TipListAccessible::selectColumn(int column)
{
    // The column is all rows, which single selection allows only when there is one.
    const QModelIndex index = list()->model()->index(0, column);
    if (!index.isValid() || rowCount() > 1)
        return false;
    list()->clearSelection();
    list()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Columns);
    return true;
}

bool TipListAccessible::unselectRow(int row)
{
    // Once a row is selected, the user can't leave none selected.
    const QModelIndex index = list()->model()->index(row, 0);
    if (!index.isValid() || selectedRowCount() == 1)
        return false;
    list()->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

bool TipListAccessible::unselectColumn(int column)
{
    const QModelIndex index = list()->model()->index(0, column);
    if (!index.isValid() || selectedColumnCount() == 1)
        return false;
    list()->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    return true;
}

void TipListAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // The rows are only ever replaced all at once; a change of their text keeps them.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetRows();
}

} // namespace ui::components
