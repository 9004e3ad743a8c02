// SPDX-License-Identifier: MIT

#include "dispatch.h"

#include "errorbox.h"

#include <QtGlobal>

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
        else
            ErrorBox::show(message);
    } catch (const std::bad_alloc&) {
        warnUnshown(message, "Out of memory");
    } catch (const std::exception& e) {
        warnUnshown(message, e.what());
    } catch (...) {
        warnUnshown(message, unknownError);
    }
}

} // namespace ui
