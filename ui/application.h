// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QApplication;
class QEvent;
class QWidget;
class TVNKForm;

/// The application as a whole: its title, how it starts and how it ends.
namespace ui {

/// The program's title: its taskbar button's text and every error box's caption.
inline const QString applicationTitle = QStringLiteral("Varnok");

/// Settings made once, before any window is created: the title, the icon, the fonts' look-alikes, how
/// screen readers read the drawn components, and the rule that only closing the main window ends the program.
void setUpApplication(QApplication& app);

/// Makes SIGTERM and SIGHUP (the session ending) end the program at once, with exit code 0.
void endAtOnceOnSessionEnd();

/// How the desktop asks the program to show its window at start-up.
enum class ShowRequest { Normal, Minimized };

/// The start-up show request. Only Windows passes one ("minimized without activating"); elsewhere the
/// window always opens as designed.
ShowRequest startupShowRequest();

/// Shows the main window as start-up does: maximized, or for a minimized request the program minimized
/// with the window's showing (and its FormShow) put off until the user restores it, in its normal size.
void showMainWindow(TVNKForm& form, ShowRequest request);

/// For a window that has no minimize box by design, called from its changeEvent(): some window managers
/// draw the box anyway, and a window minimized by it comes straight back, active.
void refuseMinimizing(QWidget& window, const QEvent& event);

/// Ends the event loop with exit code 0, without closing the other windows (their close steps don't run).
void quit();

} // namespace ui
