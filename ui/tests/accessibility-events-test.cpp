// SPDX-License-Identifier: MIT

// What screen readers are told as the catalogue list changes: the same events, in the same order and
// for the same rows, as Qt's own list view sends over the same rows. Run where Qt's bridge to screen
// readers is on (tests/screenreader/run); offscreen, Qt sends no events at all.

#include "components/accessibility.h"
#include "components/tiplist.h"
#include "components/tiplistmodel.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTest>

#include <functional>
#include <string>

using namespace ui::components;

namespace {

QStringList events;
QObject* watched = nullptr;

void recordEvent(QAccessibleEvent* event)
{
    if (event->object() != watched)
        return; // the viewport's and the scroll bars' own
    QString line = QStringLiteral("%1 child %2").arg(int(event->type())).arg(event->child());
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        line += QStringLiteral(" change %1 rows %2-%3")
                    .arg(int(change->modelChangeType()))
                    .arg(change->firstRow())
                    .arg(change->lastRow());
    }
    events << line;
}

std::string titles(int count, const char* name)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += std::to_string(i) + " - " + name + "\r\n";
    return bytes;
}

/// The catalogue list, or Qt's list view over a model of the same rows, as a screen reader watches it.
struct Watched {
    QAbstractItemView* view = nullptr;
    std::function<void(const std::string&)> replaceRows;
};

} // namespace

class AccessibilityEventsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listTellsWhatQtsListTells_data();
    void listTellsWhatQtsListTells();
};

void AccessibilityEventsTest::initTestCase()
{
    installAccessibleInterfaces();
    QWidget first;
    first.show();
    QElapsedTimer patience;
    patience.start();
    while (!QAccessible::isActive() && patience.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QVERIFY2(QAccessible::isActive(),
             "Qt's bridge to screen readers is off: run through tests/screenreader/run");
    QAccessible::installUpdateHandler(recordEvent);
}

void AccessibilityEventsTest::listTellsWhatQtsListTells_data()
{
    using Step = std::function<void(Watched&)>;
    QTest::addColumn<Step>("step");
    // What Qt's list tells and the catalogue list, on purpose, does not.
    QTest::addColumn<QStringList>("onlyQtTells");
    const auto row = [](QAbstractItemView* view, int n) { return view->model()->index(n, 0); };
    const QStringList nothing;
    // A row made current while the focus is elsewhere (the search dialog choosing a row in the main list)
    // is not told as focused: the screen reader would follow it away from where the user is.
    const QStringList focusOnRow3{QStringLiteral("%1 child 3").arg(int(QAccessible::Focus))};
    // clang-format off
    QTest::addRow("focus taken") << Step([](Watched& w) {
        w.view->clearFocus();
        w.view->setFocus();
    }) << nothing;
    QTest::addRow("row made current from code") << Step([=](Watched& w) {
        w.view->selectionModel()->setCurrentIndex(row(w.view, 3), QItemSelectionModel::NoUpdate);
    }) << nothing;
    QTest::addRow("row made current without the focus") << Step([=](Watched& w) {
        w.view->clearFocus();
        w.view->selectionModel()->setCurrentIndex(row(w.view, 3), QItemSelectionModel::NoUpdate);
    }) << focusOnRow3;
    QTest::addRow("row selected, then another") << Step([=](Watched& w) {
        w.view->selectionModel()->setCurrentIndex(row(w.view, 2), QItemSelectionModel::ClearAndSelect);
        w.view->selectionModel()->setCurrentIndex(row(w.view, 4), QItemSelectionModel::ClearAndSelect);
    }) << nothing;
    QTest::addRow("key down") << Step([](Watched& w) { QTest::keyClick(w.view, Qt::Key_Down); }) << nothing;
    QTest::addRow("key end") << Step([](Watched& w) { QTest::keyClick(w.view, Qt::Key_End); }) << nothing;
    QTest::addRow("click") << Step([=](Watched& w) {
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.view->visualRect(row(w.view, 2)).center());
    }) << nothing;
    QTest::addRow("row selected through the table") << Step([](Watched& w) {
        QAccessible::queryAccessibleInterface(w.view)->tableInterface()->selectRow(3);
    }) << nothing;
    QTest::addRow("row toggled by its action") << Step([](Watched& w) {
        QAccessible::queryAccessibleInterface(w.view)->child(1)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
    }) << nothing;
    QTest::addRow("rows replaced") << Step([](Watched& w) { w.replaceRows(titles(3, "altro")); }) << nothing;
    // clang-format on
}

void AccessibilityEventsTest::listTellsWhatQtsListTells()
{
    // The one difference is the program's: the focus mark follows a row selected by a screen reader or
    // by code, and the first row is current after the rows are replaced; Qt's list is given the same
    // current row after each step, as the program's handlers rely on it.
    using Step = std::function<void(Watched&)>;
    QFETCH(Step, step);
    QFETCH(QStringList, onlyQtTells);
    const std::string rows = titles(6, "Tip");
    TipList ours;
    ours.setCatalogue(tips::Catalogue::fromBytes(rows));
    TipListModel model;
    model.setCatalogue(tips::Catalogue::fromBytes(rows));
    QListView plain;
    plain.setModel(&model);
    plain.setItemDelegate(ours.itemDelegate());
    plain.setUniformItemSizes(true);
    plain.setSelectionMode(QAbstractItemView::SingleSelection);
    plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain.selectionModel()->setCurrentIndex(model.index(0), QItemSelectionModel::NoUpdate);
    Watched watchedOurs{
        &ours, [&](const std::string& bytes) { ours.setCatalogue(tips::Catalogue::fromBytes(bytes)); }};
    Watched watchedPlain{
        &plain, [&](const std::string& bytes) { model.setCatalogue(tips::Catalogue::fromBytes(bytes)); }};

    QList<QStringList> told;
    for (Watched* w : {&watchedOurs, &watchedPlain}) {
        w->view->resize(160, 120);
        w->view->show();
        QVERIFY(QTest::qWaitForWindowExposed(w->view));
        w->view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->view));
        w->view->setFocus();
        QApplication::processEvents();
        QAccessible::queryAccessibleInterface(w->view); // made before the step, as a screen reader has it
        events.clear();
        watched = w->view;
        step(*w);
        if (w->view == &plain &&
            ours.currentRow() != (plain.currentIndex().isValid() ? plain.currentIndex().row() : -1))
            plain.selectionModel()->setCurrentIndex(model.index(ours.currentRow()),
                                                    QItemSelectionModel::NoUpdate);
        QApplication::processEvents();
        watched = nullptr;
        told << events;
        w->view->hide();
    }
    QVERIFY(!told[0].isEmpty());
    for (const QString& event : onlyQtTells)
        QVERIFY2(told[1].removeOne(event), qPrintable(event));
    QCOMPARE(told[0], told[1]);
}

QTEST_MAIN(AccessibilityEventsTest)
#include "accessibility-events-test.moc"
