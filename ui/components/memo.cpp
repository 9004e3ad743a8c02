// SPDX-License-Identifier: MIT

#include "memo.h"

#include "dispatch/dispatch.h"
#include "fonts.h"
#include "memoscrollbarstyle.h"
#include "tips/encoding.h"
#include "tips/files.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace ui::components {

Memo::Memo(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    MemoScrollBarStyle::install(horizontalScrollBar());
    MemoScrollBarStyle::install(verticalScrollBar());
    setFont(pixelFont(courierNew, 12));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, buttonFace());
    colours.setColor(QPalette::Text, black);
    setPalette(colours);
    // The lines get the font before updateScrollBars() runs, because linesInSight() divides by the
    // line height. They keep a pointer to the m_text member, so that member is replaced in place
    // and never moved.
    m_lines.setFont(font());
    m_lines.setText(&m_text);
    updateScrollBars();
}

QString Memo::displayText(std::string_view bytes)
{
    // Decoded straight into the string, in one pass: each line break as the view's own "\n", so that a
    // break at the very end still shows its empty line. A byte never gives more than one UTF-16 unit.
    QString text(qsizetype(tips::visibleText(bytes).size()), Qt::Uninitialized);
    // decodeForDisplay() returns how many units it wrote, which may be fewer than were reserved;
    // the cut drops the uninitialized tail.
    text.truncate(qsizetype(tips::decodeForDisplay(bytes, reinterpret_cast<char16_t*>(text.data()))));
    return text;
}

void Memo::loadText(std::string bytes)
{
    // True when only part of the bytes can be shown. It has to be worked out before the bytes are
    // let go below.
    const bool partial = tips::visibleText(bytes).size() != bytes.size();
    QString shown = displayText(bytes);
    // The bytes are let go before the line index is made: at the peak the bytes and the decoded text are
    // held, never the index as well.
    std::string().swap(bytes);
    // Loading the same text again keeps the cursor and the scroll position. A partial text never
    // takes this way out, since two of them can look alike and still differ in the part not shown.
    if (!partial && !m_partial && shown == m_text.text())
        return;
    const Cursor before = m_cursor;
    // Assigning an empty text first frees the old one, so that it is not held while the new one's
    // line index is built.
    m_text = MemoText();
    m_text = MemoText(std::move(shown));
    m_partial = partial;
    m_lines.setText(&m_text);
    // Reset directly, so that moveToStart() finds the cursor unchanged and reports nothing. The
    // one report comes at the end, after assistive technologies have heard that the text itself
    // changed.
    m_cursor = {};
    updateScrollBars();
    moveToStart();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
    reportCursor(before);
}

void Memo::setTextCursor(Cursor cursor)
{
    setCursorQuietly(cursor);
    // Uses the stored cursor, not the argument, because only the stored one has been clamped to
    // the text.
    ensureVisible(m_cursor.position());
}

// Places the cursor without scrolling to it. Both ends are clamped: in a text of 10 characters,
// anchor 3 and position 50 become 3 and 10.
void Memo::setCursorQuietly(Cursor cursor)
{
    const Cursor before = m_cursor;
    m_cursor = {std::clamp(cursor.anchor(), 0, m_text.size()),
                std::clamp(cursor.position(), 0, m_text.size())};
    m_aimedX = -1;
    m_pageYValid = false;
    // Done even when the cursor stays put, so that the caret shows at once after any placement.
    restartBlinking();
    if (before != m_cursor) {
        // restartBlinking() repaints only around the new caret; the old caret and the changed
        // selection need the whole view.
        viewport()->update();
        reportCursor(before);
    }
}

QString Memo::selectedText() const
{
    return m_text.text().mid(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart());
}

// The caret ends up after the last character, but the view stays where it was, as the quiet setter
// does not scroll.
void Memo::selectAll()
{
    setCursorQuietly({0, m_text.size()});
    offerSelection();
}

// The caller takes ownership; copy() and offerSelection() both pass the object on to the
// clipboard, which then owns it.
QMimeData* Memo::selectionData() const
{
    auto* data = new QMimeData;
    data->setText(selectedText());
    return data;
}

void Memo::copy()
{
    // With nothing selected, the clipboard keeps what it held.
    if (m_cursor.hasSelection())
        QGuiApplication::clipboard()->setMimeData(selectionData());
}

void Memo::offerSelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard, which a middle click pastes
    // from.
    if (m_cursor.hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(selectionData(), QClipboard::Selection);
}

void Memo::moveToStart()
{
    setCursorQuietly({});
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

int Memo::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int Memo::textTop() const
{
    // The margin is above the first line: scrolled down, the view starts with a whole line.
    return firstVisibleLine() == 0 ? MemoLines::margin : 0;
}

int Memo::linesInSight() const
{
    // Lines wholly in sight below the top margin, as Qt's plain text view counts its page.
    return std::max(1, (viewport()->height() - MemoLines::margin - 1) / m_lines.lineHeight());
}

QRect Memo::characterRect(int position) const
{
    position = std::clamp(position, 0, m_text.size());
    const int line = m_text.lineOf(position);
    const qreal x = m_lines.xOf(line, position);
    // The end of a line has no character to measure, so its rectangle is one pixel wide, enough
    // for a caret.
    const qreal next = position < m_text.lineEnd(line) ? m_lines.xOf(line, position + 1) : x + 1;
    const int left = MemoLines::margin - horizontalScrollBar()->value() + int(std::floor(x));
    const int top = textTop() + (line - firstVisibleLine()) * m_lines.lineHeight();
    return QRect(left, top, std::max(1, int(std::ceil(next - x))), m_lines.lineHeight());
}

int Memo::positionAt(QPoint point) const
{
    const int row = int(std::floor(qreal(point.y() - textTop()) / m_lines.lineHeight()));
    const int line = std::clamp(firstVisibleLine() + row, 0, m_text.lineCount() - 1);
    return m_lines.positionAt(line, point.x() - MemoLines::margin + horizontalScrollBar()->value());
}

void Memo::ensureVisible(int position)
{
    // As Qt's plain text view scrolls to its caret: a line below the view comes up to be the last one
    // wholly in sight, a line above it becomes the first; a caret beyond either side is centred.
    const int line = m_text.lineOf(position);
    const int height = m_lines.lineHeight();
    QScrollBar* vertical = verticalScrollBar();
    if (line < vertical->value())
        vertical->setValue(line);
    else if (textTop() + (line - vertical->value() + 1) * height >= viewport()->height())
        vertical->setValue(line + 1 - viewport()->height() / height);

    updateScrollBars(); // the line may be wider than any drawn so far
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = MemoLines::margin + int(m_lines.xOf(line, position));
    if (x < horizontal->value() || x > horizontal->value() + viewport()->width() - 1)
        horizontal->setValue(x - viewport()->width() / 2);
}

void Memo::updateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    const int page = linesInSight();
    vertical->setRange(0, std::max(0, m_text.lineCount() - page));
    vertical->setPageStep(page);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = int(m_lines.widestWidth() + 2 * MemoLines::margin);
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
}

void Memo::paintEvent(QPaintEvent* event)
{
    dispatch::guardedPaint(*this, [&] {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Text));
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextCharFormat selection;
        selection.setBackground(palette().brush(group, QPalette::Highlight));
        selection.setForeground(palette().brush(group, QPalette::HighlightedText));

        const int height = m_lines.lineHeight();
        const int first = firstVisibleLine();
        const QRect area = event->rect();
        const int top = textTop();
        const int from = first + std::max(0, (area.top() - top) / height);
        const int to = std::min(m_text.lineCount() - 1, first + (area.bottom() - top) / height);
        // -1 matches no line, so no caret is drawn without the focus or in the dark half of a
        // blink.
        const int caretLine = hasFocus() && m_caretOn ? m_text.lineOf(m_cursor.position()) : -1;
        const qreal x = MemoLines::margin - horizontalScrollBar()->value();
        const qreal widest = m_lines.widestWidth();
        for (int line = from; line <= to; ++line) {
            m_lines.draw(painter, line, QPointF(x, top + (line - first) * height), m_cursor.selectionStart(),
                         m_cursor.selectionEnd(), selection, line == caretLine ? m_cursor.position() : -1,
                         area.left(), area.right() + 1);
        }
        if (m_lines.widestWidth() != widest)
            updateScrollBars(); // a line drawn for the first time turned out wider than its columns said
    });
}

void Memo::resizeEvent(QResizeEvent* event)
{
    dispatch::guarded([&] {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBars();
    });
}

void Memo::scrollContentsBy(int, int)
{
    viewport()->update();
}

void Memo::changeEvent(QEvent* event)
{
    dispatch::guarded([&] {
        QAbstractScrollArea::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            // The new font changes the line height and the text widths, on which both scroll
            // ranges depend.
            m_lines.setFont(font());
            updateScrollBars();
            viewport()->update();
        }
    });
}

void Memo::focusInEvent(QFocusEvent* event)
{
    dispatch::guarded([&] {
        QAbstractScrollArea::focusInEvent(event);
        restartBlinking();
        // The whole view, not just the caret: the selection's colours depend on the focus too.
        viewport()->update();
    });
}

void Memo::focusOutEvent(QFocusEvent* event)
{
    dispatch::guarded([&] {
        QAbstractScrollArea::focusOutEvent(event);
        // The selection stays, drawn in the inactive colours; only the caret goes.
        m_blink.stop();
        m_caretOn = false;
        viewport()->update();
    });
}

void Memo::restartBlinking()
{
    m_caretOn = true;
    // The flash time covers one whole on and off cycle, so each phase lasts half: 1000 ms gives
    // 500. Below 2 the half would be no usable interval, and the caret stays on without blinking.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    if (hasFocus())
        viewport()->update(characterRect(m_cursor.position()).adjusted(-2, 0, 2, 0));
}

// Called after m_cursor has changed, with its former value. The caret and the selection are
// compared separately, so each event is sent only for its own change.
void Memo::reportCursor(Cursor before)
{
    if (!QAccessible::isActive())
        return;
    if (before.position() != m_cursor.position()) {
        QAccessibleTextCursorEvent moved(this, m_cursor.position());
        QAccessible::updateAccessibility(&moved);
    }
    if (before.selectionStart() != m_cursor.selectionStart() ||
        before.selectionEnd() != m_cursor.selectionEnd()) {
        QAccessibleTextSelectionEvent selected(this, m_cursor.selectionStart(), m_cursor.selectionEnd());
        QAccessible::updateAccessibility(&selected);
    }
}

} // namespace ui::components
