// SPDX-License-Identifier: MIT

// The text view's caret and selection under the keys and the mouse, and its context menu.

#include "dispatch/dispatch.h"
#include "memo.h"
#include "memonavigation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>

#include <cmath>

namespace ui::components {

namespace {

enum class Step {
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd
};

struct KeyMove {
    QKeySequence::StandardKey key;
    Step step;
    Memo::MoveMode mode;
};

// clang-format off
constexpr KeyMove keyMoves[] = {
    {QKeySequence::MoveToNextChar,          Step::NextCharacter,     Memo::MoveAnchor},
    {QKeySequence::MoveToPreviousChar,      Step::PreviousCharacter, Memo::MoveAnchor},
    {QKeySequence::MoveToNextWord,          Step::NextWord,          Memo::MoveAnchor},
    {QKeySequence::MoveToPreviousWord,      Step::PreviousWord,      Memo::MoveAnchor},
    {QKeySequence::MoveToNextLine,          Step::NextLine,          Memo::MoveAnchor},
    {QKeySequence::MoveToPreviousLine,      Step::PreviousLine,      Memo::MoveAnchor},
    {QKeySequence::MoveToNextPage,          Step::NextPage,          Memo::MoveAnchor},
    {QKeySequence::MoveToPreviousPage,      Step::PreviousPage,      Memo::MoveAnchor},
    {QKeySequence::MoveToStartOfLine,       Step::LineStart,         Memo::MoveAnchor},
    {QKeySequence::MoveToEndOfLine,         Step::LineEnd,           Memo::MoveAnchor},
    {QKeySequence::MoveToStartOfBlock,      Step::LineStart,         Memo::MoveAnchor},
    {QKeySequence::MoveToEndOfBlock,        Step::LineEnd,           Memo::MoveAnchor},
    {QKeySequence::MoveToStartOfDocument,   Step::TextStart,         Memo::MoveAnchor},
    {QKeySequence::MoveToEndOfDocument,     Step::TextEnd,           Memo::MoveAnchor},
    {QKeySequence::SelectNextChar,          Step::NextCharacter,     Memo::KeepAnchor},
    {QKeySequence::SelectPreviousChar,      Step::PreviousCharacter, Memo::KeepAnchor},
    {QKeySequence::SelectNextWord,          Step::NextWord,          Memo::KeepAnchor},
    {QKeySequence::SelectPreviousWord,      Step::PreviousWord,      Memo::KeepAnchor},
    {QKeySequence::SelectNextLine,          Step::NextLine,          Memo::KeepAnchor},
    {QKeySequence::SelectPreviousLine,      Step::PreviousLine,      Memo::KeepAnchor},
    {QKeySequence::SelectNextPage,          Step::NextPage,          Memo::KeepAnchor},
    {QKeySequence::SelectPreviousPage,      Step::PreviousPage,      Memo::KeepAnchor},
    {QKeySequence::SelectStartOfLine,       Step::LineStart,         Memo::KeepAnchor},
    {QKeySequence::SelectEndOfLine,         Step::LineEnd,           Memo::KeepAnchor},
    {QKeySequence::SelectStartOfBlock,      Step::LineStart,         Memo::KeepAnchor},
    {QKeySequence::SelectEndOfBlock,        Step::LineEnd,           Memo::KeepAnchor},
    {QKeySequence::SelectStartOfDocument,   Step::TextStart,         Memo::KeepAnchor},
    {QKeySequence::SelectEndOfDocument,     Step::TextEnd,           Memo::KeepAnchor},
};
// clang-format on

/// "\tCtrl+C" after a menu item's text, where the platform shows shortcuts in context menus.
QString shortcutText(QKeySequence::StandardKey key)
{
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return {};
    return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

void setThemeIcon(QAction* action, const QString& name)
{
    action->setObjectName(name);
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull())
        action->setIcon(icon);
}

} // namespace

int Memo::lineMove(int lines)
{
    const int line = m_text.lineOf(m_cursor.position());
    if (m_aimedX < 0)
        m_aimedX = m_lines.xOf(line, m_cursor.position());
    const int target = std::clamp(line + lines, 0, m_text.lineCount() - 1);
    if (target == line)
        return m_cursor.position();
    return m_lines.positionAt(target, m_aimedX);
}

void Memo::pageMove(bool down, MoveMode mode, bool withCaret)
{
    // As Qt's plain text view pages: the view scrolls by the lines wholly in sight, and the caret goes
    // to the line at the place in the view where it was when the paging began, one line at least; a
    // page past either end takes the caret to the first or the last line.
    if (withCaret)
        ensureVisible(m_cursor.position());
    QScrollBar* vertical = verticalScrollBar();
    const int height = m_lines.lineHeight();
    const int top = vertical->value();
    const int line = m_text.lineOf(m_cursor.position());
    const int last = m_text.lineCount() - 1;
    const int pageY = m_pageYValid ? m_pageY : textTop() + (line - top) * height;
    int target = -1;
    if (down) {
        const int lines = (viewport()->height() - textTop()) / height;
        if (top + lines > last)
            target = last;
        else
            vertical->setValue(top + lines);
    } else {
        const int lines = viewport()->height() / height;
        vertical->setValue(top - lines);
        if (top < lines)
            target = 0;
    }
    if (!withCaret)
        return;
    if (target < 0) {
        // Where the caret was in the view, now in the text's own coordinates: line n starts n lines down.
        const int newTop = vertical->value();
        const int y = pageY + newTop * height - (newTop == 0 ? MemoLines::margin : 0);
        target = down ? std::max(line + 1, (y + height - 1) / height) : std::min(line - 1, y / height);
    }
    target = std::clamp(target, 0, last);
    int position = m_cursor.position();
    if (target != line) {
        if (m_aimedX < 0)
            m_aimedX = m_lines.xOf(line, position);
        position = m_lines.positionAt(target, m_aimedX);
    }
    moveCaret(position, mode, true);
    m_pageY = pageY;
    m_pageYValid = true;
}

void Memo::moveCaret(int position, MoveMode mode, bool keepX)
{
    const qreal aimed = m_aimedX;
    Cursor cursor = m_cursor;
    cursor.setPosition(position, mode);
    setCursorQuietly(cursor);
    if (keepX)
        m_aimedX = aimed;
    ensureVisible(m_cursor.position());
    offerSelection();
}

void Memo::keyPressEvent(QKeyEvent* event)
{
    dispatch::guarded([&] {
        if (event == QKeySequence::Copy) {
            copy();
            return;
        }
        if (event == QKeySequence::SelectAll) {
            selectAll();
            return;
        }
        // A read-only view pages with the space bar, as Qt's own do, the caret left where it is.
        if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            pageMove(!(event->modifiers() & Qt::ShiftModifier), MoveAnchor, false);
            return;
        }
        for (const KeyMove& move : keyMoves) {
            if (event != move.key)
                continue;
            const int at = m_cursor.position();
            const int line = m_text.lineOf(at);
            switch (move.step) {
            case Step::NextCharacter:
                // Right with a selection and no Shift ends at the selection's end, as in Qt's text controls.
                moveCaret(move.mode == MoveAnchor && m_cursor.hasSelection() ? m_cursor.selectionEnd()
                                                                             : nextCharacter(m_text, at),
                          move.mode);
                break;
            case Step::PreviousCharacter:
                moveCaret(move.mode == MoveAnchor && m_cursor.hasSelection() ? m_cursor.selectionStart()
                                                                             : previousCharacter(m_text, at),
                          move.mode);
                break;
            case Step::NextWord:
                moveCaret(nextWord(m_text, at), move.mode);
                break;
            case Step::PreviousWord:
                moveCaret(previousWord(m_text, at), move.mode);
                break;
            case Step::NextLine:
            case Step::PreviousLine: {
                const bool down = move.step == Step::NextLine;
                if (line != (down ? m_text.lineCount() - 1 : 0))
                    moveCaret(lineMove(down ? 1 : -1), move.mode, true);
                else if (move.mode == KeepAnchor) // selecting on past the last line takes the rest of it
                    moveCaret(down ? m_text.size() : 0, move.mode);
                break;
            }
            case Step::NextPage:
            case Step::PreviousPage:
                pageMove(move.step == Step::NextPage, move.mode);
                break;
            case Step::LineStart:
                moveCaret(m_text.lineStart(line), move.mode);
                break;
            case Step::LineEnd:
                moveCaret(m_text.lineEnd(line), move.mode);
                break;
            case Step::TextStart:
                moveCaret(0, move.mode);
                break;
            case Step::TextEnd:
                moveCaret(m_text.size(), move.mode);
                break;
            }
            return;
        }
        event->ignore();
    });
}

void Memo::mousePressEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        const QPoint point = event->position().toPoint();
        const int position = positionAt(point);
        m_selecting = true;
        m_dragPoint = point;
        if (m_tripleClick.isActive() &&
            (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
            // A third click selects the whole line, with its line break; dragging on takes whole lines.
            m_unit = SelectionUnit::Lines;
            m_unitSpan = lineSpan(m_cursor.position()); // the caret's line, where the double click left it
            setTextCursor({m_unitSpan.start, m_unitSpan.end});
            m_tripleClick.stop();
            return;
        }
        m_unit = SelectionUnit::Characters;
        // A press inside the selection may start dragging it away; the caret moves only if it does not.
        if (!(event->modifiers() & Qt::ShiftModifier) && m_cursor.hasSelection() &&
            position >= m_cursor.selectionStart() && position < m_cursor.selectionEnd()) {
            m_mightDrag = true;
            m_selecting = false;
            return;
        }
        moveCaret(position, event->modifiers() & Qt::ShiftModifier ? KeepAnchor : MoveAnchor);
    });
}

void Memo::mouseMoveEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (m_mightDrag && (event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - m_dragPoint).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_mightDrag = false;
            auto* drag = new QDrag(this);
            drag->setMimeData(selectionData());
            drag->exec(Qt::CopyAction);
            return;
        }
        if (!m_selecting || !(event->buttons() & Qt::LeftButton))
            return;
        m_dragPoint = event->position().toPoint();
        dragTo(m_dragPoint);
        if (viewport()->rect().contains(m_dragPoint))
            m_autoScroll.stop();
        else if (!m_autoScroll.isActive())
            m_autoScroll.start(100, this);
    });
}

Span Memo::lineSpan(int position) const
{
    const int line = m_text.lineOf(position);
    return {m_text.lineStart(line),
            line + 1 < m_text.lineCount() ? m_text.lineStart(line + 1) : m_text.size()};
}

void Memo::dragTo(QPoint point)
{
    const int position = positionAt(point);
    if (m_unit == SelectionUnit::Characters) {
        Cursor cursor = m_cursor;
        cursor.setPosition(position, KeepAnchor);
        setTextCursor(cursor);
        return;
    }
    // After a double or triple click the selection grows by whole words or lines, keeping the first, as
    // in Qt's text controls: to the end of the word under the mouse that is nearer, or the whole line.
    if (position >= m_unitSpan.start && position <= m_unitSpan.end) {
        setTextCursor({m_unitSpan.start, m_unitSpan.end});
        return;
    }
    const int anchor = position < m_unitSpan.start ? m_unitSpan.end : m_unitSpan.start;
    if (m_unit == SelectionUnit::Lines) {
        const Span line = lineSpan(position);
        setTextCursor({anchor, position < m_unitSpan.start ? line.start : line.end});
        return;
    }
    const Span word = wordAt(m_text, position);
    const int line = m_text.lineOf(word.start);
    // As there, nothing changes where the mouse is at the very start of a line (Qt's cursor finds no
    // start of word to move to there), nor left of the word's start.
    if (word.start == word.end || position == m_text.lineStart(line) || m_text.lineOf(word.end) != line)
        return;
    const qreal x = point.x() - MemoLines::margin + horizontalScrollBar()->value();
    const qreal startX = m_lines.xOf(line, word.start), endX = m_lines.xOf(line, word.end);
    if (x < startX || x > endX)
        return;
    setTextCursor({anchor, x - startX < endX - x ? word.start : word.end});
}

void Memo::mouseReleaseEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (event->button() != Qt::LeftButton)
            return;
        m_autoScroll.stop();
        if (m_mightDrag) // a click inside the selection, not a drag: the caret goes there
            moveCaret(positionAt(event->position().toPoint()), MoveAnchor);
        else if (m_selecting)
            offerSelection();
        m_mightDrag = false;
        m_selecting = false;
    });
}

void Memo::mouseDoubleClickEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        const QPoint point = event->position().toPoint();
        m_unit = SelectionUnit::Words;
        m_unitSpan = wordAt(m_text, positionAt(point));
        setTextCursor({m_unitSpan.start, m_unitSpan.end});
        m_selecting = true;
        m_tripleClickPoint = point;
        m_tripleClick.start(QApplication::doubleClickInterval(), this);
    });
}

QMenu* Memo::createStandardContextMenu()
{
    // The texts and names of Qt's own text controls, so that Qt's translations read them.
    auto* menu = new QMenu(this);
    QAction* copyAction = dispatch::addAction(
        menu, QCoreApplication::translate("QWidgetTextControl", "&Copy") + shortcutText(QKeySequence::Copy),
        {}, this, &Memo::copy);
    setThemeIcon(copyAction, QStringLiteral("edit-copy"));
    copyAction->setEnabled(m_cursor.hasSelection());
    menu->addSeparator();
    QAction* all = dispatch::addAction(menu,
                                       QCoreApplication::translate("QWidgetTextControl", "Select All") +
                                           shortcutText(QKeySequence::SelectAll),
                                       {}, this, &Memo::selectAll);
    setThemeIcon(all, QStringLiteral("select-all"));
    all->setEnabled(m_text.size() > 0);
    return menu;
}

void Memo::contextMenuEvent(QContextMenuEvent* event)
{
    dispatch::guarded([&] {
        QMenu* menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    });
}

void Memo::wheelEvent(QWheelEvent* event)
{
    dispatch::guarded([&] {
        // Ctrl with the wheel zooms Qt's read-only views by points, which a font sized in pixels doesn't
        // have: the wheel then does nothing, as there.
        if (event->modifiers() & Qt::ControlModifier) {
            event->accept();
            return;
        }
        QAbstractScrollArea::wheelEvent(event);
    });
}

void Memo::timerEvent(QTimerEvent* event)
{
    dispatch::guarded([&] {
        if (event->timerId() == m_blink.timerId()) {
            m_caretOn = !m_caretOn;
            viewport()->update(characterRect(m_cursor.position()).adjusted(-2, 0, 2, 0));
        } else if (event->timerId() == m_autoScroll.timerId()) {
            dragTo(m_dragPoint);
        } else if (event->timerId() == m_tripleClick.timerId()) {
            m_tripleClick.stop();
        } else {
            QAbstractScrollArea::timerEvent(event);
        }
    });
}

} // namespace ui::components
