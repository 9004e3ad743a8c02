// SPDX-License-Identifier: MIT

#include "application.h"

#include "dispatch/dispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace ui::shell {

void refuseMinimizing(QWidget& window, const QEvent& event)
{
    if (event.type() != QEvent::WindowStateChange || !window.isMinimized())
        return;
    // After the window manager's own handling of the request, which a change made at once would meet.
    QTimer::singleShot(0, &window, [&window] {
        dispatch::guarded([&window] {
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.activateWindow();
        });
    });
}

void quit()
{
    QCoreApplication::exit(0);
}

bool onNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool inWaylandSession()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return onNativeWayland() ||
           (QGuiApplication::platformName() == QLatin1String("xcb") && wayland && *wayland);
}

} // namespace ui::shell
