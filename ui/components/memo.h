// SPDX-License-Identifier: MIT

#pragma once

#include "memolines.h"
#include "memonavigation.h"
#include "memotext.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

class QMenu;
class QMimeData;

namespace ui::components {

/// The read-only text view of a tip: no wrapping, both scroll bars, Tab moves the focus on; a caret and a
/// selection that the mouse and the keys move, Ctrl+C and a context menu to copy.
///
/// It holds the text as one string with an index of its lines and lays out and draws only the lines in
/// sight, so a tip of megabytes, or of millions of lines, shows as fast as a short one. The vertical scroll
/// bar counts lines, the horizontal one pixels. Loading a text equal to the one shown leaves the caret and
/// the scroll position alone.
class Memo final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Memo)

public:
    enum MoveMode { MoveAnchor, KeepAnchor };

    /// The caret and the other end of the selection, as positions in the text.
    class Cursor {
    public:
        Cursor() = default;
        Cursor(int anchor, int position)
            : m_anchor(anchor)
            , m_position(position)
        {
        }
        int anchor() const { return m_anchor; }
        int position() const { return m_position; }
        bool hasSelection() const { return m_anchor != m_position; }
        int selectionStart() const { return std::min(m_anchor, m_position); }
        int selectionEnd() const { return std::max(m_anchor, m_position); }
        /// Moves the caret to \a to, the anchor with it unless \a mode keeps it.
        void setPosition(int to, MoveMode mode = MoveAnchor)
        {
            m_position = to;
            if (mode == MoveAnchor)
                m_anchor = to;
        }
        bool operator==(const Cursor&) const = default;

    private:
        int m_anchor = 0;
        int m_position = 0;
    };

    explicit Memo(QWidget* parent = nullptr);

    /// The longest text the view takes, in bytes: 8 MiB. A longer tip is refused as it is read.
    static constexpr std::size_t capacity = 8 * 1024 * 1024;

    /// Shows a file's \a bytes up to their first NUL, each line break as one, decoded as the file's
    /// encoding. A text equal to the one shown changes nothing, unless the bytes hold a NUL: then only a
    /// part of them was shown, and the view is filled afresh.
    void loadText(std::string bytes);
    /// How a file's bytes are shown: the part before the first NUL, decoded, lines joined by "\n".
    static QString displayText(std::string_view bytes);

    const QString& toPlainText() const { return m_text.text(); }
    const MemoText& text() const { return m_text; }

    Cursor textCursor() const { return m_cursor; }
    /// Sets the caret and selection (each clamped to the text) and scrolls the caret into sight.
    void setTextCursor(Cursor cursor);
    QString selectedText() const;

    void selectAll();
    /// Puts the selection on the clipboard as plain text, exactly as shown; nothing without a selection.
    void copy();
    /// Leaves nothing selected, the caret at the very start and the view at its first line and column.
    void moveToStart();

    /// The first line in sight, the vertical scroll bar's value.
    int firstVisibleLine() const;
    /// The rectangle of the character at \a position (of the caret there, at a line's end), in the
    /// viewport's coordinates.
    QRect characterRect(int position) const;
    /// The position nearest to \a point, in the viewport's coordinates.
    int positionAt(QPoint point) const;
    /// Scrolls so that \a position is in sight, as the view does for its caret.
    void ensureVisible(int position);

    /// The context menu a user expects of a read-only text: Copy and Select All, named as Qt's own text
    /// controls name them, so that Qt's translations apply.
    QMenu* createStandardContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    /// Moves the caret as the user does: into sight, the caret shown, the selection offered to X11's
    /// selection clipboard; \a keepX keeps the column aimed at by the Up and Down keys.
    void moveCaret(int position, MoveMode mode, bool keepX = false);
    void setCursorQuietly(Cursor cursor);
    /// The position on the line \a lines away from the caret's, at the column aimed at.
    int lineMove(int lines);
    /// Pages down or up, the caret with the view unless \a withCaret is false.
    void pageMove(bool down, MoveMode mode, bool withCaret = true);
    int linesInSight() const;
    /// Where the first line in sight starts in the viewport.
    int textTop() const;
    void updateScrollBars();
    void restartBlinking();
    void offerSelection();
    QMimeData* selectionData() const;
    void dragTo(QPoint point);
    /// The line holding \a position, with its line break.
    Span lineSpan(int position) const;
    /// Tells screen readers where the caret and the selection are now, when something changed.
    void reportCursor(Cursor before);

    MemoText m_text;
    mutable MemoLines m_lines;
    Cursor m_cursor;
    bool m_partial = false; ///< the text shown was cut at a NUL
    qreal m_aimedX = -1;    ///< where Up and Down aim, -1 when at the caret
    int m_pageY = 0;        ///< where in the view the caret was when paging began
    bool m_pageYValid = false;
    bool m_caretOn = false;
    bool m_selecting = false;
    bool m_mightDrag = false; ///< pressed inside the selection, which a move would drag away
    enum class SelectionUnit { Characters, Words, Lines };
    SelectionUnit m_unit = SelectionUnit::Characters; ///< what a drag selects by
    Span m_unitSpan;                                  ///< the word or line clicked, which stays selected
    QPoint m_dragPoint;
    QPoint m_tripleClickPoint;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    QBasicTimer m_tripleClick;
};

} // namespace ui::components
