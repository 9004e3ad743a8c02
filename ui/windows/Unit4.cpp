// SPDX-License-Identifier: MIT

#include "Unit4.h"

#include "components/fonts.h"
#include "panellabels.h"
#include "shell/desktop.h"

#include <QFontMetrics>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <iterator>

using namespace ui::components;

namespace ui::windows {

namespace {

// Shows a read-only list of fifty tip titles, most with a credit, that is compiled into the
// program and read from no file. Two constant tables hold the data, and each tip refers to its
// credit by position in the other table. firstTipsText turns them into one text, which createMemo
// loads once into the memo during construction. FormShow leaves that text alone: it beeps,
// disables the main window, focuses the OK button and starts the inherited timer.
struct Source {
    const char* name;
    const char* address;
};

// Where the credited tips were taken from.
constexpr Source sources[] = {
    {"Archivio dei Suggerimenti", "http://archivio.example.org/"},
    {"Raccolta Componenti", "http://componenti.example.com/"},
    {"Quaderno di Grafica", "grafica@example.org"},
    {"Bottega del Codice", "http://bottega.example.com/"},
    {"Lista Tastiera", "tastiera@example.org"},
};

// One row of the list; its number is not stored but comes from its position, so moving a row
// renumbers the ones after it. A source above 0 must not exceed the number of entries in sources,
// as only the zero case is tested when the text is built. With source 0 the tabs value is not
// used.
struct FirstTip {
    const char* title;
    int tabs;   // tab characters before the credit, which line the credits up in a column
    int source; // 1-based into sources; 0 for a tip without credit
};

// clang-format off
constexpr FirstTip firstTips[] = {
    {"Trovare il numero ID ed il VolumeName del CD-ROM", 2, 1},
    {"Stabilire se i tasti NumLock e CapsLock sono attivi", 2, 1},
    {"Stabilire quanti giorni ha un determinato mese", 3, 1},
    {"Creare una bitmap da un'icona", 4, 1},
    {"Ridurre il flickering dei componenti quando si ridisegnano", 1, 1},
    {"Dividere un file", 6, 1},
    {"Catturare lo schermo in una form", 4, 1},
    {"Eliminare la Taskbar ed il tasto Avvio", 0, 0},
    {"Distruggere tutti i Task attivi", 4, 1},
    {"Spostare un file con RenameFile", 4, 1},
    {"Generare files vettoriali (EMF/WMF)", 4, 2},
    {"Componenti trasparenti", 5, 2},
    {"Creare componenti a runtime", 4, 2},
    {"Rilevare la presenza di un componente a runtime", 2, 2},
    {"Identificazione della piattaforma", 4, 2},
    {"Cambiare il nome ad un DDE service", 3, 2},
    {"Debugging per asserzioni", 5, 2},
    {"Variabili di tipo identico non compatibili in assegnazione", 2, 2},
    {"Assegnare valori a più componenti TEdit", 3, 2},
    {"Testo 3D", 6, 1},
    {"Salvare le proprietà di una form in un blob e ricaricarle", 2, 1},
    {"Facile ricerca in un database", 4, 1},
    {"Floting Tool-Bar", 6, 1},
    {"Linee di diverso colore in DBControlGgid", 3, 1},
    {"Progress Bar nella Status Bar", 4, 1},
    {"Cambiare il cursore del mouse in un RichText Edit", 2, 1},
    {"ComboBox in una StringGrid", 4, 1},
    {"Avviare la propria applicazione all'avvio di Windows", 2, 1},
    {"Scrivere in maiuscolo il primo carattere in un TEdit", 2, 1},
    {"Bordo 3D per oggetti TLabel", 0, 0},
    {"Disegnare curve in Korvel", 5, 3},
    {"Apertura e chiusura del Lettore CD", 0, 0},
    {"Controlare se il drive \"A:\" è pronto", 0, 0},
    {"Visualizzare gli Hints nella Status Bar", 0, 0},
    {"Impostare la Data e l'Ora di sistema", 0, 0},
    {"Personalizzare il cursore del mouse", 4, 4},
    {"Individuare la fine di una selezione in un TRichEdit", 0, 0},
    {"Validazione nei componenti derivati da TCustomMaskEdit", 1, 2},
    {"Richiesta di conferma alla chiusura del programma", 0, 0},
    {"Stampare una bitmap", 0, 0},
    {"Simulazione della tastiera", 5, 5},
    {"Finestra full-screen", 0, 0},
    {"Lanciare il dialogo \"Trova file o cartelle...\"", 0, 0},
    {"Gestire il Registry di Windows", 0, 0},
    {"Lista dei fonts in TComboBox", 0, 0},
    {"Creazione del collegamento ad un file (short-cut)", 0, 0},
    {"Leggere/scrivere i valori di una TStringGrid da/su un file", 2, 4},
    {"Disabilitare i tasti Alt+Tab e Ctrl+Esc", 0, 0},
    {"Rilevare il controno di un'immagine (edge detection)", 0, 0},
    {"Convertire un intero in binario", 0, 0},
};
// clang-format on

static_assert(std::size(firstTips) == 50);

// Builds one line per tip, in table order. Row 31 becomes "31 - Disegnare curve in Korvel", five
// tabs, "Tratto da: Quaderno di Grafica" and the address in angle brackets; row 8, with source 0,
// stops after its title.
QString firstTipsText()
{
    QStringList lines;
    for (int i = 0; i < int(std::size(firstTips)); ++i) {
        const FirstTip& tip = firstTips[i];
        // Padded with a zero to two digits, 01 to 50, so that numbers of one digit take two places
        // too. The title is appended after arg() has run, so a percent sign in a title would stay
        // as it is. Titles hold accented letters as UTF-8 bytes, hence fromUtf8.
        QString line =
            QStringLiteral("%1 - ").arg(i + 1, 2, 10, QLatin1Char('0')) + QString::fromUtf8(tip.title);
        if (tip.source > 0) {
            // Source numbers start at 1 and array indexes at 0: source 3 is sources[2].
            const Source& source = sources[tip.source - 1];
            line += QString(tip.tabs, QLatin1Char('\t')) + QStringLiteral("Tratto da: ") +
                    QString::fromUtf8(source.name) + QStringLiteral(" <") +
                    QString::fromUtf8(source.address) + QLatin1Char('>');
        }
        lines << line;
    }
    // Joining puts line breaks only between the lines, 49 for 50 tips, so the memo gets no empty
    // last line.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TListaForm::TListaForm(MainWindowAccess& main)
    : InfoPanel(QStringLiteral("VedurAdozo"), QSize(569, 433), Area::PrimaryScreen, main)
{
    createComponents();
    createMemo();
    BitBtn1 = createOkButton(QRect(259, 368, 50, 40), QStringLiteral("OK"));
    // The memo was created first, so without this it would come before the button in the tab
    // order. Both widgets must exist by now.
    setTabOrder(BitBtn1, ui.Memo1);
}

void TListaForm::createComponents()
{
    Image1 = createImage(QPoint(116, 16));
    ui.Label8 = createBanner(QPoint(156, 16));
    ui.Label1 =
        panelLabel(Panel1, QRect(111, 80, 347, 36),
                   QString::fromUtf8("Vene quì riportata la lista dei 50 Tips distribuiti con la versione "
                                     "originale di VNK senza successivi aggiornamenti."),
                   pixelFont(comicSansMs, 13), lime, LabelWrap::Yes);
}

void TListaForm::createMemo()
{
    ui.Memo1 = new QPlainTextEdit(Panel1);
    ui.Memo1->setGeometry(22, 136, 525, 217);
    ui.Memo1->setAccessibleName(QStringLiteral("Lista dei Tips originali"));
    ui.Memo1->setFrameShape(QFrame::NoFrame);
    // Set before the tab stops below, which are measured in this font. With an average character 5
    // pixels wide the stops lie 40 apart: a title ending at 100 followed by two tabs puts its
    // credit at 160. Another font or size shifts the stops and the title widths, and with them the
    // tab counts that suit firstTips.
    ui.Memo1->setFont(pixelFont(msSansSerif, 12));
    QPalette palette = ui.Memo1->palette();
    palette.setColor(QPalette::Base, black);
    palette.setColor(QPalette::Text, silver);
    ui.Memo1->setPalette(palette);
    ui.Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A wrapped line would break the column of credits; long lines are reached with the horizontal
    // scroll bar instead.
    ui.Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A text view's tab stops are every eight average characters of its font.
    ui.Memo1->setTabStopDistance(8 * QFontMetrics(ui.Memo1->font()).averageCharWidth());
    // Tab moves the focus on, so the keyboard can leave the memo.
    ui.Memo1->setTabChangesFocus(true);
    ui.Memo1->setPlainText(firstTipsText());
    ui.Memo1->setReadOnly(true);
    // Must follow setReadOnly, which resets these flags to selection by mouse alone; this adds
    // selection by keyboard.
    ui.Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TListaForm::FormShow()
{
    shell::beep();
    disableMainWindow();
    // Puts the focus on the button even if it was last left in the memo.
    BitBtn1->setFocus();
    Timer1->start();
}

} // namespace ui::windows
