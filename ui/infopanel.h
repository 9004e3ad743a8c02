// SPDX-License-Identifier: MIT

#pragma once

#include "bevelpanel.h"

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QColor;
class QFont;
class QPushButton;
class QTimer;
class QUrl;

/// What the panels ask of the desktop, each behind a seam that tests replace.
namespace desktop {

/// The system's default message beep (under X the display's bell).
void beep();
/// Replaces the beep, so that a test can count it; an empty function restores the system beep.
void setBeep(std::function<void()> beep);

/// Asks the desktop to open \a url: the default browser for a web address, the mail program for mailto:.
/// Whether anything handled it is not examined.
void openUrl(const QUrl& url);
/// Replaces the desktop's open action; an empty function restores it.
void setUrlOpener(std::function<void(const QUrl&)> opener);

} // namespace desktop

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

/// The behaviour the three information panels share: a window without title bar or frame that takes
/// exactly the size of its black bevelled Panel1, placed once at its first showing; while it is shown the
/// main window is disabled and the banner blinks; closing it, by OK or any other request, gives control back.
///
/// It is a parentless dialog whose native window has the main window as transient parent: a child of the
/// main window would be disabled with it, and a plain tool window falls behind the main window when that is
/// clicked. Being a dialog also makes Enter press the focused button.
class InfoPanel : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoPanel)

public:
    /// The area a panel is centred on at its first showing.
    enum class Area { Desktop, PrimaryScreen };

    BevelPanel* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;

    QLabel* banner() const { return m_banner; }

    /// Each panel's own steps for being shown.
    virtual void FormShow() = 0;
    void Timer1Timer();
    void FormClose();
    void BitBtn1Click();

    /// Top-left corner of a window of \a size centred on \a area (of the given width and height, measured
    /// from the primary monitor's top-left corner at \a origin): rounded toward zero, never below 0.
    static QPoint centredPosition(QPoint origin, QSize area, QSize size);

protected:
    InfoPanel(const QString& title, QSize clientSize, Area area);

    // Pieces every panel has, at the panel's own places.
    QLabel* createImage(QPoint pos);
    QLabel* createBanner(QPoint pos);
    /// A button in the panels' button font, "Comic Sans MS" 21, black.
    QPushButton* createButton(QRect bounds, const QString& caption);
    /// The OK button, which closes the panel.
    QPushButton* createOkButton(QRect bounds, const QString& caption);

    /// The step every FormShow takes after the beep: the main window disabled, with its menu shortcuts.
    void disableMainWindow();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createFrame(const QString& title, QSize clientSize);
    void place();

    QLabel* m_banner = nullptr;
    QPointer<QWidget> m_focusBefore; // the control that had the keyboard focus when the panel was shown
    Area m_area;
    bool m_placed = false;
};

/// Labels as the panels draw them: plain text at the top left, on the panel's black.
namespace panel {

enum class Wrap { No, Yes };

/// Gives \a label the panels' look: \a caption as plain text at the top left, \a font in \a color.
void setUp(QLabel* label, const QString& caption, const QFont& font, const QColor& color,
           Wrap wrap = Wrap::No);

/// A label of a fixed size.
template <class Label = QLabel>
Label* label(QWidget* parent, QRect bounds, const QString& caption, const QFont& font, const QColor& color,
             Wrap wrap = Wrap::No)
{
    auto* l = new Label(parent);
    setUp(l, caption, font, color, wrap);
    l->setGeometry(bounds);
    return l;
}

/// A label that sizes itself to its caption.
template <class Label = QLabel>
Label* label(QWidget* parent, QPoint pos, const QString& caption, const QFont& font, const QColor& color)
{
    auto* l = new Label(parent);
    setUp(l, caption, font, color);
    l->move(pos);
    l->adjustSize();
    return l;
}

/// Gives \a widget the font colour \a color.
void setFontColor(QWidget* widget, const QColor& color);
QColor fontColor(const QWidget* widget);

} // namespace panel
