// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QEvent;
class QWidget;

namespace ui::shell {

// The application as a whole while it runs: its title, the window system it runs on, and how it ends.

/// The program's title: its taskbar button's text and every error box's caption.
inline const QString applicationTitle = QStringLiteral("Varnok");

/// For a window that has no minimize box by design, called from its changeEvent(): some window managers
/// draw the box anyway, and a window minimized by it comes straight back, active.
void refuseMinimizing(QWidget& window, const QEvent& event);

/// Ends the event loop with exit code 0, without closing the other windows (their close steps don't run).
void quit();

/// Whether the program runs on a Wayland compositor natively, where it can't raise or place its windows.
bool onNativeWayland();

/// Whether the program runs in a Wayland session, natively or through XWayland: either way the compositor
/// decides the stacking of its windows.
bool inWaylandSession();

} // namespace ui::shell
