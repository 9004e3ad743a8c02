#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    ui::endAtOnceOnSessionEnd();

    // The five windows, once each, in this order; the first is the main window, the others start hidden.
    VNKForm = new TVNKForm;
    AggiorForm = new TAggiorForm;
    InfoForm = new TInfoForm;
    ListaForm = new TListaForm;
    TrovaForm = new TTrovaForm;

    ui::showMainWindow(*VNKForm, ui::startupShowRequest());
    const int exitCode = QApplication::exec();

    // Destroyed without being closed, so no window's close steps run at the end.
    delete TrovaForm;
    TrovaForm = nullptr;
    delete ListaForm;
    ListaForm = nullptr;
    delete InfoForm;
    InfoForm = nullptr;
    delete AggiorForm;
    AggiorForm = nullptr;
    delete VNKForm;
    VNKForm = nullptr;
    return exitCode;
}
