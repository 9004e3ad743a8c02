// SPDX-License-Identifier: MIT

#include "Unit2.h"

#include "components/fonts.h"
#include "panellabels.h"
#include "shell/desktop.h"

#include <QPushButton>
#include <QTimer>

using namespace ui::components;

namespace ui::windows {

// Builds a fixed panel of five numbered instructions for adding a tip by hand; the steps are only
// described, and nothing here touches a file. The constructor passes the title, size and area to
// InfoPanel, then createComponents fills the inherited Panel1. FormShow beeps, disables the main
// window and starts the inherited Timer1; this class itself neither stops that timer nor enables
// the window again.
TAggiorForm::TAggiorForm(MainWindowAccess& main)
    : InfoPanel(QStringLiteral("Aggiornamenti"), QSize(385, 433), Area::Desktop, main)
{
    createComponents();
}

void TAggiorForm::createComponents()
{
    // Each step pairs a bold red number at x = 44 with a text at x = 68 on the same y. Positions
    // are absolute, so a text that grows needs a taller rectangle and the rows below it moved:
    // step 2 starts at 192 and is 17 high, ending at 209, and step 3 starts at 215.
    const QFont number = pixelFont(comicSansMs, 12, Bold);
    const QFont step = pixelFont(comicSansMs, 12);

    Image1 = createImage(QPoint(24, 16));
    ui.Label8 = createBanner(QPoint(64, 16));
    ui.Label1 = panelLabel(
        Panel1, QRect(28, 80, 329, 49),
        QStringLiteral("Vengono di seguito descritte le semplici operazioni da effettuare per inserire "
                       "nuovi Tips nella lista di VNK."),
        pixelFont(comicSansMs, 13), lime, LabelWrap::Yes);
    ui.Label2 = panelLabel(Panel1, QPoint(44, 136), QStringLiteral("1."), number, red);
    ui.Label3 = panelLabel(
        Panel1, QRect(68, 136, 273, 49),
        QStringLiteral("Modificare il file \"Lista.txt\" inserendo, a fine file, il titolo del nuovo Tip "
                       "con il rispettivo numero d'ordine;"),
        step, silver, LabelWrap::Yes);
    // Label numbers do not follow the step order: step 2 is Label12 with Label11, and step 5 is
    // Label9 with Label10.
    ui.Label12 = panelLabel(Panel1, QPoint(44, 192), QStringLiteral("2."), number, red);
    ui.Label11 = panelLabel(Panel1, QRect(68, 192, 273, 17),
                            QStringLiteral("Scrivere il nuovo Tip in un file di testo (*.txt);"), step,
                            silver, LabelWrap::Yes);
    ui.Label4 = panelLabel(Panel1, QPoint(44, 215), QStringLiteral("3."), number, red);
    ui.Label5 =
        panelLabel(Panel1, QRect(68, 215, 273, 51),
                   QStringLiteral("Spostare il file contenente il nuovo Tip nella cartella \"Dati\" della "
                                  "directory principale di VNK;"),
                   step, silver, LabelWrap::Yes);
    ui.Label6 = panelLabel(Panel1, QPoint(44, 272), QStringLiteral("4."), number, red);
    ui.Label7 = panelLabel(
        Panel1, QRect(68, 272, 273, 41),
        QString::fromUtf8("Rinominare il file come \"VNKn.vnk\", dove 'n' è il numero d'ordine del "
                          "titolo nel file \"Lista.txt\";"),
        step, silver, LabelWrap::Yes);
    ui.Label9 = panelLabel(Panel1, QPoint(44, 312), QStringLiteral("5."), number, red);
    ui.Label10 = panelLabel(
        Panel1, QRect(68, 312, 273, 40),
        QString::fromUtf8("Se VNK è in esecuzione, aggiornarne le informazioni premendo il tasto F3."), step,
        silver, LabelWrap::Yes);
    BitBtn1 = createOkButton(QRect(167, 368, 50, 40), QStringLiteral("OK"));
}

void TAggiorForm::FormShow()
{
    shell::beep();
    disableMainWindow();
    Timer1->start();
}

} // namespace ui::windows
