// SPDX-License-Identifier: MIT

#include "tiplistmodel.h"

#include "caption.h"
#include "typeahead.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace ui::components {

void TipListModel::setCatalogue(tips::Catalogue catalogue)
{
    // Swapping inside the reset makes views drop their old indexes before they read the new
    // catalogue.
    beginResetModel();
    m_catalogue = std::move(catalogue);
    endResetModel();
}

QString TipListModel::title(int row) const
{
    // The row is not checked: callers keep it from 0 to rowCount() - 1, as -1 would become a huge
    // std::size_t.
    return decodedTitle(m_catalogue.title(std::size_t(row)), m_catalogue.encoding());
}

int TipListModel::rowCount(const QModelIndex& parent) const
{
    // A row has no children, and titles past INT_MAX are not counted, as Qt's rows are int.
    return parent.isValid() ? 0 : int(std::min<std::size_t>(m_catalogue.size(), INT_MAX));
}

QVariant TipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return title(index.row());
    // A screen reader reads a row as it is drawn, without access-key markers.
    if (role == Qt::AccessibleTextRole) {
        const QString text = title(index.row());
        if (text.contains(QLatin1Char('&')))
            return shownCaption(text);
    }
    return {};
}

} // namespace ui::components
