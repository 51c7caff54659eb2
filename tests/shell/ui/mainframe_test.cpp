/*
 * Drives a real main frame and checks what the user would see: bars, buttons, status panes, the
 * background, tips and sound. Commands mostly go through the CCommandRouter singleton, and the
 * outcome is read from the frame's widgets, from the settings or from hooks in the fixture.
 * MakeProject gives the frame a current project, and CloseProject has to come before the next one.
 * GetAppSettings is one record for the whole process, so a test that changes it can affect those
 * after it, and several put the old values back.
 */
#include "tests/shell/ui/frame_fixture.h"

#include "cards/sound.h"
#include "cards/vokdoc.h"
#include "platform/ui/mdichild.h"
#include "platform/wavedevice.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/ui/mrebarview.h"
#include "platform/message.h"
#include "platform/ui/commandbars.h"
#include "shell/ui/backgroundwnd.h"
#include "shell/ui/boxbar.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using framefix::FrameTest;

namespace {

// Asks the router for the state of a command as a menu or toolbar would and returns the filled-in
// CCmdUI. When nothing handles the id, the caller sees the values the constructor set, which is
// why one check below also looks at m_bHandled.
CCmdUI updateOf(unsigned id)
{
    CCmdUI ui(id);
    CCommandRouter::Instance().Update(ui);
    return ui;
}

} // namespace

TEST_F(FrameTest, CreationMakesTheBarsAndTheSevenStatusPanes)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kadrix"));
    EXPECT_EQ(CMainFrame::Instance(), frame.get());
    EXPECT_EQ(CCommandBars::GetMdiArea(), frame->MdiArea());
    // 31 slots, separators included.
    EXPECT_EQ(frame->StandardBar()->actions().size(), 31);
    // Each action carries its command id as data. Checking the first and the last pins both ends
    // of the bar, which the number of slots alone would not.
    EXPECT_EQ(frame->StandardBar()->actions().first()->data().toUInt(), 57600u);
    EXPECT_EQ(frame->StandardBar()->actions().last()->data().toUInt(), 57669u);
    EXPECT_NE(frame->FormatBar(), nullptr);
    // The cast relies on the panes being numbered from 0 without gaps up to PaneCount.
    for (int p = 0; p < CMainFrame::PaneCount; ++p)
        EXPECT_NE(frame->PaneLabel(CMainFrame::Pane(p)), nullptr);
    // The wide pane is sized by 80 blanks, wider than the clock pane.
    EXPECT_GT(frame->PaneLabel(CMainFrame::PaneWide)->minimumWidth(),
              frame->PaneLabel(CMainFrame::PaneClock)->minimumWidth());
    EXPECT_EQ(frame->BoxBar()->Title(), QStringLiteral("No project\nopen"));
    EXPECT_EQ(frame->BoxBar()->ButtonCount(), 0);
    // The message pane goes back to the idle prompt when a prompt is taken away.
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Press F1 for help"));
    // A passing message replaces the idle prompt, and clearing it must bring the prompt back
    // rather than leave the pane blank.
    frame->statusBar()->showMessage(QStringLiteral("Open a project"));
    frame->statusBar()->clearMessage();
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Press F1 for help"));
}

TEST_F(FrameTest, TimersOnePerBoxFromBoxTwo)
{
    // Two boxes are the pool, box 0, and box 1. Timers start at box 2, so there are none.
    MakeProject(2);
    EXPECT_TRUE(frame->ReviewTimers().isEmpty());
    CloseProject();

    CBox* project = MakeProject(5);
    // Intervals are given in seconds. Box 2 at 30 seconds gets the shortest period, 1000 ms. Box 3
    // at 12 h 59 min is 779 minutes and ticks every quarter of that, 779 * 15000 ms. Box 4 at 13
    // hours no longer follows the quarter, which would be 3 h 15 min, but ticks once an hour.
    project->SetBoxInterval(2, 30);             // under a minute
    project->SetBoxInterval(3, 12 * 3600 + 59 * 60);
    project->SetBoxInterval(4, 13 * 3600);
    frame->SetReviewTimers();
    const QList<ReviewTimerEntry> timers = frame->ReviewTimers();
    ASSERT_EQ(timers.size(), 3);
    // The timer id is the box number plus one, so box 2 has id 3.
    EXPECT_EQ(timers[0].id, 3);
    EXPECT_EQ(timers[0].periodMs, 1000);
    EXPECT_EQ(timers[1].id, 4);
    EXPECT_EQ(timers[1].periodMs, 779 * 15000);
    EXPECT_EQ(timers[2].id, 5);
    EXPECT_EQ(timers[2].periodMs, 3600000);

    // A project switch leaves no timer of the old boxes.
    CloseProject();
    // The timers are looked at after the bar has been refreshed without a project, the state in
    // which none may remain.
    frame->RefreshProjectBar();
    EXPECT_TRUE(frame->ReviewTimers().isEmpty());
}

TEST_F(FrameTest, ProjectBarShowsOneButtonPerBoxWithTitleAndTooltips)
{
    MakeProject(4);
    // The pointer is used again after the project has been closed and another one made, so the
    // frame has to keep the same bar and change only its contents.
    CBoxBar* bar = frame->BoxBar();
    ASSERT_EQ(bar->ButtonCount(), 4);
    // Only the last suffix is taken off: "French.words.bsy" becomes "French.words", with the inner
    // dot kept.
    EXPECT_EQ(bar->Title(), QStringLiteral("French.words"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kadrix - French.words"));
    EXPECT_EQ(bar->GetButton(0)->toolTip(), QStringLiteral("Pool"));
    EXPECT_EQ(bar->GetButton(3)->toolTip(), QStringLiteral("Box 3"));
    // Four boxes have the indexes 0 to 3; an index past the end gives null.
    EXPECT_EQ(bar->GetButton(4), nullptr);
    EXPECT_EQ(bar->GetButton(0)->NormalFace(), QStringLiteral("BOXUA"));
    EXPECT_EQ(bar->GetButton(2)->NormalFace(), QStringLiteral("BOXU0"));
    EXPECT_TRUE(bar->TitleLabel()->toolTip().endsWith(QStringLiteral("French.words.bsy")));
    // Box commands are 1100 plus the box number, so 1102 names box 2 in its prompt.
    EXPECT_EQ(frame->GetMessageString(1102), QStringLiteral("Start reviewing in box 2 [right click -> context menu]"));

    // A title too long for the bar is cut and ends in "...".
    CloseProject();
    MakeProject(2, QStringLiteral("A rather long name for a project of many words.bsy"));
    const QString title = bar->Title();
    EXPECT_TRUE(title.endsWith(QStringLiteral("..."))) << title.toStdString();
    // The width is measured with the label's own font, so the check does not depend on the font
    // the platform chooses.
    EXPECT_LE(bar->TitleLabel()->fontMetrics().horizontalAdvance(title), bar->TitleWidth());
}

TEST_F(FrameTest, BoxButtonFacesAndDueOverlay)
{
    MakeProject(4);
    CBoxButton* b = frame->BoxBar()->GetButton(2);
    struct Case {
        int count, due;
        const char* face;
        unsigned dot;
    };
    // The face carries the number of cards for 0, 1 and 3, and has no number for 5 and 12. The dot
    // follows the share of due cards, not how many there are: 1 of 3 and 4 of 12 both give 344,
    // while 3 of 12 gives 345. With nothing due it is 347.
    const Case cases[] = {
        {0, 0, "BOXU0", 347}, {1, 0, "BOXU1", 347}, {3, 1, "BOXU3", 344}, {3, 2, "BOXU3", 346},
        {12, 3, "BOXU", 345}, {12, 4, "BOXU", 344}, {5, 0, "BOXU", 347},
    };
    for (const Case& c : cases) {
        b->SetCounts(c.count, c.due, true);
        EXPECT_EQ(b->NormalFace(), QString::fromLatin1(c.face)) << c.count;
        EXPECT_EQ(b->DueDot(), c.dot) << c.count << " " << c.due;
        // The fill state is the full count, even where the face has stopped showing a number.
        EXPECT_EQ(b->FillState(), c.count);
        b->grab(); // paints without touching any document
    }
    // Box 1 shows no due overlay; neither does any box with the schedule off.
    frame->RedrawBoxButton(1);
    EXPECT_FALSE(frame->BoxBar()->GetButton(1)->ShowsDue());
    frame->RedrawBoxButton(2);
    // The setting is taken as it stands at this point, so the check holds whether the schedule is
    // on or off. The off case is then forced for box 3.
    EXPECT_EQ(frame->BoxBar()->GetButton(2)->ShowsDue(), GetAppSettings().m_bUseRepeat != 0);
    GetAppSettings().m_bUseRepeat = 0;
    frame->RedrawBoxButton(3);
    EXPECT_FALSE(frame->BoxBar()->GetButton(3)->ShowsDue());
}

TEST_F(FrameTest, PoolButtonRunsPoolToBoxOneWithThePressedLook)
{
    MakeProject(3);
    // The fixture answers the pool dialog with this number, so nothing modal opens.
    frame->poolAnswer = 5;
    EXPECT_TRUE(CCommandRouter::Instance().Execute(1100));
    EXPECT_EQ(frame->poolDialogs, 1);
    // The button has to look pressed while the dialog is up and be released once the command
    // returns. Both halves are needed, since a look that was never set would pass the second check
    // alone.
    EXPECT_TRUE(frame->pressedDuringDialog);
    EXPECT_FALSE(frame->BoxBar()->GetButton(0)->PressedLook());
    EXPECT_EQ(GetAppSettings().m_nFromArchiveCount, 5);

    // Every other button reviews its box, clicked or run as a command.
    CloseProject();
    CBox* project = MakeProject(5);
    CKadroDoc* reviewed = nullptr;
    // The hook replaces the start of a review by noting which box was asked for.
    services.startReview = [&](CKadroDoc* doc) { reviewed = doc; };
    for (int box = 1; box < 5; ++box) {
        // The pointer is cleared before the click and again before the command, so the box noted
        // by one cannot satisfy the check of the other.
        reviewed = nullptr;
        frame->BoxBar()->GetButton(box)->click();
        EXPECT_EQ(reviewed, project->GetBox(box)) << box;
        reviewed = nullptr;
        CCommandRouter::Instance().Execute(1100 + box);
        EXPECT_EQ(reviewed, project->GetBox(box)) << box;
    }
    // The count is still the 1 from the pool command above: reviewing boxes 1 to 4 opened no pool
    // dialog.
    EXPECT_EQ(frame->poolDialogs, 1);
}

TEST_F(FrameTest, PoolToBoxOneMovesTheTopCardsInTheirOrder)
{
    CBox* project = MakeProject(3);
    CVokDoc deck;
    // The deck is a local variable, so it must not delete itself.
    deck.m_bAutoDelete = false;
    // The test puts each card into the pool itself. The switch is off for that time, and its old
    // value is set back at the end.
    const int autoAdd = std::exchange(GetAppSettings().m_bAutoAdd, 0);
    for (const char* front : {"un", "deux", "trois", "quatre", "cinq"}) {
        auto* card = new VokVWord;
        card->GetText(0) = QString::fromLatin1(front);
        deck.AddCard(card);
        // The position -1 has to append, because the lists expected below are in the order the
        // cards are inserted here.
        project->GetBox(0)->InsertCardLink(card, &deck, -1, false);
    }
    const auto fronts = [](CBoxDoc* box) {
        QStringList list;
        for (int i = 0; i < box->GetCardList()->GetCount(); ++i)
            list << box->GetCard(i)->GetText(0);
        return list;
    };
    // Of the five cards the first three move, and "quatre" and "cinq" stay in the pool in their
    // old order.
    frame->poolAnswer = 3;
    frame->OnPoolToBox1();
    EXPECT_EQ(fronts(project->GetBox(1)), (QStringList{"un", "deux", "trois"}));
    EXPECT_EQ(fronts(project->GetBox(0)), (QStringList{"quatre", "cinq"}));
    // More than the pool holds moves all of it and keeps the number.
    frame->poolAnswer = 9;
    // Two cards are left for an answer of 9. Both go behind the three already in box 1, and the
    // setting keeps 9, the number asked for, not 2.
    frame->OnPoolToBox1();
    EXPECT_EQ(fronts(project->GetBox(1)), (QStringList{"un", "deux", "trois", "quatre", "cinq"}));
    EXPECT_TRUE(fronts(project->GetBox(0)).isEmpty());
    EXPECT_EQ(GetAppSettings().m_nFromArchiveCount, 9);
    // The boxes hold links made with the local deck, so the project is closed while the deck still
    // exists.
    CloseProject();
    GetAppSettings().m_bAutoAdd = autoAdd;
}

TEST_F(FrameTest, EnableRulesOfProjectCommands)
{
    EXPECT_FALSE(updateOf(ID_POOL_TO_BOX1).m_bEnabled);
    EXPECT_FALSE(updateOf(ID_CHOOSE_BOX).m_bEnabled);
    EXPECT_FALSE(updateOf(ID_PROJECT_SCHEDULE).m_bEnabled);
    EXPECT_FALSE(updateOf(ID_SLIDESHOW_START).m_bEnabled);
    MakeProject(1);
    EXPECT_FALSE(updateOf(ID_POOL_TO_BOX1).m_bEnabled); // one box: no box 1
    EXPECT_TRUE(updateOf(ID_CHOOSE_BOX).m_bEnabled);
    CloseProject();
    MakeProject(2);
    EXPECT_TRUE(updateOf(ID_POOL_TO_BOX1).m_bEnabled);
    EXPECT_TRUE(updateOf(ID_SLIDESHOW_START).m_bEnabled);
    EXPECT_TRUE(updateOf(1101).m_bEnabled);
    // Two boxes leave no box 2. The check accepts both ways of refusing: nobody handles 1102, or
    // it is handled and disabled.
    EXPECT_FALSE(updateOf(1102).m_bHandled && updateOf(1102).m_bEnabled);
    // The colour button is off at frame level.
    EXPECT_FALSE(updateOf(ID_FORMAT_COLOR).m_bEnabled);
}

TEST_F(FrameTest, SwitchCommandsTickAndFlip)
{
    CAppSettings& s = GetAppSettings();
    // The switch is set by hand first, so the two runs of the command go from 1 to 0 and back to 1
    // whatever the setting was before.
    s.m_bBoxbar = 1;
    EXPECT_EQ(updateOf(ID_VIEW_PROJECT_BAR).m_nCheck, 1);
    CCommandRouter::Instance().Execute(ID_VIEW_PROJECT_BAR);
    EXPECT_EQ(s.m_bBoxbar, 0);
    EXPECT_TRUE(frame->BoxBar()->isHidden());
    EXPECT_EQ(updateOf(ID_VIEW_PROJECT_BAR).m_nCheck, 0);
    CCommandRouter::Instance().Execute(ID_VIEW_PROJECT_BAR);
    EXPECT_EQ(s.m_bBoxbar, 1);

    // Tips on startup at the third start: on, and the counter at 8.
    s.m_bShowTipOfDay = 0;
    s.m_nStartCounter = 2;
    EXPECT_EQ(updateOf(ID_HELP_TIPS_ON_STARTUP).m_nCheck, 0);
    CCommandRouter::Instance().Execute(ID_HELP_TIPS_ON_STARTUP);
    EXPECT_EQ(s.m_bShowTipOfDay, 1);
    EXPECT_EQ(s.m_nStartCounter, 8);
    EXPECT_EQ(updateOf(ID_HELP_TIPS_ON_STARTUP).m_nCheck, 1);
}

TEST_F(FrameTest, CharacterMapIsDisabledWithoutAProgram)
{
    // A null string as the override stands for having no program. The command is then run although
    // it is disabled, and must answer with message 35428 instead of doing nothing.
    frame->CharMap().SetProgramOverride(QString());
    EXPECT_FALSE(updateOf(ID_VIEW_CHARMAP).m_bEnabled);
    kxtest::MessageRecorder rec;
    CCommandRouter::Instance().Execute(ID_VIEW_CHARMAP);
    EXPECT_TRUE(rec.Saw(35428));

    // A tracked process, ended with the frame's close.
    frame->CharMap().SetProgramOverride(QStringLiteral("/bin/sleep"));
    // Having a program to name is enough to enable the command. Only its state is asked for here;
    // it is not run.
    EXPECT_TRUE(updateOf(ID_VIEW_CHARMAP).m_bEnabled);
}

TEST_F(FrameTest, TipNowShowsOneWindowAndAdvancesOnlyWhenShown)
{
    CAppSettings& s = GetAppSettings();
    // Tip number 26 is where the count wraps: showing it sets the number to 0, not 27. Running the
    // command again with the window open must leave both the number and the text as they are.
    s.m_nTipNo = 26;
    CCommandRouter::Instance().Execute(ID_HELP_TIP_NOW);
    ASSERT_TRUE(frame->IsTipWindowOpen());
    EXPECT_EQ(frame->TipWindow()->StringId(), 35487u);
    EXPECT_EQ(s.m_nTipNo, 0);
    CCommandRouter::Instance().Execute(ID_HELP_TIP_NOW); // one is open: nothing
    EXPECT_EQ(s.m_nTipNo, 0);
    EXPECT_EQ(frame->TipWindow()->StringId(), 35487u);
    frame->CloseTipWindow();
    EXPECT_FALSE(frame->IsTipWindowOpen());
}

TEST_F(FrameTest, LayoutPlacementIsCheckedLikeTheSettingsPlacement)
{
    const QByteArray bytes = frame->SaveLayoutPlacement();
    // 44 bytes is the size of the Win32 WINDOWPLACEMENT: three 4-byte numbers, two points of 8
    // bytes and a rectangle of 16.
    EXPECT_EQ(bytes.size(), 44);
    WINDOWPLACEMENT far;
    far.showCmd = SW_SHOWNORMAL;
    // An 800 by 600 window, far to the right of and below an ordinary desktop.
    far.rcNormalPosition = {50000, 50000, 50800, 50600};
    frame->LoadLayoutPlacement(far.ToBytes());
    // Off the screen: the frame opens maximized instead of out of sight.
    EXPECT_LT(frame->normalGeometry().x(), 50000);
    frame->LoadLayoutPlacement(QByteArray(10, '\0')); // too short: nothing happens
}

TEST_F(FrameTest, BackgroundPaintsColourWithoutAnImage)
{
    CAppSettings& s = GetAppSettings();
    const int old = s.m_bViewBackground;
    s.m_bViewBackground = 1;
    s.m_crBackground = RGB(10, 20, 30);
    // Without an image the view has only its colour to paint, so the pixel in the middle must be
    // exactly that colour.
    frame->Background()->ReleaseImage();
    frame->Background()->resize(300, 200);
    const QImage shot = frame->Background()->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(10, 20, 30));
    // The image is centred on each axis: (300 - 400) / 2 = -50 and (200 - 100) / 2 = 50. A
    // negative origin means the image is wider than the window and loses the same amount on both
    // sides.
    EXPECT_EQ(CMDIBackgroundWnd::ImageOrigin(QSize(300, 200), QSize(400, 100)), QPoint(-50, 50));
    s.m_bViewBackground = old;
}

TEST_F(FrameTest, BackgroundSwitchLoadsAndReleasesTheImage)
{
    CAppSettings& s = GetAppSettings();
    const int oldView = s.m_bViewBackground;
    const QString oldPath = s.m_strBackgroundBitmap;
    s.m_strBackgroundBitmap = MakeProgramPath(QStringLiteral("wolken4.bmp"));
    // The switch starts at off, so the first run of the command loads the image and the second
    // releases it.
    s.m_bViewBackground = 0;
    frame->Background()->ReleaseImage();
    CCommandRouter::Instance().Execute(ID_VIEW_BACKGROUND);
    EXPECT_EQ(s.m_bViewBackground, 1);
    EXPECT_TRUE(frame->Background()->HasImage());
    CCommandRouter::Instance().Execute(ID_VIEW_BACKGROUND);
    EXPECT_FALSE(frame->Background()->HasImage());

    kxtest::MessageRecorder rec;
    s.m_strBackgroundBitmap = QStringLiteral("/no/such/picture.bmp");
    // The switch is off again at this point, so this run turns it on and tries to load the missing
    // file. The failure is reported with message 35264, and no image is held.
    CCommandRouter::Instance().Execute(ID_VIEW_BACKGROUND);
    EXPECT_TRUE(rec.Saw(35264));
    EXPECT_FALSE(frame->Background()->HasImage());
    s.m_bViewBackground = oldView;
    s.m_strBackgroundBitmap = oldPath;
}

TEST_F(FrameTest, TimerTickRefreshesItsBoxButton)
{
    CBox* project = MakeProject(3);
    project->SetBoxInterval(2, 10); // under a minute: one tick a second
    frame->SetReviewTimers();
    // These counts are made up and do not match the boxes. A button that shows its box's real
    // count afterwards must have been refreshed by a tick.
    frame->BoxBar()->GetButton(2)->SetCounts(7, 7, true);
    frame->BoxBar()->GetButton(1)->SetCounts(5, 0, false);
    // Long enough for the 1000 ms tick with 300 ms to spare, and too short for a second one to be
    // due.
    QTest::qWait(1300);
    EXPECT_EQ(frame->BoxBar()->GetButton(2)->Count(), 0); // counted again from the box
    EXPECT_EQ(frame->BoxBar()->GetButton(1)->Count(), 5); // box 1 has no timer
}

namespace {

// Sound hardware that plays until the test ends the sound.
class SilentBackend : public CWaveBackend {
public:
    bool HasOutput() const override { return true; }
    bool HasInput() const override { return true; }
    bool StartPlayback(const WaveData&, std::function<void(bool)> e, QString*) override
    {
        // The callback is kept instead of called, so the test decides when the sound ends.
        ended = std::move(e);
        return true;
    }
    // Stopping drops the callback without calling it, so a stopped sound does not report a normal
    // end.
    void StopPlayback() override { ended = nullptr; }
    bool StartRecording(const WaveFormat&, QString*) override { return true; }
    bool StopRecording(QByteArray&, QString*) override { return true; }
    std::function<void(bool)> ended;
};

} // namespace

TEST_F(FrameTest, EndOfACardSoundClosesItsDevice)
{
    auto owned = std::make_unique<SilentBackend>();
    // The plain pointer is taken before ownership moves to SetWaveBackend. It is good only as long
    // as this backend stays installed, which is until the last line of the test.
    SilentBackend* back = owned.get();
    std::unique_ptr<CWaveBackend> previous = SetWaveBackend(std::move(owned));
    const QString wav = Path("hello.wav");
    ASSERT_TRUE(WriteWaveFile(wav, WaveData{RecordingWaveFormat(), QByteArray(200, '\x01')}));
    QCoreApplication::processEvents(); // what earlier tests left queued

    // The end of the play, announced from the event loop, closes the device.
    ASSERT_TRUE(OpenWaveDevice(wav));
    PlayWave();
    // A callback being there proves that PlayWave reached this backend. Without it the call on the
    // next line would throw.
    ASSERT_TRUE(back->ended);
    back->ended(true);
    // The callback must not close the device itself. It is still open here and is closed only when
    // the event loop delivers the report.
    EXPECT_NE(GetWaveDeviceId(), 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(GetWaveDeviceId(), 0u);
    EXPECT_FALSE(IsWaveBusy());

    // Reports that were superseded or aborted, or that name another device,
    // leave the open device alone.
    ASSERT_TRUE(OpenWaveDevice(wav));
    const unsigned id = GetWaveDeviceId();
    for (const auto& [device, flag] : {std::pair{id, int(MCI_NOTIFY_SUPERSEDED)}, {id, int(MCI_NOTIFY_ABORTED)},
                                       {id + 1, int(MCI_NOTIFY_SUCCESSFUL)}}) {
        // The report is emitted directly. The failure case below expects the device closed with no
        // event loop in between, so an open device here means the report was ignored, not that it
        // is still waiting.
        Q_EMIT WaveNotifier()->Notify(device, flag);
        EXPECT_EQ(GetWaveDeviceId(), id) << device << ' ' << flag;
    }
    // A failed play closes the device just as a finished one does.
    Q_EMIT WaveNotifier()->Notify(id, MCI_NOTIFY_FAILURE);
    EXPECT_EQ(GetWaveDeviceId(), 0u);
    CloseWaveDevice();
    SetWaveBackend(std::move(previous));
}

TEST_F(FrameTest, OverwritePaneFollowsTheActivePane)
{
    frame->show();
    CMultiRichEditDoc doc;
    doc.m_bAutoDelete = false;
    auto* child = new CMDIChildWnd;
    auto* pane = new CMREBarView;
    doc.AddView(pane);
    child->setWidget(pane);
    child->SetActiveView(pane);
    frame->MdiArea()->addSubWindow(child);
    child->show();
    frame->MdiArea()->setActiveSubWindow(child);
    // Without this the first check below would prove nothing, since the pane text is also empty
    // when no view is active.
    ASSERT_EQ(CCommandRouter::Instance().GetActiveView(), pane);

    const auto ovrText = [&] {
        // The panes are brought up to date by hand, so the text does not depend on when the frame
        // would next do it.
        frame->UpdateIndicatorPanes();
        return frame->PaneLabel(CMainFrame::PaneOvr)->text();
    };
    EXPECT_EQ(ovrText(), QString());
    QTest::keyClick(pane, Qt::Key_Insert);
    EXPECT_EQ(ovrText(), QStringLiteral("OVR"));
    QTest::keyClick(pane, Qt::Key_Insert);
    EXPECT_EQ(ovrText(), QString());

    // Without a pane that answers, the frame keeps the pane empty; so do
    // the lock panes where the platform does not show the lock keys.
    QTest::keyClick(pane, Qt::Key_Insert);
    // Insert was pressed a third time, so the pane is in overwrite mode when its window goes. The
    // empty text then shows that the frame cleared it.
    delete child;
    EXPECT_EQ(ovrText(), QString());
    EXPECT_EQ(frame->PaneLabel(CMainFrame::PaneCap)->text(), QString());
    EXPECT_EQ(frame->PaneLabel(CMainFrame::PaneNum)->text(), QString());
}

namespace {

// The least a deck needs for an active view: a label that is its own widget.
class DeckView : public QLabel, public CView {
public:
    QWidget* GetWidget() override { return this; }
};

} // namespace

TEST_F(FrameTest, EnableRulesOverProjectAndActiveDeck)
{
    // The order matches the columns of State::enabled; the loop below pairs them by index.
    const unsigned commands[] = {ID_POOL_TO_BOX1, ID_CHOOSE_BOX, ID_PROJECT_SCHEDULE, ID_SLIDESHOW_START};
    struct State {
        const char* name;
        bool project;
        bool deckWindow;
        bool enabled[4];
    } states[] = {
        {"nothing open", false, false, {false, false, false, false}},
        {"a project", true, false, {true, true, true, true}},
        {"an active deck", false, true, {false, false, false, true}},
        {"a project and an active deck", true, true, {true, true, true, true}},
    };
    frame->show();
    for (const State& s : states) {
        if (s.project)
            MakeProject(3);
        CVokDoc deck;
        deck.m_bAutoDelete = false;
        CMDIChildWnd* child = nullptr;
        if (s.deckWindow) {
            child = new CMDIChildWnd;
            auto* view = new DeckView;
            deck.AddView(view);
            child->setWidget(view);
            child->SetActiveView(view);
            frame->MdiArea()->addSubWindow(child);
            child->show();
            frame->MdiArea()->setActiveSubWindow(child);
            ASSERT_EQ(CCommandRouter::Instance().GetActiveView(), view) << s.name;
        }
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(updateOf(commands[c]).m_bEnabled, s.enabled[c]) << s.name << " command " << commands[c];
        // The view is attached to the local deck, so its window goes first and the deck last, at
        // the end of the round. In rows without a window this deletes null, which does nothing.
        delete child;
        CloseProject();
    }
}
