// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace ui::components {

class DragLine;

/// A splitter at the right edge of the control docked to its left: dragging it with the left button shows
/// the new edge as an inverted checkerboard line, and the control takes its new width when the button is
/// released; Esc during a drag cancels it. The width stays between minSize and the container's width less
/// minSize and the splitter; a drag that ends at minSize or less closes the control, and a click without
/// moving opens a closed control again at minSize.
class Splitter final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Splitter)

public:
    static constexpr int minSize = 30;

    explicit Splitter(QWidget* parent = nullptr);
    ~Splitter() override;

    /// The control whose width the splitter changes; it shares the splitter's parent, the container.
    void setControl(QWidget* control);
    QWidget* control() const { return m_control; }

    /// Largest width the control may take.
    int maxSize() const;
    bool isDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSize(int mouseX, bool moved);
    void stopDragging(bool apply);

    QPointer<QWidget> m_control;
    DragLine* m_line = nullptr;
    bool m_dragging = false;
    int m_downX = 0;
    int m_startWidth = 0;
    int m_newSize = 0;
};

} // namespace ui::components
