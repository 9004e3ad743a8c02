// SPDX-License-Identifier: MIT

#pragma once

#include <QMessageBox>

#include <string_view>

namespace ui::shell {

/// The error box: the failure's message with the full-stop rule, caption "Varnok", stop icon, one OK,
/// modal over the whole program and above all its windows. Ctrl+C copies it as text, in the form users paste
/// into a report.
class ErrorBox final : public QMessageBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ErrorBox)

public:
    explicit ErrorBox(const QString& text, QWidget* parent = nullptr);

    /// Shows the box for \a message and waits for OK; then the window that was active is active again.
    static void report(std::string_view message);
    /// The message as the box shows it: a full stop is added when the last byte is above ".".
    static QString textFor(std::string_view message);

    /// The box as text: caption, text and buttons between lines of hyphens, each line ending in "\n".
    QString copyText() const;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui::shell
