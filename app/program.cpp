// SPDX-License-Identifier: MIT

#include "program.h"

#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

namespace app {

Program::Program(const std::function<void(TVNKForm&)>& mainWindowMade)
{
    // The main window's menu opens windows made after it; until they are, its items do nothing.
    TVNKForm::Openers open;
    open.searchDialog = [this] {
        if (m_search)
            m_search->bringToFront();
    };
    open.updatesPanel = [this] {
        if (m_updates)
            m_updates->show();
    };
    open.firstReleasePanel = [this] {
        if (m_firstRelease)
            m_firstRelease->show();
    };
    open.authorPanel = [this] {
        if (m_author)
            m_author->show();
    };
    m_main = std::make_unique<TVNKForm>(std::move(open));
    if (mainWindowMade)
        mainWindowMade(*m_main);
    m_updates = std::make_unique<TAggiorForm>(*m_main);
    m_author = std::make_unique<TInfoForm>(*m_main);
    m_firstRelease = std::make_unique<TListaForm>(*m_main);
    m_search = std::make_unique<TTrovaForm>(*m_main);
}

Program::~Program()
{
    // Each window is gone before the ones made earlier, and the main window's menu opens nothing meanwhile.
    m_search.reset();
    m_firstRelease.reset();
    m_author.reset();
    m_updates.reset();
    m_main.reset();
}

} // namespace app
