// SPDX-License-Identifier: MIT

#include "components/alignlayout.h"
#include "components/bevelpanel.h"
#include "components/fonts.h"
#include "components/memo.h"
#include "components/resultlist.h"
#include "components/splitter.h"
#include "components/tiplist.h"
#include "dispatch/dispatch.h"
#include "failure.h"
#include "shell/appicon.h"
#include "shell/errorbox.h"
#include "tips/failure.h"
#include "tips/search.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ui::components;

using namespace std::string_literals;

namespace {

/// The first and last column of \a area in \a image holding a pixel of another colour than \a background.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area, QRgb background)
{
    // Both ends stay at -1 for an area without ink, so a caller can tell a blank picture from one
    // with ink in column 0.
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) != background) {
                // Columns are visited from left to right, so the first hit fixes first, and each
                // later one moves last.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

// Turns literal bytes into the catalogue a TipList takes, one title a line; the tests end their
// lines with CR LF.
tips::Catalogue catalogueOf(std::string bytes)
{
    return tips::Catalogue::fromBytes(std::move(bytes));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first supplies the rows for
// the test of the same name, which then runs once a row. The widgets are local to each test, but
// the clipboard and the dispatch sink and reporter are shared by the whole process, so a test that
// sets a sink or reporter has to take it away again.
class ComponentsTest final : public QObject {
    Q_OBJECT

private slots:
    void errorBoxAddsFullStopAfterLetters_data();
    void errorBoxAddsFullStopAfterLetters();
    void errorBoxLooksAsDesigned();
    void errorBoxComesBackWhenMinimized();
    void errorBoxCopiesItselfOnCtrlC();
    void errorBoxKeepsEnabledStatesTimersAndActiveWindow();
    void dispatchReportsWhatAHandlerThrows_data();
    void dispatchReportsWhatAHandlerThrows();
    void failureWhileReportingGoesToStandardError_data();
    void failureWhileReportingGoesToStandardError();
    void failureGoesToTheInstalledReporterUnlessASinkTakesIt();
    void menuItemsAndSignalsReachTheirHandlersUnderTheCatch_data();
    void menuItemsAndSignalsReachTheirHandlersUnderTheCatch();

    void memoShowsBytesAsTheLineRuleSays_data();
    void memoShowsBytesAsTheLineRuleSays();
    void memoIgnoresTheSameBytesButReplacesOthers();
    void memoCopiesPlainTextAsShown();

    void listStartsWithFirstRowCurrentAndNothingSelected();
    void listSelectsFromCodeSilentlyAndNotTheCurrentRow();
    void listNavigationKeySelectsItsTargetWithNothingSelected_data();
    void listNavigationKeySelectsItsTargetWithNothingSelected();
    void listClickSelectsEvenWithCtrl();
    void listRowsAreUniformAndNeverScrollSideways();
    void listDrawsAmpersandAsAccessKeyMarker();

    void splitterKeepsTheListWithinLimits_data();
    void splitterKeepsTheListWithinLimits();
    void splitterDrawsAnInvertedCheckerboardWhileDragging();

    void titlePanelCentresItsCaptionWithTabsExpanded_data();
    void titlePanelCentresItsCaptionWithTabsExpanded();

    void resultEntryIsTipHashAndTheNumber_data();
    void resultEntryIsTipHashAndTheNumber();

    void iconIsTheResourceImage();
};

// --- Error box and dispatch -------------------------------------------------------------------------

void ComponentsTest::errorBoxAddsFullStopAfterLetters_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::addRow("path ending in a letter") << QByteArray("Cannot open file Lista.txt") << QStringLiteral("Cannot open file Lista.txt.");
    // The rows pin the rule to the last character's code: one above the full stop (0x2E) gets a
    // stop added, the others do not. The parenthesis is 0x29, so the text stays as it is.
    QTest::addRow("closing parenthesis") << QByteArray("List index out of bounds (-1)") << QStringLiteral("List index out of bounds (-1)");
    QTest::addRow("digit") << QByteArray("Cannot open file Dati/VNK7") << QStringLiteral("Cannot open file Dati/VNK7.");
    // The slash is 0x2F, the first code above the full stop; with the hyphen (0x2D) two rows on,
    // it fixes the boundary from both sides.
    QTest::addRow("slash, just above the full stop") << QByteArray("a/") << QStringLiteral("a/.");
    QTest::addRow("full stop itself") << QByteArray("Done.") << QStringLiteral("Done.");
    QTest::addRow("hyphen, just below") << QByteArray("a-") << QStringLiteral("a-");
    QTest::addRow("space") << QByteArray("a ") << QStringLiteral("a ");
    // The opening quote plays no part: the last character is the "e" of "value", so a stop is
    // added.
    QTest::addRow("quote") << QByteArray("'x' is not a valid integer value") << QStringLiteral("'x' is not a valid integer value.");
    // The message arrives as UTF-8 bytes, where C3 A8 is one letter. It counts as a character
    // above the full stop, and the stop goes after the whole letter.
    QTest::addRow("accented letter") << QByteArray("perch\xc3\xa8") << QStringLiteral("perch\u00e8.");
    // With no last character to look at, the text stays empty and does not become a lone full
    // stop.
    QTest::addRow("empty") << QByteArray() << QString();
    // clang-format on
}

void ComponentsTest::errorBoxAddsFullStopAfterLetters()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    // The length is passed along with the pointer, so the view covers exactly the bytes of the
    // row, and the empty row gives an empty view.
    QCOMPARE(ui::shell::ErrorBox::textFor(std::string_view(message.constData(), std::size_t(message.size()))),
             shown);
}

void ComponentsTest::errorBoxLooksAsDesigned()
{
    // The tags are there to be seen: as rich text they would vanish and the message would turn
    // bold.
    ui::shell::ErrorBox box(QStringLiteral("<b>Cannot open file Lista.txt.</b>"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Varnok"));
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.buttons().size(), 1);
    QCOMPARE(box.standardButtons(), QMessageBox::Ok);
    // A message is shown as it is, even when it looks like markup.
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    // A caption and a close box only, above every other window, the stay-on-top search dialog too.
    const Qt::WindowFlags flags = box.windowFlags();
    // testFlags wants all three hints at once, whereas the next check fails if even one of the two
    // unwanted buttons is there.
    QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
}

void ComponentsTest::errorBoxComesBackWhenMinimized()
{
    ui::shell::ErrorBox box(QStringLiteral("Cannot open file Dati/VNK7.vnk."));
    box.QMessageBox::show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setWindowState(Qt::WindowMinimized);
    // The window may be restored some events later, so the state is polled while events are
    // processed, not read once.
    QTRY_VERIFY(!box.isMinimized());
    QVERIFY(box.isVisible());
}

void ComponentsTest::errorBoxCopiesItselfOnCtrlC()
{
    ui::shell::ErrorBox box(QStringLiteral("Cannot open file Dati/VNK7.vnk."));
    box.QMessageBox::show(); // the box's own show() is the static one that waits for OK
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Emptied first, so that text left by an earlier copy cannot satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    const QString rule = QStringLiteral("---------------------------\n");
    // The expected text is the caption, the message and the button, each between rules. The three
    // spaces after OK and the line break after the last rule belong to it.
    QCOMPARE(QGuiApplication::clipboard()->text(), rule + QStringLiteral("Varnok\n") + rule +
                                                       QStringLiteral("Cannot open file Dati/VNK7.vnk.\n") +
                                                       rule + QStringLiteral("OK   \n") + rule);
    // Copying must not dismiss the box.
    QVERIFY(box.isVisible());
}

void ComponentsTest::errorBoxKeepsEnabledStatesTimersAndActiveWindow()
{
    QWidget active;
    QWidget disabled;
    active.setWindowTitle(QStringLiteral("active"));
    disabled.setWindowTitle(QStringLiteral("disabled"));
    disabled.show();
    // Disabled before the box comes up: a box that disables the other windows and then enables
    // them all again would be caught by the check at the end.
    disabled.setEnabled(false);
    active.show();
    active.activateWindow();
    // Activation is up to the window system and comes later, so the test waits; otherwise there
    // would be no active window for the box to give back.
    QVERIFY(QTest::qWaitForWindowActive(&active));

    int ticks = 0;
    bool modalWhileUp = false;
    QTimer ticker;
    ticker.setInterval(1);
    // report() does not return until the box is closed, so the box has to be closed from within.
    // This handler runs in the event loop that the box keeps going, and accepts it at the first
    // tick, from the third on, that finds it as the active modal widget. Were timers held up
    // meanwhile, the test would hang here.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        ++ticks;
        auto* box = qobject_cast<ui::shell::ErrorBox*>(QApplication::activeModalWidget());
        if (!box || ticks < 3)
            return;
        // Read before accept(), which ends the box's modal state.
        modalWhileUp = QGuiApplication::modalWindow() == box->windowHandle();
        box->accept();
    });
    ticker.start();
    ui::shell::ErrorBox::report("Cannot open file Lista.txt");
    ticker.stop();

    QVERIFY2(ticks >= 3, "timers tick while the box is up");
    QVERIFY(modalWhileUp);
    QVERIFY(active.isEnabled());
    QVERIFY(!disabled.isEnabled());
    // The window that was active before must become active again by itself; the test does not
    // activate it a second time.
    QVERIFY(QTest::qWaitForWindowActive(&active));
}

void ComponentsTest::dispatchReportsWhatAHandlerThrows_data()
{
    // 0 throws a Failure, 1 bad_alloc, 3 an int. 2 matches no branch in the handler, so it runs to
    // its end.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reported");
    QTest::addRow("failure") << 0 << QStringLiteral("Cannot open file Lista.txt");
    QTest::addRow("out of memory") << 1 << QStringLiteral("Out of memory");
    QTest::addRow("something of unknown type") << 3 << QStringLiteral("Unknown error");
    QTest::addRow("nothing thrown") << 2 << QString();
}

void ComponentsTest::dispatchReportsWhatAHandlerThrows()
{
    QFETCH(int, kind);
    QFETCH(QString, reported);
    QStringList messages;
    // The sink writes to a local list by reference, so it must be taken away before the test
    // returns.
    ui::dispatch::setFailureSink(
        [&](std::string_view m) { messages << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    bool stepBefore = false;
    bool stepAfter = false;
    ui::dispatch::guarded([&] {
        stepBefore = true;
        if (kind == 0)
            throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt"));
        if (kind == 1)
            throw std::bad_alloc();
        if (kind == 3)
            throw 42;
        stepAfter = true;
    });
    // Taken away before the first check, because a failing QVERIFY or QCOMPARE returns from the
    // function at once.
    ui::dispatch::setFailureSink({});
    QVERIFY(stepBefore);
    // An exception must skip the rest of the handler, so stepAfter is true just for the row that
    // expects no report.
    QCOMPARE(stepAfter, reported.isEmpty());
    QCOMPARE(messages, reported.isEmpty() ? QStringList() : QStringList{reported});
}

void ComponentsTest::failureWhileReportingGoesToStandardError_data()
{
    // The numbering is this test's own: here 2 is the int of unknown type, not the case where
    // nothing is thrown.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("warning");
    // The warning carries both failures: in quotes the one that should have been shown, then the
    // reason why showing it failed.
    QTest::addRow("standard exception")
        << 0
        << QStringLiteral("Varnok: could not show the failure \"Cannot open file Lista.txt\": no display");
    QTest::addRow("out of memory")
        << 1
        << QStringLiteral("Varnok: could not show the failure \"Cannot open file Lista.txt\": Out of memory");
    QTest::addRow("unknown type")
        << 2
        << QStringLiteral("Varnok: could not show the failure \"Cannot open file Lista.txt\": Unknown error");
}

void ComponentsTest::failureWhileReportingGoesToStandardError()
{
    QFETCH(int, kind);
    QFETCH(QString, warning);
    // The sink itself throws here, while guarded() is reporting the handler's failure. This second
    // exception must end in a warning and not leave guarded().
    ui::dispatch::setFailureSink([&](std::string_view) {
        if (kind == 0)
            throw std::runtime_error("no display");
        if (kind == 1)
            throw std::bad_alloc();
        throw 42;
    });
    const auto restore = qScopeGuard([] { ui::dispatch::setFailureSink({}); });
    // Has to come before the call that warns. Qt Test also fails the test if the announced message
    // does not arrive, so this line is the actual check.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    ui::dispatch::guarded([] { throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt")); });
}

void ComponentsTest::failureGoesToTheInstalledReporterUnlessASinkTakesIt()
{
    QStringList reported, sunk;
    const auto failing = [] { throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt")); };
    // Both functions capture the lists above by reference. The guard is declared after the lists,
    // so it is destroyed first and clears the functions while the lists still exist, also when a
    // check returns early.
    const auto restore = qScopeGuard([] {
        ui::dispatch::setFailureSink({});
        ui::dispatch::setFailureReporter({});
    });
    // No reporter yet, as for a control used alone: the message is not lost.
    QTest::ignoreMessage(QtWarningMsg, "Varnok: Cannot open file Lista.txt");
    ui::dispatch::guarded(failing);

    ui::dispatch::setFailureReporter(
        [&](std::string_view m) { reported << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    ui::dispatch::guarded(failing);
    // From here the sink takes the failure and the reporter hears nothing of it; once the sink is
    // cleared, the reporter gets the next one. Of the four failing calls one goes to the warning,
    // two to the reporter and one to the sink.
    ui::dispatch::setFailureSink(
        [&](std::string_view m) { sunk << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    ui::dispatch::guarded(failing);
    ui::dispatch::setFailureSink({});
    ui::dispatch::guarded(failing);
    QCOMPARE(reported, QStringList(2, QStringLiteral("Cannot open file Lista.txt")));
    QCOMPARE(sunk, QStringList{QStringLiteral("Cannot open file Lista.txt")});
}

namespace {
/// A window with one handler that throws when told to.
class HandlerOwner final : public QWidget {
public:
    // An ordinary member function, not a slot: it is passed on as a member pointer, so the class
    // needs no Q_OBJECT.
    void Run1Click()
    {
        // Counted before the throw, so a failing run counts too and the test can expect 1 in every
        // row.
        ++runs;
        if (fail)
            throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt"));
    }
    int runs = 0;
    bool fail = false;
};
} // namespace

void ComponentsTest::menuItemsAndSignalsReachTheirHandlersUnderTheCatch_data()
{
    QTest::addColumn<bool>("menuItem");
    QTest::addColumn<bool>("fail");
    QTest::addRow("menu item") << true << false;
    QTest::addRow("menu item whose handler fails") << true << true;
    QTest::addRow("signal") << false << false;
    QTest::addRow("signal whose handler fails") << false << true;
}

void ComponentsTest::menuItemsAndSignalsReachTheirHandlersUnderTheCatch()
{
    QFETCH(bool, menuItem);
    QFETCH(bool, fail);
    QStringList messages;
    ui::dispatch::setFailureSink(
        [&](std::string_view m) { messages << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    const auto restore = qScopeGuard([] { ui::dispatch::setFailureSink({}); });
    HandlerOwner owner;
    owner.fail = fail;
    QMenu menu;
    QPushButton button;
    if (menuItem) {
        // The text goes in with its "&", and the menu must then hold this one action with text and
        // shortcut unchanged.
        QAction* action = ui::dispatch::addAction(&menu, QStringLiteral("&Esegui"), QKeySequence(Qt::Key_F5),
                                                  &owner, &HandlerOwner::Run1Click);
        QCOMPARE(action->text(), QStringLiteral("&Esegui"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(menu.actions(), QList<QAction*>{action});
        // trigger() runs the handler before it returns, so the results can be checked without an
        // event loop.
        action->trigger();
    } else {
        // clicked carries a bool that Run1Click does not take, so the connection has to drop the
        // argument.
        ui::dispatch::connectHandler(&button, &QPushButton::clicked, &owner, &HandlerOwner::Run1Click);
        button.click();
    }
    QCOMPARE(owner.runs, 1);
    QCOMPARE(messages, fail ? QStringList{QStringLiteral("Cannot open file Lista.txt")} : QStringList());
}

// --- Memo -------------------------------------------------------------------------------------------

void ComponentsTest::memoShowsBytesAsTheLineRuleSays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::addRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::addRow("lone LF and lone CR") << QByteArray("a\nb\rc") << QStringLiteral("a\nb\nc");
    // CR LF in this order alone makes a single break. Here LF is one and the CR after it another,
    // which leaves an empty line between.
    QTest::addRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::addRow("break at the end shows an empty line") << QByteArray("a\r\n") << QStringLiteral("a\n");
    // The length is given because a QByteArray made from the literal alone would stop at the NUL.
    // The nine bytes are a, CR, LF, b, NUL, c, CR, LF, d, and the last four must not be shown.
    QTest::addRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << QStringLiteral("a\nb");
    // A lone E8 at the end is not valid UTF-8, so it has to be read as Windows-1252, where it is
    // the same letter that the next row spells C3 A8.
    QTest::addRow("Windows-1252 accent") << QByteArray("perch\xe8") << QStringLiteral("perch\u00e8");
    QTest::addRow("UTF-8 accent") << QByteArray("perch\xc3\xa8") << QStringLiteral("perch\u00e8");
    QTest::addRow("tabs stay") << QByteArray("a\tb") << QStringLiteral("a\tb");
    // clang-format on
}

void ComponentsTest::memoShowsBytesAsTheLineRuleSays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Memo memo;
    memo.loadText(bytes.toStdString());
    QCOMPARE(memo.toPlainText(), shown);
}

void ComponentsTest::memoIgnoresTheSameBytesButReplacesOthers()
{
    std::string longText;
    // 200 lines of more than 300 characters overflow a 300 by 200 view both ways, which gives both
    // scroll bars room to move.
    for (int i = 0; i < 200; ++i)
        longText += "line " + std::to_string(i) + " " + std::string(300, 'x') + "\r\n";
    Memo memo;
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.loadText(longText);
    // The cursor is placed before the scroll bars, since setting it can scroll the view to make it
    // visible.
    Memo::Cursor cursor = memo.textCursor();
    cursor.setPosition(1000);
    memo.setTextCursor(cursor);
    memo.verticalScrollBar()->setValue(50);
    memo.horizontalScrollBar()->setValue(40);

    // Loading the same bytes again must leave the reader's place alone: both scroll positions and
    // the cursor keep their values.
    memo.loadText(longText);
    QCOMPARE(memo.verticalScrollBar()->value(), 50);
    QCOMPARE(memo.horizontalScrollBar()->value(), 40);
    QCOMPARE(memo.textCursor().position(), 1000);

    // Four more bytes at the end make it another text, and the view starts again from the top
    // left.
    memo.loadText(longText + "more");
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QCOMPARE(memo.horizontalScrollBar()->value(), 0);
    QCOMPARE(memo.textCursor().position(), 0);

    // With a NUL only a part was shown, so the same bytes are shown afresh.
    const std::string withNul = longText + '\0' + "hidden";
    memo.loadText(withNul);
    // Scrolled away from the top, so that a second load that did nothing would leave 50 behind and
    // not 0.
    memo.verticalScrollBar()->setValue(50);
    memo.loadText(withNul);
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
}

void ComponentsTest::memoCopiesPlainTextAsShown()
{
    Memo memo;
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, it
    // would read \xa0d. The byte A0 is a no-break space in Windows-1252.
    memo.loadText("uno\xa0"
                  "due\r\ntre\r\n");
    memo.selectAll();
    memo.copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Exactly one format is allowed, so no rich text goes along for another program to prefer.
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
    // The no-break space must survive, although Qt's own plain-text conversion turns it into an
    // ordinary one. Breaks come out as LF, the last one included.
    QCOMPARE(data->text(), QStringLiteral("uno\u00a0due\ntre\n"));
}

// --- Catalogue list ---------------------------------------------------------------------------------

void ComponentsTest::listStartsWithFirstRowCurrentAndNothingSelected()
{
    TipList list;
    // An empty list has no current row, and asking for its text fails with that same -1 in the
    // message.
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(ui::test::failureOf([&] { list.currentText(); }),
             QStringLiteral("List index out of bounds (-1)"));

    list.setCatalogue(catalogueOf("01 - uno\r\n02 - due\r\n"));
    QCOMPARE(list.count(), 2);
    // The current row and the selected row are separate: a new catalogue makes row 0 current, but
    // selectedRow() stays -1 until something is selected.
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(list.selectedRow(), -1);
    QCOMPARE(list.currentText(), QStringLiteral("01 - uno"));
}

void ComponentsTest::listSelectsFromCodeSilentlyAndNotTheCurrentRow()
{
    TipList list;
    list.setCatalogue(catalogueOf("a\r\nb\r\nc\r\n"));
    QSignalSpy clicks(&list, &TipList::userSelected);

    list.selectRow(0); // already current: nothing at all
    QCOMPARE(list.selectedRow(), -1);
    // Three titles make rows 0 to 2, so 3 is the first number past the end and the call must
    // change nothing.
    list.selectRow(3); // no such row
    QCOMPARE(list.currentRow(), 0);
    list.selectRow(2);
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.selectedRow(), 2);
    QCOMPARE(clicks.count(), 0);

    // Row 2 is selected at this point. The new catalogue must drop that selection and return to
    // row 0, again without a signal.
    list.setCatalogue(catalogueOf("x\r\ny\r\n"));
    QCOMPARE(list.selectedRow(), -1);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(clicks.count(), 0);
}

void ComponentsTest::listNavigationKeySelectsItsTargetWithNothingSelected_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    QTest::addRow("down from the first row") << 0 << int(Qt::Key_Down) << 1;
    QTest::addRow("up at the first row selects it") << 0 << int(Qt::Key_Up) << 0;
    QTest::addRow("home at the first row selects it") << 0 << int(Qt::Key_Home) << 0;
    QTest::addRow("end") << 0 << int(Qt::Key_End) << 19;
    QTest::addRow("end at the last row selects it") << 19 << int(Qt::Key_End) << 19;
    QTest::addRow("left steps up") << 5 << int(Qt::Key_Left) << 4;
    QTest::addRow("right steps down") << 5 << int(Qt::Key_Right) << 6;
    // -2 is no row but a mark for "further than one row down", as the length of a page depends on
    // the view's height.
    QTest::addRow("page down") << 0 << int(Qt::Key_PageDown) << -2;
}

void ComponentsTest::listNavigationKeySelectsItsTargetWithNothingSelected()
{
    QFETCH(int, current);
    QFETCH(int, key);
    QFETCH(int, selected);
    std::string titles;
    for (int i = 1; i <= 20; ++i)
        titles += "tip " + std::to_string(i) + "\r\n";
    TipList list;
    // Low enough that the twenty rows do not fit, so a page is less than the whole list.
    list.resize(200, 100);
    list.setCatalogue(catalogueOf(titles));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // selectRow() does nothing for the row that is already current, so row 0 needs no step. For
    // another row the selection is cleared afterwards, which leaves the row current but not
    // selected.
    if (current != 0) {
        list.selectRow(current);
        list.selectionModel()->clearSelection();
    }
    QCOMPARE(list.selectedRow(), -1);
    QSignalSpy clicks(&list, &TipList::userSelected);

    QTest::keyClick(&list, Qt::Key(key));
    // One signal is due even where the current row does not change, as with Up on row 0: selecting
    // it is the change.
    QCOMPARE(clicks.count(), 1);
    if (selected == -2) // a page further than one row
        QVERIFY(list.selectedRow() > 1);
    else
        QCOMPARE(list.selectedRow(), selected);
    QCOMPARE(list.currentRow(), list.selectedRow());

    // Once a row is selected, a key that leads nowhere new changes nothing and fires nothing.
    if (key == Qt::Key_Up || key == Qt::Key_Home || key == Qt::Key_End) {
        // The first press has already reached the end in that direction, for instance row 19 with
        // End, so the second finds nothing to do.
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
    }
}

void ComponentsTest::listClickSelectsEvenWithCtrl()
{
    TipList list;
    list.resize(200, 100);
    list.setCatalogue(catalogueOf("a\r\nb\r\nc\r\n"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &TipList::userSelected);
    // Taken after the list is shown and laid out. visualRect() gives viewport coordinates, hence
    // the clicks go to the viewport and not to the list.
    const QPoint row1 = list.visualRect(list.model()->index(1, 0)).center();

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row1);
    QCOMPARE(list.selectedRow(), 1);
    QCOMPARE(clicks.count(), 1);
    // In Qt's usual handling a Ctrl click on the selected row clears it. Here the row must stay
    // selected, and as nothing changes, no second signal follows.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    QCOMPARE(list.selectedRow(), 1);
    QCOMPARE(clicks.count(), 1);
}

void ComponentsTest::listRowsAreUniformAndNeverScrollSideways()
{
    TipList list;
    list.resize(100, 100);
    // 500 wide letters in a list 100 pixels across: if the width of a row counted, there would be
    // plenty to scroll.
    list.setCatalogue(catalogueOf("short\r\n" + std::string(500, 'W') + "\r\n"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.visualRect(list.model()->index(0, 0)).height(), 16);
    QCOMPARE(list.visualRect(list.model()->index(1, 0)).height(), 16);
    list.selectRow(1);
    // A maximum of 0 means that nothing can move the view sideways, from code or keyboard either;
    // a hidden bar alone would not prove that.
    QCOMPARE(list.horizontalScrollBar()->maximum(), 0);
    QVERIFY(!list.horizontalScrollBar()->isVisible());
}

void ComponentsTest::listDrawsAmpersandAsAccessKeyMarker()
{
    // Rows 0 to 2 hold marked titles, rows 3 and 4 what they must look like.
    TipList list;
    list.resize(200, 120);
    list.setCatalogue(catalogueOf("R&&D\r\n&Tip\r\nx\r\nR&D\r\nTip\r\n"));
    list.setFocusPolicy(Qt::NoFocus); // no focus rectangle over the current row
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Grabs one row as drawn, from the viewport, because the rectangle is in its coordinates.
    const auto rowImage = [&](int row) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        return list.viewport()->grab(rect).toImage();
    };
    // "&&" is one ampersand; drawn by hand, without marker handling, at 2 pixels in, centred, maroon.
    const QImage sample = rowImage(2);
    // Size and format are taken from a real row, since images that differ in either do not compare
    // equal.
    QImage expected(sample.size(), sample.format());
    expected.fill(buttonFace());
    {
        QPainter p(&expected);
        p.setFont(list.font());
        p.setPen(maroon);
        // Without TextShowMnemonic the "&" is drawn like any other character, so this is what "&&"
        // must come out as.
        p.drawText(expected.rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("R&D"));
    }
    QCOMPARE(rowImage(0), expected);

    // A single "&" is not drawn and underlines the next letter: "&Tip" takes the room of "Tip", and below the
    // baseline a line runs under the "T" where "Tip" has no ink at all.
    const QImage marked = rowImage(1);
    const QImage plain = rowImage(4);
    const QRgb background = buttonFace().rgb();
    const auto inked = [&](const QImage& image, int x, int y) { return image.pixel(x, y) != background; };
    // The rightmost inked column of the whole row image, or -1 for a row without ink.
    const auto inkRight = [&](const QImage& image) {
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (inked(image, x, y))
                    right = std::max(right, x);
        return right;
    };
    // An "&" that was drawn would push the text right by its own width, far more than the one
    // pixel allowed.
    QVERIFY(qAbs(inkRight(marked) - inkRight(plain)) <= 1);
    const QFontMetrics metrics(list.font());
    // Two pixels less than the letter's advance, so that the line need not fill it to the last
    // column: an advance of 10 makes the search cover x from 2 to 9.
    const int underlined = metrics.horizontalAdvance(QLatin1Char('T')) - 2;
    bool underline = false;
    // Looks for one pixel row that is inked all along under the marked "T" and blank there in the
    // plain one. The bar on top of the "T" is inked in both, so it cannot be mistaken for the
    // underline.
    for (int y = 0; y < marked.height() && !underline; ++y) {
        int run = 0;
        bool plainInk = false;
        for (int x = 2; x < 2 + underlined; ++x) {
            run += inked(marked, x, y) ? 1 : 0;
            plainInk = plainInk || inked(plain, x, y);
        }
        underline = run == underlined && !plainInk;
    }
    QVERIFY(underline);
}

// --- Splitter ---------------------------------------------------------------------------------------

namespace {

/// A container laid out as the main window's Panel2: a list on the left, the splitter, a view filling.
struct SplitFixture {
    // Declared first, because members are built in this order and the three below take it as
    // parent. It also deletes them when the fixture goes.
    QWidget container;
    QWidget* list = new QWidget(&container);
    Splitter* splitter = new Splitter(&container);
    QWidget* view = new QWidget(&container);

    explicit SplitFixture(int width)
    {
        auto* layout = new AlignLayout(&container);
        // Just the widths matter here; the layout gives the widgets their height.
        list->resize(287, 0);
        splitter->resize(2, 0);
        splitter->setControl(list);
        // The order of adding is the order from the left: the list, then the splitter against its
        // edge, then the view in what remains.
        layout->addWidget(list, AlignLayout::Align::Left);
        layout->addWidget(splitter, AlignLayout::Align::Left);
        layout->addWidget(view, AlignLayout::Align::Client);
        container.resize(width, 200);
        container.show();
    }
};

} // namespace

void ComponentsTest::splitterKeepsTheListWithinLimits_data()
{
    QTest::addColumn<int>("startWidth");
    QTest::addColumn<int>("button");
    // Each number is measured from the press, not from the move before it.
    QTest::addColumn<QList<int>>("moves"); // successive mouse offsets from the press
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("width");
    const int left = int(Qt::LeftButton);
    // Container 600 wide: the list may take up to 600 - 32 = 568.
    // clang-format off
    QTest::addRow("drag within the limits") << 287 << left << QList<int>{20, 50} << false << 337;
    // 287 + 400 = 687 is past the limit and is cut to 568.
    QTest::addRow("drag past the right limit") << 287 << left << QList<int>{400} << false << 568;
    // 287 - 256 = 31 is the smallest width that stays open; one pixel less, in the next row, gives
    // 30 and the list closes to 0.
    QTest::addRow("drag to 31 stays open") << 287 << left << QList<int>{-256} << false << 31;
    QTest::addRow("drag to 30 closes") << 287 << left << QList<int>{-257} << false << 0;
    QTest::addRow("drag far left closes") << 287 << left << QList<int>{-400} << false << 0;
    // Passing through the closed zone decides nothing; at the release the width is 287 - 200 = 87.
    QTest::addRow("drag back out of the closed zone") << 287 << left << QList<int>{-400, -200} << false << 87;
    QTest::addRow("right button does not drag") << 287 << int(Qt::RightButton) << QList<int>{50} << false << 287;
    QTest::addRow("Esc cancels the drag") << 287 << left << QList<int>{50} << true << 287;
    // A press and release without a move opens a list of width 0 to 30. The next row shows that
    // the same click leaves an open list alone.
    QTest::addRow("click reopens a closed list") << 0 << left << QList<int>{} << false << 30;
    QTest::addRow("click keeps an open list") << 287 << left << QList<int>{} << false << 287;
    // clang-format on
}

void ComponentsTest::splitterKeepsTheListWithinLimits()
{
    QFETCH(int, startWidth);
    QFETCH(int, button);
    QFETCH(QList<int>, moves);
    QFETCH(bool, escape);
    QFETCH(int, width);
    SplitFixture f(600);
    f.list->resize(startWidth, f.list->height());
    // The list was resized behind the layout's back. Invalidating and activating it places the
    // splitter and the view for the new width before the drag begins.
    f.container.layout()->invalidate();
    f.container.layout()->activate();
    QVERIFY(QTest::qWaitForWindowExposed(&f.container));
    QCOMPARE(f.splitter->maxSize(), 568);

    const QPoint press(1, 10);
    QTest::mousePress(f.splitter, Qt::MouseButton(button), {}, press);
    for (const int dx : moves) {
        // The position is relative to the splitter, which stays put during the drag, so each
        // offset still counts from the press.
        QTest::mouseMove(f.splitter, press + QPoint(dx, 0));
        QCOMPARE(f.list->width(), startWidth); // nothing moves before the release
    }
    // The key goes to the view, not the splitter: Esc must cancel the drag wherever the key
    // arrives. The release that follows must then not move the list.
    if (escape)
        QTest::keyClick(f.view, Qt::Key_Escape);
    // Released where the last move ended, or at the press itself for a click.
    QTest::mouseRelease(f.splitter, Qt::MouseButton(button), {},
                        press + QPoint(moves.isEmpty() ? 0 : moves.last(), 0));

    QCOMPARE(f.list->width(), width);
    QCOMPARE(f.splitter->x(), width);
    // The splitter is 2 wide, so the view begins two pixels after the list's edge, also when the
    // list is closed.
    QCOMPARE(f.view->x(), width + 2);
    QVERIFY(!f.splitter->isDragging());
}

void ComponentsTest::splitterDrawsAnInvertedCheckerboardWhileDragging()
{
    SplitFixture f(600);
    QPalette colours = f.view->palette();
    // A colour whose inverse is clearly different: 204060 turns into DFBF9F.
    colours.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
    f.view->setPalette(colours);
    // A plain child widget does not paint its palette's window colour unless this is set.
    f.view->setAutoFillBackground(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.container));
    const QImage before = f.container.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QTest::mousePress(f.splitter, Qt::LeftButton, {}, QPoint(0, 10));
    QTest::mouseMove(f.splitter, QPoint(100, 10));
    // Grabbed with the button still down, as the line exists just for the length of the drag.
    const QImage during = f.container.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Where the list's edge would go: 287 + 100.
    const int lineX = 387;
    for (int y = 20; y < 24; ++y) {
        // One column on either side of the two-pixel line is checked too, and must be unchanged.
        for (int x = lineX - 1; x <= lineX + 2; ++x) {
            const bool onLine = x >= lineX && x < lineX + 2;
            // Pixels with an even x + y are inverted: at y = 20 that is 388 (sum 408) and not 387
            // (sum 407), and at y = 21 the other way round.
            const bool inverted = onLine && ((x + y) & 1) == 0;
            // The complement also flips the alpha byte to 0, so it is set again: FF204060 becomes
            // 00DFBF9F and then FFDFBF9F.
            const QRgb expected = inverted ? (~before.pixel(x, y) | 0xFF000000u) : before.pixel(x, y);
            QCOMPARE(during.pixel(x, y), expected);
        }
    }
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(f.list->width(), 387);
}

// --- Title panel -------------------------------------------------------------------------------------

void ComponentsTest::titlePanelCentresItsCaptionWithTabsExpanded_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addRow("one tab") << QStringLiteral("AAAA\tBBBB");
    // Three tabs in a row must each move on to a further stop and not merge into one.
    QTest::addRow("tabs lining up a credit") << QStringLiteral("07 - Catturare lo schermo\t\t\tTratto da: X");
    QTest::addRow("tab after an access key") << QStringLiteral("&Uno\tDue");
}

void ComponentsTest::titlePanelCentresItsCaptionWithTabsExpanded()
{
    QFETCH(QString, caption);
    BevelPanel panel;
    panel.setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    panel.setFont(pixelFont(comicSansMs, 16));
    panel.resize(800, 33);
    const QRgb background = panel.color().rgb();
    const int inset = panel.frameInset();
    // Leaves the bevel lines out of the search, since their colours would count as ink.
    const QRect inside = panel.rect().adjusted(inset, inset, -inset, -inset);
    // Sets the caption and renders the panel in one step, so the panel keeps the text of the
    // latest call.
    const auto drawnColumns = [&](const QString& text) {
        panel.setCaption(text);
        const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return inkColumns(image, inside, background);
    };

    // The same caption drawn from the left, where Qt expands tabs to the font's tab stops.
    QImage reference(panel.size(), QImage::Format_RGB32);
    reference.fill(background);
    {
        QPainter painter(&reference);
        painter.setFont(panel.font());
        painter.setPen(panel.palette().color(QPalette::WindowText));
        painter.drawText(reference.rect(),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs,
                         caption);
    }
    // The reference is searched over its whole area, as it has no bevel; just its width is used,
    // not its place.
    const auto [referenceFirst, referenceLast] = inkColumns(reference, reference.rect(), background);
    const auto [first, last] = drawnColumns(caption);
    QVERIFY(first >= 0);
    QVERIFY2(std::abs((last - first) - (referenceLast - referenceFirst)) <= 1,
             qPrintable(QStringLiteral("%1 pixels wide, from the left %2")
                            .arg(last - first)
                            .arg(referenceLast - referenceFirst)));
    // The same caption with spaces for tabs has to be narrower, or the tabs took no more room than
    // a space.
    const auto [spacedFirst, spacedLast] =
        drawnColumns(QString(caption).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    QVERIFY(spacedLast - spacedFirst < last - first);
    // Centred: as much room on either side.
    const int left = first - inside.left();
    const int right = inside.right() - last;
    // Up to 3 pixels between the two margins are accepted, which is a caption 1.5 pixels off the
    // middle.
    QVERIFY2(std::abs(left - right) <= 3,
             qPrintable(QStringLiteral("%1 pixels left, %2 right").arg(left).arg(right)));
}

// --- Result entry -----------------------------------------------------------------------------------

void ComponentsTest::resultEntryIsTipHashAndTheNumber_data()
{
    QTest::addColumn<qint64>("tip");
    QTest::addColumn<QString>("entry");
    QTest::addRow("tip 7") << qint64(7) << QStringLiteral("Tip #7");
    QTest::addRow("tip 10") << qint64(10) << QStringLiteral("Tip #10");
    QTest::addRow("a million") << qint64(1000000) << QStringLiteral("Tip #1000000");
    // The largest value an int can hold must come out in full.
    QTest::addRow("largest int") << qint64(INT_MAX) << QStringLiteral("Tip #2147483647");
    // The sign stays between the hash and the digits, and reading the entry back has to give -3
    // again.
    QTest::addRow("negative") << qint64(-3) << QStringLiteral("Tip #-3");
}

void ComponentsTest::resultEntryIsTipHashAndTheNumber()
{
    QFETCH(qint64, tip);
    QFETCH(QString, entry);
    QCOMPARE(resultEntry(tip), entry);
    // The library reads the entry back to the same number.
    QCOMPARE(tips::tipNumberOfEntry(resultEntry(tip).toStdString()), tip);
}

// --- Icon ---------------------------------------------------------------------------------------------

void ComponentsTest::iconIsTheResourceImage()
{
    // Made from the drawing without reading the PNG, it must still be the PNG's image, pixel for pixel.
    const QImage resource = QImage(QStringLiteral(":/varnok.png")).convertToFormat(QImage::Format_ARGB32);
    // Checked first, so that a resource that did not load is reported as such and not as a
    // difference between images.
    QVERIFY(!resource.isNull());
    // Both sides are brought to one format, because the comparison is of pixels and not of how
    // they are stored.
    QCOMPARE(ui::shell::applicationPixmap().toImage().convertToFormat(QImage::Format_ARGB32), resource);
    // The icon must offer exactly one size, that of the resource.
    QCOMPARE(ui::shell::applicationIcon().availableSizes(), QList<QSize>{resource.size()});
}

// Creates the application object that the widgets need before the tests run. The moc output is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ComponentsTest)
#include "components-test.moc"
