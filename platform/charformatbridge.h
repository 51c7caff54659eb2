#pragma once
// Between the 60-byte character-format record and QTextCharFormat.
//
// Sizes: yHeight is in twips (1/20 point). Colour: CFE_AUTOCOLOR means "no
// foreground of its own". Offset (yOffset, twips, positive raises the text) maps
// to super- or subscript with the amount kept in kOffsetProperty. Charset and
// pitch-and-family are kept in properties of their own so they survive a trip
// through the document.
#include "platform/charformat.h"

#include <QTextCharFormat>

class QTextCursor;

enum : int {
    kOffsetProperty = QTextFormat::UserProperty + 0x4b10,      // int, twips
    kCharSetProperty = QTextFormat::UserProperty + 0x4b11,     // int, 0..255
    kPitchFamilyProperty = QTextFormat::UserProperty + 0x4b12, // int, 0..255
};

// A format with only the record's masked properties set.
QTextCharFormat ToTextCharFormat(const CHARFORMAT& cf);
// The record for a format; the mask is the given one. Properties the format does
// not set read as their defaults (regular, automatic colour, the application's
// font).
CHARFORMAT FromTextCharFormat(const QTextCharFormat& format, quint32 mask = CFM_ALL);
// The format of the selection: the values of its first character, with a mask bit
// set only where every character of the selection agrees. Pictures count only in
// a selection of nothing but pictures; unset face and size come from the
// document's default font. With no selection, the cursor's current format and the
// full mask.
CHARFORMAT SelectionCharFormat(const QTextCursor& selection);
// Applies the record's masked properties to every character of the selection,
// leaving every other property as it is (one undo step). With no selection, the
// cursor's format for new text is changed.
void ApplyCharFormat(QTextCursor& selection, const CHARFORMAT& cf);
// The face a format names (its first font family); empty when it names none.
QString FormatFaceName(const QTextCharFormat& format);
// Changes one format by the record's masked properties.
void MergeCharFormat(QTextCharFormat& format, const CHARFORMAT& cf);
