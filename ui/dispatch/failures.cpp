// SPDX-License-Identifier: MIT

#include "failures.h"

#include <QtGlobal>

#include <utility>

namespace ui::dispatch {

namespace {
FailureSink& failureReporter()
{
    static FailureSink reporter;
    return reporter;
}

FailureSink& failureSink()
{
    static FailureSink sink;
    return sink;
}
} // namespace

void setFailureReporter(FailureSink reporter)
{
    failureReporter() = std::move(reporter);
}

void setFailureSink(FailureSink sink)
{
    failureSink() = std::move(sink);
}

namespace {
void warnUnshown(std::string_view message, std::string_view why) noexcept
{
    qWarning("Varnok: could not show the failure \"%.*s\": %.*s", int(message.size()), message.data(),
             int(why.size()), why.data());
}
} // namespace

void reportFailure(std::string_view message) noexcept
{
    // Showing the box must not throw back into Qt either; what can't be shown is left on standard error.
    try {
        if (failureSink())
            failureSink()(message);
        else if (failureReporter())
            failureReporter()(message);
        else
            qWarning("Varnok: %.*s", int(message.size()), message.data());
    } catch (const std::bad_alloc&) {
        warnUnshown(message, "Out of memory");
    } catch (const std::exception& e) {
        warnUnshown(message, e.what());
    } catch (...) {
        warnUnshown(message, unknownError);
    }
}

} // namespace ui::dispatch
