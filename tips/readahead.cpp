// SPDX-License-Identifier: MIT

#include "readahead.h"

#include <system_error>
#include <utility>

namespace tips {

namespace {
/// Catalogue::load into \a target, with what it throws kept in \a failure; \a opened tells whether it got
/// as far as opening the file, after which it has replaced \a target.
void loadKeeping(Catalogue& target, std::exception_ptr& failure, bool& opened)
{
    try {
        Catalogue::load(target, [&opened] { opened = true; });
    } catch (...) {
        failure = std::current_exception();
    }
}
} // namespace

CatalogueReadAhead::CatalogueReadAhead()
{
    try {
        m_thread = std::thread([this] { loadKeeping(m_catalogue, m_failure, m_opened); });
        m_read = true;
    } catch (const std::system_error&) {
        // Read later, in take().
    }
}

CatalogueReadAhead::~CatalogueReadAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CatalogueReadAhead::take(Catalogue& target)
{
    if (m_thread.joinable())
        m_thread.join();
    if (!m_read) {
        loadKeeping(m_catalogue, m_failure, m_opened);
        m_read = true;
    }
    // A file that could not be opened leaves the target as it was, as a load would.
    if (m_opened)
        target = std::move(m_catalogue);
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

} // namespace tips
