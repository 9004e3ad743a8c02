// SPDX-License-Identifier: MIT

#pragma once

#include "dispatch/failures.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace ui::test {

/// Makes the guarded handler \a handler (say "Memo::keyPressEvent") run \a fail, which throws, as it
/// starts: the next time only, or each time while failing is set. Notes in entered that the handler ran;
/// the handlers run as ever once it is gone. The probe sees a handler's name without its class, so a test
/// sends its event where no other control's handler of that name takes it too, or names the widget
/// \a painted whose paint is to fail.
class HandlerFault final {
    Q_DISABLE_COPY_MOVE(HandlerFault)

public:
    enum class Times { Once, WhileFailing };

    HandlerFault(const QString& handler, Times times, std::function<void()> fail,
                 const QWidget* painted = nullptr)
    {
        const std::string name = handler.section(QStringLiteral("::"), -1).toStdString();
        ui::dispatch::setHandlerProbe([this, name, times, fail = std::move(fail),
                                       painted](std::string_view function, const QWidget* widget) {
            if (function != name || (painted && widget != painted))
                return;
            entered = true;
            if (!failing)
                return;
            if (times == Times::Once)
                failing = false;
            fail();
        });
    }
    ~HandlerFault() { ui::dispatch::setHandlerProbe({}); }

    bool failing = true;
    bool entered = false;
};

} // namespace ui::test
