// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string_view>

namespace ui::dispatch {

/// Reports a failed handler's message: to the reporter that the application installs, the error box, unless
/// a sink is installed; with neither, to standard error. When showing it fails in turn, both messages go to
/// standard error.
void reportFailure(std::string_view message) noexcept;

/// What the box says of an exception that is neither a failure nor a standard exception.
inline constexpr std::string_view unknownError = "Unknown error";

using FailureSink = std::function<void(std::string_view message)>;
/// Where failures are shown: the application installs its error box here at start-up. The controls below
/// it report through the same catch without knowing the box.
void setFailureReporter(FailureSink reporter);
/// Sends failures to \a sink instead of the error box (tests collect them); an empty sink restores the box.
void setFailureSink(FailureSink sink);

} // namespace ui::dispatch
