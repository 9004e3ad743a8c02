// SPDX-License-Identifier: MIT

#pragma once

class QApplication;
class QWidget;

namespace app::startup {

// What start-up does once, between the application object and the event loop.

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
void showMainWindow(QWidget& form, ShowRequest request);

} // namespace app::startup
