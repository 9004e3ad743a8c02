// SPDX-License-Identifier: MIT

#include "memolines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

/// Layouts kept: some pages of lines, so scrolling back and forth shapes nothing again.
constexpr int keptLayouts = 512;

/// The drawn part of \a line: its first MemoText::drawnLength units, not ending inside a surrogate pair,
/// with the separators Qt's layout would break at drawn as blanks.
QString drawnPart(QStringView line)
{
    qsizetype length = std::min<qsizetype>(line.size(), MemoText::drawnLength);
    if (length < line.size() && length > 0 && line.at(length - 1).isHighSurrogate())
        --length;
    QString drawn = line.first(length).toString();
    for (QChar& c : drawn) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return drawn;
}

} // namespace

void MemoLines::setText(const MemoText* text)
{
    m_text = text;
    clear();
}

void MemoLines::setFont(const QFont& font)
{
    m_font = font;
    // Latin text in a fixed-pitch font gains nothing from shaping, which is most of laying out a line;
    // scripts that need it are still shaped.
    m_font.setStyleStrategy(QFont::StyleStrategy(m_font.styleStrategy() | QFont::PreferNoShaping));
    clear();
}

void MemoLines::clear()
{
    m_layouts.clear();
    const QFontMetrics metrics(m_font);
    m_lineHeight = std::max(1, metrics.lineSpacing());
    m_advance = std::max(1, metrics.horizontalAdvance(u' '));
    m_widestWidth = 0;
    if (m_text)
        layout(m_text->widestLine());
}

QTextLayout& MemoLines::layout(int line)
{
    if (const auto found = m_layouts.constFind(line); found != m_layouts.constEnd())
        return **found;
    if (m_layouts.size() >= keptLayouts)
        m_layouts.clear();
    auto layout = std::make_shared<QTextLayout>(drawnPart(m_text->line(line)), m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(MemoText::tabColumns * m_advance);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLeadingIncluded(true);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    m_widestWidth = std::max(m_widestWidth, textLine.naturalTextWidth());
    return **m_layouts.insert(line, std::move(layout));
}

qreal MemoLines::xOf(int line, int position)
{
    QTextLayout& lineLayout = layout(line);
    const int inLine = std::clamp(position - m_text->lineStart(line), 0, int(lineLayout.text().size()));
    return lineLayout.lineAt(0).cursorToX(inLine);
}

int MemoLines::positionAt(int line, qreal x)
{
    return m_text->lineStart(line) + layout(line).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

void MemoLines::draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
                     const QTextCharFormat& selection, int caret)
{
    QTextLayout& lineLayout = layout(line);
    const int start = m_text->lineStart(line);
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
    lineLayout.draw(&painter, origin, selections);
    if (caret >= 0)
        lineLayout.drawCursor(&painter, origin, std::clamp(caret - start, 0, int(lineLayout.text().size())),
                              1);
}
