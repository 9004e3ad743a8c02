// SPDX-License-Identifier: MIT

#pragma once

#include "mainwindowaccess.h"

#include <QMainWindow>
#include <QRect>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
namespace tips {
class CatalogueReadAhead;
}
namespace ui::components {
class BevelPanel;
class Memo;
class Splitter;
class TipList;
} // namespace ui::components

namespace ui::test {
struct Access;
}

namespace ui::windows {

/// The main window: the catalogue on the left, the chosen tip's title on top and its text on the right.
class TVNKForm final : public QMainWindow, public MainWindowAccess {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TVNKForm)

public:
    /// The other windows its menu opens. Each may be empty (a main window made alone): its item does nothing.
    struct Openers {
        std::function<void()> searchDialog;
        std::function<void()> updatesPanel;
        std::function<void()> firstReleasePanel;
        std::function<void()> authorPanel;
    };

    explicit TVNKForm(Openers openers = {});
    ~TVNKForm() override;

    /// Outer bounds in the restored (not maximized) state.
    static constexpr QRect restoredBounds{195, 109, 544, 375};

    // What the search dialog and the panels use.
    const tips::Catalogue& catalogue() const override;
    int rowCount() const override;
    void selectRow(int row) override;
    void showCurrentTip() override;
    void focusWindow() override;
    void setWindowEnabled(bool enabled) override;
    bool windowEnabled() const override;
    bool menuTakes(const QKeySequence& shortcut) const override;
    QWindow* nativeWindow() const override;
    QScreen* windowScreen() const override;
    QMargins windowFrame() const override;

    /// Has FormShow take the catalogue from \a readAhead instead of reading it then: start-up begins the
    /// read before it makes the windows, when the window is to be shown at once.
    void setCatalogueReadAhead(std::unique_ptr<tips::CatalogueReadAhead> readAhead);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend struct ui::test::Access;

    /// The window's components, named as in its form.
    struct Ui {
        components::BevelPanel* Panel1 = nullptr;
        components::BevelPanel* Panel2 = nullptr;
        components::TipList* ListBox1 = nullptr;
        components::Splitter* Splitter1 = nullptr;
        components::Memo* Memo1 = nullptr;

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
    };

    void createFrame();
    void createComponents();
    void createMenu();
    void createConnections();

    // Handlers, called under dispatch::guarded() by the connections and event overrides.
    void FormShow();
    void ListBox1Click();
    void CopiaTip1Click();
    void TrovaTip1Click();
    void Ricarica1Click();
    void Esci1Click();
    void Aggiornamenti1Click();
    void Listadeifiles1Click();
    void Info1Click();

    void runFormShowOnce();
    void applyRestoredBounds();

    Ui ui;
    Openers m_open;
    std::unique_ptr<tips::CatalogueReadAhead> m_catalogueReadAhead;
    bool m_formShown = false;
    bool m_restoredBoundsApplied = false;
};

} // namespace ui::windows
