// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace ui::shell {

/// The wait cursor over all of the program's windows while long work (a body search, a reload) runs on
/// the windows' thread, restored however the work ends, a failure's error box shown with the usual one.
///
/// It is set at once, not once the work has taken 100 ms: with the windows' thread busy no timer can fire
/// to set it later, and how long the work takes is not known before it ends (the files' sizes and the disk
/// cache decide). Setting and restoring it costs a few microseconds, and a cursor changed for less than a
/// screen refresh shows, if at all, for a single frame, so short work does not make it flicker.
class BusyCursor final {
    Q_DISABLE_COPY_MOVE(BusyCursor)

public:
    BusyCursor();
    ~BusyCursor();
};

} // namespace ui::shell
