#include "memo.h"

#include "fonts.h"
#include "tips/encoding.h"
#include "tips/files.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

Memo::Memo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, yet the caret shows and the keys move it, as in a read-only edit control.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    setFont(look::font(look::courierNew, 12));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, look::buttonFace());
    colours.setColor(QPalette::Text, look::black);
    setPalette(colours);
    setTabStopDistance(8 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

QString Memo::displayText(std::string_view bytes)
{
    const std::string_view visible = tips::visibleText(bytes);
    // Each line break as the view's own "\n", so that a break at the very end still shows its empty line.
    const std::string utf8 =
        tips::toUtf8(tips::normalizeLineBreaks(visible, "\n"), tips::detectEncoding(visible));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void Memo::loadText(std::string bytes)
{
    if (bytes == m_bytes && bytes.find('\0') == std::string::npos)
        return;
    setPlainText(displayText(bytes));
    m_bytes = std::move(bytes);
    moveToStart();
}

void Memo::moveToStart()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

QMimeData* Memo::createMimeDataFromSelection() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}
