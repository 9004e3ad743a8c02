// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace ui::test {

/// Files are opened as the user "nobody" while this lives, when it is asked to and the tests run as root,
/// who opens any file whatever its mode.
class AsUnprivilegedUser final {
    Q_DISABLE_COPY_MOVE(AsUnprivilegedUser)

public:
    explicit AsUnprivilegedUser(bool wanted);
    ~AsUnprivilegedUser();

    /// False when the user was to change and could not.
    bool active() const { return m_active; }

private:
    bool m_dropped = false;
    bool m_active = true;
};

} // namespace ui::test
