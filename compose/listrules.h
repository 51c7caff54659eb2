#pragma once
// The rules of the list window that decide something: how a key moves the
// selection and the scroll position, which row a point falls on, where hints
// and centring scroll to, the automatic row height, the cell cache's key and
// which hints empty it, the status numbers, the title prefix and the default
// placement. Pure functions, no window.
#include <QString>
#include <QtGlobal>

// The two ends of a list selection (card indices, -1 none). They are not kept
// ordered; the selected rows run from the smaller to the larger.
struct ListSelection {
    int first = -1;
    int second = -1;
    bool operator==(const ListSelection&) const = default;
    int Low() const { return qMin(first, second); }
    int High() const { return qMax(first, second); }
    // No end below 0.
    bool IsEmpty() const { return first < 0 || second < 0; }
};

// An end below 0 clears both ends: a selection is either two real ends or none.
ListSelection NormalizeSelection(ListSelection s);

// What the list window sees when a key is pressed.
struct ListKeyState {
    ListSelection sel;
    int count = 0;     // the document's cards now
    int cachedCount = 0; // the view's cached count (End scrolls by it)
    int pos = 0;       // first visible row
    int visible = 1;   // whole rows in the client area (at least 1)
};

enum class ListKey { Up, Down, PageUp, PageDown, Home, End, Other };

// The result of a movement key: the new selection (normalized) and the row to
// scroll to (-1: the position stays). `handled` is false for a key that moves
// nothing (Ctrl held, Left, Right, others); the selection then is unchanged.
struct ListKeyResult {
    ListSelection sel;
    int scrollTo = -1;
    bool moved = false;
};
ListKeyResult MoveSelectionByKey(const ListKeyState& state, ListKey key, bool shift, bool ctrl);

// The row under a point at y (client pixels). Points above the top edge give
// rows above the first visible one, never below row 0.
int RowFromY(int y, int pos, int cellHeight);

// The scroll position after hint 5 (a card appended) and hint 6 (the top card
// taken), with automatic scrolling on; `cachedCount` is the view's count.
int ScrollAfterAppend(int pos, int cachedCount, int visible);
int ScrollAfterTopRemoved(int pos, int cachedCount, int visible);
// Hint 7: the selection's first end in the middle (never a negative row).
int ScrollToCenter(int selFirst, int visible);
// The position that SelectAndCenter sets for `index`.
int ScrollForSelectAndCenter(int index, int cachedCount, int visible);

// The number of cards DeleteSelection removes, all at the selection's lower
// end: none for an empty selection or one that starts beyond the last card.
int CardsToDelete(ListSelection sel, int count);

// The height of a row for `lines` lines: the line height (height plus external
// leading) of the side with the larger height, the back on a tie, plus 12.
struct ListFontMetrics {
    int height = 0;
    int externalLeading = 0;
};
int DefaultCellHeight(int lines, ListFontMetrics front, ListFontMetrics back);
// Row heights never below 10.
inline int ClampCellHeight(int pixels) { return qMax(pixels, 10); }
// The hidden side from the settings: -1, 0 or 1; anything else shows both.
inline int CheckedHiddenSide(int fadeout) { return fadeout >= -1 && fadeout <= 1 ? fadeout : -1; }

// What one cached cell picture stands for.
struct ListCellKey {
    const void* card = nullptr;
    int side = 0;
    int width = 0;
    bool selected = false;
    bool operator==(const ListCellKey&) const = default;
};
size_t qHash(const ListCellKey& key, size_t seed = 0);
// Whether an update hint empties the cell cache: every hint but 5, 6, 7 and
// those whose low word is 3 (show a card: the cards stay as they are).
bool HintEmptiesCellCache(quintptr hint);

// The first number of "Card %d of %d": the selection's first end + 1 while it
// names a card, else 0.
int StatusCardNumber(int selFirst, int count);

// The title prefix of a list window: "" for a deck; for a box "Pool - " without
// a project or for the project's box 0, else "Box<index> - ".
QString ListTitlePrefix(bool isBox, bool projectOpen, int boxIndex);

// The length of a statistics tab for a value (capped at 10).
int StatsTabLength(int value);

// The normal rectangle (left, top, right, bottom) of list window i when no
// placement is stored.
struct ListRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ListRect&) const = default;
};
ListRect DefaultListRect(int i);
