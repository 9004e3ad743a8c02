// SPDX-License-Identifier: MIT

#include "collection.h"
#include "components/fonts.h"
#include "components/memo.h"
#include "components/tiplist.h"
#include "offscreenscreens.h"
#include "shell/desktop.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/author.h"
#include "windows/panellabels.h"
#include "windowstest.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

using namespace ui::components;
using namespace ui::windows;

using ui::test::frame;
using ui::test::parts;

// Two monitors side by side, the primary on the left, so that the desktop and the primary screen differ.
constexpr QSize primarySize(1280, 800);
// The widths add up and the height is that of the taller monitor: the second one is 768 high, so
// the desktop is 2304 by 800. The size has to agree with the screens described in useTwoScreens(),
// because the expected positions are computed from it.
constexpr QSize desktopSize(1280 + 1024, 800);

// One main window and one set of panels serve every test, so a test can see what the one before it
// left behind. init() resets the counters and cleanup() puts the panels back; a test that changes
// anything else of the windows has to restore it itself.
class PanelsTest final : public ui::test::WindowsTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The panels are looked up when the rows are built. QtTest calls a data function after
    // initTestCase(), so makeProgram() has already run by then.
    void opensAndClosesLikeABox_data() { addPanels(); }
    void opensAndClosesLikeABox();
    void bannerBlinksAndKeepsItsColour_data() { addPanels(); }
    void bannerBlinksAndKeepsItsColour();
    void placedOnceWithoutFrame_data();
    void placedOnceWithoutFrame();
    void closingGivesTheFocusBackWhereItWas_data();
    void closingGivesTheFocusBackWhereItWas();

    void copyPutsOneLineOnTheClipboard();
    void accessKeysWhileAButtonHasTheFocus_data();
    void accessKeysWhileAButtonHasTheFocus();
    void linksOpenTheMailProgramAndTheBrowser_data();
    void linksOpenTheMailProgramAndTheBrowser();
    void disclaimerStartsAtItsTopAtEveryOpening();

    void firstTipsAreTheGoldenText();
    void firstTipsLine_data();
    void firstTipsLine();
    void firstTipsListIsFixedAndReadOnly();

private:
    void addPanels();
    void showPanel(InfoPanel* panel);

    // Counts calls of the handler that init() installs, since the start of the current test row.
    int m_beeps = 0;
    // The addresses handed to the URL opener in the current test row, in order.
    std::vector<QUrl> m_opened;
};

void PanelsTest::initTestCase()
{
    WindowsTest::initTestCase();
    // The main window loads the catalogue of the working directory when it is shown: an empty one.
    m_collection = std::make_unique<ui::test::Collection>();
    // Has to be written before show() below, which is when the catalogue is read.
    ui::test::Collection::write("Lista.txt", {});
    makeProgram();
    VNKForm->show();
    // Later tests activate this window and check where the focus goes, so it has to be on screen
    // before the first of them runs.
    QVERIFY(QTest::qWaitForWindowExposed(VNKForm));
}

void PanelsTest::init()
{
    WindowsTest::init();
    m_beeps = 0;
    m_opened.clear();
    // Both handlers capture this object, which main() keeps alive until qExec() has returned.
    ui::shell::setBeep([this] { ++m_beeps; });
    ui::shell::setUrlOpener([this](const QUrl& url) { m_opened.push_back(url); });
}

// QtTest calls this after each row, also after a failed one, so a panel left open by an early
// return cannot keep the main window disabled for the next row.
void PanelsTest::cleanup()
{
    for (InfoPanel* panel : {static_cast<InfoPanel*>(AggiorForm), static_cast<InfoPanel*>(InfoForm),
                             static_cast<InfoPanel*>(ListaForm)}) {
        panel->close();
        // bannerBlinksAndKeepsItsColour() shortens the interval to 1 ms and can leave the banner
        // black. Others rely on these defaults: opensAndClosesLikeABox() expects 1500, and the
        // banner test itself begins by expecting white.
        frame(panel).Timer1->setInterval(1500);
        setFontColor(frame(panel).banner, white);
    }
    // Stays last: QVERIFY returns on failure, and anything after it would then not be restored.
    QVERIFY(m_failures.empty());
}

void PanelsTest::addPanels()
{
    QTest::addColumn<InfoPanel*>("panel");
    // The cast is needed because a row value must have exactly the type of its column, and the
    // three panels are of different classes derived from InfoPanel.
    QTest::addRow("updates") << static_cast<InfoPanel*>(AggiorForm);
    QTest::addRow("author") << static_cast<InfoPanel*>(InfoForm);
    QTest::addRow("first-release tips") << static_cast<InfoPanel*>(ListaForm);
}

void PanelsTest::showPanel(InfoPanel* panel)
{
    panel->show();
    // Not qWaitForWindowActive: a transient window counts as active as soon as its parent is.
    QTRY_COMPARE(QApplication::activeWindow(), panel);
}

void PanelsTest::opensAndClosesLikeABox()
{
    QFETCH(InfoPanel*, panel);

    showPanel(panel);
    // Exactly one beep for one opening; init() set the counter to zero.
    QCOMPARE(m_beeps, 1);
    QVERIFY(!VNKForm->isEnabled());
    QVERIFY(panel->isEnabled());
    // Checked only now that the panel is shown, because a widget has no window handle before its
    // native window is created.
    QCOMPARE(panel->windowHandle()->transientParent(), VNKForm->windowHandle());
    QVERIFY(frame(panel).Timer1->isActive());
    QCOMPARE(frame(panel).Timer1->interval(), 1500);
    QCOMPARE(QApplication::focusWidget(), frame(panel).BitBtn1);

    // Goes to the focused OK button. Unlike in an ordinary dialog, Escape must not close the
    // panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(panel->isVisible());
    QVERIFY(!VNKForm->isEnabled());

    // A click that activates the disabled main window leaves the keyboard with the panel.
    QSignalSpy focusChanges(qApp, &QGuiApplication::focusWindowChanged);
    VNKForm->activateWindow();
    // Waits until the focus really has moved. Without this the comparison below could succeed at
    // once, with the panel still active from before, and prove nothing about the focus coming
    // back.
    QVERIFY(focusChanges.wait());
    QTRY_COMPARE(QApplication::activeWindow(), panel);
    QCOMPARE(QApplication::focusWidget(), frame(panel).BitBtn1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QVERIFY(VNKForm->isEnabled());
    QVERIFY(!frame(panel).Timer1->isActive());

    // Every opening beeps and takes the main window again; Space presses OK as well, and any other close
    // request gives the main window back as OK does.
    showPanel(panel);
    QCOMPARE(m_beeps, 2);
    QCOMPARE(QApplication::focusWidget(), frame(panel).BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!panel->isVisible());
    QVERIFY(VNKForm->isEnabled());

    showPanel(panel);
    QCOMPARE(m_beeps, 3);
    QVERIFY(!VNKForm->isEnabled());
    panel->close();
    QVERIFY(VNKForm->isEnabled());
    QVERIFY(!frame(panel).Timer1->isActive());
}

void PanelsTest::closingGivesTheFocusBackWhereItWas_data()
{
    // Nine rows: three panels, each with the text view and Enter, the list and Enter, and the text
    // view and close().
    QTest::addColumn<InfoPanel*>("panel");
    QTest::addColumn<QString>("control"); // of the main window, focused before the panel opens
    QTest::addColumn<QString>("how");     // the panel is closed by
    // The first element spells out the pair type; the bare braces after it take that type, which
    // also converts each panel pointer to InfoPanel*.
    for (const auto& [name, panel] : {std::pair<const char*, InfoPanel*>{"updates", AggiorForm},
                                      {"author", InfoForm},
                                      {"first-release tips", ListaForm}}) {
        QTest::addRow("%s, text view, Enter", name)
            << panel << QStringLiteral("Memo1") << QStringLiteral("Enter");
        QTest::addRow("%s, list, Enter", name)
            << panel << QStringLiteral("ListBox1") << QStringLiteral("Enter");
        QTest::addRow("%s, text view, close", name)
            << panel << QStringLiteral("Memo1") << QStringLiteral("close");
    }
}

void PanelsTest::closingGivesTheFocusBackWhereItWas()
{
    QFETCH(InfoPanel*, panel);
    QFETCH(QString, control);
    QFETCH(QString, how);
    // The casts give both branches of the conditional one common type.
    QWidget* focused = control == QLatin1String("Memo1") ? static_cast<QWidget*>(parts(VNKForm)->Memo1)
                                                         : static_cast<QWidget*>(parts(VNKForm)->ListBox1);
    // The row before may have ended with no active window or with the focus elsewhere, so the
    // starting point is set up afresh and awaited.
    VNKForm->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), VNKForm);
    focused->setFocus(Qt::MouseFocusReason); // as a click into it does
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    showPanel(panel);
    QVERIFY(!VNKForm->isEnabled());
    if (how == QLatin1String("Enter"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        panel->close();
    QVERIFY(!panel->isVisible());
    // The window manager gives the main window back (the offscreen platform has none to do it).
    if (!QApplication::activeWindow())
        VNKForm->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), VNKForm);
    // The control focused before the opening has to have the focus again, not merely some control
    // of the main window.
    QTRY_COMPARE(QApplication::focusWidget(), focused);
}

void PanelsTest::bannerBlinksAndKeepsItsColour()
{
    QFETCH(InfoPanel*, panel);
    QLabel* banner = frame(panel).banner;
    QCOMPARE(banner->text(), QStringLiteral("VNK ~ Varnok"));
    QCOMPARE(fontColor(banner), white);

    showPanel(panel);
    // The timer's handler is called directly, so the test need not wait 1500 ms for each tick. Two
    // calls take the banner from white to black and back to white.
    ui::test::Access::Timer1Timer(*panel);
    QCOMPARE(fontColor(banner), black);
    ui::test::Access::Timer1Timer(*panel);
    QCOMPARE(fontColor(banner), white);

    // The ticks reach the banner.
    frame(panel).Timer1->setInterval(1);
    // The colour now flips about every millisecond, so it is polled until a black phase is seen;
    // only the timer can have caused it, as the last direct call left white.
    QTRY_COMPARE(fontColor(banner), black);
    // Follows the successful poll at once, with no return to the event loop in between, so no
    // further tick can turn the banner white before the check below.
    panel->close();
    QVERIFY(!frame(panel).Timer1->isActive());
    QCOMPARE(fontColor(banner), black);

    // The next opening starts with the colour the banner had.
    frame(panel).Timer1->setInterval(1500);
    showPanel(panel);
    // The interval is back at 1500 ms, so no tick is due while showPanel() waits for activation,
    // and black can only be the colour kept from the last closing.
    QCOMPARE(fontColor(banner), black);
}

void PanelsTest::placedOnceWithoutFrame_data()
{
    QTest::addColumn<InfoPanel*>("panel");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("area");
    QTest::addRow("updates on the whole desktop")
        << static_cast<InfoPanel*>(AggiorForm) << QSize(385, 433) << desktopSize;
    QTest::addRow("author on the primary screen")
        << static_cast<InfoPanel*>(InfoForm) << QSize(385, 353) << primarySize;
    QTest::addRow("first-release tips on the primary screen")
        << static_cast<InfoPanel*>(ListaForm) << QSize(569, 433) << primarySize;
}

void PanelsTest::placedOnceWithoutFrame()
{
    QFETCH(InfoPanel*, panel);
    QFETCH(QSize, size);
    QFETCH(QSize, area);
    QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(panel->size(), size);
    // The inner panel has to cover the whole frameless window, from its top left corner.
    QCOMPARE(frame(panel).Panel1->geometry(), QRect(QPoint(0, 0), size));

    showPanel(panel);
    // Integer division drops the half pixel. The updates panel on the desktop gives (2304 - 385) /
    // 2 = 959 and (800 - 433) / 2 = 183; the author panel on the primary screen gives (1280 - 385)
    // / 2 = 447 and (800 - 353) / 2 = 223.
    const QPoint centred((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    QCOMPARE(panel->frameGeometry().topLeft(), centred);
    panel->close();
    showPanel(panel);
    // Closing and opening again must not shift the panel.
    QCOMPARE(panel->frameGeometry().topLeft(), centred);
}

void PanelsTest::copyPutsOneLineOnTheClipboard()
{
    showPanel(InfoForm);
    // Emptied first, so that text copied by an earlier test cannot make this one pass.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(parts(InfoForm)->BitBtn2, Qt::LeftButton);

    const QByteArray gap(11, ' ');
    const QByteArray expected = authorName().toUtf8() + gap + "E-Mail: " + authorEmail().toUtf8() + gap +
                                "URL: " + authorUrl().toUtf8();
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), expected);
    // The edit field must not show up as a result of copying.
    QVERIFY(!parts(InfoForm)->Edit1->isVisible());
    QVERIFY(InfoForm->isVisible());
}

void PanelsTest::accessKeysWhileAButtonHasTheFocus_data()
{
    QTest::addColumn<Qt::Key>("key");
    // The rows wrap the modifier in Qt::KeyboardModifiers, because a plain Qt::AltModifier is of
    // another type than the column.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("copies");
    QTest::addRow("C alone copies") << Qt::Key_C << Qt::KeyboardModifiers() << true;
    QTest::addRow("Alt+C copies") << Qt::Key_C << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::addRow("O alone closes") << Qt::Key_O << Qt::KeyboardModifiers() << false;
    QTest::addRow("Alt+O closes") << Qt::Key_O << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void PanelsTest::accessKeysWhileAButtonHasTheFocus()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, copies);

    showPanel(InfoForm);
    QGuiApplication::clipboard()->clear();
    // From either button.
    for (QPushButton* focused : {frame(InfoForm).BitBtn1, parts(InfoForm)->BitBtn2}) {
        focused->setFocus();
        QTest::keyClick(focused, key, modifiers);
        if (copies) {
            // Polled, so a key press that takes effect only from the event loop passes as well.
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), TInfoForm::copyText());
            // Otherwise the text copied from the first button would satisfy the check for the
            // second.
            QGuiApplication::clipboard()->clear();
        } else {
            QTRY_VERIFY(!InfoForm->isVisible());
            QVERIFY(VNKForm->isEnabled());
            // Opened again for the next button; the check at the end of the loop therefore holds
            // for both kinds of row.
            showPanel(InfoForm);
        }
        QVERIFY(InfoForm->isVisible());
    }
}

void PanelsTest::linksOpenTheMailProgramAndTheBrowser_data()
{
    QTest::addColumn<QLabel*>("link");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("toolTip");
    // Only here do the shown and the opened text differ: the label shows the bare address, while
    // the opener gets it with "mailto:" in front.
    QTest::addRow("e-mail") << static_cast<QLabel*>(parts(InfoForm)->Label5) << authorEmail()
                            << QStringLiteral("mailto:") + authorEmail()
                            << QStringLiteral("Apri il programma di Posta\na questo indirizzo");
    QTest::addRow("web") << static_cast<QLabel*>(parts(InfoForm)->Label6) << authorUrl() << authorUrl()
                         << QStringLiteral("Apri il Browser\na questo indirizzo");
}

void PanelsTest::linksOpenTheMailProgramAndTheBrowser()
{
    QFETCH(QLabel*, link);
    QFETCH(QString, shown);
    QFETCH(QString, opened);
    QFETCH(QString, toolTip);
    QCOMPARE(link->text(), shown);
    QCOMPARE(link->toolTip(), toolTip);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    showPanel(InfoForm);
    QTest::mouseClick(link, Qt::LeftButton);
    // One click opens exactly one address; init() emptied the list.
    QCOMPARE(m_opened.size(), 1u);
    QCOMPARE(m_opened.front().toString(), opened);
    QVERIFY(InfoForm->isVisible());
}

void PanelsTest::disclaimerStartsAtItsTopAtEveryOpening()
{
    QScrollBar* bar = parts(InfoForm)->ScrollBox1->verticalScrollBar();
    showPanel(InfoForm);
    // With nothing to scroll, the value would be 0 anyway and the final check would mean nothing.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    InfoForm->close();
    showPanel(InfoForm);
    QCOMPARE(bar->value(), 0);
}

namespace {
// The first tip of each source, whose credit the others of that source repeat.
constexpr int firstOfSource[] = {0, 1, 11, 31, 36, 41};

/// The panel's text as it must be, one tip a line: a change to it shows as a difference to this file.
QStringList goldenFirstTips()
{
    // A resource compiled into the executable. If it cannot be opened the list is empty, which
    // firstTipsAreTheGoldenText() reports as a failure.
    QFile file(QStringLiteral(":/golden/first-release-titles.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty string. Only that one is dropped, so a further
    // blank line at the end still counts as a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the file's last line ends in a line break as well
    return lines;
}

/// Where \a shown first differs from \a expected, as a unified diff's hunk with tabs made visible, or an
/// empty string when they are the same.
QString firstDifference(const QStringList& expected, const QStringList& shown)
{
    qsizetype line = 0;
    while (line < expected.size() && line < shown.size() && expected[line] == shown[line])
        ++line;
    if (line == expected.size() && line == shown.size())
        return {};
    const auto visible = [](const QStringList& lines, qsizetype at) {
        return at < lines.size() ? QString(lines[at]).replace(QLatin1Char('\t'), QStringLiteral("\\t"))
                                 : QStringLiteral("(no line)");
    };
    // The two texts go in through a single arg() call, which replaces both places in one pass;
    // with separate calls, a "%5" within the first text would be taken for a place to fill.
    return QStringLiteral("@@ line %1 of %2 expected, %3 shown @@\n-%4\n+%5")
        .arg(line + 1)
        .arg(expected.size())
        .arg(shown.size())
        .arg(visible(expected, line), visible(shown, line));
}
} // namespace

void PanelsTest::firstTipsAreTheGoldenText()
{
    const QStringList expected = goldenFirstTips();
    QVERIFY2(!expected.isEmpty(), "the golden file is built into the test");
    // toPlainText() separates the blocks with line breaks, so each tip becomes one element.
    const QStringList shown = parts(ListaForm)->Memo1->toPlainText().split(QLatin1Char('\n'));
    const QString difference = firstDifference(expected, shown);
    QVERIFY2(difference.isEmpty(),
             qPrintable(QStringLiteral("\n--- golden/first-release-titles.txt\n+++ shown\n") + difference));
}

namespace {
QString memoLine(const TListaForm* panel, int number)
{
    // Tips count from 1 and blocks from 0. A number past the end gives an invalid block with empty
    // text, which then fails the pattern in firstTipsLine().
    return parts(panel)->Memo1->document()->findBlockByNumber(number - 1).text();
}

// The credit after "Tratto da: ", or an empty string for a line without one.
QString creditOf(const QString& line)
{
    const qsizetype at = line.indexOf(QStringLiteral("Tratto da: "));
    // 11 is the length of "Tratto da: ", including the space at its end.
    return at < 0 ? QString() : line.mid(at + 11);
}
} // namespace

void PanelsTest::firstTipsLine_data()
{
    QTest::addColumn<int>("number");
    // The rows follow the golden text and not the panel, so a tip missing from the panel gets a
    // failing row instead of no row.
    const qsizetype count = goldenFirstTips().size();
    for (int number = 1; number <= count; ++number)
        QTest::addRow("tip %02d", number) << number;
}

void PanelsTest::firstTipsLine()
{
    QFETCH(int, number);
    const QString line = memoLine(ListaForm, number);
    // The number and the title; for a credited tip, tabs that line the credits up in a column, then the
    // credit.
    static const QRegularExpression shape(QStringLiteral("^(\\d\\d) - [^\\t]*\\S(\\t+Tratto da: (.*))?$"));
    const QRegularExpressionMatch match = shape.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    // The pattern demands two digits, so tip 7 has to read "07", which converts to 7.
    QCOMPARE(match.captured(1).toInt(), number);
    // Group 2 is the optional part from the first tab on. A tip without it has no credit to check.
    if (!match.hasCaptured(2))
        return;
    const QString credit = match.captured(3);
    // A name, a space and an address of ours in angle brackets.
    static const QRegularExpression form(
        QStringLiteral("^[^\\t<>]*[^\\s<>] <([^<>\\s]*@)?[^<>\\s]*example\\.(org|com)[^<>\\s]*>$"));
    // The part up to "@" is optional, so the brackets may hold a mail address or a web address.
    QVERIFY2(form.match(credit).hasMatch(), qPrintable(credit));
    // The credit of one of the five sources, as the first tip of each gives it.
    QStringList credits;
    // Starts at 1 because entry 0 of the table only fills the place before the first source.
    // Source 3, for example, takes its credit from tip 31.
    for (int source = 1; source <= 5; ++source)
        credits << creditOf(memoLine(ListaForm, firstOfSource[source]));
    QVERIFY2(credits.contains(credit), qPrintable(credit));
}

void PanelsTest::firstTipsListIsFixedAndReadOnly()
{
    QPlainTextEdit* memo = parts(ListaForm)->Memo1;
    QCOMPARE(memo->document()->blockCount(), 50);
    // Five sources, five different credits.
    QStringList credits;
    for (int source = 1; source <= 5; ++source)
        credits << creditOf(memoLine(ListaForm, firstOfSource[source]));
    credits.removeDuplicates();
    // Two sources with the same credit would leave fewer than five after the duplicates are
    // removed.
    QCOMPARE(credits.size(), 5);

    showPanel(ListaForm);
    const QString before = memo->toPlainText();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("x"));
    // Typing could only insert and Delete could only remove, so both kinds of edit are tried
    // against the text saved above.
    QTest::keyClick(memo, Qt::Key_Delete);
    // Enter presses only a focused button: from the list it neither edits nor closes.
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), before);
    QVERIFY(ListaForm->isVisible());
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

namespace {
// The offscreen platform with two monitors side by side.
std::unique_ptr<QTemporaryDir> useTwoScreens()
{
    // The second monitor starts at x = 1280, where the first ends, so the two form one desktop
    // without a gap. A change here needs the same change in primarySize and desktopSize.
    return useOffscreenScreens(R"([
        {"name": "primary", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1},
        {"name": "second", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}])");
}
} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application, which reads the platform setting in its constructor.
    // Being declared first, it is also destroyed last, so the folder outlives the application.
    const auto screens = useTwoScreens();
    QApplication app(argc, argv);
    PanelsTest test;
    // The number of failed tests becomes the exit status, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "panels-test.moc"
