// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "alignlayout.h"
#include "appicon.h"
#include "application.h"
#include "bevelpanel.h"
#include "dispatch.h"
#include "fonts.h"
#include "memo.h"
#include "splitter.h"
#include "tiplist.h"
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

TVNKForm* VNKForm = nullptr;

TVNKForm::TVNKForm(QWidget* parent)
    : QMainWindow(parent)
{
    createFrame();
    createComponents();
    createMenu();
    createConnections();
}

TVNKForm::~TVNKForm() = default;

void TVNKForm::createFrame()
{
    setWindowTitle(ui::applicationTitle);
    setWindowIcon(ui::applicationIcon());
    setFont(look::font(look::msSansSerif, 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look::buttonFace());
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

    Panel1 = new BevelPanel(client);
    Panel1->setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    Panel1->resize(0, 33);
    Panel1->setFont(look::font(look::comicSansMs, 16));
    QPalette titleColours = Panel1->palette();
    titleColours.setColor(QPalette::WindowText, look::green);
    Panel1->setPalette(titleColours);
    Panel1->setAccessibleName(QStringLiteral("Titolo del Tip"));
    clientLayout->addWidget(Panel1, AlignLayout::Align::Top);

    Panel2 = new BevelPanel(client);
    Panel2->setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    clientLayout->addWidget(Panel2, AlignLayout::Align::Client);
    auto* panelLayout = new AlignLayout(Panel2);
    const int inset = Panel2->frameInset();
    panelLayout->setContentsMargins(inset, inset, inset, inset);

    ListBox1 = new TipList(Panel2);
    ListBox1->resize(287, 0);
    ListBox1->setAccessibleName(QStringLiteral("Elenco dei Tips"));
    panelLayout->addWidget(ListBox1, AlignLayout::Align::Left);

    Splitter1 = new Splitter(Panel2);
    Splitter1->resize(2, 0);
    Splitter1->setControl(ListBox1);
    Splitter1->setAccessibleName(QStringLiteral("Divisore"));
    panelLayout->addWidget(Splitter1, AlignLayout::Align::Left);

    Memo1 = new Memo(Panel2);
    Memo1->setAccessibleName(QStringLiteral("Testo del Tip"));
    panelLayout->addWidget(Memo1, AlignLayout::Align::Client);

    // The list has the focus when the window opens; Tab goes on to the text view.
    setTabOrder(ListBox1, Memo1);
    ListBox1->setFocus();
}

void TVNKForm::createMenu()
{
    MainMenu1 = menuBar();
    // A window disabled by a panel keeps its look; only its input stops.
    QPalette menuColours = MainMenu1->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        menuColours.setColor(QPalette::Disabled, role, menuColours.color(QPalette::Active, role));
    MainMenu1->setPalette(menuColours);
    const auto item = [](QMenu* menu, const QString& caption, const QKeySequence& shortcut) {
        auto* action = menu->addAction(caption);
        action->setShortcut(shortcut);
        // Shortcuts work from the search dialog too, as long as this window (holding the menu) is enabled.
        action->setShortcutContext(Qt::ApplicationShortcut);
        return action;
    };

    VNK1 = MainMenu1->addMenu(QStringLiteral("&Varnok"));
    CopiaTip1 = item(VNK1, QStringLiteral("&Copia Tip"), QKeySequence(Qt::Key_F1));
    TrovaTip1 = item(VNK1, QStringLiteral("&Trova Tip"), QKeySequence(Qt::Key_F2));
    Ricarica1 = item(VNK1, QStringLiteral("&Ricarica"), QKeySequence(Qt::Key_F3));
    N1 = VNK1->addSeparator();
    Esci1 = item(VNK1, QStringLiteral("&Esci"), QKeySequence(Qt::CTRL | Qt::Key_E));

    Informazioni1 = MainMenu1->addMenu(QStringLiteral("&Informazioni"));
    Aggiornamenti1 =
        item(Informazioni1, QStringLiteral("&Aggiornamenti"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Listadeifiles1 =
        item(Informazioni1, QStringLiteral("&Lista Tips originali"), QKeySequence(Qt::CTRL | Qt::Key_L));
    Info1 = item(Informazioni1, QStringLiteral("&Info..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    // The menus drop down as windows of their own, which take no font from this one by themselves.
    for (QMenu* menu : {VNK1, Informazioni1})
        menu->setFont(font());
}

void TVNKForm::createConnections()
{
    connect(ListBox1, &TipList::userSelected, this, ui::handler(this, &TVNKForm::ListBox1Click));
    connect(CopiaTip1, &QAction::triggered, this, ui::handler(this, &TVNKForm::CopiaTip1Click));
    connect(TrovaTip1, &QAction::triggered, this, ui::handler(this, &TVNKForm::TrovaTip1Click));
    connect(Ricarica1, &QAction::triggered, this, ui::handler(this, &TVNKForm::Ricarica1Click));
    connect(Esci1, &QAction::triggered, this, ui::handler(this, &TVNKForm::Esci1Click));
    connect(Aggiornamenti1, &QAction::triggered, this, ui::handler(this, &TVNKForm::Aggiornamenti1Click));
    connect(Listadeifiles1, &QAction::triggered, this, ui::handler(this, &TVNKForm::Listadeifiles1Click));
    connect(Info1, &QAction::triggered, this, ui::handler(this, &TVNKForm::Info1Click));
}

void TVNKForm::FormShow()
{
    if (const auto readAhead = std::move(m_catalogueReadAhead))
        ListBox1->takeCatalogue(*readAhead);
    else
        ListBox1->loadCatalogue();
}

void TVNKForm::setCatalogueReadAhead(std::unique_ptr<tips::CatalogueReadAhead> readAhead)
{
    m_catalogueReadAhead = std::move(readAhead);
}

void TVNKForm::ListBox1Click()
{
    showCurrentTip();
}

void TVNKForm::CopiaTip1Click()
{
    Memo1->selectAll();
    Memo1->copy();
    Memo1->moveToStart();
}

void TVNKForm::TrovaTip1Click()
{
    TrovaForm->bringToFront();
}

void TVNKForm::Ricarica1Click()
{
    const int chosen = ListBox1->currentRow();
    ListBox1->loadCatalogue();
    ListBox1->selectRow(chosen);
    showCurrentTip();
}

void TVNKForm::Esci1Click()
{
    close();
}

void TVNKForm::Aggiornamenti1Click()
{
    AggiorForm->show();
}

void TVNKForm::Listadeifiles1Click()
{
    ListaForm->show();
}

void TVNKForm::Info1Click()
{
    InfoForm->show();
}

void TVNKForm::showCurrentTip()
{
    Panel1->setCaption(ListBox1->currentText());
    Memo1->loadText(tips::loadTipText(ListBox1->currentRow() + 1));
}

void TVNKForm::focusWindow()
{
    if (!isEnabled() || !isVisible())
        throw tips::Failure(std::string(tips::messages::cannotFocus));
    raise();
    // Asked of the window itself: with the search dialog transient for this window and holding the focus,
    // Qt counts this window as active already, and activateWindow() would do nothing.
    if (QApplication::activeWindow() != this)
        windowHandle()->requestActivate();
}

void TVNKForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown minimized at start-up, the window counts as shown only when the user restores it.
    if (!isMinimized())
        runFormShowOnce();
}

void TVNKForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isMinimized())
        return;
    if (isVisible())
        runFormShowOnce();
    if (windowState() == Qt::WindowNoState)
        applyRestoredBounds();
}

void TVNKForm::runFormShowOnce()
{
    if (m_formShown)
        return;
    m_formShown = true;
    ui::dispatch([this] { FormShow(); });
}

void TVNKForm::applyRestoredBounds()
{
    if (m_restoredBoundsApplied)
        return;
    m_restoredBoundsApplied = true;
    // The design's bounds include the frame, which the window manager adds around the client area.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(restoredBounds.size() - frame);
    move(restoredBounds.topLeft());
}

void TVNKForm::closeEvent(QCloseEvent* event)
{
    // Closing the main window, in whatever way, ends the program, also while another window is shown.
    event->accept();
    ui::dispatch([] { ui::quit(); });
}
