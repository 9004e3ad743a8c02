// SPDX-License-Identifier: MIT

#include "collection.h"
#include "components/accessibility.h"
#include "components/bevelpanel.h"
#include "components/memo.h"
#include "components/memotext.h"
#include "components/resultlist.h"
#include "components/splitter.h"
#include "components/tiplist.h"
#include "shell/desktop.h"
#include "shell/errorbox.h"
#include "startup/startup.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/author.h"
#include "windows/infopanel.h"
#include "windowstest.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

using namespace ui::components;
using namespace ui::windows;

using ui::test::frame;
using ui::test::parts;

namespace {

// clang-format off
/// The catalogue the tests read: titles with access-key markers, a tab and a letter outside ASCII
/// (Windows-1252), and what a screen reader should read for each, as the row draws it.
const std::vector<std::pair<QByteArray, QString>> titles = {
    {"01 - Leggere un file",        QStringLiteral("01 - Leggere un file")},
    {"02 - Cerca && sostituisci",   QStringLiteral("02 - Cerca & sostituisci")},
    {"03 - &Apri un file",          QStringLiteral("03 - Apri un file")},
    {"04 - Prima\tdopo",            QStringLiteral("04 - Prima\tdopo")},
    {"05 - Citt\xe0&Paese",         QString::fromUtf8("05 - CittàPaese")},
    {"06 - Finisce con &",          QStringLiteral("06 - Finisce con ")},
};
// clang-format on

QAccessibleInterface* accessible(QObject* object)
{
    // Qt owns the interface and keeps it for as long as the object lives, so callers don't delete
    // it and two calls for one object give the same pointer. The checks that compare interfaces by
    // pointer rely on this.
    return QAccessible::queryAccessibleInterface(object);
}

/// Roles that group or decorate other components and have no name of their own to read.
bool isContainer(QAccessible::Role role)
{
    // A role not listed here is held to need a name. A new kind of decoration therefore makes
    // everyShownComponentHasAName fail until its role is added above the default.
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Border:
    case QAccessible::Separator:
    case QAccessible::MenuBar:
    case QAccessible::ScrollBar:
        return true;
    default:
        return false;
    }
}

/// Every shown component below \a node that a screen reader would stop at but that has no name, by its
/// class and role; the scroll bars' own parts are left out, as Qt names them.
void collectNameless(QAccessibleInterface* node, QStringList& nameless)
{
    // The walk covers what lies below the node and leaves out the node itself; a window's own name
    // is checked by windowsReadTheirTitles.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // An interface may give null for a child it can't supply. A hidden child is skipped
        // together with its subtree, since a screen reader doesn't stop there.
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        // A name made of spaces counts as missing, because nothing would be spoken for it.
        // Containers are let off, but the walk still goes on below them.
        if (!isContainer(role) && child->text(QAccessible::Name).trimmed().isEmpty()) {
            // Rows of a list have no QObject behind them, so object() gives null and the report
            // says "item" in place of a class name.
            const QObject* object = child->object();
            nameless << QStringLiteral("%1 (role %2)")
                            .arg(object ? QString::fromLatin1(object->metaObject()->className())
                                        : QStringLiteral("item"))
                            .arg(int(role));
        }
        if (role != QAccessible::ScrollBar)
            collectNameless(child, nameless);
    }
}

/// The names of everything below \a node, depth first.
void namesBelow(QAccessibleInterface* node, QStringList& names)
{
    // Hidden nodes and empty names are kept, unlike in collectNameless: errorBoxReadsItsMessage
    // reads a box that has not been shown, whose parts are still invisible.
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            names << child->text(QAccessible::Name);
            namesBelow(child, names);
        }
    }
}

/// The flags of \a state that a screen reader reads of a list and its rows, by name.
QString stateFlags(const QAccessible::State& state)
{
    // Flags are added in the order of the table below, so equal states give equal strings. A row
    // that is selected and focusable gives "selected,focusable", and a state with none of these
    // flags gives an empty string.
    QStringList set;
    // The members of QAccessible::State are one-bit fields, hence the conversion to bool for the
    // pairs. A flag that is not in this table can differ between two lists without being noticed.
    const std::pair<const char*, bool> flags[] = {
        {"disabled", bool(state.disabled)},
        {"selected", bool(state.selected)},
        {"focusable", bool(state.focusable)},
        {"focused", bool(state.focused)},
        {"checkable", bool(state.checkable)},
        {"checked", bool(state.checked)},
        {"readOnly", bool(state.readOnly)},
        {"invisible", bool(state.invisible)},
        {"offscreen", bool(state.offscreen)},
        {"selectable", bool(state.selectable)},
        {"multiSelectable", bool(state.multiSelectable)},
        {"extSelectable", bool(state.extSelectable)},
        {"editable", bool(state.editable)},
        {"active", bool(state.active)},
    };
    for (const auto& [name, on] : flags) {
        if (on)
            set << QLatin1String(name);
    }
    return set.join(u',');
}

/// What a screen reader reads of \a view: the list itself, its table, and each row, with the rows'
/// rectangles from the viewport's corner; \a results are what the steps taken before returned.
QStringList screenReaderSees(QAbstractItemView* view, const QStringList& results)
{
    // Starting from the results of the step puts a different answer, "done" against "refused",
    // into the same comparison as a different state.
    QStringList seen = results;
    QAccessibleInterface* list = accessible(view);
    QAccessibleTableInterface* table = list->tableInterface();
    // Everything below goes through the table, so a view without one gives a single telling line
    // instead of a null pointer being used.
    if (!table)
        return seen << QStringLiteral("no table");
    // Gives -1 where there is no interface, as when no row has the focus, so that "none" is
    // compared like any other answer.
    const auto indexOf = [&](QAccessibleInterface* child) { return child ? list->indexOfChild(child) : -1; };
    // Rows 2 and 3 give "2,3", and an empty selection gives an empty string.
    const auto rows = [](const QList<int>& list) {
        QStringList numbers;
        for (const int n : list)
            numbers << QString::number(n);
        return numbers.join(u',');
    };
    // The list itself may have no action interface; "none" keeps that apart from an interface that
    // offers an empty list of actions.
    seen << QStringLiteral("list: role %1, name %2, description %3, value %4, state %5, actions %6")
                .arg(int(list->role()))
                .arg(list->text(QAccessible::Name), list->text(QAccessible::Description),
                     list->text(QAccessible::Value), stateFlags(list->state()))
                .arg(list->actionInterface() ? list->actionInterface()->actionNames().join(u',')
                                             : QStringLiteral("none"));
    seen << QStringLiteral("children %1, rows %2, columns %3, focus child %4, row description %5, column %6")
                .arg(list->childCount())
                .arg(table->rowCount())
                .arg(table->columnCount())
                .arg(indexOf(list->focusChild()))
                .arg(table->rowDescription(0), table->columnDescription(0));
    // The selection is asked for both as lists and as counts, since these are separate calls of
    // the table interface and could disagree with one another.
    seen << QStringLiteral("selected rows %1, columns %2, cells %3; counts %4 %5 %6; column selected %7")
                .arg(rows(table->selectedRows()), rows(table->selectedColumns()))
                .arg(table->selectedCells().size())
                .arg(table->selectedRowCount())
                .arg(table->selectedColumnCount())
                .arg(table->selectedCellCount())
                .arg(table->isColumnSelected(0));
    // Accessible rectangles are in screen coordinates, and the two windows compared may stand in
    // different places. Taking the viewport's corner away leaves positions that can be compared.
    const QPoint corner = view->viewport()->mapToGlobal(QPoint(0, 0));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        QAccessibleTableCellInterface* cell = row->tableCellInterface();
        QAccessibleActionInterface* actions = row->actionInterface();
        const QRect rect = row->rect();
        // Here -2 means that a row has no cell interface or an empty rectangle, which keeps it
        // apart from the -1 that indexOf gives when nothing is found. The hit test asks for the
        // child at the centre of the row's rectangle, in screen coordinates, and so ties the drawn
        // position back to the index.
        seen << QStringLiteral(
                    "row %1: role %2, name %3, index %4, state %5, cell %6,%7 of %8x%9, selected %10, "
                    "same as cell %11, at %12, rect %13,%14 %15x%16, actions %17, children %18")
                    .arg(i)
                    .arg(int(row->role()))
                    .arg(row->text(QAccessible::Name))
                    .arg(list->indexOfChild(row))
                    .arg(stateFlags(row->state()))
                    .arg(cell ? cell->rowIndex() : -2)
                    .arg(cell ? cell->columnIndex() : -2)
                    .arg(cell ? cell->rowExtent() : -2)
                    .arg(cell ? cell->columnExtent() : -2)
                    .arg(cell && cell->isSelected())
                    .arg(table->cellAt(i, 0) == row)
                    .arg(rect.isEmpty() ? -2 : indexOf(list->childAt(rect.center().x(), rect.center().y())))
                    .arg(rect.x() - corner.x())
                    .arg(rect.y() - corner.y())
                    .arg(rect.width())
                    .arg(rect.height())
                    .arg(actions ? actions->actionNames().join(u',') : QStringLiteral("none"))
                    .arg(row->childCount());
        // The links are followed the other way too: from the row to its parent and from its cell
        // to its table. Both have to come back to the list that the row was taken from.
        seen << QStringLiteral("  row %1 read back: row %2, same parent %3, table %4")
                    .arg(i)
                    .arg(table->isRowSelected(i))
                    .arg(row->parent() == list)
                    .arg(cell && cell->table() == list);
    }
    return seen;
}

} // namespace

class AccessibilityTest final : public ui::test::WindowsTest {
    Q_OBJECT

private slots:
    // Qt Test finds these four by name: the first and last run once for the whole class, while
    // init and cleanup run around each test, and around each data row of a test that has them.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowsReadTheirTitles_data();
    void windowsReadTheirTitles();
    // Tests run in the order they are declared here. This one expects the title panel as it is
    // before any choice, so it has to stay ahead of the tests that choose a row.
    void componentsReadTheirNamesAndRoles_data();
    void componentsReadTheirNamesAndRoles();
    void everyShownComponentHasAName_data();
    void everyShownComponentHasAName();
    void catalogueRowsReadAsDrawn();
    void catalogueListReadsAsQtsList_data();
    void catalogueListReadsAsQtsList();
    void titlePanelReadsTheChosenTitle();
    void choosingARowThroughTheScreenReaderShowsItsTip();
    void searchResultsAreReadAndChosenThroughTheScreenReader();
    void panelLabelsReadTheirCaptions_data();
    void panelLabelsReadTheirCaptions();
    void linksArePressedThroughTheScreenReader_data();
    void linksArePressedThroughTheScreenReader();
    void errorBoxReadsItsMessage();
    void textViewReadsAsQtsPlainTextView();

private:
    std::vector<QUrl> m_opened;
};

void AccessibilityTest::initTestCase()
{
    WindowsTest::initTestCase();
    m_collection = std::make_unique<ui::test::Collection>();
    QByteArray list;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        list += titles[i].first + "\r\n";
        ui::test::Collection::writeTip(int(i + 1), "Testo del tip " + QByteArray::number(qulonglong(i + 1)));
    }
    ui::test::Collection::write("Lista.txt", list);

    ui::shell::setUrlOpener([this](const QUrl& url) { m_opened.push_back(url); });

    // The five windows as at start-up; the main window shown, and with it the catalogue.
    makeProgram();
    app::startup::showMainWindow(*VNKForm, app::startup::ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(VNKForm));
    QCOMPARE(parts(VNKForm)->ListBox1->count(), int(titles.size()));
}

void AccessibilityTest::init()
{
    WindowsTest::init();
    m_opened.clear();
}

void AccessibilityTest::cleanup()
{
    // The casts give the braced list a single element type. Windows are closed before the failures
    // are compared, so a failure raised by closing counts too. Qt Test calls cleanup even when a
    // check has made the test return early.
    for (QWidget* window : {static_cast<QWidget*>(TrovaForm), static_cast<QWidget*>(AggiorForm),
                            static_cast<QWidget*>(InfoForm), static_cast<QWidget*>(ListaForm)})
        window->close();
    // Checking here makes an unexpected failure message fail whichever test caused it, without a
    // check in each of them.
    QCOMPARE(m_failures, QStringList());
}

void AccessibilityTest::cleanupTestCase()
{
    ui::shell::setUrlOpener({});
    WindowsTest::cleanupTestCase();
}

void AccessibilityTest::windowsReadTheirTitles_data()
{
    // Data functions run after initTestCase, so the global window pointers are already set when
    // the rows are built.
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // The main window is read as a plain window and the other four as dialogs.
    QTest::addRow("main window") << static_cast<QWidget*>(VNKForm) << int(QAccessible::Window)
                                 << QStringLiteral("Varnok");
    QTest::addRow("search dialog") << static_cast<QWidget*>(TrovaForm) << int(QAccessible::Dialog)
                                   << QStringLiteral("VNK - Trova Tip");
    QTest::addRow("updates panel") << static_cast<QWidget*>(AggiorForm) << int(QAccessible::Dialog)
                                   << QStringLiteral("Aggiornamenti");
    QTest::addRow("author panel") << static_cast<QWidget*>(InfoForm) << int(QAccessible::Dialog)
                                  << QStringLiteral("Informazioni");
    QTest::addRow("first-release tips panel")
        << static_cast<QWidget*>(ListaForm) << int(QAccessible::Dialog) << QStringLiteral("VedurAdozo");
}

void AccessibilityTest::windowsReadTheirTitles()
{
    QFETCH(QWidget*, window);
    QFETCH(int, role);
    QFETCH(QString, name);
    // For the main window, already on screen, this changes nothing. The others are opened here and
    // closed again by cleanup.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface* iface = accessible(window);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void AccessibilityTest::componentsReadTheirNamesAndRoles_data()
{
    QTest::addColumn<QWidget*>("component");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // addRow takes a format string, so the tag is passed through "%s": a percent sign in a tag
    // would otherwise be read as a placeholder.
    const auto add = [](const char* tag, QWidget* component, QAccessible::Role role, const QString& name) {
        QTest::addRow("%s", tag) << component << int(role) << name;
    };
    const auto& m = *parts(VNKForm);
    add("main: catalogue list", m.ListBox1, QAccessible::List, QStringLiteral("Elenco dei Tips"));
    add("main: text view", m.Memo1, QAccessible::EditableText, QStringLiteral("Testo del Tip"));
    // Until a tip is chosen the panel's name says what it is for. Afterwards the name is the tip's
    // title, as titlePanelReadsTheChosenTitle checks, so this row depends on no choice having been
    // made.
    add("main: title panel before a choice", m.Panel1, QAccessible::StaticText,
        QStringLiteral("Titolo del Tip"));
    // A pane with an empty name is right here: Pane is among the roles that isContainer lets off.
    add("main: panel around the list and text", m.Panel2, QAccessible::Pane, QString());
    add("main: splitter", m.Splitter1, QAccessible::Splitter, QStringLiteral("Divisore"));

    // The three panels share a frame, so the same four rows are added for each, twelve in all. The
    // window title in the tag tells them apart.
    for (InfoPanel* panel : {static_cast<InfoPanel*>(AggiorForm), static_cast<InfoPanel*>(InfoForm),
                             static_cast<InfoPanel*>(ListaForm)}) {
        // The bytes are kept in a variable because constData() points into them and is used by the
        // four calls that follow.
        const QByteArray title = panel->windowTitle().toUtf8();
        QTest::addRow("%s: black panel", title.constData())
            << static_cast<QWidget*>(frame(panel).Panel1) << int(QAccessible::Pane) << QString();
        QTest::addRow("%s: icon", title.constData())
            << static_cast<QWidget*>(frame(panel).Image1) << int(QAccessible::Graphic)
            << QStringLiteral("Icona di Varnok");
        QTest::addRow("%s: blinking banner", title.constData())
            << static_cast<QWidget*>(frame(panel).banner) << int(QAccessible::StaticText)
            << QStringLiteral("VNK ~ Varnok");
        QTest::addRow("%s: OK", title.constData()) << static_cast<QWidget*>(frame(panel).BitBtn1)
                                                   << int(QAccessible::Button) << QStringLiteral("OK");
    }
    const auto& i = *parts(InfoForm);
    add("author: disclaimer scroll box", i.ScrollBox1, QAccessible::Client,
        QString::fromUtf8("Esclusione di responsabilità"));
    // An interface can be asked about a component that isn't on screen, so the field's name and
    // role are checked while it is hidden.
    add("author: hidden copy field", i.Edit1, QAccessible::EditableText,
        QStringLiteral("Indirizzi da copiare"));
    add("author: bevel line", i.Bevel1, QAccessible::Separator, QString());
    add("author: copy button", i.BitBtn2, QAccessible::Button, QStringLiteral("Copia indirizzi"));
    add("first-release tips: list", parts(ListaForm)->Memo1, QAccessible::EditableText,
        QStringLiteral("Lista dei Tips originali"));

    const auto& t = *parts(TrovaForm);
    add("search: label", t.Label1, QAccessible::StaticText, QStringLiteral("Stringa da cercare:"));
    // This field takes its name from the label beside it, colon included. The match count below
    // has a name without the colon, different from the text of its label.
    add("search: string, named by its label", t.Edit1, QAccessible::EditableText,
        QStringLiteral("Stringa da cercare:"));
    // The spaces around the caption are part of the name: nothing is trimmed in this comparison.
    add("search: group", t.GroupBox1, QAccessible::Grouping, QStringLiteral(" Ricerca in "));
    add("search: title mode", t.RadioButton1, QAccessible::RadioButton, QStringLiteral("Titolo dei Tips"));
    add("search: body mode", t.RadioButton2, QAccessible::RadioButton, QStringLiteral("Corpo dei Tips"));
    add("search: search button", t.BitBtn1, QAccessible::Button, QStringLiteral("Trova"));
    add("search: cancel button", t.BitBtn2, QAccessible::Button, QStringLiteral("Annulla"));
    add("search: count label", t.Label2, QAccessible::StaticText, QStringLiteral("Corrispondenze:"));
    add("search: match count", t.Edit2, QAccessible::EditableText, QStringLiteral("Corrispondenze"));
    add("search: result list", t.FindBox, QAccessible::List, QStringLiteral("Risultati"));
}

void AccessibilityTest::componentsReadTheirNamesAndRoles()
{
    QFETCH(QWidget*, component);
    QFETCH(int, role);
    QFETCH(QString, name);
    // No window is opened for this test; the names and roles have to be right before a window is
    // first shown.
    QAccessibleInterface* iface = accessible(component);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void AccessibilityTest::everyShownComponentHasAName_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addRow("main window") << static_cast<QWidget*>(VNKForm);
    QTest::addRow("search dialog") << static_cast<QWidget*>(TrovaForm);
    QTest::addRow("updates panel") << static_cast<QWidget*>(AggiorForm);
    QTest::addRow("author panel") << static_cast<QWidget*>(InfoForm);
    QTest::addRow("first-release tips panel") << static_cast<QWidget*>(ListaForm);
}

void AccessibilityTest::everyShownComponentHasAName()
{
    QFETCH(QWidget*, window);
    // Components of a window that isn't shown are invisible and would be skipped, so without this
    // the test would pass with nothing examined.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList nameless;
    // The walk also reaches the rows of the lists, so an unnamed row is reported just like an
    // unnamed widget.
    collectNameless(accessible(window), nameless);
    QCOMPARE(nameless, QStringList());
}

void AccessibilityTest::catalogueRowsReadAsDrawn()
{
    QAccessibleTableInterface* table = accessible(parts(VNKForm)->ListBox1)->tableInterface();
    QVERIFY(table);
    // Checked before the loop, so that a missing row fails as a wrong count and not as a null
    // cell.
    QCOMPARE(table->rowCount(), int(titles.size()));
    for (int row = 0; row < int(titles.size()); ++row) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::ListItem);
        // The expected text is the second of the pair. "Cerca && sostituisci" reads with one
        // ampersand, "&Apri" loses its marker, and the lone marker at the end of the last title
        // vanishes but leaves the space before it.
        QCOMPARE(cell->text(QAccessible::Name), titles[std::size_t(row)].second);
    }
}

void AccessibilityTest::catalogueListReadsAsQtsList_data()
{
    // What a screen reader does to the list; each step returns what it reports, for both lists alike. Two
    // calls in one step are made in turn, one statement each: the operands of + may run in either order.
    using Step = std::function<QStringList(QAbstractItemView*)>;
    // No expected answer is written beside the steps: what Qt's own list returns and shows after
    // the same step is the expectation.
    QTest::addColumn<Step>("step");
    // The steps run after this function has returned, so those that use these helpers capture them
    // by value. The interface is looked up anew from the view, which lets one step serve both
    // lists.
    const auto table = [](QAbstractItemView* view) { return accessible(view)->tableInterface(); };
    const auto toggle = [](QAbstractItemView* view, int row) {
        accessible(view)->child(row)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    const auto result = [](bool done) {
        return QStringList{done ? QStringLiteral("done") : QStringLiteral("refused")};
    };
    // clang-format off
    QTest::addRow("as loaded") << Step([](QAbstractItemView*) { return QStringList(); });
    // NoUpdate moves the current row and leaves the selection alone, so this reads a list whose
    // current row is not selected.
    QTest::addRow("row made current from code") << Step([](QAbstractItemView* view) {
        view->selectionModel()->setCurrentIndex(view->model()->index(3, 0), QItemSelectionModel::NoUpdate);
        return QStringList();
    });
    QTest::addRow("no current row") << Step([](QAbstractItemView* view) {
        view->selectionModel()->clearCurrentIndex();
        return QStringList();
    });
    // The test gives the focus to the view before the step, so here it has to be taken away again.
    QTest::addRow("list without the focus") << Step([](QAbstractItemView* view) {
        view->clearFocus();
        return QStringList();
    });
    // Nothing has to be undone: the views are local to the test and made afresh for each data row.
    QTest::addRow("list disabled") << Step([](QAbstractItemView* view) {
        view->setEnabled(false);
        return QStringList();
    });
    // With six titles this is row 5, which starts below the four and a half rows in sight.
    // Scrolling changes which rows are marked as off screen and where their rectangles lie.
    QTest::addRow("scrolled to the last row") << Step([](QAbstractItemView* view) {
        view->scrollTo(view->model()->index(view->model()->rowCount() - 1, 0));
        return QStringList();
    });
    QTest::addRow("row selected through the table") << Step([=](QAbstractItemView* view) {
        return result(table(view)->selectRow(2));
    });
    // Both lists allow one selected row at a time; the second call shows what becomes of row 2
    // when row 3 is asked for.
    QTest::addRow("another row selected") << Step([=](QAbstractItemView* view) {
        const QStringList first = result(table(view)->selectRow(2));
        return first + result(table(view)->selectRow(3));
    });
    QTest::addRow("the one selected row unselected") << Step([=](QAbstractItemView* view) {
        const QStringList first = result(table(view)->selectRow(2));
        return first + result(table(view)->unselectRow(2));
    });
    QTest::addRow("a row not selected unselected") << Step([=](QAbstractItemView* view) {
        return result(table(view)->unselectRow(1));
    });
    // One number past the six rows and one before the first. The answer and the state left behind
    // both have to match.
    QTest::addRow("no such row selected") << Step([=](QAbstractItemView* view) {
        const QStringList first = result(table(view)->selectRow(99));
        return first + result(table(view)->selectRow(-1));
    });
    // The list has a single column, so 0 is the one there is and 1 lies outside it.
    QTest::addRow("the column selected") << Step([=](QAbstractItemView* view) {
        const QStringList first = result(table(view)->selectColumn(0));
        return first + result(table(view)->selectColumn(1));
    });
    QTest::addRow("the column unselected") << Step([=](QAbstractItemView* view) {
        const QStringList first = result(table(view)->selectRow(3));
        return first + result(table(view)->unselectColumn(0));
    });
    QTest::addRow("row toggled by its action") << Step([=](QAbstractItemView* view) {
        toggle(view, 1);
        return QStringList();
    });
    // The first toggle selects the row and the second starts from it being selected, which a
    // single call would leave untried.
    QTest::addRow("selected row toggled again") << Step([=](QAbstractItemView* view) {
        toggle(view, 1);
        toggle(view, 1);
        return QStringList();
    });
    // Row 5 starts out of sight, so this also covers an action on a row that isn't drawn at that
    // moment.
    QTest::addRow("toggled from one row to another") << Step([=](QAbstractItemView* view) {
        toggle(view, 1);
        toggle(view, 5);
        return QStringList();
    });
    // clang-format on
}

void AccessibilityTest::catalogueListReadsAsQtsList()
{
    // Qt's own list view over the same rows, drawn by the same delegate, is what screen readers have
    // always read; the catalogue list must read the same. The one difference is the program's: the focus
    // mark follows a row selected by a screen reader, so the plain list is given the same current row.
    using Step = std::function<QStringList(QAbstractItemView*)>;
    QFETCH(Step, step);
    // Declared before the plain list and therefore destroyed after it, as the plain list uses its
    // model and delegate without owning them.
    TipList ours;
    QByteArray bytes;
    for (const auto& [title, shown] : titles)
        bytes += title + "\r\n";
    ours.setCatalogue(tips::Catalogue::fromBytes(bytes.toStdString()));
    QListView plain;
    // One model serves both views, so the rows can't differ, while each view keeps its own
    // selection and current row.
    plain.setModel(ours.model());
    plain.setItemDelegate(ours.itemDelegate());
    plain.setUniformItemSizes(true);
    plain.setSelectionMode(QAbstractItemView::SingleSelection);
    plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both start from the same current row. NoUpdate leaves the plain list without a selection at
    // the start.
    plain.selectionModel()->setCurrentIndex(ours.currentIndex(), QItemSelectionModel::NoUpdate);
    QList<QStringList> seen;
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(&ours), static_cast<QAbstractItemView*>(&plain)}) {
        // Font, name, description and size are made equal, so that a difference in what is read
        // comes from the lists and not from how they were set up.
        view->setFont(ours.font());
        view->setAccessibleName(QStringLiteral("Elenco"));
        view->setAccessibleDescription(QStringLiteral("I titoli"));
        // Four rows and a half in sight, so that some are out of it.
        view->resize(160, 4 * TipList::rowHeight + TipList::rowHeight / 2 + 2 * view->frameWidth());
        // The views are shown one after the other and hidden when read, because only one window
        // can be active at a time and the focused and active flags depend on it.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->setFocus();
        const QStringList results = step(view);
        // The catalogue list goes first in the loop, so its current row is final by now. If it
        // ended on row 2 and the plain list is still on row 0, the plain list is moved to 2;
        // NoUpdate keeps the selection the step has made.
        if (view == &plain && ours.currentIndex().row() != plain.currentIndex().row())
            plain.selectionModel()->setCurrentIndex(plain.model()->index(ours.currentRow(), 0),
                                                    QItemSelectionModel::NoUpdate);
        // Lets pending layout, scrolling and focus changes finish, so that rectangles and states
        // are read once settled.
        QApplication::processEvents();
        seen << screenReaderSees(view, results);
        view->hide();
    }
    QCOMPARE(seen[0], seen[1]);
}

void AccessibilityTest::titlePanelReadsTheChosenTitle()
{
    TipList* list = parts(VNKForm)->ListBox1;
    // visualRect gives viewport coordinates, which is why the click below goes to the viewport and
    // not to the list.
    const QRect row = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());

    QAccessibleInterface* panel = accessible(parts(VNKForm)->Panel1);
    QCOMPARE(panel->role(), QAccessible::StaticText);
    QCOMPARE(panel->text(QAccessible::Name), titles[1].second);
    // Once the name is taken up by the title, what the panel is for moves to the description.
    QCOMPARE(panel->text(QAccessible::Description), QStringLiteral("Titolo del Tip"));
}

void AccessibilityTest::choosingARowThroughTheScreenReaderShowsItsTip()
{
    QAccessibleTableInterface* table = accessible(parts(VNKForm)->ListBox1)->tableInterface();
    // Going to 4 and then back to 2 makes both choices a real change of row, whatever row an
    // earlier test left chosen.
    for (const int row : {4, 2}) {
        QVERIFY(table->selectRow(row));
        // The event loop isn't run between the choice and these checks: current row, selection,
        // title and text have to follow within the selectRow call itself.
        QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), row);
        QCOMPARE(parts(VNKForm)->ListBox1->selectedRow(), row);
        QCOMPARE(accessible(parts(VNKForm)->Panel1)->text(QAccessible::Name),
                 titles[std::size_t(row)].second);
        // Row 4 shows tip 5 and row 2 shows tip 3.
        QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), QStringLiteral("Testo del tip %1").arg(row + 1));
    }
}

void AccessibilityTest::searchResultsAreReadAndChosenThroughTheScreenReader()
{
    // Starting from row 4 makes sure that ending on row 2 is the work of the search result and not
    // left over from before.
    parts(VNKForm)->ListBox1->selectRow(4);
    VNKForm->showCurrentTip();
    TrovaForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(TrovaForm));
    parts(TrovaForm)->Edit1->setText(QStringLiteral("FILE"));
    ui::test::Access::BitBtn1Click(*TrovaForm);
    // "FILE" is found in "01 - Leggere un file" and in "03 - &Apri un file", so case doesn't
    // matter. The tip texts don't contain the word, so both matches come from the titles.
    QCOMPARE(accessible(parts(TrovaForm)->Edit2)->text(QAccessible::Value), QStringLiteral("2"));
    QAccessibleTableInterface* table = accessible(parts(TrovaForm)->FindBox)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Tip #1"));
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Tip #3"));

    // Row 1 of the results is "Tip #3", which is row 2 of the catalogue: the position among the
    // results and the position in the catalogue are different numbers.
    QVERIFY(table->selectRow(1));
    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), 2);
    QCOMPARE(accessible(parts(VNKForm)->Panel1)->text(QAccessible::Name), titles[2].second);
    QCOMPARE(parts(VNKForm)->Memo1->toPlainText(), QStringLiteral("Testo del tip 3"));
}

void AccessibilityTest::panelLabelsReadTheirCaptions_data()
{
    QTest::addColumn<InfoPanel*>("panel");
    QTest::addRow("updates") << static_cast<InfoPanel*>(AggiorForm);
    QTest::addRow("author") << static_cast<InfoPanel*>(InfoForm);
    QTest::addRow("first-release tips") << static_cast<InfoPanel*>(ListaForm);
}

void AccessibilityTest::panelLabelsReadTheirCaptions()
{
    QFETCH(InfoPanel*, panel);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    // Guards the loop below, which would pass without checking anything if no labels were found.
    QVERIFY(labels.size() >= 3);
    for (QLabel* label : labels) {
        // The icon is read by a name of its own and not by a text;
        // componentsReadTheirNamesAndRoles checks it.
        if (label == frame(panel).Image1)
            continue;
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(accessible(label)->text(QAccessible::Name), label->text());
    }
    // The banner is read the same while it blinks black on black.
    ui::test::Access::Timer1Timer(*panel);
    // The timer's handler has been called directly, so the test doesn't have to wait for a blink.
    QCOMPARE(accessible(frame(panel).banner)->text(QAccessible::Name), QStringLiteral("VNK ~ Varnok"));
}

void AccessibilityTest::linksArePressedThroughTheScreenReader_data()
{
    QTest::addColumn<ClickLabel*>("link");
    QTest::addColumn<QUrl>("opened");
    QTest::addColumn<QString>("description");
    QTest::addRow("e-mail") << parts(InfoForm)->Label5 << QUrl(QStringLiteral("mailto:") + authorEmail())
                            << QStringLiteral("Apri il programma di Posta\na questo indirizzo");
    QTest::addRow("web") << parts(InfoForm)->Label6 << QUrl(authorUrl())
                         << QStringLiteral("Apri il Browser\na questo indirizzo");
}

void AccessibilityTest::linksArePressedThroughTheScreenReader()
{
    QFETCH(ClickLabel*, link);
    QFETCH(QUrl, opened);
    QFETCH(QString, description);
    InfoForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(InfoForm));
    QAccessibleInterface* iface = accessible(link);
    QCOMPARE(iface->role(), QAccessible::Link);
    QVERIFY(iface->state().linked);
    QCOMPARE(iface->text(QAccessible::Name), link->text());
    QCOMPARE(iface->text(QAccessible::Description), description);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    // Press has to be the one action offered; an extra action in the list would fail this as well.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Comparing the whole list also shows that one press opens the address once. init has emptied
    // the list before this row, and the opener is called within doAction.
    QCOMPARE(m_opened, std::vector<QUrl>{opened});
}

void AccessibilityTest::errorBoxReadsItsMessage()
{
    ui::shell::ErrorBox box(ui::shell::ErrorBox::textFor("Cannot open file Dati/VNK7.vnk"));
    QAccessibleInterface* iface = accessible(&box);
    QCOMPARE(iface->role(), QAccessible::AlertMessage);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Varnok"));
    QStringList texts;
    namesBelow(iface, texts);
    QVERIFY2(texts.contains(QStringLiteral("Cannot open file Dati/VNK7.vnk.")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("OK")), qPrintable(texts.join(u'|')));
}

void AccessibilityTest::textViewReadsAsQtsPlainTextView()
{
    // The text interface gives what it gives for Qt's plain text view with the same text: text by
    // characters, words and lines around every offset, the caret and the selection, set and read.
    const QString text = QStringLiteral("Uno due, tre.\n\n  quattro\tcinque\u00e8 sei\nsette");
    // This replaces the text in the shared main window. The test is declared last, so no later one
    // depends on the tip shown there.
    Memo* memo = parts(VNKForm)->Memo1;
    memo->loadText(text.toUtf8().toStdString());
    QPlainTextEdit plain;
    // setReadOnly picks interaction flags of its own, so the flags wanted here are set after it.
    // In the other order they would be overwritten.
    plain.setReadOnly(true);
    plain.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    plain.setPlainText(text);
    QAccessibleInterface* ours = accessible(memo);
    QAccessibleInterface* qts = accessible(&plain);
    QAccessibleTextInterface* ourText = ours->textInterface();
    QAccessibleTextInterface* qtText = qts->textInterface();
    // Both are checked before use, since a missing text interface would be a null pointer in all
    // that follows.
    QVERIFY(ourText && qtText);
    QCOMPARE(ours->text(QAccessible::Value), qts->text(QAccessible::Value));
    QCOMPARE(ours->state().readOnly, qts->state().readOnly);
    QCOMPARE(ours->state().multiLine, qts->state().multiLine);
    QCOMPARE(ours->state().selectableText, qts->state().selectableText);
    QCOMPARE(ourText->characterCount(), qtText->characterCount());
    // Characters 3 to 16, from the space before "due" to the two spaces before "quattro": the
    // piece runs across the empty line.
    QCOMPARE(ourText->text(3, 17), qtText->text(3, 17));

    using Read = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    // The three reads share one signature, so pointers to the members let a single loop try them
    // all. The calls are virtual and reach each object's own version.
    const std::pair<const char*, Read> reads[] = {{"at", &QAccessibleTextInterface::textAtOffset},
                                                  {"before", &QAccessibleTextInterface::textBeforeOffset},
                                                  {"after", &QAccessibleTextInterface::textAfterOffset}};
    for (const QAccessible::TextBoundaryType boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
        for (const auto& [name, read] : reads) {
            // The last offset tried is one past the final character, where the caret may also
            // stand. The text has 42 characters, so 43 offsets are tried for each read and
            // boundary, 774 comparisons in all.
            for (int offset = 0; offset <= int(text.size()); ++offset) {
                // Starting from -2 shows when a read leaves a bound unset, which -1 or 0 could
                // hide by looking like an answer.
                int ourStart = -2, ourEnd = -2, qtStart = -2, qtEnd = -2;
                const QString got = (ourText->*read)(offset, boundary, &ourStart, &ourEnd);
                const QString expected = (qtText->*read)(offset, boundary, &qtStart, &qtEnd);
                // Text and both bounds have to agree. The message names the read, the offset and
                // the boundary, which a plain comparison inside three loops wouldn't tell.
                QVERIFY2(got == expected && ourStart == qtStart && ourEnd == qtEnd,
                         qPrintable(QStringLiteral("%1 %2, boundary %3: \"%4\" %5-%6, Qt \"%7\" %8-%9")
                                        .arg(QLatin1String(name))
                                        .arg(offset)
                                        .arg(int(boundary))
                                        .arg(got)
                                        .arg(ourStart)
                                        .arg(ourEnd)
                                        .arg(expected)
                                        .arg(qtStart)
                                        .arg(qtEnd)));
            }
        }
    }

    // The same steps are run on Qt's view too, which shows that the numbers expected here are what
    // Qt itself gives.
    for (QAccessibleTextInterface* iface : {ourText, qtText}) {
        // Offset 5 lies inside "due". Placing the caret must leave no selection behind, hence the
        // count of 0.
        iface->setCursorPosition(5);
        QCOMPARE(iface->cursorPosition(), 5);
        QCOMPARE(iface->selectionCount(), 0);
        // The end is exclusive: 4 to 12 selects "due, tre" without the full stop. The first
        // argument is the index of the selection, 0 being the one there is.
        iface->setSelection(0, 4, 12);
        int start = 0, end = 0;
        iface->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(4, 12));
        QCOMPARE(iface->selectionCount(), 1);
        iface->removeSelection(0);
        QCOMPARE(iface->selectionCount(), 0);
    }
    // Asked of the widget itself, to show that the interface works on the view's real cursor and
    // not on a copy.
    QCOMPARE(memo->textCursor().hasSelection(), false);

    // Where each character is drawn, and back.
    for (int offset = 0; offset < int(text.size()); ++offset) {
        // This loop stops before the end of the text, as there is no character to draw there. Line
        // breaks are included and need a valid rectangle too.
        const QRect rect = ourText->characterRect(offset);
        QVERIFY(rect.isValid());
        // Both calls use screen coordinates. The point is one pixel inside the corner: on the edge
        // itself it could fall to a neighbour, and further right the nearest caret position could
        // be the next offset.
        QCOMPARE(ourText->offsetAtPoint(rect.topLeft() + QPoint(1, 1)), offset);
    }
}

// Creates the QApplication before the test object runs, so qApp is valid in initTestCase.
QTEST_MAIN(AccessibilityTest)
#include "accessibility-test.moc"
