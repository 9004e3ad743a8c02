// SPDX-License-Identifier: MIT

#include "startup.h"

#include "components/accessibility.h"
#include "components/fonts.h"
#include "dispatch/dispatch.h"
#include "shell/appicon.h"
#include "shell/application.h"
#include "shell/errorbox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace app::startup {

namespace {
/// Qt's own texts, such as a text field's context menu, in Italian as the rest of the windows, whatever
/// the system's language; where the translations are not installed they stay in English.
void installItalianQtTexts(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
} // namespace

void setUpApplication(QApplication& app)
{
    // The name only; a display name would be appended to every window title under X11.
    QApplication::setApplicationName(ui::shell::applicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.varnok"));
    QApplication::setWindowIcon(ui::shell::applicationIcon());
    ui::components::installFontSubstitutions();
    installItalianQtTexts(app);
    ui::components::installAccessibleInterfaces();
    ui::dispatch::setFailureReporter([](std::string_view message) { ui::shell::ErrorBox::report(message); });
    // Hiding the last panel or dialog must not end the program; closing the main window does, explicitly.
    app.setQuitOnLastWindowClosed(false);
}

namespace {
void endNow(int)
{
    _exit(0);
}
} // namespace

void endAtOnceOnSessionEnd()
{
#ifndef Q_OS_WIN
    // Nothing is ever written, so there is nothing to finish: the process just ends.
    std::signal(SIGTERM, endNow);
    std::signal(SIGHUP, endNow);
#endif
}

ShowRequest startupShowRequest()
{
#ifdef Q_OS_WIN
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    if ((info.dwFlags & STARTF_USESHOWWINDOW) && info.wShowWindow == SW_SHOWMINNOACTIVE)
        return ShowRequest::Minimized;
#endif
    return ShowRequest::Normal;
}

void showMainWindow(QWidget& form, ShowRequest request)
{
    if (request == ShowRequest::Minimized)
        form.showMinimized();
    else
        form.showMaximized();
}

} // namespace app::startup
