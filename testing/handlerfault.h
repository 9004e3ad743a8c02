// SPDX-License-Identifier: MIT

#pragma once

#include "dispatch/failures.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace ui::test {

/// Makes the guarded handler whose function's name holds \a handler (say "Memo::keyPressEvent(") run
/// \a fail, which throws, as it starts: the next time only, or each time while failing is set. Notes in
/// entered that the handler ran; the handlers run as ever once it is gone.
class HandlerFault final {
    Q_DISABLE_COPY_MOVE(HandlerFault)

public:
    enum class Times { Once, WhileFailing };

    HandlerFault(const QString& handler, Times times, std::function<void()> fail)
    {
        ui::dispatch::setHandlerProbe(
            [this, name = handler.toStdString(), times, fail = std::move(fail)](std::string_view function) {
                if (function.find(name) == std::string_view::npos)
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
