// SPDX-License-Identifier: MIT

#include "memonavigation.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui::components {

namespace {

/// Units of the line looked at on each side of a position.
constexpr int window = 1024;

/// The characters Qt's text layout takes as word separators besides white space.
bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
        return true;
    // Letters, digits and an underscore end up here, so foo_bar is one word.
    default:
        return false;
    }
}

// The position must be below the text's size. The callers keep to that by testing their limit, at
// most the line's end, before they look.
bool isSpace(const QString& text, int position)
{
    return text.at(position).isSpace();
}

bool isSeparatorAt(const QString& text, int position)
{
    return isSeparator(text.at(position));
}

/// The grapheme boundaries of \a line's units from \a from to \a to, found by Qt's own rules.
class Clusters {
public:
    // The finder reads the text in place, so this object must not outlive the text or a change to
    // it. For position 5000 in a line of units 0 to 10000, it sees units 3976 up to, not
    // including, 6024.
    Clusters(const MemoText& text, int line, int position)
        : m_start(std::max(text.lineStart(line), position - window))
        , m_end(std::min(text.lineEnd(line), position + window))
        , m_finder(QTextBoundaryFinder::Grapheme, text.text().constData() + m_start, m_end - m_start)
    {
    }

    int next(int position)
    {
        m_finder.setPosition(position - m_start);
        const qsizetype next = m_finder.toNextBoundary();
        // The finder counts from the window's start and gives -1 when it has no further boundary;
        // the window's end then still takes the caret forward.
        return next < 0 ? m_end : m_start + int(next);
    }

    int previous(int position)
    {
        m_finder.setPosition(position - m_start);
        const qsizetype previous = m_finder.toPreviousBoundary();
        return previous < 0 ? m_start : m_start + int(previous);
    }

private:
    // Both bounds stay declared before the finder, whose initializer reads them.
    int m_start;
    int m_end;
    QTextBoundaryFinder m_finder;
};

} // namespace

int nextCharacter(const MemoText& text, int position)
{
    if (position >= text.size())
        return text.size();
    const int line = text.lineOf(position);
    // The finder's window stops at the line's end, so the break is stepped over here.
    if (position == text.lineEnd(line))
        return position + 1;
    return Clusters(text, line, position).next(position);
}

int previousCharacter(const MemoText& text, int position)
{
    if (position <= 0)
        return 0;
    const int line = text.lineOf(position);
    if (position == text.lineStart(line))
        return position - 1;
    return Clusters(text, line, position).previous(position);
}

// In "foo, bar" the stops from 0 are 3, 5 and 8: the comma is a run of its own and takes the blank
// after it. On a blank, only the white space is skipped.
int nextWord(const MemoText& text, int position)
{
    if (position >= text.size())
        return text.size();
    const int line = text.lineOf(position);
    const int end = text.lineEnd(line);
    if (position == end)
        return position + 1;
    const QString& s = text.text();
    // One limit serves the word and the white space after it, so a call moves at most a window in
    // all.
    const int limit = std::min(end, position + window);
    if (isSeparatorAt(s, position)) {
        ++position;
        while (position < limit && isSeparatorAt(s, position))
            ++position;
    } else {
        while (position < limit && !isSpace(s, position) && !isSeparatorAt(s, position))
            ++position;
    }
    while (position < limit && isSpace(s, position))
        ++position;
    return position;
}

// White space is skipped first, then one run, so from 8 in "foo, bar" the stops are 5, 3 and 0.
int previousWord(const MemoText& text, int position)
{
    if (position <= 0)
        return 0;
    const int line = text.lineOf(position);
    const int start = text.lineStart(line);
    if (position == start)
        return position - 1;
    const QString& s = text.text();
    const int limit = std::max(start, position - window);
    while (position > limit && isSpace(s, position - 1))
        --position;
    if (position > limit && isSeparatorAt(s, position - 1)) {
        --position;
        while (position > limit && isSeparatorAt(s, position - 1))
            --position;
    } else {
        while (position > limit && !isSpace(s, position - 1) && !isSeparatorAt(s, position - 1))
            --position;
    }
    return position;
}

Span wordAt(const MemoText& text, int position)
{
    position = std::clamp(position, 0, text.size());
    const int line = text.lineOf(position);
    const int start = text.lineStart(line);
    const int end = text.lineEnd(line);
    const QString& s = text.text();
    // The word's start: from just after the position back to where a word begins, as Qt's text cursor
    // finds it; none when the position ends the line after white space or a separator.
    int first = position;
    if (position > start) {
        if (position == end && (isSpace(s, position - 1) || isSeparatorAt(s, position - 1)))
            return {position, position};
        // Starting one further on makes the character at the position count. In "foo bar", 4 stays
        // at the start of bar instead of going back to 0, while 3, the blank, finds foo.
        first = previousWord(text, position < end ? position + 1 : position);
        first = std::max(first, start);
    }
    int last = first;
    // A word longer than the window is selected in part, still with the character at the position:
    // 3000 in a word from 0 to 5000 gives 1977 to 3001.
    const int limit = std::min(end, first + window);
    if (last < limit && isSeparatorAt(s, last)) {
        ++last;
        while (last < limit && isSeparatorAt(s, last))
            ++last;
    } else {
        while (last < limit && !isSpace(s, last) && !isSeparatorAt(s, last))
            ++last;
    }
    // The white space after the word is left out, and a line's leading blanks give an empty span
    // at its start.
    return {first, last};
}

} // namespace ui::components
