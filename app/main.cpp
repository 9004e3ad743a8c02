// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "application.h"
#include "commandline.h"
#include "descriptors.h"
#include "platform.h"
#include "program.h"
#include "tips/readahead.h"
#include "warmup.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    const bool enoughFiles = ui::setUpDescriptors();
    if (const auto status = ui::takeCommandLine(argc, argv))
        return *status;
    if (!enoughFiles)
        return ui::tooFewOpenFiles();
    // The working directory is settled: while the application and the windows are made, threads of their
    // own read the catalogue, which a main window shown at once loads as it is shown, and the font
    // configuration, and load Qt's image plugins.
    const ui::ShowRequest request = ui::startupShowRequest();
    auto readAhead =
        request == ui::ShowRequest::Normal ? std::make_unique<tips::CatalogueReadAhead>() : nullptr;
    ui::StartUpWarmUp warmUp;

    const auto platform = ui::choosePlatform();
    if (!platform)
        return 1;

    // Qt sees only the program's name and the chosen platform: the arguments were read above, and the
    // choice, made as an argument, is not passed on to the programs that open links.
    QByteArray platformOption = "-platform";
    QByteArray platformName = *platform;
    char* qtArgv[] = {argv[0], platformOption.data(), platformName.data(), nullptr};
    int qtArgc = platform->isEmpty() ? 1 : 3;
    QApplication app(qtArgc, qtArgv);
    warmUp.applicationMade();
    ui::setUpApplication(app);
    ui::endAtOnceOnSessionEnd();

    warmUp.beforeWindows();
    // The main window is shown before the other four are made: the window is drawn from the event loop, so
    // until then the window manager maps it while the hidden four are made, and all five exist before any
    // event is handled.
    const ui::Program program([&](TVNKForm& main) {
        main.setCatalogueReadAhead(std::move(readAhead));
        ui::showMainWindow(main, request);
    });
    warmUp.windowsMade();
    return QApplication::exec();
}
