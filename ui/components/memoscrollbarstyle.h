// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QProxyStyle>

class QScrollBar;
class QStyleOptionSlider;

namespace ui::components {

/// Fusion for the text view's scroll bars, drawing Fusion's pixels for less. Qt's raster engine hands every
/// fill of 96 spans or more to its thread pool and waits for it, which costs more than the fill itself at a
/// scroll bar's size (a span is a row of a fill, or a single pixel of an outline in a colour with alpha):
/// so the bar is drawn into an image, its tall parts in bands of fewer rows, and the image onto the bar.
/// The groove, a gradient over the whole bar that doesn't change with the range or the value, is kept as
/// an image while the bar's size, state and palette stay the same.
class MemoScrollBarStyle final : public QProxyStyle {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemoScrollBarStyle)

public:
    /// Gives \a bar a style of its own that draws as the application's style does, owned by the bar. Left
    /// as it is unless the application's style is Fusion, without style sheets.
    static void install(QScrollBar* bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    explicit MemoScrollBarStyle(QStyle* base);

    /// Draws \a option's sub-controls onto the \a rows of \a image from \a from, which holds the bar's
    /// rectangle, \a band rows at a time, with \a like's pen, brush, font and hints.
    void draw(QImage& image, const QStyleOptionSlider& option, int from, int rows, int band,
              const QPainter& like, const QWidget* widget) const;
    /// The groove alone, or a null image when it doesn't cover the whole bar.
    QImage groove(const QStyleOptionSlider& option, const QPainter& like, const QWidget* widget) const;

    struct GrooveKey {
        QRect rect;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        Qt::Orientation orientation = Qt::Horizontal;
        QStyle::SubControls active;
        bool operator==(const GrooveKey&) const = default;
    };
    mutable bool m_grooveKnown = false;
    mutable GrooveKey m_grooveKey;
    mutable QImage m_groove;
};

} // namespace ui::components
