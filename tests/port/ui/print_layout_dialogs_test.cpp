// The print-layout dialogs driven as the user drives them: the print-format
// dialog writes into its view (with the limits on Apply), follows its trackbars
// and mode buttons, and leaves the view alone with Automatic off until Apply;
// the margins and unit dialogs hand back what was typed and chosen.
#include "port/portids.h"
#include "port/ui/printlayoutdialogs.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the print view. PrintFormat hands out a reference, so what the dialog writes can
// be read straight from format; measuring stores tallest as the card height, as if that were the
// tallest side found.
class FakeView : public CPrintLayoutView {
public:
    CPrintFormat& PrintFormat() override { return format; }
    void MeasureMaxCardHeight() override
    {
        ++measured;
        format.nCardCY = tallest;
    }
    CPrintFormat format;
    int tallest = 2880;
    int measured = 0;
};

class Repaints : public QWidget {
public:
    int count = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++count; }
};

class PrintFormat : public ::testing::Test {
protected:
    // The sizes are chosen so that the opening card fits in both table and card mode; a limit
    // message in a test then comes from what the test itself entered.
    void SetUp() override
    {
        view.format.nMode = 1;
        view.format.nFrame = 0;
        view.format.nCardCX = 2880; // 2 inches
        view.format.nCardCY = 1440;
        view.format.nUnit = 1; // inch
        view.format.rcArea.right = 10000;
        view.format.rcArea.bottom = 8000;
    }
    // Kept apart from SetUp so that a test can change the view, for example its unit, before the
    // dialog reads it.
    void Open()
    {
        dialog.SetLayout(&view, &window);
        dialog.show();
        QApplication::processEvents();
    }
    // Goes through key events, so the edit sees typing by a user and holds the focus afterwards;
    // setText does neither.
    void TypeOver(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
    }

    // Members are built from top to bottom and destroyed in reverse: the recorder and services are
    // in place before the dialog exists, and the dialog is gone before the view and window it was
    // given.
    kxtest::MessageRecorder rec;
    kxtest::FakeWindowServices services;
    FakeView view;
    Repaints window;
    CPrintFormatDialog dialog;
};

TEST_F(PrintFormat, OpensWithTheViewsLayout)
{
    Open();
    EXPECT_EQ(dialog.windowTitle(), "Print format");
    EXPECT_TRUE(dialog.ModeButton(1)->isChecked());
    EXPECT_TRUE(dialog.FrameButton(0)->isChecked());
    EXPECT_EQ(dialog.WidthEdit()->text(), "2.00");
    EXPECT_EQ(dialog.HeightEdit()->text(), "1.00");
    EXPECT_EQ(dialog.UnitLabel(0)->text(), "inch");
    EXPECT_EQ(dialog.UnitLabel(1)->text(), "inch");
    EXPECT_TRUE(dialog.AutomaticCheck()->isChecked());
    // 10,000 twips = 6.94 inches; 8,000 = 5.55.
    EXPECT_EQ(dialog.WidthTrackbar()->maximum(), 694);
    // The trackbar cuts 5.5555 inches to 555, while the text form rounds the same height to
    // "5.56", as the Apply table shows.
    EXPECT_EQ(dialog.HeightTrackbar()->maximum(), 555);
    EXPECT_EQ(dialog.WidthTrackbar()->value(), 200);
    EXPECT_EQ(dialog.HeightTrackbar()->value(), 100);
    // In hundredths of the unit: an arrow key moves by 0.10, a page key by 1.00.
    EXPECT_EQ(dialog.WidthTrackbar()->singleStep(), 10);
    EXPECT_EQ(dialog.WidthTrackbar()->pageStep(), 100);
}

// A row gives the typed texts, the twips stored, the messages in the order width before height,
// and the texts shown after Apply.
struct ApplyCase {
    const char* name;
    int mode;
    const char* width;
    const char* height;
    int cx, cy;
    QList<unsigned> messages;
    const char* widthShown;
    const char* heightShown;
};

// Inches; area 10,000 x 8,000 twips.
const ApplyCase kApply[] = {
    {"in range", 1, "3", "2.5", 4320, 3600, {}, "3.00", "2.50"},
    {"abc", 1, "abc", "abc", 5, 5, {}, "0.00", "0.00"},
    {"inf and nan", 1, "inf", "nan", 5, 5, {}, "0.00", "0.00"},
    {"1e400", 1, "1e400", "1e400", 10000, 8000, {IDS_MAX_CARD_WIDTH, IDS_MAX_CARD_HEIGHT}, "6.94", "5.56"},
    {"-3", 1, "-3", "-3", 5, 5, {}, "-3.00", "-3.00"},
    {"above the maximum in card mode", 3, "7", "1", 10000, 1440, {IDS_MAX_CARD_WIDTH}, "6.94", "1.00"},
    {"above the maximum in table mode", 0, "4", "6", 5000, 8000, {IDS_MAX_CARD_WIDTH, IDS_MAX_CARD_HEIGHT}, "3.47", "5.56"},
    {"4 inches fit in card mode", 2, "4", "1", 5760, 1440, {}, "4.00", "1.00"},
};

// A size above the maximum is cut, reported and shown as the maximum: 4 inches are 5760 twips,
// table mode allows 5000, and the edit then reads 3.47. A size below the minimum is raised to 5
// twips without a message, and the edit keeps the number as read: "-3" becomes "-3.00", "abc"
// becomes "0.00".
TEST_F(PrintFormat, ApplyOverATableOfTexts)
{
    Open();
    // With Automatic on, choosing a mode or frame could already write to the view; off, the values
    // compared below come from the Apply button.
    dialog.AutomaticCheck()->setChecked(false);
    for (const ApplyCase& c : kApply) {
        rec.Clear();
        // The view gets the row's mode along with the button, so that the two agree when Apply
        // runs.
        view.format.nMode = c.mode;
        dialog.ModeButton(c.mode)->setChecked(true);
        dialog.FrameButton(2)->setChecked(true);
        dialog.WidthEdit()->setText(c.width);
        dialog.HeightEdit()->setText(c.height);
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        EXPECT_EQ(view.format.nCardCX, c.cx) << c.name;
        EXPECT_EQ(view.format.nCardCY, c.cy) << c.name;
        EXPECT_EQ(view.format.nMode, c.mode) << c.name;
        EXPECT_EQ(view.format.nFrame, 2) << c.name;
        EXPECT_EQ(rec.Ids(), c.messages) << c.name;
        EXPECT_EQ(dialog.WidthEdit()->text(), c.widthShown) << c.name;
        EXPECT_EQ(dialog.HeightEdit()->text(), c.heightShown) << c.name;
    }
}

TEST_F(PrintFormat, LimitMessageNamesTheMaximumAndTheUnit)
{
    Open();
    view.format.nUnit = 1;
    // 20 inches are 28,800 twips, against a page width of 10,000, which is 6.94 inches.
    dialog.WidthEdit()->setText("20");
    dialog.Apply();
    ASSERT_EQ(rec.Messages().size(), 1);
    EXPECT_TRUE(rec.Messages()[0].text.endsWith("is 6.94[inch]")) << rec.Messages()[0].text.toStdString();
    EXPECT_TRUE(rec.Messages()[0].type & MB_ICONEXCLAMATION);
}

TEST_F(PrintFormat, SwitchingToTableModeHalvesTheWidthRange)
{
    Open();
    QTest::mouseClick(dialog.ModeButton(0), Qt::LeftButton);
    EXPECT_EQ(view.format.nMode, 0);
    // Half of 10,000 twips is 3.47 inches. The card's 2 inches fit that too, so the range shrinks
    // without cutting the size.
    EXPECT_EQ(dialog.WidthTrackbar()->maximum(), 347);
    QTest::mouseClick(dialog.ModeButton(3), Qt::LeftButton);
    EXPECT_EQ(view.format.nMode, 3);
    EXPECT_EQ(dialog.WidthTrackbar()->maximum(), 694);
}

TEST_F(PrintFormat, ModeClickStoresSizesWithoutLimitsOrRepaintWhenNotAutomatic)
{
    Open();
    QTest::mouseClick(dialog.AutomaticCheck(), Qt::LeftButton);
    ASSERT_FALSE(dialog.AutomaticCheck()->isChecked());
    dialog.WidthEdit()->setText("6"); // 8640 twips: above the table maximum
    // Handles what is still pending before the counter is reset, so that it covers the mode click
    // alone.
    QApplication::processEvents();
    window.count = 0;
    QTest::mouseClick(dialog.ModeButton(0), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view.format.nMode, 0);
    // Stored in full although table mode allows 5000: the limit belongs to Apply, not to the
    // change of mode.
    EXPECT_EQ(view.format.nCardCX, 8640);
    EXPECT_TRUE(rec.Messages().isEmpty());
    EXPECT_EQ(window.count, 0);
}

TEST_F(PrintFormat, TrackbarMovesTheTextAndWithAutomaticTheView)
{
    view.format.nUnit = 0; // cm
    Open();
    dialog.WidthTrackbar()->setSliderPosition(850);
    // A slider action counts as the user's move, in contrast to setValue in the next test.
    dialog.WidthTrackbar()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(dialog.WidthEdit()->text(), "8.50");
    // 8.5 / 2.54 * 1440 is 4818.9, cut to 4818.
    EXPECT_EQ(view.format.nCardCX, 4818); // 8.5 cm
    // Automatic off: only the text changes.
    QTest::mouseClick(dialog.AutomaticCheck(), Qt::LeftButton);
    const int height = view.format.nCardCY;
    dialog.HeightTrackbar()->setFocus();
    QTest::keyClick(dialog.HeightTrackbar(), Qt::Key_PageUp);
    EXPECT_EQ(dialog.HeightEdit()->text(), "3.54"); // 2.54 cm + 1.00
    EXPECT_EQ(view.format.nCardCY, height);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    // 3.54 / 2.54 * 1440 is 2006.9, cut to 2006; the moved text reaches the view only now, with
    // Apply.
    EXPECT_EQ(view.format.nCardCY, 2006);
}

TEST_F(PrintFormat, TrackbarSetInCodeIsNoUserMove)
{
    Open();
    // The program may place the slider without touching the layout. Taken for a user's move, this
    // would turn the text to 5.00 and, with Automatic on, the card to 7200 twips.
    dialog.WidthTrackbar()->setValue(500);
    EXPECT_EQ(dialog.WidthEdit()->text(), "2.00");
    EXPECT_EQ(view.format.nCardCX, 2880);
}

TEST_F(PrintFormat, LeavingAnEditAppliesWithAutomaticOn)
{
    Open();
    TypeOver(dialog.WidthEdit(), "9");
    // Typing alone leaves the view as it was, so a half-typed number is neither stored nor
    // reported. Moving the focus applies it: 9 inches are 12,960 twips, cut to 10,000 with one
    // message.
    EXPECT_EQ(view.format.nCardCX, 2880);
    dialog.HeightEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(view.format.nCardCX, 10000);
    EXPECT_EQ(rec.Ids(), (QList<unsigned>{IDS_MAX_CARD_WIDTH}));
}

TEST_F(PrintFormat, FrameClickAppliesOnlyWithAutomatic)
{
    Open();
    QTest::mouseClick(dialog.AutomaticCheck(), Qt::LeftButton);
    QTest::mouseClick(dialog.FrameButton(1), Qt::LeftButton);
    // The button has changed but the view still holds the frame from SetUp.
    EXPECT_EQ(view.format.nFrame, 0);
    QTest::mouseClick(dialog.AutomaticCheck(), Qt::LeftButton);
    QTest::mouseClick(dialog.FrameButton(2), Qt::LeftButton);
    EXPECT_EQ(view.format.nFrame, 2);
}

TEST_F(PrintFormat, OptimizeHeightTakesTheTallestSide)
{
    Open();
    view.tallest = 3600;
    QTest::mouseClick(dialog.OptimizeButton(), Qt::LeftButton);
    EXPECT_EQ(view.measured, 1);
    // The measured height goes into the view first, and the dialog then shows it: 3600 / 1440 is
    // 2.50.
    EXPECT_EQ(dialog.HeightEdit()->text(), "2.50");
    EXPECT_EQ(view.format.nCardCY, 3600);
    // Taller than the page: Apply cuts it.
    view.tallest = 20000;
    QTest::mouseClick(dialog.OptimizeButton(), Qt::LeftButton);
    EXPECT_EQ(view.format.nCardCY, 8000);
    EXPECT_EQ(rec.Ids(), (QList<unsigned>{IDS_MAX_CARD_HEIGHT}));
}

TEST_F(PrintFormat, OkAppliesCancelDoesNot)
{
    Open();
    // Switched off in both halves of the test, so that leaving the edit for a button can't apply
    // the width; what the view holds then depends on Cancel or OK alone.
    QTest::mouseClick(dialog.AutomaticCheck(), Qt::LeftButton);
    dialog.WidthEdit()->setText("3");
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(view.format.nCardCX, 2880);

    // The cancelled dialog is closed, so OK is tried on a new one over the same view, which still
    // has 2880.
    CPrintFormatDialog second;
    second.SetLayout(&view, &window);
    second.show();
    QApplication::processEvents();
    QTest::mouseClick(second.AutomaticCheck(), Qt::LeftButton);
    second.WidthEdit()->setText("3");
    QTest::mouseClick(second.OkButton(), Qt::LeftButton);
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(view.format.nCardCX, 4320);
}

TEST(PrintLayoutTexts, MarginsInDialogOrder)
{
    RECT page;
    page.left = 1440;
    page.top = 720;
    page.right = 2880;
    page.bottom = 360;
    RECT card;
    card.left = 144;
    card.top = 288;
    card.right = 432;
    card.bottom = 576;
    // The dialog's order is left, right, top, bottom, first for the page and then for the card,
    // while RECT lists left, top, right, bottom. The eight values differ, so a swapped pair shows
    // up: the page's right edge of 2880 must come second, as "2.00".
    const QStringList texts = MarginTexts(page, card, 1);
    EXPECT_EQ(texts, (QStringList{"1.00", "2.00", "0.50", "0.25", "0.10", "0.30", "0.20", "0.40"}));
    RECT p2, c2;
    ReadMarginTexts(texts, 1, p2, c2);
    EXPECT_EQ(p2, page);
    EXPECT_EQ(c2, card);
    // The list may be shorter than eight. The card's bottom was 576 from the call before and has
    // to become 0, so texts that are absent are read as 0 and don't leave the old value.
    ReadMarginTexts({"abc", "1e400", "nan"}, 0, p2, c2);
    EXPECT_EQ(p2.left, 0);
    EXPECT_EQ(p2.right, INT_MAX);
    EXPECT_EQ(p2.top, 0);
    EXPECT_EQ(c2.bottom, 0);
}

TEST(PrintLayoutDialogs, MarginsDialogShowsAndReturnsTheTexts)
{
    kxtest::FakeWindowServices services;
    CMarginsDialog dialog;
    // The strings have to be set before the dialog is shown, which is when the edits are expected
    // to hold them.
    for (int n = 0; n < 8; ++n)
        dialog.m_strMargin[n] = QString::number(n) + ".00";
    dialog.m_strUnit = "cm";
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Set margins");
    EXPECT_EQ(dialog.Edit(2)->text(), "2.00");
    dialog.Edit(5)->setText("1.5");
    dialog.accept();
    // The text comes back as typed, not brought to two decimals; turning it into twips is the job
    // of ReadMarginTexts.
    EXPECT_EQ(dialog.m_strMargin[5], "1.5");
    EXPECT_EQ(dialog.m_strMargin[7], "7.00");
}

TEST(PrintLayoutDialogs, UnitDialogReturnsTheChoice)
{
    kxtest::FakeWindowServices services;
    CUnitDialog dialog;
    dialog.m_nUnit = 0;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Set unit");
    EXPECT_TRUE(dialog.UnitButton(0)->isChecked());
    dialog.UnitButton(1)->click();
    dialog.accept();
    EXPECT_EQ(dialog.m_nUnit, 1);
    // A cancelled choice must not reach m_nUnit, so the caller can read it whatever the outcome.
    CUnitDialog cancelled;
    cancelled.m_nUnit = 1;
    cancelled.show();
    cancelled.UnitButton(0)->click();
    cancelled.reject();
    EXPECT_EQ(cancelled.m_nUnit, 1);
}

// With KADRIX_PRINT_SCREENSHOTS set to a folder, the three dialogs are saved
// there as print-format.png, margins.png and unit.png.
TEST_F(PrintFormat, Screenshots)
{
    const QString folder = qEnvironmentVariable("KADRIX_PRINT_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "KADRIX_PRINT_SCREENSHOTS is not set";
    Open();
    // Gives the window time to be laid out and painted before the picture is taken.
    QTest::qWait(200);
    ASSERT_TRUE(dialog.grab().save(folder + "/print-format.png"));
    CMarginsDialog margins;
    // In centimetres, 720 twips are shown as 1.27 and 283 as 0.50.
    const QStringList texts = MarginTexts(RECT{720, 720, 720, 720}, RECT{283, 283, 283, 283}, 0);
    for (int n = 0; n < 8; ++n)
        margins.m_strMargin[n] = texts[n];
    margins.m_strUnit = "cm";
    margins.show();
    QTest::qWait(200);
    ASSERT_TRUE(margins.grab().save(folder + "/margins.png"));
    CUnitDialog unit;
    unit.m_nUnit = 0;
    unit.show();
    QTest::qWait(200);
    ASSERT_TRUE(unit.grab().save(folder + "/unit.png"));
}

} // namespace
