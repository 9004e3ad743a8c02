// SPDX-License-Identifier: MIT

#include "program.h"
#include "startup/commandline.h"
#include "startup/descriptors.h"
#include "startup/platform.h"
#include "startup/startup.h"
#include "startup/warmup.h"
#include "tips/readahead.h"
#include "windows/Unit1.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    const bool enoughFiles = app::startup::setUpDescriptors();
    if (const auto status = app::startup::takeCommandLine(argc, argv))
        return *status;
    if (!enoughFiles)
        return app::startup::tooFewOpenFiles();
    // The working directory is settled: while the application and the windows are made, threads of their
    // own read the catalogue, which a main window shown at once loads as it is shown, and the font
    // configuration, and load Qt's image plugins.
    const app::startup::ShowRequest request = app::startup::startupShowRequest();
    auto readAhead =
        request == app::startup::ShowRequest::Normal ? std::make_unique<tips::CatalogueReadAhead>() : nullptr;
    app::startup::StartUpWarmUp warmUp;

    const auto platform = app::startup::choosePlatform();
    if (!platform)
        return 1;

    // Qt sees only the program's name and the chosen platform: the arguments were read above, and the
    // choice, made as an argument, is not passed on to the programs that open links.
    QByteArray platformOption = "-platform";
    QByteArray platformName = *platform;
    char* qtArgv[] = {argv[0], platformOption.data(), platformName.data(), nullptr};
    int qtArgc = platform->isEmpty() ? 1 : 3;
    QApplication application(qtArgc, qtArgv);
    warmUp.applicationMade();
    app::startup::setUpApplication(application);
    app::startup::endAtOnceOnSessionEnd();

    warmUp.beforeWindows();
    // The main window is shown before the other four are made: the window is drawn from the event loop, so
    // until then the window manager maps it while the hidden four are made, and all five exist before any
    // event is handled.
    const app::Program program([&](ui::windows::TVNKForm& main) {
        main.setCatalogueReadAhead(std::move(readAhead));
        app::startup::showMainWindow(main, request);
    });
    warmUp.windowsMade();
    return QApplication::exec();
}
