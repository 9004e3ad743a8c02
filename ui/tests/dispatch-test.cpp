// SPDX-License-Identifier: MIT

// The guarded call every handler runs under: what it catches, where the failure goes, and the menu items and
// signals that reach their handlers through it.

#include "dispatch/dispatch.h"
#include "dispatch/failures.h"
#include "tips/failure.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

#include <new>
#include <stdexcept>
#include <string_view>

class DispatchTest final : public QObject {
    Q_OBJECT

private slots:
    void dispatchReportsWhatAHandlerThrows_data();
    void dispatchReportsWhatAHandlerThrows();
    void failureWhileReportingGoesToStandardError_data();
    void failureWhileReportingGoesToStandardError();
    void failureGoesToTheInstalledReporterUnlessASinkTakesIt();
    void menuItemsAndSignalsReachTheirHandlersUnderTheCatch_data();
    void menuItemsAndSignalsReachTheirHandlersUnderTheCatch();
};

void DispatchTest::dispatchReportsWhatAHandlerThrows_data()
{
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
    ui::dispatch::setFailureSink({});
    QVERIFY(stepBefore);
    QCOMPARE(stepAfter, reported.isEmpty());
    QCOMPARE(messages, reported.isEmpty() ? QStringList() : QStringList{reported});
}

void DispatchTest::failureWhileReportingGoesToStandardError_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("warning");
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

void DispatchTest::failureWhileReportingGoesToStandardError()
{
    QFETCH(int, kind);
    QFETCH(QString, warning);
    ui::dispatch::setFailureSink([&](std::string_view) {
        if (kind == 0)
            throw std::runtime_error("no display");
        if (kind == 1)
            throw std::bad_alloc();
        throw 42;
    });
    const auto restore = qScopeGuard([] { ui::dispatch::setFailureSink({}); });
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    ui::dispatch::guarded([] { throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt")); });
}

void DispatchTest::failureGoesToTheInstalledReporterUnlessASinkTakesIt()
{
    QStringList reported, sunk;
    const auto failing = [] { throw tips::Failure(tips::messages::cannotOpenFile("Lista.txt")); };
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
    HandlerOwner owner;
    owner.fail = fail;
    QMenu menu;
    QPushButton button;
    if (menuItem) {
        QAction* action = ui::dispatch::addAction(&menu, QStringLiteral("&Esegui"), QKeySequence(Qt::Key_F5),
                                                  &owner, &HandlerOwner::Run1Click);
        QCOMPARE(action->text(), QStringLiteral("&Esegui"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(menu.actions(), QList<QAction*>{action});
        action->trigger();
    } else {
        ui::dispatch::connectHandler(&button, &QPushButton::clicked, &owner, &HandlerOwner::Run1Click);
        button.click();
    }
    QCOMPARE(owner.runs, 1);
    QCOMPARE(messages, fail ? QStringList{QStringLiteral("Cannot open file Lista.txt")} : QStringList());
}

QTEST_MAIN(DispatchTest)
#include "dispatch-test.moc"
