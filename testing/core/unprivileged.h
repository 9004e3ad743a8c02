// SPDX-License-Identifier: MIT

#pragma once

namespace testsupport {

/// Files are opened as the user "nobody" while this lives, when it is asked to and the tests run as root,
/// who opens any file whatever its mode. Where there is no such user, what is asked for can't be done.
class AsUnprivilegedUser final {
public:
    explicit AsUnprivilegedUser(bool wanted = true);
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
    ~AsUnprivilegedUser();

    /// False when the user was to change and could not.
    bool active() const { return m_active; }

private:
    bool m_dropped = false;
    bool m_active = true;
};

} // namespace testsupport
