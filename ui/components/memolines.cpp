// SPDX-License-Identifier: MIT

#include "memolines.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace ui::components {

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

/// Whether Qt's layout sets \a c as one glyph of its own, by its advance, after the one before it and in
/// the font asked for: a printable character of the common or Latin script, no mark, no tab, nothing that
/// runs right to left or embeds a direction, and not the object replacement character, which the layout
/// takes for an object.
bool setAlone(QChar c)
{
    if (c.isSurrogate() || c == u'\t' || c == QChar::ObjectReplacementCharacter || !c.isPrint() || c.isMark())
        return false;
    if (c.script() != QChar::Script_Common && c.script() != QChar::Script_Latin)
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        return true;
    default:
        return false;
    }
}

QTextOption lineOption(int advance)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(MemoText::tabColumns * advance);
    return option;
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
    // Runs of glyphs are drawn from the font that Qt's layout takes first, on the baseline where its
    // lines have the font's own ascent.
    m_rawFont = QRawFont::fromFont(m_font);
    m_glyphs = {};
    m_baseline = 0;
    QTextLayout sample(QStringLiteral("x"), m_font);
    sample.setTextOption(lineOption(std::max(1, QFontMetrics(m_font).horizontalAdvance(u' '))));
    sample.beginLayout();
    QTextLine line = sample.createLine();
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, 0));
    sample.endLayout();
    const QList<QGlyphRun> runs = sample.glyphRuns();
    if (runs.size() == 1 && runs[0].positions().size() == 1 && runs[0].rawFont() == m_rawFont)
        m_baseline = runs[0].positions()[0].y();
    else
        m_rawFont = QRawFont(); // every line laid out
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
        m_widestWidth = width(m_text->widestLine());
}

const MemoLines::Glyph& MemoLines::glyph(char16_t c)
{
    auto& page = m_glyphs[c >> 8];
    if (!page) {
        // A page of 256 characters at a time: asking the font costs more per call than per character.
        page = std::make_unique<std::array<Glyph, 256>>();
        if (m_rawFont.isValid()) {
            std::array<QChar, 256> chars;
            for (int i = 0; i < 256; ++i)
                chars[std::size_t(i)] = QChar(char16_t((c & 0xff00) | i));
            std::array<quint32, 256> indexes{};
            int count = 256;
            if (m_rawFont.glyphIndexesForChars(chars.data(), 256, indexes.data(), &count) && count == 256) {
                std::array<QPointF, 256> advances;
                m_rawFont.advancesForGlyphIndexes(indexes.data(), advances.data(), 256);
                for (std::size_t i = 0; i < 256; ++i) {
                    Glyph& g = (*page)[i];
                    g.index = indexes[i];
                    g.advance = qint32(std::lround(advances[i].x() * 64));
                    g.simple =
                        g.index != 0 && g.advance * qreal(1) / 64 == advances[i].x() && setAlone(chars[i]);
                }
            }
        }
    }
    return (*page)[c & 0xff];
}

qreal MemoLines::run(int line, qreal left, qreal right)
{
    if (!m_rawFont.isValid())
        return -1;
    QStringView text = m_text->line(line);
    text = text.first(std::min<qsizetype>(text.size(), MemoText::drawnLength));
    m_runGlyphs.resize(std::size_t(text.size()));
    m_runPositions.resize(std::size_t(text.size()));
    // A glyph's ink stays well within two lines' height of its place in a font of fixed pitch.
    const qreal reach = 2 * m_lineHeight;
    std::size_t count = 0;
    qint64 x = 0;
    for (QChar c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
        const Glyph& g = glyph(c.unicode());
        if (!g.simple)
            return -1;
        const qreal at = qreal(x) / 64;
        if (left > right || (at + reach >= left && at - reach <= right)) {
            m_runGlyphs[count] = g.index;
            m_runPositions[count] = QPointF(at, m_baseline);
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
    const qreal measured = run(line, 1, 0);
    return measured >= 0 ? measured : layout(line).lineAt(0).naturalTextWidth();
}

QTextLayout& MemoLines::layout(int line)
{
    if (const auto found = m_layouts.constFind(line); found != m_layouts.constEnd())
        return **found;
    if (m_layouts.size() >= keptLayouts)
        m_layouts.clear();
    auto layout = std::make_shared<QTextLayout>(drawnPart(m_text->line(line)), m_font);
    layout->setTextOption(lineOption(m_advance));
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
                     const QTextCharFormat& selection, int caret, qreal left, qreal right)
{
    const int start = m_text->lineStart(line);
    if (caret < 0 &&
        (selectionEnd <= start || selectionStart > m_text->lineEnd(line) || selectionStart == selectionEnd)) {
        if (const qreal width = run(line, left - origin.x(), right - origin.x()); width >= 0) {
            m_widestWidth = std::max(m_widestWidth, width);
            QGlyphRun glyphs;
            glyphs.setRawFont(m_rawFont);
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
    lineLayout.draw(&painter, origin, selections);
    if (caret >= 0)
        lineLayout.drawCursor(&painter, origin, std::clamp(caret - start, 0, int(lineLayout.text().size())),
                              1);
}

} // namespace ui::components
