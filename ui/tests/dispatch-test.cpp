// SPDX-License-Identifier: MIT

// The guarded call every handler runs under: what it catches, where the failure goes, the menu items and
// signals that reach their handlers through it, and the controls' own event handlers and paint events that
// run under it.

#include "components/bevelpanel.h"
#include "components/clicklabel.h"
#include "components/memo.h"
#include "components/resultlist.h"
#include "components/splitter.h"
#include "components/tiplist.h"
#include "dispatch/dispatch.h"
#include "dispatch/failures.h"
#include "handlerfault.h"
#include "shell/errorbox.h"
#include "tips/catalogue.h"
#include "tips/failure.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>

#include <climits>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace ui::components;

// Exercises the guarded call by throwing inside it and recording what comes out through a failure
// sink, a reporter or a warning. The sink and the reporter are process-wide settings that outlive
// a single test, so the tests that install one take it out again before the local lists it writes
// to are gone. The early tests throw from plain lambdas and from a handler wired to a menu item or
// button. The later ones build a window of real controls, plant a fault in a named event handler
// or paint event, and drive the control with test input until that handler is entered.
class DispatchTest final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot named with the suffix _data with the slot of the same name without it,
    // and runs the latter once for each row. Renaming one of a pair means renaming the other.
    void dispatchReportsWhatAHandlerThrows_data();
    void dispatchReportsWhatAHandlerThrows();
    void failureWhileReportingGoesToStandardError_data();
    void failureWhileReportingGoesToStandardError();
    void failureGoesToTheInstalledReporterUnlessASinkTakesIt();
    void menuItemsAndSignalsReachTheirHandlersUnderTheCatch_data();
    void menuItemsAndSignalsReachTheirHandlersUnderTheCatch();
    void controlsOwnEventHandlersRunUnderTheCatch_data();
    void controlsOwnEventHandlersRunUnderTheCatch();
    void failedPaintIsReportedOnceAfterThePaint_data();
    void failedPaintIsReportedOnceAfterThePaint();
};

void DispatchTest::dispatchReportsWhatAHandlerThrows_data()
{
    // The kind picks what the handler throws: 0 a tips::Failure, 1 std::bad_alloc, 3 a plain int.
    // Kind 2 matches no branch, so that handler runs to its end, and its empty expected text
    // stands for no report at all.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reported");
    QTest::addRow("failure") << 0 << QStringLiteral("Cannot open file Lista.txt");
    QTest::addRow("out of memory") << 1 << QStringLiteral("Out of memory");
    QTest::addRow("something of unknown type") << 3 << QStringLiteral("Unknown error");
    QTest::addRow("nothing thrown") << 2 << QString();
}

void DispatchTest::dispatchReportsWhatAHandlerThrows()
{
    QFETCH(int, kind);
    QFETCH(QString, reported);
    QStringList messages;
    // The sink writes to a local list by reference. The view carries its own length and need not
    // end in a zero byte, so the size is passed along in the conversion.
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
        // Reached only when nothing was thrown, so the flag shows that a throw cut the handler
        // short and that a normal run was left alone.
        stepAfter = true;
    });
    // Taken out before the checks, because a failing QVERIFY or QCOMPARE returns from the function
    // at once and would leave a sink pointing at a dead list.
    ui::dispatch::setFailureSink({});
    QVERIFY(stepBefore);
    QCOMPARE(stepAfter, reported.isEmpty());
    // With kind 0 the list must hold exactly the one message, which also catches a failure
    // reported twice. With kind 2 it must be empty.
    QCOMPARE(messages, reported.isEmpty() ? QStringList() : QStringList{reported});
}

void DispatchTest::failureWhileReportingGoesToStandardError_data()
{
    // Here the kind picks what the sink throws while it is being told of the first failure. The
    // expected warning carries both texts: the original message in quotes, then the reason it
    // could not be shown.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("warning");
    QTest::addRow("standard exception")
        << 0
        << QStringLiteral("Varnok: could not show the failure \"Cannot open file Lista.txt\": no display");
    // The reason is the same wording a handler's own std::bad_alloc gets, not the text of its
    // what().
    QTest::addRow("out of memory")
        << 1
        << QStringLiteral("Varnok: could not show the failure \"Cannot open file Lista.txt\": Out of memory");
    QTest::addRow("unknown type")
        << 2
        << QStringLiteral("Varnok: could not show the failure \"Cannot open file Lista.txt\": Unknown error");
}

void DispatchTest::failureWhileReportingGoesToStandardError()
{
    QFETCH(int, kind);
    QFETCH(QString, warning);
    ui::dispatch::setFailureSink([&](std::string_view) {
        if (kind == 0)
            throw std::runtime_error("no display");
        if (kind == 1)
            throw std::bad_alloc();
        // Kind 2 falls through to here. An int has no message to read, so the reason becomes the
        // general one for unknown types.
        throw 42;
    });
    // The sink holds a reference to the local kind, so it has to go when the function ends, by
    // whichever way it leaves.
    const auto restore = qScopeGuard([] { ui::dispatch::setFailureSink({}); });
    // This is the check itself: Qt Test fails the test if the announced warning does not arrive
    // with exactly this text. It has to be set up before the call that produces the warning.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    ui::dispatch::guarded([] { throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt")); });
}

// The same failure is raised four times under changing settings. With nothing installed it becomes
// a warning, with a reporter it goes there, with a sink as well the sink gets it, and once the
// sink is gone the reporter gets it again. That leaves two messages reported and one sunk.
void DispatchTest::failureGoesToTheInstalledReporterUnlessASinkTakesIt()
{
    QStringList reported, sunk;
    const auto failing = [] { throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt")); };
    // Declared after the two lists, so it runs before they are destroyed and neither callback is
    // left holding a dead reference.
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
    // The reporter stays installed while the sink is set. The sink takes the message instead of
    // sharing it, which is why the reported count does not grow here.
    ui::dispatch::setFailureSink(
        [&](std::string_view m) { sunk << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    ui::dispatch::guarded(failing);
    // An empty function removes the sink without touching the reporter, so the next failure goes
    // to the reporter installed earlier.
    ui::dispatch::setFailureSink({});
    ui::dispatch::guarded(failing);
    QCOMPARE(reported, QStringList(2, QStringLiteral("Cannot open file Lista.txt")));
    QCOMPARE(sunk, QStringList{QStringLiteral("Cannot open file Lista.txt")});
}

namespace {
/// A window with one handler that throws when told to.
class HandlerOwner final : public QWidget {
public:
    // Counts the run before it may throw, so a failing run is still seen as having reached the
    // handler.
    void Run1Click()
    {
        ++runs;
        if (fail)
            throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt"));
    }
    int runs = 0;
    bool fail = false;
};
} // namespace

void DispatchTest::menuItemsAndSignalsReachTheirHandlersUnderTheCatch_data()
{
    QTest::addColumn<bool>("menuItem");
    QTest::addColumn<bool>("fail");
    QTest::addRow("menu item") << true << false;
    QTest::addRow("menu item whose handler fails") << true << true;
    QTest::addRow("signal") << false << false;
    QTest::addRow("signal whose handler fails") << false << true;
}

void DispatchTest::menuItemsAndSignalsReachTheirHandlersUnderTheCatch()
{
    QFETCH(bool, menuItem);
    QFETCH(bool, fail);
    QStringList messages;
    ui::dispatch::setFailureSink(
        [&](std::string_view m) { messages << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    const auto restore = qScopeGuard([] { ui::dispatch::setFailureSink({}); });
    // Declared ahead of the menu and the button, so it is destroyed after them and outlives the
    // objects connected to it.
    HandlerOwner owner;
    owner.fail = fail;
    QMenu menu;
    QPushButton button;
    if (menuItem) {
        // The helper both creates the action and puts it in the menu. The checks below confirm
        // that text, including the mnemonic mark, and shortcut come through unchanged and that
        // exactly one action was added.
        QAction* action = ui::dispatch::addAction(&menu, QStringLiteral("&Esegui"), QKeySequence(Qt::Key_F5),
                                                  &owner, &HandlerOwner::Run1Click);
        QCOMPARE(action->text(), QStringLiteral("&Esegui"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(menu.actions(), QList<QAction*>{action});
        // Fires the action directly, without opening the menu or pressing its shortcut key.
        action->trigger();
    } else {
        ui::dispatch::connectHandler(&button, &QPushButton::clicked, &owner, &HandlerOwner::Run1Click);
        button.click();
    }
    // One run is expected whether or not the handler fails. Two would mean it was connected twice,
    // and none that the connection was not made.
    QCOMPARE(owner.runs, 1);
    QCOMPARE(messages, fail ? QStringList{QStringLiteral("Cannot open file Lista.txt")} : QStringList());
}

namespace {
tips::Catalogue catalogueOf(std::string bytes)
{
    return tips::Catalogue::fromBytes(std::move(bytes));
}

/// The controls with event handlers of their own, shown in one window.
struct Controls {
    // Parent of the controls below, so it must stay the first member: they take its address when
    // they are built. It also deletes them as its children, which is why the raw pointers have no
    // matching delete.
    QWidget window;
    Memo* memo = new Memo(&window);
    TipList* list = new TipList(&window);
    ResultList* results = new ResultList(&window);
    BevelPanel* panel = new BevelPanel(&window);
    ClickLabel* label = new ClickLabel(&window);
    QWidget* splitControl = new QWidget(&window);
    Splitter* splitter = new Splitter(&window);

    // Lays the controls out side by side in a 400 by 250 window without overlap, so that a click
    // at a fixed point lands on the intended one. For example, the panel fills y 100 to 150 on the
    // right and the label y 150 to 200 below it.
    Controls()
    {
        memo->setGeometry(0, 0, 200, 100);
        // Several words and lines, so that the clicks, double clicks and drags near the top left
        // corner have text under them.
        memo->loadText("uno due\ntre quattro\ncinque\n");
        list->setGeometry(200, 0, 200, 100);
        list->setCatalogue(catalogueOf("01 - uno\r\n02 - due\r\n03 - tre\r\n"));
        results->setGeometry(0, 100, 200, 100);
        // Two entries are needed, since the selection test clicks rows 1 and 0 in turn.
        results->append(1);
        results->append(2);
        panel->setGeometry(200, 100, 200, 50);
        panel->setCaption(QStringLiteral("Titolo"));
        label->setGeometry(200, 150, 200, 50);
        label->setText(QStringLiteral("collegamento"));
        splitControl->setGeometry(0, 200, 100, 50);
        // Four pixels wide and starting at x 100, right where the widget it controls ends. Presses
        // on it must therefore use an x from 0 to 3.
        splitter->setGeometry(100, 200, 4, 50);
        splitter->setControl(splitControl);
        window.resize(400, 250);
        window.show();
    }
};

using Delivery = std::function<void(Controls&)>;

// Sends a press and a release, so one call can serve the rows for either handler.
void click(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void dragOver(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}
} // namespace

// Each row pairs a handler's name, by which the fault finds it, with a delivery that makes Qt call
// it. The test runs the delivery twice on the same controls, so a delivery must reach its handler
// again the second time and leave no popup or pressed button behind.
void DispatchTest::controlsOwnEventHandlersRunUnderTheCatch_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<Delivery>("deliver");
    // Builds a delivery from a function that picks the widget and one that makes the event. Both
    // are copied into it, because the row outlives this function. The event is made afresh for
    // each delivery and can live on the stack, as sendEvent returns only after it has been
    // handled.
    const auto send = [](auto widget, auto makeEvent) {
        return Delivery([=](Controls& c) {
            auto event = makeEvent();
            QCoreApplication::sendEvent(widget(c), &event);
        });
    };
    const auto memo = [](Controls& c) { return c.memo; };
    // Mouse, wheel and context menu events of a scroll area arrive at its viewport and are passed
    // on to the area's own handlers. Focus, font and timer events are sent to the control itself.
    const auto memoView = [](Controls& c) { return c.memo->viewport(); };
    const auto list = [](Controls& c) { return c.list; };
    // No timer is started: the handler is entered with the largest id an int can hold.
    const auto timer = [] { return QTimerEvent(INT_MAX); };
    // clang-format off
    QTest::addRow("text view, key") << "Memo::keyPressEvent" << Delivery([](Controls& c) { QTest::keyClick(c.memo, Qt::Key_End, Qt::ShiftModifier); });
    QTest::addRow("text view, mouse press") << "Memo::mousePressEvent" << Delivery([](Controls& c) { click(c.memo->viewport(), {20, 5}); });
    QTest::addRow("text view, drag") << "Memo::mouseMoveEvent" << Delivery([](Controls& c) { dragOver(c.memo->viewport(), {5, 5}, {60, 20}); });
    QTest::addRow("text view, mouse release") << "Memo::mouseReleaseEvent" << Delivery([](Controls& c) { click(c.memo->viewport(), {20, 5}); });
    QTest::addRow("text view, double click") << "Memo::mouseDoubleClickEvent" << Delivery([](Controls& c) { QTest::mouseDClick(c.memo->viewport(), Qt::LeftButton, {}, {20, 5}); });
    QTest::addRow("text view, context menu") << "Memo::contextMenuEvent" << Delivery([](Controls& c) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, {20, 5}, c.memo->viewport()->mapToGlobal(QPoint(20, 5)));
        QCoreApplication::sendEvent(c.memo->viewport(), &event);
        // There may be no popup when the handler threw before opening one. One that did open is
        // closed, or it would still be up and take the input of the next delivery.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    // An angle of -120 is one ordinary wheel notch towards the user, as Qt counts in eighths of a
    // degree and a notch is 15 degrees.
    QTest::addRow("text view, wheel") << "Memo::wheelEvent" << send(memoView, [] {
        return QWheelEvent({20, 5}, {20, 5}, {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    });
    QTest::addRow("text view, focus in") << "Memo::focusInEvent" << send(memo, [] { return QFocusEvent(QEvent::FocusIn); });
    QTest::addRow("text view, focus out") << "Memo::focusOutEvent" << send(memo, [] { return QFocusEvent(QEvent::FocusOut); });
    // Grows the current size by 10 each way instead of setting a fixed one. A second resize to the
    // same size would send no event, and the repeated delivery would not reach the handler.
    QTest::addRow("text view, resize") << "Memo::resizeEvent" << Delivery([](Controls& c) { c.memo->resize(c.memo->size() + QSize(10, 10)); });
    QTest::addRow("text view, font change") << "Memo::changeEvent" << send(memo, [] { return QEvent(QEvent::FontChange); });
    QTest::addRow("text view, timer") << "Memo::timerEvent" << send(memo, timer);
    QTest::addRow("list, navigation key") << "TipList::keyPressEvent" << Delivery([](Controls& c) { QTest::keyClick(c.list, Qt::Key_Down); });
    QTest::addRow("list, type-ahead") << "TipList::keyboardSearch" << Delivery([](Controls& c) { QTest::keyClick(c.list, Qt::Key_T); });
    // The click point is computed from where row 1 is drawn, so it does not depend on the font or
    // row height.
    QTest::addRow("list, click") << "TipList::mousePressEvent" << Delivery([](Controls& c) { click(c.list->viewport(), c.list->visualRect(c.list->model()->index(1, 0)).center()); });
    QTest::addRow("list, timer") << "TipList::timerEvent" << send(list, timer);
    // End and then Home move the current row away and back to the first. The list ends each
    // delivery at the top, so the next one causes a change again.
    QTest::addRow("list, current row changed") << "TipList::currentChanged" << Delivery([](Controls& c) { QTest::keyClick(c.list, Qt::Key_End); QTest::keyClick(c.list, Qt::Key_Home); });
    QTest::addRow("list, selection changed") << "TipList::selectionChanged" << Delivery([](Controls& c) { QTest::keyClick(c.list, Qt::Key_End); QTest::keyClick(c.list, Qt::Key_Home); });
    QTest::addRow("list, selection changed by anyone") << "TipList::selectionChangedByAnyone" << Delivery([](Controls& c) { QTest::keyClick(c.list, Qt::Key_End); QTest::keyClick(c.list, Qt::Key_Home); });
    // Row 1 and then row 0, so that repeating the delivery starts from a different row than it
    // first clicks and changes the selection again.
    QTest::addRow("result list, selection changed") << "ResultList::selectionChanged" << Delivery([](Controls& c) {
        click(c.results->viewport(), c.results->visualRect(c.results->model()->index(1, 0)).center());
        click(c.results->viewport(), c.results->visualRect(c.results->model()->index(0, 0)).center());
    });
    // The three splitter rows share one full drag and differ only in the handler that fails. The
    // release is sent even when the press or the move has failed, so the second drag starts with
    // the button up.
    QTest::addRow("splitter, press") << "Splitter::mousePressEvent" << Delivery([](Controls& c) { dragOver(c.splitter, {1, 10}, {30, 10}); });
    QTest::addRow("splitter, drag") << "Splitter::mouseMoveEvent" << Delivery([](Controls& c) { dragOver(c.splitter, {1, 10}, {30, 10}); });
    QTest::addRow("splitter, release") << "Splitter::mouseReleaseEvent" << Delivery([](Controls& c) { dragOver(c.splitter, {1, 10}, {30, 10}); });
    // Esc goes to the window while the button is still held on the splitter, so the splitter can
    // learn of it only through its event filter. The release afterwards leaves no button down for
    // the next delivery.
    QTest::addRow("splitter, Esc while dragging") << "Splitter::eventFilter" << Delivery([](Controls& c) {
        QTest::mousePress(c.splitter, Qt::LeftButton, {}, {1, 10});
        QTest::keyClick(&c.window, Qt::Key_Escape);
        QTest::mouseRelease(c.splitter, Qt::LeftButton, {}, {1, 10});
    });
    QTest::addRow("link label, press") << "ClickLabel::mousePressEvent" << Delivery([](Controls& c) { click(c.label, {5, 5}); });
    QTest::addRow("link label, release") << "ClickLabel::mouseReleaseEvent" << Delivery([](Controls& c) { click(c.label, {5, 5}); });
    // The error box is not among the shared controls. A new one is made for each delivery and gets
    // its event directly, without being shown.
    QTest::addRow("error box, change") << "ErrorBox::changeEvent" << Delivery([](Controls&) {
        ui::shell::ErrorBox box(QStringLiteral("Errore"));
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&box, &event);
    });
    QTest::addRow("error box, key") << "ErrorBox::keyPressEvent" << Delivery([](Controls&) {
        ui::shell::ErrorBox box(QStringLiteral("Errore"));
        QKeyEvent event(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
        QCoreApplication::sendEvent(&box, &event);
    });
    // clang-format on
}

// Delivers the same input twice with a fault that throws the first time only. The first delivery
// must end in exactly one report, and the second must enter the handler again without adding
// another.
void DispatchTest::controlsOwnEventHandlersRunUnderTheCatch()
{
    QFETCH(QString, handler);
    QFETCH(Delivery, deliver);
    Controls c;
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    QStringList messages;
    // Set only once the window is up, so nothing from building or showing the controls is
    // recorded. The guard below it is destroyed before the list and the controls, so closing them
    // is not recorded either.
    ui::dispatch::setFailureSink(
        [&](std::string_view m) { messages << QString::fromUtf8(m.data(), qsizetype(m.size())); });
    const auto restore = qScopeGuard([] { ui::dispatch::setFailureSink({}); });
    // Once: the handlers it leads to, and the same one again, run as ever.
    ui::test::HandlerFault fault(handler, ui::test::HandlerFault::Times::Once,
                                 [] { throw std::bad_alloc(); });

    deliver(c);
    // Without this check, a delivery that misses its handler would show up only as a missing
    // message, with no hint that the input was at fault.
    QVERIFY(fault.entered);
    QCOMPARE(messages, QStringList{QStringLiteral("Out of memory")});
    // The program goes on: the same handler runs again, and nothing more is reported.
    fault.entered = false;
    deliver(c);
    // The flag was cleared above, so being set again shows that the handler was still called after
    // its failure.
    QVERIFY(fault.entered);
    QCOMPARE(messages, QStringList{QStringLiteral("Out of memory")});
}

void DispatchTest::failedPaintIsReportedOnceAfterThePaint_data()
{
    using Painted = std::function<QWidget*(Controls&)>;
    QTest::addColumn<QString>("handler");
    QTest::addColumn<Painted>("painted"); // made ready to paint, the widget whose paint event fails
    // clang-format off
    QTest::addRow("text view") << "Memo::paintEvent" << Painted([](Controls& c) { return c.memo; });
    QTest::addRow("list") << "TipList::paintEvent" << Painted([](Controls& c) { return c.list; });
    QTest::addRow("bevelled panel") << "BevelPanel::paintEvent" << Painted([](Controls& c) { return c.panel; });
    QTest::addRow("splitter's line while dragging") << "DragLine::paintEvent" << Painted([](Controls& c) {
        // The press and move leave the drag unfinished on purpose, so that the line is still there
        // to be painted. The test's scope guard sends the release.
        QTest::mousePress(c.splitter, Qt::LeftButton, {}, {1, 10});
        QTest::mouseMove(c.splitter, {30, 10});
        return c.window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).constLast(); // the line, made last
    });
    // clang-format on
}

// Paints the widget in three rounds of three frames: failing, succeeding, failing again. Nine
// paints, six of them failing, must give two reports, one for each unbroken run of failures.
void DispatchTest::failedPaintIsReportedOnceAfterThePaint()
{
    QFETCH(QString, handler);
    QFETCH(std::function<QWidget*(Controls&)>, painted);
    Controls c;
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    QWidget* const widget = painted(c);
    QVERIFY(widget->isVisible());
    // A scroll area paints its viewport in its own paint event.
    const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* const surface = area ? area->viewport() : widget;
    QStringList messages;
    // The first flag is up exactly while repaint() runs. The second stays set once a report has
    // come in during that time.
    bool painting = false, reportedWhilePainting = false;
    ui::dispatch::setFailureSink([&](std::string_view m) {
        messages << QString::fromUtf8(m.data(), qsizetype(m.size()));
        reportedWhilePainting = reportedWhilePainting || painting;
    });
    // Ends the drag that the splitter's row leaves open, and does so with the sink already gone.
    // The fault is declared later and so is lifted before this runs.
    const auto restore = qScopeGuard([&c] {
        ui::dispatch::setFailureSink({});
        QTest::mouseRelease(c.splitter, Qt::LeftButton, {}, {30, 10});
    });
    // Unlike the one-time fault used above, this one throws at each entry for as long as its
    // failing flag is set, which lets the test switch the failure off and on.
    ui::test::HandlerFault fault(
        handler, ui::test::HandlerFault::Times::WhileFailing,
        [] { throw std::runtime_error("Disegno fallito"); }, widget);
    const auto repaint = [&] {
        for (int frame = 0; frame < 3; ++frame) {
            painting = true;
            // repaint() paints at once, before it returns, where update() would only schedule a
            // paint. The flag around it is reliable for that reason.
            surface->repaint();
            painting = false;
            // Gives a report that was put off until after the paint its chance to arrive before
            // the next frame and before the checks.
            QCoreApplication::processEvents();
        }
    };

    // Failing at every frame, the paint is reported once, and not from inside the paint event.
    repaint();
    QVERIFY(fault.entered);
    QCOMPARE(messages, QStringList{QStringLiteral("Disegno fallito")});
    QVERIFY(!reportedWhilePainting);
    // A paint that succeeds ends that failure: the next one is reported anew.
    fault.failing = false;
    repaint();
    // Three good frames add nothing: the list still holds the one message from the first round.
    QCOMPARE(messages, QStringList{QStringLiteral("Disegno fallito")});
    fault.failing = true;
    repaint();
    QCOMPARE(messages, QStringList(2, QStringLiteral("Disegno fallito")));
    QVERIFY(!reportedWhilePainting);
}

// Supplies main(), with a QApplication for the widgets, and runs the slots in the order they are
// declared. The generated file included after it is needed because the class with Q_OBJECT is
// defined in a source file and not in a header.
QTEST_MAIN(DispatchTest)
#include "dispatch-test.moc"
