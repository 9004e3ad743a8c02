// SPDX-License-Identifier: MIT

#pragma once

#include "tips/failure.h"

#include <string>
#include <utility>

namespace testsupport {

/// The message of the Failure that \a step throws, or "(no failure)".
template <class Step> std::string failureOf(Step&& step)
{
    try {
        std::forward<Step>(step)();
    } catch (const tips::Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

} // namespace testsupport
