// SPDX-License-Identifier: MIT

#include "programfixture.h"

#include "components/tiplist.h"
#include "startup/startup.h"

#include <QTest>

using namespace ui::components;

namespace ui::test {

// Owns one program object and keeps plain pointers to its windows, set by makeProgram and null
// again after destroyProgram; start and choose dereference them, so makeProgram comes first.
ProgramFixture::ProgramFixture() = default;

ProgramFixture::~ProgramFixture() = default;

void ProgramFixture::makeProgram()
{
    // Assigning to m_program alone would build the new program while the earlier one still lived.
    destroyProgram();
    m_program = std::make_unique<app::Program>();
    VNKForm = &m_program->mainWindow();
    AggiorForm = &m_program->updatesPanel();
    InfoForm = &m_program->authorPanel();
    ListaForm = &m_program->firstReleasePanel();
    TrovaForm = &m_program->searchDialog();
}

void ProgramFixture::destroyProgram()
{
    VNKForm = nullptr;
    AggiorForm = nullptr;
    InfoForm = nullptr;
    ListaForm = nullptr;
    TrovaForm = nullptr;
    m_program.reset();
}

void ProgramFixture::start()
{
    app::startup::showMainWindow(*VNKForm, app::startup::ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowActive(VNKForm));
}

void ProgramFixture::choose(int row)
{
    TipList* list = parts(VNKForm)->ListBox1;
    // The rectangle is in viewport coordinates, hence the click on the viewport; the row must
    // exist and be in view, as nothing here scrolls to it.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace ui::test
