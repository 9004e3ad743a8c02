// SPDX-License-Identifier: MIT

#pragma once

#include "program.h"
#include "windowaccess.h"

#include <memory>

namespace ui::test {

/// The program's five windows for a test class, made by the program object as start-up makes them and
/// named as the program's code names them. Making them again destroys the earlier ones first.
class ProgramFixture {
protected:
    ProgramFixture();
    ~ProgramFixture();
    Q_DISABLE_COPY_MOVE(ProgramFixture)

    void makeProgram();
    void destroyProgram();

    /// Shows the main window as start-up does, not minimized, and waits until it is active.
    void start();
    /// Clicks row \a row of the main window's list, as the user chooses a tip.
    void choose(int row);

    TVNKForm* VNKForm = nullptr;
    TAggiorForm* AggiorForm = nullptr;
    TInfoForm* InfoForm = nullptr;
    TListaForm* ListaForm = nullptr;
    TTrovaForm* TrovaForm = nullptr;

private:
    std::unique_ptr<app::Program> m_program;
};

} // namespace ui::test
