#pragma once
// The rules of list printing: the print layout taken from the settings record,
// how many cards fit on a page, how many pages a document takes, and which card
// side each cell of a page carries. Pure functions, no window, no device.
#include "platform/placement.h"
#include "port/printnumbers.h"

class CAppSettings;

// The print layout of a list window; lengths in twips.
struct CPrintLayout {
    int nMode = kPrintTable;
    int nFrame = kFrameSolid;
    int nCardCX = 0;
    int nCardCY = 0;
    RECT rcPageMargin;
    RECT rcCardMargin;
    int nUnit = 0; // 0 cm, 1 inch
};

// The layout as the settings record holds it ("Vokview"), made usable: a mode
// outside 0 to 3, a frame style outside 0 to 2 or a unit outside 0 to 1 counts
// as 0; a card size below 5 twips counts as 5.
CPrintLayout PrintLayoutFromSettings(const CAppSettings& settings);
// The same rules applied to values already in a layout.
CPrintLayout NormalizePrintLayout(CPrintLayout layout);
// The layout's values into the settings record.
void StorePrintLayout(const CPrintLayout& layout, CAppSettings& settings);

// The printable area of a page `pageCX` by `pageCY` twips inside its margins.
RECT PrintableArea(int pageCX, int pageCY, const RECT& pageMargin);

// Cards on a page: two columns in table mode (front and back), else as many
// cards as fit across; rows as many as fit down. Either may be 0 (no card fits).
struct PrintGrid {
    int columns = 0;
    int rows = 0;
    bool operator==(const PrintGrid&) const = default;
};
PrintGrid PrintGridOf(int mode, const RECT& area, int cardCX, int cardCY);

// The pages that `cards` cards take: a partly filled last page counts, duplex
// mode takes two pages (backs, then fronts) for each sheet. An empty document,
// or a layout where no card fits, takes one (empty) page.
int PrintPageCount(int cards, int mode, const RECT& area, int cardCX, int cardCY);

// What the cell in row r, column c of page `page` (from 0) carries: the card
// index (possibly beyond the document's end: the cell stays empty) and the side
// (0 front, 1 back). Backs are mirrored in each row so that they fall behind
// their fronts.
struct PrintCell {
    int card = 0;
    int side = 0;
    bool operator==(const PrintCell&) const = default;
};
PrintCell PrintCellOf(int mode, int page, int r, int c, const PrintGrid& grid);

// The rectangle of the cell in row r, column c: the cards are centred across
// the area and stacked from its top.
RECT PrintCellRect(const RECT& area, const PrintGrid& grid, int r, int c, int cardCX, int cardCY);
// The rectangle inside the card margins.
RECT PrintTextRect(const RECT& cell, const RECT& cardMargin);

// The width in which the tallest card side is measured: the card width inside
// its left and right margins, at least 1 twip.
int MeasureWidth(int cardCX, const RECT& cardMargin);
