// SPDX-License-Identifier: MIT

// The catalogue list's geometry, worked out from row numbers: where rows lie and are drawn, how far the list
// scrolls, where the keys, clicks and the wheel lead, and what a screen reader is told, from a few rows to a
// million.

#include "components/accessibility.h"
#include "components/fonts.h"
#include "components/tiplist.h"
#include "failure.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <string>

using namespace ui::components;

namespace {

constexpr int rowHeight = TipList::rowHeight;

std::string titles(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += std::to_string(i) + " - Tip numero " + std::to_string(i) + "\r\n";
    return bytes;
}

/// A shown list of \a rows titles, \a height pixels high.
std::unique_ptr<TipList> shownList(int rows, int height)
{
    auto list = std::make_unique<TipList>();
    list->resize(200, height);
    list->setCatalogue(tips::Catalogue::fromBytes(titles(rows)));
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        return nullptr;
    list->setFocus();
    return list;
}

tips::Catalogue catalogueOf(std::string bytes)
{
    return tips::Catalogue::fromBytes(std::move(bytes));
}

int top(const TipList& list)
{
    return list.verticalScrollBar()->value();
}

} // namespace

class TipListTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsLieByTheirNumberAndTheScroll_data();
    void rowsLieByTheirNumberAndTheScroll();
    void keysMoveByRowsAndByPages_data();
    void keysMoveByRowsAndByPages();
    void rowSelectedFromCodeComesIntoSight();
    void listNotShownPlacesRowsByItsSize();
    void clickedRowComesIntoSightUnlessTheUserScrolls();
    void wheelScrollsByLines();
    void scrolledRowsAreDrawnAsBefore();
    void screenReaderCellsLieOverTheirRows();
    void screenReaderRowsAreThoseOfTheRowsShown();

    void listStartsWithFirstRowCurrentAndNothingSelected();
    void listSelectsFromCodeSilentlyAndNotTheCurrentRow();
    void listNavigationKeySelectsItsTargetWithNothingSelected_data();
    void listNavigationKeySelectsItsTargetWithNothingSelected();
    void listClickSelectsEvenWithCtrl();
    void listRowsAreUniformAndNeverScrollSideways();
    void listDrawsAmpersandAsAccessKeyMarker();
};

void TipListTest::initTestCase()
{
    installAccessibleInterfaces();
}

void TipListTest::rowsLieByTheirNumberAndTheScroll_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addRow("all rows fit") << 3 << 100;
    QTest::addRow("last row partly shown") << 20 << 100;
    QTest::addRow("whole rows only") << 20 << 98;
    QTest::addRow("a million rows") << 1000000 << 555;
}

void TipListTest::rowsLieByTheirNumberAndTheScroll()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    const auto list = shownList(rows, height);
    QVERIFY(list);
    const int viewport = list->viewport()->height();
    const int width = list->viewport()->width();
    const int whole = viewport / rowHeight;
    // The list scrolls until the last row shows whole, and no further.
    QCOMPARE(list->verticalScrollBar()->maximum(), std::max(0, rows - whole));
    if (rows > whole)
        QCOMPARE(list->verticalScrollBar()->pageStep(), whole);
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);

    for (const int first : {0, 1, rows / 2, list->verticalScrollBar()->maximum()}) {
        list->verticalScrollBar()->setValue(first);
        if (top(*list) != first)
            continue; // not that far
        for (const int row : {first - 1, first, first + whole - 1, first + whole, rows - 1}) {
            if (row < 0 || row >= rows)
                continue;
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            QCOMPARE(rect, QRect(0, (row - first) * rowHeight, width, rowHeight));
            if (rect.top() >= 0 && rect.top() < viewport) {
                QCOMPARE(list->indexAt(rect.topLeft()).row(), row);
                QCOMPARE(list->indexAt(QPoint(width - 1, rect.bottom())).row(), row);
            }
        }
        QVERIFY(!list->indexAt(QPoint(width, 0)).isValid());
        QVERIFY(!list->indexAt(QPoint(-1, 0)).isValid());
        const int belowLast = (rows - first) * rowHeight;
        if (belowLast < viewport)
            QVERIFY(!list->indexAt(QPoint(0, belowLast)).isValid());
    }
}

void TipListTest::keysMoveByRowsAndByPages_data()
{
    // A list of 200 x 100 has a viewport of 98 pixels: six whole rows and a part of the seventh, so a page
    // is five rows, one less than fit, and the row left is still in sight.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    // clang-format off
    QTest::addRow("down")                        << 20 << 0  << int(Qt::Key_Down)     << 1  << 0;
    QTest::addRow("down to the partly shown row") << 20 << 5  << int(Qt::Key_Down)     << 6  << 1;
    QTest::addRow("up at the first row")         << 20 << 0  << int(Qt::Key_Up)       << 0  << 0;
    QTest::addRow("page down within sight")      << 20 << 0  << int(Qt::Key_PageDown) << 5  << 0;
    QTest::addRow("page down out of sight")      << 20 << 5  << int(Qt::Key_PageDown) << 10 << 5;
    QTest::addRow("page down near the end")      << 20 << 17 << int(Qt::Key_PageDown) << 19 << 14;
    QTest::addRow("page up near the start")      << 20 << 3  << int(Qt::Key_PageUp)   << 0  << 0;
    QTest::addRow("end")                         << 20 << 0  << int(Qt::Key_End)      << 19 << 14;
    QTest::addRow("home")                        << 20 << 19 << int(Qt::Key_Home)     << 0  << 0;
    QTest::addRow("a million: end")              << 1000000 << 0      << int(Qt::Key_End)      << 999999 << 999994;
    QTest::addRow("a million: page up from the end") << 1000000 << 999999 << int(Qt::Key_PageUp) << 999994 << 999994;
    QTest::addRow("a million: page down midway") << 1000000 << 500000 << int(Qt::Key_PageDown) << 500005 << 500000;
    // clang-format on
}

void TipListTest::keysMoveByRowsAndByPages()
{
    QFETCH(int, rows);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, top);
    const auto list = shownList(rows, 100);
    QVERIFY(list);
    QCOMPARE(list->viewport()->height(), 98);
    if (start != 0)
        list->selectRow(start);
    QSignalSpy chosen(list.get(), &TipList::userSelected);
    QTest::keyClick(list.get(), Qt::Key(key));
    QCOMPARE(list->currentRow(), row);
    QCOMPARE(list->selectedRow(), row);
    QCOMPARE(::top(*list), top);
    QCOMPARE(chosen.count(), 1);
}

void TipListTest::rowSelectedFromCodeComesIntoSight()
{
    const auto list = shownList(1000, 100);
    QVERIFY(list);
    list->selectRow(500); // below: shown at the bottom, whole
    QCOMPARE(top(*list), 495);
    list->selectRow(497); // in sight: nothing moves
    QCOMPARE(top(*list), 495);
    list->selectRow(3); // above: shown at the top
    QCOMPARE(top(*list), 3);
    list->selectRow(999);
    QCOMPARE(top(*list), 994);

    // After the rows are replaced, a row is placed by the new rows' scroll range at once.
    const int chosen = list->currentRow();
    list->setCatalogue(tips::Catalogue::fromBytes(titles(1003)));
    list->selectRow(chosen);
    QCOMPARE(top(*list), 994);
    QCOMPARE(list->visualRect(list->model()->index(999, 0)).top(), 5 * rowHeight);
    list->setCatalogue(tips::Catalogue::fromBytes(titles(4)));
    QCOMPARE(top(*list), 0);
    QCOMPARE(list->visualRect(list->model()->index(0, 0)).top(), 0);
}

void TipListTest::listNotShownPlacesRowsByItsSize()
{
    // A row chosen from code before the list is first shown scrolls and pages by the size the list is given,
    // not by a viewport that is laid out only once it is shown.
    TipList list;
    list.resize(200, 100);
    list.setCatalogue(tips::Catalogue::fromBytes(titles(1000)));
    QCOMPARE(list.verticalScrollBar()->pageStep(), 6);
    QCOMPARE(list.verticalScrollBar()->maximum(), 994);
    list.selectRow(500);
    QCOMPARE(top(list), 495);
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.verticalScrollBar()->pageStep(), 12);
    QCOMPARE(list.visualRect(list.model()->index(500, 0)).top(), 5 * rowHeight);
}

void TipListTest::clickedRowComesIntoSightUnlessTheUserScrolls()
{
    const auto list = shownList(20, 100);
    QVERIFY(list);
    QSignalSpy chosen(list.get(), &TipList::userSelected);
    const QPoint partlyShown(10, list->viewport()->height() - 1);
    const int interval = QApplication::doubleClickInterval() + 200;

    // Not at once, so that a double click lands on the same row; then the row shows whole.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, partlyShown);
    QCOMPARE(list->selectedRow(), 6);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(top(*list), 0);
    QTest::qWait(interval);
    QCOMPARE(top(*list), 1);

    // Scrolling away in between leaves the view where the user put it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, partlyShown);
    QCOMPARE(list->selectedRow(), 7);
    list->verticalScrollBar()->setValue(10);
    QTest::qWait(interval);
    QCOMPARE(top(*list), 10);
}

void TipListTest::wheelScrollsByLines()
{
    const auto list = shownList(1000, 100);
    QVERIFY(list);
    const auto turn = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
    };
    const int lines = QApplication::wheelScrollLines();
    turn(-120);
    QCOMPARE(top(*list), lines);
    turn(-240);
    QCOMPARE(top(*list), 3 * lines);
    turn(120);
    QCOMPARE(top(*list), 2 * lines);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->selectedRow(), -1);
}

void TipListTest::scrolledRowsAreDrawnAsBefore()
{
    // A row looks the same wherever it is drawn: moved on the screen by a small scroll, or drawn anew
    // after a long one.
    const auto list = shownList(1000, 100);
    QVERIFY(list);
    list->setFocusPolicy(Qt::NoFocus);
    list->clearFocus();
    // As the screen shows it, from the window's backing store, not drawn afresh.
    const auto rowImage = [&](int row) {
        QApplication::processEvents();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QRectF inWindow(list->viewport()->mapTo(list.get(), rect.topLeft()), rect.size());
        const QImage window = list->screen()->grabWindow(list->winId()).toImage();
        const qreal scale = window.devicePixelRatio();
        return window.copy(QRectF(inWindow.topLeft() * scale, inWindow.size() * scale).toRect());
    };
    list->verticalScrollBar()->setValue(40);
    const QImage atTop = rowImage(42);
    list->verticalScrollBar()->setValue(41);
    QCOMPARE(rowImage(42), atTop);
    list->verticalScrollBar()->setValue(39);
    QCOMPARE(rowImage(42), atTop);
    list->verticalScrollBar()->setValue(900);
    list->verticalScrollBar()->setValue(38);
    QCOMPARE(rowImage(42), atTop);
    QVERIFY(rowImage(43) != atTop);
}

void TipListTest::screenReaderCellsLieOverTheirRows()
{
    const auto list = shownList(1000, 100);
    QVERIFY(list);
    list->verticalScrollBar()->setValue(300);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list.get());
    QVERIFY(view);
    QAccessibleTableInterface* table = view->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1000);
    for (const int row : {300, 303, 305}) {
        const QRect drawn = list->visualRect(list->model()->index(row, 0));
        const QRect onScreen(list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size());
        QCOMPARE(table->cellAt(row, 0)->rect(), onScreen);
    }
}

void TipListTest::screenReaderRowsAreThoseOfTheRowsShown()
{
    // A row is made when it is first read and kept; once the rows are replaced, a row read before reads
    // as gone, and the same row asked for again reads the new title.
    const auto list = shownList(1000000, 100);
    QVERIFY(list);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list.get());
    QCOMPARE(view->childCount(), 1000000);
    QAccessibleInterface* last = view->child(999999);
    QVERIFY(last);
    QCOMPARE(view->child(999999), last);
    QCOMPARE(view->indexOfChild(last), 999999);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("1000000 - Tip numero 1000000"));
    const QAccessible::Id lastId = QAccessible::uniqueId(last);
    QCOMPARE(view->child(1)->text(QAccessible::Name), QStringLiteral("2 - Tip numero 2"));
    QVERIFY(!view->child(1000000));
    QVERIFY(!view->child(-1));

    list->setCatalogue(tips::Catalogue::fromBytes("uno\r\ndue\r\n"));
    QCOMPARE(view->childCount(), 2);
    QAccessibleInterface* gone = QAccessible::accessibleInterface(lastId);
    QVERIFY(!gone || !gone->isValid());
    QCOMPARE(view->child(1)->text(QAccessible::Name), QStringLiteral("due"));
    QCOMPARE(view->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("uno"));
    QVERIFY(!view->child(2));
}

void TipListTest::listStartsWithFirstRowCurrentAndNothingSelected()
{
    TipList list;
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(ui::test::failureOf([&] { list.currentText(); }),
             QStringLiteral("List index out of bounds (-1)"));

    list.setCatalogue(catalogueOf("01 - uno\r\n02 - due\r\n"));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(list.selectedRow(), -1);
    QCOMPARE(list.currentText(), QStringLiteral("01 - uno"));
}

void TipListTest::listSelectsFromCodeSilentlyAndNotTheCurrentRow()
{
    TipList list;
    list.setCatalogue(catalogueOf("a\r\nb\r\nc\r\n"));
    QSignalSpy clicks(&list, &TipList::userSelected);

    list.selectRow(0); // already current: nothing at all
    QCOMPARE(list.selectedRow(), -1);
    list.selectRow(3); // no such row
    QCOMPARE(list.currentRow(), 0);
    list.selectRow(2);
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.selectedRow(), 2);
    QCOMPARE(clicks.count(), 0);

    list.setCatalogue(catalogueOf("x\r\ny\r\n"));
    QCOMPARE(list.selectedRow(), -1);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(clicks.count(), 0);
}

void TipListTest::listNavigationKeySelectsItsTargetWithNothingSelected_data()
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
    QTest::addRow("page down") << 0 << int(Qt::Key_PageDown) << -2;
}

void TipListTest::listNavigationKeySelectsItsTargetWithNothingSelected()
{
    QFETCH(int, current);
    QFETCH(int, key);
    QFETCH(int, selected);
    std::string titles;
    for (int i = 1; i <= 20; ++i)
        titles += "tip " + std::to_string(i) + "\r\n";
    TipList list;
    list.resize(200, 100);
    list.setCatalogue(catalogueOf(titles));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    if (current != 0) {
        list.selectRow(current);
        list.selectionModel()->clearSelection();
    }
    QCOMPARE(list.selectedRow(), -1);
    QSignalSpy clicks(&list, &TipList::userSelected);

    QTest::keyClick(&list, Qt::Key(key));
    QCOMPARE(clicks.count(), 1);
    if (selected == -2) // a page further than one row
        QVERIFY(list.selectedRow() > 1);
    else
        QCOMPARE(list.selectedRow(), selected);
    QCOMPARE(list.currentRow(), list.selectedRow());

    // Once a row is selected, a key that leads nowhere new changes nothing and fires nothing.
    if (key == Qt::Key_Up || key == Qt::Key_Home || key == Qt::Key_End) {
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
    }
}

void TipListTest::listClickSelectsEvenWithCtrl()
{
    TipList list;
    list.resize(200, 100);
    list.setCatalogue(catalogueOf("a\r\nb\r\nc\r\n"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &TipList::userSelected);
    const QPoint row1 = list.visualRect(list.model()->index(1, 0)).center();

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row1);
    QCOMPARE(list.selectedRow(), 1);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    QCOMPARE(list.selectedRow(), 1);
    QCOMPARE(clicks.count(), 1);
}

void TipListTest::listRowsAreUniformAndNeverScrollSideways()
{
    TipList list;
    list.resize(100, 100);
    list.setCatalogue(catalogueOf("short\r\n" + std::string(500, 'W') + "\r\n"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.visualRect(list.model()->index(0, 0)).height(), 16);
    QCOMPARE(list.visualRect(list.model()->index(1, 0)).height(), 16);
    list.selectRow(1);
    QCOMPARE(list.horizontalScrollBar()->maximum(), 0);
    QVERIFY(!list.horizontalScrollBar()->isVisible());
}

void TipListTest::listDrawsAmpersandAsAccessKeyMarker()
{
    // Rows 0 to 2 hold marked titles, rows 3 and 4 what they must look like.
    TipList list;
    list.resize(200, 120);
    list.setCatalogue(catalogueOf("R&&D\r\n&Tip\r\nx\r\nR&D\r\nTip\r\n"));
    list.setFocusPolicy(Qt::NoFocus); // no focus rectangle over the current row
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const auto rowImage = [&](int row) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        return list.viewport()->grab(rect).toImage();
    };
    // "&&" is one ampersand; drawn by hand, without marker handling, at 2 pixels in, centred, maroon.
    const QImage sample = rowImage(2);
    QImage expected(sample.size(), sample.format());
    expected.fill(buttonFace());
    {
        QPainter p(&expected);
        p.setFont(list.font());
        p.setPen(maroon);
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
    const auto inkRight = [&](const QImage& image) {
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (inked(image, x, y))
                    right = std::max(right, x);
        return right;
    };
    QVERIFY(qAbs(inkRight(marked) - inkRight(plain)) <= 1);
    const QFontMetrics metrics(list.font());
    const int underlined = metrics.horizontalAdvance(QLatin1Char('T')) - 2;
    bool underline = false;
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

QTEST_MAIN(TipListTest)
#include "tiplist-test.moc"
