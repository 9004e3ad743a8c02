// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextEdit>

#include <string>

class QMimeData;

/// The read-only text view of a tip: no wrapping, both scroll bars, Tab moves the focus on. It keeps the
/// bytes it shows, so that loading the same bytes again leaves the caret and the scroll position alone.
class Memo final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Memo)

public:
    explicit Memo(QWidget* parent = nullptr);

    /// Shows a file's \a bytes up to their first NUL, each line break as one, decoded as the file's
    /// encoding. Bytes equal to those shown change nothing, unless they hold a NUL: then only a part of
    /// them was shown, and the view is filled afresh.
    void loadText(std::string bytes);
    /// The bytes last loaded, whole.
    const std::string& bytes() const { return m_bytes; }

    /// Leaves nothing selected, the caret at the very start and the view at its first line and column.
    void moveToStart();

    /// How a file's bytes are shown: the part before the first NUL, decoded, lines joined by "\n".
    static QString displayText(std::string_view bytes);

protected:
    /// Copies plain text only, exactly as shown (no-break spaces stay what they are).
    QMimeData* createMimeDataFromSelection() const override;

private:
    std::string m_bytes;
};
