#pragma once
// The whole plain text of a rich-text pane, in and out: the compose window, the
// font command of the compose panes and the review window's answer pane use
// them on any pane.
#include <QString>
#include <QTextCursor>
#include <QTextEdit>

// The pane's whole text becomes `text`, in the format set for the selection.
inline void SetPaneText(QTextEdit& pane, const QString& text)
{
    const QTextCharFormat format = pane.currentCharFormat();
    QTextCursor all(pane.document());
    all.select(QTextCursor::Document);
    all.insertText(text, format);
    QTextCursor start(pane.document());
    pane.setTextCursor(start);
    pane.setCurrentCharFormat(format);
}

// The pane's whole plain text; a line break is "\n".
inline QString GetPaneText(const QTextEdit& pane)
{
    return pane.toPlainText();
}
