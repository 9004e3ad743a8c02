// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string_view>

class QWidget;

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

/// Reports a failed paint of \a widget, once: its later paint failures are dropped until it paints without
/// failing. A paint that fails fails again at every repaint, the one after the box closes among them, so
/// each would bring the box back; a paint that succeeds ends that failure, and a later one is new. The
/// report waits for the event loop, since a box shown from inside a paint event would run events, and
/// paint, while that paint is still under way.
void reportPaintFailure(QWidget& widget, std::string_view message) noexcept;
/// Ends the failure of \a widget's paint, once it has painted without failing.
void paintSucceeded(QWidget& widget) noexcept;

using HandlerProbe = std::function<void(std::string_view function, const QWidget* painted)>;
/// For tests: \a probe is called under the catch as each guarded handler starts, with the name of the
/// function that runs it (without its class) and, for a paint, the widget painted, so that a test can make
/// a given handler fail. An empty probe removes it.
void setHandlerProbe(HandlerProbe probe);
/// What the guards call as a handler starts, in \a function, painting \a painted.
void enteringHandler(const char* function, const QWidget* painted = nullptr);

} // namespace ui::dispatch
