// SPDX-License-Identifier: MIT

#pragma once

#include <QLayout>
#include <QList>

namespace ui::components {

/// Lays out a container's children as docked controls: each child, in the order added, takes a strip along
/// the top or the left of the space still free, keeping its own height or width, and the child that fills
/// takes whatever is left. Nothing has a minimum size, so the window can be made as small as the user likes;
/// a child that no longer fits is cut at the container's edge.
class AlignLayout final : public QLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlignLayout)

public:
    enum class Align { Top, Left, Client };

    explicit AlignLayout(QWidget* parent = nullptr);
    ~AlignLayout() override;

    /// Adds \a widget docked as \a align; a Top child keeps its height, a Left child its width.
    void addWidget(QWidget* widget, Align align);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item = nullptr;
        Align align = Align::Client;
    };
    QList<Entry> m_entries;
};

} // namespace ui::components
