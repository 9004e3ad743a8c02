// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "application.h"
#include "commandline.h"
#include "forms.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto status = ui::takeCommandLine(argc, argv))
        return *status;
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
    ui::setUpApplication(app);
    ui::endAtOnceOnSessionEnd();

    ui::createForms();

    ui::showMainWindow(*VNKForm, ui::startupShowRequest());
    const int exitCode = QApplication::exec();

    ui::destroyForms();
    return exitCode;
}
