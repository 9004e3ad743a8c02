// SPDX-License-Identifier: MIT

#include "unprivileged.h"

namespace testsupport {

// No user to change to here: a file's mode doesn't keep its owner out.
AsUnprivilegedUser::AsUnprivilegedUser(bool wanted)
    : m_active(!wanted)
{
}

AsUnprivilegedUser::~AsUnprivilegedUser() = default;

} // namespace testsupport
