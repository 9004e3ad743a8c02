// SPDX-License-Identifier: MIT

#include "warmup.h"

#include <QImageReader>

#include <system_error>

namespace app::startup {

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
} // namespace

StartUpWarmUp::StartUpWarmUp()
    : m_fonts(startThread(readFontConfiguration))
{
}

StartUpWarmUp::~StartUpWarmUp()
{
    join(m_fonts);
    join(m_plugins);
}

void StartUpWarmUp::applicationMade()
{
    // Asking which formats can be read loads every plugin, as the first icon read from a file would.
    m_plugins = startThread([] { QImageReader::supportedImageFormats(); });
}

void StartUpWarmUp::beforeWindows()
{
    join(m_fonts);
}

void StartUpWarmUp::windowsMade()
{
    join(m_plugins);
}

} // namespace app::startup
