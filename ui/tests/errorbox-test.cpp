// SPDX-License-Identifier: MIT

// The error box: the message as shown, how the box looks, and what it does while it is up.

#include "shell/errorbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <string_view>

// Each private slot is a test that Qt Test runs in declaration order, and the _data slot feeds its
// rows to the slot of the same name. The tests either build an ErrorBox and look at it directly,
// or go through report(), which keeps hold of its box until someone accepts it.
class ErrorBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void errorBoxAddsFullStopAfterLetters_data();
    void errorBoxAddsFullStopAfterLetters();
    void errorBoxLooksAsDesigned();
    void errorBoxComesBackWhenMinimized();
    void errorBoxCopiesItselfOnCtrlC();
    void errorBoxKeepsEnabledStatesTimersAndActiveWindow();
};

void ErrorBoxTest::errorBoxAddsFullStopAfterLetters_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::addRow("path ending in a letter") << QByteArray("Cannot open file Lista.txt") << QStringLiteral("Cannot open file Lista.txt.");
    QTest::addRow("closing parenthesis") << QByteArray("List index out of bounds (-1)") << QStringLiteral("List index out of bounds (-1)");
    QTest::addRow("digit") << QByteArray("Cannot open file Dati/VNK7") << QStringLiteral("Cannot open file Dati/VNK7.");
    // The rows around this one pin the boundary: a slash (0x2F) is one above the full stop (0x2E)
    // and gets a stop added, a hyphen (0x2D) is one below and doesn't.
    QTest::addRow("slash, just above the full stop") << QByteArray("a/") << QStringLiteral("a/.");
    QTest::addRow("full stop itself") << QByteArray("Done.") << QStringLiteral("Done.");
    QTest::addRow("hyphen, just below") << QByteArray("a-") << QStringLiteral("a-");
    QTest::addRow("space") << QByteArray("a ") << QStringLiteral("a ");
    QTest::addRow("quote") << QByteArray("'x' is not a valid integer value") << QStringLiteral("'x' is not a valid integer value.");
    // In UTF-8 the last byte is 0xA8, which is negative where char is signed, so comparing plain
    // chars with the full stop would leave the stop out here.
    QTest::addRow("accented letter") << QByteArray("perch\xc3\xa8") << QStringLiteral("perch\u00e8.");
    // There is no last character to look at, and no lone full stop may come out.
    QTest::addRow("empty") << QByteArray() << QString();
    // clang-format on
}

void ErrorBoxTest::errorBoxAddsFullStopAfterLetters()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    QCOMPARE(ui::shell::ErrorBox::textFor(std::string_view(message.constData(), std::size_t(message.size()))),
             shown);
}

void ErrorBoxTest::errorBoxLooksAsDesigned()
{
    ui::shell::ErrorBox box(QStringLiteral("<b>Cannot open file Lista.txt.</b>"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Varnok"));
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.buttons().size(), 1);
    // With the count of one above, this rules out any button beside OK.
    QCOMPARE(box.standardButtons(), QMessageBox::Ok);
    // A message is shown as it is, even when it looks like markup.
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    // A caption and a close box only, above every other window, the stay-on-top search dialog too.
    const Qt::WindowFlags flags = box.windowFlags();
    // testFlags() needs all three hints set, while the mask in the next check fails if even one of
    // the two size buttons is there.
    QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
}

void ErrorBoxTest::errorBoxComesBackWhenMinimized()
{
    ui::shell::ErrorBox box(QStringLiteral("Cannot open file Dati/VNK7.vnk."));
    box.QMessageBox::show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setWindowState(Qt::WindowMinimized);
    // The window system may report the state change late, so this keeps handling events until the
    // box is back or the wait runs out.
    QTRY_VERIFY(!box.isMinimized());
    QVERIFY(box.isVisible());
}

void ErrorBoxTest::errorBoxCopiesItselfOnCtrlC()
{
    ui::shell::ErrorBox box(QStringLiteral("Cannot open file Dati/VNK7.vnk."));
    box.QMessageBox::show(); // the box's own show() is the static one that waits for OK
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Emptied first, so text left by an earlier copy can't pass for this one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // The same rule stands before the title, between the parts and at the end; the button's
    // caption is followed by three spaces.
    const QString rule = QStringLiteral("---------------------------\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), rule + QStringLiteral("Varnok\n") + rule +
                                                       QStringLiteral("Cannot open file Dati/VNK7.vnk.\n") +
                                                       rule + QStringLiteral("OK   \n") + rule);
    QVERIFY(box.isVisible());
}

void ErrorBoxTest::errorBoxKeepsEnabledStatesTimersAndActiveWindow()
{
    QWidget active;
    QWidget disabled;
    active.setWindowTitle(QStringLiteral("active"));
    disabled.setWindowTitle(QStringLiteral("disabled"));
    disabled.show();
    // Disabled before the box goes up, so a box that simply enabled every window afterwards would
    // be caught.
    disabled.setEnabled(false);
    active.show();
    active.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&active));

    int ticks = 0;
    bool modalWhileUp = false;
    QTimer ticker;
    ticker.setInterval(1);
    // report() blocks, so the box can only be examined and closed from a timer running in its
    // event loop. With the box up from the first tick, ticks 1 and 2 return early and tick 3
    // accepts it.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        ++ticks;
        auto* box = qobject_cast<ui::shell::ErrorBox*>(QApplication::activeModalWidget());
        if (!box || ticks < 3)
            return;
        modalWhileUp = QGuiApplication::modalWindow() == box->windowHandle();
        box->accept();
    });
    ticker.start();
    // Has to hold here until accept() is called; if it returned at once, ticks would still be 0
    // and the first check below would fail.
    ui::shell::ErrorBox::report("Cannot open file Lista.txt");
    ticker.stop();

    QVERIFY2(ticks >= 3, "timers tick while the box is up");
    QVERIFY(modalWhileUp);
    QVERIFY(active.isEnabled());
    QVERIFY(!disabled.isEnabled());
    // Activation comes back through the window system, so it is waited for rather than read at
    // once.
    QVERIFY(QTest::qWaitForWindowActive(&active));
}

QTEST_MAIN(ErrorBoxTest)
#include "errorbox-test.moc"
