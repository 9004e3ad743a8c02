// SPDX-License-Identifier: MIT

#include "bevelpanel.h"

#include "dispatch/dispatch.h"

#include <QAccessible>
#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace ui::components {

namespace {

// Draws one bevel of width 1: light on the top and left edges for a raised one, dark for a lowered one. The
// edges are filled strips, not lines, so that at any scale they cover whole pixels inside the rectangle.
void drawBevel(QPainter& p, QRect r, BevelPanel::Bevel bevel, const QPalette& palette)
{
    if (bevel == BevelPanel::Bevel::None)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == BevelPanel::Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == BevelPanel::Bevel::Raised ? dark : light;
    p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

} // namespace

BevelPanel::BevelPanel(QWidget* parent)
    : QFrame(parent)
    , m_color(palette().color(QPalette::Button))
{
    setAutoFillBackground(false);
}

void BevelPanel::setBevels(Bevel outer, Bevel inner, int bevelWidth, int borderWidth)
{
    m_outer = outer;
    m_inner = inner;
    m_bevelWidth = bevelWidth;
    m_borderWidth = borderWidth;
    update();
}

int BevelPanel::frameInset() const
{
    return (m_outer != Bevel::None ? m_bevelWidth : 0) + m_borderWidth +
           (m_inner != Bevel::None ? m_bevelWidth : 0);
}

void BevelPanel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    // A screen reader reads the title panel as its caption.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void BevelPanel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    dispatch::guardedPaint(*this, [&] {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        QRect r = rect();
        for (int i = 0; i < m_bevelWidth && m_outer != Bevel::None; ++i, r.adjust(1, 1, -1, -1))
            drawBevel(p, r, m_outer, palette());
        r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
        for (int i = 0; i < m_bevelWidth && m_inner != Bevel::None; ++i, r.adjust(1, 1, -1, -1))
            drawBevel(p, r, m_inner, palette());
        if (m_caption.isEmpty())
            return;
        // One text line high, centred vertically; centred horizontally, so a wide caption is cut on both
        // sides.
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const int lineHeight = fontMetrics().height();
        const QRect band(r.left(), r.top() + (r.height() - lineHeight) / 2, r.width(), lineHeight);
        p.setClipRect(r);
        // A title holds at most 4,095 characters; a longer caption is drawn from that many, since laying out
        // a line of a megabyte to centre it would take longer than a frame.
        const QString shown = m_caption.left(4095);
        constexpr int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs;
        if (!shown.contains(QLatin1Char('\t'))) {
            style()->drawItemText(&p, band, Qt::AlignHCenter | flags, palette(), true, shown,
                                  QPalette::WindowText);
            return;
        }
        // Qt expands tabs only in text drawn from the left, and draws them as spaces otherwise: the caption
        // is drawn from the left of a band as wide as its tabs make it, and that band is centred.
        const int width = fontMetrics().boundingRect(QRect(), Qt::AlignLeft | flags, shown).width();
        const QRect centred(band.left() + (band.width() - width) / 2, band.top(), width, band.height());
        style()->drawItemText(&p, centred, Qt::AlignLeft | flags, palette(), true, shown,
                              QPalette::WindowText);
    });
}

} // namespace ui::components
