// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace ui::components {

class TipList;

/// How screen readers read the catalogue list, as they read Qt's own list view: a list with one child for
/// each row, a list item named as the row is drawn, and a table of one column that gives the rows, the
/// selection (also to set) and the current row. A row's interface is made when it is first asked for and
/// kept by its identifier until the rows are replaced, so a million rows cost nothing until they are read.
class TipListAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TipListAccessible(TipList* list);
    ~TipListAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    TipList* list() const;
    void forgetRows();

    // The rows' interfaces made so far, by row.
    mutable QHash<int, QAccessible::Id> m_rows;
};

} // namespace ui::components
