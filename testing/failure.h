// SPDX-License-Identifier: MIT

#pragma once

#include "failureof.h"

#include <QString>

#include <utility>

namespace ui::test {

/// The message of the Failure that \a step throws, or "(no failure)".
template <class Step> QString failureOf(Step&& step)
{
    return QString::fromStdString(testsupport::failureOf(std::forward<Step>(step)));
}

} // namespace ui::test
