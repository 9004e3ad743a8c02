// SPDX-License-Identifier: MIT

#pragma once

#include "tips/catalogue.h"

#include <QAbstractListModel>

namespace ui::components {

/// The catalogue as a list model: each title is decoded only when a row is drawn or read.
class TipListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TipListModel)

public:
    using QAbstractListModel::QAbstractListModel;

    const tips::Catalogue& catalogue() const { return m_catalogue; }
    /// Replaces all rows as one model reset.
    void setCatalogue(tips::Catalogue catalogue);
    QString title(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    tips::Catalogue m_catalogue;
};

} // namespace ui::components
