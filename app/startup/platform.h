// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

#include <optional>

namespace app::startup {

// Which window system the program runs on, chosen before the application object exists.

/// The Qt platform to start on. When QT_QPA_PLATFORM is unset: an X display that answers is used first,
/// also inside a Wayland session (XWayland), since only there the windows are placed as designed; without
/// one, the Wayland display natively when Qt's Wayland plugin is installed. An X display that accepts the
/// connection but does not answer within two seconds is given up, with a line on standard error. A platform
/// the user set is kept; of a list ("xcb;wayland", tried in turn as Qt does) the first that can start.
/// Returns nothing, after a message on standard error, when no display to be used can be reached: the
/// application could not start there. An empty result means Qt's own choice.
std::optional<QByteArray> choosePlatform();

} // namespace app::startup
