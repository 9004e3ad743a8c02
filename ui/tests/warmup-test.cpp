// SPDX-License-Identifier: MIT

// Start-up's warm-up looks the main window's fonts up on a thread of its own while the windows are made:
// the windows still get the look-alikes they would get without it, also while the thread is at work, and a
// warm-up whose application object is never made (no display to open) still lets the program end.

#include "fonts.h"
#include "warmup.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

class WarmUpTest : public QObject {
    Q_OBJECT

private slots:
    void fontsAreTheLookAlikes_data();
    void fontsAreTheLookAlikes();
};

void WarmUpTest::fontsAreTheLookAlikes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::addRow("text view, looked up ahead")   << look::courierNew  << 12 << int(look::Plain) << QStringLiteral("Liberation Mono");
    QTest::addRow("menu bar, looked up ahead")    << look::msSansSerif << 11 << int(look::Plain) << QStringLiteral("Liberation Sans");
    QTest::addRow("bold, at a size not ahead")    << look::msSansSerif << 16 << int(look::Bold)  << QStringLiteral("Liberation Sans");
    QTest::addRow("italic, at a size not ahead") << look::courierNew  << 13 << int(look::Italic) << QStringLiteral("Liberation Mono");
    // clang-format on
}

void WarmUpTest::fontsAreTheLookAlikes()
{
    QFETCH(QString, family);
    QFETCH(int, pixelHeight);
    QFETCH(int, style);
    QFETCH(QString, shown);
    const QFontInfo info(look::font(family, pixelHeight, style));
    QCOMPARE(info.family(), shown);
    QCOMPARE(info.pixelSize(), pixelHeight);
    QCOMPARE(info.bold(), bool(style & look::Bold));
    QCOMPARE(info.italic(), bool(style & look::Italic));
}

int main(int argc, char* argv[])
{
    {
        // Dropped before any application object exists: its thread must not wait for one.
        const ui::StartUpWarmUp abandoned;
    }
    ui::StartUpWarmUp warmUp;
    QApplication app(argc, argv);
    look::installFontSubstitutions();
    warmUp.beforeWindows();
    // The cases run while the thread may still be looking the same fonts up.
    WarmUpTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    warmUp.windowsMade();
    return failures;
}

#include "warmup-test.moc"
