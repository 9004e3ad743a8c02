// SPDX-License-Identifier: MIT

#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ui {

/// Start-up work that Qt would do in turn on the way to the main window, begun on threads of their own so
/// that it runs while the application object and the main window are made: fontconfig reading its
/// configuration and font lists, then Qt's font database filled and the main window's first two fonts
/// looked up, and Qt loading its image format plugins (the menu bar's own icons ask them). Nothing here
/// changes what is read, loaded or chosen, only when. At most one exists at a time.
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
    /// Once the fonts' look-alikes are set up, before the first window is made: waits for the font
    /// configuration, as Qt would otherwise read it a second time, and lets the main window's fonts be
    /// looked up.
    void beforeWindows();
    /// Once the windows are made: waits for the threads.
    void windowsMade();

private:
    // How far the font thread may go; each step waits for the one before it.
    enum class Step { Configuration, Database, Fonts, Abandoned };
    void warmFonts();
    void allow(Step step);
    bool waitFor(Step step);
    static void applicationBeingMade();

    std::mutex m_mutex;
    std::condition_variable m_allowed;
    Step m_step = Step::Configuration;
    bool m_configurationRead = false;
    std::thread m_fonts;
    std::thread m_plugins;
};

/// Reads the system's font configuration into fontconfig's own state, where Qt's font database finds it.
/// False where the fonts are not found through fontconfig: nothing is read, and Qt's font database is left
/// to the user-interface thread.
bool readFontConfiguration();

} // namespace ui
