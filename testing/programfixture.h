// SPDX-License-Identifier: MIT

#pragma once

#include "program.h"
#include "windowaccess.h"

#include <memory>

namespace ui::test {

/// The program's five windows for a test class, made by the program object as start-up makes them and
/// named as the program's code names them. Making it again destroys the earlier windows first.
class ProgramFixture {
protected:
    void makeProgram()
    {
        destroyProgram();
        m_program = std::make_unique<ui::Program>();
        VNKForm = &m_program->mainWindow();
        AggiorForm = &m_program->updatesPanel();
        InfoForm = &m_program->authorPanel();
        ListaForm = &m_program->firstReleasePanel();
        TrovaForm = &m_program->searchDialog();
    }
    void destroyProgram()
    {
        VNKForm = nullptr;
        AggiorForm = nullptr;
        InfoForm = nullptr;
        ListaForm = nullptr;
        TrovaForm = nullptr;
        m_program.reset();
    }

    TVNKForm* VNKForm = nullptr;
    TAggiorForm* AggiorForm = nullptr;
    TInfoForm* InfoForm = nullptr;
    TListaForm* ListaForm = nullptr;
    TTrovaForm* TrovaForm = nullptr;

private:
    std::unique_ptr<ui::Program> m_program;
};

} // namespace ui::test
