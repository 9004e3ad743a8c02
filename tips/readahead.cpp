// SPDX-License-Identifier: MIT

#include "tips/readahead.h"

#include <system_error>
#include <utility>

namespace tips {

namespace {
/// Catalogue::load into \a target, with what it throws kept in \a failure. No callback: given one, the load
/// reads the file through twice.
void loadKeeping(Catalogue& target, std::exception_ptr& failure)
{
    try {
        Catalogue::load(target);
    } catch (...) {
        failure = std::current_exception();
    }
}
} // namespace

CatalogueReadAhead::CatalogueReadAhead()
{
    try {
        m_thread = std::thread([this] { loadKeeping(m_catalogue, m_failure); });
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
        loadKeeping(m_catalogue, m_failure);
        m_read = true;
    }
    // A failure leaves what the load kept: nothing when the file could not be opened, else the titles read
    // before it, if any.
    if (!m_failure || !m_catalogue.empty())
        target = std::move(m_catalogue);
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

} // namespace tips
