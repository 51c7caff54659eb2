// Printing a list window: the cards of one page drawn through DrawCell in
// twips, each in its cell of the print layout, with the layout's frames.
#include "compose/ui/listview.h"
#include "cards/kadrodoc.h"
#include "cards/vwordlist.h"
#include "compose/listids.h"
#include "compose/ui/listhost.h"
#include "compose/ui/printpreview.h"
#include "port/ui/printlayoutdialogs.h"
#include "shell/appsettings.h"
#include "shell/fonts.h"
#include "platform/message.h"
#include "platform/windowservices.h"

#include <QPrinter>

#include <QPainter>
#include <algorithm>
#include <QPaintDevice>
#include <QPen>

namespace {

// The framework's message when printing or the preview cannot start.
void CommandFailed() { AfxMessageBoxText(QStringLiteral("Command failed."), MB_OK | MB_ICONEXCLAMATION); }

// A RECT's right and bottom lie just outside it, while a QRect built from two points includes
// both, hence the -1: 0 to 100 becomes a width of 100, and an empty RECT a width of 0.
QRect ToQRect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

int CVokView::PageCount(const CPrintLayout& layout, int pageCX, int pageCY) const
{
    // Normalized as in PrintPage and measured over the same printable area, so the count agrees
    // with the pages drawn. Without a document it is computed for 0 cards.
    const CPrintLayout l = NormalizePrintLayout(layout);
    CKadroDoc* doc = GetKadroDoc();
    const int cards = doc ? doc->GetCardList()->GetCount() : 0;
    return PrintPageCount(cards, l.nMode, PrintableArea(pageCX, pageCY, l.rcPageMargin), l.nCardCX, l.nCardCY);
}

void CVokView::PrintPage(QPainter& painter, const CPrintLayout& layout, int pageCX, int pageCY, int page)
{
    CKadroDoc* doc = GetKadroDoc();
    // Pages count from 0 here; PrintDocument counts from 1 and subtracts.
    if (!doc || page < 0)
        return;
    const CPrintLayout l = NormalizePrintLayout(layout);
    const RECT area = PrintableArea(pageCX, pageCY, l.rcPageMargin);
    const PrintGrid grid = PrintGridOf(l.nMode, area, l.nCardCX, l.nCardCY);
    const int count = doc->GetCardList()->GetCount();
    // Without a device one unit is taken as one twip (1440 to the inch) and the scale becomes 1.
    // The lower bound of 1 keeps the divisions below valid.
    const int dpi = painter.device() ? qMax(painter.device()->logicalDpiX(), 1) : 1440;
    const int dpiY = painter.device() ? qMax(painter.device()->logicalDpiY(), 1) : 1440;

    // The size of one device pixel in twips, for instance 2.4 at 600 dpi.
    const qreal pixelX = 1440.0 / dpi, pixelY = 1440.0 / dpiY;

    painter.save();
    // From here on all coordinates are twips; 1440 of them come out as one inch of device pixels.
    painter.scale(dpi / 1440.0, dpiY / 1440.0);
    // A pen of width 0 is cosmetic: it stays one device pixel wide whatever the scale.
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
            // Card margins can leave no room for text; the cell then gets its frame only.
            const QRect text = ToQRect(PrintTextRect(rc, l.rcCardMargin));
            if (text.width() > 0 && text.height() > 0)
                m_cells.DrawCell(painter, text, card, styles[cell.side], cell.side, true, false);
        }
    }
    painter.restore();
}

CPrintLayout CVokView::PrintLayout() const
{
    CPrintLayout l;
    l.nMode = m_printFormat.nMode;
    l.nFrame = m_printFormat.nFrame;
    l.nCardCX = m_printFormat.nCardCX;
    l.nCardCY = m_printFormat.nCardCY;
    l.nUnit = m_printFormat.nUnit;
    l.rcPageMargin = m_rcPageMargin;
    l.rcCardMargin = m_rcCardMargin;
    return NormalizePrintLayout(l);
}

void CVokView::SetPrintLayout(const CPrintLayout& layout)
{
    // Normalizing on the way in and again in PrintLayout means both directions deal in the same
    // valid values. The printable area depends on the page margins, so it is worked out again at
    // the end.
    const CPrintLayout l = NormalizePrintLayout(layout);
    m_printFormat.nMode = l.nMode;
    m_printFormat.nFrame = l.nFrame;
    m_printFormat.nCardCX = l.nCardCX;
    m_printFormat.nCardCY = l.nCardCY;
    m_printFormat.nUnit = l.nUnit;
    m_rcPageMargin = l.rcPageMargin;
    m_rcCardMargin = l.rcCardMargin;
    m_printFormat.rcArea = PrintableArea(m_nPaperCX, m_nPaperCY, m_rcPageMargin);
}

void CVokView::SetPaper(int pageCX, int pageCY, int dpi)
{
    // At least 1, since MeasureMaxCardHeight divides by the resolution.
    m_nPaperCX = qMax(pageCX, 1);
    m_nPaperCY = qMax(pageCY, 1);
    m_nPaperDpi = qMax(dpi, 1);
    m_printFormat.rcArea = PrintableArea(m_nPaperCX, m_nPaperCY, m_rcPageMargin);
}

CPrintFormat& CVokView::PrintFormat()
{
    // Refreshed at each call so that the area fits the current paper and margins. The caller gets
    // a reference and can write raw values through it; they are normalized when PrintLayout reads
    // them.
    m_printFormat.rcArea = PrintableArea(m_nPaperCX, m_nPaperCY, m_rcPageMargin);
    return m_printFormat;
}

void CVokView::MeasureMaxCardHeight()
{
    CKadroDoc* doc = GetKadroDoc();
    // The width is converted to printer pixels, so 2880 twips at 600 dpi are measured as 1200
    // pixels. The product is formed in 64 bits, as twips times dpi could exceed an int.
    const CPrintLayout l = PrintLayout();
    // Laid out as DrawCell prints: at the printer's pixels across the width
    // inside the card margins.
    const int widthPx = qMax(1, int(qint64(MeasureWidth(l.nCardCX, l.rcCardMargin)) * m_nPaperDpi / 1440));
    int tallest = 0;
    if (doc) {
        const ListCellStyle styles[2] = {styleOf(0), styleOf(1)};
        CVWordList* list = doc->GetCardList();
        for (int i = 0; i < list->GetCount(); ++i) {
            VWord* card = doc->GetCard(i);
            for (int side = 0; side < 2; ++side)
                tallest = qMax(tallest, m_cells.SideHeight(card, styles[side], side, widthPx));
        }
    }
    // Back to twips, with the margins added: 500 pixels at 600 dpi are 1200 twips, and margins of
    // 100 above and below make 1400. With no cards only the margins count, and the clamp lifts the
    // result to the smallest card size if needed.
    const qint64 twips = qint64(tallest) * 1440 / m_nPaperDpi + qint64(l.rcCardMargin.top) + l.rcCardMargin.bottom;
    // PrintFormat() brings the area up to date before the limit is taken from it.
    const int maxHeight = MaxCardHeight(PrintFormat().rcArea);
    m_printFormat.nCardCY = int(std::clamp<qint64>(twips, kMinCardSize, maxHeight));
}

QWidget* CVokView::printLayoutWindow() { return m_pPreview ? m_pPreview->PageWindow() : viewport(); }

void CVokView::printLayoutChanged()
{
    if (m_pPreview)
        m_pPreview->LayoutChanged();
    else
        viewport()->update();
}

void CVokView::onPrintFormat()
{
    // The four values the dialog edits come from the settings; it writes them
    // into the view while it runs, so the preview follows.
    CAppSettings& settings = GetAppSettings();
    const CPrintLayout stored = PrintLayoutFromSettings(settings);
    // Works on a copy and leaves margins and unit as `into` has them, so the same helper merges
    // settings into the view and the view into the settings.
    const auto takeFour = [](CPrintLayout into, const CPrintLayout& from) {
        into.nMode = from.nMode;
        into.nFrame = from.nFrame;
        into.nCardCX = from.nCardCX;
        into.nCardCY = from.nCardCY;
        return into;
    };
    SetPrintLayout(takeFour(PrintLayout(), stored));
    CPrintFormatDialog dialog(this);
    dialog.SetLayout(this, printLayoutWindow());
    if (dialog.exec() == QDialog::Accepted) {
        // Not without effect: PrintLayout returns the normalized form of what the dialog wrote
        // into the view, and this stores it there.
        SetPrintLayout(PrintLayout());
        StorePrintLayout(takeFour(PrintLayoutFromSettings(settings), PrintLayout()), settings);
    } else {
        // After a cancel the view still holds what the dialog wrote while running, so the stored
        // four values are put back.
        SetPrintLayout(takeFour(PrintLayout(), PrintLayoutFromSettings(settings)));
    }
    printLayoutChanged();
}

void CVokView::onPrintMargins()
{
    CAppSettings& settings = GetAppSettings();
    const CPrintLayout stored = PrintLayoutFromSettings(settings);
    CPrintLayout l = PrintLayout();
    l.rcPageMargin = stored.rcPageMargin;
    l.rcCardMargin = stored.rcCardMargin;
    // The view takes the stored margins before the dialog opens and keeps them if it is cancelled.
    SetPrintLayout(l);
    CMarginsDialog dialog(this);
    const QStringList texts = MarginTexts(l.rcPageMargin, l.rcCardMargin, l.nUnit);
    for (int n = 0; n < 8 && n < texts.size(); ++n)
        dialog.m_strMargin[n] = texts[n];
    dialog.m_strUnit = GetUnitName(l.nUnit);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList back;
    for (const QString& t : dialog.m_strMargin)
        back << t;
    // The texts are read in the unit they were written in; another unit here would change the
    // margins without any edit.
    ReadMarginTexts(back, l.nUnit, l.rcPageMargin, l.rcCardMargin);
    SetPrintLayout(l);
    // Read afresh and changed only in the margins, so the stored mode, frame, card size and unit
    // survive.
    CPrintLayout into = PrintLayoutFromSettings(settings);
    into.rcPageMargin = l.rcPageMargin;
    into.rcCardMargin = l.rcCardMargin;
    StorePrintLayout(into, settings);
    printLayoutChanged();
}

void CVokView::onPrintUnit()
{
    CAppSettings& settings = GetAppSettings();
    CPrintLayout l = PrintLayout();
    l.nUnit = PrintLayoutFromSettings(settings).nUnit;
    SetPrintLayout(l);
    CUnitDialog dialog(this);
    dialog.m_nUnit = l.nUnit;
    // A negative unit is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.m_nUnit < 0)
        return;
    l.nUnit = dialog.m_nUnit;
    SetPrintLayout(l);
    CPrintLayout into = PrintLayoutFromSettings(settings);
    into.nUnit = l.nUnit;
    // No repaint follows, because PrintPage does not draw anything from the unit.
    StorePrintLayout(into, settings);
}

QPrinter& GetAppPrinter()
{
    // One printer for the whole run, so paper and other choices made in the print dialog also hold
    // for the next job and the preview.
    static QPrinter printer(QPrinter::HighResolution);
    // Full page puts the origin at the paper's corner, from which the page margins are measured.
    printer.setFullPage(true);
    return printer;
}

namespace {

// The paper of the printer in twips (1 point is 20 twips).
QSize PaperTwips(const QPrinter& printer)
{
    // A sheet of 595 by 842 points gives 11900 by 16840 twips.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    return QSize(qMax(1, qRound(paper.width() * 20)), qMax(1, qRound(paper.height() * 20)));
}

} // namespace

void CVokView::TakePaperFrom(const QPrinter& printer)
{
    const QSize paper = PaperTwips(printer);
    SetPaper(paper.width(), paper.height(), printer.resolution());
}

void CVokView::PrintDocument()
{
    QPrinter& printer = GetAppPrinter();
    // Taken before the dialog to offer a page range, and again after it, because another paper or
    // resolution may have been chosen and the page count changes with it.
    TakePaperFrom(printer);
    if (!GetWindowServices().AskPrint(printer, 1, PageCount(PrintLayout(), m_nPaperCX, m_nPaperCY)))
        return;
    printer.setFullPage(true);
    TakePaperFrom(printer);
    const CPrintLayout l = PrintLayout();
    const int pages = PageCount(l, m_nPaperCX, m_nPaperCY);
    int first = 1, last = pages;
    // A first page of 0 means no range was set, and an end of 0 means up to the last page. Of 12
    // pages, 3 to 20 prints 3 to 12; a range starting at 15 leaves first above last and returns
    // before a job is begun.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(printer.fromPage(), 1);
        last = qMin(printer.toPage() > 0 ? printer.toPage() : pages, pages);
    }
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        CommandFailed();
        return;
    }
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first page, so a new one is started only before the later
        // ones.
        if (page > first)
            printer.newPage();
        PrintPage(painter, l, m_nPaperCX, m_nPaperCY, page - 1);
    }
    painter.end();
}

void CVokView::StartPrintPreview()
{
    if (m_pPreview)
        return;
    CListHost& host = GetListHost();
    host.HideProjectBar();
    TakePaperFrom(GetAppPrinter());
    auto* preview = new CPrintPreviewView(this);
    if (!host.ShowPrintPreview(preview)) {
        // The host does not own the preview, so a refused one is deleted here and the project bar
        // comes back.
        delete preview;
        host.ShowProjectBarAsSet();
        CommandFailed();
        return;
    }
    // Set only once the host shows it; from now on layout changes go to the preview instead of the
    // viewport.
    m_pPreview = preview;
    preview->setFocus();
}

void CVokView::EndPrintPreview()
{
    CPrintPreviewView* preview = m_pPreview;
    if (!preview)
        return;
    // Cleared first, so a call that comes back here during the steps below returns at the check
    // above.
    m_pPreview = nullptr;
    preview->Detach();
    CListHost& host = GetListHost();
    host.EndPrintPreview(preview);
    // The preview may be ending from one of its own buttons.
    preview->hide();
    preview->deleteLater();
    host.ShowProjectBarAsSet();
}
