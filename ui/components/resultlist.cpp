// SPDX-License-Identifier: MIT

#include "resultlist.h"

#include "dispatch/dispatch.h"
#include "messages.h"
#include "tips/failure.h"

#include <QAbstractListModel>

#include <new>
#include <vector>

namespace ui::components {

/// The rows as tip numbers; the entry texts are made only for the rows that are drawn.
class ResultModel final : public QAbstractListModel {
    Q_DISABLE_COPY_MOVE(ResultModel)

public:
    static constexpr int rowHeight = 13;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_tips.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return entry(index.row());
        if (role == Qt::SizeHintRole)
            return QSize(1, rowHeight);
        return {};
    }

    tips::TipNumber tip(int row) const { return m_tips[std::size_t(row)]; }
    QString entry(int row) const { return resultEntry(tip(row)); }

    void clear()
    {
        beginResetModel();
        m_tips.clear();
        m_tips.shrink_to_fit();
        endResetModel();
    }

    void append(tips::TipNumber tipNumber)
    {
        const int row = rowCount();
        // Grow before telling the views, so a list that can't take the row is left as it was.
        if (row >= m_capacity)
            throw tips::Failure(std::string(tips::messages::unableToInsertLine));
        try {
            if (m_tips.size() == m_tips.capacity())
                m_tips.reserve(m_tips.size() < 64 ? 64 : m_tips.size() * 2);
        } catch (const std::bad_alloc&) {
            throw tips::Failure(std::string(tips::messages::unableToInsertLine));
        } catch (const std::length_error&) {
            throw tips::Failure(std::string(tips::messages::unableToInsertLine));
        }
        beginInsertRows({}, row, row);
        m_tips.push_back(tipNumber);
        endInsertRows();
    }

    int capacity() const { return m_capacity; }
    void setCapacity(int rows) { m_capacity = rows; }

private:
    std::vector<tips::TipNumber> m_tips;
    int m_capacity = std::numeric_limits<int>::max();
};

QString resultEntry(tips::TipNumber tipNumber)
{
    return QStringLiteral("Tip #") + QString::number(tipNumber);
}

ResultList::ResultList(QWidget* parent)
    : QListView(parent)
    , m_model(new ResultModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
}

ResultList::~ResultList() = default;

void ResultList::clear()
{
    m_model->clear();
}

void ResultList::append(tips::TipNumber tipNumber)
{
    m_model->append(tipNumber);
}

int ResultList::count() const
{
    return m_model->rowCount();
}

int ResultList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString ResultList::currentText() const
{
    const int row = currentRow();
    if (row < 0)
        throw tips::Failure(messages::listIndexOutOfBounds(row));
    return m_model->entry(row);
}

tips::TipNumber ResultList::currentTip() const
{
    const int row = currentRow();
    if (row < 0)
        throw tips::Failure(messages::listIndexOutOfBounds(row));
    return m_model->tip(row);
}

QString ResultList::rowText(int row) const
{
    if (row < 0 || row >= count())
        throw tips::Failure(messages::listIndexOutOfBounds(row));
    return m_model->entry(row);
}

void ResultList::setCapacity(int rows)
{
    m_model->setCapacity(rows);
}

int ResultList::capacity() const
{
    return m_model->capacity();
}

void ResultList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    dispatch::guarded([&] {
        QListView::selectionChanged(selected, deselected);
        // The rows are only ever emptied from code, which selects nothing; every new selection is the user's.
        if (selected.isEmpty())
            return;
        // The mouse and the keys move the focus mark before they select; a screen reader selects a row
        // without moving it, and FindBoxClick reads the current row, so the mark follows the selection.
        const QModelIndex row = selected.indexes().constFirst();
        if (row != currentIndex())
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        emit userSelected();
    });
}

QItemSelectionModel::SelectionFlags ResultList::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const
{
    // A click with Ctrl held would take the selection off the row; in a list box a click always selects.
    QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        flags = QItemSelectionModel::ClearAndSelect;
    return flags;
}

} // namespace ui::components
