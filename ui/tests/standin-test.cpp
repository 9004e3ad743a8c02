// SPDX-License-Identifier: MIT

// The search dialog and the panels built against a stand-in main window, and the main window made alone.

#include "components/resultlist.h"
#include "program.h"
#include "tips/catalogue.h"
#include "windowaccess.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/infopanel.h"
#include "windows/mainwindowaccess.h"
#include "windowstest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace ui::windows;

using ui::test::parts;

namespace {

/// A main window that records what the other windows ask of it.
class StandIn final : public MainWindowAccess {
public:
    // Takes the titles as the bytes of a list file, one title to a line ending in \r\n. Rows count
    // from 0, so the first line is row 0.
    explicit StandIn(std::string titles)
        : m_catalogue(tips::Catalogue::fromBytes(std::move(titles)))
    {
    }

    const tips::Catalogue& catalogue() const override { return m_catalogue; }
    int rowCount() const override { return int(m_catalogue.size()); }
    // The requests are logged as text in the order they come; tests compare the whole log, so an
    // extra, absent or swapped call fails.
    void selectRow(int row) override { calls.push_back("select " + std::to_string(row)); }
    void showCurrentTip() override { calls.emplace_back("show"); }
    void focusWindow() override { calls.emplace_back("focus"); }
    // Keeps the flag as well as the log, so that windowEnabled() answers as a real window would
    // after the call.
    void setWindowEnabled(bool on) override
    {
        enabled = on;
        calls.emplace_back(on ? "enable" : "disable");
    }
    bool windowEnabled() const override { return enabled; }
    // Ctrl+A is the one shortcut this menu has, and the answer does not depend on whether the
    // window is enabled.
    bool menuTakes(const QKeySequence& shortcut) const override
    {
        return shortcut == QKeySequence(Qt::CTRL | Qt::Key_A);
    }
    QWindow* nativeWindow() const override { return nullptr; }
    QScreen* windowScreen() const override { return nullptr; }
    QMargins windowFrame() const override { return {}; }

    std::vector<std::string> calls;
    // Public so that a test can set the state directly, which leaves no entry in calls.
    bool enabled = true;

private:
    tips::Catalogue m_catalogue;
};

} // namespace

class StandInTest final : public ui::test::WindowsTest {
    Q_OBJECT

private slots:
    void searchDialogSearchesAndChoosesInTheMainWindowItIsGiven();
    void searchFieldLeavesOnlyTheGivenWindowsShortcuts();
    void panelDisablesTheMainWindowItIsGivenWhileShown_data();
    void panelDisablesTheMainWindowItIsGivenWhileShown();
    void mainWindowMadeAloneOpensNothing_data();
    void mainWindowMadeAloneOpensNothing();
    void programMakesTheMainWindowFirstAndItsMenuOpensOnlyWhatExists();
};

void StandInTest::searchDialogSearchesAndChoosesInTheMainWindowItIsGiven()
{
    StandIn main("01 - Le stringhe\r\n02 - I puntatori\r\n03 - Confrontare stringhe\r\n");
    TTrovaForm dialog(main);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const auto& d = *parts(&dialog);
    // Upper case on purpose: it has to find "Le stringhe" and "Confrontare stringhe", rows 0 and
    // 2.
    d.Edit1->setText(QStringLiteral("STRINGHE"));
    d.RadioButton1->setChecked(true);
    d.BitBtn1->click();
    QCOMPARE(d.FindBox->count(), 2);
    // The second result is catalogue row 2, shown counting from 1 as #3.
    QCOMPARE(d.FindBox->rowText(1), QStringLiteral("Tip #3"));
    QCOMPARE(d.Edit2->text(), QStringLiteral("2"));

    const QRect row = d.FindBox->visualRect(d.FindBox->model()->index(1, 0));
    QTest::mouseClick(d.FindBox->viewport(), Qt::LeftButton, {}, row.center());
    // The row passed on is the catalogue's, 2, not the result's place in the box, 1. Selecting has
    // to come first, since showCurrentTip() takes no row and relies on the current one.
    QCOMPARE(main.calls, (std::vector<std::string>{"select 2", "show", "focus"}));
    QVERIFY(m_failures.empty());
}

void StandInTest::searchFieldLeavesOnlyTheGivenWindowsShortcuts()
{
    StandIn main("01 - Uno\r\n");
    TTrovaForm dialog(main);
    dialog.show();
    // Waits for an active window, not just an exposed one, because a field gets the keyboard focus
    // only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* field = parts(&dialog)->Edit1;
    field->setFocus();
    // Whether the field claims the key for itself, as a line edit does for its editing keys.
    const auto claimed = [&](QKeyCombination key) {
        // Qt sends this event before it tries shortcuts; a widget that accepts it gets the key as
        // ordinary input, and the shortcut does not fire.
        QKeyEvent event(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
        // A new event starts out accepted, so without this every key would seem claimed.
        event.ignore();
        QApplication::sendEvent(field, &event);
        return event.isAccepted();
    };
    // The stand-in's menu has Ctrl+A, so the field leaves it; Ctrl+Z, which no item has, it keeps.
    QVERIFY(!claimed(QKeyCombination(Qt::ControlModifier, Qt::Key_A)));
    QVERIFY(claimed(QKeyCombination(Qt::ControlModifier, Qt::Key_Z)));
    // A disabled main window takes no shortcut: the field selects all with Ctrl+A again.
    main.enabled = false;
    QVERIFY(claimed(QKeyCombination(Qt::ControlModifier, Qt::Key_A)));
}

void StandInTest::panelDisablesTheMainWindowItIsGivenWhileShown_data()
{
    // A number stands for the panel's class, as a type cannot be a table column; the test turns it
    // into an object.
    QTest::addColumn<int>("panel");
    QTest::addRow("updates") << 0;
    QTest::addRow("author") << 1;
    QTest::addRow("first-release tips") << 2;
}

void StandInTest::panelDisablesTheMainWindowItIsGivenWhileShown()
{
    QFETCH(int, panel);
    // Declared before the panel, so it is destroyed after it and the reference the panel was given
    // stays valid.
    StandIn main("01 - Uno\r\n");
    std::unique_ptr<InfoPanel> shown;
    if (panel == 0)
        shown = std::make_unique<TAggiorForm>(main);
    else if (panel == 1)
        shown = std::make_unique<TInfoForm>(main);
    else
        shown = std::make_unique<TListaForm>(main);

    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QCOMPARE(main.calls, std::vector<std::string>{"disable"});
    QVERIFY(!main.enabled);
    // click() runs its handlers before it returns, so the checks can follow without a wait.
    ui::test::frame(shown.get()).BitBtn1->click();
    QVERIFY(!shown->isVisible());
    QCOMPARE(main.calls, (std::vector<std::string>{"disable", "enable"}));
    QVERIFY(main.enabled);
    QVERIFY(m_failures.empty());
}

void StandInTest::mainWindowMadeAloneOpensNothing_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addRow("F2, the search dialog") << QKeySequence(Qt::Key_F2);
    QTest::addRow("Ctrl+A, the updates panel") << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::addRow("Ctrl+L, the first-release tips") << QKeySequence(Qt::CTRL | Qt::Key_L);
    QTest::addRow("Ctrl+I, the author panel") << QKeySequence(Qt::CTRL | Qt::Key_I);
}

void StandInTest::mainWindowMadeAloneOpensNothing()
{
    QFETCH(QKeySequence, key);
    TVNKForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Sent as real key presses, so the shortcut is looked up just as when a user types it.
    QTest::keySequence(&window, key);
    QApplication::processEvents();
    // The list includes hidden windows, such as menus, so only a visible one other than the main
    // window counts as opened.
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(top == &window || !top->isVisible(), qPrintable(top->windowTitle()));
    // Showing a panel disables the main window, so this also catches one that got as far as that.
    QVERIFY(window.isEnabled());
    // Without Lista.txt the catalogue load failed; that is the one failure.
    QCOMPARE(m_failures, QStringList{QStringLiteral("Cannot open file Lista.txt")});
}

void StandInTest::programMakesTheMainWindowFirstAndItsMenuOpensOnlyWhatExists()
{
    // The four other windows are dialogs; the main window's menus are windows of their own too.
    const auto dialogs = [] {
        // Hidden windows are listed too, so a dialog counts as soon as it is made, shown or not.
        const auto tops = QApplication::topLevelWidgets();
        return int(
            std::count_if(tops.begin(), tops.end(), [](QWidget* w) { return qobject_cast<QDialog*>(w); }));
    };
    // Both start at values the checks below reject, so the test also fails if the program never
    // calls the step.
    int windowsAtStep = -1;
    bool searchShownAtStep = true;
    // The step runs inside the constructor, when the main window exists and the dialogs do not: 0
    // are counted here and 4 once it returns.
    const app::Program program([&](TVNKForm& main) {
        windowsAtStep = dialogs();
        // The search dialog is not made yet: F2 does nothing.
        ui::test::parts(&main)->TrovaTip1->trigger();
        // Cleared only now, then set again by any visible window other than the main one.
        searchShownAtStep = false;
        for (QWidget* top : QApplication::topLevelWidgets())
            searchShownAtStep = searchShownAtStep || (top != &main && top->isVisible());
    });
    QCOMPARE(windowsAtStep, 0);
    QVERIFY(!searchShownAtStep);
    QCOMPARE(dialogs(), 4);

    // Made, the dialog is what F2 shows.
    program.mainWindow().show();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow()));
    // The same action as in the step above; what differs is that the search dialog now exists.
    parts(&program.mainWindow())->TrovaTip1->trigger();
    QVERIFY(program.searchDialog().isVisible());
}

QTEST_MAIN(StandInTest)

#include "standin-test.moc"
