// SPDX-License-Identifier: MIT

#include "collection.h"
#include "components/alignlayout.h"
#include "components/bevelpanel.h"
#include "components/caption.h"
#include "components/resultlist.h"
#include "components/splitter.h"
#include "components/tiplist.h"
#include "offscreenscreens.h"
#include "startup/startup.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/infopanel.h"
#include "windowstest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace ui::components;

using ui::test::frame;
using ui::test::parts;

namespace {

/// The scale the test runs at: QT_SCALE_FACTOR, as a user sets it, or 1.
qreal scale()
{
    // An unset, empty or unreadable variable leaves `ok` false, and zero or a negative number is
    // refused below, so callers can multiply by the result without checking it: "1.5" gives 1.5,
    // "abc" and "0" give 1.
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

QString describe(const QWidget* w)
{
    // Components without an object name are told apart by class, so that a failure message still
    // points at something. The position that follows is relative to the component's parent.
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(name)
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

/// What does not fit in \a w: its caption wider or taller than the component leaves for it.
QString textProblem(const QWidget* w)
{
    const QFontMetrics metrics = w->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // An empty label can still have a height in its size hint, but no text of it can be cut.
        if (label->text().isEmpty())
            return {};
        // Wrapped text adapts to the width it gets, so only the height at that width can be too
        // much.
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height()
                       ? QStringLiteral("wrapped text needs %1 pixels")
                             .arg(label->heightForWidth(label->width()))
                       : QString();
        // A label on one line must fit both ways. Needing exactly the label's size is a fit.
        const QSize needed = label->sizeHint();
        return needed.width() > label->width() || needed.height() > label->height()
                   ? QStringLiteral("text needs %1x%2").arg(needed.width()).arg(needed.height())
                   : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString caption = shownCaption(button->text());
        int room = button->width();
        // The text does not get the whole button: a radio button loses its round indicator and the
        // gap after it, another button a frame on both sides. With a frame of 2, a button 75 wide
        // leaves 71 for the caption.
        if (qobject_cast<const QRadioButton*>(button))
            room -= w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                    w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        else
            room -= 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const int width = metrics.horizontalAdvance(caption);
        return width > room || metrics.height() > button->height()
                   ? QStringLiteral("caption needs %1x%2, room %3x%4")
                         .arg(width)
                         .arg(metrics.height())
                         .arg(room)
                         .arg(button->height())
                   : QString();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return metrics.horizontalAdvance(group->title()) > group->width() ? QStringLiteral("title too wide")
                                                                          : QString();
    // Only the height counts, for a text too long for a line edit scrolls sideways.
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return metrics.height() > edit->height() ? QStringLiteral("text %1 high").arg(metrics.height())
                                                 : QString();
    // An empty string means no problem, here and above; `layoutProblems` adds a line only for a
    // text that is not empty.
    return {};
}

/// The part of \a w that shows something: a label's text only, for labels are as big as the design says
/// but draw at their top left (two of the updates panel's steps share a row of pixels, empty in both).
QRect occupied(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // The wanted size is capped at the label's own, so a label of 200 x 17 whose text needs 60
        // x 13 occupies 60 x 13, and one whose text is too long occupies no more than its
        // geometry. `textProblem` reports the excess, so it does not show up a second time as an
        // overlap.
        const QSize text = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                             : label->sizeHint();
        return {label->pos(), text.boundedTo(label->size())};
    }
    return w->geometry();
}

/// Everything wrong with the components laid on \a container: one outside it, two whose shown parts
/// overlap, a caption that does not fit. Only shown components count.
QStringList layoutProblems(const QWidget* container)
{
    QStringList problems;
    // Direct children share one coordinate system, the container's, so their geometries can be
    // compared as they are. What lies in a nested container is not looked at; such a container
    // needs a call of its own, as the search dialog's group gets.
    const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<const QWidget*> shown;
    // Visibility is asked relative to the container, so a component counts unless it or something
    // between was hidden. A child that is a window of its own has screen coordinates and is left
    // out.
    for (const QWidget* child : children)
        if (child->isVisibleTo(container) && !child->isWindow())
            shown << child;
    // Starting the inner loop after `i` looks at each pair once, so an overlap is reported once
    // and no component is compared with itself.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget* w = shown[i];
        // Here the whole geometry counts, even the empty part of a label, unlike in the overlap
        // check.
        if (!container->rect().contains(w->geometry()))
            problems << describe(w) + QStringLiteral(": outside ") + describe(container);
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (occupied(w).intersects(occupied(shown[j])))
                problems << describe(w) + QStringLiteral(" overlaps ") + describe(shown[j]);
        if (const QString text = textProblem(w); !text.isEmpty())
            problems << describe(w) + QStringLiteral(": ") + text;
    }
    return problems;
}

} // namespace

// One run checks one scale, the one set in the environment before the program starts. The windows
// are made once in `initTestCase` and shared by the tests, so the tables can hold pointers to
// them; `cleanup` closes the dialogs again and leaves the main window open. Sizes are written in
// pixels at 96 dots per inch, and only the comparisons with grabbed pictures go over to screen
// pixels.
class ScalingTest final : public ui::test::WindowsTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowsGrowWithTheScale_data();
    void windowsGrowWithTheScale();
    void nothingIsCutOrOverlaps_data();
    void nothingIsCutOrOverlaps();
    void rowsHoldTheirText();
    void collapsedSearchDialogHidesExactlyTheResults();
    void bevelsCoverWholePixels();
    void dragLineInvertsWhatIsUnderIt();

private:
    void showSearchDialog(bool expanded);
};

void ScalingTest::initTestCase()
{
    // The base class's preparation is hidden by this slot of the same name, so it has to be called
    // here.
    WindowsTest::initTestCase();
    // Stops the run at once if the application did not take up the scale, for the expected sizes
    // below are computed from it.
    QCOMPARE(qApp->devicePixelRatio(), scale());
    m_collection = std::make_unique<ui::test::Collection>();
    // Both titles contain a 0, which `showSearchDialog` relies on to get a filled result list.
    ui::test::Collection::write(
        "Lista.txt", "01 - Leggere un file riga per riga\r\n02 - Cerca && sostituisci in una stringa\r\n");
    ui::test::Collection::writeTip(1, "Testo del tip\r\n");

    makeProgram();
    app::startup::showMainWindow(*VNKForm, app::startup::ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(VNKForm));
    // Puts a tip's title and text into the main window, so that the layout checks see it filled.
    // Row 0 is tip 1, the one tip with a text file here.
    parts(VNKForm)->ListBox1->selectRow(0);
    VNKForm->showCurrentTip();
}

void ScalingTest::cleanup()
{
    // The casts give the braced list a single element type; the forms are of different classes.
    for (QWidget* window : {static_cast<QWidget*>(TrovaForm), static_cast<QWidget*>(AggiorForm),
                            static_cast<QWidget*>(InfoForm), static_cast<QWidget*>(ListaForm)})
        window->close();
    // A failure reported during any test makes that test fail here, even if it never looked at the
    // list itself.
    QCOMPARE(m_failures, QStringList());
}

// Shows the dialog and, if asked, runs a search to widen it. A caller that needs the results
// column or rows in the list passes true; one that passes false gets the dialog with its results
// emptied and out of sight.
void ScalingTest::showSearchDialog(bool expanded)
{
    TrovaForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(TrovaForm));
    if (expanded) {
        // "0" is in every title's number.
        parts(TrovaForm)->Edit1->setText(QStringLiteral("0"));
        ui::test::Access::BitBtn1Click(*TrovaForm);
    }
}

void ScalingTest::windowsGrowWithTheScale_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QSize>("size"); // in pixels at 96 dots per inch
    // These sizes hold at every scale, for Qt measures widgets in units that do not depend on it;
    // only the grabbed picture grows.
    QTest::addRow("search dialog") << static_cast<QWidget*>(TrovaForm) << QSize(325, 154);
    QTest::addRow("updates panel") << static_cast<QWidget*>(AggiorForm) << QSize(385, 433);
    QTest::addRow("author panel") << static_cast<QWidget*>(InfoForm) << QSize(385, 353);
    QTest::addRow("first-release tips panel") << static_cast<QWidget*>(ListaForm) << QSize(569, 433);
}

void ScalingTest::windowsGrowWithTheScale()
{
    QFETCH(QWidget*, window);
    QFETCH(QSize, size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), size);
    QCOMPARE(window->devicePixelRatio(), scale());
    // The picture on the screen, in the screen's own pixels.
    const QSize onScreen = window->grab().size();
    // The picture has the scaled size, rounded per side: at 1.5 the search dialog's 325 x 154
    // becomes 487.5 x 231, so 488 x 231.
    QCOMPARE(onScreen, (QSizeF(size) * scale()).toSize());
}

void ScalingTest::nothingIsCutOrOverlaps_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QWidget*>("container");
    QTest::addColumn<bool>("expanded");
    QTest::addRow("main window") << static_cast<QWidget*>(VNKForm)
                                 << static_cast<QWidget*>(parts(VNKForm)->Panel2) << false;
    // Expanded, because collapsed the results column lies beyond the window's right edge and its
    // parts could not be judged against it.
    QTest::addRow("search dialog") << static_cast<QWidget*>(TrovaForm)
                                   << parts(TrovaForm)->Edit1->parentWidget() << true;
    // The group's radio buttons are not direct children of the dialog's container, so the row
    // above does not reach them.
    QTest::addRow("search dialog's group")
        << static_cast<QWidget*>(TrovaForm) << static_cast<QWidget*>(parts(TrovaForm)->GroupBox1) << false;
    QTest::addRow("updates panel") << static_cast<QWidget*>(AggiorForm)
                                   << static_cast<QWidget*>(frame(AggiorForm).Panel1) << false;
    QTest::addRow("author panel") << static_cast<QWidget*>(InfoForm)
                                  << static_cast<QWidget*>(frame(InfoForm).Panel1) << false;
    QTest::addRow("first-release tips panel")
        << static_cast<QWidget*>(ListaForm) << static_cast<QWidget*>(frame(ListaForm).Panel1) << false;
}

void ScalingTest::nothingIsCutOrOverlaps()
{
    QFETCH(QWidget*, window);
    QFETCH(QWidget*, container);
    QFETCH(bool, expanded);
    if (window == TrovaForm)
        showSearchDialog(expanded);
    else
        window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList problems = layoutProblems(container);
    // All problems go into one message, so a single run shows everything that is wrong with the
    // window.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    if (container != window)
        QVERIFY(window->rect().contains(container->geometry()));
}

void ScalingTest::rowsHoldTheirText()
{
    // A row's text must not be taller than the row, or its letters are cut at the top and bottom.
    QVERIFY(parts(VNKForm)->ListBox1->fontMetrics().height() <= TipList::rowHeight);
    showSearchDialog(true);
    // Without a first row the rectangle asked for next would be empty and its height would say
    // nothing about rows.
    QVERIFY(parts(TrovaForm)->FindBox->count() > 0);
    const QRect row = parts(TrovaForm)->FindBox->visualRect(parts(TrovaForm)->FindBox->model()->index(0, 0));
    QCOMPARE(row.height(), 13);
    QVERIFY(parts(TrovaForm)->FindBox->fontMetrics().height() <= row.height());
}

void ScalingTest::collapsedSearchDialogHidesExactlyTheResults()
{
    showSearchDialog(false);
    // The edge is the position just past the last pixel, x plus width. A component that ends
    // exactly at the window's edge therefore gives the window's width, which still counts as
    // inside.
    const auto rightEdge = [this](const QWidget* w) {
        return w->mapTo(TrovaForm, QPoint(w->width(), 0)).x();
    };
    const auto leftEdge = [this](const QWidget* w) { return w->mapTo(TrovaForm, QPoint(0, 0)).x(); };
    // Compared in the screen's pixels, where a part of a pixel shows as a whole one.
    const auto device = [](int x) { return qRound(x * scale()); };
    const int width = device(TrovaForm->width());
    for (const QWidget* input :
         {static_cast<QWidget*>(parts(TrovaForm)->Edit1), static_cast<QWidget*>(parts(TrovaForm)->BitBtn1),
          static_cast<QWidget*>(parts(TrovaForm)->BitBtn2)})
        QVERIFY2(device(rightEdge(input)) <= width, qPrintable(describe(input)));
    // A left edge equal to the width is already out of sight, since the window's last column is
    // `width - 1`.
    for (const QWidget* result :
         {static_cast<QWidget*>(parts(TrovaForm)->Label2), static_cast<QWidget*>(parts(TrovaForm)->Edit2),
          static_cast<QWidget*>(parts(TrovaForm)->FindBox)})
        QVERIFY2(device(leftEdge(result)) >= width, qPrintable(describe(result)));

    // The same dialog is now widened by a search. The window's width is read again below, for
    // `width` still holds the collapsed one.
    ui::test::Access::BitBtn1Click(*TrovaForm);
    QVERIFY(device(rightEdge(parts(TrovaForm)->FindBox)) <= device(TrovaForm->width()));
    QVERIFY(device(rightEdge(parts(TrovaForm)->Edit2)) <= device(TrovaForm->width()));
}

void ScalingTest::bevelsCoverWholePixels()
{
    // The title panel: raised outer bevel (light at the top and left, dark at the bottom and right), then a
    // lowered inner one; each is one pixel at 96 dots per inch, so as many screen pixels as the scale.
    BevelPanel* panel = parts(VNKForm)->Panel1;
    const QImage image = panel->grab().toImage();
    const QRgb light = panel->palette().color(QPalette::Light).rgb();
    const QRgb dark = panel->palette().color(QPalette::Dark).rgb();
    // Only whole pixels can be compared by colour. At 1.5 a bevel covers one whole pixel and half
    // of the next, so one is checked; at 2 it covers two.
    const int bevel = int(std::floor(scale()));
    // Halfway along each side, away from the corners, where the light and the dark edges meet.
    const int x = image.width() / 2;
    const int y = image.height() / 2;
    for (int i = 0; i < bevel; ++i) {
        QCOMPARE(image.pixel(x, i), light);
        QCOMPARE(image.pixel(i, y), light);
        QCOMPARE(image.pixel(x, image.height() - 1 - i), dark);
        QCOMPARE(image.pixel(image.width() - 1 - i, y), dark);
        // The inner bevel right inside: dark at the top and left, light at the bottom and right.
        const int inner = int(std::ceil(scale())) + i;
        QCOMPARE(image.pixel(x, inner), dark);
        QCOMPARE(image.pixel(image.width() - 1 - inner, y), light);
    }
}

void ScalingTest::dragLineInvertsWhatIsUnderIt()
{
    if (scale() != std::floor(scale()))
        QSKIP("a checkerboard of screen pixels has no exact place on a fractional scale");
    const int ratio = int(scale());
    QWidget container;
    auto* layout = new AlignLayout(&container);
    auto* list = new QWidget(&container);
    // Only the widths matter; the heights of 0 are replaced by the layout. The list takes 0 to
    // 286, the splitter 287 and 288, and the view the rest of the 600.
    list->resize(287, 0);
    auto* splitter = new Splitter(&container);
    splitter->resize(2, 0);
    splitter->setControl(list);
    auto* view = new QWidget(&container);
    QPalette colours = view->palette();
    // A colour far from its own inverse: 204060 turns into DFBF9F, so an inverted pixel cannot
    // pass for an untouched one.
    colours.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
    view->setPalette(colours);
    // A plain child widget does not paint its own palette's background unless told to.
    view->setAutoFillBackground(true);
    layout->addWidget(list, AlignLayout::Align::Left);
    layout->addWidget(splitter, AlignLayout::Align::Left);
    layout->addWidget(view, AlignLayout::Align::Client);
    container.resize(600, 200);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    // Taken before the press, as the reference for every pixel compared later. Both pictures use
    // the same format, with an alpha of FF, so whole pixel values can be compared.
    const QImage before = container.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(0, 10));
    QTest::mouseMove(splitter, QPoint(100, 10));
    // Grabbed between the move and the release, since the line is there only while the button is
    // held.
    const QImage during = container.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(during.size(), container.size() * ratio);
    // The line is 2 pixels wide at x = 387, which is 2 * ratio screen pixels from 387 * ratio.
    const int lineX = 387 * ratio;
    for (int y = 20 * ratio; y < 24 * ratio; ++y) {
        // One screen pixel more on each side, to catch a line that is too wide or lies beside its
        // place.
        for (int x = lineX - 1; x <= lineX + 2 * ratio; ++x) {
            const bool onLine = x >= lineX && x < lineX + 2 * ratio;
            // Every other pixel of the line is inverted, as on a checkerboard. At scale 1 in row
            // 20, x = 387 gives the odd sum 407 and stays, while 388 gives 408 and is inverted.
            const bool inverted = onLine && ((x + y) & 1) == 0;
            // Inverting flips the alpha byte as well, so it is put back to FF.
            const QRgb expected = inverted ? (~before.pixel(x, y) | 0xFF000000u) : before.pixel(x, y);
            QCOMPARE(during.pixel(x, y), expected);
        }
    }
    // The release moves the splitter by the dragged distance: 287 + 100.
    QCOMPARE(list->width(), 387);
}

namespace {
/// One offscreen screen of 1024 x 768 pixels at 96 dots per inch, in the screen's pixels at the scale.
std::unique_ptr<QTemporaryDir> useScaledScreen()
{
    // The screen grows with the scale so that the program still finds 1024 x 768 units on it: at
    // 1.5 the screen has 1536 x 1152 pixels of its own. With a fixed size, the larger windows
    // could run out of room.
    const QSize size = (QSizeF(1024, 768) * scale()).toSize();
    return useOffscreenScreens(QStringLiteral(R"([
        {"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}])")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .toUtf8());
}
} // namespace

int main(int argc, char** argv)
{
    // Must come before the application, which sets up its screens when it is made. The variable
    // also keeps the temporary directory, which is deleted with it, until the application is gone.
    const auto screen = useScaledScreen();
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed first; widgets must not outlive the
    // `QApplication`.
    ScalingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scaling-test.moc"
