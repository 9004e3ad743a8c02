// SPDX-License-Identifier: MIT

#pragma once

#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/infopanel.h"

/// The one way in which tests and benchmarks reach the windows' private components and handlers: each
/// window names this struct its friend. The program's own windows reach each other only through the
/// interfaces their constructors take.
namespace ui::test {

using components::BevelPanel;
using windows::InfoPanel;
using windows::TAggiorForm;
using windows::TInfoForm;
using windows::TListaForm;
using windows::TTrovaForm;
using windows::TVNKForm;

/// The components every information panel has, as the panels' shared base holds them.
struct PanelFrame {
    BevelPanel* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* banner = nullptr;
};

struct Access {
    static const auto& parts(const TVNKForm& window) { return window.ui; }
    static const auto& parts(const TTrovaForm& window) { return window.ui; }
    static const auto& parts(const TAggiorForm& window) { return window.ui; }
    static const auto& parts(const TInfoForm& window) { return window.ui; }
    static const auto& parts(const TListaForm& window) { return window.ui; }
    static PanelFrame frame(const InfoPanel& panel)
    {
        return {panel.Panel1, panel.Image1, panel.BitBtn1, panel.Timer1, panel.m_banner};
    }

    static void BitBtn1Click(TTrovaForm& dialog) { dialog.BitBtn1Click(); }
    static void Timer1Timer(InfoPanel& panel) { panel.Timer1Timer(); }
};

/// The components of \a window, as its own code names them: `parts(main)->ListBox1`.
template <class Window> const auto* parts(const Window* window)
{
    return &Access::parts(*window);
}

/// The shared components of \a panel: `frame(panel).Timer1`.
inline PanelFrame frame(const InfoPanel* panel)
{
    return Access::frame(*panel);
}

} // namespace ui::test
