#include "Unit1.h"
#include "application.h"
#include "forms.h"
#include "tips/readahead.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    // A main window shown at once reads the catalogue as it is shown: that read runs meanwhile, on a thread
    // of its own, while the application and the windows are made.
    const ui::ShowRequest request = ui::startupShowRequest();
    auto readAhead =
        request == ui::ShowRequest::Normal ? std::make_unique<tips::CatalogueReadAhead>() : nullptr;

    QApplication app(argc, argv);
    ui::setUpApplication(app);
    ui::endAtOnceOnSessionEnd();

    ui::createForms();
    VNKForm->setCatalogueReadAhead(std::move(readAhead));

    ui::showMainWindow(*VNKForm, request);
    const int exitCode = QApplication::exec();

    ui::destroyForms();
    return exitCode;
}
