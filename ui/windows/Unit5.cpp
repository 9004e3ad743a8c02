// SPDX-License-Identifier: MIT

#include "Unit5.h"

#include "components/fonts.h"
#include "components/resultlist.h"
#include "dispatch/dispatch.h"
#include "mainwindowaccess.h"
#include "shell/application.h"
#include "shell/busycursor.h"
#include "tiprow.h"
#include "tips/search.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>

using namespace ui::components;

namespace ui::windows {

namespace {

// The design's dialog frame, 4 pixels on each side, and the extra inner border around the controls.
constexpr int designFrame = 4;
constexpr int innerBorder = 10;
constexpr QSize controlArea(465, 134);

QMargins frameMarginsOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

TTrovaForm::TTrovaForm(MainWindowAccess& main)
    : m_main(main)
{
    createFrame();
    createComponents();
    createTabOrder();
    createConnections();
}

TTrovaForm::~TTrovaForm() = default;

void TTrovaForm::createFrame()
{
    setWindowTitle(QStringLiteral("VNK - Trova Tip"));
    // A fixed dialog frame with a close box only, above every other window and never modal.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    // A window without an icon of its own would show the program's; a blank one shows none.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    setFont(pixelFont(msSansSerif, 11));
    setOuterWidth(collapsedWidth);

    m_client = new QWidget(this);
    m_client->setGeometry(QRect(QPoint(innerBorder, innerBorder), controlArea));
}

void TTrovaForm::createComponents()
{
    const QFont comic11 = pixelFont(comicSansMs, 11);
    const QFont comic16 = pixelFont(comicSansMs, 16);

    ui.Edit1 = new QLineEdit(m_client);
    ui.Edit1->setGeometry(104, 0, 201, 23);
    ui.Edit1->setFont(comic11);
    ui.Edit1->setMaxLength(std::numeric_limits<int>::max());

    ui.Label1 = new QLabel(m_client);
    ui.Label1->setGeometry(0, 4, 100, 15);
    ui.Label1->setFont(comic11);
    ui.Label1->setTextFormat(Qt::PlainText);
    ui.Label1->setText(QStringLiteral("&Stringa da cercare:"));
    ui.Label1->setBuddy(ui.Edit1);

    ui.GroupBox1 = new QGroupBox(QStringLiteral(" Ricerca in "), m_client);
    ui.GroupBox1->setGeometry(0, 53, 137, 81);
    ui.GroupBox1->setFont(comic11);

    ui.RadioButton1 = new QRadioButton(QStringLiteral("&Titolo dei Tips"), ui.GroupBox1);
    ui.RadioButton1->setGeometry(20, 24, 97, 17);
    ui.RadioButton1->setFont(comic11);
    ui.RadioButton1->setChecked(true);

    ui.RadioButton2 = new QRadioButton(QStringLiteral("&Corpo dei Tips"), ui.GroupBox1);
    ui.RadioButton2->setGeometry(20, 48, 97, 17);
    ui.RadioButton2->setFont(comic11);

    const auto greenButton = [&](const QString& caption, const QRect& bounds) {
        auto* button = new QPushButton(caption, m_client);
        button->setGeometry(bounds);
        button->setFont(comic16);
        // Green while enabled; a disabled button keeps the greyed text that shows it.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, green);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, green);
        button->setPalette(palette);
        return button;
    };
    ui.BitBtn1 = greenButton(QStringLiteral("Tr&ova"), {184, 59, 121, 33});
    ui.BitBtn1->setDefault(true);
    ui.BitBtn2 = greenButton(QStringLiteral("&Annulla"), {184, 101, 121, 33});

    ui.Label2 = new QLabel(m_client);
    ui.Label2->setGeometry(344, 0, 83, 15);
    ui.Label2->setFont(comic11);
    ui.Label2->setTextFormat(Qt::PlainText);
    ui.Label2->setText(QStringLiteral("Corrispondenze:"));

    ui.Edit2 = new QLineEdit(m_client);
    ui.Edit2->setGeometry(432, 0, 33, 17);
    ui.Edit2->setFont(comic11);
    ui.Edit2->setReadOnly(true);
    ui.Edit2->setFrame(false);
    QPalette buttonFace = ui.Edit2->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    ui.Edit2->setPalette(buttonFace);
    ui.Edit2->setText(QStringLiteral("[N°]"));
    ui.Edit2->setAccessibleName(QStringLiteral("Corrispondenze"));

    ui.FindBox = new ResultList(m_client);
    ui.FindBox->setGeometry(344, 24, 121, 105);
    ui.FindBox->setAccessibleName(QStringLiteral("Risultati"));
}

void TTrovaForm::createTabOrder()
{
    // Edit1, GroupBox1 (its radio buttons), BitBtn1, BitBtn2, FindBox, Edit2.
    setTabOrder(ui.Edit1, ui.RadioButton1);
    setTabOrder(ui.RadioButton1, ui.RadioButton2);
    setTabOrder(ui.RadioButton2, ui.BitBtn1);
    setTabOrder(ui.BitBtn1, ui.BitBtn2);
    setTabOrder(ui.BitBtn2, ui.FindBox);
    setTabOrder(ui.FindBox, ui.Edit2);
    // The first in the tab order has the focus when the dialog is first shown.
    ui.Edit1->setFocus();
}

void TTrovaForm::createConnections()
{
    dispatch::connectHandler(ui.BitBtn1, &QPushButton::clicked, this, &TTrovaForm::BitBtn1Click);
    dispatch::connectHandler(ui.BitBtn2, &QPushButton::clicked, this, &TTrovaForm::BitBtn2Click);
    dispatch::connectHandler(ui.FindBox, &ResultList::userSelected, this, &TTrovaForm::FindBoxClick);
    ui.Edit1->installEventFilter(this);
    ui.Edit2->installEventFilter(this);
}

void TTrovaForm::setOuterWidth(int outerWidth)
{
    // The window manager draws its own frame around the client area, so the design's frame is taken off
    // and the client keeps the design's columns: collapsed, the controls up to x = 305 and the border.
    setFixedSize(outerWidth - 2 * designFrame, controlArea.height() + 2 * innerBorder);
}

void TTrovaForm::FormShow()
{
    setOuterWidth(collapsedWidth);
    ui.FindBox->clear();
    ui.Edit2->clear();
}

void TTrovaForm::BitBtn1Click()
{
    ui.FindBox->clear();
    ui.Edit2->clear();
    // Disabled until the search has run to its end. A failed search stops this handler where it failed, as
    // every handler stops, so "&Annulla" stays disabled, with the count empty and the entries found so far
    // listed: the dialog shows that the search did not finish, until a later one does. The close box still
    // hides the dialog.
    ui.BitBtn2->setEnabled(false);
    {
        const shell::BusyCursor busy;
        // Painted before the search starts, so that the emptied results show at once with the wait cursor,
        // without any other event being handled first.
        repaint();
        const tips::Needle needle(ui.Edit1->text().toStdString());
        const auto found = [this](tips::TipNumber tipNumber) { ui.FindBox->append(tipNumber); };
        if (ui.RadioButton1->isChecked())
            tips::searchTitles(m_main.catalogue(), needle, found);
        else
            tips::searchBodies(needle, std::size_t(m_main.rowCount()), found);
    }
    setOuterWidth(expandedWidth);
    ui.BitBtn2->setEnabled(true);
    ui.Edit2->setText(QString::number(ui.FindBox->count()));
    // From its first digit, as a narrow field shows a long number.
    ui.Edit2->setCursorPosition(0);
}

void TTrovaForm::BitBtn2Click()
{
    close();
}

void TTrovaForm::FindBoxClick()
{
    // The list holds the tip numbers its rows show.
    m_main.selectRow(rowOfTip(ui.FindBox->currentTip()));
    m_main.showCurrentTip();
    m_main.focusWindow();
}

void TTrovaForm::bringToFront()
{
    if (isVisible() && shell::onNativeWayland()) {
        // A Wayland compositor takes no raise or activation from a client; a window mapped anew comes up
        // in front, with the keyboard. Shown again this way, the dialog counts as still shown.
        m_showingAgain = true;
        hide();
        show();
        m_showingAgain = false;
        return;
    }
    show();
    raise();
    activateWindow();
}

void TTrovaForm::showEvent(QShowEvent* event)
{
    dispatch::guarded([&] {
        // Not QDialog's: that one would centre the dialog over a parent it does not have.
        QWidget::showEvent(event);
        if (event->spontaneous())
            return;
        // Before the window system maps it: in a Wayland session, transient for the main window, the one hint
        // that keeps it above that window where the compositor has no stay-on-top. Not a parent widget: it
        // stays a window of its own, usable while a panel disables the main window. An X11 session keeps the
        // dialog as it always was, transient for the program as a whole.
        if (QWindow* own = windowHandle(); own && m_main.nativeWindow() && shell::inWaylandSession())
            own->setTransientParent(m_main.nativeWindow());
        if (m_showingAgain)
            return;
        dispatch::guarded([this] { FormShow(); });
        dispatch::guarded([this] { placeOnShowing(); });
    });
}

void TTrovaForm::changeEvent(QEvent* event)
{
    dispatch::guarded([&] {
        QDialog::changeEvent(event);
        // Minimized, the dialog could not be brought back: F2 only shows and raises it.
        shell::refuseMinimizing(*this, *event);
    });
}

void TTrovaForm::placeOnShowing()
{
    QScreen* target = nullptr;
    if (const QWidget* active = QApplication::activeWindow(); active && active != this)
        target = active->screen();
    else
        target = m_main.windowScreen();
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;

    // The window manager's frame is known once the dialog has been shown; before that the main
    // window's, drawn by the same manager, is the best guess.
    QMargins frame = frameMarginsOf(this);
    if (frame.isNull())
        frame = m_main.windowFrame();
    const QSize outer = size().grownBy(frame);
    // Placed by its client area, which every platform positions alike, whatever its frame.
    const auto placeFrameAt = [&](QPoint topLeft) {
        setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size()));
    };
    const QRect screen = target->geometry();

    if (!m_placed) {
        m_placed = true;
        placeFrameAt({screen.left() + std::max(0, (screen.width() - outer.width()) / 2),
                      screen.top() + std::max(0, (screen.height() - outer.height()) / 2)});
        return;
    }
    QScreen* own = QGuiApplication::screenAt(frameGeometry().center());
    if (!own || own == target)
        return;
    // Onto the active window's monitor, at the same offset, but not past its right or bottom edge.
    QPoint moved = screen.topLeft() + (frameGeometry().topLeft() - own->geometry().topLeft());
    moved.setX(std::min(moved.x(), screen.left() + screen.width() - outer.width()));
    moved.setY(std::min(moved.y(), screen.top() + screen.height() - outer.height()));
    placeFrameAt(moved);
}

bool TTrovaForm::pressAccessKey(int key)
{
    const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    if (QKeySequence::mnemonic(ui.Label1->text()) == withAlt) {
        ui.Edit1->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(ui.RadioButton1), static_cast<QAbstractButton*>(ui.RadioButton2),
          static_cast<QAbstractButton*>(ui.BitBtn1), static_cast<QAbstractButton*>(ui.BitBtn2)}) {
        if (QKeySequence::mnemonic(button->text()) != withAlt)
            continue;
        // As Alt with the letter does; a disabled control takes no key.
        if (button->isEnabled())
            button->animateClick();
        return true;
    }
    return false;
}

void TTrovaForm::keyPressEvent(QKeyEvent* event)
{
    dispatch::guarded([&] {
        // Esc would reject a dialog; this one stays.
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        // A button or radio button takes no letters, so a letter alone works as its access key there.
        const Qt::KeyboardModifiers modifiers =
            event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (modifiers == Qt::NoModifier && qobject_cast<QAbstractButton*>(focusWidget()) &&
            pressAccessKey(event->key())) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    });
}

bool TTrovaForm::eventFilter(QObject* watched, QEvent* event)
{
    bool stop = false;
    dispatch::guarded([&] {
        if (watched != ui.Edit1 && watched != ui.Edit2)
            return;
        if (event->type() == QEvent::ShortcutOverride && m_main.windowEnabled()) {
            // A line edit claims some of the main window's shortcuts (Ctrl+A, to select all) for itself;
            // leave those to the main window's menu, which works from this dialog too.
            stop = m_main.menuTakes(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
        } else if (event->type() == QEvent::KeyPress) {
            // Alt with a letter that no access key took (a disabled control's) must not type the letter.
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers();
            stop = modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
                   !key->text().isEmpty();
        }
    });
    return stop || QDialog::eventFilter(watched, event);
}

} // namespace ui::windows
