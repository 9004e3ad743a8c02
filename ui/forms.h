// SPDX-License-Identifier: MIT

#pragma once

namespace ui {

/// Creates the program's five windows once each, in their fixed order: the main window first, then the
/// updates, author and first-release panels and the search dialog, all still hidden.
void createForms();

/// The first of the five alone: the main window. The program shows it before making the other four, which
/// are then made while the window manager puts it on the screen, before the event loop handles anything.
void createMainForm();
/// The other four, in their order, after the main window.
void createOtherForms();

/// Destroys the five windows in the reverse order without closing them, so no close handler runs.
void destroyForms();

} // namespace ui
