// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

#include <utility>

namespace ui::components {

class Memo;

/// How screen readers read the text view: an editable-text role, read-only, its whole text as the value,
/// and the text interface (text by ranges and lines, caret, selection, character geometry).
class MemoAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MemoAccessible(Memo* memo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    Memo* memo() const;
    /// The character, word or line around \a offset: its start and end.
    std::pair<int, int> span(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString textIn(std::pair<int, int> span, int* startOffset, int* endOffset) const;
};

} // namespace ui::components
