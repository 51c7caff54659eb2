// The sort, hide-side and cell-height dialogs, and the list's settings read
// from the settings file.
#include "tests/compose/ui/list_fixture.h"

#include "compose/listids.h"
#include "compose/ui/listdialogs.h"
#include "platform/profile.h"
#include "shell/paths.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <functional>

namespace {

using listfix::ListTest;

// Runs `fn` on the modal dialog once it is up.
template <class D>
void WhenShown(std::function<void(D*)> fn)
{
    // The timer has to be set before the command that opens the dialog, since that command blocks
    // until the dialog ends. `fn` is copied into the timer's function, but what it captures by
    // reference must outlive the dialog.
    QTimer::singleShot(0, [fn] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        fn(d);
    });
}

QString CheckedText(QButtonGroup* g)
{
    // A group without a checked button gives an empty string, so a missing choice fails the
    // comparison instead of dereferencing null.
    return g->checkedButton() ? g->checkedButton()->text() : QString();
}

TEST_F(ListTest, HideSideDialogShowsAndStoresTheChoice)
{
    CVokView* v = Open(deck);
    ASSERT_EQ(v->GetHiddenSide(), -1);
    QString opened;
    WhenShown<CHideSideDialog>([&](CHideSideDialog* d) {
        opened = CheckedText(d->Group());
        // The button id is one above the side it hides: button 2 hides side 1, the backs.
        d->Group()->button(2)->click();
        d->accept();
    });
    v->OnCmdMsg(ID_LIST_HIDE_SIDE, nullptr);
    EXPECT_EQ(opened, "&Display both sides");
    EXPECT_EQ(v->GetHiddenSide(), 1);
    // OK also writes the choice to the settings, not only to this view.
    EXPECT_EQ(GetAppSettings().m_nFadeout, 1);
    // Cancel changes nothing.
    WhenShown<CHideSideDialog>([&](CHideSideDialog* d) {
        opened = CheckedText(d->Group());
        d->Group()->button(1)->click();
        d->reject();
    });
    v->OnCmdMsg(ID_LIST_HIDE_SIDE, nullptr);
    EXPECT_EQ(opened, "Hide &backs");
    EXPECT_EQ(v->GetHiddenSide(), 1);
    // Help asks for the dialog's page.
    QList<unsigned> helps;
    services->help = [&](unsigned id) { helps << id; };
    WhenShown<CHideSideDialog>([&](CHideSideDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "&Help")
                b->click();
        // The dialog has to be ended here, or the command would not return. The list compared
        // below also shows that exactly one help request was made.
        d->reject();
    });
    v->OnCmdMsg(ID_LIST_HIDE_SIDE, nullptr);
    EXPECT_EQ(helps, (QList<unsigned>{0x20000 + 214}));
}

TEST_F(ListTest, CellHeightDialogUpdatesLiveAndCancelRestores)
{
    CVokView* v = Open(deck);
    ASSERT_EQ(v->GetCellHeight(), 30);
    int live = 0, maximum = 0;
    WhenShown<CCellHeightDialog>([&](CCellHeightDialog* d) {
        maximum = d->Slider()->maximum();
        d->Slider()->setValue(80);
        // The height is read while the dialog is still open, which shows that the slider changes
        // the rows before OK. reject() then has to return both the view and the setting to 30.
        live = v->GetCellHeight();
        d->reject();
    });
    v->OnCmdMsg(ID_LIST_CELL_SIZE, nullptr);
    EXPECT_EQ(maximum, v->viewport()->height());
    EXPECT_EQ(live, 80);
    EXPECT_EQ(v->GetCellHeight(), 30);
    EXPECT_EQ(GetAppSettings().m_nCellHeight, 30);

    // 0 typed and applied gives rows of 10; a value above the maximum is lowered.
    int applied = 0, lowered = 0, notLive = 0;
    WhenShown<CCellHeightDialog>([&](CCellHeightDialog* d) {
        d->Edit()->setText("0");
        // Setting the text from code does not count as finished editing, so Apply() and EditLeft()
        // are called directly to make the dialog take the number.
        d->Apply();
        applied = v->GetCellHeight();
        d->Edit()->setText("99999");
        d->EditLeft();
        lowered = d->Slider()->value();
        // Without the automatic box, the slider's 50 stays in the dialog and the rows keep the 10
        // from Apply(). Only accept() brings them to 50.
        d->AutomaticBox()->setChecked(false);
        d->Slider()->setValue(50);
        notLive = v->GetCellHeight();
        d->accept();
    });
    v->OnCmdMsg(ID_LIST_CELL_SIZE, nullptr);
    EXPECT_EQ(applied, 10);
    EXPECT_EQ(lowered, v->viewport()->height());
    EXPECT_EQ(notLive, 10);
    EXPECT_EQ(v->GetCellHeight(), 50); // OK takes the height
    EXPECT_EQ(GetAppSettings().m_nCellHeight, 50);
}

TEST_F(ListTest, SortDialogsOpenWithThePreviousAlphabeticChoiceAndAscending)
{
    // These hooks lead to the real dialogs, so the sort commands below open them and use the
    // answers given there.
    services->askSortAlpha = [](CKadroDoc*, int& side, bool& descending) {
        return RunSortAlphaDialog(side, descending);
    };
    services->askSortReviews = [](CKadroDoc*, int& direction) { return RunSortReviewsDialog(direction); };
    QString dir, side;
    WhenShown<CSortAlphaDialog>([&](CSortAlphaDialog* d) {
        // Button 1 is the backs in one group and descending in the other. The backs sort in the
        // same order as the fronts here, so the fronts come out as a4 to a0.
        d->SideGroup()->button(1)->click();
        d->DirectionGroup()->button(1)->click();
        d->accept();
    });
    deck->OnCmdMsg(ID_SORT_ALPHA, nullptr);
    EXPECT_EQ(Fronts(deck), (QStringList{"a4", "a3", "a2", "a1", "a0"}));
    WhenShown<CSortAlphaDialog>([&](CSortAlphaDialog* d) {
        dir = CheckedText(d->DirectionGroup());
        side = CheckedText(d->SideGroup());
        d->reject();
    });
    deck->OnCmdMsg(ID_SORT_ALPHA, nullptr);
    EXPECT_EQ(dir, "&Descending");
    EXPECT_EQ(side, "&Backs");
    EXPECT_EQ(Fronts(deck), (QStringList{"a4", "a3", "a2", "a1", "a0"})); // Cancel sorts nothing
    // Put the alphabetic state back for other tests: ascending by fronts.
    WhenShown<CSortAlphaDialog>([&](CSortAlphaDialog* d) {
        // The dialog remembers its last accepted choice beyond this test, so ascending by fronts
        // has to be confirmed with accept(), not merely clicked.
        d->SideGroup()->button(0)->click();
        d->DirectionGroup()->button(0)->click();
        d->accept();
    });
    deck->OnCmdMsg(ID_SORT_ALPHA, nullptr);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a1", "a2", "a3", "a4"}));

    // Each round ends with descending accepted. The second opening must still show ascending,
    // because this dialog forgets its choice, unlike the alphabetic one.
    for (int round = 0; round < 2; ++round) {
        WhenShown<CSortDirectionDialog>([&](CSortDirectionDialog* d) {
            dir = CheckedText(d->DirectionGroup());
            d->DirectionGroup()->button(1)->click();
            d->accept();
        });
        deck->OnCmdMsg(ID_SORT_REVIEWS, nullptr);
        EXPECT_EQ(dir, "&Ascending") << round;
    }
}

// The list's two settings as the settings file gives them.
class ListSettingsFile : public ListTest {
protected:
    // Writes a settings file, reads it into a separate CAppSettings and copies only the two list
    // values to the shared settings, so nothing else there is disturbed. The file also names the
    // current working directory, so a load that applies it changes nothing. The profile name is
    // reset right after the load.
    void Load(const QByteArray& vokview)
    {
        const QString ini = Path("kadro.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[WorkingDirectory]\nWorkingDirectory=" + GetWorkingDirectory().toUtf8() + "\n[Vokview]\n" + vokview);
        // The file must be closed before it is loaded, or buffered text might not be on disk yet.
        f.close();
        SetProfileName(ini);
        CAppSettings fresh;
        fresh.LoadSettings();
        SetProfileName({});
        GetAppSettings().m_nCellHeight = fresh.m_nCellHeight;
        GetAppSettings().m_nFadeout = fresh.m_nFadeout;
    }
};

TEST_F(ListSettingsFile, CellHeightAndFadeoutAreChecked)
{
    // Heights of -5 and 5 are both raised to 10, while 0 asks for the automatic height and 100000
    // is kept although no window is that tall. Of the sides, 0 and 1 are kept; 7 and -2 become -1,
    // which hides nothing.
    struct {
        const char* text;
        int height; // -1: the automatic height
        int hidden;
    } cases[] = {{"Cellheight=-5\nFadeout=7\n", 10, -1},
                 {"Cellheight=5\nFadeout=-2\n", 10, -1},
                 {"Cellheight=0\nFadeout=1\n", -1, 1},
                 {"Cellheight=100000\nFadeout=0\n", 100000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Load(c.text);
        CVokView* v = Open(deck);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->GetCellHeight(), c.height < 0 ? v->DefaultCellHeight(1) : c.height);
        EXPECT_EQ(v->GetHiddenSide(), c.hidden);
        // Even a row of 100000 pixels counts as one visible row, although it never fits
        // completely.
        EXPECT_GE(v->VisibleRows(), 1);
        // Keys and painting still work with one row taller than the window.
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_End);
        QImage image(v->viewport()->size(), QImage::Format_RGB32);
        QPainter p(&image);
        // Painting into an image of the viewport's size runs the row drawing here and now, without
        // waiting for a paint event.
        v->PaintRows(p, image.rect());
        // The view is closed and really deleted before the next case, so that each case opens a
        // new view with the values just loaded.
        ChildFrameOf(v)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
