// SPDX-License-Identifier: MIT

#include "memopieces.h"

#include "memofont.h"
#include "memotext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>

namespace ui::components {

namespace {

/// Long lines kept cut into pieces, as many as lines are kept laid out whole, and pieces kept laid out: a
/// page of long lines, and two pieces of each.
constexpr int keptLongLines = 512;
constexpr int keptPieces = 256;
/// How far back from a piece's nominal end its cut looks for a blank or a cluster's start.
constexpr int cutReach = 64;
/// Pieces of one cluster drawn, after its first.
constexpr int joinedDrawn = 2;

/// Tab stops set for a piece of a long line that starts between two: a piece has no more tabs, nor is
/// any of its characters wider than the distance between two stops.
constexpr int tabStops = MemoPieces::pieceLength + 2 * cutReach + 1;

} // namespace

void MemoPieces::clear()
{
    m_pieces.clear();
    m_pieceLayouts.clear();
    m_longWidths.clear();
    m_widestLong = 0;
}

qreal MemoPieces::width(int line)
{
    return qreal(pieces(line).xs.back()) / 64;
}

int MemoPieces::Pieces::pieceOf(int inLine) const
{
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, inLine);
    return std::max(0, int(after - starts.begin()) - 1);
}

int MemoPieces::Pieces::pieceAt(qint64 x) const
{
    const auto after = std::upper_bound(xs.begin(), xs.end() - 1, x);
    return std::clamp(int(after - xs.begin()) - 1, 0, count() - 1);
}

int MemoPieces::pieceEnd(QStringView line, int start, bool* inCluster)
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
    if (MemoFont::setAlone(line[end - 1]) && MemoFont::setAlone(line[end]))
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

qint32 MemoPieces::estimate(QChar c) const
{
    // What a character that needs the layout is counted as until laid out: its own advance, in the font
    // that has it; none for a mark, or for half a pair.
    if (c.isSurrogate() || (c.unicode() >= 0x300 && c.isMark()))
        return 0;
    return qint32(std::lround(QFontMetricsF(m_font.font()).horizontalAdvance(c) * 64));
}

qint32 MemoPieces::pairEstimate(char32_t c)
{
    if (const auto found = m_pairEstimates.constFind(c); found != m_pairEstimates.constEnd())
        return *found;
    const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
    const qint32 estimate =
        QChar::isMark(c)
            ? 0
            : qint32(std::lround(QFontMetricsF(m_font.font()).horizontalAdvance(QString(pair, 2)) * 64));
    m_pairEstimates.insert(c, estimate);
    return estimate;
}

qint64 MemoPieces::measure(QStringView text, qint64 x, bool* exact)
{
    const qint64 start = x;
    const qint64 tab = qint64(MemoText::tabColumns) * m_font.advance() * 64;
    qint64 nextStop = (x / tab + 1) * tab;
    MemoFont::Page* page = nullptr;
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
            page = &m_font.page(high);
            pageIndex = high;
        }
        MemoFont::Glyph& g = (*page)[c.unicode() & 0xff];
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

MemoPieces::Pieces& MemoPieces::pieces(int line)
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

void MemoPieces::setLongWidth(int line, qint64 width)
{
    const qint64 before = m_longWidths.value(line, 0);
    m_longWidths.insert(line, width);
    if (width >= m_widestLong)
        m_widestLong = width;
    else if (before == m_widestLong) // the widest, laid out, turned out narrower than counted
        m_widestLong = *std::max_element(m_longWidths.cbegin(), m_longWidths.cend());
}

QTextLayout& MemoPieces::pieceLayout(int line, int piece)
{
    Pieces& cut = pieces(line);
    const quint64 key = quint64(line) << 32 | quint32(piece);
    if (const auto found = m_pieceLayouts.constFind(key); found != m_pieceLayouts.constEnd())
        return **found;
    if (m_pieceLayouts.size() >= keptPieces)
        m_pieceLayouts.clear();
    const std::size_t at = std::size_t(piece);
    const qint64 tab = qint64(MemoText::tabColumns) * m_font.advance() * 64;
    const QStringView text = m_text->line(line).mid(cut.starts[at], cut.starts[at + 1] - cut.starts[at]);
    const qint64 offset = text.contains(u'\t') ? cut.xs[at] % tab : 0;
    QList<QTextOption::Tab> tabs;
    if (offset > 0) {
        // A piece that starts between two tab stops: its stops are the line's, moved.
        const qreal distance = MemoText::tabColumns * m_font.advance(), moved = qreal(offset) / 64;
        for (int i = 1; i <= tabStops; ++i)
            tabs.append(QTextOption::Tab(i * distance - moved, QTextOption::LeftTab));
    }
    std::shared_ptr<QTextLayout> laid(m_font.newLayout(MemoFont::laidOut(text), tabs));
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

bool MemoPieces::drawn(const Pieces& pieces, int piece)
{
    int joined = 0;
    for (int i = piece; i >= 0 && pieces.joined[std::size_t(i)] && joined <= joinedDrawn; --i)
        ++joined;
    return joined <= joinedDrawn;
}

qreal MemoPieces::xOf(int line, int inLine)
{
    const int piece = pieces(line).pieceOf(inLine);
    const QTextLayout& laid = pieceLayout(line, piece);
    const Pieces& cut = pieces(line);
    return qreal(cut.xs[std::size_t(piece)]) / 64 +
           laid.lineAt(0).cursorToX(inLine - cut.starts[std::size_t(piece)]);
}

int MemoPieces::positionAt(int line, qreal x)
{
    const qint64 at = qint64(std::lround(x * 64));
    for (int piece = pieces(line).pieceAt(at);; ++piece) {
        const QTextLayout& laid = pieceLayout(line, piece);
        const Pieces& cut = pieces(line);
        // Laid out, the piece may turn out narrower than counted, and x then in a later one.
        if (piece + 1 < cut.count() && at >= cut.xs[std::size_t(piece) + 1])
            continue;
        const qreal inPiece = x - qreal(cut.xs[std::size_t(piece)]) / 64;
        return cut.starts[std::size_t(piece)] +
               laid.lineAt(0).xToCursor(inPiece, QTextLine::CursorBetweenCharacters);
    }
}

void MemoPieces::draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
                      const QTextCharFormat& selection, int caret, qreal left, qreal right)
{
    const MemoText& text = *m_text;
    const int start = text.lineStart(line);
    const int length = text.lineLength(line);
    // A glyph's ink stays well within two lines' height of its place in a font of fixed pitch.
    const qreal reach = 2 * m_font.lineHeight();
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
        m_font.draw(painter, laid, origin + QPointF(qreal(pieces(line).xs[at]) / 64, 0), selections, caretIn,
                    left, right);
    }
}

} // namespace ui::components
