// SPDX-License-Identifier: MIT

#include "memolines.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace ui::components {

namespace {

/// Layouts kept at most: some pages of lines, so scrolling back and forth shapes nothing again. When that
/// many are held they all go at once, which costs the page in sight one more layout and spares every
/// lookup the bookkeeping of which is oldest.
constexpr int keptLayouts = 512;
/// Long lines kept cut into pieces, and pieces kept laid out: a page of long lines, and two pieces of
/// each.
constexpr int keptLongLines = keptLayouts;
constexpr int keptPieces = 256;
/// How far back from a piece's nominal end its cut looks for a blank or a cluster's start.
constexpr int cutReach = 64;
/// Pieces of one cluster drawn, after its first.
constexpr int joinedDrawn = 2;

/// \a part of a line as it is laid out: the separators Qt's layout would break at drawn as blanks.
QString laidOut(QStringView part)
{
    QString drawn = part.toString();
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

/// Where a line laid out at y 0, its leading included, has its baseline: a line that needs a fallback font
/// has that font's ascent.
qreal baselineOf(const QTextLine& line)
{
    return line.ascent() + std::max<qreal>(0, line.leading());
}

/// Tab stops set for a piece of a long line that starts between two: a piece has no more tabs, nor is
/// any of its characters wider than the distance between two stops.
constexpr int tabStops = MemoLines::pieceLength + 2 * cutReach + 1;

QTextOption lineOption(int advance, qreal tabOffset = 0)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    const qreal distance = MemoText::tabColumns * advance;
    option.setTabStopDistance(distance);
    if (tabOffset > 0) {
        // A piece of a long line that starts between two tab stops: its stops are the line's, moved.
        QList<QTextOption::Tab> tabs;
        for (int i = 1; i <= tabStops; ++i)
            tabs.append(QTextOption::Tab(i * distance - tabOffset, QTextOption::LeftTab));
        option.setTabs(tabs);
    }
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
    // Every line has the baseline of a line in the font's own ascent; runs of glyphs are drawn from the
    // font that Qt's layout takes first.
    m_rawFont = QRawFont::fromFont(m_font);
    m_glyphs = {};
    m_pairEstimates.clear();
    QTextLayout sample(QStringLiteral("x"), m_font);
    sample.setTextOption(lineOption(std::max(1, QFontMetrics(m_font).horizontalAdvance(u' '))));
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
    clear();
}

void MemoLines::clear()
{
    m_layouts.clear();
    m_pieces.clear();
    m_pieceLayouts.clear();
    const QFontMetrics metrics(m_font);
    m_lineHeight = std::max(1, metrics.lineSpacing());
    m_advance = std::max(1, metrics.horizontalAdvance(u' '));
    m_widestWidth = 0;
    m_longWidths.clear();
    m_widestLong = 0;
    if (m_text) {
        const int widest = m_text->widestLine();
        const qreal measured = width(widest); // a long line's is kept with its pieces
        if (!isLong(m_text->line(widest)))
            m_widestWidth = measured;
    }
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
    const QStringView text = m_text->line(line);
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
    if (isLong(m_text->line(line)))
        return qreal(pieces(line).xs.back()) / 64;
    const qreal measured = run(line, 1, 0);
    return measured >= 0 ? measured : layout(line).lineAt(0).naturalTextWidth();
}

QTextLayout* MemoLines::newLayout(const QString& text, qreal tabOffset)
{
    auto* layout = new QTextLayout(text, m_font);
    layout->setTextOption(lineOption(m_advance, tabOffset));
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

QTextLayout& MemoLines::layout(int line)
{
    if (const auto found = m_layouts.constFind(line); found != m_layouts.constEnd())
        return **found;
    if (m_layouts.size() >= keptLayouts)
        m_layouts.clear();
    std::shared_ptr<QTextLayout> layout(newLayout(laidOut(m_text->line(line)), 0));
    m_widestWidth = std::max(m_widestWidth, layout->lineAt(0).naturalTextWidth());
    return **m_layouts.insert(line, std::move(layout));
}

int MemoLines::Pieces::pieceOf(int inLine) const
{
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, inLine);
    return std::max(0, int(after - starts.begin()) - 1);
}

int MemoLines::Pieces::pieceAt(qint64 x) const
{
    const auto after = std::upper_bound(xs.begin(), xs.end() - 1, x);
    return std::clamp(int(after - xs.begin()) - 1, 0, count() - 1);
}

int MemoLines::pieceEnd(QStringView line, int start, bool* inCluster) const
{
    *inCluster = false;
    const int size = int(line.size());
    const int end = start + pieceLength;
    if (end >= size)
        return size;
    // After a blank: shaping goes on across none, and a tab leaves the next piece on a tab stop.
    for (int at = end; at > end - cutReach; --at) {
        if (line[at - 1] == u' ' || line[at - 1] == u'\t')
            return at;
    }
    // Between two characters set one after the other; else at a cluster's start, as Qt finds them.
    if (setAlone(line[end - 1]) && setAlone(line[end]))
        return end;
    const int from = end - cutReach;
    if (std::all_of(line.begin() + from, line.begin() + end + 1, [](QChar c) { return c.isMark(); })) {
        *inCluster = true; // marks all through the reach: no cluster starts there
        return end;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.constData() + from,
                               std::min(size, end + cutReach) - from);
    finder.setPosition(end - from);
    if (finder.isAtBoundary())
        return end;
    if (const qsizetype previous = finder.toPreviousBoundary(); previous > 0)
        return from + int(previous);
    // A cluster longer than the reach is cut where it must be, not inside a pair of surrogates.
    *inCluster = true;
    return line[end - 1].isHighSurrogate() && line[end].isLowSurrogate() ? end - 1 : end;
}

qint32 MemoLines::estimate(QChar c) const
{
    // What a character that needs the layout is counted as until laid out: its own advance, in the font
    // that has it; none for a mark, or for half a pair.
    if (c.isSurrogate() || (c.unicode() >= 0x300 && c.isMark()))
        return 0;
    return qint32(std::lround(QFontMetricsF(m_font).horizontalAdvance(c) * 64));
}

qint32 MemoLines::pairEstimate(char32_t c)
{
    if (const auto found = m_pairEstimates.constFind(c); found != m_pairEstimates.constEnd())
        return *found;
    const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
    const qint32 estimate =
        QChar::isMark(c)
            ? 0
            : qint32(std::lround(QFontMetricsF(m_font).horizontalAdvance(QString(pair, 2)) * 64));
    m_pairEstimates.insert(c, estimate);
    return estimate;
}

qint64 MemoLines::measure(QStringView text, qint64 x, bool* exact)
{
    const qint64 start = x;
    const qint64 tab = qint64(MemoText::tabColumns) * m_advance * 64;
    qint64 nextStop = (x / tab + 1) * tab;
    std::array<Glyph, 256>* page = nullptr;
    int pageIndex = -1;
    *exact = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\t') {
            x = nextStop;
            nextStop += tab;
            continue;
        }
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
        if (const int high = c.unicode() >> 8; high != pageIndex) {
            glyph(c.unicode());
            page = m_glyphs[std::size_t(high)].get();
            pageIndex = high;
        }
        Glyph& g = (*page)[c.unicode() & 0xff];
        if (g.simple) {
            x += g.advance;
        } else {
            *exact = false;
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                x += pairEstimate(QChar::surrogateToUcs4(c, text[i + 1]));
                ++i;
            } else {
                if (g.estimate < 0)
                    g.estimate = estimate(c);
                x += g.estimate;
            }
        }
        if (x >= nextStop)
            nextStop = (x / tab + 1) * tab;
    }
    return x - start;
}

MemoLines::Pieces& MemoLines::pieces(int line)
{
    if (const auto found = m_pieces.constFind(line); found != m_pieces.constEnd())
        return **found;
    if (m_pieces.size() >= keptLongLines) {
        m_pieces.clear();
        m_pieceLayouts.clear();
    }
    const QStringView text = m_text->line(line);
    auto cut = std::make_shared<Pieces>();
    const std::size_t count = std::size_t(text.size() / pieceLength) + 1;
    for (auto* v : {&cut->exact, &cut->joined})
        v->reserve(count);
    cut->starts.reserve(count + 1);
    cut->xs.reserve(count + 1);
    qint64 x = 0;
    bool joined = false;
    for (int start = 0; start < text.size();) {
        cut->joined.push_back(joined);
        const int end = pieceEnd(text, start, &joined);
        bool exact = false;
        const qint64 width = measure(text.mid(start, end - start), x, &exact);
        cut->starts.push_back(start);
        cut->xs.push_back(x);
        cut->exact.push_back(exact);
        x += width;
        start = end;
    }
    cut->starts.push_back(int(text.size()));
    cut->xs.push_back(x);
    setLongWidth(line, x);
    return **m_pieces.insert(line, std::move(cut));
}

void MemoLines::setLongWidth(int line, qint64 width)
{
    const qint64 before = m_longWidths.value(line, 0);
    m_longWidths.insert(line, width);
    if (width >= m_widestLong)
        m_widestLong = width;
    else if (before == m_widestLong) // the widest, laid out, turned out narrower than counted
        m_widestLong = *std::max_element(m_longWidths.cbegin(), m_longWidths.cend());
}

QTextLayout& MemoLines::pieceLayout(int line, int piece)
{
    Pieces& cut = pieces(line);
    const quint64 key = quint64(line) << 32 | quint32(piece);
    if (const auto found = m_pieceLayouts.constFind(key); found != m_pieceLayouts.constEnd())
        return **found;
    if (m_pieceLayouts.size() >= keptPieces)
        m_pieceLayouts.clear();
    const std::size_t at = std::size_t(piece);
    const qint64 tab = qint64(MemoText::tabColumns) * m_advance * 64;
    const QStringView text = m_text->line(line).mid(cut.starts[at], cut.starts[at + 1] - cut.starts[at]);
    const qint64 offset = text.contains(u'\t') ? cut.xs[at] % tab : 0;
    std::shared_ptr<QTextLayout> laid(newLayout(laidOut(text), qreal(offset) / 64));
    // Its true width moves the pieces after it.
    const qint64 width = qint64(std::lround(laid->lineAt(0).cursorToX(int(text.size())) * 64));
    if (const qint64 change = width - cut.width(piece); change != 0) {
        for (std::size_t i = at + 1; i < cut.xs.size(); ++i)
            cut.xs[i] += change;
        setLongWidth(line, cut.xs.back());
    }
    cut.exact[at] = true;
    return **m_pieceLayouts.insert(key, std::move(laid));
}

bool MemoLines::drawn(const Pieces& pieces, int piece)
{
    int joined = 0;
    for (int i = piece; i >= 0 && pieces.joined[std::size_t(i)] && joined <= joinedDrawn; --i)
        ++joined;
    return joined <= joinedDrawn;
}

qreal MemoLines::xOf(int line, int position)
{
    const int inLine = std::clamp(position - m_text->lineStart(line), 0, m_text->lineLength(line));
    if (!isLong(m_text->line(line)))
        return layout(line).lineAt(0).cursorToX(inLine);
    const int piece = pieces(line).pieceOf(inLine);
    const QTextLayout& laid = pieceLayout(line, piece);
    const Pieces& cut = pieces(line);
    return qreal(cut.xs[std::size_t(piece)]) / 64 +
           laid.lineAt(0).cursorToX(inLine - cut.starts[std::size_t(piece)]);
}

int MemoLines::positionAt(int line, qreal x)
{
    const int start = m_text->lineStart(line);
    if (!isLong(m_text->line(line)))
        return start + layout(line).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    const qint64 at = qint64(std::lround(x * 64));
    for (int piece = pieces(line).pieceAt(at);; ++piece) {
        const QTextLayout& laid = pieceLayout(line, piece);
        const Pieces& cut = pieces(line);
        // Laid out, the piece may turn out narrower than counted, and x then in a later one.
        if (piece + 1 < cut.count() && at >= cut.xs[std::size_t(piece) + 1])
            continue;
        const qreal inPiece = x - qreal(cut.xs[std::size_t(piece)]) / 64;
        return start + cut.starts[std::size_t(piece)] +
               laid.lineAt(0).xToCursor(inPiece, QTextLine::CursorBetweenCharacters);
    }
}

void MemoLines::draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
                     const QTextCharFormat& selection, int caret, qreal left, qreal right)
{
    if (isLong(m_text->line(line))) {
        drawLong(painter, line, origin, selectionStart, selectionEnd, selection, caret, left, right);
        return;
    }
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
    drawLayout(painter, lineLayout, origin, selections,
               caret < 0 ? -1 : std::clamp(caret - start, 0, int(lineLayout.text().size())), left, right);
}

void MemoLines::drawLong(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
                         const QTextCharFormat& selection, int caret, qreal left, qreal right)
{
    const int start = m_text->lineStart(line);
    const int length = m_text->lineLength(line);
    // A glyph's ink stays well within two lines' height of its place in a font of fixed pitch.
    const qreal reach = 2 * m_lineHeight;
    const qint64 from = qint64(std::floor((left - origin.x() - reach) * 64));
    const qint64 to = qint64(std::ceil((right - origin.x() + reach) * 64));
    // The pieces in sight laid out first: each puts those after it at their true places, which may
    // bring others into sight.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        const Pieces& cut = pieces(line);
        for (int piece = cut.pieceAt(from); piece < cut.count() && cut.xs[std::size_t(piece)] <= to;
             ++piece) {
            if (!cut.exact[std::size_t(piece)] && drawn(cut, piece)) {
                pieceLayout(line, piece);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    const int selectedFrom = std::max(selectionStart, start) - start;
    const int selectedTo = std::min(selectionEnd, start + length + 1) - start;
    const int caretAt = caret < 0 ? -1 : std::clamp(caret - start, 0, length);
    const Pieces& cut = pieces(line);
    for (int piece = cut.pieceAt(from); piece < cut.count() && cut.xs[std::size_t(piece)] <= to; ++piece) {
        const std::size_t at = std::size_t(piece);
        const int pieceStart = cut.starts[at], pieceEnd = cut.starts[at + 1];
        const bool last = piece + 1 == cut.count();
        QList<QTextLayout::FormatRange> selections;
        // The line break, selected, shows as a blank after the last piece.
        const int a = std::max(selectedFrom, pieceStart) - pieceStart;
        const int b =
            (last && selectionEnd > start + length ? pieceEnd + 1 : std::min(selectedTo, pieceEnd)) -
            pieceStart;
        if (b > a && selectionStart != selectionEnd)
            selections.append({a, b - a, selection});
        const int caretIn = caretAt >= pieceStart && (caretAt < pieceEnd || (last && caretAt == pieceEnd))
                                ? caretAt - pieceStart
                                : -1;
        if (!drawn(cut, piece) && caretIn < 0)
            continue;
        QTextLayout& laid = pieceLayout(line, piece);
        drawLayout(painter, laid, origin + QPointF(qreal(pieces(line).xs[at]) / 64, 0), selections, caretIn,
                   left, right);
    }
}

void MemoLines::drawLayout(QPainter& painter, QTextLayout& layout, QPointF origin,
                           const QList<QTextLayout::FormatRange>& selections, int caret, qreal left,
                           qreal right)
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
