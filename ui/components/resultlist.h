// SPDX-License-Identifier: MIT

#pragma once

#include "tips/tipnumber.h"

#include <QListView>

#include <limits>

namespace ui::components {

class ResultModel;

/// The result entry of tip \a tipNumber, the text its row shows: "Tip #" and the number in decimal.
QString resultEntry(tips::TipNumber tipNumber);

/// The search's result list: one row per found tip, shown as its result entry ("Tip #" + number). The rows
/// are kept as tip numbers, so a search that finds a hundred thousand tips fills it at once.
class ResultList final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultList)

public:
    explicit ResultList(QWidget* parent = nullptr);
    ~ResultList() override;

    void clear();
    /// Appends the entry for \a tipNumber; Failure "Unable to insert a line" when the list can't take
    /// another row, the rows before it staying.
    void append(tips::TipNumber tipNumber);

    int count() const;
    /// The row with the focus mark, or -1 when there is none.
    int currentRow() const;
    /// Text of the current row; Failure "List index out of bounds (-1)" when there is none.
    QString currentText() const;
    /// Tip number of the current row; Failure "List index out of bounds (-1)" when there is none.
    tips::TipNumber currentTip() const;
    QString rowText(int row) const;

    /// The most rows the list takes: a view counts its rows in int.
    void setCapacity(int rows);
    int capacity() const;

signals:
    /// The user selected a row by mouse, keyboard or screen reader; that row is then the current row.
    void userSelected();

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    ResultModel* m_model = nullptr;
};

} // namespace ui::components
