// SPDX-License-Identifier: MIT

#include "busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui::shell {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    // Pops only the top override cursor, so an enclosing BusyCursor keeps its wait cursor.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace ui::shell
