// SPDX-License-Identifier: MIT

#include "failures.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ui::dispatch {

namespace {
FailureSink& failureReporter()
{
    // Made on first use, so a call during another file's static initialization finds it ready.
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
    // The length goes with the pointer because a string_view need not end in a null character.
    qWarning("Varnok: could not show the failure \"%.*s\": %.*s", int(message.size()), message.data(),
             int(why.size()), why.data());
}

/// Runs \a report so that nothing it throws reaches Qt: what can't be shown is left on standard error.
template <typename Report> void reportUnthrowing(std::string_view message, Report&& report) noexcept
{
    try {
        report();
    } catch (const std::bad_alloc&) {
        warnUnshown(message, "Out of memory");
    } catch (const std::exception& e) {
        warnUnshown(message, e.what());
    } catch (...) {
        warnUnshown(message, unknownError);
    }
}
} // namespace

// The sink is asked first, then the reporter, and with neither set the message goes to qWarning().
// If the chosen one throws, the next is not tried: warnUnshown() writes the message and the
// reason.
void reportFailure(std::string_view message) noexcept
{
    // Showing the box must not throw back into Qt either.
    reportUnthrowing(message, [message] {
        if (failureSink())
            failureSink()(message);
        else if (failureReporter())
            failureReporter()(message);
        else
            qWarning("Varnok: %.*s", int(message.size()), message.data());
    });
}

namespace {
/// The widgets whose last paint failed, already reported; deleted ones turn null.
std::vector<QPointer<QWidget>>& failedPaints()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

HandlerProbe& handlerProbe()
{
    static HandlerProbe probe;
    return probe;
}
} // namespace

void reportPaintFailure(QWidget& widget, std::string_view message) noexcept
{
    reportUnthrowing(message, [&widget, message] {
        std::vector<QPointer<QWidget>>& failed = failedPaints();
        // A widget stays listed until it paints without failing: fail, fail, succeed, fail gives
        // two reports, for the first and the last.
        if (std::find(failed.begin(), failed.end(), &widget) != failed.end())
            return;
        std::erase_if(failed, [](const QPointer<QWidget>& w) { return w.isNull(); });
        // Listed before anything is reported, so a repaint that the error box brings about adds no
        // second report.
        failed.emplace_back(&widget);
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            reportFailure(message);
            return;
        }
        // Queued, so the report runs from the event loop once the paint event has returned. The
        // text is copied because the view may point into an exception that is gone by then.
        QMetaObject::invokeMethod(
            application, [text = std::string(message)] { reportFailure(text); }, Qt::QueuedConnection);
    });
}

void paintSucceeded(QWidget& widget) noexcept
{
    std::vector<QPointer<QWidget>>& failed = failedPaints();
    if (failed.empty())
        return;
    std::erase_if(failed, [&widget](const QPointer<QWidget>& w) { return w.isNull() || w == &widget; });
}

void setHandlerProbe(HandlerProbe probe)
{
    handlerProbe() = std::move(probe);
}

void enteringHandler(const char* function, const QWidget* painted)
{
    // The guards call this inside their catch, before the handler: a probe that throws keeps the
    // handler from running and is reported as its failure.
    if (const HandlerProbe& probe = handlerProbe())
        probe(function, painted);
}

} // namespace ui::dispatch
