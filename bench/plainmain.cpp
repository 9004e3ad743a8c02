// SPDX-License-Identifier: MIT

// The minimal Qt window as a program of its own, for the whole-process start-up case: a maximized main
// window holding an empty list view, and the event loop.

#include "plainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PlainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
