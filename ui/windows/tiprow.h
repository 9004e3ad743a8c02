// SPDX-License-Identifier: MIT

#pragma once

#include "tips/tipnumber.h"

#include <limits>

namespace ui::windows {

/// The tip that the catalogue list's \a row shows: rows count from 0, tips from 1.
constexpr tips::TipNumber tipOfRow(int row)
{
    return tips::TipNumber(row) + 1;
}

/// The catalogue list's row that shows tip \a tip, or -1 (no row) when a list, which counts its rows in
/// int, can't hold it.
constexpr int rowOfTip(tips::TipNumber tip)
{
    return tip >= 1 && tip - 1 <= std::numeric_limits<int>::max() ? int(tip - 1) : -1;
}

} // namespace ui::windows
