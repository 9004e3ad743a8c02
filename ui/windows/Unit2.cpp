// SPDX-License-Identifier: MIT

#include "Unit2.h"

#include "components/fonts.h"
#include "panellabels.h"
#include "shell/desktop.h"

#include <QPushButton>
#include <QTimer>

TAggiorForm::TAggiorForm(ui::MainWindowAccess& main)
    : InfoPanel(QStringLiteral("Aggiornamenti"), QSize(385, 433), Area::Desktop, main)
{
    createComponents();
}

void TAggiorForm::createComponents()
{
    using panel::label;
    using panel::Wrap;
    const QFont number = look::font(look::comicSansMs, 12, look::Bold);
    const QFont step = look::font(look::comicSansMs, 12);

    Image1 = createImage(QPoint(24, 16));
    ui.Label8 = createBanner(QPoint(64, 16));
    ui.Label1 =
        label(Panel1, QRect(28, 80, 329, 49),
              QStringLiteral("Vengono di seguito descritte le semplici operazioni da effettuare per inserire "
                             "nuovi Tips nella lista di VNK."),
              look::font(look::comicSansMs, 13), look::lime, Wrap::Yes);
    ui.Label2 = label(Panel1, QPoint(44, 136), QStringLiteral("1."), number, look::red);
    ui.Label3 = label(
        Panel1, QRect(68, 136, 273, 49),
        QStringLiteral("Modificare il file \"Lista.txt\" inserendo, a fine file, il titolo del nuovo Tip "
                       "con il rispettivo numero d'ordine;"),
        step, look::silver, Wrap::Yes);
    ui.Label12 = label(Panel1, QPoint(44, 192), QStringLiteral("2."), number, look::red);
    ui.Label11 = label(Panel1, QRect(68, 192, 273, 17),
                       QStringLiteral("Scrivere il nuovo Tip in un file di testo (*.txt);"), step,
                       look::silver, Wrap::Yes);
    ui.Label4 = label(Panel1, QPoint(44, 215), QStringLiteral("3."), number, look::red);
    ui.Label5 = label(Panel1, QRect(68, 215, 273, 51),
                      QStringLiteral("Spostare il file contenente il nuovo Tip nella cartella \"Dati\" della "
                                     "directory principale di VNK;"),
                      step, look::silver, Wrap::Yes);
    ui.Label6 = label(Panel1, QPoint(44, 272), QStringLiteral("4."), number, look::red);
    ui.Label7 =
        label(Panel1, QRect(68, 272, 273, 41),
              QString::fromUtf8("Rinominare il file come \"VNKn.vnk\", dove 'n' è il numero d'ordine del "
                                "titolo nel file \"Lista.txt\";"),
              step, look::silver, Wrap::Yes);
    ui.Label9 = label(Panel1, QPoint(44, 312), QStringLiteral("5."), number, look::red);
    ui.Label10 =
        label(Panel1, QRect(68, 312, 273, 40),
              QString::fromUtf8("Se VNK è in esecuzione, aggiornarne le informazioni premendo il tasto F3."),
              step, look::silver, Wrap::Yes);
    BitBtn1 = createOkButton(QRect(167, 368, 50, 40), QStringLiteral("OK"));
}

void TAggiorForm::FormShow()
{
    desktop::beep();
    disableMainWindow();
    Timer1->start();
}
