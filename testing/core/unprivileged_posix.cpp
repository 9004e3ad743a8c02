// SPDX-License-Identifier: MIT

#include "unprivileged.h"

#include <unistd.h>

namespace testsupport {

namespace {
constexpr uid_t nobody = 65534;
}

AsUnprivilegedUser::AsUnprivilegedUser(bool wanted)
{
    // The group goes first: once the user has changed, the process may no longer change its group.
    if (wanted && ::geteuid() == 0)
        m_dropped = ::setegid(nobody) == 0 && ::seteuid(nobody) == 0;
    // A process that isn't root already counts as active.
    m_active = !wanted || m_dropped || ::geteuid() != 0;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    if (m_dropped && ::seteuid(0) == 0)
        (void)!::setegid(0);
}

} // namespace testsupport
