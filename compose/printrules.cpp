/*
 * Turns page size, margins, card size and print mode into page counts, cell rectangles and the
 * card side for each cell. PrintableArea gives the area, PrintGridOf the grid, and the page count,
 * cell contents and cell rectangles build on both, so one print job must use the same mode, area
 * and card size throughout.
 */
#include "compose/printrules.h"

#include "shell/appsettings.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>

CPrintLayout NormalizePrintLayout(CPrintLayout l)
{
    if (l.nMode < kPrintTable || l.nMode > kPrintDuplex)
        l.nMode = kPrintTable;
    if (l.nFrame < kFrameSolid || l.nFrame > kFrameNone)
        l.nFrame = kFrameSolid;
    if (l.nUnit < 0 || l.nUnit > 1)
        l.nUnit = 0;
    l.nCardCX = std::max(l.nCardCX, kMinCardSize);
    l.nCardCY = std::max(l.nCardCY, kMinCardSize);
    return l;
}

CPrintLayout PrintLayoutFromSettings(const CAppSettings& s)
{
    CPrintLayout l;
    l.nMode = s.m_nTable;
    l.nFrame = s.m_nBorderType;
    l.nCardCX = s.m_nCardSizeCX;
    l.nCardCY = s.m_nCardSizeCY;
    l.rcPageMargin = s.m_rcPageMargin;
    l.rcCardMargin = s.m_rcCardMargin;
    l.nUnit = s.m_nShowUnit;
    return NormalizePrintLayout(l);
}

void StorePrintLayout(const CPrintLayout& l, CAppSettings& s)
{
    s.m_nTable = l.nMode;
    s.m_nBorderType = l.nFrame;
    s.m_nCardSizeCX = l.nCardCX;
    s.m_nCardSizeCY = l.nCardCY;
    s.m_rcPageMargin = l.rcPageMargin;
    s.m_rcCardMargin = l.rcCardMargin;
    s.m_nShowUnit = l.nUnit;
}

RECT PrintableArea(int pageCX, int pageCY, const RECT& m)
{
    RECT r;
    r.left = m.left;
    r.top = m.top;
    // The subtraction runs in 64 bits and is clamped, so extreme margins cannot wrap. A margin
    // wider than the page leaves right below left, which PrintGridOf turns into 0 columns outside
    // table mode.
    r.right = qint32(std::clamp<qint64>(qint64(pageCX) - m.right, INT_MIN, INT_MAX));
    r.bottom = qint32(std::clamp<qint64>(qint64(pageCY) - m.bottom, INT_MIN, INT_MAX));
    return r;
}

PrintGrid PrintGridOf(int mode, const RECT& area, int cardCX, int cardCY)
{
    const qint64 width = qint64(area.right) - area.left;
    const qint64 height = qint64(area.bottom) - area.top;
    // Both sizes are divisors below, so they are raised to the minimum here too, for callers whose
    // values were not normalized.
    const qint64 cx = std::max(cardCX, kMinCardSize);
    const qint64 cy = std::max(cardCY, kMinCardSize);
    PrintGrid g;
    // Table mode keeps its two columns even when the area is too narrow for them.
    g.columns = mode == kPrintTable ? 2 : int(std::max<qint64>(0, width / cx));
    g.rows = int(std::max<qint64>(0, height / cy));
    return g;
}

int PrintPageCount(int cards, int mode, const RECT& area, int cardCX, int cardCY)
{
    const PrintGrid g = PrintGridOf(mode, area, cardCX, cardCY);
    const qint64 per = qint64(g.rows) * g.columns;
    const qint64 cells = qint64(std::max(cards, 0)) * (mode == kPrintTable ? 2 : 1);
    // Tested before the division, since a grid without cells would divide by zero.
    if (per <= 0 || cells == 0)
        return 1;
    // Rounds up: 11 cells at 4 per page give (11 + 3) / 4 = 3 sheets.
    const qint64 sheets = (cells + per - 1) / per;
    const qint64 pages = mode == kPrintDuplex ? 2 * sheets : sheets;
    return int(std::min<qint64>(pages, INT_MAX));
}

PrintCell PrintCellOf(int mode, int page, int r, int c, const PrintGrid& g)
{
    const qint64 rows = g.rows;
    const qint64 cols = g.columns;
    qint64 card = 0;
    int side = 0;
    switch (mode) {
    case kPrintFronts:
        card = (page * rows + r) * cols + c;
        break;
    case kPrintBacks:
        // Counts down from the row's end: with 3 columns, row 0 of page 0 holds cards 2, 1, 0.
        card = (page * rows + r + 1) * cols - c - 1;
        side = 1;
        break;
    case kPrintDuplex:
        if (page % 2 == 0) {
            // Halving the page gives the sheet: pages 2 and 3 are the back and front of sheet 1.
            card = ((page / 2) * rows + r + 1) * cols - c - 1;
            side = 1;
        } else {
            card = ((page / 2) * rows + r) * cols + c;
        }
        break;
    default: {
        const qint64 k = r * cols + c;
        // Two cells make one card. With 5 rows, page 1 starts at card 5, and k = 3 is the back of
        // card 6.
        card = rows * cols * page / 2 + k / 2;
        side = int(k % 2);
        break;
    }
    }
    return {int(std::min<qint64>(card, INT_MAX)), side};
}

RECT PrintCellRect(const RECT& area, const PrintGrid& g, int r, int c, int cardCX, int cardCY)
{
    const qint64 centre = area.left + (qint64(area.right) - area.left) / 2;
    RECT out;
    // In an area from 0 to 1000, three cards of 200 start at 500 - 300 = 200.
    const qint64 left = qint64(cardCX) * c + centre - qint64(g.columns) * cardCX / 2;
    out.left = qint32(left);
    out.right = qint32(left + cardCX);
    out.top = qint32(area.top + qint64(r) * cardCY);
    out.bottom = qint32(area.top + qint64(r + 1) * cardCY);
    return out;
}

RECT PrintTextRect(const RECT& cell, const RECT& m)
{
    RECT out;
    out.left = cell.left + m.left;
    out.top = cell.top + m.top;
    out.right = cell.right - m.right;
    out.bottom = cell.bottom - m.bottom;
    return out;
}

int MeasureWidth(int cardCX, const RECT& m)
{
    const qint64 w = qint64(cardCX) - m.left - m.right;
    return int(std::clamp<qint64>(w, 1, INT_MAX));
}
