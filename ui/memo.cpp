// SPDX-License-Identifier: MIT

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
    // Decoded straight into the string, in one pass: each line break as the view's own "\n", so that a
    // break at the very end still shows its empty line. A byte never gives more than one UTF-16 unit.
    QString text(qsizetype(tips::visibleText(bytes).size()), Qt::Uninitialized);
    text.truncate(qsizetype(tips::decodeForDisplay(bytes, reinterpret_cast<char16_t*>(text.data()))));
    return text;
}

void Memo::loadText(std::string bytes)
{
    if (bytes == m_bytes && bytes.find('\0') == std::string::npos)
        return;
    // The document takes the text directly: the view's own setPlainText would then go over the whole text
    // once more to give it the character format it already has, a sixth of the time for a large tip. As
    // there, no caret is in the document while the text goes in, or its selection would grow over all of
    // it, and laying that out would cost more; the caret comes back at the start.
    setTextCursor(QTextCursor());
    document()->setPlainText(displayText(bytes));
    setTextCursor(QTextCursor(document()));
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
