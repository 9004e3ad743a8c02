// SPDX-License-Identifier: MIT

// The search dialog's result list: the entry it shows for a tip, and the tip and text of its current row.

#include "components/resultlist.h"
#include "failure.h"
#include "tips/search.h"

#include <QTest>

#include <climits>

using namespace ui::components;

// The checks come in pairs: a `_data` slot fills a table, and the slot of the same name runs once
// for each of its rows. `QFETCH` finds a column by name and type, so a column changed in one must
// be changed in the other.
class ResultListTest final : public QObject {
    Q_OBJECT

private slots:
    void resultEntryIsTipHashAndTheNumber_data();
    void resultEntryIsTipHashAndTheNumber();
    void resultListGivesTheCurrentRowsTipAndText_data();
    void resultListGivesTheCurrentRowsTipAndText();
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

void ResultListTest::resultListGivesTheCurrentRowsTipAndText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("tip");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failure");
    // The -1 in the message is the index the list has when no row is current, the same value
    // `currentRow()` gives.
    const QString noRow = QStringLiteral("List index out of bounds (-1)");
    QTest::addRow("first row") << 0 << qint64(3) << QStringLiteral("Tip #3")
                               << QStringLiteral("(no failure)");
    // The tips are appended as 3, 12, 7, out of order, so a tip worked out from the row number or
    // from sorting would not match: row 1 must give 12.
    QTest::addRow("row of a later tip")
        << 1 << qint64(12) << QStringLiteral("Tip #12") << QStringLiteral("(no failure)");
    QTest::addRow("last row") << 2 << qint64(7) << QStringLiteral("Tip #7") << QStringLiteral("(no failure)");
    QTest::addRow("no current row") << -1 << qint64(0) << QString() << noRow;
}

void ResultListTest::resultListGivesTheCurrentRowsTipAndText()
{
    QFETCH(int, row);
    QFETCH(qint64, tip);
    QFETCH(QString, text);
    QFETCH(QString, failure);
    ResultList list;
    for (const tips::TipNumber found : {3, 12, 7})
        list.append(found);
    // An invalid index takes the current row away, so `currentRow()` then gives -1 as the table
    // says.
    list.setCurrentIndex(row < 0 ? QModelIndex() : list.model()->index(row, 0));
    QCOMPARE(list.currentRow(), row);

    // A failing call never reaches its assignment, so these starting values stay; the "no current
    // row" line expects just them, 0 and an empty text.
    tips::TipNumber gotTip = 0;
    QString gotText;
    QCOMPARE(ui::test::failureOf([&] { gotTip = list.currentTip(); }), failure);
    QCOMPARE(ui::test::failureOf([&] { gotText = list.currentText(); }), failure);
    QCOMPARE(gotTip, tip);
    QCOMPARE(gotText, text);
}

QTEST_MAIN(ResultListTest)
#include "resultlist-test.moc"
