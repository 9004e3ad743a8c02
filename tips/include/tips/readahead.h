// SPDX-License-Identifier: MIT

#pragma once

#include "tips/catalogue.h"

#include <exception>
#include <thread>

namespace tips {

/// "Lista.txt" read on a thread of its own from the moment this is made, for a caller that will load the
/// catalogue soon and has other work to do until then.
class CatalogueReadAhead {
public:
    /// Starts reading; when no thread can be had, the catalogue is read by take() instead.
    CatalogueReadAhead();
    ~CatalogueReadAhead();
    CatalogueReadAhead(const CatalogueReadAhead&) = delete;
    CatalogueReadAhead& operator=(const CatalogueReadAhead&) = delete;

    /// Waits for the read and gives its outcome as Catalogue::load would into an empty \a target: the
    /// catalogue, or the failure thrown with the titles read before it, if any, in \a target. Once only.
    void take(Catalogue& target);

private:
    std::thread m_thread;
    Catalogue m_catalogue;
    std::exception_ptr m_failure;
    bool m_read = false;
};

} // namespace tips
