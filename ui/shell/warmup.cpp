// SPDX-License-Identifier: MIT

#include "warmup.h"

#include "fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>

#include <system_error>

namespace ui {

namespace {
/// A thread running \a work, or none when no thread can be had: the work is then left to Qt, as before.
template <class Work> std::thread startThread(Work work)
{
    try {
        return std::thread(work);
    } catch (const std::system_error&) {
        return {};
    }
}

void join(std::thread& thread)
{
    if (thread.joinable())
        thread.join();
}

// The one being made, for the application object's start-up routine, which takes no argument.
StartUpWarmUp* current = nullptr;
} // namespace

StartUpWarmUp::StartUpWarmUp()
{
    current = this;
    // Called by the application object's constructor once its platform (and so Qt's font database) is
    // there, a few steps before the constructor returns.
    qAddPreRoutine(&StartUpWarmUp::applicationBeingMade);
    m_fonts = startThread([this] { warmFonts(); });
}

StartUpWarmUp::~StartUpWarmUp()
{
    allow(Step::Abandoned);
    join(m_fonts);
    join(m_plugins);
    current = nullptr;
}

void StartUpWarmUp::warmFonts()
{
    const bool throughFontconfig = readFontConfiguration();
    {
        const std::lock_guard lock(m_mutex);
        m_configurationRead = true;
    }
    m_allowed.notify_all();
    if (!throughFontconfig || !waitFor(Step::Database))
        return;
    // Qt's font database is shared by all threads, with the fallback families it asks fontconfig for each
    // family; each thread opens its own font files. Filled here, it is filled once, as the windows would.
    QFontDatabase::families();
    if (!waitFor(Step::Fonts))
        return;
    // In the order the main window asks them: its text view's, then its menu bar's. The other fonts are
    // asked once the window is on the screen.
    QFontMetrics(look::font(look::courierNew, 12)).lineSpacing();
    QFontMetrics(look::font(look::msSansSerif, 11)).horizontalAdvance(QStringLiteral("&Varnok"));
}

void StartUpWarmUp::applicationBeingMade()
{
    if (current)
        current->allow(Step::Database);
}

void StartUpWarmUp::allow(Step step)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_step >= step)
            return;
        m_step = step;
    }
    m_allowed.notify_all();
}

bool StartUpWarmUp::waitFor(Step step)
{
    std::unique_lock lock(m_mutex);
    m_allowed.wait(lock, [&] { return m_step >= step; });
    return m_step != Step::Abandoned;
}

void StartUpWarmUp::applicationMade()
{
    // Asking which formats can be read loads every plugin, as the first icon read from a file would.
    m_plugins = startThread([] { QImageReader::supportedImageFormats(); });
}

void StartUpWarmUp::beforeWindows()
{
    if (m_fonts.joinable()) {
        std::unique_lock lock(m_mutex);
        m_allowed.wait(lock, [this] { return m_configurationRead; });
    }
    // The substitutions the fonts are looked up with are in place now; nothing changes them later.
    allow(Step::Fonts);
}

void StartUpWarmUp::windowsMade()
{
    join(m_fonts);
    join(m_plugins);
}

} // namespace ui
