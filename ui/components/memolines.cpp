// SPDX-License-Identifier: MIT

#include "memolines.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace ui::components {

namespace {

/// Layouts kept at most: some pages of lines, so scrolling back and forth shapes nothing again. When that
/// many are held they all go at once, which costs the page in sight one more layout and spares every
/// lookup the bookkeeping of which is oldest.
constexpr int keptLayouts = 512;

} // namespace

void MemoLines::setText(const MemoText* text)
{
    m_text = text;
    m_longLines.setText(text);
    clear();
}

void MemoLines::setFont(const QFont& font)
{
    m_font.setFont(font);
    m_longLines.clearEstimates();
    clear();
}

void MemoLines::clear()
{
    m_layouts.clear();
    m_longLines.clear();
    m_widestWidth = 0;
    if (m_text) {
        const int widest = m_text->widestLine();
        const qreal measured = width(widest); // a long line's is kept with its pieces
        if (!isLong(m_text->line(widest)))
            m_widestWidth = measured;
    }
}

qreal MemoLines::run(int line, qreal left, qreal right)
{
    if (!m_font.rawFont().isValid())
        return -1;
    const QStringView text = m_text->line(line);
    m_runGlyphs.resize(std::size_t(text.size()));
    m_runPositions.resize(std::size_t(text.size()));
    // A glyph's ink stays well within two lines' height of its place in a font of fixed pitch.
    const qreal reach = 2 * m_font.lineHeight();
    std::size_t count = 0;
    qint64 x = 0;
    for (QChar c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
        const MemoFont::Glyph& g = m_font.glyph(c.unicode());
        if (!g.simple)
            return -1;
        const qreal at = qreal(x) / 64;
        if (left > right || (at + reach >= left && at - reach <= right)) {
            m_runGlyphs[count] = g.index;
            m_runPositions[count] = QPointF(at, m_font.baseline());
            ++count;
        }
        x += g.advance;
    }
    m_runGlyphs.resize(count);
    m_runPositions.resize(count);
    return qreal(x) / 64;
}

qreal MemoLines::width(int line)
{
    if (isLong(m_text->line(line)))
        return m_longLines.width(line);
    const qreal measured = run(line, 1, 0);
    return measured >= 0 ? measured : layout(line).lineAt(0).naturalTextWidth();
}

QTextLayout& MemoLines::layout(int line)
{
    if (const auto found = m_layouts.constFind(line); found != m_layouts.constEnd())
        return **found;
    if (m_layouts.size() >= keptLayouts)
        m_layouts.clear();
    std::shared_ptr<QTextLayout> layout(m_font.newLayout(MemoFont::laidOut(m_text->line(line))));
    m_widestWidth = std::max(m_widestWidth, layout->lineAt(0).naturalTextWidth());
    return **m_layouts.insert(line, std::move(layout));
}

qreal MemoLines::xOf(int line, int position)
{
    const int inLine = std::clamp(position - m_text->lineStart(line), 0, m_text->lineLength(line));
    if (isLong(m_text->line(line)))
        return m_longLines.xOf(line, inLine);
    return layout(line).lineAt(0).cursorToX(inLine);
}

int MemoLines::positionAt(int line, qreal x)
{
    const int start = m_text->lineStart(line);
    if (isLong(m_text->line(line)))
        return start + m_longLines.positionAt(line, x);
    return start + layout(line).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

void MemoLines::draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
                     const QTextCharFormat& selection, int caret, qreal left, qreal right)
{
    if (isLong(m_text->line(line))) {
        m_longLines.draw(painter, line, origin, selectionStart, selectionEnd, selection, caret, left, right);
        return;
    }
    const int start = m_text->lineStart(line);
    if (caret < 0 &&
        (selectionEnd <= start || selectionStart > m_text->lineEnd(line) || selectionStart == selectionEnd)) {
        if (const qreal width = run(line, left - origin.x(), right - origin.x()); width >= 0) {
            m_widestWidth = std::max(m_widestWidth, width);
            QGlyphRun glyphs;
            glyphs.setRawFont(m_font.rawFont());
            glyphs.setRawData(m_runGlyphs.data(), m_runPositions.data(), int(m_runGlyphs.size()));
            painter.drawGlyphRun(origin, glyphs);
            return;
        }
    }
    QTextLayout& lineLayout = layout(line);
    QList<QTextLayout::FormatRange> selections;
    // A selection that goes on past the line's end takes its line break too, which the layout shows as
    // a blank after the last character.
    const int from = std::max(selectionStart, start) - start;
    const int to = std::min(selectionEnd, m_text->lineEnd(line) + 1) - start;
    if (to > from) {
        const int drawn = int(lineLayout.text().size());
        const int end = selectionEnd > m_text->lineEnd(line) ? drawn + 1 : std::min(to, drawn);
        if (from <= drawn && end > from)
            selections.append({std::min(from, drawn), end - std::min(from, drawn), selection});
    }
    m_font.draw(painter, lineLayout, origin, selections,
                caret < 0 ? -1 : std::clamp(caret - start, 0, int(lineLayout.text().size())), left, right);
}

} // namespace ui::components
