// The print preview of a list window: started and ended from the list, with
// the project bar hidden and back (also when it cannot start), the bar's
// buttons and keys, pages drawn exactly as printed and only those shown, and
// the print-layout dialogs redrawing it.
#include "tests/compose/ui/list_fixture.h"

#include "compose/listids.h"
#include "compose/ui/printpreview.h"
#include "port/ui/printlayoutdialogs.h"
#include "tests/common/fake_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace listfix;

// One card a page: five pages for the five cards.
CPrintLayout OneCardAPage(int mode = kPrintFronts, int frame = kFrameSolid)
{
    // The tests count on the labels ending in "of 5", so the card must stay too large for a second
    // one to fit beside or below it on the A4 portrait page set in SetUp. A margin of 720 reads as
    // 0.50 in the margins dialog once unit 1 is chosen, so 1440 make one such unit.
    CPrintLayout l;
    l.nMode = mode;
    l.nFrame = frame;
    l.nCardCX = 8000;
    l.nCardCY = 10000;
    l.rcPageMargin = RECT{720, 720, 720, 720};
    l.rcCardMargin = RECT{200, 200, 200, 200};
    return l;
}

// Print layout, preview page count and printer are application-wide, so each test starts from
// fixed values. The layout and the page count found before the test are put back afterwards.
class ListPreviewTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        saved = PrintLayoutFromSettings(GetAppSettings());
        savedPages = PreviewPagesSetting();
        // One page at a time is where the expected labels start. The tests that press the pages
        // button change this setting, so it must be set anew for each test.
        SetPreviewPagesSetting(1);
        GetAppPrinter().setPageSize(QPageSize(QPageSize::A4));
        GetAppPrinter().setPageOrientation(QPageLayout::Portrait);
    }
    void TearDown() override
    {
        StorePrintLayout(saved, GetAppSettings());
        SetPreviewPagesSetting(savedPages);
        ListTest::TearDown();
    }
    // A list window showing its preview with `layout` (also the stored one).
    CPrintPreviewView* Preview(CVokView*& v, const CPrintLayout& layout = OneCardAPage())
    {
        // The view is handed back through `v` even when no preview comes up, so a test can tell a
        // missing list window from a preview that could not start.
        v = Open(deck);
        if (!v)
            return nullptr;
        StorePrintLayout(layout, GetAppSettings());
        v->SetPrintLayout(layout);
        // The command counts as handled even when the preview fails to start; only the null result
        // of Preview() shows the failure.
        EXPECT_TRUE(v->OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
        return v->Preview();
    }
    static QImage Shown(CPrintPreviewView* p, int slot = 0)
    {
        // Grabbing paints the viewport at once, without waiting for the event loop. The grabbed
        // picture is dropped; what matters is that the page images are up to date when one is
        // read.
        p->Pages()->viewport()->grab();
        return p->Pages()->PageImage(slot);
    }
    // Runs `answer` on the modal dialog that the button opens.
    template <class Dialog, class F>
    static void OnDialog(QPushButton* start, F answer)
    {
        // The answer is queued before the click, because the click does not return while the modal
        // dialog is open. Each answer therefore has to end with accept() or reject(), or the test
        // hangs.
        AnswerDialog<Dialog>([start] { start->click(); }, answer);
    }
    CPrintLayout saved;
    int savedPages = 0;
};

int Dark(const QImage& img)
{
    // Counts the pixels in the darker half of the grey range, 0 to 127. Each comparison adds 0 or
    // 1.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

TEST_F(ListPreviewTest, RunsInPlaceOfTheWindowsWithTheProjectBarHidden)
{
    CVokView* v = nullptr;
    CPrintPreviewView* p = Preview(v);
    ASSERT_TRUE(p);
    EXPECT_EQ(host.preview, p);
    EXPECT_EQ(host.barHides, 1);
    EXPECT_FALSE(host.barShown);
    EXPECT_EQ(p->PageLabel()->text(), "Page 1 of 5");
    EXPECT_FALSE(p->PreviousButton()->isEnabled());
    EXPECT_TRUE(p->NextButton()->isEnabled());
    EXPECT_FALSE(p->ZoomOutButton()->isEnabled());
    // Print preview again while it is shown starts nothing new.
    EXPECT_TRUE(v->OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
    EXPECT_EQ(v->Preview(), p);
    EXPECT_EQ(host.barHides, 1);

    p->NextButton()->click();
    EXPECT_EQ(p->PageLabel()->text(), "Page 2 of 5");
    // Switching to two pages keeps the current page as the first of the pair: from page 2 it shows
    // 2-3. The button's text then offers the way back, and the choice is stored at once.
    p->PagesButton()->click();
    EXPECT_EQ(p->PageLabel()->text(), "Pages 2-3 of 5");
    EXPECT_EQ(p->PagesButton()->text(), "On&e page");
    EXPECT_EQ(PreviewPagesSetting(), 2);
    // Two clicks from 2-3 must stop at 4-5, the last full pair, and not go on to page 5 alone.
    p->NextButton()->click();
    p->NextButton()->click();
    EXPECT_EQ(p->PageLabel()->text(), "Pages 4-5 of 5");
    EXPECT_FALSE(p->NextButton()->isEnabled());
    // Zooming in drops to the first page of the pair. Page 5 is then out of sight again, which is
    // why Next comes back to life after being disabled at 4-5.
    p->ZoomInButton()->click();
    EXPECT_EQ(p->PageLabel()->text(), "Page 4 of 5");
    EXPECT_TRUE(p->NextButton()->isEnabled());
    EXPECT_FALSE(p->PagesButton()->isEnabled());
    EXPECT_TRUE(p->ZoomOutButton()->isEnabled());

    // The QPointer turns null only when the view is really destroyed. Closing leaves that to a
    // deferred delete, which has to be delivered by hand here because no event loop runs.
    QPointer<CPrintPreviewView> gone(p);
    p->CloseButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_EQ(v->Preview(), nullptr);
    EXPECT_EQ(host.previewEnds, 1);
    EXPECT_EQ(host.barShows, 1);
    EXPECT_TRUE(host.barShown);
    // A new preview opens with the two pages that were last chosen.
    p = Preview(v);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PageLabel()->text(), "Pages 1-2 of 5");
}

TEST_F(ListPreviewTest, WhenItCannotStartTheBarComesBack)
{
    host.previewPossible = false;
    CVokView* v = nullptr;
    EXPECT_EQ(Preview(v), nullptr);
    ASSERT_TRUE(v);
    ASSERT_EQ(rec.Messages().size(), 1);
    EXPECT_EQ(rec.Messages()[0].text, "Command failed.");
    // One hide and one show prove that the bar was hidden and then restored, not merely left
    // alone.
    EXPECT_EQ(host.barHides, 1);
    EXPECT_EQ(host.barShows, 1);
    EXPECT_TRUE(host.barShown);
    EXPECT_EQ(v->Preview(), nullptr);
}

TEST_F(ListPreviewTest, KeysTurnThePagesAndEscapeEnds)
{
    CVokView* v = nullptr;
    CPrintPreviewView* p = Preview(v);
    ASSERT_TRUE(p);
    QWidget* keys = p->Pages();
    QTest::keyClick(keys, Qt::Key_PageDown);
    QTest::keyClick(keys, Qt::Key_PageDown);
    EXPECT_EQ(p->PageLabel()->text(), "Page 3 of 5");
    QTest::keyClick(keys, Qt::Key_End);
    EXPECT_EQ(p->PageLabel()->text(), "Page 5 of 5");
    QTest::keyClick(keys, Qt::Key_Home);
    EXPECT_EQ(p->PageLabel()->text(), "Page 1 of 5");
    QTest::keyClick(keys, Qt::Key_Plus);
    EXPECT_EQ(p->Pages()->State().zoom, kZoomMiddle);
    // A click on the page zooms in once more, the next fits it again.
    const QRect page = p->Pages()->Geometry().page[0].translated(
        -p->Pages()->horizontalScrollBar()->value(), -p->Pages()->verticalScrollBar()->value());
    // The page rectangle was shifted by the scroll positions to get viewport coordinates. A zoomed
    // page can reach beyond the viewport, so the click goes to the middle of its visible part.
    QTest::mouseClick(p->Pages()->viewport(), Qt::LeftButton, {}, page.intersected(p->Pages()->viewport()->rect()).center());
    EXPECT_EQ(p->Pages()->State().zoom, kZoomFull);
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(v->Preview(), nullptr);
    EXPECT_TRUE(host.barShown);
}

TEST_F(ListPreviewTest, PagesAreDrawnAsPrintedAndOnlyThoseShown)
{
    CVokView* v = nullptr;
    CPrintPreviewView* p = Preview(v, OneCardAPage(kPrintDuplex));
    ASSERT_TRUE(p);
    p->PagesButton()->click();
    // Empties the record, so that the list checked below holds just the pages drawn from here on.
    p->Pages()->ClearRenderedPages();
    const QImage backs = Shown(p, 0);
    const QImage fronts = Shown(p, 1);
    // RenderedPages counts from 1, while slots and the page given to PrintPage count from 0: slots
    // 0 and 1 are pages 1 and 2.
    EXPECT_EQ(p->Pages()->RenderedPages(), (QList<int>{1, 2}));
    // Drawn again: nothing is rendered anew.
    Shown(p);
    EXPECT_EQ(p->Pages()->RenderedPages(), (QList<int>{1, 2}));

    // Each page is the printed page at the preview's resolution.
    for (int page = 0; page < 2; ++page) {
        const QImage& shown = page ? fronts : backs;
        // Equality of images covers size, format and pixels, so the first two must match the
        // preview's. The resolution has to match as well, since the painter scales by it, and the
        // fill is needed because a new QImage holds undefined pixels.
        QImage printed(shown.size(), QImage::Format_RGB32);
        printed.setDotsPerMeterX(shown.dotsPerMeterX());
        printed.setDotsPerMeterY(shown.dotsPerMeterY());
        printed.fill(Qt::white);
        QPainter painter(&printed);
        v->PrintPage(painter, v->PrintLayout(), v->PaperSize().width(), v->PaperSize().height(), page);
        painter.end();
        EXPECT_EQ(shown, printed) << page;
    }
    // Rules out that the comparisons above passed on two identical pages, such as blank ones.
    EXPECT_NE(backs, fronts);

    p->NextButton()->click();
    Shown(p, 0);
    EXPECT_EQ(p->Pages()->RenderedPages(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(ListPreviewTest, FormatDialogRedrawsThePreviewAndCancelRestoresIt)
{
    CVokView* v = nullptr;
    CPrintPreviewView* p = Preview(v);
    ASSERT_TRUE(p);
    const QImage framed = Shown(p);
    OnDialog<CPrintFormatDialog>(p->FormatButton(), [&](CPrintFormatDialog& d) {
        d.FrameButton(kFrameNone)->click();
        // The dialog's live update reaches the preview.
        EXPECT_EQ(v->PrintLayout().nFrame, kFrameNone);
        EXPECT_LT(Dark(Shown(p)), Dark(framed));
        d.reject();
    });
    // Rejecting has to undo the live update too: the layout is back, and the page is the same
    // pixel for pixel.
    EXPECT_EQ(v->PrintLayout().nFrame, kFrameSolid);
    EXPECT_EQ(Shown(p), framed);

    // Smaller cards: fewer pages, counted at once.
    OnDialog<CPrintFormatDialog>(p->FormatButton(), [&](CPrintFormatDialog& d) {
        d.WidthEdit()->setText(QStringLiteral("7"));
        d.HeightEdit()->setText(QStringLiteral("5"));
        // Apply hands over the new size while the dialog stays open. All five cards now fit on one
        // page, so the count falls from 5 to 1 before accept().
        d.Apply();
        Shown(p);
        EXPECT_EQ(p->PageLabel()->text(), "Page 1 of 1");
        d.accept();
    });
    EXPECT_EQ(p->PageLabel()->text(), "Page 1 of 1");
    EXPECT_EQ(PrintLayoutFromSettings(GetAppSettings()).nCardCX, v->PrintLayout().nCardCX);
}

TEST_F(ListPreviewTest, MarginsAndUnitFromTheBar)
{
    CVokView* v = nullptr;
    CPrintPreviewView* p = Preview(v);
    ASSERT_TRUE(p);
    const QImage before = Shown(p);
    // The unit comes first because the margins dialog shows its values in it: the 720 of the
    // layout appears as 0.50 below.
    OnDialog<CUnitDialog>(p->UnitButton(), [](CUnitDialog& d) {
        d.UnitButton(1)->click();
        d.accept();
    });
    EXPECT_EQ(v->PrintLayout().nUnit, 1);
    OnDialog<CMarginsDialog>(p->MarginsButton(), [](CMarginsDialog& d) {
        EXPECT_EQ(d.Edit(0)->text(), "0.50");
        d.Edit(0)->setText(QStringLiteral("0"));
        d.Edit(2)->setText(QStringLiteral("0"));
        d.accept();
    });
    EXPECT_EQ(v->PrintLayout().rcPageMargin.left, 0);
    EXPECT_NE(Shown(p), before);
}

TEST_F(ListPreviewTest, PrintEndsThePreviewFirst)
{
    kxtest::FakeWindowServices services;
    int asked = 0;
    bool previewShown = true;
    CVokView* v = nullptr;
    CPrintPreviewView* p = Preview(v);
    ASSERT_TRUE(p);
    services.askPrint = [&](QPrinter&, int, int to) {
        ++asked;
        // Noted inside the callback, because the order is the point: the preview must already be
        // gone when the print question is asked. The flag starts as true, so a callback that never
        // runs cannot pass for success.
        previewShown = v->Preview() != nullptr;
        EXPECT_EQ(to, 5);
        return false;
    };
    p->PrintButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(previewShown);
    EXPECT_TRUE(host.barShown);
}

TEST_F(ListPreviewTest, ClosingTheListEndsItsPreview)
{
    CVokView* v = nullptr;
    ASSERT_TRUE(Preview(v));
    area->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The list window is closed along with its preview, so `v` may no longer be used and the
    // host's records are checked instead.
    EXPECT_EQ(host.previewEnds, 1);
    EXPECT_TRUE(host.barShown);
    EXPECT_EQ(host.preview, nullptr);
}

} // namespace
