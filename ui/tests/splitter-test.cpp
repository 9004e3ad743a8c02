// SPDX-License-Identifier: MIT

// The splitter between the main window's list and text view: the limits a drag keeps to, and the line it
// draws while dragging.

#include "components/alignlayout.h"
#include "components/splitter.h"

#include <QImage>
#include <QLayout>
#include <QList>
#include <QPalette>
#include <QTest>

using namespace ui::components;

// Drives a Splitter with simulated mouse and key events in a 600 pixel wide container, then checks
// widths, positions and pixels. QTest runs the first test once for each row of its _data table.
// Both tests build a fresh SplitFixture, so no drag state carries over. The path is press, moves,
// perhaps Esc, then release, and the list takes its new width only at the release.
class SplitterTest final : public QObject {
    Q_OBJECT

private slots:
    void splitterKeepsTheListWithinLimits_data();
    void splitterKeepsTheListWithinLimits();
    void splitterDrawsAnInvertedCheckerboardWhileDragging();
};

namespace {

/// A container laid out as the main window's Panel2: a list on the left, the splitter, a view filling.
struct SplitFixture {
    // Must stay the first member: the initialisers below take its address as parent, and as parent
    // it deletes the three widgets.
    QWidget container;
    QWidget* list = new QWidget(&container);
    Splitter* splitter = new Splitter(&container);
    QWidget* view = new QWidget(&container);

    explicit SplitFixture(int width)
    {
        auto* layout = new AlignLayout(&container);
        list->resize(287, 0);
        splitter->resize(2, 0);
        splitter->setControl(list);
        // The checks count on this order from the left: list at 0 to 286, splitter at 287 and 288,
        // view from 289.
        layout->addWidget(list, AlignLayout::Align::Left);
        layout->addWidget(splitter, AlignLayout::Align::Left);
        layout->addWidget(view, AlignLayout::Align::Client);
        container.resize(width, 200);
        container.show();
    }
};

} // namespace

void SplitterTest::splitterKeepsTheListWithinLimits_data()
{
    QTest::addColumn<int>("startWidth");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("moves"); // successive mouse offsets from the press
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("width");
    const int left = int(Qt::LeftButton);
    // Container 600 wide: the list may take up to 600 - 32 = 568.
    // clang-format off
    QTest::addRow("drag within the limits") << 287 << left << QList<int>{20, 50} << false << 337;
    QTest::addRow("drag past the right limit") << 287 << left << QList<int>{400} << false << 568;
    // 287 - 256 = 31 is the narrowest width a drag can leave; one pixel less, 30, closes the list
    // to 0.
    QTest::addRow("drag to 31 stays open") << 287 << left << QList<int>{-256} << false << 31;
    QTest::addRow("drag to 30 closes") << 287 << left << QList<int>{-257} << false << 0;
    QTest::addRow("drag far left closes") << 287 << left << QList<int>{-400} << false << 0;
    // Offsets count from the press, not from the previous move: 287 - 200 = 87.
    QTest::addRow("drag back out of the closed zone") << 287 << left << QList<int>{-400, -200} << false << 87;
    QTest::addRow("right button does not drag") << 287 << int(Qt::RightButton) << QList<int>{50} << false << 287;
    QTest::addRow("Esc cancels the drag") << 287 << left << QList<int>{50} << true << 287;
    QTest::addRow("click reopens a closed list") << 0 << left << QList<int>{} << false << 30;
    QTest::addRow("click keeps an open list") << 287 << left << QList<int>{} << false << 287;
    // clang-format on
}

void SplitterTest::splitterKeepsTheListWithinLimits()
{
    QFETCH(int, startWidth);
    QFETCH(int, button);
    QFETCH(QList<int>, moves);
    QFETCH(bool, escape);
    QFETCH(int, width);
    SplitFixture f(600);
    // The fixture is already laid out for 287, so the layout is run again at once to put the
    // splitter and the view beside the new width before the press.
    f.list->resize(startWidth, f.list->height());
    f.container.layout()->invalidate();
    f.container.layout()->activate();
    QVERIFY(QTest::qWaitForWindowExposed(&f.container));
    QCOMPARE(f.splitter->maxSize(), 568);

    const QPoint press(1, 10);
    QTest::mousePress(f.splitter, Qt::MouseButton(button), {}, press);
    for (const int dx : moves) {
        // The point is relative to the splitter, which stays in place during the drag, so dx
        // remains an offset from the press.
        QTest::mouseMove(f.splitter, press + QPoint(dx, 0));
        QCOMPARE(f.list->width(), startWidth); // nothing moves before the release
    }
    // The key goes to the view, so the splitter has to notice Esc even when another widget
    // receives it.
    if (escape)
        QTest::keyClick(f.view, Qt::Key_Escape);
    // The release comes after Esc too and must not resize the list then. last() needs a non-empty
    // list, so a plain click releases where it pressed.
    QTest::mouseRelease(f.splitter, Qt::MouseButton(button), {},
                        press + QPoint(moves.isEmpty() ? 0 : moves.last(), 0));

    QCOMPARE(f.list->width(), width);
    QCOMPARE(f.splitter->x(), width);
    QCOMPARE(f.view->x(), width + 2);
    QVERIFY(!f.splitter->isDragging());
}

void SplitterTest::splitterDrawsAnInvertedCheckerboardWhileDragging()
{
    SplitFixture f(600);
    QPalette colours = f.view->palette();
    // A known colour under the line: 0x204060 inverts to 0xDFBF9F, so the two kinds of pixel
    // cannot be confused.
    colours.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
    f.view->setPalette(colours);
    f.view->setAutoFillBackground(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.container));
    const QImage before = f.container.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QTest::mousePress(f.splitter, Qt::LeftButton, {}, QPoint(0, 10));
    QTest::mouseMove(f.splitter, QPoint(100, 10));
    const QImage during = f.container.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // 287 + 100, the left one of the line's two columns.
    const int lineX = 387;
    for (int y = 20; y < 24; ++y) {
        // Takes in one column on either side of the line, which must stay as it was. In row 20, x
        // = 387 gives an odd sum and is unchanged, while 388 gives 408 and is inverted; row 21
        // swaps them.
        for (int x = lineX - 1; x <= lineX + 2; ++x) {
            const bool onLine = x >= lineX && x < lineX + 2;
            const bool inverted = onLine && ((x + y) & 1) == 0;
            // The inversion also clears the alpha byte, which RGB32 pixels read back as 0xFF, so
            // it is set again.
            const QRgb expected = inverted ? (~before.pixel(x, y) | 0xFF000000u) : before.pixel(x, y);
            QCOMPARE(during.pixel(x, y), expected);
        }
    }
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(f.list->width(), 387);
}

QTEST_MAIN(SplitterTest)
#include "splitter-test.moc"
