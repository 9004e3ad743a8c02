// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace bench {

/// Written into about one tip in ten (and one title in ten) by the generator, in mixed case.
inline constexpr std::string_view frequentNeedlePlanted = "SegnaLibro";
/// The same, as a user would type it: the search is blind to the case of A to Z.
inline constexpr std::string_view frequentNeedle = "segnalibro";
/// A word no generated text contains, so every search for it reads every byte.
inline constexpr std::string_view nowhereNeedle = "quadrifoglio";

} // namespace bench
