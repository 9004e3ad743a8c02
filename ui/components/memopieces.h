// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QStringView>
#include <QTextLayout>
#include <QtGlobal>

#include <memory>
#include <vector>

class QPainter;
class QTextCharFormat;

namespace ui::components {

class MemoFont;
class MemoText;

/// The text view's lines longer than MemoLines::wholeLength, each cut into pieces of about pieceLength, at
/// a blank or between two grapheme clusters, each laid out on its own at the x where the pieces before it
/// end: only the pieces in sight are laid out. A line's width is measured from the glyphs' advances and the
/// tab stops; a piece that needs shaping is counted by its characters' own advances until it is laid out,
/// which puts it, and the pieces after it, at their true places.
class MemoPieces {
public:
    /// About how long a piece is.
    static constexpr int pieceLength = 1024;

    /// The pieces are set in \a font, which outlives them.
    explicit MemoPieces(MemoFont& font)
        : m_font(font)
    {
    }
    Q_DISABLE_COPY_MOVE(MemoPieces)

    /// Takes the lines from \a text, forgetting those of the text before.
    void setText(const MemoText* text)
    {
        m_text = text;
        clear();
    }

    /// The width of the widest long line measured.
    qreal widestWidth() const { return qreal(m_widestLong) / 64; }
    /// The width of the long \a line, measured or laid out.
    qreal width(int line);
    /// The x of the unit at \a inLine in the long \a line, at most its length.
    qreal xOf(int line, int inLine);
    /// The unit in the long \a line nearest to \a x.
    int positionAt(int line, qreal x);
    /// Draws the long \a line as MemoLines::draw does: only its pieces in sight, laid out first.
    void draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
              const QTextCharFormat& selection, int caret, qreal left, qreal right);

    /// Forgets every line's pieces and widths, for a new text or font.
    void clear();
    /// Forgets the advances counted for characters beyond the first plane, for a new font.
    void clearEstimates() { m_pairEstimates.clear(); }

private:
    /// The pieces of a line, in 64ths of a pixel as Qt's layout counts.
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
    Pieces& pieces(int line);
    /// Where the piece of \a line that starts at \a start should end; \a inCluster tells whether that is
    /// inside a cluster.
    static int pieceEnd(QStringView line, int start, bool* inCluster);
    /// The width of \a text from \a x, from the advances and tab stops, and whether it is what the layout
    /// gives.
    qint64 measure(QStringView text, qint64 x, bool* exact);
    /// The advance counted for \a c in a piece not yet laid out, as for MemoFont::Glyph::estimate.
    qint32 estimate(QChar c) const;
    /// The advance counted for the character \a c beyond the first plane, as for estimate.
    qint32 pairEstimate(char32_t c);
    /// \a piece of \a line laid out, its width in its pieces corrected to the layout's.
    QTextLayout& pieceLayout(int line, int piece);
    /// Keeps \a width as long \a line's, for widestWidth.
    void setLongWidth(int line, qint64 width);
    /// Whether \a piece is drawn: of a cluster cut into many pieces, only the first few are, as the
    /// rest put the same marks on the same place.
    static bool drawn(const Pieces& pieces, int piece);

    MemoFont& m_font;
    const MemoText* m_text = nullptr;
    /// The widths of the long lines measured, which laying their pieces out may make narrower too.
    QHash<int, qint64> m_longWidths;
    qint64 m_widestLong = 0;
    QHash<int, std::shared_ptr<Pieces>> m_pieces;
    QHash<quint64, std::shared_ptr<QTextLayout>> m_pieceLayouts; ///< by line and piece
    QHash<char32_t, qint32> m_pairEstimates;
};

} // namespace ui::components
