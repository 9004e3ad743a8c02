// SPDX-License-Identifier: MIT

// The search dialog's result list: the entry it shows for a tip.

#include "components/resultlist.h"
#include "tips/search.h"

#include <QTest>

#include <climits>

using namespace ui::components;

class ResultListTest final : public QObject {
    Q_OBJECT

private slots:
    void resultEntryIsTipHashAndTheNumber_data();
    void resultEntryIsTipHashAndTheNumber();
};

void ResultListTest::resultEntryIsTipHashAndTheNumber_data()
{
    QTest::addColumn<qint64>("tip");
    QTest::addColumn<QString>("entry");
    QTest::addRow("tip 7") << qint64(7) << QStringLiteral("Tip #7");
    QTest::addRow("tip 10") << qint64(10) << QStringLiteral("Tip #10");
    QTest::addRow("a million") << qint64(1000000) << QStringLiteral("Tip #1000000");
    QTest::addRow("largest int") << qint64(INT_MAX) << QStringLiteral("Tip #2147483647");
    QTest::addRow("negative") << qint64(-3) << QStringLiteral("Tip #-3");
}

void ResultListTest::resultEntryIsTipHashAndTheNumber()
{
    QFETCH(qint64, tip);
    QFETCH(QString, entry);
    QCOMPARE(resultEntry(tip), entry);
    // The library reads the entry back to the same number.
    QCOMPARE(tips::tipNumberOfEntry(resultEntry(tip).toStdString()), tip);
}

QTEST_MAIN(ResultListTest)
#include "resultlist-test.moc"
