// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "accessibility.h"
#include "application.h"
#include "bevelpanel.h"
#include "dispatch.h"
#include "errorbox.h"
#include "forms.h"
#include "infopanel.h"
#include "memo.h"
#include "memotext.h"
#include "resultlist.h"
#include "splitter.h"
#include "tiplist.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

// clang-format off
/// The catalogue the tests read: titles with access-key markers, a tab and a letter outside ASCII
/// (Windows-1252), and what a screen reader should read for each, as the row draws it.
const std::vector<std::pair<QByteArray, QString>> titles = {
    {"01 - Leggere un file",        QStringLiteral("01 - Leggere un file")},
    {"02 - Cerca && sostituisci",   QStringLiteral("02 - Cerca & sostituisci")},
    {"03 - &Apri un file",          QStringLiteral("03 - Apri un file")},
    {"04 - Prima\tdopo",            QStringLiteral("04 - Prima\tdopo")},
    {"05 - Citt\xe0&Paese",         QString::fromUtf8("05 - CittàPaese")},
    {"06 - Finisce con &",          QStringLiteral("06 - Finisce con ")},
};
// clang-format on

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

/// Roles that group or decorate other components and have no name of their own to read.
bool isContainer(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Border:
    case QAccessible::Separator:
    case QAccessible::MenuBar:
    case QAccessible::ScrollBar:
        return true;
    default:
        return false;
    }
}

/// Every shown component below \a node that a screen reader would stop at but that has no name, by its
/// class and role; the scroll bars' own parts are left out, as Qt names them.
void collectNameless(QAccessibleInterface* node, QStringList& nameless)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        if (!isContainer(role) && child->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject* object = child->object();
            nameless << QStringLiteral("%1 (role %2)")
                            .arg(object ? QString::fromLatin1(object->metaObject()->className())
                                        : QStringLiteral("item"))
                            .arg(int(role));
        }
        if (role != QAccessible::ScrollBar)
            collectNameless(child, nameless);
    }
}

/// The names of everything below \a node, depth first.
void namesBelow(QAccessibleInterface* node, QStringList& names)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            names << child->text(QAccessible::Name);
            namesBelow(child, names);
        }
    }
}

} // namespace

class AccessibilityTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowsReadTheirTitles_data();
    void windowsReadTheirTitles();
    void componentsReadTheirNamesAndRoles_data();
    void componentsReadTheirNamesAndRoles();
    void everyShownComponentHasAName_data();
    void everyShownComponentHasAName();
    void catalogueRowsReadAsDrawn();
    void titlePanelReadsTheChosenTitle();
    void choosingARowThroughTheScreenReaderShowsItsTip();
    void searchResultsAreReadAndChosenThroughTheScreenReader();
    void panelLabelsReadTheirCaptions_data();
    void panelLabelsReadTheirCaptions();
    void linksArePressedThroughTheScreenReader_data();
    void linksArePressedThroughTheScreenReader();
    void errorBoxReadsItsMessage();
    void textViewReadsAsQtsPlainTextView();

private:
    QTemporaryDir m_collection;
    QString m_previousDir;
    std::vector<QUrl> m_opened;
    QStringList m_failures;
};

void AccessibilityTest::initTestCase()
{
    QVERIFY(m_collection.isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_collection.path());
    QVERIFY(QDir().mkdir(QStringLiteral("Dati")));
    QFile list(QStringLiteral("Lista.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        list.write(titles[i].first + "\r\n");
        QFile tip(QStringLiteral("Dati/VNK%1.vnk").arg(i + 1));
        QVERIFY(tip.open(QIODevice::WriteOnly));
        tip.write("Testo del tip " + QByteArray::number(qulonglong(i + 1)));
    }
    list.close();

    ui::setUpApplication(*qApp);
    desktop::setBeep([] {});
    desktop::setUrlOpener([this](const QUrl& url) { m_opened.push_back(url); });
    ui::setFailureSink(
        [this](std::string_view m) { m_failures << QString::fromUtf8(m.data(), qsizetype(m.size())); });

    // The five windows as at start-up; the main window shown, and with it the catalogue.
    ui::createForms();
    ui::showMainWindow(*VNKForm, ui::ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(VNKForm));
    QCOMPARE(VNKForm->ListBox1->count(), int(titles.size()));
}

void AccessibilityTest::init()
{
    m_opened.clear();
    m_failures.clear();
}

void AccessibilityTest::cleanup()
{
    for (QWidget* window : {static_cast<QWidget*>(TrovaForm), static_cast<QWidget*>(AggiorForm),
                            static_cast<QWidget*>(InfoForm), static_cast<QWidget*>(ListaForm)})
        window->close();
    QCOMPARE(m_failures, QStringList());
}

void AccessibilityTest::cleanupTestCase()
{
    ui::destroyForms();
    ui::setFailureSink({});
    desktop::setUrlOpener({});
    QDir::setCurrent(m_previousDir);
}

void AccessibilityTest::windowsReadTheirTitles_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addRow("main window") << static_cast<QWidget*>(VNKForm) << int(QAccessible::Window)
                                 << QStringLiteral("Varnok");
    QTest::addRow("search dialog") << static_cast<QWidget*>(TrovaForm) << int(QAccessible::Dialog)
                                   << QStringLiteral("VNK - Trova Tip");
    QTest::addRow("updates panel") << static_cast<QWidget*>(AggiorForm) << int(QAccessible::Dialog)
                                   << QStringLiteral("Aggiornamenti");
    QTest::addRow("author panel") << static_cast<QWidget*>(InfoForm) << int(QAccessible::Dialog)
                                  << QStringLiteral("Informazioni");
    QTest::addRow("first-release tips panel")
        << static_cast<QWidget*>(ListaForm) << int(QAccessible::Dialog) << QStringLiteral("VedurAdozo");
}

void AccessibilityTest::windowsReadTheirTitles()
{
    QFETCH(QWidget*, window);
    QFETCH(int, role);
    QFETCH(QString, name);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface* iface = accessible(window);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void AccessibilityTest::componentsReadTheirNamesAndRoles_data()
{
    QTest::addColumn<QWidget*>("component");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const auto add = [](const char* tag, QWidget* component, QAccessible::Role role, const QString& name) {
        QTest::addRow("%s", tag) << component << int(role) << name;
    };
    const TVNKForm& m = *VNKForm;
    add("main: catalogue list", m.ListBox1, QAccessible::List, QStringLiteral("Elenco dei Tips"));
    add("main: text view", m.Memo1, QAccessible::EditableText, QStringLiteral("Testo del Tip"));
    add("main: title panel before a choice", m.Panel1, QAccessible::StaticText,
        QStringLiteral("Titolo del Tip"));
    add("main: panel around the list and text", m.Panel2, QAccessible::Pane, QString());
    add("main: splitter", m.Splitter1, QAccessible::Splitter, QStringLiteral("Divisore"));

    for (InfoPanel* panel : {static_cast<InfoPanel*>(AggiorForm), static_cast<InfoPanel*>(InfoForm),
                             static_cast<InfoPanel*>(ListaForm)}) {
        const QByteArray title = panel->windowTitle().toUtf8();
        QTest::addRow("%s: black panel", title.constData())
            << static_cast<QWidget*>(panel->Panel1) << int(QAccessible::Pane) << QString();
        QTest::addRow("%s: icon", title.constData())
            << static_cast<QWidget*>(panel->Image1) << int(QAccessible::Graphic)
            << QStringLiteral("Icona di Varnok");
        QTest::addRow("%s: blinking banner", title.constData())
            << static_cast<QWidget*>(panel->banner()) << int(QAccessible::StaticText)
            << QStringLiteral("VNK ~ Varnok");
        QTest::addRow("%s: OK", title.constData())
            << static_cast<QWidget*>(panel->BitBtn1) << int(QAccessible::Button) << QStringLiteral("OK");
    }
    const TInfoForm& i = *InfoForm;
    add("author: disclaimer scroll box", i.ScrollBox1, QAccessible::Client,
        QString::fromUtf8("Esclusione di responsabilità"));
    add("author: hidden copy field", i.Edit1, QAccessible::EditableText,
        QStringLiteral("Indirizzi da copiare"));
    add("author: bevel line", i.Bevel1, QAccessible::Separator, QString());
    add("author: copy button", i.BitBtn2, QAccessible::Button, QStringLiteral("Copia indirizzi"));
    add("first-release tips: list", ListaForm->Memo1, QAccessible::EditableText,
        QStringLiteral("Lista dei Tips originali"));

    const TTrovaForm& t = *TrovaForm;
    add("search: label", t.Label1, QAccessible::StaticText, QStringLiteral("Stringa da cercare:"));
    add("search: string, named by its label", t.Edit1, QAccessible::EditableText,
        QStringLiteral("Stringa da cercare:"));
    add("search: group", t.GroupBox1, QAccessible::Grouping, QStringLiteral(" Ricerca in "));
    add("search: title mode", t.RadioButton1, QAccessible::RadioButton, QStringLiteral("Titolo dei Tips"));
    add("search: body mode", t.RadioButton2, QAccessible::RadioButton, QStringLiteral("Corpo dei Tips"));
    add("search: search button", t.BitBtn1, QAccessible::Button, QStringLiteral("Trova"));
    add("search: cancel button", t.BitBtn2, QAccessible::Button, QStringLiteral("Annulla"));
    add("search: count label", t.Label2, QAccessible::StaticText, QStringLiteral("Corrispondenze:"));
    add("search: match count", t.Edit2, QAccessible::EditableText, QStringLiteral("Corrispondenze"));
    add("search: result list", t.FindBox, QAccessible::List, QStringLiteral("Risultati"));
}

void AccessibilityTest::componentsReadTheirNamesAndRoles()
{
    QFETCH(QWidget*, component);
    QFETCH(int, role);
    QFETCH(QString, name);
    QAccessibleInterface* iface = accessible(component);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void AccessibilityTest::everyShownComponentHasAName_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addRow("main window") << static_cast<QWidget*>(VNKForm);
    QTest::addRow("search dialog") << static_cast<QWidget*>(TrovaForm);
    QTest::addRow("updates panel") << static_cast<QWidget*>(AggiorForm);
    QTest::addRow("author panel") << static_cast<QWidget*>(InfoForm);
    QTest::addRow("first-release tips panel") << static_cast<QWidget*>(ListaForm);
}

void AccessibilityTest::everyShownComponentHasAName()
{
    QFETCH(QWidget*, window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList nameless;
    collectNameless(accessible(window), nameless);
    QCOMPARE(nameless, QStringList());
}

void AccessibilityTest::catalogueRowsReadAsDrawn()
{
    QAccessibleTableInterface* table = accessible(VNKForm->ListBox1)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), int(titles.size()));
    for (int row = 0; row < int(titles.size()); ++row) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::ListItem);
        QCOMPARE(cell->text(QAccessible::Name), titles[std::size_t(row)].second);
    }
}

void AccessibilityTest::titlePanelReadsTheChosenTitle()
{
    TipList* list = VNKForm->ListBox1;
    const QRect row = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());

    QAccessibleInterface* panel = accessible(VNKForm->Panel1);
    QCOMPARE(panel->role(), QAccessible::StaticText);
    QCOMPARE(panel->text(QAccessible::Name), titles[1].second);
    QCOMPARE(panel->text(QAccessible::Description), QStringLiteral("Titolo del Tip"));
}

void AccessibilityTest::choosingARowThroughTheScreenReaderShowsItsTip()
{
    QAccessibleTableInterface* table = accessible(VNKForm->ListBox1)->tableInterface();
    for (const int row : {4, 2}) {
        QVERIFY(table->selectRow(row));
        QCOMPARE(VNKForm->ListBox1->currentRow(), row);
        QCOMPARE(VNKForm->ListBox1->selectedRow(), row);
        QCOMPARE(accessible(VNKForm->Panel1)->text(QAccessible::Name), titles[std::size_t(row)].second);
        QCOMPARE(VNKForm->Memo1->toPlainText(), QStringLiteral("Testo del tip %1").arg(row + 1));
    }
}

void AccessibilityTest::searchResultsAreReadAndChosenThroughTheScreenReader()
{
    VNKForm->ListBox1->selectRow(4);
    VNKForm->showCurrentTip();
    TrovaForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(TrovaForm));
    TrovaForm->Edit1->setText(QStringLiteral("FILE"));
    TrovaForm->BitBtn1Click();
    QCOMPARE(accessible(TrovaForm->Edit2)->text(QAccessible::Value), QStringLiteral("2"));
    QAccessibleTableInterface* table = accessible(TrovaForm->FindBox)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Tip #1"));
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Tip #3"));

    QVERIFY(table->selectRow(1));
    QCOMPARE(VNKForm->ListBox1->currentRow(), 2);
    QCOMPARE(accessible(VNKForm->Panel1)->text(QAccessible::Name), titles[2].second);
    QCOMPARE(VNKForm->Memo1->toPlainText(), QStringLiteral("Testo del tip 3"));
}

void AccessibilityTest::panelLabelsReadTheirCaptions_data()
{
    QTest::addColumn<InfoPanel*>("panel");
    QTest::addRow("updates") << static_cast<InfoPanel*>(AggiorForm);
    QTest::addRow("author") << static_cast<InfoPanel*>(InfoForm);
    QTest::addRow("first-release tips") << static_cast<InfoPanel*>(ListaForm);
}

void AccessibilityTest::panelLabelsReadTheirCaptions()
{
    QFETCH(InfoPanel*, panel);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    QVERIFY(labels.size() >= 3);
    for (QLabel* label : labels) {
        if (label == panel->Image1)
            continue;
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(accessible(label)->text(QAccessible::Name), label->text());
    }
    // The banner is read the same while it blinks black on black.
    panel->Timer1Timer();
    QCOMPARE(accessible(panel->banner())->text(QAccessible::Name), QStringLiteral("VNK ~ Varnok"));
}

void AccessibilityTest::linksArePressedThroughTheScreenReader_data()
{
    QTest::addColumn<ClickLabel*>("link");
    QTest::addColumn<QUrl>("opened");
    QTest::addColumn<QString>("description");
    QTest::addRow("e-mail") << InfoForm->Label5 << QUrl(QStringLiteral("mailto:") + author::email())
                            << QStringLiteral("Apri il programma di Posta\na questo indirizzo");
    QTest::addRow("web") << InfoForm->Label6 << QUrl(author::url())
                         << QStringLiteral("Apri il Browser\na questo indirizzo");
}

void AccessibilityTest::linksArePressedThroughTheScreenReader()
{
    QFETCH(ClickLabel*, link);
    QFETCH(QUrl, opened);
    QFETCH(QString, description);
    InfoForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(InfoForm));
    QAccessibleInterface* iface = accessible(link);
    QCOMPARE(iface->role(), QAccessible::Link);
    QVERIFY(iface->state().linked);
    QCOMPARE(iface->text(QAccessible::Name), link->text());
    QCOMPARE(iface->text(QAccessible::Description), description);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_opened, std::vector<QUrl>{opened});
}

void AccessibilityTest::errorBoxReadsItsMessage()
{
    ErrorBox box(ErrorBox::textFor("Cannot open file Dati/VNK7.vnk"));
    QAccessibleInterface* iface = accessible(&box);
    QCOMPARE(iface->role(), QAccessible::AlertMessage);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Varnok"));
    QStringList texts;
    namesBelow(iface, texts);
    QVERIFY2(texts.contains(QStringLiteral("Cannot open file Dati/VNK7.vnk.")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("OK")), qPrintable(texts.join(u'|')));
}

void AccessibilityTest::textViewReadsAsQtsPlainTextView()
{
    // The text interface gives what it gives for Qt's plain text view with the same text: text by
    // characters, words and lines around every offset, the caret and the selection, set and read.
    const QString text = QStringLiteral("Uno due, tre.\n\n  quattro\tcinque\u00e8 sei\nsette");
    Memo* memo = VNKForm->Memo1;
    memo->loadText(text.toUtf8().toStdString());
    QPlainTextEdit plain;
    plain.setReadOnly(true);
    plain.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    plain.setPlainText(text);
    QAccessibleInterface* ours = accessible(memo);
    QAccessibleInterface* qts = accessible(&plain);
    QAccessibleTextInterface* ourText = ours->textInterface();
    QAccessibleTextInterface* qtText = qts->textInterface();
    QVERIFY(ourText && qtText);
    QCOMPARE(ours->text(QAccessible::Value), qts->text(QAccessible::Value));
    QCOMPARE(ours->state().readOnly, qts->state().readOnly);
    QCOMPARE(ours->state().multiLine, qts->state().multiLine);
    QCOMPARE(ours->state().selectableText, qts->state().selectableText);
    QCOMPARE(ourText->characterCount(), qtText->characterCount());
    QCOMPARE(ourText->text(3, 17), qtText->text(3, 17));

    using Read = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const std::pair<const char*, Read> reads[] = {{"at", &QAccessibleTextInterface::textAtOffset},
                                                  {"before", &QAccessibleTextInterface::textBeforeOffset},
                                                  {"after", &QAccessibleTextInterface::textAfterOffset}};
    for (const QAccessible::TextBoundaryType boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
        for (const auto& [name, read] : reads) {
            for (int offset = 0; offset <= int(text.size()); ++offset) {
                int ourStart = -2, ourEnd = -2, qtStart = -2, qtEnd = -2;
                const QString got = (ourText->*read)(offset, boundary, &ourStart, &ourEnd);
                const QString expected = (qtText->*read)(offset, boundary, &qtStart, &qtEnd);
                QVERIFY2(got == expected && ourStart == qtStart && ourEnd == qtEnd,
                         qPrintable(QStringLiteral("%1 %2, boundary %3: \"%4\" %5-%6, Qt \"%7\" %8-%9")
                                        .arg(QLatin1String(name))
                                        .arg(offset)
                                        .arg(int(boundary))
                                        .arg(got)
                                        .arg(ourStart)
                                        .arg(ourEnd)
                                        .arg(expected)
                                        .arg(qtStart)
                                        .arg(qtEnd)));
            }
        }
    }

    for (QAccessibleTextInterface* iface : {ourText, qtText}) {
        iface->setCursorPosition(5);
        QCOMPARE(iface->cursorPosition(), 5);
        QCOMPARE(iface->selectionCount(), 0);
        iface->setSelection(0, 4, 12);
        int start = 0, end = 0;
        iface->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(4, 12));
        QCOMPARE(iface->selectionCount(), 1);
        iface->removeSelection(0);
        QCOMPARE(iface->selectionCount(), 0);
    }
    QCOMPARE(memo->textCursor().hasSelection(), false);

    // Where each character is drawn, and back.
    for (int offset = 0; offset < int(text.size()); ++offset) {
        const QRect rect = ourText->characterRect(offset);
        QVERIFY(rect.isValid());
        QCOMPARE(ourText->offsetAtPoint(rect.topLeft() + QPoint(1, 1)), offset);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility-test.moc"
