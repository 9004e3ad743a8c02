// SPDX-License-Identifier: MIT

#pragma once

namespace ui {

/// Creates the program's five windows once each, in their fixed order: the main window first, then the
/// updates, author and first-release panels and the search dialog, all still hidden.
void createForms();

/// Destroys the five windows in the reverse order without closing them, so no close handler runs.
void destroyForms();

} // namespace ui
