// SPDX-License-Identifier: MIT

// Typing into the catalogue list: the list searches the catalogue's bytes, and every key must land where the
// item view's own search lands over the same titles (a QListView over a QStringListModel of the decoded
// titles), with the same current row, selection and choosing of a row.

#include "components/tiplist.h"
#include "tips/encoding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>

using namespace ui::components;

namespace {

/// Marks a pause longer than the keyboard input interval among the typed steps.
const QString pauseStep = QStringLiteral("|");

/// The catalogue list and, beside it, the item view searching the same titles as it always has.
class TwoLists final {
public:
    // The row in current starts as current but not selected, and -1 stands for no current row. The
    // catalogue has to be set first, because the plain list's titles are read back from it.
    TwoLists(const std::string& bytes, int current)
    {
        tiplist.setCatalogue(tips::Catalogue::fromBytes(bytes));
        QStringList titles;
        // The titles come from the tip list's own decoded rows, so a difference between the lists
        // can only come from searching, not from decoding.
        for (int row = 0; row < tiplist.count(); ++row)
            titles << tiplist.rowText(row);
        model.setStringList(titles);
        plain.setModel(&model);
        // The rows of a QStringListModel are editable, so without this an edit trigger could open
        // an editor that swallows the typed text.
        plain.setEditTriggers(QAbstractItemView::NoEditTriggers);
        // At most one row can be selected, which is why selectedRow() may take the first index as
        // the whole answer.
        plain.setSelectionMode(QAbstractItemView::SingleSelection);
        // Going through the selection model with NoUpdate moves the current row alone.
        // QAbstractItemView::setCurrentIndex() would select it too, and the first search would
        // then start from a different selection.
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{&tiplist, &plain}) {
            if (current < 0)
                view->selectionModel()->clearCurrentIndex();
            else
                view->selectionModel()->setCurrentIndex(view->model()->index(current, 0),
                                                        QItemSelectionModel::NoUpdate);
        }
    }

    TipList tiplist;
    // Declared before the view that shows it: setModel() takes no ownership, and members are
    // destroyed in reverse, so the view goes first.
    QStringListModel model;
    QListView plain;
};

// Returns -1 for no current row, the same convention as the current argument of TwoLists and the
// landsOn column.
int currentRow(const QAbstractItemView& view)
{
    return view.currentIndex().isValid() ? view.currentIndex().row() : -1;
}

// Kept apart from currentRow() because the two can differ: right after TwoLists is built, a row
// may be current while this still gives -1.
int selectedRow(const QAbstractItemView& view)
{
    const QModelIndexList rows = view.selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Delivers a press and a release synchronously with sendEvent(), so the search has finished on
// return and the widget needs neither focus nor a visible window.
void typeKey(QWidget* widget, const QString& text)
{
    // Stays 0 for text without a simple key code, such as "-" or an emoji, which is two UTF-16
    // units long. The view then has only the event's text to go by. For "b" the code becomes 0x42,
    // which is Qt::Key_B.
    int key = 0;
    // Space needs its real code because QAbstractItemView handles Qt::Key_Space in a branch of its
    // own, apart from ordinary text.
    if (text == QStringLiteral(" "))
        key = Qt::Key_Space;
    else if (text.size() == 1 && text.at(0).isLetterOrNumber() && text.at(0).unicode() < 0x100)
        key = text.at(0).toUpper().unicode(); // the key codes of Latin-1 are their capitals
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

/// Types \a steps into both lists, by key presses or by calling the search, and compares after each.
void typeIntoBoth(TwoLists& lists, const QStringList& steps, bool byKeys)
{
    // Both spies start after TwoLists has set the current row, so only typing is counted. The
    // counts add up over the steps: a search that changes no selection in the plain list must not
    // raise userSelected either.
    QSignalSpy chosen(&lists.tiplist, &TipList::userSelected);
    QSignalSpy plainChosen(lists.plain.selectionModel(), &QItemSelectionModel::selectionChanged);
    // An hour between keys never passes in a test, so a slow search over a million rows cannot
    // split one typed word into two searches.
    constexpr int longInterval = 3600 * 1000;
    QApplication::setKeyboardInputInterval(longInterval);
    for (const QString& step : steps) {
        if (step == pauseStep) {
            // The item view begins a new search when more milliseconds have passed than the
            // interval. With the interval at 0, a sleep of 3 ms is enough; without the sleep, both
            // keys could fall in the same millisecond.
            QApplication::setKeyboardInputInterval(0);
            QTest::qSleep(3);
            continue;
        }
        // Both lists get the step before the interval is raised again, so after a pause both start
        // a new search.
        for (QAbstractItemView* view :
             std::initializer_list<QAbstractItemView*>{&lists.plain, &lists.tiplist}) {
            if (byKeys)
                typeKey(view, step);
            else
                view->keyboardSearch(step);
        }
        // Ends the effect of a pause after one step: in "a", "r", pause, "c", a further key would
        // extend "c". The setting belongs to the whole application, so it also outlives this
        // function.
        QApplication::setKeyboardInputInterval(longInterval);
        // A failing QCOMPARE returns from this function only. The caller carries on unless it asks
        // whether the test has failed.
        QCOMPARE(currentRow(lists.tiplist), currentRow(lists.plain));
        QCOMPARE(selectedRow(lists.tiplist), selectedRow(lists.plain));
        QCOMPARE(chosen.count(), plainChosen.count());
    }
}

// Numbers start at 1 while rows start at 0, so title n is in row n - 1: the first title starting
// with 5 is in row 4.
std::string numberedTitles(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += std::to_string(i) + " - Tip numero " + std::to_string(i) + "\r\n";
    return bytes;
}

} // namespace

// QtTest finds the tests through the meta-object, so they must be private slots, and a slot with
// the suffix _data fills the table for the slot of the same name. The first pair sends key events
// for fixed cases, the second calls the search directly with random ones.
class TypeAheadTest final : public QObject {
    Q_OBJECT

private slots:
    void keysLandWhereTheItemViewsSearchLands_data();
    void keysLandWhereTheItemViewsSearchLands();
    void randomTitlesAndTypingLandAsTheItemViewsSearch_data();
    void randomTitlesAndTypingLandAsTheItemViewsSearch();
};

void TypeAheadTest::keysLandWhereTheItemViewsSearchLands_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("landsOn"); // the row the last key makes current, as the item view has it

    // Plain int values let the encoding travel through the test table without registering the enum
    // as a meta-type.
    constexpr int utf8 = int(tips::Encoding::Utf8);
    constexpr int cp1252 = int(tips::Encoding::Windows1252);
    const QByteArray letters = "Alfa\r\nBeta\r\nAnanas\r\nArco\r\nCielo\r\nAaron\r\n";
    // Titles in Windows-1252: È, è, É, à, Ÿ (0x9F), ÿ (0xFF), Œ (0x8C), œ (0x9C), µ (0xB5).
    const QByteArray accents1252 = "\xC8rba\r\nuno\r\n\xE8"
                                   "cco\r\n\xC9poca\r\n\xE0 capo\r\n\x9F"
                                   "ale\r\n\xFFole\r\n\x8C"
                                   "uvre\r\n\x9C"
                                   "il\r\n\xB5"
                                   "m\r\n";
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: "\xA8cco" would read the two c's as part of the number.
    const QByteArray accentsUtf8 = "\xC3\x88rba\nuno\n\xC3\xA8"
                                   "cco\n\xC3\x89poca\n\xC3\xA0 capo\n\xE2\x84\xAA"
                                   "elvin\nkilo\n\xC5\xBF"
                                   "ole\n\xCF\x82\n\xCE\xA3igma\n\xE1\xBA\x9E\n\xC3\x9F\n";
    const QByteArray supplementary = "\xF0\x9F\x98\x80 smile\n\xF0\x9F\x98\x81 grin\n\xF0\x90\x90\x80"
                                     "a\n\xF0\x90\x90\xA8"
                                     "b\nz\n";
    const QByteArray numbered =
        "07 - Sette\r\n08 - Otto\r\n17 - Diciassette\r\n70 - Settanta\r\n\r\n07 - Ancora\r\n";
    const QByteArray bom = "\xEF\xBB\xBF\xC3\x88rba\nuno\n\xEF\xBB\xBF"
                           "due\n";
    // Halves of the pair that "😀" is in UTF-16, as an input method might hand them over one by one.
    const QString highHalf(QChar(char16_t(0xD83D)));
    const QString lowHalf(QChar(char16_t(0xDE00)));
    // Each text becomes one step, hence one key press or one search call. Lone surrogate halves
    // have no valid UTF-8 form, so the rows that type them build their QStringList directly.
    const auto steps = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* text : texts)
            list << QString::fromUtf8(text);
        return list;
    };
    // clang-format off
    QTest::addRow("wrap-around to a row above the current")  << letters << utf8 << 3 << steps({"b"}) << 1;
    // Alfa in row 0 matches too, but a new search starts below the current row and so reaches
    // Ananas in row 2.
    QTest::addRow("a new search skips the current row")      << letters << utf8 << 0 << steps({"a"}) << 2;
    // The first a lands on row 2. The text "aa" is one letter repeated, so the search starts at
    // row 3 and finds Aaron in row 5.
    QTest::addRow("repeated letter: both, from the next row") << letters << utf8 << 0 << steps({"a", "a"}) << 5;
    QTest::addRow("repeated letter: none has it thrice")     << letters << utf8 << 0 << steps({"a", "a", "a"}) << 5;
    // The first a lands on row 2. A longer, mixed text is searched from the current row itself,
    // and "ar" is first met in row 3.
    QTest::addRow("multi-letter prefix")                     << letters << utf8 << 0 << steps({"a", "r"}) << 3;
    QTest::addRow("prefix kept by the current row")          << letters << utf8 << 1 << steps({"a", "n"}) << 2;
    QTest::addRow("a pause starts anew")                     << letters << utf8 << 0 << steps({"a", "r", "|", "c"}) << 4;
    QTest::addRow("letter case ignored")                     << letters << utf8 << 0 << steps({"C", "I", "E"}) << 4;
    QTest::addRow("no match leaves the current row")         << letters << utf8 << 1 << steps({"x"}) << 1;
    QTest::addRow("no match after a match")                  << letters << utf8 << 0 << steps({"c", "x"}) << 4;
    QTest::addRow("current row at the end")                  << letters << utf8 << 5 << steps({"a"}) << 0;
    // The first a wraps from row 5 to row 0, "aa" goes on to row 5, and "aar" still matches there,
    // so the row stays.
    QTest::addRow("current row at the end, its own title")   << letters << utf8 << 5 << steps({"a", "a", "r"}) << 5;
    QTest::addRow("no current row")                          << letters << utf8 << -1 << steps({"a"}) << 0;
    QTest::addRow("empty catalogue")                         << QByteArray() << utf8 << -1 << steps({"a", "b"}) << -1;
    QTest::addRow("typed longer than every title")           << letters << utf8 << 0 << steps({"b", "e", "t", "a", "s"}) << 1;
    // The 0 moves from row 0 to row 1, "07" passes the empty title in row 4 and lands on row 5,
    // and the remaining keys keep matching there.
    QTest::addRow("digits, spaces and an empty title")       << numbered << utf8 << 0 << steps({"0", "7", " ", "-", " ", "a"}) << 5;
    QTest::addRow("repeated digit, no title with it twice")  << numbered << utf8 << 0 << steps({"0", "0"}) << 1;
    QTest::addRow("space typed alone")                       << numbered << utf8 << 0 << steps({" "}) << 0;
    QTest::addRow("Windows-1252: è finds È")                 << accents1252 << cp1252 << 1 << steps({"è"}) << 2;
    QTest::addRow("Windows-1252: È finds è")                 << accents1252 << cp1252 << 2 << steps({"È"}) << 0;
    QTest::addRow("Windows-1252: é and É")                   << accents1252 << cp1252 << 0 << steps({"é", "p"}) << 3;
    QTest::addRow("Windows-1252: À finds à")                 << accents1252 << cp1252 << 0 << steps({"À"}) << 4;
    // The first key lands on row 5, whose title starts with the other case of the letter; adding o
    // moves on to row 6.
    QTest::addRow("Windows-1252: ÿ finds Ÿ, then ÿo")        << accents1252 << cp1252 << 0 << steps({"ÿ", "o"}) << 6;
    QTest::addRow("Windows-1252: Œ finds œ")                 << accents1252 << cp1252 << 7 << steps({"Œ"}) << 8;
    QTest::addRow("Windows-1252: capital mu finds µ")        << accents1252 << cp1252 << 0 << steps({"Μ"}) << 9;
    QTest::addRow("Windows-1252: e finds no è")              << accents1252 << cp1252 << 0 << steps({"e"}) << 0;
    QTest::addRow("UTF-8: è finds È")                        << accentsUtf8 << utf8 << 1 << steps({"è"}) << 2;
    QTest::addRow("UTF-8: È finds è")                        << accentsUtf8 << utf8 << 2 << steps({"È"}) << 0;
    QTest::addRow("UTF-8: é and É")                          << accentsUtf8 << utf8 << 0 << steps({"é", "p"}) << 3;
    QTest::addRow("UTF-8: k finds the Kelvin sign")          << accentsUtf8 << utf8 << 0 << steps({"k"}) << 5;
    QTest::addRow("UTF-8: s finds the long s")               << accentsUtf8 << utf8 << 0 << steps({"S", "o"}) << 7;
    // The capital sigma first finds the final sigma in row 8, and with i added only row 9 fits.
    QTest::addRow("UTF-8: final and capital sigma")          << accentsUtf8 << utf8 << 0 << steps({"Σ", "i"}) << 9;
    QTest::addRow("UTF-8: capital sharp s finds sharp s")    << accentsUtf8 << utf8 << 10 << steps({"ẞ"}) << 11;
    QTest::addRow("UTF-8: byte-order mark before a title")   << bom << utf8 << 1 << steps({"è"}) << 0;
    QTest::addRow("UTF-8: byte-order mark, later title")     << bom << utf8 << 0 << steps({"d"}) << 2;
    QTest::addRow("UTF-8: byte-order mark typed")            << bom << utf8 << 0 << steps({"\xEF\xBB\xBF"}) << 0;
    QTest::addRow("beyond 16 bits: the same emoji")          << supplementary << utf8 << 4 << steps({"😁"}) << 1;
    QTest::addRow("beyond 16 bits: emoji, then a space")     << supplementary << utf8 << 1 << steps({"😀", " "}) << 0;
    QTest::addRow("beyond 16 bits: a letter's other case")   << supplementary << utf8 << 4 << steps({"𐐨", "B"}) << 3;
    // Both emoji titles share the first half of their pairs, so the search skips the current row 0
    // and stops at row 1.
    QTest::addRow("beyond 16 bits: first half typed alone")  << supplementary << utf8 << 0 << QStringList{highHalf} << 1;
    QTest::addRow("beyond 16 bits: first half, then a letter") << supplementary << utf8 << 4 << QStringList{highHalf + QLatin1Char('a')} << 4;
    QTest::addRow("beyond 16 bits: second half typed alone") << supplementary << utf8 << 4 << QStringList{lowHalf} << 4;
    QTest::addRow("a million: first digit")                  << QByteArray::fromStdString(numberedTitles(1000000)) << utf8 << 0 << steps({"5"}) << 4;
    // The nines land on rows 8, 98, 998, 9998 and 99998 in turn; the closing 8 makes 999998, which
    // is in row 999997.
    QTest::addRow("a million: the match in the last rows")   << QByteArray::fromStdString(numberedTitles(1000000)) << utf8 << 0 << steps({"9", "9", "9", "9", "9", "8"}) << 999997;
    QTest::addRow("a million: wrap-around to the start")     << QByteArray::fromStdString(numberedTitles(1000000)) << utf8 << 999990 << steps({"2"}) << 1;
    // Nothing matches, so the search has to go through every row, wrap included, before leaving
    // the current one alone.
    QTest::addRow("a million: no match")                     << QByteArray::fromStdString(numberedTitles(1000000)) << utf8 << 500000 << steps({"x"}) << 500000;
    // clang-format on
}

void TypeAheadTest::keysLandWhereTheItemViewsSearchLands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, current);
    QFETCH(QStringList, typed);
    QFETCH(int, landsOn);
    TwoLists lists(bytes.toStdString(), current);
    // Checks that the bytes were read in the encoding the case is about; otherwise an accent case
    // could pass without testing that encoding's search.
    QCOMPARE(int(lists.tiplist.catalogue().encoding()), encoding);
    typeIntoBoth(lists, typed, true);
    // Comparing the lists with each other would miss a row on which both are wrong alike, so the
    // expected row is also fixed in the table.
    QCOMPARE(currentRow(lists.tiplist), landsOn);
}

void TypeAheadTest::randomTitlesAndTypingLandAsTheItemViewsSearch_data()
{
    QTest::addColumn<bool>("windows1252");
    QTest::addRow("UTF-8") << false;
    QTest::addRow("Windows-1252") << true;
}

void TypeAheadTest::randomTitlesAndTypingLandAsTheItemViewsSearch()
{
    QFETCH(bool, windows1252);
    // Characters that fold alike or nearly: letters in both cases, the Kelvin sign, the long s, the sharp
    // s in both cases, the sigmas, the dotted and dotless i, the micro sign and mu, letters beyond 16 bits.
    const QString pool = QString::fromUtf8("aAbBàÀèÈéÉkK\u212AsS\u017FßẞÿŸœŒµμΜσςΣiIİı07 -&😀😁𐐀𐐨\uFEFF");
    // Fixed seeds, one for each encoding, give the same rounds on every run, so a failing round
    // number can be found again.
    std::mt19937 random(windows1252 ? 1252 : 8);
    // Gives 0 to n - 1 and needs n above 0. The generator's sequence is set by the C++ standard,
    // unlike the results of the standard distributions, so the cases match across libraries.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto character = [&] {
        // Now and then half of a pair alone, as typed text may hold one.
        QString c = pool.mid(pick(int(pool.size())), 1);
        // The pool is indexed by UTF-16 unit, so a letter beyond 16 bits can be hit on either
        // half. Three times in four the half is completed: a second half becomes a whole emoji, a
        // first half gets a second one from 0xDC00 to 0xDC3F.
        if (c.at(0).isLowSurrogate() && pick(4) != 0)
            c = QString::fromUtf8("😀");
        else if (c.at(0).isHighSurrogate() && pick(4) != 0)
            c = QString(c.at(0)) + QChar(char16_t(0xDC00 | pick(0x40)));
        return c;
    };
    for (int round = 0; round < 300; ++round) {
        const int rows = 1 + pick(12);
        std::string bytes;
        for (int row = 0; row < rows; ++row) {
            QString title;
            // Lengths run from 0 to 4, so empty titles occur as well.
            for (int length = pick(5); length > 0; --length)
                title += character();
            std::string line = title.toStdString();
            if (windows1252) {
                // Only what the code page has, and one è so that the file is not UTF-8.
                const std::optional<std::string> encoded = tips::utf8ToWindows1252(line);
                line = (encoded ? *encoded : std::string()) + (row == 0 ? "\xE8" : "");
            }
            bytes += line + (pick(3) == 0 ? "\r\n" : "\n");
        }
        // Gives -1 to rows - 1: with 3 rows, no current row or one of rows 0, 1 and 2.
        TwoLists lists(bytes, pick(rows + 1) - 1);
        QCOMPARE(lists.tiplist.catalogue().encoding() == tips::Encoding::Windows1252, windows1252);
        QStringList typed;
        for (int step = 1 + pick(5); step > 0; --step) {
            // Of ten kinds, one is a pause, one a pair of characters, one an empty text, which
            // resets the item view's search, and seven are single characters.
            const int kind = pick(10);
            if (kind == 0)
                typed << pauseStep;
            else if (kind == 1)
                typed << character() + character(); // as an input method hands over a word
            else if (kind == 2)
                typed << QString();
            else
                typed << character();
        }
        // Calls the search directly, since an empty text sent as a key press would not reach the
        // item view's search.
        typeIntoBoth(lists, typed, false);
        // Stops at the first failing round, so that the message shows the titles and steps that
        // caused it and later rounds do not bury it.
        if (QTest::currentTestFailed()) {
            qWarning() << "round" << round << "titles" << lists.model.stringList() << "typed" << typed;
            return;
        }
    }
}

// With Qt Widgets in use, this main function creates the QApplication that the views need. The moc
// output is included below because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TypeAheadTest)
#include "typeahead-test.moc"
