// SPDX-License-Identifier: MIT

#pragma once

namespace ui::components {

// How screen readers and other assistive technologies see the program's own drawn components.

/// Tells Qt's accessibility how to read the components it does not know: the catalogue list, the text
/// view, the bevelled panels (the title panel read as its caption), the splitter, the panels' links and
/// bevel lines. Call once, before any window is made.
void installAccessibleInterfaces();

} // namespace ui::components
