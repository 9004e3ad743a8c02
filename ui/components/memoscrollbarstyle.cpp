// SPDX-License-Identifier: MIT

#include "memoscrollbarstyle.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <cmath>
#include <memory>

namespace ui::components {

namespace {

/// Qt's raster engine hands a fill of 96 spans or more to its thread pool and waits for it, which costs more
/// than the fill itself at a scroll bar's size. An outline in a colour with alpha takes two spans a row and
/// one a pixel along the bar's width, so no more than this many rows are drawn at a time.
constexpr int rowsPerBand = 30;

/// Whether every pixel of \a image is opaque, so that drawing it covers what is under it as the bar does.
bool opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

/// Whether \a painter draws straight onto the device, but for a shift by whole pixels: then the bar drawn
/// into an image and the image drawn give the pixels that drawing the bar gives.
bool plain(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy()) && painter.opacity() == 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

} // namespace

MemoScrollBarStyle::MemoScrollBarStyle(QStyle* base)
    : QProxyStyle(base)
{
}

void MemoScrollBarStyle::install(QScrollBar* bar)
{
    // Fusion draws the groove first, over the whole bar, from nothing but the bar's size, state and
    // palette, then each other part on it; other styles are left to draw as they do.
    QStyle* application = QApplication::style();
    if (!application || application->name().compare(u"fusion", Qt::CaseInsensitive) != 0 ||
        !qApp->styleSheet().isEmpty())
        return;
    std::unique_ptr<QStyle> base(QStyleFactory::create(application->name()));
    if (!base || base->metaObject() != application->metaObject())
        return;
    auto* style = new MemoScrollBarStyle(base.release());
    style->setParent(bar);
    bar->setStyle(style);
}

void MemoScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    QImage image;
    if (control == CC_ScrollBar && bar && !bar->rect.isEmpty() && (bar->subControls & SC_ScrollBarGroove) &&
        plain(*painter))
        image = groove(*bar, *painter, widget);
    if (image.isNull()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The parts in Fusion's order, each on what was drawn before it: the slider, which may be as long as
    // the bar, in bands over its own rows (its outline is drawn a pixel outside its rectangle), then the
    // arrow buttons, small enough to be drawn at once.
    QStyleOptionSlider part = *bar;
    part.subControls = bar->subControls & SC_ScrollBarSlider;
    if (part.subControls) {
        const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget)
                                 .adjusted(-2, -2, 2, 2)
                                 .translated(-bar->rect.topLeft());
        const int top = std::max(0, slider.top());
        draw(image, part, top, std::min(image.height(), slider.bottom() + 1) - top, rowsPerBand, *painter,
             widget);
    }
    part.subControls = bar->subControls & ~(SC_ScrollBarGroove | SC_ScrollBarSlider);
    if (part.subControls)
        draw(image, part, 0, image.height(), image.height(), *painter, widget);
    // Copied in bands too, each few enough rows for the raster engine to copy on this thread.
    for (int top = 0; top < image.height(); top += 3 * rowsPerBand) {
        const int rows = std::min(3 * rowsPerBand, image.height() - top);
        painter->drawImage(QPoint(bar->rect.left(), bar->rect.top() + top), image,
                           QRect(0, top, image.width(), rows));
    }
}

void MemoScrollBarStyle::draw(QImage& image, const QStyleOptionSlider& option, int from, int rows, int band,
                              const QPainter& like, const QWidget* widget) const
{
    // Each band is a view of some rows of the image, so nothing drawn for it reaches the others, whatever
    // clip the style sets.
    for (int top = from; top < from + rows; top += band) {
        QImage view(image.scanLine(top), image.width(), std::min(band, from + rows - top),
                    image.bytesPerLine(), image.format());
        QPainter painter(&view);
        painter.setRenderHints(like.renderHints());
        painter.setFont(like.font());
        painter.setPen(like.pen());
        painter.setBrush(like.brush());
        painter.setLayoutDirection(like.layoutDirection());
        painter.translate(-option.rect.left(), -option.rect.top() - top);
        painter.setBrushOrigin(like.brushOrigin());
        QProxyStyle::drawComplexControl(CC_ScrollBar, &option, &painter, widget);
    }
}

QImage MemoScrollBarStyle::groove(const QStyleOptionSlider& option, const QPainter& like,
                                  const QWidget* widget) const
{
    const GrooveKey key{option.rect,        option.state,
                        option.direction,   option.palette.cacheKey(),
                        option.orientation, option.activeSubControls};
    if (m_grooveKnown && key == m_grooveKey)
        return m_groove;
    m_grooveKnown = true;
    m_grooveKey = key;
    QStyleOptionSlider alone = option;
    alone.subControls = SC_ScrollBarGroove;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    draw(image, alone, 0, image.height(), rowsPerBand, like, widget);
    m_groove = opaque(image) ? image.convertToFormat(QImage::Format_RGB32) : QImage();
    return m_groove;
}

} // namespace ui::components
