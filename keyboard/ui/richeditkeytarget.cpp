/*
 * Lets the keyboard type into a rich-text pane by passing format, focus and identity straight to
 * it. Only replacing the selection has logic of its own: it checks the pane first, then chooses a
 * format, then inserts.
 */
#include "keyboard/ui/richeditkeytarget.h"

#include "richedit/ui/multiricheditview.h"

#include <QApplication>
#include <QTextCursor>

CHARFORMAT CRichEditKeyTarget::GetTargetCharFormat()
{
    return m_pPane->GetCharFormatSelection();
}

void CRichEditKeyTarget::SetTargetCharFormat(const CHARFORMAT& format)
{
    m_pPane->SetCharFormat(format);
}

void CRichEditKeyTarget::ReplaceTargetSelection(const QString& text)
{
    QTextCursor c = m_pPane->textCursor();
    // The room is tested against the whole new text, without counting the selection it would
    // replace.
    if (m_pPane->isReadOnly() || m_pPane->RoomForInsertion() < text.size()) {
        QApplication::beep();
        return;
    }
    QTextCharFormat format;
    if (c.hasSelection()) {
        QTextCursor first(c.document());
        // A cursor reports the format of the character before it, so this one has to end one past
        // the selection's start to describe the first selected character.
        first.setPosition(c.selectionStart());
        first.setPosition(c.selectionStart() + 1, QTextCursor::KeepAnchor);
        format = first.charFormat();
    } else {
        format = c.charFormat();
    }
    if (format.isImageFormat()) {
        // Text behind a picture is text.
        format.clearProperty(QTextFormat::ImageName);
        format.clearProperty(QTextFormat::ImageWidth);
        format.clearProperty(QTextFormat::ImageHeight);
        format.setObjectType(QTextFormat::NoObject);
    }
    c.insertText(text, format);
    // textCursor gave a copy; setting it back moves the pane's caret behind the inserted text.
    m_pPane->setTextCursor(c);
}

void CRichEditKeyTarget::FocusTarget()
{
    m_pPane->setFocus(Qt::OtherFocusReason);
}

QObject* CRichEditKeyTarget::TargetObject()
{
    return m_pPane;
}
