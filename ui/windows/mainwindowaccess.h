// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>

class QKeySequence;
class QScreen;
class QWindow;

namespace tips {
class Catalogue;
}

namespace ui::windows {

/// What the search dialog and the information panels may ask of the main window, and nothing more: the
/// catalogue it shows, its current row and tip, whether it takes input, and where it is on the screen.
class MainWindowAccess {
public:
    /// The catalogue the list shows, one title per row.
    virtual const tips::Catalogue& catalogue() const = 0;
    virtual int rowCount() const = 0;
    /// Makes \a row current, or none when it is out of range.
    virtual void selectRow(int row) = 0;
    /// Sets the title panel to the current row's text, then loads that tip's text into the text view.
    virtual void showCurrentTip() = 0;
    /// Gives the window the focus; Failure "Cannot focus a disabled or invisible window" when it can't take
    /// it.
    virtual void focusWindow() = 0;

    /// Enables or disables the window's input, its menu shortcuts with it.
    virtual void setWindowEnabled(bool enabled) = 0;
    virtual bool windowEnabled() const = 0;
    /// Whether an enabled item of the window's menu has \a shortcut.
    virtual bool menuTakes(const QKeySequence& shortcut) const = 0;

    /// The window's native window, for the windows kept above it; null before it is first shown.
    virtual QWindow* nativeWindow() const = 0;
    virtual QScreen* windowScreen() const = 0;
    /// The window manager's frame around the window while it is shown; none while it is hidden.
    virtual QMargins windowFrame() const = 0;

protected:
    MainWindowAccess() = default;
    ~MainWindowAccess() = default;
    MainWindowAccess(const MainWindowAccess&) = default;
    MainWindowAccess& operator=(const MainWindowAccess&) = default;
};

} // namespace ui::windows
