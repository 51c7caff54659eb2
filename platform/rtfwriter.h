#pragma once
// Writing a QTextDocument, or a cursor's selection, as RTF that the Windows
// rich-edit control reads, and as plain text.
//
// RTF: {\rtf1\ansi\ansicpg1252\deff0 with a font table (a ';' in a name written
// as \'3b) and a colour table, runs with \f \fs \b \i \ul \strike \cf (and \super,
// \sub, \up, \dn), \par after each paragraph (for a selection: between
// paragraphs), non-ASCII characters as \uN\'3f, pictures as \pict\pngblip, and
// legacy object groups verbatim.
#include <QByteArray>

class QTextCursor;
class QTextDocument;

QByteArray WriteRtf(const QTextDocument& doc);
QByteArray WriteRtf(const QTextCursor& selection);

// Plain text with CR LF between paragraphs (and for line breaks). Windows-1252
// when every character fits it; otherwise UTF-8 behind a byte-order mark, so no
// character is lost. Pictures are left out.
QByteArray WritePlainText(const QTextDocument& doc);
QByteArray WritePlainText(const QTextCursor& selection);
