#pragma once
// The number fields of dialogs: what text a field takes as a whole number, and
// the message for text it refuses.
#include <QString>
#include <QStringList>
#include <climits>

enum : unsigned {
    IDS_ENTER_INTEGER_RANGE = 61713, // "Please enter an integer between %1 and %2."
};

struct IntFieldResult {
    bool ok = false;
    int value = 0;
    unsigned messageId = 0; // when refused: 61712 (no number) or 61713 (out of range)
    QStringList args;       // the message's arguments
};

// A field's text as a whole number: blanks and tabs around it, an optional sign
// and at least one digit, nothing else; a number beyond 32 bits is no number.
// A number outside min..max is refused with the range message.
IntFieldResult ParseIntField(const QString& text, int min = INT_MIN, int max = INT_MAX);
