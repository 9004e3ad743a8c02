// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "application.h"
#include "forms.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    ui::endAtOnceOnSessionEnd();

    ui::createForms();

    ui::showMainWindow(*VNKForm, ui::startupShowRequest());
    const int exitCode = QApplication::exec();

    ui::destroyForms();
    return exitCode;
}
