// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

namespace ui::components {

/// A panel with an outer bevel, a border in its own colour and an inner bevel, and an optional caption
/// drawn centred, with "&" as an access-key marker ("&&" draws one ampersand).
class BevelPanel final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BevelPanel)

public:
    enum class Bevel { None, Raised, Lowered };

    explicit BevelPanel(QWidget* parent = nullptr);

    void setBevels(Bevel outer, Bevel inner, int bevelWidth = 1, int borderWidth = 0);
    /// Width taken by the bevels and border on each side: where the panel's children start.
    int frameInset() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    /// Fill colour; the panel's own colour, used for the border between the bevels too.
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_color;
    Bevel m_outer = Bevel::Raised;
    Bevel m_inner = Bevel::Lowered;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
};

} // namespace ui::components
