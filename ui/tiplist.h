#pragma once

#include "tips/catalogue.h"

#include <QListView>

#include <optional>

class CatalogueModel;

/// The catalogue list: a view over the catalogue's bytes, one uniform row per title, with a current row
/// (the focus mark) that is kept apart from the selection as the program's handlers expect.
class TipList final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TipList)

public:
    static constexpr int rowHeight = 16;

    explicit TipList(QWidget* parent = nullptr);
    ~TipList() override;

    /// Replaces all rows in one step; afterwards nothing is selected and the first row (if any) is current.
    void setCatalogue(tips::Catalogue catalogue);
    /// Reads "Lista.txt" into the rows (see tips::Catalogue::load for what survives a failure).
    void loadCatalogue();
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

signals:
    /// The user selected a row by mouse, keyboard or screen reader; that row is then the current row.
    void userSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void selectionChangedByAnyone();
    static std::optional<CursorAction> navigation(int key);

    CatalogueModel* m_model = nullptr;
    // Set while code changes the rows or the selection, which the user did not ask for.
    bool m_changingFromCode = false;
};
