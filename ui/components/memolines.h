// SPDX-License-Identifier: MIT

#pragma once

#include "memotext.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <memory>
#include <vector>

class QPainter;

namespace ui::components {

/// The laid-out lines of the text view: only the lines asked for are shaped, each on its own, and the
/// last few hundred are kept. A line is laid out from its first MemoText::drawnLength units; U+2028 and
/// U+2029, which Qt's layout would break at, are drawn as blanks.
///
/// A line of nothing but characters that the font has and that Qt's layout would set one after the other,
/// each by its own advance (Latin and common characters, no tab, mark or right-to-left letter), is drawn and
/// measured without a layout, as a run of glyphs at the positions the layout would give them.
class MemoLines {
public:
    /// Where the text starts inside the view, on both axes, as in Qt's text views.
    static constexpr int margin = 4;

    void setText(const MemoText* text);
    void setFont(const QFont& font);

    int lineHeight() const { return m_lineHeight; }
    /// The width of the widest line laid out: at first the line of most columns, then every line drawn.
    qreal widestWidth() const { return m_widestWidth; }

    /// \a line laid out, its one text line at y 0.
    QTextLayout& layout(int line);
    /// The width of \a line, as its layout's natural text width.
    qreal width(int line);
    /// The x of \a position in its \a line; a position past the drawn part gives the drawn part's end.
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
        bool simple = false; ///< drawn without a layout
    };
    const Glyph& glyph(char16_t c);
    /// Fills the run buffers with \a line's glyphs from \a left to \a right (all of them when left >
    /// right) and gives its width, or -1 when the line needs a layout.
    qreal run(int line, qreal left, qreal right);

    const MemoText* m_text = nullptr;
    QFont m_font;
    int m_lineHeight = 1;
    int m_advance = 1;
    qreal m_widestWidth = 0;
    QHash<int, std::shared_ptr<QTextLayout>> m_layouts;
    QRawFont m_rawFont;
    qreal m_baseline = 0;
    /// The glyphs of the characters met so far, by the character's high byte, then its low one.
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> m_glyphs;
    std::vector<quint32> m_runGlyphs;
    std::vector<QPointF> m_runPositions;
};

} // namespace ui::components
