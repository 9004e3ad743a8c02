// SPDX-License-Identifier: MIT

#include "errorbox.h"

#include "application.h"
#include "components/caption.h"
#include "components/fonts.h"
#include "dispatch/dispatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>

namespace ui::shell {

ErrorBox::ErrorBox(const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, applicationTitle, text, QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    // The message font of the desktop the program comes from, whatever the system's default family is.
    setFont(components::pixelFont(components::msSansSerif, 11));
    setWindowModality(Qt::ApplicationModal);
    // A caption and a close box only, and a plain OK, as a message box has. It stays on top, as the search
    // dialog does, so that no window of the program hides it while it holds the program.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    for (QAbstractButton* button : buttons())
        button->setIcon({});
}

void ErrorBox::report(std::string_view message)
{
    // The box only blocks input to the other windows and leaves their enabled state alone, so a window
    // disabled before stays disabled after it; the active one has to be given back by hand.
    const QPointer<QWidget> active = QApplication::activeWindow();
    ErrorBox box(textFor(message));
    box.exec();
    if (active && active->isVisible())
        active->activateWindow();
}

QString ErrorBox::textFor(std::string_view message)
{
    QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    // A message that ends in a letter or digit reads as a sentence and gets its full stop; one that ends
    // in punctuation such as ")" is shown as it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        text += QLatin1Char('.');
    return text;
}

QString ErrorBox::copyText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    QString copy = rule + windowTitle() + QLatin1Char('\n') + rule + text() + QLatin1Char('\n') + rule;
    for (const QAbstractButton* button : buttons()) {
        // The access-key marker is not part of the caption as the user reads it.
        copy += components::shownCaption(button->text()) + QStringLiteral("   ");
    }
    copy += QLatin1Char('\n') + rule;
    return copy;
}

void ErrorBox::changeEvent(QEvent* event)
{
    dispatch::guarded([&] {
        QMessageBox::changeEvent(event);
        // Minimized, the box would leave the program waiting for an OK that nobody can see.
        refuseMinimizing(*this, *event);
    });
}

void ErrorBox::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        dispatch::guarded([this] { QGuiApplication::clipboard()->setText(copyText()); });
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

} // namespace ui::shell
