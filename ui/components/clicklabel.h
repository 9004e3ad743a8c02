// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

namespace ui::components {

/// A label that reports a click of the left button released over it, for the panels' links.
class ClickLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClickLabel)

public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace ui::components
