#pragma once
// What the deck-properties sheet shows and sets per side of a deck: word wrap,
// key-set file, question prompt, keyboard layout and default character format.
// The sheet is filled from the deck, edits a copy, and OK writes it back in one
// go, making its key-set files, layouts and formats the program's defaults.
#include "platform/charformat.h"

#include <QString>

class CAppSettings;
class CVokDoc;

struct DeckProperties {
    bool wordWrap[2] = {false, false};
    QString keyPath[2];  // the key-set files
    QString prompt[2];   // the question prompts
    QString layoutId[2]; // eight hexadecimal digits, or empty for none
    CHARFORMAT format[2];
};

// The deck's values, as the sheet shows them first.
DeckProperties ReadDeckProperties(CVokDoc& deck);

// OK of the sheet, in this order: word wrap, key sets (an unreadable file is
// reported and gives the keys read before the failure), the settings' standard
// key-set files, the main keyboard's keys, the prompts, the layouts (a non-empty
// id becomes the settings' layout of its side), the modified flag, the default
// formats and the side fonts and formats. The caller then applies the word wrap
// to its panes and sends hint 1.
void ApplyDeckProperties(CVokDoc& deck, const DeckProperties& p, CAppSettings& settings);
