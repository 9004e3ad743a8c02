// SPDX-License-Identifier: MIT

// The text view against Qt's own plain text view, set up as the text view was before it drew its own
// lines: the same caret moves, words, drawing and context menu; and what only this view does (separators
// kept in their line, the same text in other line breaks, tips of pathological shapes).

#include "components/fonts.h"
#include "components/memo.h"
#include "components/memonavigation.h"
#include "components/memoscrollbarstyle.h"

#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTranslator>

#include <cmath>
#include <memory>
#include <string>

using namespace ui::components;

namespace {

/// Qt's plain text view with the settings the text view had when it was one.
std::unique_ptr<QPlainTextEdit> plainView(const Memo& like, const QString& text)
{
    // The view is not shown and has no size yet. The caller sizes, shows and scrolls it exactly as
    // it does the Memo, since pixels and scroll ranges can agree only between views of one size.
    auto view = std::make_unique<QPlainTextEdit>();
    view->setReadOnly(true);
    // setReadOnly leaves a view that the mouse alone can select in, so the keyboard flag has to be
    // set after it; in the other order the keys would not move the caret.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setWordWrapMode(QTextOption::NoWrap);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setTabChangesFocus(true);
    view->setFont(like.font());
    view->setPalette(like.palette());
    // Qt's default tab stop is a fixed number of pixels. Here it is eight blanks of the view's own
    // font, so setFont has to come first: with a blank 7 pixels wide the stops are 56 pixels
    // apart.
    view->setTabStopDistance(8 * view->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    view->setPlainText(text);
    return view;
}

// Memo::loadText takes bytes where Qt's view takes a QString, so rows given as text reach the Memo
// as UTF-8. The length goes along with the bytes and does not depend on a terminator.
std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

/// The rows of \a image that hold anything but its bottom-right pixel's colour.
std::pair<int, int> inkRows(const QImage& image)
{
    // The caller has to pass an image that is not empty and whose bottom-right corner is plain
    // background: if ink lay there, the empty rows would be the ones counted.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                // The first row with ink stays in top while bottom moves on to the last one, so
                // gaps between are not told: ink in rows 5, 6 and 9 gives 5 and 9. An image
                // without ink gives -1 and -1.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

/// The first and last columns of \a image that hold a pixel of \a colour, or of the caret drawn over it,
/// or -1 and -1.
std::pair<int, int> highlightColumns(const QImage& image, const QColor& colour)
{
    // The caret inverts what it covers; Qt's view may draw it shorter than the selection, ours not.
    const QColor caret(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Only exact colours count, so the blended edges of letters over the selection are
            // passed by; one plain pixel is enough for a column. For a highlight of 0, 120, 215
            // the caret's colour is 255, 135, 40.
            if (const QColor pixel = image.pixelColor(x, y); pixel == colour || pixel == caret) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Takes ownership of the menu, so a call can be handed createStandardContextMenu() directly.
// Order, separators, shortcut texts and the enabled state all go into the list, so two equal lists
// mean menus that read the same.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + (action->isEnabled() ? "" : " (off)"));
    // The list holds its own strings, which outlive the actions deleted here with their menu.
    delete menu;
    return texts;
}

} // namespace

// QTest runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the test of the same name, which then runs once for each row with fresh
// local views; initTestCase runs once before them.
class MemoTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void memoShowsBytesAsTheLineRuleSays_data();
    void memoShowsBytesAsTheLineRuleSays();
    void memoIgnoresTheSameBytesButReplacesOthers();
    void memoCopiesPlainTextAsShown();
    void lineIndexIsThatOfASplit_data();
    void lineIndexIsThatOfASplit();
    void caretMovesAsInQtsPlainTextView_data();
    void caretMovesAsInQtsPlainTextView();
    void wordsAreThoseOfQtsTextCursor_data();
    void wordsAreThoseOfQtsTextCursor();
    void drawsAsQtsPlainTextView_data();
    void drawsAsQtsPlainTextView();
    void scrollBarsDrawAsPlainOnes_data();
    void scrollBarsDrawAsPlainOnes();
    void mouseSetsCaretAndSelection();
    void spaceWheelAndTab();
    void contextMenuIsQtsOwnInEachLanguage();
    void separatorsStayInTheirLine_data();
    void separatorsStayInTheirLine();
    void sameTextInOtherLineBreaksKeepsCaretAndScroll_data();
    void sameTextInOtherLineBreaksKeepsCaretAndScroll();
    void pathologicalTipsShowWhole_data();
    void pathologicalTipsShowWhole();
    void longLinesShowEveryCharacter_data();
    void longLinesShowEveryCharacter();
    void longLinesJoinTheirPiecesUnseen_data();
    void longLinesJoinTheirPiecesUnseen();
    void everyLineSharesOneBaseline_data();
    void everyLineSharesOneBaseline();
};

void MemoTest::initTestCase()
{
    // The program's stand-ins for the Windows families: without them Windows' offscreen platform, which
    // has no fontconfig, gives "Courier New" the first font it has, a proportional one.
    installFontSubstitutions();
}

void MemoTest::memoShowsBytesAsTheLineRuleSays_data()
{
    // QFETCH finds a column by its name and type, so both have to match the ones the test asks
    // for; a row has to give its values in the order of the columns.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::addRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::addRow("lone LF and lone CR") << QByteArray("a\nb\rc") << QStringLiteral("a\nb\nc");
    // CR and LF make one break only in that order. Here the LF ends the first line and the CR,
    // with no LF after it, ends an empty second one.
    QTest::addRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::addRow("break at the end shows an empty line") << QByteArray("a\r\n") << QStringLiteral("a\n");
    // The length is given because a QByteArray made from a literal alone would stop at the NUL: a,
    // CR, LF, b, NUL, c, CR, LF and d are nine bytes, of which the first four are to be shown.
    QTest::addRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << QStringLiteral("a\nb");
    // The byte E8 would open a three-byte sequence in UTF-8, but the text ends after it, so the
    // bytes are not valid UTF-8 and the expected letter is their Windows-1252 reading.
    QTest::addRow("Windows-1252 accent") << QByteArray("perch\xe8") << QStringLiteral("perch\u00e8");
    // The same letter as two bytes. Read as Windows-1252 they would show as two characters, so the
    // two rows together demand that the encoding is told from the bytes.
    QTest::addRow("UTF-8 accent") << QByteArray("perch\xc3\xa8") << QStringLiteral("perch\u00e8");
    QTest::addRow("tabs stay") << QByteArray("a\tb") << QStringLiteral("a\tb");
    // clang-format on
}

void MemoTest::memoShowsBytesAsTheLineRuleSays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Memo memo;
    memo.loadText(bytes.toStdString());
    QCOMPARE(memo.toPlainText(), shown);
}

void MemoTest::memoIgnoresTheSameBytesButReplacesOthers()
{
    // 200 lines of more than 300 characters are both longer and wider than a view of 300 by 200
    // pixels, so both scroll bars have a range in which 50 and 40 are valid values.
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "line " + std::to_string(i) + " " + std::string(300, 'x') + "\r\n";
    Memo memo;
    memo.resize(300, 200);
    memo.show();
    // A scroll bar cuts a value to its range, so the view is given its size and shown before
    // anything is scrolled; without a range the values set below would end as 0.
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.loadText(longText);
    Memo::Cursor cursor = memo.textCursor();
    cursor.setPosition(1000);
    memo.setTextCursor(cursor);
    // The bars are set after the caret, so that these values stand even if setting the caret
    // scrolls the view.
    memo.verticalScrollBar()->setValue(50);
    memo.horizontalScrollBar()->setValue(40);

    memo.loadText(longText);
    QCOMPARE(memo.verticalScrollBar()->value(), 50);
    QCOMPARE(memo.horizontalScrollBar()->value(), 40);
    QCOMPARE(memo.textCursor().position(), 1000);

    // The new text starts with the whole of the old one, so comparing just a beginning would take
    // it for the same; any difference has to put the caret and both bars back to the start.
    memo.loadText(longText + "more");
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QCOMPARE(memo.horizontalScrollBar()->value(), 0);
    QCOMPARE(memo.textCursor().position(), 0);

    // With a NUL only a part was shown, so the same bytes are shown afresh.
    const std::string withNul = longText + '\0' + "hidden";
    memo.loadText(withNul);
    // Scrolled away first, or the 0 expected after the second load would prove nothing.
    memo.verticalScrollBar()->setValue(50);
    memo.loadText(withNul);
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
}

void MemoTest::memoCopiesPlainTextAsShown()
{
    Memo memo;
    // The literal is in two parts because a hexadecimal escape takes every hexadecimal digit that
    // follows: the d of "due" would become part of \xa0.
    memo.loadText("uno\xa0"
                  "due\r\ntre\r\n");
    memo.selectAll();
    memo.copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Plain text is the single format offered, so a program that pastes gets no HTML with fonts or
    // colours.
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
    // The no-break space is copied as it is, where QTextDocument::toPlainText would turn it into
    // an ordinary blank, and CR LF is copied as one LF.
    QCOMPARE(data->text(), QStringLiteral("uno\u00a0due\ntre\n"));
}

void MemoTest::lineIndexIsThatOfASplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widest"); // in columns
    QTest::addRow("empty") << QString() << 0;
    QTest::addRow("one line") << QStringLiteral("abc") << 3;
    QTest::addRow("break at the end") << QStringLiteral("abc\n") << 3;
    QTest::addRow("only breaks") << QStringLiteral("\n\n\n") << 0;
    // A tab goes on to the next multiple of eight, and by a whole eight when it already stands on
    // one. The first line ends at column 9; the second has two tabs to 16 and c, which makes 17;
    // the third has eight letters, a tab to 16 and x, again 17.
    QTest::addRow("tabs to multiples of eight") << QStringLiteral("a\tb\n\t\tc\nabcdefgh\tx") << 17;
    QTest::addRow("marks take no column") << QStringLiteral("e\u0301\u0301\u0301\nab") << 2;
    // Five UTF-16 units, but three columns: positions count units while widths count characters.
    QTest::addRow("a pair of surrogates is one column") << QStringLiteral("\U0001F600\U0001F600x") << 3;
    // Seven columns in one line. The two Unicode separators and the CR each take a column like a
    // letter, because MemoText breaks lines at LF alone; loadText turns the other breaks into LF
    // beforehand.
    QTest::addRow("separators are not breaks") << QStringLiteral("a\u2028b\u2029c\rd") << 7;
    QTest::addRow("a long line is counted whole") << QString(100000, u'x') + u'\n' << 100000;
}

void MemoTest::lineIndexIsThatOfASplit()
{
    QFETCH(QString, text);
    QFETCH(int, widest);
    const MemoText shown(text);
    // split keeps empty parts, which is the rule wanted: an empty text has one line, "abc" with a
    // break at its end has two, and three breaks alone make four.
    const QStringList lines = text.split(u'\n');
    QCOMPARE(shown.lineCount(), int(lines.size()));
    int start = 0;
    for (int line = 0; line < shown.lineCount(); ++line) {
        QCOMPARE(shown.lineStart(line), start);
        QCOMPARE(shown.line(line), lines[line]);
        for (int position = start; position <= start + lines[line].size(); ++position)
            QCOMPARE(shown.lineOf(position), line);
        // The break itself is one unit, which is not part of the line's text.
        start += int(lines[line].size()) + 1;
    }
    QCOMPARE(shown.widestColumns(), widest);
}

void MemoTest::caretMovesAsInQtsPlainTextView_data()
{
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::addRow("words and lines") << QStringLiteral("uno due  tre\nquattro\n\ncinque sei");
    QTest::addRow("separators") << QStringLiteral("a.b,,c  d-e\n(x) = y;  z/w\n--;");
    // A letter with its accent, or a pair of surrogates, is two units with no caret place between
    // them, so one press of Right can move the position by two.
    QTest::addRow("combining accents and surrogates") << QStringLiteral("e\u0301e\u0301 n\u0303o\n\U0001F600x \U0001F600\u0301y");
    QTest::addRow("tabs") << QStringLiteral("\tcol\t1\nab\tc\n\t\tx");
    // Down from the end of a long line passes a short one: where the caret lands on the third line
    // tells whether the column it came from was kept.
    QTest::addRow("long, short, long") << QStringLiteral("una riga lunga di testo\nbreve\nun'altra riga lunga");
    QTest::addRow("pages of short lines") << QStringLiteral("riga %1 \tx\n").repeated(100);
    // Lines of 75 characters, 30 of them, so that the keys make both scroll bars move and not just
    // the caret.
    QTest::addRow("lines wider and more than the view") << (QStringLiteral("una riga lunga di testo, ") .repeated(3) + u'\n').repeated(30);
    QTest::addRow("no-break space and accented") << QStringLiteral("perch\u00e8\u00a0no? s\u00ec, cos\u00ec.");
    // clang-format on
}

void MemoTest::caretMovesAsInQtsPlainTextView()
{
    // Each key on both views, then the same caret, selection and scroll position.
    QFETCH(QString, text);
    Memo memo;
    memo.loadText(utf8(text));
    // Checked before any key, since positions can be compared only while both views hold the same
    // characters; a row whose text did not come through the UTF-8 unchanged would stop here.
    QCOMPARE(memo.toPlainText(), text);
    const auto plain = plainView(memo, text);
    for (QWidget* view : {static_cast<QWidget*>(&memo), static_cast<QWidget*>(plain.get())}) {
        view->resize(300, 200);
        view->show();
        // Page Up and Page Down depend on the height of the viewport, so both views have to be
        // laid out at the same size before the first key.
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // One continuous walk: each key starts from the caret, the selection and the scroll position
    // the ones before it left. The fifth key, a plain Right, meets the selection made by the two
    // Shift+Right before it, and the Home, End and page keys come with and without one.
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Right, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Right, shift},
        {Qt::Key_Right, shift},
        {Qt::Key_Right, {}},
        {Qt::Key_Left, shift},
        {Qt::Key_Left, {}},
        {Qt::Key_Right, ctrl},
        {Qt::Key_Right, ctrl},
        {Qt::Key_Right, ctrl},
        {Qt::Key_Right, ctrl},
        {Qt::Key_Left, ctrl},
        {Qt::Key_Right, ctrl | shift},
        {Qt::Key_Down, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_Home, shift},
        {Qt::Key_Home, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Down, shift},
        {Qt::Key_End, ctrl},
        {Qt::Key_Left, ctrl},
        {Qt::Key_Left, ctrl},
        {Qt::Key_Left, ctrl},
        {Qt::Key_Left, {}},
        {Qt::Key_Up, shift},
        {Qt::Key_Left, {}},
        {Qt::Key_Home, ctrl | shift},
        {Qt::Key_Right, {}},
        {Qt::Key_End, ctrl | shift},
        {Qt::Key_Left, ctrl | shift},
        {Qt::Key_Home, ctrl},
        {Qt::Key_Up, {}},
        {Qt::Key_Left, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageUp, shift},
        {Qt::Key_Down, {}},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageDown, shift},
        {Qt::Key_End, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_Space, {}},
        {Qt::Key_Space, {}},
        {Qt::Key_Space, shift},
        {Qt::Key_Down, {}},
    };
    // The state is compared after each key, so the message names the first key that differs,
    // counted from 0 in the list above. Anything later would only carry that difference on.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&memo, keys[i].first, keys[i].second);
        QTest::keyClick(plain.get(), keys[i].first, keys[i].second);
        const QTextCursor expected = plain->textCursor();
        const Memo::Cursor got = memo.textCursor();
        // The anchor is compared as well as the position: a selection with its ends exchanged
        // covers the same text, but the next Shift key would change it at the other end.
        QVERIFY2(
            got.position() == expected.position() && got.anchor() == expected.anchor() &&
                memo.horizontalScrollBar()->value() == plain->horizontalScrollBar()->value() &&
                memo.verticalScrollBar()->value() == plain->verticalScrollBar()->value(),
            qPrintable(QStringLiteral("key %1: caret %2 anchor %3 scrolled %4,%5; Qt's view %6 and %7, %8,%9")
                           .arg(int(i))
                           .arg(got.position())
                           .arg(got.anchor())
                           .arg(memo.horizontalScrollBar()->value())
                           .arg(memo.verticalScrollBar()->value())
                           .arg(expected.position())
                           .arg(expected.anchor())
                           .arg(plain->horizontalScrollBar()->value())
                           .arg(plain->verticalScrollBar()->value())));
    }
}

void MemoTest::wordsAreThoseOfQtsTextCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("words") << QStringLiteral("uno due  tre \nquattro");
    QTest::addRow("separators") << QStringLiteral("a.b,,c  d-e (x) = y;  z/w --; \"q\"");
    QTest::addRow("accents") << QStringLiteral("perch\u00e8 n\u0303o cos\u00ec\t\u00e0");
    QTest::addRow("empty and blank lines") << QStringLiteral("\n  \n.\nx");
}

void MemoTest::wordsAreThoseOfQtsTextCursor()
{
    // At every position: the word a double click selects, and where Ctrl+Right and Ctrl+Left go.
    QFETCH(QString, text);
    // The word functions work on a MemoText alone, so no view is needed. In a QTextDocument a line
    // break also takes one position, so the same number means the same place in both.
    const MemoText shown(text);
    QTextDocument document(text);
    // The end of the text is included: the caret can stand there, with no character after it to
    // belong to a word.
    for (int position = 0; position <= text.size(); ++position) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.select(QTextCursor::WordUnderCursor);
        const Span word = wordAt(shown, position);
        QVERIFY2(word.start == cursor.selectionStart() && word.end == cursor.selectionEnd(),
                 qPrintable(QStringLiteral("at %1: %2-%3, Qt %4-%5")
                                .arg(position)
                                .arg(word.start)
                                .arg(word.end)
                                .arg(cursor.selectionStart())
                                .arg(cursor.selectionEnd())));
        // Selecting the word moved the cursor, so it is put back before each move. In "uno due
        // tre", position 5 gives the word 4-7, next word 9 past both blanks, and previous word 4.
        cursor.setPosition(position);
        cursor.movePosition(QTextCursor::NextWord);
        QCOMPARE(nextWord(shown, position), cursor.position());
        cursor.setPosition(position);
        cursor.movePosition(QTextCursor::PreviousWord);
        QCOMPARE(previousWord(shown, position), cursor.position());
    }
}

void MemoTest::drawsAsQtsPlainTextView_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("sideways"); // pixels scrolled to the right
    QTest::addRow("lines and tabs") << QStringLiteral("uno due\n\ttre\tquattro\n\nperch\u00e8 cos\u00ec") << 0
                                    << 0 << false << 0;
    QTest::addRow("code and prose, where a shaping font would join letters")
        << QStringLiteral(
               "if (a != b && c->d >= 0) { f = \"fine\"; } // ffi fl --> <= ===\n"
               "\u00c8 cos\u00ec: \u20ac 5, \u201cvirgolette\u201d \u2014 fin\u00e9, \u00df\u00e6\u0153")
        << 0 << 0 << false << 0;
    QTest::addRow("focused: the caret and the focus frame")
        << QStringLiteral("uno due\ntre") << 5 << 5 << true << 0;
    // The anchor is after the position, as in a selection made backwards, so the caret is drawn at
    // the start of the selection and not at its end.
    QTest::addRow("focused with a selection") << QStringLiteral("uno due\ntre") << 9 << 2 << true << 0;
    // From the d of "due" to after the "qu" of the second line, so the break at position 7 is
    // selected and has to be drawn as Qt's view draws it.
    QTest::addRow("selection over a line break")
        << QStringLiteral("uno due\ntre quattro\ncinque") << 4 << 14 << false << 0;
    // The one row with more than 20 breaks, which is what makes the test scroll it down by seven
    // lines.
    QTest::addRow("scrolled text") << QString(QStringLiteral("riga di testo\t%1\n")).repeated(60) << 30 << 30
                                   << false << 0;
    // Lines of characters set one by one beside a line with a letter of another script, which needs the
    // layout, and trailing blanks.
    // clang-format off
    QTest::addRow("lines drawn as runs beside lines laid out")
        << QStringLiteral("Lat\u00edn-1 \u00a0\u00bf\u00a7\u00b1\u00b5 \u0150\u0151\u0142\u0107 \u2018\u2026\u2122 \u2500\u2502\u2588 +-=%$#@\n"
                          "Greco \u03b1\u03b2\u03b3 in una riga latina\n"
                          "blank in coda   ")
        << 0 << 0 << false << 0;
    // clang-format on
    QTest::addRow("a wide line scrolled sideways, parts of it out of sight")
        << (QStringLiteral("colonna %1 ").repeated(40) + u'\n').repeated(3) << 0 << 0 << false << 333;
    // The scroll bar's reach from a line drawn as a run alone: the caret's line is short.
    QTest::addRow("the widest line drawn as a run, the caret on a short one")
        << (QStringLiteral("ab\n") + QStringLiteral("colonna %1 ").repeated(40) + QStringLiteral("\ncd")) << 1
        << 1 << false << 0;
}

void MemoTest::drawsAsQtsPlainTextView()
{
    // Font, colours, tab stops, margins, selection, caret and focus frame: the same pixels, also scrolled.
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, focused);
    QFETCH(int, sideways);
    Memo memo;
    memo.loadText(utf8(text));
    const auto plain = plainView(memo, text);
    // Gives a null image when the window does not become active in time. That is checked for
    // below, so that two views that both failed to get the focus do not pass as equal.
    const auto grab = [focused](QAbstractScrollArea& view) {
        if (focused) {
            view.activateWindow();
            view.setFocus();
            if (!QTest::qWaitForWindowActive(&view))
                return QImage();
        }
        return view.grab().toImage();
    };
    memo.setTextCursor({anchor, position});
    QTextCursor cursor = plain->textCursor();
    // The first call moves anchor and position together and the second leaves the anchor behind.
    // In the other order, or without KeepAnchor, there would be no selection.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    plain->setTextCursor(cursor);
    for (QAbstractScrollArea* view :
         {static_cast<QAbstractScrollArea*>(&memo), static_cast<QAbstractScrollArea*>(plain.get())}) {
        view->resize(260, 180);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Scrolling comes after showing, when the ranges are known, and after setting the caret,
        // which could scroll too. The value counts lines in both views.
        view->verticalScrollBar()->setValue(text.count(u'\n') > 20 ? 7 : 0);
        view->horizontalScrollBar()->setValue(sideways);
    }
    // The ranges are compared before the pixels: a bar of another reach has a slider of another
    // size, and would otherwise show just as two differing images.
    QCOMPARE(memo.verticalScrollBar()->maximum(), plain->verticalScrollBar()->maximum());
    QCOMPARE(memo.horizontalScrollBar()->maximum(), plain->horizontalScrollBar()->maximum());
    const QImage expected = grab(*plain);
    // Taken between the two focused grabs, while the other window is the active one in the focused
    // rows. Once grab(memo) has run, the Memo has the focus and this image could no longer be had.
    const QImage unfocused = memo.grab().toImage();
    const QImage got = grab(memo);
    QCOMPARE(got != unfocused, focused); // the caret shows, and the selection's focused colours
    QVERIFY(!got.isNull() && !expected.isNull());
    QCOMPARE(memo.hasFocus(), focused);
    QCOMPARE(got, expected);
}

void MemoTest::scrollBarsDrawAsPlainOnes_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("mouse"); // "", "over" or "press": on the slider
    // clang-format off
    QTest::addRow("tall, a short slider at the top") << Qt::Vertical << 700 << 900 << 0 << QString();
    QTest::addRow("tall, a short slider in the middle") << Qt::Vertical << 700 << 900 << 451 << QString();
    QTest::addRow("tall, a short slider at the bottom") << Qt::Vertical << 700 << 900 << 900 << QString();
    QTest::addRow("tall, a slider over several bands") << Qt::Vertical << 700 << 40 << 17 << QString();
    QTest::addRow("tall, no range") << Qt::Vertical << 700 << 0 << 0 << QString();
    QTest::addRow("tall, the mouse over the slider") << Qt::Vertical << 700 << 60 << 30 << QStringLiteral("over");
    QTest::addRow("tall, the slider held") << Qt::Vertical << 700 << 60 << 30 << QStringLiteral("press");
    QTest::addRow("short") << Qt::Vertical << 40 << 10 << 5 << QString();
    QTest::addRow("wide, a wide slider") << Qt::Horizontal << 1100 << 300 << 120 << QString();
    // A page of 1000 over a range of 20000 is about one part in 21, some fifty pixels of 1100; the
    // value is the maximum, so the slider stands at the very end.
    QTest::addRow("wide, a narrow slider at the end") << Qt::Horizontal << 1100 << 20000 << 20000 << QString();
    QTest::addRow("wide, the slider held") << Qt::Horizontal << 1100 << 300 << 120 << QStringLiteral("press");
    // clang-format on
}

void MemoTest::scrollBarsDrawAsPlainOnes()
{
    // Drawn through an image, in bands, on a kept groove: the pixels of a bar the style draws itself.
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, length);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, mouse);
    QScrollBar ours(orientation), plain(orientation);
    MemoScrollBarStyle::install(&ours);
    // If both bars had the same style, the comparison at the end would hold a style against itself
    // and pass whatever the Memo's style drew.
    QVERIFY(ours.style() != plain.style());
    for (QScrollBar* bar : {&ours, &plain}) {
        const QSize hint = bar->sizeHint();
        // The thickness is the one each bar's own style asks for, so a style that answered
        // otherwise than the plain one would give images of different sizes.
        bar->resize(orientation == Qt::Vertical ? QSize(hint.width(), length) : QSize(length, hint.height()));
        bar->setRange(0, maximum);
        bar->setPageStep(orientation == Qt::Vertical ? 50 : 1000);
        bar->setValue(value);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        const QImage before = bar->grab().toImage();
        QCOMPARE(bar->grab().toImage(), before); // the kept groove gives the same again
        if (!mouse.isEmpty()) {
            // QScrollBar keeps the function that fills its style option protected, so the fields
            // that decide where the slider lies are set here by hand. Each has to agree with the
            // bar, or the point found would miss the slider.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = orientation;
            option.minimum = 0;
            option.maximum = maximum;
            option.sliderPosition = option.sliderValue = value;
            option.pageStep = bar->pageStep();
            // Styles tell the direction from this state flag as well as from the orientation, and
            // initFrom knows nothing of either.
            if (orientation == Qt::Horizontal)
                option.state |= QStyle::State_Horizontal;
            const QPoint slider =
                bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                    .center();
            // As the mouse coming over the bar makes it: under the mouse, a hover move onto the slider.
            bar->setAttribute(Qt::WA_UnderMouse);
            // Sent straight to the bar, since no real pointer is there. The old position lies
            // outside the bar, which makes it a move that comes in.
            QHoverEvent hover(QEvent::HoverMove, slider, bar->mapToGlobal(slider), QPointF(-1, -1));
            QCoreApplication::sendEvent(bar, &hover);
            if (mouse == u"press")
                QTest::mousePress(bar, Qt::LeftButton, {}, slider);
            // Proves that the event reached the slider: if it had missed on both bars, the images
            // would still be equal and the row would test nothing.
            QVERIFY(bar->grab().toImage() != before); // the slider shows it
        }
    }
    // Grabbed after the loop, when both bars have been through the same steps and still show the
    // mouse over the slider or holding it.
    const QImage got = ours.grab().toImage();
    QCOMPARE(got, plain.grab().toImage());
    // Ends the press made in the loop, after the images are taken because letting go changes how
    // the slider is drawn, so that no button stays down for the next test.
    if (mouse == u"press") {
        QTest::mouseRelease(&ours, Qt::LeftButton);
        QTest::mouseRelease(&plain, Qt::LeftButton);
    }
}

void MemoTest::mouseSetsCaretAndSelection()
{
    Memo memo;
    memo.loadText("uno due tre\r\nquattro cinque\r\nsei\r\n");
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QWidget* viewport = memo.viewport();
    // A point in the viewport at the left edge of a character, five pixels below its top: there a
    // click puts the caret before that character. It follows the present scroll position.
    const auto at = [&](int position) { return memo.characterRect(position).topLeft() + QPoint(0, 5); };

    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(5));
    QCOMPARE(memo.textCursor(), Memo::Cursor(5, 5));
    QVERIFY(memo.hasFocus());
    // The line break counts as one position at 11, so the second line starts at 12 and position 14
    // is after its first two letters.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at(14));
    QCOMPARE(memo.textCursor(), Memo::Cursor(5, 14));
    QCOMPARE(memo.selectedText(), QStringLiteral("ue tre\nqu"));

    // Dragged backwards: the anchor stays where the button went down, at 20, and the caret ends
    // before it at 2.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(20));
    QTest::mouseMove(viewport, at(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(2));
    QCOMPARE(memo.textCursor(), Memo::Cursor(20, 2));

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(17));
    QCOMPARE(memo.selectedText(), QStringLiteral("quattro"));
    // It counts as a third click only because it follows the double click at once and at the same
    // place; anything slow or a move of the mouse between them would make it a single click. The
    // line is taken with its break, 12 to 27.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(17));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(17));
    QCOMPARE(memo.selectedText(), QStringLiteral("quattro cinque\n")); // the third click: the line

    // Ctrl+C copies the selection.
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("quattro cinque\n"));

    // A press inside the selection could drag it away; let go there, it is a click that moves the caret.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(16));
    QCOMPARE(memo.textCursor(), Memo::Cursor(16, 16));

    // Held after a double click, the button selects on by whole words; after a third, by whole lines:
    // the same as in Qt's view, which draws the same text at the same places.
    const auto plain = plainView(memo, memo.toPlainText());
    // The size has to be the same because the points sent to both views are worked out from the
    // Memo's characterRect alone.
    plain->resize(memo.size());
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    // Sends one event to both views and gives an empty string if they then have the same anchor
    // and position, else a description. For a move, the button that changed is none while the one
    // held is in buttons; for a release it is the other way round.
    const auto send = [&](QEvent::Type type, int position, Qt::MouseButtons buttons) {
        for (QAbstractScrollArea* view :
             {static_cast<QAbstractScrollArea*>(&memo), static_cast<QAbstractScrollArea*>(plain.get())}) {
            const QPointF point = at(position);
            QMouseEvent event(type, point, view->viewport()->mapToGlobal(point),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
            QCoreApplication::sendEvent(view->viewport(), &event);
        }
        const QTextCursor expected = plain->textCursor();
        return memo.textCursor() == Memo::Cursor(expected.anchor(), expected.position())
                   ? QString()
                   : QStringLiteral("event %1 at %2: %3-%4, Qt %5-%6")
                         .arg(int(type))
                         .arg(position)
                         .arg(memo.textCursor().anchor())
                         .arg(memo.textCursor().position())
                         .arg(expected.anchor())
                         .arg(expected.position());
    };
    QStringList differences;
    // The double click at 5 takes "due", 4 to 7. The ends of the drag lie on the next line (15,
    // 20, and 12, its very start), before the word (1), at the end of the third line (30) and
    // inside the word itself (6).
    for (const int to : {15, 20, 1, 12, 30, 6}) {
        QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier); // nothing selected to drag away
        QTest::keyClick(plain.get(), Qt::Key_Home, Qt::ControlModifier);
        // In a chain of << the operands are evaluated from left to right since C++17, so the
        // events go out in the order written. The press after the first release has to come soon
        // enough to count as the third click.
        differences << send(QEvent::MouseButtonPress, 5, Qt::LeftButton)
                    << send(QEvent::MouseButtonRelease, 5, {})
                    << send(QEvent::MouseButtonDblClick, 5, Qt::LeftButton)
                    << send(QEvent::MouseMove, to, Qt::LeftButton) << send(QEvent::MouseButtonRelease, to, {})
                    << send(QEvent::MouseButtonPress, 5, Qt::LeftButton) // the third click
                    << send(QEvent::MouseMove, to, Qt::LeftButton)
                    << send(QEvent::MouseButtonRelease, to, {});
    }
    // Events after which the views agreed left empty strings. What remains is compared with an
    // empty list, so a failure prints the differences of the list and not merely that there was
    // one.
    differences.removeAll(QString());
    QCOMPARE(differences, QStringList());
}

void MemoTest::spaceWheelAndTab()
{
    QWidget window;
    // Both children belong to the window, which deletes them. The Memo is made first, which puts
    // it before the other in the order Tab follows.
    auto* memo = new Memo(&window);
    auto* next = new QPlainTextEdit(&window);
    memo->setGeometry(0, 0, 300, 200);
    next->setGeometry(0, 210, 100, 50);
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "riga " + std::to_string(i) + "\r\n";
    memo->loadText(text);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    memo->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QScrollBar* scroll = memo->verticalScrollBar();
    // Read after the window is shown, as the page depends on the height of the viewport. With 101
    // lines, two pages fit in the range, so the first one is not cut short by its end.
    const int page = scroll->pageStep();

    // The space bar pages the view, the caret left where it is; the wheel scrolls lines, Ctrl with it
    // nothing.
    QTest::keyClick(memo, Qt::Key_Space);
    QCOMPARE(scroll->value(), page);
    QTest::keyClick(memo, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(scroll->value(), 0);
    QCOMPARE(memo->textCursor().position(), 0);
    // An angle of -120 is one notch of a common wheel turned towards the user, which scrolls down
    // by QApplication::wheelScrollLines() lines. No distance in pixels is given, so the angle is
    // what counts.
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent event(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(memo->viewport(), &event);
    };
    wheel(Qt::NoModifier);
    QCOMPARE(scroll->value(), QApplication::wheelScrollLines());
    // The expected value is the one before: with Ctrl the view neither scrolls nor goes back.
    wheel(Qt::ControlModifier);
    QCOMPARE(scroll->value(), QApplication::wheelScrollLines());

    // Tab moves the focus on and leaves the text as it is.
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(memo->toPlainText(), Memo::displayText(text));
}

void MemoTest::contextMenuIsQtsOwnInEachLanguage()
{
    Memo memo;
    memo.loadText("uno due");
    const auto plain = plainView(memo, QStringLiteral("uno due"));
    // Nothing is selected here, which is when items such as Copy are disabled; the same menus are
    // compared again below with all of the text selected.
    QCOMPARE(menuTexts(memo.createStandardContextMenu()), menuTexts(plain->createStandardContextMenu()));
    memo.selectAll();
    plain->selectAll();
    QCOMPARE(menuTexts(memo.createStandardContextMenu()), menuTexts(plain->createStandardContextMenu()));

    QTranslator italian;
    if (!italian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Italian translations are not installed");
    // The texts of a menu are translated when it is made, so both menus have to be made while the
    // translator is installed.
    QCoreApplication::installTranslator(&italian);
    const QStringList texts = menuTexts(memo.createStandardContextMenu());
    QCOMPARE(texts, menuTexts(plain->createStandardContextMenu()));
    QCoreApplication::removeTranslator(&italian);
    // Two menus left in English would also be equal to each other, so one text is checked against
    // the Italian itself.
    QVERIFY2(texts.first().startsWith(QStringLiteral("&Copia")), qPrintable(texts.join(u'|')));

    // The items do what they say.
    memo.setTextCursor({0, 3});
    QMenu* menu = memo.createStandardContextMenu();
    // The actions are found by their place, first for copying and last for selecting the whole
    // text. The menu is kept until both have been triggered and is then deleted here, since
    // whoever creates it owns it.
    menu->actions().first()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("uno"));
    menu->actions().last()->trigger();
    QCOMPARE(memo.selectedText(), QStringLiteral("uno due"));
    delete menu;
}

void MemoTest::separatorsStayInTheirLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The three bytes are U+2029 in UTF-8. The literal is in two parts because the d of "dopo" is
    // a hexadecimal digit and would be taken into the escape before it.
    QTest::addRow("paragraph separator") << QByteArray("prima\xe2\x80\xa9"
                                                       "dopo")
                                         << QStringLiteral("prima\u2029dopo");
    QTest::addRow("line separator") << QByteArray("prima\xe2\x80\xa8"
                                                  "dopo\r\n")
                                    << QStringLiteral("prima\u2028dopo\n");
}

void MemoTest::separatorsStayInTheirLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    Memo memo;
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.loadText(bytes.toStdString());
    QCOMPARE(memo.toPlainText(), text);
    // Counted from the LFs alone: the first row has one line, the second two, the last of them
    // empty.
    QCOMPARE(memo.text().lineCount(), int(text.count(u'\n')) + 1);
    memo.selectAll();
    memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // Drawn on the first line only: "dopo" beside "prima", nothing below.
    memo.moveToStart();
    // The image is to hold nothing but letters: moveToStart drops the selection made for the copy
    // and clearFocus hides the caret, both of which would count as ink.
    memo.clearFocus();
    const auto [top, bottom] = inkRows(memo.viewport()->grab().toImage());
    QVERIFY(top >= 0);
    // Were the separator a break, the ink would run from the top of "prima" to the bottom of
    // "dopo", more than one line's height apart.
    QVERIFY2(bottom - top < memo.fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("ink %1 to %2").arg(top).arg(bottom)));
    // Position 5 is the separator, so 4 is the last letter of "prima" and 6 the first of "dopo".
    QVERIFY(memo.characterRect(6).left() > memo.characterRect(4).left());
    QCOMPARE(memo.characterRect(6).top(), memo.characterRect(0).top());
}

void MemoTest::sameTextInOtherLineBreaksKeepsCaretAndScroll_data()
{
    QTest::addColumn<QByteArray>("then");
    QTest::addColumn<bool>("kept");
    // The first load is each line with CR LF.
    QTest::addRow("the same bytes") << QByteArray("\r\n") << true;
    QTest::addRow("LF") << QByteArray("\n") << true;
    QTest::addRow("lone CR") << QByteArray("\r") << true;
    QTest::addRow("LF CR is two breaks: another text") << QByteArray("\n\r") << false;
}

void MemoTest::sameTextInOtherLineBreaksKeepsCaretAndScroll()
{
    QFETCH(QByteArray, then);
    QFETCH(bool, kept);
    // The same 200 lines with the break given by the row. Whichever of CR LF, LF or CR it is, it
    // is shown as one character, so positions in the shown text are the same.
    const auto lines = [](const QByteArray& lineBreak) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "riga " + std::to_string(i) + " " + std::string(100, 'x') + lineBreak.toStdString();
        return text;
    };
    Memo memo;
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.loadText(lines("\r\n"));
    memo.setTextCursor({1000, 1000});
    memo.verticalScrollBar()->setValue(40);
    memo.horizontalScrollBar()->setValue(30);

    memo.loadText(lines(then));
    // With LF and CR an empty line follows each line, so the text differs and the view starts
    // afresh, as it does for any other text.
    QCOMPARE(memo.textCursor().position(), kept ? 1000 : 0);
    QCOMPARE(memo.verticalScrollBar()->value(), kept ? 40 : 0);
    QCOMPARE(memo.horizontalScrollBar()->value(), kept ? 30 : 0);
}

void MemoTest::pathologicalTipsShowWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 1,048,576 bytes. As line breaks they make one line more than that; as tabs, a line of
    // 8,388,608 columns.
    const int size = 1 << 20;
    QTest::addRow("one line") << QByteArray(size, 'a');
    QTest::addRow("only CRs") << QByteArray(size, '\r');
    QTest::addRow("only tabs") << QByteArray(size, '\t');
    QTest::addRow("empty lines") << QByteArray(size, '\n');
    // 524,288 accents of two bytes each on one letter: a cluster of half a million units that is
    // one column wide.
    QTest::addRow("one letter with its accents") << "e" + QByteArray("\xcc\x81").repeated(size / 2);
    QTest::addRow("long line among short ones") << "uno\r\n" + QByteArray(size, 'b') + "\r\ndue\r\n";
}

void MemoTest::pathologicalTipsShowWhole()
{
    // A line or a cluster of megabytes is all there: the caret reaches its end, in sight, the selection
    // and the copy take all of it.
    QFETCH(QByteArray, bytes);
    const QString text = Memo::displayText(bytes.toStdString());
    Memo memo;
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.loadText(bytes.toStdString());
    QCOMPARE(memo.toPlainText(), text);
    QVERIFY(!memo.viewport()->grab().isNull());
    const qreal advance = QFontMetricsF(memo.font()).horizontalAdvance(u' ');
    // The widest line in columns, each as wide as a blank, is the most the view may scroll
    // sideways, so the bar cannot run far past the text, not even for the line of tabs.
    QVERIFY(memo.horizontalScrollBar()->maximum() <= memo.text().widestColumns() * advance);

    memo.setFocus();
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo.textCursor().position(), int(text.size()));
    const QRect caret = memo.characterRect(int(text.size()));
    QVERIFY(caret.top() >= 0 && caret.bottom() < memo.viewport()->height()); // scrolled into sight
    QVERIFY(caret.left() >= 0 && caret.right() < memo.viewport()->width());
    QTest::keyClick(&memo, Qt::Key_Left);
    // Less than the end and not just one less: in the row with the accents a single step back may
    // pass over the whole cluster.
    QVERIFY(memo.textCursor().position() < text.size());
    QVERIFY(!memo.viewport()->grab().isNull());
    memo.selectAll();
    memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text().size(), text.size());
    memo.moveToStart();
    QCOMPARE(memo.textCursor(), Memo::Cursor());
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
}

void MemoTest::longLinesShowEveryCharacter_data()
{
    QTest::addColumn<QString>("pattern"); // repeated to the length, "%1" the length so far
    QTest::addColumn<int>("length");
    // What Shift+Left three times from the end selects, if not the last three units; and whether the
    // view draws as Qt's, else it highlights the same columns.
    QTest::addColumn<QString>("lastThree");
    QTest::addColumn<bool>("samePixels");
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // clang-format off
    QTest::addRow("4,095 characters") << letters << 4095 << QString() << true;
    QTest::addRow("4,096 characters") << letters << 4096 << QString() << true;
    QTest::addRow("4,097 characters") << letters << 4097 << QString() << true;
    QTest::addRow("100,000 characters") << letters << 100000 << QString() << true;
    QTest::addRow("100,000 characters, words and tabs") << QStringLiteral("%1 uno due tre\tcos\u00ec, ") << 100000 << QString() << true;
    // Cut into pieces between two clusters, never between a letter and its accent.
    QTest::addRow("100,000 units, letters with combining accents") << QStringLiteral("e\u0301a\u0300o\u0302 ") << 100002 << QStringLiteral("a\u0300o\u0302 ") << false;
    // clang-format on
}

void MemoTest::longLinesShowEveryCharacter()
{
    // However long the line, its end is drawn, reached by the keys and the mouse, and what shows as
    // selected is what is copied: the same caret, scroll bars, pixels and selection as in Qt's view.
    QFETCH(QString, pattern);
    QFETCH(int, length);
    QFETCH(QString, lastThree);
    QFETCH(bool, samePixels);
    QString line;
    // Each repetition carries its own offset in place of %1: the row with words starts with 0 and,
    // twenty units later, with 20. A stretch drawn in the wrong place thus shows other digits. The
    // last repetition may run over and is cut to the length.
    while (line.size() < length)
        line += QString(pattern).replace(QStringLiteral("%1"), QString::number(line.size()));
    line.truncate(length);
    if (lastThree.isEmpty())
        lastThree = line.right(3);
    // The short lines before and after it make the long one a line among others, so End has to
    // stop at its end and not at that of the text.
    const QString text = QStringLiteral("inizio\n") + line + QStringLiteral("\nfine");
    Memo memo;
    memo.loadText(utf8(text));
    const auto plain = plainView(memo, text);
    for (QAbstractScrollArea* view :
         {static_cast<QAbstractScrollArea*>(&memo), static_cast<QAbstractScrollArea*>(plain.get())}) {
        view->resize(300, 200);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    QCOMPARE(memo.horizontalScrollBar()->maximum(), plain->horizontalScrollBar()->maximum());
    const auto grab = [](QAbstractScrollArea& view) {
        view.activateWindow();
        view.setFocus();
        return QTest::qWaitForWindowActive(&view) ? view.grab().toImage() : QImage();
    };
    // Gives an empty string if both views agree, else what differs after the named step.
    // QTextCursor writes a selected line break as U+2029 and not LF, so the texts can be compared
    // only because these selections stay inside the long line.
    const auto same = [&](const char* step) {
        const QTextCursor expected = plain->textCursor();
        const Memo::Cursor got = memo.textCursor();
        return got == Memo::Cursor(expected.anchor(), expected.position()) &&
                       memo.horizontalScrollBar()->value() == plain->horizontalScrollBar()->value() &&
                       memo.selectedText() == expected.selectedText()
                   ? QString()
                   : QStringLiteral("%1: %2-%3 scrolled %4; Qt's view %5-%6 scrolled %7")
                         .arg(QLatin1String(step))
                         .arg(got.anchor())
                         .arg(got.position())
                         .arg(memo.horizontalScrollBar()->value())
                         .arg(expected.anchor())
                         .arg(expected.position())
                         .arg(plain->horizontalScrollBar()->value());
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&memo, k, modifiers);
        QTest::keyClick(plain.get(), k, modifiers);
    };

    key(Qt::Key_Down);
    key(Qt::Key_End);
    QCOMPARE(same("End"), QString());
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(same("Shift+Left"), QString());
    memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), lastThree);
    // Taken with each window active in turn, as the caret and the selection's colours depend on
    // it. A QCOMPARE that fails in here leaves the lambda alone, which is why the test asks
    // currentTestFailed after the first call.
    const auto compareImages = [&] {
        const QImage got = grab(memo), expected = grab(*plain);
        if (samePixels) {
            QCOMPARE(got, expected);
        } else {
            // Qt's view gives the line the taller height of its marks' font: the same columns selected.
            const QColor highlight = memo.palette().color(QPalette::Active, QPalette::Highlight);
            QCOMPARE(highlightColumns(got, highlight), highlightColumns(expected, highlight));
            // Without a highlight in either image both would give -1 and -1 and pass as equal.
            QVERIFY(highlightColumns(got, highlight).first >= 0);
        }
    };
    compareImages();
    if (QTest::currentTestFailed())
        return;

    // A drag from a few characters before the end to past it, at the right edge of the view.
    const QRect before = memo.characterRect(int(text.indexOf(u'\n')) + 1 + int(line.size()) - 14);
    const QPoint from(before.left() + 1, before.center().y());
    const QPoint to(memo.viewport()->width() - 2, from.y());
    for (QAbstractScrollArea* view :
         {static_cast<QAbstractScrollArea*>(&memo), static_cast<QAbstractScrollArea*>(plain.get())}) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->viewport()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    }
    QCOMPARE(same("drag"), QString());
    QVERIFY(memo.textCursor().hasSelection());
    memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), plain->textCursor().selectedText());
    compareImages();
}

void MemoTest::longLinesJoinTheirPiecesUnseen_data()
{
    // Of a length that puts the ends of pieces inside clusters and pairs of surrogates.
    QTest::addColumn<QString>("pattern");
    // An emoji's advance, scaled from its font's bitmaps, sums to a few pixels more or less over a line
    // of thousands, with the line's length: Qt's view measures such a line otherwise.
    QTest::addColumn<bool>("measuredAsQt");
    // clang-format off
    QTest::addRow("letters with combining accents") << QStringLiteral("e\u0301x") << true;
    QTest::addRow("pairs of surrogates") << QStringLiteral("\U0001F600a") << false;
    QTest::addRow("ligatures a shaping font would make") << QStringLiteral("ffi") << true;
    QTest::addRow("tabs") << QStringLiteral("a\tb") << true;
    QTest::addRow("tabs and blanks") << QStringLiteral("a\tbc def\t\tgh ") << true;
    // clang-format on
}

void MemoTest::longLinesJoinTheirPiecesUnseen()
{
    // A line long enough to be cut into pieces, scrolled across, shows what the same line shows when it
    // is short enough to be laid out whole (drawn as Qt's view draws it): no cluster split, nothing
    // shaped otherwise, every piece where it belongs. And the scroll bar reaches as far as in Qt's view.
    QFETCH(QString, pattern);
    QFETCH(bool, measuredAsQt);
    QString line;
    // Twice the length that the other view lays out whole, so this line is cut into pieces while
    // the first half of it, loaded below, is not.
    while (line.size() < 2 * MemoLines::wholeLength)
        line += pattern;
    Memo memo, whole;
    memo.loadText(utf8(line));
    whole.loadText(utf8(line.first(MemoLines::wholeLength)));
    for (Memo* view : {&memo, &whole}) {
        view->resize(300, 80);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // The caret and the frame of the focus would differ between the two views and say nothing
        // about the text.
        view->clearFocus();
    }
    QStringList differences;
    // Short of the whole line's end, where the long one goes on.
    const int end = whole.horizontalScrollBar()->maximum() - 2 * memo.fontMetrics().lineSpacing();
    // On to the end, each piece laid out as it comes into sight: then the line is measured as Qt's
    // view measures it.
    QScrollBar* bar = memo.horizontalScrollBar();
    // Each step is 13 pixels short of the viewport's width, so neighbouring images overlap and no
    // column is passed over. The maximum is read again each time round because it can change as
    // pieces come into sight.
    for (int x = 0; x <= bar->maximum(); x += memo.viewport()->width() - 13) {
        bar->setValue(x);
        // Grabbed even past the end of what is compared, since drawing is what makes the pieces
        // there be laid out and measured for the check of the scroll bar below.
        const QImage got = memo.viewport()->grab().toImage();
        if (x >= end)
            continue;
        whole.horizontalScrollBar()->setValue(x);
        if (got != whole.viewport()->grab().toImage())
            differences << QString::number(x);
    }
    QCOMPARE(differences, QStringList());
    if (!measuredAsQt)
        return;
    const auto plain = plainView(memo, line);
    plain->resize(memo.size());
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    QCOMPARE(bar->maximum(), plain->horizontalScrollBar()->maximum());
}

void MemoTest::everyLineSharesOneBaseline_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("selected");
    // clang-format off
    const std::pair<const char*, QString> characters[] = {
        {"zero width space", QStringLiteral("\u200b")},
        {"byte order mark", QStringLiteral("\ufeff")},
        {"Hebrew letter", QStringLiteral("\u05d0")},
        {"combining mark", QStringLiteral("\u0301")},
        {"emoji", QStringLiteral("\U0001F600")},
    };
    // clang-format on
    for (const auto& [name, character] : characters) {
        // Thirty rows: five characters, three scales, each with and without a selection.
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            QTest::addRow("%s, scale %g", name, scale) << character << scale << false;
            QTest::addRow("%s, scale %g, selected", name, scale) << character << scale << true;
        }
    }
}

void MemoTest::everyLineSharesOneBaseline()
{
    // Lines that need a character of another font among lines that don't: the first letters of every
    // line, and the selection behind them, drawn the same a line's height apart.
    QFETCH(QString, character);
    QFETCH(qreal, scale);
    QFETCH(bool, selected);
    QString text;
    // Seven lines, of which the second, fourth and sixth hold the character. Each has plain lines
    // above and below, so a height that grew by a pixel would also displace the lines after it.
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral("HHHH plain\nHHHH") + character + u'\n';
    text += QStringLiteral("HHHH plain");
    Memo memo;
    memo.loadText(utf8(text));
    memo.resize(300, 200);
    if (selected)
        memo.selectAll();
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.clearFocus(); // no caret
    // The image has the viewport's size times the scale, and the pixel ratio set on it makes the
    // view paint in its own coordinates at that scale, without a screen of that kind.
    QImage image((QSizeF(memo.viewport()->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    memo.viewport()->render(&image);

    const qreal height = memo.fontMetrics().lineSpacing() * scale;
    const qreal top = MemoLines::margin * scale;
    // The bands are cut at whole pixels: a line of 16 pixels at scale 1.5 is 24 and can be tested,
    // while one of 15 is 22.5, and neighbouring lines would then be rounded differently with
    // nothing wrong.
    if (height != std::floor(height) || top != std::floor(top))
        QSKIP("the lines have no whole number of pixels at this scale");
    // The first three letters: the fourth carries the combining mark.
    const QRect first = memo.characterRect(0).united(memo.characterRect(2));
    const auto band = [&](int line) {
        return image.copy(int(first.left() * scale), int(top + line * height), int(first.width() * scale),
                          int(height));
    };
    const QImage expected = band(0);
    // Blank bands would all be equal, so the first one has to hold letters. With a selection its
    // background is the highlight's colour, which inkRows takes from the corner.
    QVERIFY(inkRows(expected).first >= 0);
    for (int line = 1; line < memo.text().lineCount(); ++line) {
        const QImage got = band(line);
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("line %1: ink from row %2, the first line's from %3")
                                .arg(line)
                                .arg(inkRows(got).first)
                                .arg(inkRows(expected).first)));
    }
}

// Makes the QApplication the widgets need and runs the tests. The class with Q_OBJECT is defined
// in this source file and not in a header, so moc's output has to be included after it, or its
// meta-object would be missing when linking.
QTEST_MAIN(MemoTest)
#include "memo-test.moc"
