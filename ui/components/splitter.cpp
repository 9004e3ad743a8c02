// SPDX-License-Identifier: MIT

#include "splitter.h"

#include "dispatch/dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ui::components {

/// The line that shows where a drag would put the control's edge: the container's picture, taken when the
/// drag starts, inverted through a black-and-white checkerboard, so every other pixel shows in its opposite
/// colour, as an inverting pattern brush draws it on the screen. The pattern is one of screen pixels, so on
/// a scaled screen the picture and the checkerboard are taken in device pixels.
class DragLine final : public QWidget {
public:
    explicit DragLine(QWidget* container)
        : QWidget(container)
        , m_picture(container->grab().toImage().convertToFormat(QImage::Format_RGB32))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void moveTo(int x, int width)
    {
        setGeometry(x, 0, width, parentWidget()->height());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        dispatch::guardedPaint(*this, [&] {
            const qreal ratio = m_picture.devicePixelRatio();
            const QPoint origin = (QPointF(pos()) * ratio).toPoint();
            QImage strip((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
            for (int y = 0; y < strip.height(); ++y) {
                for (int x = 0; x < strip.width(); ++x) {
                    const QPoint at = origin + QPoint(x, y);
                    QRgb pixel = m_picture.valid(at) ? m_picture.pixel(at) : qRgb(0, 0, 0);
                    // The checkerboard's white squares invert; its black ones leave the pixel as it is.
                    if (((at.x() + at.y()) & 1) == 0)
                        pixel = ~pixel | 0xFF000000u;
                    strip.setPixel(x, y, pixel);
                }
            }
            strip.setDevicePixelRatio(ratio);
            QPainter(this).drawImage(0, 0, strip);
        });
    }

private:
    QImage m_picture;
};

Splitter::Splitter(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::SizeHorCursor);
}

Splitter::~Splitter() = default;

void Splitter::setControl(QWidget* control)
{
    m_control = control;
}

int Splitter::maxSize() const
{
    return parentWidget() ? parentWidget()->width() - minSize - width() : minSize;
}

void Splitter::mousePressEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (event->button() != Qt::LeftButton || !m_control || m_dragging)
            return;
        m_dragging = true;
        m_downX = event->position().toPoint().x();
        m_startWidth = m_control->width();
        // Esc cancels wherever the keyboard focus is, so the splitter watches every key while it drags.
        qApp->installEventFilter(this);
        m_line = new DragLine(parentWidget());
        updateSize(m_downX, false);
    });
}

void Splitter::mouseMoveEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (m_dragging)
            updateSize(event->position().toPoint().x(), true);
    });
}

void Splitter::mouseReleaseEvent(QMouseEvent* event)
{
    dispatch::guarded([&] {
        if (m_dragging && event->button() == Qt::LeftButton)
            stopDragging(true);
    });
}

bool Splitter::eventFilter(QObject* watched, QEvent* event)
{
    bool cancelled = false;
    dispatch::guarded([&] {
        if (m_dragging && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopDragging(false);
            cancelled = true;
        }
    });
    return cancelled || QWidget::eventFilter(watched, event);
}

void Splitter::updateSize(int mouseX, bool moved)
{
    const int wanted = m_startWidth + (mouseX - m_downX);
    const int clamped = std::clamp(wanted, minSize, std::max(minSize, maxSize()));
    // Only a real drag snaps the control shut; a click keeps it at least minSize wide, which reopens it.
    m_newSize = moved && clamped <= minSize ? 0 : clamped;
    m_line->moveTo(m_control->x() + clamped, width());
}

void Splitter::stopDragging(bool apply)
{
    m_dragging = false;
    qApp->removeEventFilter(this);
    delete m_line;
    m_line = nullptr;
    if (!apply || m_newSize == m_control->width())
        return;
    m_control->resize(m_newSize, m_control->height());
    if (QLayout* layout = parentWidget()->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

} // namespace ui::components
