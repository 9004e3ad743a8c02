// SPDX-License-Identifier: MIT

#include "Unit3.h"

#include "author.h"
#include "components/fonts.h"
#include "dispatch/dispatch.h"
#include "panellabels.h"
#include "shell/desktop.h"

#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

using namespace ui::components;

namespace ui::windows {

// Builds a panel with the author's name, two clickable addresses, a scrolling disclaimer and a
// button that copies the addresses. The order of the constructor's steps matters: createButtons
// puts ScrollBox1 in the tab order, so createDisclaimer comes before it, and createConnections
// needs the labels and the button made earlier. After that the click handlers do the work: the two
// labels hand a URL to the desktop, and BitBtn2 copies from a hidden line edit filled once at
// construction.
TInfoForm::TInfoForm(MainWindowAccess& main)
    : InfoPanel(QStringLiteral("Informazioni"), QSize(385, 353), Area::PrimaryScreen, main)
{
    createComponents();
    createLinks();
    createDisclaimer();
    createButtons();
    createConnections();
}

void TInfoForm::createComponents()
{
    const QFont text = pixelFont(comicSansMs, 13);

    Image1 = createImage(QPoint(24, 16));
    ui.Label1 = createBanner(QPoint(64, 16));
    ui.Label2 = panelLabel(Panel1, QRect(120, 59, 145, 23), QStringLiteral("by ") + authorName(),
                           pixelFont(comicSansMs, 16, Italic), yellow);

    // A raised line along the top edge of the bevel's box.
    ui.Bevel1 = new QFrame(Panel1);
    // Qt adjusts the frame rectangle when the widget changes size, so the geometry is set first.
    // The line then takes the top 2 of the widget's 9 pixels.
    ui.Bevel1->setGeometry(92, 101, 201, 9);
    ui.Bevel1->setFrameStyle(QFrame::HLine | QFrame::Raised);
    ui.Bevel1->setFrameRect(QRect(0, 0, 201, 2));

    ui.Label3 = panelLabel(Panel1, QPoint(72, 122), QStringLiteral("E-Mail:"), text, lime);
    ui.Label4 = panelLabel(Panel1, QPoint(72, 146), QStringLiteral("URL:"), text, lime);
    ui.Label8 =
        panelLabel(Panel1, QPoint(31, 178),
                   QStringLiteral("Scarica gli aggiornamenti di VNK dal sito dell'autore."), text, white);
}

void TInfoForm::createLinks()
{
    const QFont link = pixelFont(comicSansMs, 13);

    // ClickLabel in place of a plain label gives the clicked signal that createConnections uses.
    // Each address shares the y of its caption, 122 and 146.
    ui.Label5 = panelLabel<ClickLabel>(Panel1, QPoint(120, 122), authorEmail(), link, aqua);
    ui.Label5->setCursor(Qt::PointingHandCursor);
    ui.Label5->setToolTip(QStringLiteral("Apri il programma di Posta\na questo indirizzo"));
    ui.Label6 = panelLabel<ClickLabel>(Panel1, QPoint(120, 146), authorUrl(), link, aqua);
    ui.Label6->setCursor(Qt::PointingHandCursor);
    ui.Label6->setToolTip(QStringLiteral("Apri il Browser\na questo indirizzo"));
}

void TInfoForm::createDisclaimer()
{
    ui.ScrollBox1 = new QScrollArea(Panel1);
    ui.ScrollBox1->setGeometry(24, 208, 337, 57);
    ui.ScrollBox1->setFrameShape(QFrame::NoFrame);
    ui.ScrollBox1->setAccessibleName(QString::fromUtf8("Esclusione di responsabilità"));
    ui.ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette black = ui.ScrollBox1->viewport()->palette();
    // The local palette hides the colour of the same name, hence the qualified components::black.
    black.setColor(QPalette::Window, components::black);
    // The viewport shows beside the label, which is 304 wide in a box of 337, so it has to be
    // black as well.
    ui.ScrollBox1->viewport()->setPalette(black);
    ui.ScrollBox1->viewport()->setAutoFillBackground(true);

    // Made without a parent because setWidget below takes ownership of it and moves it into the
    // viewport. The label is at least 126 high and the box 57, so at least 69 pixels are reached
    // only by scrolling.
    ui.Label7 =
        panelLabel(nullptr, QRect(0, 0, 304, 126),
                   QString::fromUtf8(
                       "Essendo tale programma distribuito gratuitamente, l'autore e le persone/associazioni "
                       "nominate nei files originali di VNK non possono essere ritenute responsabili di "
                       "danneggiamenti di qualsiasi tipo causati dall'uso delle informazioni quì presenti. "
                       "L'utente quindi si assume tutte le responsabilità in merito a tale argomento."),
                   pixelFont(comicSansMs, 13), red, LabelWrap::Yes);
    QPalette onBlack = ui.Label7->palette();
    onBlack.setColor(QPalette::Window, components::black);
    ui.Label7->setPalette(onBlack);
    ui.ScrollBox1->setWidget(ui.Label7);
    // The design's height fits the text in its own font; a wider substitute font must not cut the last lines.
    ui.Label7->resize(304, std::max(126, ui.Label7->heightForWidth(304)));
}

void TInfoForm::createButtons()
{
    ui.BitBtn2 = createButton(QRect(84, 288, 160, 40), QStringLiteral("&Copia indirizzi"));
    ui.BitBtn2->setToolTip(QStringLiteral("Copia gli indirizzi E-Mail\ne URL negli appunti"));
    BitBtn1 = createOkButton(QRect(251, 288, 50, 40), QStringLiteral("&OK"));

    // Never shown: it only holds the copy text for the clipboard.
    ui.Edit1 = new QLineEdit(copyText(), Panel1);
    ui.Edit1->setGeometry(312, 120, 33, 21);
    ui.Edit1->setAccessibleName(QStringLiteral("Indirizzi da copiare"));
    ui.Edit1->hide();

    // The disclaimer was created before both buttons and would otherwise precede them in the tab
    // order.
    setTabOrder(ui.BitBtn2, BitBtn1);
    setTabOrder(BitBtn1, ui.ScrollBox1);
}

void TInfoForm::createConnections()
{
    dispatch::connectHandler(ui.Label5, &ClickLabel::clicked, this, &TInfoForm::Label5Click);
    dispatch::connectHandler(ui.Label6, &ClickLabel::clicked, this, &TInfoForm::Label6Click);
    dispatch::connectHandler(ui.BitBtn2, &QPushButton::clicked, this, &TInfoForm::BitBtn2Click);
}

QString TInfoForm::copyText()
{
    const QString gap(11, QLatin1Char(' '));
    return authorName() + gap + QStringLiteral("E-Mail: ") + authorEmail() + gap + QStringLiteral("URL: ") +
           authorUrl();
}

void TInfoForm::FormShow()
{
    shell::beep();
    disableMainWindow();
    // The scroll position outlasts hiding the panel, so a disclaimer left scrolled down is put
    // back to its first line.
    ui.ScrollBox1->verticalScrollBar()->setValue(0);
    Timer1->start();
    BitBtn1->setFocus();
}

void TInfoForm::Label5Click()
{
    // The mailto: scheme asks the desktop for a mail program rather than a browser.
    shell::openUrl(QUrl(QStringLiteral("mailto:") + authorEmail()));
}

void TInfoForm::Label6Click()
{
    shell::openUrl(QUrl(authorUrl()));
}

void TInfoForm::BitBtn2Click()
{
    // QLineEdit::copy takes only the selected text and leaves the clipboard alone when nothing is
    // selected, so the whole line is selected first. Both calls work while the edit is hidden.
    ui.Edit1->selectAll();
    ui.Edit1->copy();
}

} // namespace ui::windows
