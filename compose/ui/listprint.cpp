// Printing a list window: the cards of one page drawn through DrawCell in
// twips, each in its cell of the print layout, with the layout's frames.
#include "compose/ui/listview.h"
#include "cards/kadrodoc.h"
#include "cards/vwordlist.h"

#include <QPainter>
#include <QPaintDevice>
#include <QPen>

namespace {

QRect ToQRect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

int CVokView::PageCount(const CPrintLayout& layout, int pageCX, int pageCY) const
{
    const CPrintLayout l = NormalizePrintLayout(layout);
    CKadroDoc* doc = GetKadroDoc();
    const int cards = doc ? doc->GetCardList()->GetCount() : 0;
    return PrintPageCount(cards, l.nMode, PrintableArea(pageCX, pageCY, l.rcPageMargin), l.nCardCX, l.nCardCY);
}

void CVokView::PrintPage(QPainter& painter, const CPrintLayout& layout, int pageCX, int pageCY, int page)
{
    CKadroDoc* doc = GetKadroDoc();
    if (!doc || page < 0)
        return;
    const CPrintLayout l = NormalizePrintLayout(layout);
    const RECT area = PrintableArea(pageCX, pageCY, l.rcPageMargin);
    const PrintGrid grid = PrintGridOf(l.nMode, area, l.nCardCX, l.nCardCY);
    const int count = doc->GetCardList()->GetCount();
    const int dpi = painter.device() ? qMax(painter.device()->logicalDpiX(), 1) : 1440;
    const int dpiY = painter.device() ? qMax(painter.device()->logicalDpiY(), 1) : 1440;

    const qreal pixelX = 1440.0 / dpi, pixelY = 1440.0 / dpiY;

    painter.save();
    painter.scale(dpi / 1440.0, dpiY / 1440.0);
    painter.setPen(QPen(Qt::black, 0, l.nFrame == kFrameDotted ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const ListCellStyle styles[2] = {styleOf(0), styleOf(1)};
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const PrintCell cell = PrintCellOf(l.nMode, page, r, c, grid);
            // A cell beyond the document's end stays blank, frame and all.
            if (cell.card < 0 || cell.card >= count)
                continue;
            VWord* card = doc->GetCard(cell.card);
            if (!card)
                continue;
            const RECT rc = PrintCellRect(area, grid, r, c, l.nCardCX, l.nCardCY);
            // The frame's line lies inside the cell: its right and lower
            // edges one device pixel in from the next cell's.
            if (l.nFrame != kFrameNone)
                painter.drawRect(QRectF(rc.left, rc.top, qreal(rc.right) - rc.left - pixelX,
                                        qreal(rc.bottom) - rc.top - pixelY));
            const QRect text = ToQRect(PrintTextRect(rc, l.rcCardMargin));
            if (text.width() > 0 && text.height() > 0)
                m_cells.DrawCell(painter, text, card, styles[cell.side], cell.side, true, false);
        }
    }
    painter.restore();
}
