// SPDX-License-Identifier: MIT

#include "Unit3.h"

#include "dispatch.h"
#include "fonts.h"

#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

// Shows the author's name and addresses, a scrolling disclaimer and buttons on one panel, and lets
// the user open or copy the addresses. The three functions in namespace author are the single
// source of these values: the labels, the click handlers and the copied line all read them. The
// controls are built once in the constructor, and FormShow() puts the scroll position and the
// focus back for a new showing. Clicks reach their methods through ui::handler().
TInfoForm* InfoForm = nullptr;

namespace author {
QString name()
{
    // The macro has to expand to a narrow string literal in UTF-8; decoding it as such keeps
    // accented letters intact.
    return QString::fromUtf8(VARNOK_AUTHOR_NAME);
}
QString email()
{
    return QString::fromUtf8(VARNOK_AUTHOR_EMAIL);
}
QString url()
{
    return QString::fromUtf8(VARNOK_AUTHOR_URL);
}
} // namespace author

TInfoForm::TInfoForm(QWidget* parent)
    : InfoPanel(QStringLiteral("Informazioni"), QSize(385, 353), Area::PrimaryScreen)
{
    // Always a parentless window (see InfoPanel); the parameter keeps the usual widget signature.
    Q_UNUSED(parent);
    // The order matters at the end: createButtons() puts ScrollBox1 in the tab order, so
    // createDisclaimer() must run first, and createConnections() needs the links and BitBtn2 to
    // exist.
    createComponents();
    createLinks();
    createDisclaimer();
    createButtons();
    createConnections();
}

void TInfoForm::createComponents()
{
    using panel::label;
    const QFont text = look::font(look::comicSansMs, 13);

    Image1 = createImage(QPoint(24, 16));
    Label1 = createBanner(QPoint(64, 16));
    Label2 = label(Panel1, QRect(120, 59, 145, 23), QStringLiteral("by ") + author::name(),
                   look::font(look::comicSansMs, 16, look::Italic), look::yellow);

    // A raised line along the top edge of the bevel's box.
    Bevel1 = new QFrame(Panel1);
    Bevel1->setGeometry(92, 101, 201, 9);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Raised);
    // By default an HLine frame is drawn halfway down the widget. Limiting the frame to the top 2
    // of the 9 pixels moves the line to the upper edge.
    Bevel1->setFrameRect(QRect(0, 0, 201, 2));

    Label3 = label(Panel1, QPoint(72, 122), QStringLiteral("E-Mail:"), text, look::lime);
    Label4 = label(Panel1, QPoint(72, 146), QStringLiteral("URL:"), text, look::lime);
    Label8 =
        label(Panel1, QPoint(31, 178),
              QStringLiteral("Scarica gli aggiornamenti di VNK dal sito dell'autore."), text, look::white);
}

void TInfoForm::createLinks()
{
    using panel::label;
    const QFont link = look::font(look::comicSansMs, 13);

    // Shares its y with the caption Label3, as Label6 does with Label4, so each pair must be moved
    // together. The label's text is for display only: the click handler reads the address from
    // author again.
    Label5 = label<ClickLabel>(Panel1, QPoint(120, 122), author::email(), link, look::aqua);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(QStringLiteral("Apri il programma di Posta\na questo indirizzo"));
    Label6 = label<ClickLabel>(Panel1, QPoint(120, 146), author::url(), link, look::aqua);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->setToolTip(QStringLiteral("Apri il Browser\na questo indirizzo"));
}

void TInfoForm::createDisclaimer()
{
    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setGeometry(24, 208, 337, 57);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setAccessibleName(QString::fromUtf8("Esclusione di responsabilità"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette black = ScrollBox1->viewport()->palette();
    black.setColor(QPalette::Window, look::black);
    // The viewport shows wherever the label doesn't cover it, so it needs the black background as
    // well as the label.
    ScrollBox1->viewport()->setPalette(black);
    ScrollBox1->viewport()->setAutoFillBackground(true);

    // Made without a parent because setWidget() below takes ownership and puts the label into the
    // viewport. With the horizontal bar off, the width must leave room for the vertical one: 337 -
    // 304 = 33 pixels. At least 126 pixels of text behind a 57 pixel opening means that the box
    // scrolls.
    Label7 = panel::label(
        nullptr, QRect(0, 0, 304, 126),
        QString::fromUtf8(
            "Essendo tale programma distribuito gratuitamente, l'autore e le persone/associazioni "
            "nominate nei files originali di VNK non possono essere ritenute responsabili di "
            "danneggiamenti di qualsiasi tipo causati dall'uso delle informazioni quì presenti. "
            "L'utente quindi si assume tutte le responsabilità in merito a tale argomento."),
        look::font(look::comicSansMs, 13), look::red, panel::Wrap::Yes);
    // setWidget() turns on background filling for the label, which then paints its own Window
    // colour; without this palette it would cover the black viewport.
    QPalette onBlack = Label7->palette();
    onBlack.setColor(QPalette::Window, look::black);
    Label7->setPalette(onBlack);
    ScrollBox1->setWidget(Label7);
    // The design's height fits the text in its own font; a wider substitute font must not cut the last lines.
    Label7->resize(304, std::max(126, Label7->heightForWidth(304)));
}

void TInfoForm::createButtons()
{
    BitBtn2 = createButton(QRect(84, 288, 160, 40), QStringLiteral("&Copia indirizzi"));
    BitBtn2->setToolTip(QStringLiteral("Copia gli indirizzi E-Mail\ne URL negli appunti"));
    BitBtn1 = createOkButton(QRect(251, 288, 50, 40), QStringLiteral("&OK"));

    // Never shown: it only holds the copy text for the clipboard.
    Edit1 = new QLineEdit(copyText(), Panel1);
    Edit1->setGeometry(312, 120, 33, 21);
    Edit1->setAccessibleName(QStringLiteral("Indirizzi da copiare"));
    Edit1->hide();

    // Tab goes from the copy button to OK and then to the disclaimer, which can be scrolled from
    // the keyboard once it has the focus.
    setTabOrder(BitBtn2, BitBtn1);
    setTabOrder(BitBtn1, ScrollBox1);
}

void TInfoForm::createConnections()
{
    connect(Label5, &ClickLabel::clicked, this, ui::handler(this, &TInfoForm::Label5Click));
    connect(Label6, &ClickLabel::clicked, this, ui::handler(this, &TInfoForm::Label6Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::handler(this, &TInfoForm::BitBtn2Click));
}

// Builds a single line because it goes into a QLineEdit, which holds only one; runs of spaces take
// the place of line breaks.
QString TInfoForm::copyText()
{
    const QString gap(11, QLatin1Char(' '));
    return author::name() + gap + QStringLiteral("E-Mail: ") + author::email() + gap +
           QStringLiteral("URL: ") + author::url();
}

void TInfoForm::FormShow()
{
    desktop::beep();
    disableMainWindow();
    // The same panel is shown again and again, so the disclaimer may still be scrolled down from
    // the last time.
    ScrollBox1->verticalScrollBar()->setValue(0);
    Timer1->start();
    BitBtn1->setFocus();
}

void TInfoForm::Label5Click()
{
    // Without the scheme the address would be parsed as a relative URL and not as one for the mail
    // program.
    desktop::openUrl(QUrl(QStringLiteral("mailto:") + author::email()));
}

void TInfoForm::Label6Click()
{
    desktop::openUrl(QUrl(author::url()));
}

void TInfoForm::BitBtn2Click()
{
    // copy() takes only the selected text and leaves the clipboard as it was when nothing is
    // selected, so the selection has to come first. Both calls work on a hidden field.
    Edit1->selectAll();
    Edit1->copy();
}
