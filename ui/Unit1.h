// SPDX-License-Identifier: MIT

#pragma once

#include <QMainWindow>
#include <QRect>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class BevelPanel;
class Memo;
class Splitter;
class TipList;
namespace tips {
class CatalogueReadAhead;
}

/// The main window: the catalogue on the left, the chosen tip's title on top and its text on the right.
class TVNKForm final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TVNKForm)

public:
    explicit TVNKForm(QWidget* parent = nullptr);
    ~TVNKForm() override;

    /// Outer bounds in the restored (not maximized) state.
    static constexpr QRect restoredBounds{195, 109, 544, 375};

    BevelPanel* Panel1 = nullptr;
    BevelPanel* Panel2 = nullptr;
    TipList* ListBox1 = nullptr;
    Splitter* Splitter1 = nullptr;
    Memo* Memo1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* VNK1 = nullptr;
    QAction* CopiaTip1 = nullptr;
    QAction* TrovaTip1 = nullptr;
    QAction* Ricarica1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Esci1 = nullptr;
    QMenu* Informazioni1 = nullptr;
    QAction* Aggiornamenti1 = nullptr;
    QAction* Listadeifiles1 = nullptr;
    QAction* Info1 = nullptr;

    // Handlers, called under dispatch() by the connections and event overrides.
    void FormShow();
    void ListBox1Click();
    void CopiaTip1Click();
    void TrovaTip1Click();
    void Ricarica1Click();
    void Esci1Click();
    void Aggiornamenti1Click();
    void Listadeifiles1Click();
    void Info1Click();

    // Operations the search dialog and the panels use.
    /// Sets the title panel to the current row's text, then loads that tip's text into Memo1.
    void showCurrentTip();
    /// Gives the window the focus; Failure "Cannot focus a disabled or invisible window" when it is disabled.
    void focusWindow();
    /// Has FormShow take the catalogue from \a readAhead instead of reading it then: start-up begins the
    /// read before it makes the windows, when the window is to be shown at once.
    void setCatalogueReadAhead(std::unique_ptr<tips::CatalogueReadAhead> readAhead);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createFrame();
    void createComponents();
    void createMenu();
    void createConnections();

    void runFormShowOnce();
    void applyRestoredBounds();

    std::unique_ptr<tips::CatalogueReadAhead> m_catalogueReadAhead;
    bool m_formShown = false;
    bool m_restoredBoundsApplied = false;
};

extern TVNKForm* VNKForm;
