// SPDX-License-Identifier: MIT

#include "dispatch.h"

#include "errorbox.h"

#include <utility>

namespace ui {

namespace {
FailureSink& failureSink()
{
    static FailureSink sink;
    return sink;
}
} // namespace

void setFailureSink(FailureSink sink)
{
    failureSink() = std::move(sink);
}

void reportFailure(std::string_view message) noexcept
{
    // Showing the box must not throw back into Qt either; a failure while reporting is dropped.
    try {
        if (failureSink())
            failureSink()(message);
        else
            ErrorBox::show(message);
    } catch (...) {
    }
}

} // namespace ui
