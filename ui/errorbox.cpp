/*
 * Shows a message in a critical message box and blocks until it is dismissed.
 */
#include "errorbox.h"

ErrorBox::ErrorBox(const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, QStringLiteral("Varnok"), text, QMessageBox::Ok, parent)
{
}

void ErrorBox::show(std::string_view message)
{
    ErrorBox box(textFor(message));
    box.exec();
}

QString ErrorBox::textFor(std::string_view message)
{
    QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    // Compared unsigned, so a closing UTF-8 byte such as 0xA9 also ranks above '.' (46).
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        text += QLatin1Char('.');
    return text;
}
