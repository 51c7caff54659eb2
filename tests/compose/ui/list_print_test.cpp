// Printing a list window onto an image and a PDF file: page counts, ink only
// inside the cards' cells, frames by the frame style, mirrored backs, blank
// empty cells and table mode.
#include "tests/compose/ui/list_fixture.h"

#include "compose/listids.h"
#include "port/ui/printlayoutdialogs.h"
#include "tests/common/fake_services.h"

#include <QPrinter>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace listfix;

// Layouts are in twips, 1440 to the inch, while the tests look at pixels. At 96 dpi a pixel is 15
// twips, so the page renders as 768 x 576 pixels and the lengths in Layout() divide without a
// remainder.
constexpr int kDpi = 96;
constexpr int kPageCX = 11520; // 8 x 6 inches
constexpr int kPageCY = 8640;

// The page margins leave 10080 x 7200 twips: three cards of 2880 take 8640 of the width, and five
// of 1440 fill the height exactly. The cells and page counts expected below rest on these 15
// places.
CPrintLayout Layout(int mode, int frame)
{
    CPrintLayout l;
    l.nMode = mode;
    l.nFrame = frame;
    l.nCardCX = 2880; // 2 x 1 inches: three across, five down
    l.nCardCY = 1440;
    l.rcPageMargin = RECT{720, 720, 720, 720};
    l.rcCardMargin = RECT{150, 150, 150, 150};
    return l;
}

QImage Render(CVokView* v, const CPrintLayout& l, int page)
{
    QImage img(kPageCX * kDpi / 1440, kPageCY * kDpi / 1440, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(kDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kDpi / 0.0254));
    // A new QImage holds undefined pixels; without the white fill Ink() would count garbage.
    img.fill(Qt::white);
    QPainter p(&img);
    v->PrintPage(p, l, kPageCX, kPageCY, page);
    return img;
}

// The pixel rectangle of a twips rectangle, shrunk by `inset` pixels.
QRect Pixels(const RECT& r, int inset = 0)
{
    const auto px = [](int t) { return t * kDpi / 1440; };
    // Both corner points of a QRect lie inside it, hence the - 1: twips 0 to 2880 become pixels 0
    // to 191. Rectangles that share an edge thus share no pixel, and sums over neighbouring cells
    // count no ink twice.
    return QRect(QPoint(px(r.left) + inset, px(r.top) + inset), QPoint(px(r.right) - 1 - inset, px(r.bottom) - 1 - inset));
}

// Counts the pixels darker than grey 200, so the faint rim of an antialiased letter is left out.
// The rectangle is clipped to the image, since reading a pixel outside it is invalid.
int Ink(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = qMax(r.top(), 0); y <= r.bottom() && y < img.height(); ++y)
        for (int x = qMax(r.left(), 0); x <= r.right() && x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 200;
    return n;
}

RECT CellOf(const CPrintLayout& l, int r, int c)
{
    const RECT area = PrintableArea(kPageCX, kPageCY, l.rcPageMargin);
    return PrintCellRect(area, PrintGridOf(l.nMode, area, l.nCardCX, l.nCardCY), r, c, l.nCardCX, l.nCardCY);
}

// Accepted dialogs write their choices to the application's settings, so the print layout found
// there is kept before each test and put back after it; otherwise one test's margins and mode
// could reach the next.
class ListPrintTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        saved = PrintLayoutFromSettings(GetAppSettings());
    }
    void TearDown() override
    {
        StorePrintLayout(saved, GetAppSettings());
        ListTest::TearDown();
    }
    // Runs `answer` on the modal dialog that the command opens.
    template <class Dialog, class F>
    static void RunCommand(CVokView* v, unsigned id, F answer)
    {
        AnswerDialog<Dialog>([&] { EXPECT_TRUE(v->OnCmdMsg(id, nullptr)); }, answer);
    }
    CPrintLayout saved;
};

TEST_F(ListPrintTest, PageCountsFollowTheRules)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    for (int mode : {kPrintTable, kPrintFronts, kPrintBacks, kPrintDuplex}) {
        const CPrintLayout l = Layout(mode, kFrameSolid);
        EXPECT_EQ(v->PageCount(l, kPageCX, kPageCY),
                  PrintPageCount(5, mode, PrintableArea(kPageCX, kPageCY, l.rcPageMargin), l.nCardCX, l.nCardCY))
            << mode;
    }
    // Five cards fit the 15 places of one sheet, and its two sides make two pages.
    EXPECT_EQ(v->PageCount(Layout(kPrintDuplex, kFrameSolid), kPageCX, kPageCY), 2);
    CPrintLayout tall = Layout(kPrintFronts, kFrameSolid);
    // A card 5760 twips high fits only once into 7200, so a page takes three cards and the five
    // are split 3 and 2.
    tall.nCardCY = 1440 * 4; // one row a page
    EXPECT_EQ(v->PageCount(tall, kPageCX, kPageCY), 2);
}

TEST_F(ListPrintTest, FrontsDrawInkOnlyInsideFilledCells)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    for (int frame : {kFrameSolid, kFrameDotted, kFrameNone}) {
        const CPrintLayout l = Layout(kPrintFronts, frame);
        const QImage img = Render(v, l, 0);
        int inside = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                // Cells fill row by row: r = 1, c = 1 is card 4, the deck's last. The ten cells
                // from 5 on have to stay white, frame included.
                const int card = r * 3 + c;
                const RECT cell = CellOf(l, r, c);
                const int text = Ink(img, Pixels(PrintTextRect(cell, l.rcCardMargin)));
                if (card < 5) {
                    EXPECT_GT(text, 0) << frame << " card " << card;
                } else {
                    EXPECT_EQ(Ink(img, Pixels(cell)), 0) << frame << " empty cell " << card;
                }
                inside += Ink(img, Pixels(cell));
            }
        // Frames lie on the cells' edges: with no frame every bit of ink is
        // text inside the card margins.
        const int frameInk = inside - [&] {
            int t = 0;
            for (int card = 0; card < 5; ++card)
                t += Ink(img, Pixels(PrintTextRect(CellOf(l, card / 3, card % 3), l.rcCardMargin)));
            return t;
        }();
        // The cells share no pixel, so the page's total equals their sum only if no ink lies
        // between them or in the page margins.
        EXPECT_EQ(Ink(img, img.rect()), inside) << frame << ": ink outside the cells";
        if (frame == kFrameNone) {
            EXPECT_EQ(frameInk, 0);
        } else {
            EXPECT_GT(frameInk, 0) << frame;
        }
        // A solid frame is a whole line, a dotted one about half of it.
        const QRect top = Pixels(CellOf(l, 0, 0));
        // One pixel row along the top edge, two pixels short at either end to keep the corners
        // out. For a cell 192 pixels wide a solid line gives 188.
        const int edge = Ink(img, QRect(top.left() + 2, top.top(), top.width() - 4, 1));
        if (frame == kFrameSolid) {
            EXPECT_EQ(edge, top.width() - 4);
        }
        if (frame == kFrameDotted) {
            EXPECT_GT(edge, 0);
            EXPECT_LT(edge, top.width() - 4);
        }
    }
}

TEST_F(ListPrintTest, DuplexBacksAreMirroredAndEmptyCellsBlank)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    const CPrintLayout l = Layout(kPrintDuplex, kFrameSolid);
    const QImage backs = Render(v, l, 0);
    const QImage fronts = Render(v, l, 1);
    // Five cards, three across: fronts fill row 1's left two cells, backs its right two.
    EXPECT_GT(Ink(fronts, Pixels(CellOf(l, 1, 0))), 0);
    EXPECT_GT(Ink(fronts, Pixels(CellOf(l, 1, 1))), 0);
    EXPECT_EQ(Ink(fronts, Pixels(CellOf(l, 1, 2))), 0);
    // Turning the sheet swaps left and right, so column c of the fronts lies behind column 2 - c:
    // card 3 goes from column 0 to 2, card 4 stays in the middle, and column 0 is left without a
    // card.
    EXPECT_EQ(Ink(backs, Pixels(CellOf(l, 1, 0))), 0);
    EXPECT_GT(Ink(backs, Pixels(CellOf(l, 1, 1))), 0);
    EXPECT_GT(Ink(backs, Pixels(CellOf(l, 1, 2))), 0);
    EXPECT_EQ(Ink(backs, Pixels(CellOf(l, 2, 0))) + Ink(backs, Pixels(CellOf(l, 2, 2))), 0);
    // The back of card 0 ("a0 (back)") is longer than its front: it sits at the right.
    const auto width = [&](const QImage& img, int r, int c) {
        // Finds the rightmost ink, counted from the left of the text area, so that cells in
        // different columns compare directly. A blank cell gives -1.
        const QRect t = Pixels(PrintTextRect(CellOf(l, r, c), l.rcCardMargin));
        int right = -1;
        for (int y = t.top(); y <= t.bottom(); ++y)
            for (int x = t.left(); x <= t.right(); ++x)
                if (qGray(img.pixel(x, y)) < 200)
                    right = qMax(right, x - t.left());
        return right;
    };
    EXPECT_GT(width(backs, 0, 2), width(fronts, 0, 0));
    EXPECT_EQ(width(backs, 0, 2), width(backs, 0, 1)); // "a1 (back)" is as wide
}

TEST_F(ListPrintTest, TableModePutsFrontAndBackSideBySide)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    // A row belongs to one card here, front in column 0 and back in column 1, so the five cards
    // fit the five rows of page 0. With no frame, the ink found is text.
    const CPrintLayout l = Layout(kPrintTable, kFrameNone);
    const QImage img = Render(v, l, 0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_GT(Ink(img, Pixels(PrintTextRect(CellOf(l, r, c), l.rcCardMargin))), 0) << r << c;
    int inCells = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            inCells += Ink(img, Pixels(CellOf(l, r, c)));
    EXPECT_EQ(Ink(img, img.rect()), inCells);
}

TEST_F(ListPrintTest, PrintsEveryPageToPdf)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    const CPrintLayout l = Layout(kPrintDuplex, kFrameDotted);
    {
        // The end of the block destroys the painter first and then the writer. The PDF is complete
        // only after that, so reading it any earlier would give an unfinished file.
        QPdfWriter pdf(path);
        pdf.setResolution(300);
        // The same sheet as the 11520 x 8640 twips given to PrintPage, set before the painter
        // begins so that it holds from the first page.
        pdf.setPageSize(QPageSize(QSizeF(8, 6), QPageSize::Inch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        const int pages = v->PageCount(l, kPageCX, kPageCY);
        for (int i = 0; i < pages; ++i) {
            // Beginning to paint opens the first page; a newPage() before page 0 would add a blank
            // one and make the count 3.
            if (i)
                pdf.newPage();
            v->PrintPage(p, l, kPageCX, kPageCY, i);
        }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // Page objects, not the page tree ("/Type /Pages").
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(data)); it.hasNext(); it.next())
        ++pages;
    EXPECT_EQ(pages, 2);
}

TEST_F(ListPrintTest, UnitMarginsAndFormatCommandsEditTheLayout)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    // Each command starts from the settings' values, not from the view's.
    StorePrintLayout(Layout(kPrintTable, kFrameSolid), GetAppSettings());
    // The view gets a mode, frame and page margins unlike those in the settings, so the checks
    // below can tell which of the two a dialog started from.
    CPrintLayout other = Layout(kPrintFronts, kFrameNone);
    other.rcPageMargin = RECT{0, 0, 0, 0};
    v->SetPrintLayout(other);
    RunCommand<CUnitDialog>(v, ID_PRINT_UNIT, [](CUnitDialog& d) {
        d.UnitButton(1)->click();
        d.accept();
    });
    EXPECT_EQ(v->PrintLayout().nUnit, 1);
    EXPECT_EQ(PrintLayoutFromSettings(GetAppSettings()).nUnit, 1);

    RunCommand<CMarginsDialog>(v, ID_PRINT_MARGINS, [](CMarginsDialog& d) {
        EXPECT_EQ(d.Edit(0)->text(), "0.50"); // half an inch
        d.Edit(0)->setText("1");              // page left
        d.Edit(7)->setText("0.25");           // card lower
        d.accept();
    });
    // 1 inch is 1440 twips and 0.25 inch is 360. The untouched right margin reads 720, the
    // settings' value, where the view had 0.
    EXPECT_EQ(v->PrintLayout().rcPageMargin.left, 1440);
    EXPECT_EQ(v->PrintLayout().rcPageMargin.right, 720);
    EXPECT_EQ(v->PrintLayout().rcCardMargin.bottom, 360);

    RunCommand<CMarginsDialog>(v, ID_PRINT_MARGINS, [](CMarginsDialog& d) {
        d.Edit(0)->setText("2");
        d.reject();
    });
    EXPECT_EQ(v->PrintLayout().rcPageMargin.left, 1440);

    RunCommand<CPrintFormatDialog>(v, ID_PRINT_FORMAT, [](CPrintFormatDialog& d) {
        EXPECT_TRUE(d.ModeButton(kPrintTable)->isChecked());
        EXPECT_TRUE(d.FrameButton(kFrameSolid)->isChecked());
        d.ModeButton(kPrintDuplex)->click();
        d.FrameButton(kFrameDotted)->click();
        d.accept();
    });
    EXPECT_EQ(v->PrintLayout().nMode, kPrintDuplex);
    EXPECT_EQ(v->PrintLayout().nFrame, kFrameDotted);
    EXPECT_EQ(PrintLayoutFromSettings(GetAppSettings()).nMode, kPrintDuplex);
}

TEST_F(ListPrintTest, MeasuredHeightHoldsTheTallestSideAsPrinted)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    CPrintLayout l = Layout(kPrintFronts, kFrameNone);
    l.nCardCY = 5;
    // Paper and resolution go in before the measuring and are the ones Render() uses, so that
    // measured and printed text can match.
    v->SetPaper(kPageCX, kPageCY, kDpi);
    v->SetPrintLayout(l);
    v->MeasureMaxCardHeight();
    const int h = v->PrintLayout().nCardCY;
    EXPECT_GT(h, l.rcCardMargin.top + l.rcCardMargin.bottom);
    EXPECT_LT(h, 1440);
    // Printed at that height, the text is whole: as much ink as in a tall cell.
    const QImage measured = Render(v, v->PrintLayout(), 0);
    // Only the height differs between the two prints, so lines cut off by too low a card would
    // show as less ink. A frame would spoil the comparison, as its ink changes with the height.
    l.nCardCY = 1440;
    const QImage tall = Render(v, l, 0);
    CPrintLayout m = v->PrintLayout();
    EXPECT_EQ(Ink(measured, measured.rect()), Ink(tall, tall.rect()));
    EXPECT_GT(Ink(measured, Pixels(PrintTextRect(CellOf(m, 0, 0), m.rcCardMargin))), 0);
}

// The pages of a PDF file.
int PdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString data = QString::fromLatin1(f.readAll());
    int pages = 0;
    for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")).globalMatch(data); it.hasNext(); it.next())
        ++pages;
    return pages;
}

TEST_F(ListPrintTest, PrintCommandPrintsThroughTheDialogsChoices)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    v->SetPrintLayout(Layout(kPrintDuplex, kFrameSolid));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // Takes the place of the print dialog. While askPrint is unset the command ends as if
    // cancelled, yet it still counts as handled and returns true.
    kxtest::FakeWindowServices services;
    // Cancelled: nothing printed.
    EXPECT_TRUE(v->OnCmdMsg(ID_FILE_PRINT, nullptr));
    EXPECT_FALSE(QFile::exists(path));

    int asked = 0, maxPage = 0;
    // Makes the user's choices on the printer; returning true lets the printing go on. The page
    // numbers offered start at 1, unlike those of PrintPage, which start at 0.
    services.askPrint = [&](QPrinter& printer, int from, int to) {
        ++asked;
        EXPECT_EQ(from, 1);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QSizeF(8, 6), QPageSize::Inch));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPrintRange(QPrinter::AllPages);
        maxPage = to;
        return true;
    };
    EXPECT_TRUE(v->OnCmdMsg(ID_FILE_PRINT, nullptr));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(v->PaperSize(), QSize(kPageCX, kPageCY));
    EXPECT_EQ(PdfPages(path), v->PageCount(v->PrintLayout(), kPageCX, kPageCY));
    EXPECT_EQ(PdfPages(path), 2);

    // A page range prints only those pages.
    services.askPrint = [&](QPrinter& printer, int, int) {
        // Prints page 2 alone of the two: setFromTo counts from 1 and includes both ends. Format
        // and paper size are not set again here.
        printer.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    };
    EXPECT_TRUE(v->OnCmdMsg(ID_FILE_PRINT, nullptr));
    EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("range.pdf"))), 1);
    // The application's printer outlives this test, so its range and file name are reset, lest a
    // later print use the temporary folder that is gone by then.
    GetAppPrinter().setPrintRange(QPrinter::AllPages);
    GetAppPrinter().setOutputFileName({});
}

} // namespace
