// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <array>
#include <memory>

class QPainter;

namespace ui::components {

/// The text view's font as its lines are set in it: the glyphs and advances of the characters met, and
/// lines or parts of lines laid out and drawn on the one baseline of a line in the font, whatever fonts
/// their characters take. U+2028 and U+2029, which Qt's layout would break at, are set as blanks.
class MemoFont {
public:
    /// A character's glyph in the font and its advance in 64ths of a pixel, as Qt's layout sets them.
    struct Glyph {
        quint32 index = 0;
        qint32 advance = 0;
        bool simple = false;  ///< drawn without a layout
        qint32 estimate = -1; ///< the advance counted in a long line's piece not yet laid out, once asked
    };
    using Page = std::array<Glyph, 256>;

    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }
    int lineHeight() const { return m_lineHeight; }
    /// The advance of a blank, in whole pixels, as tab stops count it.
    int advance() const { return m_advance; }
    /// The font that runs of glyphs are drawn from: not valid when every line must be laid out.
    const QRawFont& rawFont() const { return m_rawFont; }
    /// The y of the baseline in a line's slot.
    qreal baseline() const { return m_baseline; }

    /// The glyphs of the characters whose high byte is \a high.
    Page& page(int high)
    {
        auto& page = m_glyphs[std::size_t(high)];
        if (!page)
            fill(high);
        return *page;
    }
    /// The glyph of \a c, asked of the font with the rest of its page the first time.
    Glyph& glyph(char16_t c) { return page(c >> 8)[c & 0xff]; }

    /// \a part of a line as it is laid out: the separators Qt's layout would break at set as blanks.
    static QString laidOut(QStringView part);
    /// Whether Qt's layout sets \a c as one glyph of its own, by its advance, after the one before it and
    /// in the font asked for: a printable character of the common or Latin script, no mark, no tab,
    /// nothing that runs right to left or embeds a direction, and not the object replacement character,
    /// which the layout takes for an object.
    static bool setAlone(QChar c);

    /// \a text laid out as one line on the view's baseline, with the line's tab stops or \a tabs.
    QTextLayout* newLayout(const QString& text, const QList<QTextOption::Tab>& tabs = {}) const;
    /// Draws a laid-out line or piece, keeping its selection and caret inside the line's slot. Only what
    /// falls between \a left and \a right, in the painter's x, needs to be drawn.
    void draw(QPainter& painter, QTextLayout& layout, QPointF origin,
              const QList<QTextLayout::FormatRange>& selections, int caret, qreal left, qreal right) const;

private:
    void fill(int high);

    QFont m_font;
    int m_lineHeight = 1;
    int m_advance = 1;
    QRawFont m_rawFont;
    qreal m_baseline = 0;
    /// The glyphs of the characters met so far, by the character's high byte, then its low one.
    std::array<std::unique_ptr<Page>, 256> m_glyphs;
};

} // namespace ui::components
