// SPDX-License-Identifier: MIT

#pragma once

#include "memotext.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class QPainter;

namespace ui::components {

/// The laid-out lines of the text view: only the lines asked for are shaped, each on its own, and the
/// last few hundred are kept. U+2028 and U+2029, which Qt's layout would break at, are drawn as blanks.
/// Every line has the baseline of a line in the view's font, whatever fonts its characters take.
///
/// A line of nothing but characters that the font has and that Qt's layout would set one after the other,
/// each by its own advance (Latin and common characters, no tab, mark or right-to-left letter), is drawn and
/// measured without a layout, as a run of glyphs at the positions the layout would give them.
///
/// A line longer than wholeLength units is cut into pieces of about pieceLength, at a blank or between
/// two grapheme clusters, each laid out on its own at the x where the pieces before it end: only the
/// pieces in sight are laid out. Its width is measured from the glyphs' advances and the tab stops; a
/// piece that needs shaping is counted by its characters' own advances until it is laid out, which puts
/// it, and the pieces after it, at their true places.
class MemoLines {
public:
    /// Where the text starts inside the view, on both axes, as in Qt's text views.
    static constexpr int margin = 4;
    /// The longest line laid out whole.
    static constexpr int wholeLength = 4096;
    /// About how long a piece of a longer line is.
    static constexpr int pieceLength = 1024;

    void setText(const MemoText* text);
    void setFont(const QFont& font);

    int lineHeight() const { return m_lineHeight; }
    /// The width of the widest line laid out: at first the line of most columns, then every line drawn.
    qreal widestWidth() const { return std::max(m_widestWidth, qreal(m_widestLong) / 64); }

    /// \a line, of at most wholeLength units, laid out: its one text line on the view's baseline.
    QTextLayout& layout(int line);
    /// The width of \a line: its layout's natural text width, or a long line's pieces'.
    qreal width(int line);
    /// The x of \a position in its \a line; a position past the line's end gives its end.
    qreal xOf(int line, int position);
    /// The position in \a line nearest to \a x.
    int positionAt(int line, qreal x);

    /// Draws \a line with its top left at \a origin, the part from \a selectionStart to \a selectionEnd
    /// (text positions) in the selection colours, and the caret at \a caret when it is not -1. Only what
    /// falls between \a left and \a right, in the painter's x, needs to be drawn.
    void draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
              const QTextCharFormat& selection, int caret, qreal left, qreal right);

    /// Forgets every layout, for a new text or font.
    void clear();

private:
    /// A character's glyph in the font and its advance in 64ths of a pixel, as Qt's layout sets them.
    struct Glyph {
        quint32 index = 0;
        qint32 advance = 0;
        bool simple = false;  ///< drawn without a layout
        qint32 estimate = -1; ///< the advance counted in a long line's piece not yet laid out, once asked
    };
    const Glyph& glyph(char16_t c);
    /// Fills the run buffers with \a line's glyphs from \a left to \a right (all of them when left >
    /// right) and gives its width, or -1 when the line needs a layout.
    qreal run(int line, qreal left, qreal right);

    /// The pieces of a line longer than wholeLength, in 64ths of a pixel as Qt's layout counts.
    struct Pieces {
        std::vector<int> starts;  ///< where each piece starts in the line, then the line's length
        std::vector<qint64> xs;   ///< where each piece starts, then the line's width
        std::vector<bool> exact;  ///< the width is the one its layout gives
        std::vector<bool> joined; ///< the piece goes on with a cluster longer than a piece
        /// The piece that holds the unit at \a inLine, the last one for the line's end.
        int pieceOf(int inLine) const;
        /// The piece where \a x falls, the first or the last one beyond either end.
        int pieceAt(qint64 x) const;
        qint64 width(int piece) const { return xs[std::size_t(piece) + 1] - xs[std::size_t(piece)]; }
        int count() const { return int(starts.size()) - 1; }
    };
    static bool isLong(QStringView line) { return line.size() > wholeLength; }
    Pieces& pieces(int line);
    /// Where the piece of \a line that starts at \a start should end; \a inCluster tells whether that is
    /// inside a cluster.
    int pieceEnd(QStringView line, int start, bool* inCluster) const;
    /// The width of \a text from \a x, from the advances and tab stops, and whether it is what the layout
    /// gives.
    qint64 measure(QStringView text, qint64 x, bool* exact);
    /// The advance counted for \a c in a piece not yet laid out, as for Glyph::estimate.
    qint32 estimate(QChar c) const;
    /// The advance counted for the character \a c beyond the first plane, as for Glyph::estimate.
    qint32 pairEstimate(char32_t c);
    /// \a piece of \a line laid out, its width in \a pieces corrected to the layout's.
    QTextLayout& pieceLayout(int line, int piece);
    /// Keeps \a width as long \a line's, for widestWidth.
    void setLongWidth(int line, qint64 width);
    /// Whether \a piece is drawn: of a cluster cut into many pieces, only the first few are, as the
    /// rest put the same marks on the same place.
    static bool drawn(const Pieces& pieces, int piece);
    void drawLong(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
                  const QTextCharFormat& selection, int caret, qreal left, qreal right);
    /// Draws a laid-out line or piece, keeping its selection and caret inside the line's slot.
    void drawLayout(QPainter& painter, QTextLayout& layout, QPointF origin,
                    const QList<QTextLayout::FormatRange>& selections, int caret, qreal left, qreal right);
    /// \a text laid out as one line on the view's baseline, its tab stops \a tabOffset to the left.
    QTextLayout* newLayout(const QString& text, qreal tabOffset);

    const MemoText* m_text = nullptr;
    QFont m_font;
    int m_lineHeight = 1;
    int m_advance = 1;
    qreal m_widestWidth = 0; ///< of the lines laid out whole
    /// The widths of the long lines measured, which laying their pieces out may make narrower too.
    QHash<int, qint64> m_longWidths;
    qint64 m_widestLong = 0;
    QHash<int, std::shared_ptr<QTextLayout>> m_layouts;
    QHash<int, std::shared_ptr<Pieces>> m_pieces;
    QHash<quint64, std::shared_ptr<QTextLayout>> m_pieceLayouts; ///< by line and piece
    QRawFont m_rawFont;
    qreal m_baseline = 0;
    /// The glyphs of the characters met so far, by the character's high byte, then its low one.
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> m_glyphs;
    QHash<char32_t, qint32> m_pairEstimates;
    std::vector<quint32> m_runGlyphs;
    std::vector<QPointF> m_runPositions;
};

} // namespace ui::components
