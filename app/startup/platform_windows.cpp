// SPDX-License-Identifier: MIT

#include "platform.h"

namespace app::startup {

std::optional<QByteArray> choosePlatform()
{
    // Qt's windows platform is the only one there is, and is Qt's own choice.
    return QByteArray();
}

} // namespace app::startup
