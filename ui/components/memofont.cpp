// SPDX-License-Identifier: MIT

#include "memofont.h"

#include "memotext.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui::components {

namespace {

/// Where a line laid out at y 0, its leading included, has its baseline: a line that needs a fallback font
/// has that font's ascent.
qreal baselineOf(const QTextLine& line)
{
    return line.ascent() + std::max<qreal>(0, line.leading());
}

QTextOption lineOption(int advance)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(MemoText::tabColumns * advance);
    return option;
}

} // namespace

QString MemoFont::laidOut(QStringView part)
{
    QString drawn = part.toString();
    for (QChar& c : drawn) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return drawn;
}

bool MemoFont::setAlone(QChar c)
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

void MemoFont::setFont(const QFont& font)
{
    m_font = font;
    // Latin text in a fixed-pitch font gains nothing from shaping, which is most of laying out a line;
    // scripts that need it are still shaped.
    m_font.setStyleStrategy(QFont::StyleStrategy(m_font.styleStrategy() | QFont::PreferNoShaping));
    const QFontMetrics metrics(m_font);
    m_lineHeight = std::max(1, metrics.lineSpacing());
    m_advance = std::max(1, metrics.horizontalAdvance(u' '));
    // Every line has the baseline of a line in the font's own ascent; runs of glyphs are drawn from the
    // font that Qt's layout takes first.
    m_rawFont = QRawFont::fromFont(m_font);
    m_glyphs = {};
    QTextLayout sample(QStringLiteral("x"), m_font);
    sample.setTextOption(lineOption(m_advance));
    sample.beginLayout();
    QTextLine line = sample.createLine();
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, 0));
    sample.endLayout();
    m_baseline = baselineOf(line);
    const QList<QGlyphRun> runs = sample.glyphRuns();
    if (runs.size() != 1 || runs[0].positions().size() != 1 || runs[0].rawFont() != m_rawFont ||
        runs[0].positions()[0].y() != m_baseline)
        m_rawFont = QRawFont(); // every line laid out
}

void MemoFont::fill(int high)
{
    // A page of 256 characters at a time: asking the font costs more per call than per character.
    auto& page = m_glyphs[std::size_t(high)];
    page = std::make_unique<Page>();
    if (!m_rawFont.isValid())
        return;
    std::array<QChar, 256> chars;
    for (int i = 0; i < 256; ++i)
        chars[std::size_t(i)] = QChar(char16_t(high << 8 | i));
    std::array<quint32, 256> indexes{};
    int count = 256;
    if (m_rawFont.glyphIndexesForChars(chars.data(), 256, indexes.data(), &count) && count == 256) {
        std::array<QPointF, 256> advances;
        m_rawFont.advancesForGlyphIndexes(indexes.data(), advances.data(), 256);
        for (std::size_t i = 0; i < 256; ++i) {
            Glyph& g = (*page)[i];
            g.index = indexes[i];
            g.advance = qint32(std::lround(advances[i].x() * 64));
            g.simple = g.index != 0 && g.advance * qreal(1) / 64 == advances[i].x() && setAlone(chars[i]);
        }
    }
}

QTextLayout* MemoFont::newLayout(const QString& text, const QList<QTextOption::Tab>& tabs) const
{
    auto* layout = new QTextLayout(text, m_font);
    QTextOption option = lineOption(m_advance);
    if (!tabs.isEmpty())
        option.setTabs(tabs);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLeadingIncluded(true);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    // On the view's one baseline, whatever font the line's characters took.
    textLine.setPosition(QPointF(0, m_baseline - baselineOf(textLine)));
    return layout;
}

void MemoFont::draw(QPainter& painter, QTextLayout& layout, QPointF origin,
                    const QList<QTextLayout::FormatRange>& selections, int caret, qreal left,
                    qreal right) const
{
    const QTextLine textLine = layout.lineAt(0);
    const bool overflows = textLine.y() < 0 || textLine.y() + textLine.height() > m_lineHeight;
    if (!overflows || (selections.isEmpty() && caret < 0)) {
        layout.draw(&painter, origin, selections);
        if (caret >= 0)
            layout.drawCursor(&painter, origin, caret, 1);
        return;
    }
    // A line taller than its slot: the selection and the caret stay in the slot, the ink beyond it is
    // drawn without them.
    const QRectF slot(left, origin.y(), right - left, m_lineHeight);
    painter.save();
    painter.setClipRect(slot, Qt::IntersectClip);
    layout.draw(&painter, origin, selections);
    if (caret >= 0)
        layout.drawCursor(&painter, origin, caret, 1);
    painter.restore();
    const qreal reach = 2 * m_lineHeight;
    for (const QRectF& beyond : {QRectF(left, slot.top() - reach, right - left, reach),
                                 QRectF(left, slot.bottom(), right - left, reach)}) {
        painter.save();
        painter.setClipRect(beyond, Qt::IntersectClip);
        layout.draw(&painter, origin);
        painter.restore();
    }
}

} // namespace ui::components
