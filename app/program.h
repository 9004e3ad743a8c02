// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace ui::windows {
class TAggiorForm;
class TInfoForm;
class TListaForm;
class TTrovaForm;
class TVNKForm;
} // namespace ui::windows

namespace app {

using ui::windows::TAggiorForm;
using ui::windows::TInfoForm;
using ui::windows::TListaForm;
using ui::windows::TTrovaForm;
using ui::windows::TVNKForm;

/// The program's five windows, made once each in their fixed order: the main window first, then the
/// updates, author and first-release panels and the search dialog. It hands each the others it works with,
/// and destroys them in the reverse order without closing them, so no close handler runs.
class Program final {
    Q_DISABLE_COPY_MOVE(Program)

public:
    /// Makes the five windows, all hidden, but for what \a mainWindowMade does with the main window before
    /// the other four are made (start-up shows it there).
    explicit Program(const std::function<void(TVNKForm&)>& mainWindowMade = {});
    ~Program();

    TVNKForm& mainWindow() const { return *m_main; }
    TAggiorForm& updatesPanel() const { return *m_updates; }
    TInfoForm& authorPanel() const { return *m_author; }
    TListaForm& firstReleasePanel() const { return *m_firstRelease; }
    TTrovaForm& searchDialog() const { return *m_search; }

private:
    // Declared in the order of creation, so destroyed in the reverse one.
    std::unique_ptr<TVNKForm> m_main;
    std::unique_ptr<TAggiorForm> m_updates;
    std::unique_ptr<TInfoForm> m_author;
    std::unique_ptr<TListaForm> m_firstRelease;
    std::unique_ptr<TTrovaForm> m_search;
};

} // namespace app
