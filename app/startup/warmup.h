// SPDX-License-Identifier: MIT

#pragma once

#include <thread>

namespace app::startup {

/// Start-up work that Qt would do in turn on the way to the main window, begun on threads of their own so
/// that it runs while the application object and the main window are made: fontconfig reading its
/// configuration and font lists, and Qt loading its image format plugins (the menu bar's own icons ask
/// them). Nothing here changes what is read or loaded, only when.
class StartUpWarmUp final {
public:
    /// Starts reading the font configuration: made before the application object, which does not use it.
    StartUpWarmUp();
    /// Waits for whatever still runs.
    ~StartUpWarmUp();
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

    /// Once the application object exists: starts loading the image format plugins.
    void applicationMade();
    /// Before the first window is made, the first to need a font: waits for the font configuration, as
    /// Qt would otherwise read it a second time.
    void beforeWindows();
    /// Once the windows are made: waits for the plugins.
    void windowsMade();

private:
    std::thread m_fonts;
    std::thread m_plugins;
};

/// Reads the system's font configuration into fontconfig's own state, where Qt's font database finds it;
/// nothing where the fonts are not found through fontconfig.
void readFontConfiguration();

} // namespace app::startup
