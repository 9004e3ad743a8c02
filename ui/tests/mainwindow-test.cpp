// SPDX-License-Identifier: MIT

#include "collection.h"
#include "components/bevelpanel.h"
#include "components/caption.h"
#include "components/memo.h"
#include "components/splitter.h"
#include "components/tiplist.h"
#include "dispatch/dispatch.h"
#include "handlerfault.h"
#include "shell/desktop.h"
#include "shell/errorbox.h"
#include "startup/startup.h"
#include "tips/failure.h"
#include "tips/files.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/infopanel.h"
#include "windowstest.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>

using namespace ui::components;
using namespace ui::windows;

using ui::test::Collection;
using ui::test::frame;
using ui::test::parts;

namespace {

// Collection gives titles as bytes, while the widgets give QString; this decodes them as UTF-8 for
// comparing.
QString shown(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

// Drives the main window through its list, keys and menu actions, over a collection of files that
// the test writes itself. The usual order is fill(), start(), choose(): start-up reads the
// catalogue, so the files must be there first. Failures are gathered in m_failures in the order
// they are reported, and an empty list there means that nothing went wrong.
class MainWindowTest final : public ui::test::WindowsTest {
    Q_OBJECT

public:
    MainWindowTest()
        : WindowsTest(EachTest::CollectionAndProgram)
    {
    }

private slots:
    void startupWithoutCatalogueReportsBeforeTheWindowAppears();
    void startupLoadsTheCatalogueWithNothingSelected();
    void minimizedStartupShowsTheWindowWhenRestored();
    void componentsAreDockedAsDesigned();
    void choosingARowShowsItsTitleAndText_data();
    void choosingARowShowsItsTitleAndText();
    void failedTipKeepsThePreviousText_data();
    void failedTipKeepsThePreviousText();
    void reloadKeepsTheChosenTip_data();
    void reloadKeepsTheChosenTip();
    void reloadOfAnUnchangedTipKeepsTheScroll();
    void reloadShowsTheBusyCursorUntilItEnds_data();
    void reloadShowsTheBusyCursorUntilItEnds();
    void copyPutsTheWholeTipOnTheClipboard();
    void textViewContextMenuSpeaksItalian_data();
    void textViewContextMenuSpeaksItalian();
    void windowsUseTheirNamedFontNotTheSystemDefault_data();
    void windowsUseTheirNamedFontNotTheSystemDefault();
    void menuHasTheDesignedCaptionsAndShortcuts_data();
    void menuHasTheDesignedCaptionsAndShortcuts();
    void shortcutsWorkFromOtherWindowsOnlyWhileEnabled();
    void searchCommandShowsAndRaisesTheDialog();
    void focusingFailsWhileDisabled();
    void windowsOwnEventHandlersRunUnderTheCatch_data();
    void windowsOwnEventHandlersRunUnderTheCatch();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
};

void MainWindowTest::startupWithoutCatalogueReportsBeforeTheWindowAppears()
{
    // Starts as true, so a sink that is never called can't pass for a report made before the
    // window was on screen.
    bool onScreenAtFailure = true;
    // The order can't be told after start() has returned, so the sink looks at the window at the
    // moment of the report. The window handle is null until the native window exists, hence the
    // check before isVisible().
    ui::dispatch::setFailureSink([&](std::string_view m) {
        m_failures << QString::fromUtf8(m.data(), qsizetype(m.size()));
        onScreenAtFailure = VNKForm->windowHandle() && VNKForm->windowHandle()->isVisible();
    });
    start();
    QCOMPARE(m_failures, QStringList{QStringLiteral("Cannot open file Lista.txt")});
    QVERIFY(!onScreenAtFailure);
    // The failure doesn't stop the start-up: the window still appears, maximized and with an empty
    // list.
    QVERIFY(VNKForm->isVisible());
    QVERIFY(VNKForm->isMaximized());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 0);
}

void MainWindowTest::startupLoadsTheCatalogueWithNothingSelected()
{
    Collection::fill(3);
    start();
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(VNKForm->windowTitle(), QStringLiteral("Varnok"));
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 3);
    // Selected row and current row are separate things. After loading, row 0 is current, so the
    // keys have a place to start from, but no row is selected and neither title nor text is shown.
    QCOMPARE(parts(VNKForm)->ListBox1->selectedRow(), -1);
    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), 0);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QString());
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), parts(VNKForm)->ListBox1);
}

void MainWindowTest::minimizedStartupShowsTheWindowWhenRestored()
{
    Collection::fill(2);
    app::startup::showMainWindow(*VNKForm, app::startup::ShowRequest::Minimized);
    QVERIFY(VNKForm->isMinimized());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 0); // FormShow has not run

    // Restoring is what makes the catalogue load: the count goes from 0 to 2 within this call,
    // without waiting for further events.
    VNKForm->setWindowState(Qt::WindowNoState);
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 2);
    QVERIFY(!VNKForm->isMaximized());
    // The bounds include the window's frame, so frameGeometry() is compared and not geometry().
    QCOMPARE(VNKForm->frameGeometry(), TVNKForm::restoredBounds);
}

void MainWindowTest::componentsAreDockedAsDesigned()
{
    start();
    const auto& f = *parts(VNKForm);
    const QWidget* client = VNKForm->centralWidget();
    QCOMPARE(f.Panel1->geometry(), QRect(0, 0, client->width(), 33));
    QCOMPARE(f.Panel2->geometry(), QRect(0, 33, client->width(), client->height() - 33));
    // Panel2 has a border of 2 pixels on each side, so its content is 4 lower than the panel
    // itself.
    const int inner = f.Panel2->height() - 4;
    QCOMPARE(f.ListBox1->geometry(), QRect(2, 2, 287, inner));
    QCOMPARE(f.Splitter1->geometry(), QRect(289, 2, 2, inner));
    // The columns add up from the left: 2 + 287 puts the splitter at 289, its 2 pixels put the
    // memo at 291, and with the right border of 2 the memo's width is the panel's less 293.
    QCOMPARE(f.Memo1->geometry(), QRect(291, 2, f.Panel2->width() - 293, inner));
    QCOMPARE(f.Splitter1->maxSize(), f.Panel2->width() - 32);
    QCOMPARE(f.Splitter1->cursor().shape(), Qt::SizeHorCursor);
}

void MainWindowTest::choosingARowShowsItsTitleAndText_data()
{
    QTest::addColumn<QList<int>>("keys"); // empty: a click on row 2
    QTest::addColumn<int>("row");
    QTest::addRow("click") << QList<int>{} << 2;
    // Row 0 is current at start-up though not selected, so the first Down goes to row 1 and the
    // second to row 2.
    QTest::addRow("arrow keys step from the first row") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
    // Up can't move above row 0, yet the key still selects it.
    QTest::addRow("first key selects the current row") << QList<int>{Qt::Key_Up} << 0;
    // Rows count from 0 and tips from 1, so the last of 50 tips is row 49.
    QTest::addRow("End shows tip 50") << QList<int>{Qt::Key_End} << 49;
}

// A row without keys is a click through choose(), and the key loop then has nothing to do. Both
// ways must end with the selection, the title and the text on the same tip.
void MainWindowTest::choosingARowShowsItsTitleAndText()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    Collection::fill(50);
    start();
    if (keys.isEmpty())
        choose(row);
    for (const int key : keys)
        QTest::keyClick(parts(VNKForm)->ListBox1, Qt::Key(key));
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->ListBox1->selectedRow(), row);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), shown(Collection::title(row + 1)));
    // The expected bytes go through the memo's own displayText(), so the comparison is with the
    // text as the view holds it and not with the raw file.
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(),
             Memo::displayText(Collection::text(row + 1).toStdString()));
}

void MainWindowTest::failedTipKeepsThePreviousText_data()
{
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("message");
    QTest::addRow("missing file")
        << false
        << QStringLiteral("Cannot open file Dati%1VNK2.vnk").arg(QChar::fromLatin1(tips::pathSeparator));
    // The file is 8 x 1024 x 1024 + 1 = 8388609 bytes, one more than 8 MiB.
    QTest::addRow("more than 8 MiB") << true << QStringLiteral("Text exceeds memo capacity");
}

void MainWindowTest::failedTipKeepsThePreviousText()
{
    QFETCH(bool, tooLarge);
    QFETCH(QString, message);
    Collection::fill(2);
    // Done for both rows; the one for the large file writes it anew below.
    QFile::remove(QStringLiteral("Dati/VNK2.vnk"));
    // Text, not a hole of NULs: only the text up to the first NUL counts against the capacity.
    if (tooLarge)
        Collection::writeTip(2, QByteArray(8 * 1024 * 1024 + 1, 'x'));
    start();
    // Tip 1 is chosen first so that there is a previous text to keep when tip 2 fails.
    choose(0);
    choose(1);
    QCOMPARE(m_failures, QStringList{message});
    // The title moves on even though the text can't: the panel names tip 2 while the memo still
    // holds tip 1.
    QCOMPARE(parts(VNKForm)->Panel1->caption(), shown(Collection::title(2)));
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), Memo::displayText(Collection::text(1).toStdString()));
}

void MainWindowTest::reloadKeepsTheChosenTip_data()
{
    QTest::addColumn<int>("chosen");           // -1: nothing chosen since start-up
    QTest::addColumn<QByteArray>("catalogue"); // what "Lista.txt" holds at F3; "-" for no file, "->" a link
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("tip"); // shown in the title panel and the text view
    QTest::addColumn<QString>("message");
    // Each line ends in CR LF, which the test counts to know how many rows to expect. A catalogue
    // given without a final line end would be counted one short.
    const QByteArray four = "01 - Tip 1\r\n02 - Tip 2\r\n03 - Tip 3\r\n04 - Tip 4\r\n";
    // clang-format off
    QTest::addRow("right after start-up shows tip 1") << -1 << four << -1 << 1 << QString();
    QTest::addRow("unchanged, the chosen row is selected again") << 2 << four << 2 << 3 << QString();
    QTest::addRow("line added at the end") << 2 << four + "05 - Tip 5\r\n" << 2 << 3 << QString();
    // Unlike the row above for tip 3, choosing row 0 ends with no selection after the reload,
    // while title and text still show tip 1.
    QTest::addRow("first row stays current, so it is not selected") << 0 << four << -1 << 1 << QString();
    // Row 3 is gone from a list of two lines, so the reload falls back to the first row's tip and
    // selects nothing.
    QTest::addRow("shorter than the chosen row") << 3 << QByteArray("01 - Tip 1\r\n02 - Tip 2\r\n") << -1 << 1 << QString();
    QTest::addRow("no catalogue keeps everything") << 2 << QByteArray("-") << 2 << 3 << QStringLiteral("Cannot open file Lista.txt");
    // A regular file that opens but fails to read, as a disk or network error would.
    QTest::addRow("read failing after opening keeps everything") << 2 << QByteArray("->/sys/class/net/lo/speed") << 2 << 3 << QStringLiteral("Cannot open file Lista.txt");
    // Reading an empty file succeeds, so the list is emptied; only then does the missing current
    // row, -1, cause the failure. Title and text stay on tip 3.
    QTest::addRow("empty catalogue has no current row") << 2 << QByteArray() << -1 << 3 << QStringLiteral("List index out of bounds (-1)");
    // clang-format on
}

void MainWindowTest::reloadKeepsTheChosenTip()
{
    QFETCH(int, chosen);
    QFETCH(QByteArray, catalogue);
    QFETCH(int, selected);
    QFETCH(int, tip);
    QFETCH(QString, message);
    // Five tips are written but the catalogue is then cut to four lines, so the row that adds a
    // fifth line has a tip file to go with it.
    Collection::fill(5);
    Collection::write(QStringLiteral("Lista.txt"),
                      "01 - Tip 1\r\n02 - Tip 2\r\n03 - Tip 3\r\n04 - Tip 4\r\n");
    start();
    if (chosen >= 0)
        choose(chosen);
    // Taken before the reload, because a failed one must leave both the number of rows and the
    // current row as they were.
    const int rowsBefore = parts(VNKForm)->ListBox1->count();
    const int currentBefore = parts(VNKForm)->ListBox1->currentRow();
    // One leading hyphen covers both markers, "-" and "->". The real catalogues here begin with a
    // digit or are empty, so they can't be mistaken for one.
    const bool fails = catalogue.startsWith('-');
    // Needed for the missing file, and also for the link, since QFile::link() doesn't replace a
    // file that exists.
    QFile::remove(QStringLiteral("Lista.txt"));
    if (catalogue.startsWith("->")) {
        const QString target = QString::fromUtf8(catalogue.mid(2));
        // read() gives an empty array both at the end of a file and on an error, so error() has to
        // tell them apart. Where the target can't be opened, yields a byte or simply ends, the row
        // is skipped, as it would prove nothing.
        QFile probe(target);
        if (!probe.open(QIODevice::ReadOnly) || probe.read(1) != QByteArray() ||
            probe.error() == QFile::NoError)
            QSKIP(qPrintable(target + QStringLiteral(" can't stand for a file whose read fails here")));
        QVERIFY(QFile::link(target, QStringLiteral("Lista.txt")));
    } else if (!fails) {
        Collection::write(QStringLiteral("Lista.txt"), catalogue);
    }

    parts(VNKForm)->Ricarica1->trigger();
    QCOMPARE(m_failures, message.isEmpty() ? QStringList() : QStringList{message});
    // A successful reload has one row for each CR LF: 4 for the unchanged catalogue, 5 with the
    // line added, 0 for the empty one. A failed reload keeps the old count.
    QCOMPARE(parts(VNKForm)->ListBox1->count(), fails ? rowsBefore : int(catalogue.count("\r\n")));
    QCOMPARE(parts(VNKForm)->ListBox1->selectedRow(), selected);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), shown(Collection::title(tip)));
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), Memo::displayText(Collection::text(tip).toStdString()));
    if (!fails)
        return;
    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), currentBefore);
    // Once the catalogue reads again, the next reload keeps the chosen tip as ever.
    m_failures.clear();
    // In the link's case this removes the link itself; without it the write would go through to
    // the link's target.
    QFile::remove(QStringLiteral("Lista.txt"));
    Collection::write(QStringLiteral("Lista.txt"),
                      "01 - Tip 1\r\n02 - Tip 2\r\n03 - Tip 3\r\n04 - Tip 4\r\n");
    parts(VNKForm)->Ricarica1->trigger();
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 4);
    QCOMPARE(parts(VNKForm)->ListBox1->selectedRow(), selected);
    // The failed reload must not have lost the row: with row 2 chosen at the start, the list is
    // back at 2 both as selected and as current.
    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), currentBefore);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), shown(Collection::title(tip)));
}

// The scroll position shows whether the text was set anew: it survives a reload that finds the
// same text and goes back to the top when the file has changed.
void MainWindowTest::reloadOfAnUnchangedTipKeepsTheScroll()
{
    Collection::fill(1);
    QByteArray longText;
    // Long enough for 100 to lie within the scroll bar's range, as setValue() would cut a larger
    // value down to the maximum.
    for (int i = 0; i < 300; ++i)
        longText += "riga " + QByteArray::number(i) + "\r\n";
    Collection::writeTip(1, longText);
    start();
    choose(0);
    QScrollBar* scroll = parts(VNKForm)->Memo1->verticalScrollBar();
    scroll->setValue(100);
    parts(VNKForm)->Ricarica1->trigger();
    QCOMPARE(scroll->value(), 100);

    // One more line at the end is enough to make the text differ, though the part on screen is the
    // same.
    Collection::writeTip(1, longText + "ultima\r\n");
    parts(VNKForm)->Ricarica1->trigger();
    QCOMPARE(scroll->value(), 0);
    QVERIFY(m_failures.isEmpty());
}

void MainWindowTest::reloadShowsTheBusyCursorUntilItEnds_data()
{
    QTest::addColumn<QByteArray>("catalogue"); // what "Lista.txt" holds at F3
    QTest::addColumn<bool>("tipMissing");      // the chosen tip's file is gone at F3
    QTest::addColumn<QString>("message");
    const QByteArray two = "01 - Tip 1\r\n02 - Tip 2\r\n";
    // clang-format off
    QTest::addRow("reload") << two << false << QString();
    QTest::addRow("empty catalogue") << QByteArray() << false << QStringLiteral("List index out of bounds (-1)");
    // Nothing is chosen in this test, so the reload goes for the current row 0, which is tip 1.
    // The expected message is built from that tip's path.
    QTest::addRow("chosen tip's file gone") << two << true << QString::fromStdString(tips::messages::cannotOpenFile(tips::tipPath(1)));
    // clang-format on
}

void MainWindowTest::reloadShowsTheBusyCursorUntilItEnds()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(bool, tipMissing);
    QFETCH(QString, message);
    Collection::fill(2);
    start();
    QFile::remove(QStringLiteral("Lista.txt"));
    Collection::write(QStringLiteral("Lista.txt"), catalogue);
    if (tipMissing)
        QVERIFY(QFile::remove(QString::fromStdString(tips::tipPath(1))));
    // overrideCursor() is null when no override is set, which counts as not busy.
    const auto busy = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    };
    // Looked at as the list takes the catalogue read again, while the reload runs; and as a failure is
    // reported.
    QList<bool> busyWhileReloading, busyWhenReported;
    // The signal is sent from inside trigger(), so the cursor is seen while the reload is running;
    // once trigger() has returned it would be too late. A list takes the answers, since the model
    // may be reset more than once.
    QObject::connect(parts(VNKForm)->ListBox1->model(), &QAbstractItemModel::modelReset, VNKForm,
                     [&] { busyWhileReloading << busy(); });
    const auto record = [this](std::string_view m) {
        m_failures << QString::fromUtf8(m.data(), qsizetype(m.size()));
    };
    // Records the failure as usual and also notes the cursor at that moment.
    ui::dispatch::setFailureSink([&](std::string_view m) {
        record(m);
        busyWhenReported << busy();
    });
    // The sink above refers to locals of this test, so it must be replaced before they go. The one
    // put back holds its own copy of record, and the guard does this even when a check returns
    // early.
    const auto restore = qScopeGuard([record] { ui::dispatch::setFailureSink(record); });

    parts(VNKForm)->Ricarica1->trigger();

    // Without this check, a model that was never reset would give two empty lists in the next
    // comparison and pass.
    QVERIFY(!busyWhileReloading.isEmpty());
    QCOMPARE(busyWhileReloading, QList<bool>(busyWhileReloading.size(), true));
    // Restored however the reload ended: the error box shows the usual cursor.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(m_failures, message.isEmpty() ? QStringList() : QStringList{message});
    // Expects one false for each failure reported, so the list is empty for the plain reload.
    QCOMPARE(busyWhenReported, QList<bool>(m_failures.size(), false));
}

// Copying must take the whole text whatever is selected or scrolled to, and leaves the view at its
// start with nothing selected.
void MainWindowTest::copyPutsTheWholeTipOnTheClipboard()
{
    Collection::fill(1);
    // Mixes the three line ends, CR LF, a lone CR and a lone LF, which all reach the clipboard as
    // one newline. The 200 letters make a line too wide for the view.
    Collection::writeTip(1, QByteArray("uno\r\ndue\rtre\n") + std::string(200, 'x').c_str() + "\r\n");
    start();
    choose(0);
    Memo* memo = parts(VNKForm)->Memo1;
    // Made small so that the text overflows and the scroll bar has room to move to 30.
    memo->resize(100, 50);
    Memo::Cursor cursor = memo->textCursor();
    cursor.setPosition(5);
    // Selects positions 5 to 9, "ue", a line end and "t": a part across two lines, which would be
    // all that is copied if the selection counted.
    cursor.setPosition(9, Memo::KeepAnchor);
    memo->setTextCursor(cursor);
    memo->horizontalScrollBar()->setValue(30);

    parts(VNKForm)->CopiaTip1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("uno\ndue\ntre\n") + QString(200, u'x') + u'\n');
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memo->textCursor().position(), 0);
    QCOMPARE(memo->horizontalScrollBar()->value(), 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
}

void MainWindowTest::textViewContextMenuSpeaksItalian_data()
{
    QTest::addColumn<QContextMenuEvent::Reason>("reason");
    QTest::addRow("right click") << QContextMenuEvent::Mouse;
    QTest::addRow("menu key") << QContextMenuEvent::Keyboard;
}

void MainWindowTest::textViewContextMenuSpeaksItalian()
{
    QFETCH(QContextMenuEvent::Reason, reason);
    Collection::fill(1);
    start();
    choose(0);
    // Read by the texts it shows, and closed: from inside the menu's own loop if it runs one, else after.
    QStringList shown;
    // Does nothing while no popup is open or once the texts are read, so both the timer and the
    // waiting loop below may call it any number of times.
    const auto readMenu = [&shown] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !shown.isEmpty())
            return;
        for (const QAction* action : popup->actions()) {
            // A menu text may carry its shortcut after a tab, so only the part before it is kept:
            // "Copia\tCtrl+C" gives "Copia".
            if (!action->isSeparator())
                shown << shownCaption(action->text().section(QLatin1Char('\t'), 0, 0));
        }
        popup->close();
    };
    QTimer::singleShot(0, VNKForm, readMenu);
    QWidget* view = parts(VNKForm)->Memo1->viewport();
    const QPoint inside = view->rect().center();
    QContextMenuEvent event(reason, inside, view->mapToGlobal(inside));
    QApplication::sendEvent(view, &event);
    // The comma expression calls readMenu() on each try before looking at the result, which covers
    // a menu that opens without a loop of its own.
    QTRY_VERIFY((readMenu(), !shown.isEmpty()));
    QVERIFY2(shown.contains(QStringLiteral("Copia")), qPrintable(shown.join(QStringLiteral(", "))));
    QVERIFY2(shown.contains(QStringLiteral("Seleziona tutto")), qPrintable(shown.join(QStringLiteral(", "))));
    QVERIFY(!shown.contains(QStringLiteral("Copy")));
    QVERIFY(!shown.contains(QStringLiteral("Select All")));
}

void MainWindowTest::windowsUseTheirNamedFontNotTheSystemDefault_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"main window", "its menus", "updates panel", "author panel",
                               "first-release panel", "search dialog", "error box"})
        QTest::addRow("%s", window) << QString::fromLatin1(window);
}

void MainWindowTest::windowsUseTheirNamedFontNotTheSystemDefault()
{
    QFETCH(QString, window);
    // As on a machine with only the fonts the program needs: the system's sans-serif is a Comic one.
    const QFont systemDefault = QApplication::font();
    // The application's font reaches widgets that name none themselves, so a window relying on the
    // default would no longer be in the expected family.
    QApplication::setFont(QFont(QStringLiteral("Comic Neue")));
    // A failed check returns from the test at once; the guard still puts the font back for the
    // tests that follow.
    const auto restore = qScopeGuard([&] { QApplication::setFont(systemDefault); });

    // Built after the change of font, so it starts out from the odd default as well.
    ui::shell::ErrorBox box(QStringLiteral("Cannot open file Lista.txt."));
    QList<QWidget*> drawn;
    if (window == QStringLiteral("main window"))
        drawn = {VNKForm, parts(VNKForm)->MainMenu1};
    else if (window == QStringLiteral("its menus"))
        drawn = {parts(VNKForm)->VNK1, parts(VNKForm)->Informazioni1};
    else if (window == QStringLiteral("updates panel"))
        drawn = {AggiorForm};
    else if (window == QStringLiteral("author panel"))
        drawn = {InfoForm};
    else if (window == QStringLiteral("first-release panel"))
        drawn = {ListaForm};
    else if (window == QStringLiteral("search dialog"))
        drawn = {TrovaForm};
    else {
        // The box itself, its text and its button.
        drawn = {&box};
        for (QLabel* label : box.findChildren<QLabel*>())
            drawn << label;
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            drawn << button;
    }
    // If the label and button were not found, only the box itself would be examined and the row
    // would pass too easily.
    QVERIFY(drawn.size() > 1 || window != QStringLiteral("error box"));
    for (const QWidget* widget : drawn) {
        // QFontInfo names the font really used after matching, where font() would only repeat the
        // one asked for. The check therefore also fails where that font isn't installed.
        QVERIFY2(QFontInfo(widget->font()).family() == QStringLiteral("Liberation Sans"),
                 qPrintable(widget->metaObject()->className() + QStringLiteral(" is drawn in ") +
                            QFontInfo(widget->font()).family()));
        // pixelSize() is -1 for a font sized in points, so this holds the windows to a size set in
        // pixels.
        QCOMPARE(widget->font().pixelSize(), 11);
    }
}

void MainWindowTest::menuHasTheDesignedCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addRow("copy") << "CopiaTip1"
                          << "&Copia Tip"
                          << "F1";
    QTest::addRow("search") << "TrovaTip1"
                            << "&Trova Tip"
                            << "F2";
    QTest::addRow("reload") << "Ricarica1"
                            << "&Ricarica"
                            << "F3";
    QTest::addRow("exit") << "Esci1"
                          << "&Esci"
                          << "Ctrl+E";
    QTest::addRow("updates") << "Aggiornamenti1"
                             << "&Aggiornamenti"
                             << "Ctrl+A";
    QTest::addRow("first tips") << "Listadeifiles1"
                                << "&Lista Tips originali"
                                << "Ctrl+L";
    QTest::addRow("info") << "Info1"
                          << "&Info..."
                          << "Ctrl+I";
}

void MainWindowTest::menuHasTheDesignedCaptionsAndShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    const auto& f = *parts(VNKForm);
    // A name in the data rows has to be a key here: value() gives a null pointer for an unknown
    // one, and the action is used without a check.
    const QHash<QString, QAction*> actions{{QStringLiteral("CopiaTip1"), f.CopiaTip1},
                                           {QStringLiteral("TrovaTip1"), f.TrovaTip1},
                                           {QStringLiteral("Ricarica1"), f.Ricarica1},
                                           {QStringLiteral("Esci1"), f.Esci1},
                                           {QStringLiteral("Aggiornamenti1"), f.Aggiornamenti1},
                                           {QStringLiteral("Listadeifiles1"), f.Listadeifiles1},
                                           {QStringLiteral("Info1"), f.Info1}};
    const QAction* action = actions.value(name);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), shortcut);
    // This context lets the shortcut work while another window of the program is active, which the
    // test of shortcuts from the search dialog relies on.
    QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);

    // From here on the checks don't depend on the data row. Comparing whole lists fixes the order
    // of the entries, and catches one that is missing or added.
    QCOMPARE(f.MainMenu1->actions(), (QList<QAction*>{f.VNK1->menuAction(), f.Informazioni1->menuAction()}));
    QCOMPARE(f.VNK1->title(), QStringLiteral("&Varnok"));
    QCOMPARE(f.Informazioni1->title(), QStringLiteral("&Informazioni"));
    QCOMPARE(f.VNK1->actions(), (QList<QAction*>{f.CopiaTip1, f.TrovaTip1, f.Ricarica1, f.N1, f.Esci1}));
    QVERIFY(f.N1->isSeparator());
    QCOMPARE(f.Informazioni1->actions(), (QList<QAction*>{f.Aggiornamenti1, f.Listadeifiles1, f.Info1}));
}

void MainWindowTest::shortcutsWorkFromOtherWindowsOnlyWhileEnabled()
{
    Collection::fill(3);
    start();
    parts(VNKForm)->Memo1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(AggiorForm->isVisible()); // the text view does not take Ctrl+A for itself
    // An open panel keeps the main window disabled, and closing it enables the window again.
    QVERIFY(!VNKForm->isEnabled());
    AggiorForm->close();
    QVERIFY(VNKForm->isEnabled());

    TrovaForm->show();
    TrovaForm->activateWindow();
    // The focus widget belongs to the active window, so without waiting the key could go to the
    // main window and prove nothing about the dialog.
    QVERIFY(QTest::qWaitForWindowActive(TrovaForm));
    // One line instead of three makes the row count tell whether F3 has reloaded: it stays at 3
    // while the main window is disabled and drops to 1 afterwards.
    Collection::write(QStringLiteral("Lista.txt"), "uno\r\n");
    VNKForm->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 3);
    VNKForm->setEnabled(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 1);
    QVERIFY(m_failures.isEmpty());
}

void MainWindowTest::searchCommandShowsAndRaisesTheDialog()
{
    Collection::fill(1);
    start();
    parts(VNKForm)->TrovaTip1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(TrovaForm));
    // Takes the activation away from the dialog, which stays open. The second command then has to
    // bring a visible window to the front, where the first had to show a hidden one.
    VNKForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(VNKForm));
    parts(VNKForm)->TrovaTip1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(TrovaForm));
    QVERIFY(m_failures.isEmpty());
}

void MainWindowTest::focusingFailsWhileDisabled()
{
    Collection::fill(1);
    start();
    VNKForm->setEnabled(false);
    // guarded() carries the failure to the sink, so it arrives in m_failures instead of leaving
    // the test as an exception.
    ui::dispatch::guarded([this] { VNKForm->focusWindow(); });
    VNKForm->setEnabled(true);
    QCOMPARE(m_failures, QStringList{QStringLiteral("Cannot focus a disabled or invisible window")});
}

void MainWindowTest::windowsOwnEventHandlersRunUnderTheCatch_data()
{
    using Step = std::function<void()>;
    QTest::addColumn<QString>("handler");
    // The delivery is stored in the row as a function. QFETCH must name exactly the same type,
    // std::function<void()>, to get it back.
    QTest::addColumn<Step>("deliver");
    // A change that, unlike a language change, reaches the window alone and not its controls too.
    const auto change = [](QWidget* window) {
        QEvent event(QEvent::WindowTitleChange);
        QCoreApplication::sendEvent(window, &event);
    };
    const auto showAndClose = [](QWidget* window) {
        window->show();
        // Inside the lambda a failed QVERIFY returns from the lambda only; the test is marked as
        // failed, but its caller carries on.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->close();
    };
    // clang-format off
    QTest::addRow("main window, shown") << "TVNKForm::showEvent" << Step([this] { VNKForm->hide(); VNKForm->show(); });
    // The helper is captured by copy because the step runs after this function has returned, when
    // a reference to it would be dangling.
    QTest::addRow("main window, change") << "TVNKForm::changeEvent" << Step([=, this] { change(VNKForm); });
    QTest::addRow("search dialog, shown") << "TTrovaForm::showEvent" << Step([=, this] { showAndClose(TrovaForm); });
    QTest::addRow("search dialog, change") << "TTrovaForm::changeEvent" << Step([=, this] { change(TrovaForm); });
    QTest::addRow("search dialog, key") << "TTrovaForm::keyPressEvent" << Step([this] { QTest::keyClick(TrovaForm, Qt::Key_Escape); });
    // The key goes to the field and not to the dialog, which gets to see it only through its event
    // filter.
    QTest::addRow("search dialog, search field's key") << "TTrovaForm::eventFilter" << Step([this] { QTest::keyClick(parts(TrovaForm)->Edit1, Qt::Key_A); });
    QTest::addRow("panel, shown") << "InfoPanel::showEvent" << Step([=, this] { showAndClose(AggiorForm); });
    // Showing and then closing passes through the show, hide and close handlers, so one helper
    // serves three rows; the handler's name decides which of them fails.
    QTest::addRow("panel, hidden") << "InfoPanel::hideEvent" << Step([=, this] { showAndClose(AggiorForm); });
    QTest::addRow("panel, closed") << "InfoPanel::closeEvent" << Step([=, this] { showAndClose(InfoForm); });
    QTest::addRow("panel, key") << "InfoPanel::keyPressEvent" << Step([this] { QTest::keyClick(ListaForm, Qt::Key_Escape); });
    // clang-format on
}

void MainWindowTest::windowsOwnEventHandlersRunUnderTheCatch()
{
    QFETCH(QString, handler);
    QFETCH(std::function<void()>, deliver);
    Collection::fill(1);
    start();
    // Made only after start(), since showing the main window runs some of these handlers and would
    // use up the single fault.
    ui::test::HandlerFault fault(handler, ui::test::HandlerFault::Times::Once,
                                 [] { throw std::bad_alloc(); });

    deliver();
    QVERIFY(fault.entered);
    QCOMPARE(m_failures, QStringList{QStringLiteral("Out of memory")});
    // The program goes on: the same handler runs again, and nothing more is reported.
    fault.entered = false;
    deliver();
    QVERIFY(fault.entered);
    // Still one entry: the second run added no report.
    QCOMPARE(m_failures, QStringList{QStringLiteral("Out of memory")});
}

void MainWindowTest::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("other"); // the window shown when the main window closes
    QTest::addColumn<bool>("byMenu");
    QTest::addRow("Esci") << QString() << true;
    QTest::addRow("close box") << QString() << false;
    QTest::addRow("while the search dialog is open") << QStringLiteral("search") << true;
    QTest::addRow("while a panel has disabled it") << QStringLiteral("panel") << false;
}

void MainWindowTest::closingTheMainWindowEndsTheProgram()
{
    QFETCH(QString, other);
    QFETCH(bool, byMenu);
    Collection::fill(1);
    start();
    QWidget* shownBefore = nullptr;
    if (other == QStringLiteral("search"))
        shownBefore = TrovaForm;
    if (other == QStringLiteral("panel"))
        shownBefore = AggiorForm;
    // Shown only after start(), so that a panel finds the main window up and disables it.
    if (shownBefore)
        shownBefore->show();
    // exec() blocks, so the closing is queued to happen inside its loop. Asked for before the loop
    // began, the end of the program would have no loop to stop.
    QTimer::singleShot(0, VNKForm, [this, byMenu] {
        if (byMenu)
            parts(VNKForm)->Esci1->trigger();
        else
            VNKForm->close();
    });
    // Returns only if closing the main window really ends the loop, even with another window still
    // open.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!VNKForm->isVisible());
    if (shownBefore) // no close steps ran: still shown, and a panel's main window still disabled
        QVERIFY(shownBefore->isVisible());
    // With the panel open this expects false, as the panel was never closed to enable the window
    // again; in the other three rows it expects true.
    QCOMPARE(VNKForm->isEnabled(), other != QStringLiteral("panel"));
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow-test.moc"
