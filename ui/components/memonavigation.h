// SPDX-License-Identifier: MIT

#pragma once

#include "memotext.h"

namespace ui::components {

// Where the caret goes in the text view's text, as Qt's text controls move it: by grapheme cluster, by
// word (a run of letters, or a run of the separators . , ? ! and the like, with the white space after it),
// across a line break as one step. Each looks only at a window of its line around the position, so a
// line or a cluster of megabytes costs what a short one does; a cluster longer than the window is
// crossed a window at a time.

int nextCharacter(const MemoText& text, int position);
int previousCharacter(const MemoText& text, int position);
int nextWord(const MemoText& text, int position);
int previousWord(const MemoText& text, int position);

/// The word a double click at \a position selects: its start and end (equal where there is none).
struct Span {
    int start = 0;
    int end = 0;
};
Span wordAt(const MemoText& text, int position);

} // namespace ui::components
