// SPDX-License-Identifier: MIT

#pragma once

#include "memofont.h"
#include "memopieces.h"
#include "memotext.h"

#include <QFont>
#include <QHash>
#include <QTextLayout>

#include <algorithm>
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
/// A line longer than wholeLength units is left to MemoPieces, which cuts it into pieces and lays out only
/// those in sight.
class MemoLines {
public:
    /// Where the text starts inside the view, on both axes, as in Qt's text views.
    static constexpr int margin = 4;
    /// The longest line laid out whole.
    static constexpr int wholeLength = 4096;

    void setText(const MemoText* text);
    void setFont(const QFont& font);

    int lineHeight() const { return m_font.lineHeight(); }
    /// The width of the widest line laid out: at first the line of most columns, then every line drawn.
    qreal widestWidth() const { return std::max(m_widestWidth, m_longLines.widestWidth()); }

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
    static bool isLong(QStringView line) { return line.size() > wholeLength; }
    /// Fills the run buffers with \a line's glyphs from \a left to \a right (all of them when left >
    /// right) and gives its width, or -1 when the line needs a layout.
    qreal run(int line, qreal left, qreal right);

    const MemoText* m_text = nullptr;
    MemoFont m_font;
    qreal m_widestWidth = 0; ///< of the lines laid out whole
    QHash<int, std::shared_ptr<QTextLayout>> m_layouts;
    MemoPieces m_longLines{m_font};
    std::vector<quint32> m_runGlyphs;
    std::vector<QPointF> m_runPositions;
};

} // namespace ui::components
