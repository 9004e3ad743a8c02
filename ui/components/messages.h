// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

/// The controls' failure messages, as the error box shows them (English, as the original component
/// library had).
namespace ui::components::messages {

std::string listIndexOutOfBounds(long long index); ///< "List index out of bounds (%d)"
inline constexpr std::string_view cannotFocus = "Cannot focus a disabled or invisible window";

} // namespace ui::components::messages
