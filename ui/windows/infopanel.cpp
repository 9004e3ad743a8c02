// SPDX-License-Identifier: MIT

#include "infopanel.h"

#include "components/bevelpanel.h"
#include "components/fonts.h"
#include "dispatch/dispatch.h"
#include "mainwindowaccess.h"
#include "panellabels.h"
#include "shell/appicon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using namespace ui::components;

namespace ui::windows {

InfoPanel::InfoPanel(const QString& title, QSize clientSize, Area area, MainWindowAccess& main)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_main(main)
    , m_area(area)
{
    createFrame(title, clientSize);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1500);
    dispatch::connectHandler(Timer1, &QTimer::timeout, this, &InfoPanel::Timer1Timer);
    // A click on the disabled main window must not take the keyboard away from the panel, as the window
    // manager would let it: the focus goes back to the panel.
    dispatch::connectHandler(qApp, &QGuiApplication::focusWindowChanged, this, &InfoPanel::keepTheFocus);
}

void InfoPanel::createFrame(const QString& title, QSize clientSize)
{
    setWindowTitle(title);
    // Named, not left to the system's default family, which on a machine with only the fonts the program
    // needs may well be a Comic one.
    setFont(pixelFont(msSansSerif, 11));
    // A secondary window: closing the main window ends the program even while a panel is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(clientSize);
    Panel1 = new BevelPanel(this);
    Panel1->setGeometry(QRect(QPoint(0, 0), clientSize));
    Panel1->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Lowered, 4, 2);
    Panel1->setColor(black);
}

QLabel* InfoPanel::createImage(QPoint pos)
{
    auto* image = new QLabel(Panel1);
    image->setPixmap(shell::applicationPixmap());
    image->setAccessibleName(QStringLiteral("Icona di Varnok"));
    image->move(pos);
    image->adjustSize();
    return image;
}

QLabel* InfoPanel::createBanner(QPoint pos)
{
    m_banner = panelLabel(Panel1, QRect(pos, QSize(297, 33)), QStringLiteral("VNK ~ Varnok"),
                          pixelFont(comicSansMs, 24, Italic), white);
    return m_banner;
}

QPushButton* InfoPanel::createButton(QRect bounds, const QString& caption)
{
    auto* button = new QPushButton(caption, Panel1);
    button->setGeometry(bounds);
    button->setFont(pixelFont(comicSansMs, 21));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, black);
    button->setPalette(palette);
    return button;
}

QPushButton* InfoPanel::createOkButton(QRect bounds, const QString& caption)
{
    QPushButton* button = createButton(bounds, caption);
    dispatch::connectHandler(button, &QPushButton::clicked, this, &InfoPanel::BitBtn1Click);
    return button;
}

void InfoPanel::disableMainWindow()
{
    m_focusBefore = QApplication::focusWidget();
    m_main.setWindowEnabled(false);
}

void InfoPanel::keepTheFocus()
{
    const QWindow* focused = QGuiApplication::focusWindow();
    if (isVisible() && focused && focused == m_main.nativeWindow())
        activateWindow();
}

void InfoPanel::Timer1Timer()
{
    setFontColor(m_banner, fontColor(m_banner) == white ? black : white);
}

void InfoPanel::FormClose()
{
    m_main.setWindowEnabled(true);
    Timer1->stop();
}

void InfoPanel::BitBtn1Click()
{
    // close(), not accept(): only a close request runs FormClose.
    close();
}

QPoint InfoPanel::centredPosition(QPoint origin, QSize area, QSize size)
{
    return origin + QPoint(std::max(0, (area.width() - size.width()) / 2),
                           std::max(0, (area.height() - size.height()) / 2));
}

void InfoPanel::place()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize area = m_area == Area::Desktop ? primary->virtualSize() : primary->size();
    move(centredPosition(primary->geometry().topLeft(), area, size()));
}

void InfoPanel::showEvent(QShowEvent* event)
{
    dispatch::guarded([&] {
        // Placed once; moving also keeps QDialog from centring the panel again at later showings.
        if (!m_placed) {
            place();
            m_placed = true;
        }
        QDialog::showEvent(event);
        // The window manager keeps a transient window above its parent, and the parent's being disabled does
        // not reach it.
        if (QWindow* main = m_main.nativeWindow())
            windowHandle()->setTransientParent(main);
        dispatch::guarded([&] { FormShow(); });
    });
}

void InfoPanel::hideEvent(QHideEvent* event)
{
    dispatch::guarded([&] {
        QDialog::hideEvent(event);
        // Disabling the main window took the focus from its control, and enabling it again gives the window,
        // at most, back: the control that had the focus gets it back, as desktop toolkits do for a window
        // enabled again. Only now, with the panel hidden, since the panel takes back a main window activated
        // before.
        QWidget* const focused = m_focusBefore;
        m_focusBefore = nullptr;
        if (focused && focused->isVisible() && focused->isEnabled()) {
            focused->window()->activateWindow();
            focused->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
}

void InfoPanel::closeEvent(QCloseEvent* event)
{
    if (isVisible())
        dispatch::guarded([&] { FormClose(); });
    event->accept();
}

void InfoPanel::keyPressEvent(QKeyEvent* event)
{
    dispatch::guarded([&] {
        // Esc does nothing: QDialog would reject(), which hides the panel without FormClose. Enter reaches
        // here only when no button has the focus (a focused button takes it itself), and then it presses
        // nothing: QDialog would press the button it made the default on showing.
        if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return;
        // While a button has the focus, the access-key letter alone presses its button, as with Alt.
        if (event->modifiers() == Qt::NoModifier && qobject_cast<QAbstractButton*>(focusWidget())) {
            const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
            for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled() &&
                    QKeySequence::mnemonic(button->text()) == withAlt) {
                    button->animateClick();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(event);
    });
}

} // namespace ui::windows
