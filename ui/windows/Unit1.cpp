// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "components/alignlayout.h"
#include "components/bevelpanel.h"
#include "components/fonts.h"
#include "components/memo.h"
#include "components/messages.h"
#include "components/splitter.h"
#include "components/tiplist.h"
#include "dispatch/dispatch.h"
#include "shell/appicon.h"
#include "shell/application.h"
#include "shell/busycursor.h"
#include "tiprow.h"
#include "tips/failure.h"
#include "tips/files.h"
#include "tips/readahead.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

using namespace ui::components;

namespace ui::windows {

namespace {
// Builds the main window and joins its list, title panel and text view. The first showing that is
// not minimized runs FormShow() once, which fills the list; from then on a user's selection goes
// through ListBox1Click() to showCurrentTip(), which loads title and text for the current row.
// Menu items for other windows call the functions given to the constructor by way of open(), which
// skips an empty one. Those windows reach back through the ui::MainWindowAccess overrides.
void open(const std::function<void()>& opener)
{
    if (opener)
        opener();
}
} // namespace

TVNKForm::TVNKForm(Openers openers)
    : m_open(std::move(openers))
{
    // The order counts: the connections need the list that createComponents() makes, and the menus
    // copy the font that createFrame() sets.
    createFrame();
    createComponents();
    createMenu();
    createConnections();
}

// Defined here, where tips::CatalogueReadAhead is a complete type: the header merely declares it,
// and std::unique_ptr can't delete an incomplete type.
TVNKForm::~TVNKForm() = default;

void TVNKForm::createFrame()
{
    setWindowTitle(shell::applicationTitle);
    setWindowIcon(shell::applicationIcon());
    setFont(pixelFont(msSansSerif, 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, buttonFace());
    setPalette(colours);
    // The frame's size is known only once the window is on the screen; until then the client takes it all.
    move(restoredBounds.topLeft());
    resize(restoredBounds.size());
}

void TVNKForm::createComponents()
{
    auto* client = new QWidget(this);
    auto* clientLayout = new AlignLayout(client);
    setCentralWidget(client);

    ui.Panel1 = new BevelPanel(client);
    ui.Panel1->setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    ui.Panel1->resize(0, 33);
    ui.Panel1->setFont(pixelFont(comicSansMs, 16));
    QPalette titleColours = ui.Panel1->palette();
    titleColours.setColor(QPalette::WindowText, green);
    ui.Panel1->setPalette(titleColours);
    ui.Panel1->setAccessibleName(QStringLiteral("Titolo del Tip"));
    clientLayout->addWidget(ui.Panel1, AlignLayout::Align::Top);

    ui.Panel2 = new BevelPanel(client);
    ui.Panel2->setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    clientLayout->addWidget(ui.Panel2, AlignLayout::Align::Client);
    auto* panelLayout = new AlignLayout(ui.Panel2);
    const int inset = ui.Panel2->frameInset();
    panelLayout->setContentsMargins(inset, inset, inset, inset);

    ui.ListBox1 = new TipList(ui.Panel2);
    ui.ListBox1->resize(287, 0);
    ui.ListBox1->setAccessibleName(QStringLiteral("Elenco dei Tips"));
    panelLayout->addWidget(ui.ListBox1, AlignLayout::Align::Left);

    ui.Splitter1 = new Splitter(ui.Panel2);
    ui.Splitter1->resize(2, 0);
    ui.Splitter1->setControl(ui.ListBox1);
    ui.Splitter1->setAccessibleName(QStringLiteral("Divisore"));
    panelLayout->addWidget(ui.Splitter1, AlignLayout::Align::Left);

    ui.Memo1 = new Memo(ui.Panel2);
    ui.Memo1->setAccessibleName(QStringLiteral("Testo del Tip"));
    panelLayout->addWidget(ui.Memo1, AlignLayout::Align::Client);

    // The list has the focus when the window opens; Tab goes on to the text view.
    setTabOrder(ui.ListBox1, ui.Memo1);
    ui.ListBox1->setFocus();
}

void TVNKForm::createMenu()
{
    ui.MainMenu1 = menuBar();
    // A window disabled by a panel keeps its look; only its input stops.
    QPalette menuColours = ui.MainMenu1->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        menuColours.setColor(QPalette::Disabled, role, menuColours.color(QPalette::Active, role));
    ui.MainMenu1->setPalette(menuColours);
    const auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                             void (TVNKForm::*handler)()) {
        QAction* action = dispatch::addAction(menu, caption, shortcut, this, handler);
        // Shortcuts work from the search dialog too, as long as this window (holding the menu) is enabled.
        action->setShortcutContext(Qt::ApplicationShortcut);
        return action;
    };

    ui.VNK1 = ui.MainMenu1->addMenu(QStringLiteral("&Varnok"));
    ui.CopiaTip1 =
        item(ui.VNK1, QStringLiteral("&Copia Tip"), QKeySequence(Qt::Key_F1), &TVNKForm::CopiaTip1Click);
    ui.TrovaTip1 =
        item(ui.VNK1, QStringLiteral("&Trova Tip"), QKeySequence(Qt::Key_F2), &TVNKForm::TrovaTip1Click);
    ui.Ricarica1 =
        item(ui.VNK1, QStringLiteral("&Ricarica"), QKeySequence(Qt::Key_F3), &TVNKForm::Ricarica1Click);
    ui.N1 = ui.VNK1->addSeparator();
    ui.Esci1 =
        item(ui.VNK1, QStringLiteral("&Esci"), QKeySequence(Qt::CTRL | Qt::Key_E), &TVNKForm::Esci1Click);

    ui.Informazioni1 = ui.MainMenu1->addMenu(QStringLiteral("&Informazioni"));
    ui.Aggiornamenti1 = item(ui.Informazioni1, QStringLiteral("&Aggiornamenti"),
                             QKeySequence(Qt::CTRL | Qt::Key_A), &TVNKForm::Aggiornamenti1Click);
    ui.Listadeifiles1 = item(ui.Informazioni1, QStringLiteral("&Lista Tips originali"),
                             QKeySequence(Qt::CTRL | Qt::Key_L), &TVNKForm::Listadeifiles1Click);
    ui.Info1 = item(ui.Informazioni1, QStringLiteral("&Info..."), QKeySequence(Qt::CTRL | Qt::Key_I),
                    &TVNKForm::Info1Click);
    // The menus drop down as windows of their own, which take no font from this one by themselves.
    for (QMenu* menu : {ui.VNK1, ui.Informazioni1})
        menu->setFont(font());
}

void TVNKForm::createConnections()
{
    dispatch::connectHandler(ui.ListBox1, &TipList::userSelected, this, &TVNKForm::ListBox1Click);
}

void TVNKForm::FormShow()
{
    // Moving the pointer into a local uses the read-ahead up: it is freed at the end of the if
    // statement, and Ricarica1Click() reads the file anew.
    if (const auto readAhead = std::move(m_catalogueReadAhead))
        ui.ListBox1->takeCatalogue(*readAhead);
    else
        ui.ListBox1->loadCatalogue();
}

void TVNKForm::setCatalogueReadAhead(std::unique_ptr<tips::CatalogueReadAhead> readAhead)
{
    // Has to be called before the first showing: FormShow() runs once, and a read-ahead set after
    // it would just be held until the window is destroyed.
    m_catalogueReadAhead = std::move(readAhead);
}

void TVNKForm::ListBox1Click()
{
    showCurrentTip();
}

void TVNKForm::CopiaTip1Click()
{
    // Copying takes the selection, so the whole text is selected first; the move to the start
    // waits until the clipboard has it.
    ui.Memo1->selectAll();
    ui.Memo1->copy();
    ui.Memo1->moveToStart();
}

void TVNKForm::TrovaTip1Click()
{
    open(m_open.searchDialog);
}

void TVNKForm::Ricarica1Click()
{
    // A catalogue of a million titles takes a while to read and index.
    const shell::BusyCursor busy;
    const int chosen = ui.ListBox1->currentRow();
    ui.ListBox1->loadCatalogue();
    ui.ListBox1->selectRow(chosen);
    showCurrentTip();
}

void TVNKForm::Esci1Click()
{
    // Leads to closeEvent(), so the menu item ends the program by the same path as the window's
    // close button.
    close();
}

void TVNKForm::Aggiornamenti1Click()
{
    open(m_open.updatesPanel);
}

void TVNKForm::Listadeifiles1Click()
{
    open(m_open.firstReleasePanel);
}

void TVNKForm::Info1Click()
{
    open(m_open.authorPanel);
}

void TVNKForm::showCurrentTip()
{
    ui.Panel1->setCaption(ui.ListBox1->currentText());
    ui.Memo1->loadText(tips::loadTipText(tipOfRow(ui.ListBox1->currentRow()), Memo::capacity));
}

const tips::Catalogue& TVNKForm::catalogue() const
{
    return ui.ListBox1->catalogue();
}

int TVNKForm::rowCount() const
{
    return ui.ListBox1->count();
}

void TVNKForm::selectRow(int row)
{
    ui.ListBox1->selectRow(row);
}

void TVNKForm::setWindowEnabled(bool enabled)
{
    setEnabled(enabled);
}

bool TVNKForm::windowEnabled() const
{
    return isEnabled();
}

bool TVNKForm::menuTakes(const QKeySequence& shortcut) const
{
    // The search is recursive and so finds the actions in both menus. The whole sequence must
    // match, as F2 does for TrovaTip1, and the separator has no shortcut to match. Whether the
    // window itself is enabled plays no part.
    const auto actions = findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
        return action->isEnabled() && action->shortcuts().contains(shortcut);
    });
}

QWindow* TVNKForm::nativeWindow() const
{
    // Null until Qt has created the native window, which happens at the first showing at the
    // latest.
    return windowHandle();
}

QScreen* TVNKForm::windowScreen() const
{
    return screen();
}

QMargins TVNKForm::windowFrame() const
{
    // Before the window is shown its frame isn't known, so the margins are all 0.
    if (!isVisible())
        return {};
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // QRect::right() is the last pixel inside, for both rectangles, so the differences need no
    // correction: outer 195 to 738 and inner 199 to 734 give 4 on the left and 4 on the right.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TVNKForm::focusWindow()
{
    if (!isEnabled() || !isVisible())
        throw tips::Failure(std::string(components::messages::cannotFocus));
    raise();
    // Asked of the window itself: with the search dialog transient for this window and holding the focus,
    // Qt counts this window as active already, and activateWindow() would do nothing.
    if (QApplication::activeWindow() != this)
        windowHandle()->requestActivate();
}

void TVNKForm::showEvent(QShowEvent* event)
{
    dispatch::guarded([&] {
        QMainWindow::showEvent(event);
        // Shown minimized at start-up, the window counts as shown only when the user restores it.
        if (!isMinimized())
            runFormShowOnce();
    });
}

void TVNKForm::changeEvent(QEvent* event)
{
    dispatch::guarded([&] {
        QMainWindow::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange || isMinimized())
            return;
        if (isVisible())
            runFormShowOnce();
        if (windowState() == Qt::WindowNoState)
            applyRestoredBounds();
    });
}

void TVNKForm::runFormShowOnce()
{
    if (m_formShown)
        return;
    m_formShown = true;
    dispatch::guarded([this] { FormShow(); });
}

void TVNKForm::applyRestoredBounds()
{
    if (m_restoredBoundsApplied)
        return;
    m_restoredBoundsApplied = true;
    // The design's bounds include the frame, which the window manager adds around the client area.
    const QSize frame = frameGeometry().size() - geometry().size();
    // resize() sets the client area alone, while move() places the outer corner. With a frame
    // adding 8 by 31 pixels, the client becomes 536 by 344 and the whole window 544 by 375.
    resize(restoredBounds.size() - frame);
    move(restoredBounds.topLeft());
}

void TVNKForm::closeEvent(QCloseEvent* event)
{
    // Closing the main window, in whatever way, ends the program, also while another window is shown.
    event->accept();
    dispatch::guarded([] { shell::quit(); });
}

} // namespace ui::windows
