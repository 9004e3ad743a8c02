// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace ui::components {

/// The text of the text view, as one UTF-16 string, with where each of its lines starts. Lines are split
/// at "\n" only: the text holds one for each break of the line-break rule, and every other character
/// (U+2028 and U+2029 among them) is part of its line.
class MemoText {
public:
    MemoText() { index(); }
    explicit MemoText(QString text)
        : m_text(std::move(text))
    {
        index();
    }

    const QString& text() const { return m_text; }
    int size() const { return int(m_text.size()); }
    int lineCount() const { return int(m_starts.size()); }
    int lineStart(int line) const { return m_starts[std::size_t(line)]; }
    /// Where \a line ends, before its "\n".
    int lineEnd(int line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 1 : size(); }
    int lineLength(int line) const { return lineEnd(line) - lineStart(line); }
    QStringView line(int line) const { return QStringView(m_text).mid(lineStart(line), lineLength(line)); }
    /// The line that holds \a position (a position at a line's end belongs to that line).
    int lineOf(int position) const;
    /// The widest line in columns of the fixed-pitch font, tabs taken to the next multiple of
    /// tabColumns, marks taking none: the line measured for the scroll bar before any other is drawn.
    int widestColumns() const { return m_widestColumns; }
    int widestLine() const { return m_widestLine; }

    static constexpr int tabColumns = 8;

private:
    void index();

    QString m_text;
    std::vector<int> m_starts;
    int m_widestColumns = 0;
    int m_widestLine = 0;
};

} // namespace ui::components
