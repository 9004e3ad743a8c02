// SPDX-License-Identifier: MIT

#pragma once

#include "tiplistdelegate.h"
#include "tips/catalogue.h"
#include "tips/readahead.h"

#include <QAbstractItemView>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPersistentModelIndex>

#include <functional>
#include <optional>

namespace ui::components {

class TipListModel;

/// The catalogue list: a view over the catalogue's bytes, one uniform row per title, with a current row
/// (the focus mark) that is kept apart from the selection as the program's handlers expect.
///
/// Every row is rowHeight pixels high and as wide as the list, one column, nothing hidden, so the view owns
/// all of its geometry: where a row lies is worked out from its number and the scroll position, and no
/// layout of the rows is ever made, however many there are. Screen readers read it as a list through its
/// own interface (tiplistaccessible.h).
class TipList final : public QAbstractItemView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TipList)

public:
    static constexpr int rowHeight = TipListDelegate::rowHeight;

    explicit TipList(QWidget* parent = nullptr);
    ~TipList() override;

    /// Replaces all rows in one step; afterwards nothing is selected and the first row (if any) is current.
    void setCatalogue(tips::Catalogue catalogue);
    /// Reads "Lista.txt" into the rows (see tips::Catalogue::load for what survives a failure).
    void loadCatalogue();
    /// Fills the rows from a catalogue read ahead, as loadCatalogue() fills an empty list.
    void takeCatalogue(tips::CatalogueReadAhead& readAhead);
    const tips::Catalogue& catalogue() const;

    int count() const;
    /// The row with the focus mark, or -1 when there is none.
    int currentRow() const;
    /// Text of the current row, for display; Failure "List index out of bounds (-1)" when there is none.
    QString currentText() const;
    QString rowText(int row) const;
    /// The selected row, or -1 when nothing is selected.
    int selectedRow() const;
    /// Selects \a row from code and makes it current, without userSelected(); nothing happens when the
    /// row is already current or does not exist.
    void selectRow(int row);

    // Geometry by arithmetic: the scroll bar's value is the top row.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    /// Makes current the next row whose title starts with what is typed, as the item view does, searching
    /// the catalogue's bytes.
    void keyboardSearch(const QString& search) override;

signals:
    /// The user selected a row by mouse, keyboard or screen reader; that row is then the current row.
    void userSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    /// Replaces the rows by what \a read fills in; when it throws, the rows it read before the failure, if
    /// any, take the old ones' place.
    void replaceRows(const std::function<void(tips::Catalogue&)>& read);
    void selectionChangedByAnyone();
    static std::optional<CursorAction> navigation(int key);
    /// The row's rectangle in the viewport, far above or below it for a row out of sight.
    QRect rowRect(int row) const;
    /// The row at the viewport's height \a y, or -1 for none.
    int rowAt(int y) const;
    /// Rows that fit whole in the viewport, as many as there are when all of them fit.
    int pageRows() const;
    /// The viewport's height, also before the list is first shown and laid out.
    int viewportHeight() const;

    TipListModel* m_model = nullptr;
    // Set while code changes the rows or the selection, which the user did not ask for.
    bool m_changingFromCode = false;
    // A row clicked into sight only after the double-click interval, unless the user scrolls first.
    QBasicTimer m_reveal;
    QPersistentModelIndex m_pressed;
    // What has been typed within the keyboard input interval, and when the last of it was.
    QString m_typed;
    QElapsedTimer m_typedTime;
};

} // namespace ui::components
