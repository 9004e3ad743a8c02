// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

/// The author's name and addresses, values of the build.
namespace author {
QString name();
QString email();
QString url();
} // namespace author
