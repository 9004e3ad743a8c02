// SPDX-License-Identifier: MIT

#include "memoaccessible.h"

#include "memo.h"
#include "memonavigation.h"

#include <QFontInfo>

#include <algorithm>

namespace ui::components {

// Translates between Qt's accessibility text interface and the Memo it wraps. It holds no state of
// its own: each query reads the view's current text, caret or geometry, and each change goes
// through setTextCursor or ensureVisible, so the view's own rules apply to it. Offsets here are
// the view's text positions, while points and rectangles cross between viewport and screen
// coordinates. The reads by character, word or line share one path: span finds the bounds, textIn
// reports them and text cuts the string.
MemoAccessible::MemoAccessible(Memo* memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{
}

Memo* MemoAccessible::memo() const
{
    // The cast holds because the constructor takes nothing but a Memo.
    return static_cast<Memo*>(widget());
}

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result travels as a void pointer and the two base classes lie at different addresses, so
    // the cast to the text interface must happen here, before the type is lost.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The role given to the base class is that of editable text, so the state has to say that this
    // one can't be edited.
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return memo()->toPlainText();
    return QAccessibleWidget::text(t);
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    // An index other than 0, or a bare caret, yields the empty range 0 to 0.
    const Memo::Cursor cursor = memo()->textCursor();
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int MemoAccessible::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    // The view has a single selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    Memo::Cursor cursor = memo()->textCursor();
    // Setting the caret to its own place draws the anchor to it: anchor 3 and caret 8 become 8 and
    // 8.
    cursor.setPosition(cursor.position());
    memo()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The start becomes the anchor and the end the caret, so 8 and 3 leave the caret at 3, while
    // selection() still reports 3 to 8.
    if (selectionIndex == 0)
        memo()->setTextCursor({startOffset, endOffset});
}

int MemoAccessible::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position)
{
    memo()->setTextCursor({position, position});
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const int size = characterCount();
    startOffset = std::clamp(startOffset, 0, size);
    // The start is clamped first, as it is the lower bound here. With 10 characters, 12 to 20
    // becomes 10 to 10, and 7 to 3 becomes 7 to 7, both empty.
    endOffset = std::clamp(endOffset, startOffset, size);
    return memo()->toPlainText().mid(startOffset, endOffset - startOffset);
}

std::pair<int, int> MemoAccessible::span(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    const MemoText& text = memo()->text();
    offset = std::clamp(offset, 0, text.size());
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        return {offset, nextCharacter(text, offset)};
    case QAccessible::WordBoundary: {
        const Span word = wordAt(text, offset);
        return {word.start, word.end};
    }
    case QAccessible::NoBoundary:
        return {0, text.size()};
    default: { // sentences and paragraphs are taken as lines, as Qt's text views take them
        const int line = text.lineOf(offset);
        return {text.lineStart(line), text.lineEnd(line)};
    }
    }
}

QString MemoAccessible::textIn(std::pair<int, int> span, int* startOffset, int* endOffset) const
{
    *startOffset = span.first;
    *endOffset = span.second;
    return text(span.first, span.second);
}

// As Qt's text views read them: the span around the offset, the one before it (the same at the start)
// and the one after it.
QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
    return textIn(span(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    const int start = span(offset, boundaryType).first;
    // One position before a span's start lies in the span before it: in "ab\ncd", offset 4 is on
    // the line starting at 3, and position 2 belongs to the first line.
    return textIn(span(start > 0 ? start - 1 : offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const
{
    return textIn(span(span(offset, boundaryType).second, boundaryType), startOffset, endOffset);
}

int MemoAccessible::characterCount() const
{
    return memo()->text().size();
}

QRect MemoAccessible::characterRect(int offset) const
{
    const QRect rect = memo()->characterRect(offset);
    return QRect(memo()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    // positionAt answers with the nearest position even for a point outside, so such points are
    // turned away first.
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->positionAt(local);
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    memo()->ensureVisible(startIndex);
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One look for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    // The offset just past the last character is accepted, since the caret can stand there: with
    // 10 characters, 10 passes and 11 gives -1 for both ends.
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // QFontInfo describes the font actually matched, and has a point size even when the font was
    // set in pixels, where QFont would return -1.
    const QFontInfo font(memo()->font());
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:normal;font-style:normal;"
                          "text-position:baseline;text-align:left;")
        .arg(font.family())
        .arg(font.pointSize());
}

} // namespace ui::components
