/*
 * Checks the arithmetic of printing cards with plain numbers, without a printer or a window. The
 * tests follow the way a page is built: a grid from the area and card size, a page count from the
 * grid, a card and side for each cell, then the rectangles of the cell and its text. Two more
 * tests cover the step between the stored settings and a print layout, where bad values are
 * replaced on the way in. Tables hold the edge cases, and each row's name is printed when it
 * fails.
 */
#include "compose/printrules.h"
#include "shell/appsettings.h"

#include <gtest/gtest.h>

namespace {

// The origin is 100, 200 and not 0, 0, so that a rule which forgets the area's left or top gives a
// wrong result here. A negative size gives an inverted area: w = -50 puts right at 50, left of
// 100.
RECT Area(int w, int h)
{
    RECT r;
    r.left = 100;
    r.top = 200;
    r.right = 100 + w;
    r.bottom = 200 + h;
    return r;
}

// One row for PageCount: cx and cy are the card size, pages is the expected count.
struct CountCase {
    const char* name;
    int cards, mode, areaW, areaH, cx, cy;
    int pages;
};

// A 2 x 2 grid: area 2000 x 2000, cards 1000 x 1000.
const CountCase kCounts[] = {
    {"five fronts on 2 x 2", 5, kPrintFronts, 2000, 2000, 1000, 1000, 2},
    {"five in duplex", 5, kPrintDuplex, 2000, 2000, 1000, 1000, 4},
    {"eight fronts fill two pages", 8, kPrintFronts, 2000, 2000, 1000, 1000, 2},
    {"eight in duplex", 8, kPrintDuplex, 2000, 2000, 1000, 1000, 4},
    {"eight backs", 8, kPrintBacks, 2000, 2000, 1000, 1000, 2},
    {"table: ten rows take ten cards", 10, kPrintTable, 2000, 10000, 1000, 1000, 1},
    {"table: eleven cards", 11, kPrintTable, 2000, 10000, 1000, 1000, 2},
    {"empty document", 0, kPrintFronts, 2000, 2000, 1000, 1000, 1},
    {"empty document in duplex", 0, kPrintDuplex, 2000, 2000, 1000, 1000, 1},
    {"card wider than the area: one empty page", 7, kPrintFronts, 2000, 2000, 3000, 1000, 1},
    {"card taller than the area in duplex", 7, kPrintDuplex, 2000, 2000, 1000, 3000, 1},
    {"table, card taller than the area", 7, kPrintTable, 2000, 2000, 1000, 3000, 1},
    {"negative area", 3, kPrintFronts, -50, -50, 1000, 1000, 1},
    {"card sizes below 5 count as 5", 4, kPrintFronts, 10, 10, 0, -3, 1},
    {"32,000 cards of size 5", 32000, kPrintFronts, 50, 50, 5, 5, 320},
};

// The count is cards over cells, rounded up: 5 fronts on 4 cells take 2 pages, and duplex doubles
// that to 4. A table row uses two cells for one card, so 2 x 10 cells hold 10 cards. The result is
// at least 1: an empty document or a card that does not fit gives one page, which duplex does not
// double. In the last row 50 / 5 gives 10 x 10 cells, and 32000 / 100 = 320.
TEST(PrintRules, PageCount)
{
    for (const CountCase& c : kCounts)
        EXPECT_EQ(PrintPageCount(c.cards, c.mode, Area(c.areaW, c.areaH), c.cx, c.cy), c.pages) << c.name;
}

TEST(PrintRules, GridTakesTwoColumnsInTableMode)
{
    // The width has room for nine columns, but table mode keeps to two, one for each side of the
    // card.
    EXPECT_EQ(PrintGridOf(kPrintTable, Area(9000, 4000), 1000, 1000), (PrintGrid{2, 4}));
    EXPECT_EQ(PrintGridOf(kPrintFronts, Area(9000, 4000), 1000, 1000), (PrintGrid{9, 4}));
    // 999 / 1000 is 0 and stays 0. A grid without columns is how a card that is too wide shows, so
    // it must not be raised to 1.
    EXPECT_EQ(PrintGridOf(kPrintFronts, Area(999, 4000), 1000, 1000), (PrintGrid{0, 4}));
}

// The page, row r and column c count from 0. The expected cell is the card index followed by the
// side, 0 for the front and 1 for the back.
struct CellCase {
    const char* name;
    int mode, page, r, c;
    PrintCell cell;
};

// Grid of 3 columns and 2 rows (table mode: 2 columns, 2 rows).
const CellCase kCells[] = {
    {"fronts: first cell", kPrintFronts, 0, 0, 0, {0, 0}},
    {"fronts: second row", kPrintFronts, 0, 1, 2, {5, 0}},
    {"fronts: second page", kPrintFronts, 1, 0, 0, {6, 0}},
    {"backs: first card in the rightmost column", kPrintBacks, 0, 0, 2, {0, 1}},
    {"backs: leftmost column", kPrintBacks, 0, 0, 0, {2, 1}},
    {"backs: second page, second row", kPrintBacks, 1, 1, 2, {9, 1}},
    {"duplex: page 0 holds mirrored backs", kPrintDuplex, 0, 0, 2, {0, 1}},
    {"duplex: page 1 the fronts of the same cards", kPrintDuplex, 1, 0, 0, {0, 0}},
    {"duplex: page 2 backs of the next sheet", kPrintDuplex, 2, 0, 2, {6, 1}},
    {"duplex: page 3 fronts of the next sheet", kPrintDuplex, 3, 1, 1, {10, 0}},
};

// Fronts run row by row: page 0, row 1, column 2 is 1 * 3 + 2 = card 5. Backs count the columns
// from the right, so that they lie behind their fronts once the sheet is turned: page 1, row 1,
// column 2 is 6 + 3 + 0 = card 9. Duplex takes two pages for a sheet, backs first: page 3 is the
// front of sheet 1, and row 1, column 1 gives 6 + 3 + 1 = card 10.
TEST(PrintRules, CellCarriesCardAndSide)
{
    const PrintGrid grid{3, 2};
    for (const CellCase& c : kCells)
        EXPECT_EQ(PrintCellOf(c.mode, c.page, c.r, c.c, grid), c.cell) << c.name;
}

TEST(PrintRules, TableModePutsFrontsLeftAndBacksRight)
{
    const PrintGrid grid{2, 10};
    EXPECT_EQ(PrintCellOf(kPrintTable, 0, 0, 0, grid), (PrintCell{0, 0}));
    EXPECT_EQ(PrintCellOf(kPrintTable, 0, 0, 1, grid), (PrintCell{0, 1}));
    EXPECT_EQ(PrintCellOf(kPrintTable, 0, 9, 1, grid), (PrintCell{9, 1}));
    // Page 1 starts at rows x columns x 1 / 2 = card 10.
    EXPECT_EQ(PrintCellOf(kPrintTable, 1, 0, 0, grid), (PrintCell{10, 0}));
    // Page 2 starts at card 2 * 10 and row 3 adds 3, which makes 23; the column picks only the
    // side.
    EXPECT_EQ(PrintCellOf(kPrintTable, 2, 3, 1, grid), (PrintCell{23, 1}));
}

TEST(PrintRules, CellsAreCentredAcrossTheArea)
{
    // Area 100..10100, centre 5100; 3 cards of 3000 start at 600.
    const RECT area = Area(10000, 5000);
    const RECT first = PrintCellRect(area, PrintGrid{3, 1}, 0, 0, 3000, 2000);
    EXPECT_EQ(first.left, 600);
    EXPECT_EQ(first.right, 3600);
    EXPECT_EQ(first.top, 200);
    EXPECT_EQ(first.bottom, 2200);
    // Only the columns are centred; the rows start at the top of the area. Column 2 is at 600 + 2
    // * 3000, row 1 at 200 + 2000.
    const RECT last = PrintCellRect(area, PrintGrid{3, 2}, 1, 2, 3000, 2000);
    EXPECT_EQ(last.left, 6600);
    EXPECT_EQ(last.top, 2200);
    RECT m;
    m.left = 10;
    m.top = 20;
    m.right = 30;
    m.bottom = 40;
    // The card margins shrink the cell from all four sides: right is 3600 - 30, bottom is 2200 -
    // 40.
    const RECT text = PrintTextRect(first, m);
    EXPECT_EQ(text.left, 610);
    EXPECT_EQ(text.top, 220);
    EXPECT_EQ(text.right, 3570);
    EXPECT_EQ(text.bottom, 2160);
}

TEST(PrintRules, MeasureWidthIsAtLeastOneTwip)
{
    RECT m;
    m.left = 300;
    m.right = 300;
    // 1000 - 300 - 300 leaves 400. With 600 nothing is left and with 5 the result would be
    // negative; both give 1.
    EXPECT_EQ(MeasureWidth(1000, m), 400);
    EXPECT_EQ(MeasureWidth(600, m), 1);
    EXPECT_EQ(MeasureWidth(5, m), 1);
}

// The first five numbers go into the settings, the other five are expected in the layout.
struct SettingsCase {
    const char* name;
    int table, border, cx, cy, unit;
    int mode, frame, cardCX, cardCY, shownUnit;
};

// A mode outside 0 to 3, a frame outside 0 to 2 and a unit other than 0 or 1 all fall back to 0,
// not to the nearest valid value. Card sizes are raised to 5 instead, so 4 becomes 5 while 5 and 6
// stay.
const SettingsCase kSettings[] = {
    {"stored values", 3, 1, 4000, 3000, 1, 3, 1, 4000, 3000, 1},
    {"mode above 3", 4, 2, 4000, 3000, 0, 0, 2, 4000, 3000, 0},
    {"negative mode and frame", -1, -1, 4000, 3000, 0, 0, 0, 4000, 3000, 0},
    {"frame above 2", 1, 3, 4000, 3000, 0, 1, 0, 4000, 3000, 0},
    {"unit twips is not shown", 1, 0, 4000, 3000, 2, 1, 0, 4000, 3000, 0},
    {"negative unit", 1, 0, 4000, 3000, -1, 1, 0, 4000, 3000, 0},
    {"sizes 0 count as 5", 2, 0, 0, 0, 1, 2, 0, 5, 5, 1},
    {"negative sizes", 2, 0, -100, 4, 1, 2, 0, 5, 5, 1},
    {"size 5 stays", 2, 0, 5, 6, 1, 2, 0, 5, 6, 1},
};

TEST(PrintRules, LayoutFromSettings)
{
    for (const SettingsCase& c : kSettings) {
        CAppSettings s;
        s.m_nTable = c.table;
        s.m_nBorderType = c.border;
        s.m_nCardSizeCX = c.cx;
        s.m_nCardSizeCY = c.cy;
        s.m_nShowUnit = c.unit;
        // The two margins get different sides set, so a mix-up of page and card margin is noticed.
        s.m_rcPageMargin.left = 720;
        s.m_rcCardMargin.bottom = 283;
        const CPrintLayout l = PrintLayoutFromSettings(s);
        EXPECT_EQ(l.nMode, c.mode) << c.name;
        EXPECT_EQ(l.nFrame, c.frame) << c.name;
        EXPECT_EQ(l.nCardCX, c.cardCX) << c.name;
        EXPECT_EQ(l.nCardCY, c.cardCY) << c.name;
        EXPECT_EQ(l.nUnit, c.shownUnit) << c.name;
        EXPECT_EQ(l.rcPageMargin.left, 720) << c.name;
        EXPECT_EQ(l.rcCardMargin.bottom, 283) << c.name;
    }
}

TEST(PrintRules, LayoutGoesBackIntoTheSettings)
{
    CAppSettings s;
    CPrintLayout l;
    l.nMode = kPrintDuplex;
    l.nFrame = kFrameNone;
    l.nCardCX = 1234;
    l.nCardCY = 567;
    l.rcPageMargin.top = 11;
    l.rcCardMargin.right = 22;
    l.nUnit = 1;
    StorePrintLayout(l, s);
    // Plain numbers instead of the constants: they pin what is written to the settings, so
    // renumbering the modes or frames fails here.
    EXPECT_EQ(s.m_nTable, 3);
    EXPECT_EQ(s.m_nBorderType, 2);
    EXPECT_EQ(s.m_nCardSizeCX, 1234);
    EXPECT_EQ(s.m_nCardSizeCY, 567);
    EXPECT_EQ(s.m_rcPageMargin.top, 11);
    EXPECT_EQ(s.m_rcCardMargin.right, 22);
    EXPECT_EQ(s.m_nShowUnit, 1);
}

TEST(PrintRules, PrintableAreaIsThePageInsideItsMargins)
{
    RECT m;
    m.left = 720;
    m.top = 600;
    m.right = 500;
    m.bottom = 400;
    const RECT a = PrintableArea(11906, 16838, m);
    EXPECT_EQ(a.left, 720);
    EXPECT_EQ(a.top, 600);
    // The right and bottom margins are taken off the page size: 11906 - 500 and 16838 - 400.
    EXPECT_EQ(a.right, 11406);
    EXPECT_EQ(a.bottom, 16438);
}

} // namespace
