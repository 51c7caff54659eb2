#pragma once
// Reading rich text (RTF as word processors and the Windows rich-edit control
// write it) and plain text into a QTextDocument.
//
// The reader keeps the text with its character formats (font face, size, bold,
// italic, underline, strike-out, colour, super- and subscript), paragraph breaks,
// line breaks and tabs, and pictures (PNG, JPEG and DIB data). A legacy embedded
// object is shown by its result picture, or a placeholder, and keeps its original
// group bytes (see rtfimages.h). Hidden text (\v) is left out. Where a run names
// fonts for kinds of text (\loch, \hich, \dbch with \af), East Asian text takes
// its own font. Damaged input never crashes the reader: it reads what it can and
// stops at the end of the bytes.
#include <QByteArray>

class QTextCursor;
class QTextDocument;

// True when the bytes start (after white space) with "{\rtf".
bool LooksLikeRtf(const QByteArray& bytes);

// Inserts the RTF at the cursor, replacing its selection, as one undo step. A
// final paragraph mark in the RTF becomes a paragraph break at the insertion
// point. Bytes that are not RTF are inserted as plain text (ReadPlainText) and
// the result is false; true otherwise. The cursor ends after the inserted text.
bool ReadRtf(const QByteArray& rtf, QTextCursor& at);
// Replaces the whole document with the RTF. The RTF's final paragraph mark is the
// document's last paragraph (it adds no empty line). Not-RTF: as above.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc);

// Plain text: CR LF, CR or LF each end a paragraph. A UTF-8 or UTF-16 byte-order
// mark, or bytes that are valid UTF-8, are read as such; other bytes as Windows-1252.
// Into a cursor: the text replaces the selection in the cursor's format. Into a
// document: the text replaces everything in the format at the document's start.
void ReadPlainText(const QByteArray& text, QTextCursor& at);
void ReadPlainText(const QByteArray& text, QTextDocument& doc);
