// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QUrl;

namespace ui::shell {

// What the panels ask of the desktop, each behind a seam that tests replace.

/// The system's default message beep (under X the display's bell).
void beep();
/// Replaces the beep, so that a test can count it; an empty function restores the system beep.
void setBeep(std::function<void()> beep);

/// Asks the desktop to open \a url: the default browser for a web address, the mail program for mailto:.
/// Whether anything handled it is not examined.
void openUrl(const QUrl& url);
/// Replaces the desktop's open action; an empty function restores it.
void setUrlOpener(std::function<void(const QUrl&)> opener);

} // namespace ui::shell
