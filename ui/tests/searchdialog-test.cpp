// SPDX-License-Identifier: MIT

#include "collection.h"
#include "components/bevelpanel.h"
#include "components/fonts.h"
#include "components/memo.h"
#include "components/messages.h"
#include "components/resultlist.h"
#include "components/tiplist.h"
#include "dispatch/failures.h"
#include "offscreenscreens.h"
#include "tips/failure.h"
#include "tips/files.h"
#include "windows/Unit1.h"
#include "windows/Unit5.h"
#include "windows/tiprow.h"
#include "windowstest.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ui::components;
using namespace ui::windows;

using ui::test::frame;
using ui::test::parts;

namespace {

// Only titles 6 and 10 hold the word "stringhe", in two mixes of capitals; only the texts of tips 3 and 12
// hold "puntatore".
const QStringList titles = {
    QStringLiteral("01 - Come iniziare"),    QStringLiteral("02 - Variabili e tipi"),
    QStringLiteral("03 - I puntatori"),      QStringLiteral("04 - Cicli for"),
    QStringLiteral("05 - Funzioni"),         QStringLiteral("06 - Le stringhe in C"),
    QStringLiteral("07 - File di testo"),    QStringLiteral("08 - Strutture"),
    QStringLiteral("09 - Memoria dinamica"), QStringLiteral("10 - Confrontare StRinghe"),
    QStringLiteral("11 - Ordinamento"),      QStringLiteral("12 - Liste"),
};

std::string tipText(int n)
{
    // Every text contains "Tip", so a text search for "tip" finds all of them;
    // `failedSearchKeepsWhatItFound` uses that for a search that succeeds.
    std::string text = "Tip numero " + std::to_string(n) + "\r\nTesto del tip.\r\n";
    // Written with a capital P, while the tests search for "puntatore" and "PUNTATORE", so a match
    // shows that case is ignored.
    if (n == 3 || n == 12)
        text += "Come usare un Puntatore.\r\n";
    return text;
}

void writeCatalogue(int rows)
{
    // Takes the first `rows` titles, so `rows` must not exceed the 12 there are. With 0 the
    // catalogue is written empty, which is how a test empties the main window's list.
    QByteArray lines;
    for (int row = 0; row < rows; ++row)
        lines += titles[row].toUtf8() + "\r\n";
    ui::test::Collection::write("Lista.txt", lines);
}

} // namespace

// The main window and the search dialog are made once and shared by the tests. `init` gives each
// test run fresh files, a reloaded catalogue and an active dialog; `cleanup` undoes what a test
// may have left in the windows, for the dialog keeps its text and mode when hidden. The two
// placement tests make dialogs of their own, because they depend on whether a dialog was shown
// before. Failures the program reports are gathered in `m_failures`, which the tests compare.
class SearchDialogTest final : public ui::test::WindowsTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensCollapsedAndWidensAfterAnySearch();
    void staysOnTopWithoutMinimizing();
    void searchListsMatchesInTipOrderWithTheirCount_data();
    void searchListsMatchesInTipOrderWithTheirCount();
    void enterInTheSearchFieldSearches();
    void reopeningKeepsStringAndModeButEmptiesTheResults();
    void choosingAnEntryShowsItsTipInTheMainWindow();
    void failedSearchKeepsWhatItFound_data();
    void failedSearchKeepsWhatItFound();
    void searchShowsTheBusyCursorUntilItEnds_data();
    void searchShowsTheBusyCursorUntilItEnds();
    void choosingAnEntryAfterTheMainWindowChanged_data();
    void choosingAnEntryAfterTheMainWindowChanged();
    void tipNumberBecomesARowOnlyWhereAListHasOne_data();
    void tipNumberBecomesARowOnlyWhereAListHasOne();
    void keysInTheDialog_data();
    void keysInTheDialog();
    void searchFieldLeavesTheMainWindowsShortcutsAlone_data();
    void searchFieldLeavesTheMainWindowsShortcutsAlone();
    void firstShowingIsCentredOnTheActiveWindowsMonitor_data();
    void firstShowingIsCentredOnTheActiveWindowsMonitor();
    void laterShowingKeepsItsPlaceOnTheActiveWindowsMonitor_data();
    void laterShowingKeepsItsPlaceOnTheActiveWindowsMonitor();

private:
    QStringList entries() const;
    QRect inDialog(const QWidget* widget) const;
    bool partlyShown(const QWidget* widget) const;
    bool whollyShown(const QWidget* widget) const;
    void chooseEntry(int row) const;
    QWidget* component(const QString& name) const;
    void putMainWindowOn(int index) const;
    void search(const QString& text, bool bodies = false) const;
};

QStringList SearchDialogTest::entries() const
{
    QStringList rows;
    for (int row = 0; row < parts(TrovaForm)->FindBox->count(); ++row)
        rows << parts(TrovaForm)->FindBox->rowText(row);
    return rows;
}

/// Whether any of \a widget lies inside the dialog's client area, and whether all of it does.
QRect SearchDialogTest::inDialog(const QWidget* widget) const
{
    // A component can sit in a nested parent, so its own position is not enough; mapped to the
    // dialog, it can be compared with the dialog's `rect()`.
    return {widget->mapTo(TrovaForm, QPoint(0, 0)), widget->size()};
}
bool SearchDialogTest::partlyShown(const QWidget* widget) const
{
    // Touching the edge is not enough: in a dialog 325 wide, a component that starts at x = 325
    // shares no pixel with it and counts as hidden.
    return TrovaForm->rect().intersects(inDialog(widget));
}
bool SearchDialogTest::whollyShown(const QWidget* widget) const
{
    return TrovaForm->rect().contains(inDialog(widget));
}

// Chooses by a real mouse click instead of a call, so that the list's own handling of the click is
// tested too. An item view takes its mouse events on the viewport, and `visualRect` is in the
// viewport's coordinates. The row has to exist and be in sight, or the click lands elsewhere.
void SearchDialogTest::chooseEntry(int row) const
{
    ResultList* list = parts(TrovaForm)->FindBox;
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

QWidget* SearchDialogTest::component(const QString& name) const
{
    // The table in `keysInTheDialog_data` names components by text, which also makes it readable.
    // `at` throws for a name that is not listed here, so a new name in that table needs a line in
    // this map.
    const std::map<QString, QWidget*> components = {
        {QStringLiteral("Edit1"), parts(TrovaForm)->Edit1},
        {QStringLiteral("RadioButton1"), parts(TrovaForm)->RadioButton1},
        {QStringLiteral("BitBtn1"), parts(TrovaForm)->BitBtn1},
        {QStringLiteral("BitBtn2"), parts(TrovaForm)->BitBtn2},
    };
    return components.at(name);
}

/// Puts the main window on monitor \a index and makes it the active window, as it is when F2 is pressed.
void SearchDialogTest::putMainWindowOn(int index) const
{
    QVERIFY(index < QGuiApplication::screens().size());
    // A little inside the monitor's corner, so that the window clearly belongs to that monitor.
    VNKForm->move(QGuiApplication::screens().at(index)->geometry().topLeft() + QPoint(40, 40));
    VNKForm->activateWindow();
    // Activation arrives as an event, and the dialog's placement depends on the active window, so
    // going on earlier could place it by the wrong one.
    QVERIFY(QTest::qWaitForWindowActive(VNKForm));
    QCOMPARE(VNKForm->screen(), QGuiApplication::screens().at(index));
}

void SearchDialogTest::search(const QString& text, bool bodies) const
{
    // The text and the mode must be set before the click, which runs the search at once. When
    // `click()` returns, the results or the failure are there to compare. The default mode
    // searches titles, `bodies` the tips' texts.
    parts(TrovaForm)->Edit1->setText(text);
    (bodies ? parts(TrovaForm)->RadioButton2 : parts(TrovaForm)->RadioButton1)->setChecked(true);
    parts(TrovaForm)->BitBtn1->click();
}

void SearchDialogTest::initTestCase()
{
    WindowsTest::initTestCase();
    // The windows are made once, before any `_data` slot or `init` uses them.
    makeProgram();
}

void SearchDialogTest::init()
{
    WindowsTest::init();
    // Each run gets its own collection, so a tip file removed or a catalogue shortened by one test
    // does not reach the next.
    m_collection = std::make_unique<ui::test::Collection>();
    writeCatalogue(int(titles.size()));
    for (int n = 1; n <= titles.size(); ++n)
        ui::test::Collection::writeTip(n, QByteArray::fromStdString(tipText(n)));

    // Only shown if a test hid it, so its place on the monitors is otherwise kept.
    if (!VNKForm->isVisible())
        VNKForm->show();
    // The window still holds the rows it read before, so the catalogue just written has to be
    // loaded.
    parts(VNKForm)->ListBox1->loadCatalogue();
    TrovaForm->show();
    TrovaForm->raise();
    TrovaForm->activateWindow();
    // The key tests need a dialog that really has the focus, and activation is not immediate.
    QVERIFY(QTest::qWaitForWindowActive(TrovaForm));
    // Comes last, so that nothing reported while preparing is counted against the test.
    m_failures.clear();
}

void SearchDialogTest::cleanup()
{
    TrovaForm->hide();
    // One test leaves the main window disabled. It is enabled before being activated, so that it
    // can take input again.
    VNKForm->setEnabled(true);
    // The dialog is opened from the main window, as F2 does.
    VNKForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(VNKForm));
    // From here on, what a search leaves behind is undone: the dialog would keep the string and
    // the mode, a failed search leaves `BitBtn2` disabled, and one test limits the list to a
    // single entry.
    parts(TrovaForm)->Edit1->clear();
    parts(TrovaForm)->RadioButton1->setChecked(true);
    parts(TrovaForm)->BitBtn2->setEnabled(true);
    parts(TrovaForm)->FindBox->setCapacity(std::numeric_limits<int>::max());
    // Dropped at the end, when the windows have been put back and no test needs the files.
    m_collection.reset();
}

void SearchDialogTest::opensCollapsedAndWidensAfterAnySearch()
{
    const QList<QWidget*> inputSide{parts(TrovaForm)->Edit1, parts(TrovaForm)->GroupBox1,
                                    parts(TrovaForm)->BitBtn1, parts(TrovaForm)->BitBtn2};
    const QList<QWidget*> resultsColumn{parts(TrovaForm)->Label2, parts(TrovaForm)->Edit2,
                                        parts(TrovaForm)->FindBox};
    // Collapsed: the input side up to x = 305 shows, nothing of the results column.
    for (const QWidget* input : inputSide)
        QVERIFY(whollyShown(input));
    for (const QWidget* result : resultsColumn)
        QVERIFY(!partlyShown(result));

    // A search that finds nothing must widen the dialog as well, and shows the count 0 instead of
    // an empty field.
    search(QStringLiteral("nessun tip parla di questo"));
    for (const QWidget* widget : inputSide + resultsColumn)
        QVERIFY(whollyShown(widget));
    QCOMPARE(parts(TrovaForm)->Edit2->text(), QStringLiteral("0"));
}

void SearchDialogTest::staysOnTopWithoutMinimizing()
{
    // A caption and a close box only, above every other window.
    const Qt::WindowFlags flags = TrovaForm->windowFlags();
    // `testFlags` asks for all three flags at once, while the check below fails if even one of the
    // two others is set.
    QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Minimized by a window manager that draws a minimize box anyway, it comes back.
    TrovaForm->setWindowState(Qt::WindowMinimized);
    // The window may come back only after further events, so the condition is tried again until it
    // holds or time runs out.
    QTRY_VERIFY(!TrovaForm->isMinimized());
    QVERIFY(TrovaForm->isVisible());
}

void SearchDialogTest::searchListsMatchesInTipOrderWithTheirCount_data()
{
    QTest::addColumn<bool>("bodies");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    // An empty list, expected also for an empty search string: it must match nothing, though every
    // text contains the empty string.
    const QStringList none;
    // Tip 6 comes before tip 10, by number; sorted as text, "Tip #10" would come first. Title 10
    // has its own mix of capitals, so neither side's case may matter.
    QTest::addRow("title word in capitals")
        << false << QStringLiteral("STRINGHE")
        << QStringList{QStringLiteral("Tip #6"), QStringLiteral("Tip #10")};
    QTest::addRow("title without a match") << false << QStringLiteral("Pascal") << none;
    QTest::addRow("empty title search") << false << QString() << none;
    QTest::addRow("text word in capitals")
        << true << QStringLiteral("PUNTATORE")
        << QStringList{QStringLiteral("Tip #3"), QStringLiteral("Tip #12")};
    QTest::addRow("empty text search") << true << QString() << none;
}

void SearchDialogTest::searchListsMatchesInTipOrderWithTheirCount()
{
    QFETCH(bool, bodies);
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    // A row that none of the searches finds, so that a search which moved the main window's choice
    // would be noticed at the end.
    parts(VNKForm)->ListBox1->selectRow(1);
    search(text, bodies);

    QCOMPARE(entries(), found);
    QCOMPARE(parts(TrovaForm)->Edit2->text(), QString::number(found.size()));
    QVERIFY(parts(TrovaForm)->BitBtn2->isEnabled());
    QVERIFY(m_failures.empty());
    // Searching leaves the main window's choice alone.
    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), 1);
}

void SearchDialogTest::enterInTheSearchFieldSearches()
{
    // Typed key by key into the field, unlike in `search`, so that neither the button nor a direct
    // call is involved.
    QTest::keyClicks(parts(TrovaForm)->Edit1, QStringLiteral("stringhe"));
    QTest::keyClick(parts(TrovaForm)->Edit1, Qt::Key_Return);
    QCOMPARE(parts(TrovaForm)->Edit2->text(), QStringLiteral("2"));
    // The focus stays in the field, ready for the next string.
    QVERIFY(parts(TrovaForm)->Edit1->hasFocus());
}

void SearchDialogTest::reopeningKeepsStringAndModeButEmptiesTheResults()
{
    // A text search, so that the mode differs from the default and its being kept can be seen:
    // tips 3 and 12 match.
    search(QStringLiteral("puntatore"), true);
    QCOMPARE(parts(TrovaForm)->FindBox->count(), 2);
    const int expanded = TrovaForm->width();
    parts(TrovaForm)->BitBtn2->click();
    QVERIFY(!TrovaForm->isVisible());

    TrovaForm->show();
    QCOMPARE(parts(TrovaForm)->Edit1->text(), QStringLiteral("puntatore"));
    QVERIFY(parts(TrovaForm)->RadioButton2->isChecked());
    QCOMPARE(parts(TrovaForm)->FindBox->count(), 0);
    // An empty field, not "0": the count belongs to a search, and none has been made since
    // reopening.
    QCOMPARE(parts(TrovaForm)->Edit2->text(), QString());
    QVERIFY(TrovaForm->width() < expanded);
    QVERIFY(!partlyShown(parts(TrovaForm)->FindBox));
}

void SearchDialogTest::choosingAnEntryShowsItsTipInTheMainWindow()
{
    search(QStringLiteral("STRINGHE"));
    // The second entry is tip 10, whose row in the main window's list is 9, since rows count from
    // 0 and tips from 1.
    chooseEntry(1);

    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), 9);
    // A list can have a current row that is not selected, so both are compared.
    QCOMPARE(parts(VNKForm)->ListBox1->selectedRow(), 9);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), titles[9]);
    // The expected text goes through the same conversion as the shown one, for the file's line
    // ends are not what the memo gives back.
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), Memo::displayText(tipText(10)));
    // The main window comes to the front through events, so this is waited for. The dialog stays
    // open, ready for another choice.
    QTRY_COMPARE(QApplication::activeWindow(), VNKForm);
    QVERIFY(TrovaForm->isVisible());
    QVERIFY(m_failures.empty());
}

void SearchDialogTest::failedSearchKeepsWhatItFound_data()
{
    QTest::addColumn<bool>("searchedBefore");
    QTest::addColumn<bool>("bodies");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("missingTip");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("message");

    // Built by the library's own functions, so the test follows the path and the wording the
    // program uses.
    const QString missing4 = QString::fromStdString(tips::messages::cannotOpenFile(tips::tipPath(4)));
    const QString unableToInsert = QString::fromUtf8(tips::messages::unableToInsertLine);
    // Stands for a list without a limit, in the rows that do not test a full one.
    const int unlimited = std::numeric_limits<int>::max();
    // clang-format off
    QTest::addRow("tip file missing, first search") << false << true << QStringLiteral("puntatore") << 4 << unlimited
                                                    << QStringList{QStringLiteral("Tip #3")} << missing4;
    QTest::addRow("tip file missing, after a search") << true << true << QStringLiteral("puntatore") << 4 << unlimited
                                                      << QStringList{QStringLiteral("Tip #3")} << missing4;
    // Titles 6 and 10 match, but the list takes one entry: Tip #6 goes in and Tip #10 fails. A
    // `missingTip` of 0 means that no file is removed.
    QTest::addRow("result list full") << false << false << QStringLiteral("stringhe") << 0 << 1
                                      << QStringList{QStringLiteral("Tip #6")} << unableToInsert;
    // clang-format on
}

void SearchDialogTest::failedSearchKeepsWhatItFound()
{
    QFETCH(bool, searchedBefore);
    QFETCH(bool, bodies);
    QFETCH(QString, text);
    QFETCH(int, missingTip);
    QFETCH(int, capacity);
    QFETCH(QStringList, found);
    QFETCH(QString, message);

    // A successful search first, which widens the dialog and fills in a count. Both must be
    // handled by the failing search that follows.
    if (searchedBefore)
        search(QStringLiteral("tip"), true);
    // Read after the optional first search, so the check below covers both cases: a collapsed
    // dialog stays collapsed and a widened one stays wide.
    const int width = TrovaForm->width();
    if (missingTip > 0)
        QVERIFY(QFile::remove(QString::fromStdString(tips::tipPath(missingTip))));
    parts(TrovaForm)->FindBox->setCapacity(capacity);

    search(text, bodies);

    // One failure, reported once.
    QCOMPARE(m_failures.size(), 1);
    QCOMPARE(m_failures.front(), message);
    QCOMPARE(entries(), found);
    // The count is empty and not the number found so far; after an earlier search, its count of 12
    // must be gone too.
    QCOMPARE(parts(TrovaForm)->Edit2->text(), QString());
    QCOMPARE(TrovaForm->width(), width);
    // The button stays disabled when a search fails, which is why `cleanup` enables it again.
    QVERIFY(!parts(TrovaForm)->BitBtn2->isEnabled());
    // The close box still hides it.
    TrovaForm->close();
    QVERIFY(!TrovaForm->isVisible());
}

void SearchDialogTest::searchShowsTheBusyCursorUntilItEnds_data()
{
    QTest::addColumn<bool>("bodies");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("missingTip");
    QTest::addColumn<QString>("message");
    const QString missing4 = QString::fromStdString(tips::messages::cannotOpenFile(tips::tipPath(4)));
    // clang-format off
    QTest::addRow("text search") << true << QStringLiteral("puntatore") << 0 << QString();
    QTest::addRow("title search") << false << QStringLiteral("stringhe") << 0 << QString();
    QTest::addRow("text search failing after a match") << true << QStringLiteral("puntatore") << 4 << missing4;
    // clang-format on
}

void SearchDialogTest::searchShowsTheBusyCursorUntilItEnds()
{
    QFETCH(bool, bodies);
    QFETCH(QString, text);
    QFETCH(int, missingTip);
    QFETCH(QString, message);
    if (missingTip > 0)
        QVERIFY(QFile::remove(QString::fromStdString(tips::tipPath(missingTip))));
    const auto busy = [] {
        // Null when no override is set, so that has to be ruled out before the shape is read.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    };
    // Looked at as each match is listed, while the search runs; and as a failure is reported.
    QList<bool> busyWhileFinding, busyWhenReported;
    // The slot runs inside the insertion itself, while the search is still going on. `TrovaForm`
    // is given as the receiver so that the connection can be found and removed again below.
    QObject::connect(parts(TrovaForm)->FindBox->model(), &QAbstractItemModel::rowsInserted, TrovaForm,
                     [&] { busyWhileFinding << busy(); });
    const auto record = [this](std::string_view m) {
        m_failures << QString::fromUtf8(m.data(), qsizetype(m.size()));
    };
    // The message is recorded as usual, and the cursor is looked at in the same moment, when an
    // error box would open.
    ui::dispatch::setFailureSink([&](std::string_view m) {
        record(m);
        busyWhenReported << busy();
    });
    // Both functions refer to lists that live in this call, so they must be gone before it
    // returns, also when a failed comparison leaves early. The guard keeps a copy of `record`,
    // which holds only the test object and can therefore stay behind as the sink.
    const auto restore = qScopeGuard([this, record] {
        QObject::disconnect(parts(TrovaForm)->FindBox->model(), &QAbstractItemModel::rowsInserted, TrovaForm,
                            nullptr);
        ui::dispatch::setFailureSink(record);
    });

    search(text, bodies);

    // With no match listed the next comparison would hold between two empty lists and prove
    // nothing.
    QVERIFY(!busyWhileFinding.isEmpty());
    // Every look must have found the busy cursor: two matches give two times true.
    QCOMPARE(busyWhileFinding, QList<bool>(busyWhileFinding.size(), true));
    // Restored however the search ended: the error box shows the usual cursor.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(m_failures, message.isEmpty() ? QStringList() : QStringList{message});
    // One false for each failure reported, and an empty list when there was none.
    QCOMPARE(busyWhenReported, QList<bool>(m_failures.size(), false));
}

void SearchDialogTest::choosingAnEntryAfterTheMainWindowChanged_data()
{
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("shownTip");
    QTest::addColumn<QString>("message");

    // Before choosing, the main window shows tip 2; the entry chosen is tip 10's.
    QTest::addRow("tip no longer listed") << 7 << false << 3 << QString();
    // With no rows there is no current one either. The window keeps showing tip 2, and the failure
    // names the index -1.
    QTest::addRow("main list emptied") << 0 << false << 2 << QStringLiteral("List index out of bounds (-1)");
    // The tip is shown first and the failure comes after it, when the disabled window cannot take
    // the focus; so tip 10 is expected together with a message.
    QTest::addRow("main window disabled")
        << int(titles.size()) << true << 10 << QString::fromUtf8(messages::cannotFocus);
}

void SearchDialogTest::choosingAnEntryAfterTheMainWindowChanged()
{
    QFETCH(int, rowsAfter);
    QFETCH(bool, disabled);
    QFETCH(int, shownTip);
    QFETCH(QString, message);

    parts(VNKForm)->ListBox1->selectRow(1);
    VNKForm->showCurrentTip();
    // Done while all 12 titles are listed, so the result list holds an entry for tip 10 that the
    // catalogue may no longer have when it is chosen.
    search(QStringLiteral("stringhe"));
    if (rowsAfter != titles.size()) {
        writeCatalogue(rowsAfter);
        parts(VNKForm)->ListBox1->loadCatalogue();
        // Selected but not shown, since only `showCurrentTip` was used above to show a tip; that
        // tip 3 appears in the end is therefore the work of choosing the entry.
        parts(VNKForm)->ListBox1->selectRow(2);
    }
    VNKForm->setEnabled(!disabled);

    // The second entry, Tip #10.
    chooseEntry(1);

    QCOMPARE(parts(VNKForm)->Panel1->caption(), titles[shownTip - 1]);
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), Memo::displayText(tipText(shownTip)));
    if (message.isEmpty()) {
        QVERIFY(m_failures.empty());
    } else {
        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(m_failures.front(), message);
    }
}

void SearchDialogTest::tipNumberBecomesARowOnlyWhereAListHasOne_data()
{
    QTest::addColumn<qint64>("tip");
    QTest::addColumn<int>("row");

    // A 64-bit constant, so that adding 1 or 2 to it below does not overflow.
    constexpr qint64 maxInt = std::numeric_limits<int>::max();
    QTest::addRow("first") << qint64(1) << 0;
    // Rows are one less than tips, so tip 2147483648 has the row 2147483647, the largest an `int`
    // can hold.
    QTest::addRow("last a list can hold") << maxInt + 1 << int(maxInt);
    QTest::addRow("beyond any list") << maxInt + 2 << -1;
    // Cut down to 32 bits this number would be 5 and give row 4, a row that exists. The range has
    // to be checked before the number is made smaller.
    QTest::addRow("its low 32 bits a row") << (qint64(1) << 32) + 5 << -1;
    QTest::addRow("zero") << qint64(0) << -1;
    QTest::addRow("negative") << qint64(std::numeric_limits<int>::min()) << -1;
}

void SearchDialogTest::tipNumberBecomesARowOnlyWhereAListHasOne()
{
    QFETCH(qint64, tip);
    QFETCH(int, row);

    QCOMPARE(rowOfTip(tip), row);
    // The way back is defined only for a real row; -1 stands for no row at all.
    if (row >= 0)
        QCOMPARE(tipOfRow(row), tip);
}

void SearchDialogTest::keysInTheDialog_data()
{
    // The component is given by name and turned into a widget by `component`.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("annullaEnabled");
    QTest::addColumn<bool>("shownAfter");
    // Tells whether a search ran: the string searched for is "xyz", which no title holds, so a
    // search leaves "0" and no search leaves the field empty.
    QTest::addColumn<QString>("count");

    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    // clang-format off
    QTest::addRow("Esc does nothing") << QStringLiteral("Edit1") << int(Qt::Key_Escape) << none << true << true << QString();
    QTest::addRow("Alt+O searches") << QStringLiteral("Edit1") << int(Qt::Key_O) << alt << true << true << QStringLiteral("0");
    // On a component that takes no text, the underlined letter works without Alt. In `Edit1` the
    // same key would be typed.
    QTest::addRow("O alone on a radio button searches") << QStringLiteral("RadioButton1") << int(Qt::Key_O) << none << true << true << QStringLiteral("0");
    QTest::addRow("Alt+A closes") << QStringLiteral("Edit1") << int(Qt::Key_A) << alt << true << false << QString();
    QTest::addRow("A alone on a button closes") << QStringLiteral("BitBtn1") << int(Qt::Key_A) << none << true << false << QString();
    // A disabled button must not be reached through its letter either, so the dialog stays open.
    QTest::addRow("Alt+A with Annulla disabled") << QStringLiteral("Edit1") << int(Qt::Key_A) << alt << false << true << QString();
    QTest::addRow("Enter on Annulla closes") << QStringLiteral("BitBtn2") << int(Qt::Key_Return) << none << true << false << QString();
    // clang-format on
}

void SearchDialogTest::keysInTheDialog()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, annullaEnabled);
    QFETCH(bool, shownAfter);
    QFETCH(QString, count);

    // Set before the key is pressed, so that the last check can tell whether the key changed the
    // text.
    parts(TrovaForm)->Edit1->setText(QStringLiteral("xyz"));
    parts(TrovaForm)->BitBtn2->setEnabled(annullaEnabled);
    QWidget* target = component(focus);
    // The focus has to be on the target first, since what a letter does depends on the component
    // that has it.
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Closing and searching may follow the key only after more events, so both are waited for.
    QTRY_COMPARE(TrovaForm->isVisible(), shownAfter);
    QTRY_COMPARE(parts(TrovaForm)->Edit2->text(), count);
    // The key must not also end up in the field, as a typed letter would.
    QCOMPARE(parts(TrovaForm)->Edit1->text(), QStringLiteral("xyz"));
}

void SearchDialogTest::searchFieldLeavesTheMainWindowsShortcutsAlone_data()
{
    QTest::addColumn<QKeySequence>("shortcut");
    // Ctrl+A is the telling one here: a plain `QLineEdit` claims it for selecting its text, and
    // the main window would never see it.
    for (const char* keys : {"F1", "F2", "F3", "Ctrl+E", "Ctrl+A", "Ctrl+L", "Ctrl+I"})
        QTest::addRow("%s", keys) << QKeySequence(QString::fromLatin1(keys));
}

void SearchDialogTest::searchFieldLeavesTheMainWindowsShortcutsAlone()
{
    QFETCH(QKeySequence, shortcut);

    // A shortcut is tried only when the focus widget does not claim the key first.
    const QKeyCombination keys = shortcut[0];
    QKeyEvent override(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers());
    // Starts out refused, so if the event is accepted afterwards, the field did it.
    override.ignore();
    // Delivered at once and to the field alone, so the answer can be read on the next line without
    // any shortcut being carried out.
    QApplication::sendEvent(parts(TrovaForm)->Edit1, &override);
    QVERIFY(!override.isAccepted());
}

void SearchDialogTest::firstShowingIsCentredOnTheActiveWindowsMonitor_data()
{
    QTest::addColumn<int>("monitor");
    QTest::addColumn<QPoint>("expected");

    // The dialog's outer size is 325 x 154 here (the test monitors draw no frame).
    QTest::addRow("primary monitor") << 0 << QPoint((1280 - 325) / 2, (800 - 154) / 2);
    QTest::addRow("second monitor") << 1 << QPoint(1280 + (1024 - 325) / 2, (768 - 154) / 2);
}

void SearchDialogTest::firstShowingIsCentredOnTheActiveWindowsMonitor()
{
    QFETCH(int, monitor);
    QFETCH(QPoint, expected);

    // The main window has to be active before the dialog is shown, for its monitor decides the
    // place.
    putMainWindowOn(monitor);
    // A new dialog, because `TrovaForm` has been shown before and would follow the rule for later
    // showings.
    TTrovaForm dialog(*VNKForm);
    dialog.show();
    QCOMPARE(dialog.frameGeometry(), QRect(expected, QSize(325, 154)));
}

void SearchDialogTest::laterShowingKeepsItsPlaceOnTheActiveWindowsMonitor_data()
{
    QTest::addColumn<QPoint>("hiddenAt");
    QTest::addColumn<int>("monitor");
    QTest::addColumn<QPoint>("expected");

    // Hidden on the primary monitor, shown again from the main window on the given one.
    QTest::addRow("same monitor") << QPoint(100, 50) << 0 << QPoint(100, 50);
    // The distance from the monitor's corner is kept: 100 on the primary becomes 1280 + 100 on the
    // second.
    QTest::addRow("moves with the main window") << QPoint(100, 50) << 1 << QPoint(1380, 50);
    QTest::addRow("pulled back from the right and bottom edges")
        << QPoint(900, 700) << 1 << QPoint(1280 + 1024 - 325, 768 - 154);
}

void SearchDialogTest::laterShowingKeepsItsPlaceOnTheActiveWindowsMonitor()
{
    QFETCH(QPoint, hiddenAt);
    QFETCH(int, monitor);
    QFETCH(QPoint, expected);

    putMainWindowOn(0);
    // Made here so that its first showing, its move and its hiding are all known, and nothing
    // remains from another test.
    TTrovaForm dialog(*VNKForm);
    dialog.show();
    dialog.move(hiddenAt);
    // Hidden while the main window is still on the primary monitor. Only then is the main window
    // moved, so the dialog's old monitor and the new one can differ.
    dialog.hide();
    putMainWindowOn(monitor);
    dialog.show();
    QCOMPARE(dialog.frameGeometry().topLeft(), expected);
}

int main(int argc, char** argv)
{
    // Two monitors side by side, the primary 1280 x 800 and a smaller one to its right, without window
    // frames, so that the placement rules give round numbers.
    const auto monitors = useOffscreenScreens(R"([
        {"name": "primary", "x": 0, "y": 0, "width": 1280, "height": 800},
        {"name": "second", "x": 1280, "y": 0, "width": 1024, "height": 768}])");
    // Made after the monitors are set up, since it reads them when it starts, and destroyed before
    // `monitors`, which holds their temporary directory.
    QApplication app(argc, argv);
    SearchDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "searchdialog-test.moc"
