// SPDX-License-Identifier: MIT

#pragma once

#include "memotext.h"

#include <QFont>
#include <QHash>
#include <QTextLayout>

#include <memory>

class QPainter;

/// The laid-out lines of the text view: only the lines asked for are shaped, each on its own, and the
/// last few hundred are kept. A line is laid out from its first MemoText::drawnLength units; U+2028 and
/// U+2029, which Qt's layout would break at, are drawn as blanks.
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
    /// The x of \a position in its \a line; a position past the drawn part gives the drawn part's end.
    qreal xOf(int line, int position);
    /// The position in \a line nearest to \a x.
    int positionAt(int line, qreal x);

    /// Draws \a line with its top left at \a origin, the part from \a selectionStart to \a selectionEnd
    /// (text positions) in the selection colours, and the caret at \a caret when it is not -1.
    void draw(QPainter& painter, int line, QPointF origin, int selectionStart, int selectionEnd,
              const QTextCharFormat& selection, int caret);

    /// Forgets every layout, for a new text or font.
    void clear();

private:
    const MemoText* m_text = nullptr;
    QFont m_font;
    int m_lineHeight = 1;
    int m_advance = 1;
    qreal m_widestWidth = 0;
    QHash<int, std::shared_ptr<QTextLayout>> m_layouts;
};
