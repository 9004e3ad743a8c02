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

    ui::createMainForm();
    VNKForm->setCatalogueReadAhead(std::move(readAhead));
    ui::showMainWindow(*VNKForm, request);
    // The window is drawn from the event loop: until then the window manager maps it while the hidden four
    // are made, and all five exist before any event is handled.
    ui::createOtherForms();
    const int exitCode = QApplication::exec();

    ui::destroyForms();
    return exitCode;
}
