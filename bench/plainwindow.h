// SPDX-License-Identifier: MIT

#pragma once

#include <QListView>
#include <QMainWindow>

/// The yardstick for the window cases: a plain main window whose only content is an empty list view,
/// about the least a Qt program with a list can show.
class PlainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainWindow)

public:
    explicit PlainWindow(QWidget* parent = nullptr);

    QListView* list = nullptr;
};
