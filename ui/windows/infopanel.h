// SPDX-License-Identifier: MIT

#pragma once

#include "components/bevelpanel.h"

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QPushButton;
class QTimer;

namespace ui::test {
struct Access;
}

/// The behaviour the three information panels share: a window without title bar or frame that takes
/// exactly the size of its black bevelled Panel1, placed once at its first showing; while it is shown the
/// main window is disabled and the banner blinks; closing it, by OK or any other request, gives control back.
///
namespace ui::windows {

class MainWindowAccess;

/// It is a parentless dialog whose native window has the main window as transient parent: a child of the
/// main window would be disabled with it, and a plain tool window falls behind the main window when that is
/// clicked. Being a dialog also makes Enter press the focused button.
class InfoPanel : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoPanel)

public:
    /// The area a panel is centred on at its first showing.
    enum class Area { Desktop, PrimaryScreen };

    /// Top-left corner of a window of \a size centred on \a area (of the given width and height, measured
    /// from the primary monitor's top-left corner at \a origin): rounded toward zero, never below 0.
    static QPoint centredPosition(QPoint origin, QSize area, QSize size);

protected:
    /// A panel over \a main, which it disables while it is shown.
    InfoPanel(const QString& title, QSize clientSize, Area area, MainWindowAccess& main);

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

    components::BevelPanel* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    friend struct ui::test::Access;

    /// Each panel's own steps for being shown.
    virtual void FormShow() = 0;
    void Timer1Timer();
    void FormClose();
    void BitBtn1Click();
    /// Takes the keyboard back from the disabled main window while the panel is shown.
    void keepTheFocus();

    void createFrame(const QString& title, QSize clientSize);
    void place();

    MainWindowAccess& m_main;
    QLabel* m_banner = nullptr;
    QPointer<QWidget> m_focusBefore; // the control that had the keyboard focus when the panel was shown
    Area m_area;
    bool m_placed = false;
};

} // namespace ui::windows
