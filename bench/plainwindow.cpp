// SPDX-License-Identifier: MIT

#include "plainwindow.h"

// Titles the window and fills it with an empty list it owns.
PlainWindow::PlainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Varnok"));
    list = new QListView(this);
    setCentralWidget(list);
}
