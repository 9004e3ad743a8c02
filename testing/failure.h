// SPDX-License-Identifier: MIT

#pragma once

#include "tips/failure.h"

#include <QString>

namespace ui::test {

/// The message of the Failure that \a step throws, or "(no failure)".
template <class Step> QString failureOf(Step&& step)
{
    try {
        step();
    } catch (const tips::Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return QStringLiteral("(no failure)");
}

} // namespace ui::test
