// SPDX-License-Identifier: MIT

#include "memotext.h"

#include <algorithm>

namespace ui::components {

namespace {

/// Columns of \a line, counted as widestColumns says.
int columnsOf(QStringView line)
{
    int columns = 0;
    // The combining diacritical marks, U+0300 to U+036F, the commonest, are known without a look-up.
    for (const QChar c : line) {
        if (c == u'\t')
            columns = (columns / MemoText::tabColumns + 1) * MemoText::tabColumns;
        else if (c.unicode() < 0x300 || (c.unicode() >= 0x370 && !(c.isMark() || c.isLowSurrogate())))
            ++columns;
    }
    return columns;
}

} // namespace

void MemoText::index()
{
    const char16_t* const begin = reinterpret_cast<const char16_t*>(m_text.constData());
    const char16_t* const end = begin + m_text.size();
    const auto count = std::size_t(std::count(begin, end, u'\n'));
    m_starts.clear();
    m_starts.reserve(count + 1);
    m_starts.push_back(0);
    m_widestColumns = 0;
    m_widestLine = 0;
    for (const char16_t* p = begin;;) {
        const char16_t* const lineEnd = std::find(p, end, u'\n');
        // Only a line that could be wider than the widest so far (a tab at most takes eight columns).
        if ((lineEnd - p) * tabColumns > m_widestColumns) {
            if (const int columns = columnsOf(QStringView(p, lineEnd)); columns > m_widestColumns) {
                m_widestColumns = columns;
                m_widestLine = int(m_starts.size()) - 1;
            }
        }
        if (lineEnd == end)
            break;
        p = lineEnd + 1;
        m_starts.push_back(int(p - begin));
    }
}

int MemoText::lineOf(int position) const
{
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin()) - 1;
}

} // namespace ui::components
