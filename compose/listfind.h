#pragma once
// The rules of find in lists: where a find text stands in a card's text, the
// whole-word test, the ring of recent find texts, and the order in which the
// open documents are searched.
#include <QList>
#include <QString>

// Upper case character by character, so positions stay where they were
// ("ß" stays one character; QString::toUpper would make it "SS").
QString UpperPerCharacter(const QString& text);

// Whether the `length` characters at `index` of `text` form a whole word: a
// separator (" \t\n\r.,;!?-()") or the start before them, a separator or the
// end after them.
bool IsWholeWordAt(const QString& text, int length, int index);

// The position of the first occurrence of `find` in `text`, -1 when there is
// none; without `matchCase` both are compared in upper case. With
// `wholeWords` the first occurrence must be a whole word: a later one is not
// looked at.
int FindInCardText(const QString& text, const QString& find, bool matchCase, bool wholeWords);

// The ring of recent find texts: slots 0 to 9 are used, slot 10 stays empty.
struct FindHistory {
    QString texts[11];
    int next = 0; // the slot that takes the next text
};
// Stores the text unless it is the one stored last.
void AddToFindHistory(FindHistory& history, const QString& text);

// What the walk through the open documents needs of each loaded document.
struct FindWalkEntry {
    bool isDeck = false;
    bool shown = false;     // in the pool's shown list
    bool inProject = false; // a box of the open project
};
// The loaded documents to search after the one at `start`, in order: from
// after it to the end of the list, then from the start of the list, the decks
// first when the search began in a deck and the boxes first when it began in
// a box. Every shown deck and every box of the project but the start comes
// exactly once. `start` may be -1 (not loaded).
QList<int> FindWalkOrder(const QList<FindWalkEntry>& loaded, int start, bool startIsBox);
