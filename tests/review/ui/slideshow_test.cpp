// The slideshow window on a fake clock: its phases, the end of a cycle, looping,
// the initial wait, flip-flop, HALT, deleted cards, placements and its dialogs.
#include "platform/ui/windowplacement.h"
#include "review/slideshowrules.h"
#include "review/ui/throughbar.h"
#include "review/ui/throughdialogs.h"
#include "review/ui/throughframe.h"
#include "tests/review/ui/dialog_support.h"
#include "tests/review/ui/review_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <deque>

namespace {

using State = CThroughMDI::State;

// Values for scriptedRandom, taken from the front. They are global because the random source is a
// plain function, which cannot carry state of its own. TearDown empties the queue for the next
// test.
std::deque<int> g_random;
// An empty queue gives 0, so a show may draw more often than the test has scripted.
int scriptedRandom()
{
    if (g_random.empty())
        return 0;
    const int r = g_random.front();
    g_random.pop_front();
    return r;
}

// The tests play the part of the timers: they call OnTimer themselves and move clock.now by hand,
// so no real time has to pass. The settings belong to the whole program, so SetUp saves the ones
// it changes and TearDown puts them back.
class SlideshowTest : public reviewfix::ReviewTest {
protected:
    void SetUp() override
    {
        ReviewTest::SetUp();
        CAppSettings& s = GetAppSettings();
        // The order here is the order of the indexes in TearDown. A setting added in one place
        // must be added in the other, and the size of saved must grow with it.
        const int values[] = {s.m_nDispLeft, s.m_nDispBoth, s.m_nDispNothing, s.m_nInitialWait, s.m_bLoop, s.m_bOleAutoPlay};
        std::copy(std::begin(values), std::end(values), saved);
        // The three lengths differ, so a phase started with the length of another is seen in its
        // timer period: 2000, 3000 and 1000 ms.
        s.m_nDispLeft = 2;
        s.m_nDispBoth = 3;
        s.m_nDispNothing = 1;
        // Without an initial wait GO leads straight to the first question.
        s.m_nInitialWait = 0;
        s.m_bLoop = 0;
        s.m_bOleAutoPlay = 0;
        slideTemplate.reset(NewSlideshowTemplate());
    }
    void TearDown() override
    {
        // The script is disconnected before its queue is emptied, so later tests do not draw from
        // it.
        SetCardRandomSource(nullptr);
        g_random.clear();
        delete area; // the windows go before their template
        area = nullptr;
        // Windows that were closed may still wait for their deferred deletion. It is carried out
        // here, while the template they came from still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        slideTemplate.reset();
        CAppSettings& s = GetAppSettings();
        s.m_nDispLeft = saved[0];
        s.m_nDispBoth = saved[1];
        s.m_nDispNothing = saved[2];
        s.m_nInitialWait = saved[3];
        s.m_bLoop = saved[4];
        s.m_bOleAutoPlay = saved[5];
        ReviewTest::TearDown();
    }

    // Keeps the window opened last in show, which Left, Right, Go and Cycle work on. A test with
    // two windows has to save the first pointer itself.
    CThroughMDI* Show(CKadroDoc* doc)
    {
        show = OpenSlideshowWindow(*slideTemplate, doc, area);
        return show;
    }
    QString Left() const { return show->QuestionPane()->toPlainText().trimmed(); }
    QString Right() const { return show->AnswerPane()->toPlainText().trimmed(); }
    void Go() { show->SendCommand(ID_THROUGH_GO); }
    // The feedback text "No more questions".
    static QString NoMore() { return GetAppSettings().m_strNoMoreQuestions; }
    // One card through its three phases, checking the timer of each.
    void Cycle()
    {
        // A failed ASSERT here leaves Cycle but not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(show->GetState(), State::Question);
        ASSERT_TRUE(show->IsTimerRunning(kThroughQuestionTimer));
        show->OnTimer(kThroughQuestionTimer);
        ASSERT_EQ(show->GetState(), State::Answer);
        show->OnTimer(kThroughAnswerTimer);
        ASSERT_EQ(show->GetState(), State::Pause);
        EXPECT_EQ(Left(), "Pause...");
        EXPECT_EQ(Right(), "");
        // The state after the pause is left to the caller, as it may be the next question or, at
        // the end of the show, Idle.
        show->OnTimer(kThroughPauseTimer);
    }
    // Leaves out the clock timer, which the tests check on its own.
    bool PhaseTimersIdle() const
    {
        for (int id : {1, 2, 3, 5})
            if (show->IsTimerRunning(id))
                return false;
        return true;
    }
    // The box numbers of all deck cards in deck order. Comparing the list before and after a show
    // proves that no card was moved to another box.
    QList<int> CurrentBoxes() const
    {
        QList<int> boxes;
        for (int i = 0; i < deck->GetCardList()->GetCount(); ++i)
            boxes << deck->GetCard(i)->GetCurrentBox();
        return boxes;
    }

    // Must outlive the windows opened from it, hence the order of steps in TearDown.
    std::unique_ptr<CMultiDocTemplate> slideTemplate;
    CThroughMDI* show = nullptr;
    int saved[6] = {};
};

TEST_F(SlideshowTest, ThreeCardsWithoutLoopEndInTheirFirstOrder)
{
    const QList<int> boxesBefore = CurrentBoxes();
    const QStringList deckBefore = Texts(deck);
    const QStringList box2 = Texts(Box(2));
    ASSERT_TRUE(Show(Box(1)));
    EXPECT_EQ(show->windowTitle(), SlideshowTitle(false, 1, Box(1)->GetTitle()));
    Go();
    QStringList asked;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(show->GetState(), State::Question);
        EXPECT_EQ(show->Counter(), n);
        EXPECT_EQ(host.panes[1], QStringLiteral("Card %1 of 3").arg(n));
        EXPECT_EQ(show->TimerPeriod(kThroughQuestionTimer), 2000);
        // The side is -1 as long as no answer is shown.
        EXPECT_EQ(show->AnswerSide(), -1);
        EXPECT_EQ(Right(), "");
        asked << Left();
        show->OnTimer(kThroughQuestionTimer);
        EXPECT_EQ(show->TimerPeriod(kThroughAnswerTimer), 3000);
        EXPECT_EQ(show->AnswerSide(), 1);
        EXPECT_EQ(Right(), asked.last() + " (back)");
        EXPECT_EQ(Left(), asked.last()); // the question stays
        show->OnTimer(kThroughAnswerTimer);
        EXPECT_EQ(show->TimerPeriod(kThroughPauseTimer), 1000);
        EXPECT_EQ(Left(), "Pause...");
        show->OnTimer(kThroughPauseTimer);
    }
    // Each card goes to the end once its turn is over: c0 c1 c2, then c1 c2 c0, then c2 c0 c1,
    // then c0 c1 c2 again. After three cards the box is back in its first order, which the later
    // check of Texts(Box(1)) confirms.
    EXPECT_EQ(asked, QStringList({"c0", "c1", "c2"}));
    EXPECT_EQ(show->GetState(), State::Idle);
    EXPECT_EQ(Left(), "End of slideshow");
    EXPECT_TRUE(PhaseTimersIdle());
    EXPECT_FALSE(show->IsTimerRunning(kThroughClockTimer));
    // The pane of a stopped show reads one second, equal to the pause length set in SetUp.
    EXPECT_EQ(host.panes[2], "00:01");
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2"}));
    EXPECT_EQ(Texts(Box(2)), box2);
    EXPECT_EQ(Texts(deck), deckBefore);
    EXPECT_EQ(CurrentBoxes(), boxesBefore);
}

TEST_F(SlideshowTest, RealTimersRunTheShowToItsEnd)
{
    CAppSettings& s = GetAppSettings();
    // With lengths of zero the real timers fire as soon as the event loop runs, so the limit of
    // 5000 ms is a guard and not the expected duration.
    s.m_nDispLeft = s.m_nDispBoth = s.m_nDispNothing = 0;
    ASSERT_TRUE(Show(Box(1)));
    Go();
    EXPECT_TRUE(QTest::qWaitFor([&] { return show->GetState() == State::Idle; }, 5000));
    EXPECT_EQ(Left(), "End of slideshow");
    // The counter has already moved on to 4 when the show finds that its three cards are through.
    EXPECT_EQ(show->Counter(), 4);
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2"}));
}

TEST_F(SlideshowTest, ADeckShowMovesNoCardIntoTheProject)
{
    GetAppSettings().m_bAutoAdd = 1; // a deck's own AddCard would link the card into the pool
    const int pool = Box(0)->GetCardList()->GetCount();
    const QStringList before = Texts(deck);
    ASSERT_TRUE(Show(deck));
    EXPECT_EQ(show->windowTitle(), "Slideshow in " + deck->GetTitle());
    Go();
    // The deck holds five cards, so five cycles bring the show to its end.
    for (int i = 0; i < 5; ++i)
        Cycle();
    EXPECT_EQ(Left(), "End of slideshow");
    EXPECT_EQ(Texts(deck), before);
    EXPECT_EQ(Box(0)->GetCardList()->GetCount(), pool);
    // This setting is not among those TearDown restores, so the test resets it itself.
    GetAppSettings().m_bAutoAdd = 0;
}

TEST_F(SlideshowTest, LoopCountsPastTheCards)
{
    GetAppSettings().m_bLoop = 1;
    ASSERT_TRUE(Show(Box(1)));
    Go();
    QStringList asked;
    // Seven cycles are two rounds of three cards and one card more. The counter starts at 1 and is
    // not reset on a new round, so it ends at 8 while the total in the pane stays 3.
    for (int i = 0; i < 7; ++i) {
        asked << Left();
        Cycle();
    }
    EXPECT_EQ(asked, QStringList({"c0", "c1", "c2", "c0", "c1", "c2", "c0"}));
    EXPECT_EQ(show->GetState(), State::Question);
    EXPECT_EQ(show->Counter(), 8);
    EXPECT_EQ(host.panes[1], "Card 8 of 3");
}

TEST_F(SlideshowTest, InitialWaitDelaysTheFirstQuestion)
{
    GetAppSettings().m_nInitialWait = 5;
    ASSERT_TRUE(Show(Box(1)));
    Go();
    EXPECT_EQ(show->GetState(), State::Delay);
    EXPECT_EQ(Left(), "Delayed start...");
    EXPECT_EQ(show->TimerPeriod(kThroughWaitTimer), 5000);
    EXPECT_FALSE(show->IsTimerRunning(kThroughQuestionTimer));
    EXPECT_EQ(host.panes[2], "00:05");
    // The clock counts in seconds: 5 of wait less 2 passed leave 00:03.
    clock.now += 2;
    show->OnTimer(kThroughClockTimer);
    EXPECT_EQ(host.panes[2], "00:03");
    // The wait ends when its timer fires, even though the fake clock has advanced by just 2 of the
    // 5 seconds.
    show->OnTimer(kThroughWaitTimer);
    EXPECT_EQ(show->GetState(), State::Question);
    EXPECT_EQ(Left(), "c0");
    EXPECT_FALSE(show->IsTimerRunning(kThroughWaitTimer));
    EXPECT_EQ(host.panes[2], "00:02");

    // Without a wait the question comes at once; GO starts over from the current first card.
    GetAppSettings().m_nInitialWait = 0;
    show->OnTimer(kThroughQuestionTimer);
    show->OnTimer(kThroughAnswerTimer);
    show->OnTimer(kThroughPauseTimer);
    // c0 has had its turn and gone to the end, so c1 is the first card now. GO in the middle of
    // its question restarts the counter at 1 with that card.
    Go();
    EXPECT_EQ(show->GetState(), State::Question);
    EXPECT_EQ(Left(), "c1");
    EXPECT_EQ(show->Counter(), 1);
    EXPECT_FALSE(show->IsTimerRunning(kThroughWaitTimer));
}

TEST_F(SlideshowTest, SettingsFileLengthsAreClamped)
{
    // Values outside 0 to 600 seconds are brought to the nearest limit when used: 5000 becomes 600
    // s, a period of 600000 ms shown as 10:00, and -7 becomes 0.
    GetAppSettings().m_nDispLeft = 5000;
    GetAppSettings().m_nDispBoth = -7;
    ASSERT_TRUE(Show(Box(1)));
    Go();
    EXPECT_EQ(show->TimerPeriod(kThroughQuestionTimer), 600000);
    EXPECT_EQ(host.panes[2], "10:00");
    show->OnTimer(kThroughQuestionTimer);
    EXPECT_EQ(show->TimerPeriod(kThroughAnswerTimer), 0);
}

TEST_F(SlideshowTest, FlipFlopAsksTheScriptedSideAndAnswersWithTheOther)
{
    SetCardRandomSource(&scriptedRandom);
    // Even numbers ask the front and odd ones the back, so 1, 0, 3, 2 give the sides 1, 0, 1, 0.
    g_random = {1, 0, 3, 2};
    ASSERT_TRUE(Show(Box(1)));
    // The mode has to be set before GO, because the side of the first question is drawn when that
    // question starts.
    show->SendCommand(ID_THROUGH_EITHER);
    EXPECT_EQ(show->AskMode(), 2);
    EXPECT_EQ(show->Bar()->AskModeShown(), 2);
    // The script covers four questions but the box has three cards. Looping brings c0 back as the
    // fourth, this time with its front asked.
    GetAppSettings().m_bLoop = 1;
    Go();
    const int expected[] = {1, 0, 1, 0};
    const char* fronts[] = {"c0", "c1", "c2", "c0"};
    for (int i = 0; i < 4; ++i) {
        const QString front = QString::fromLatin1(fronts[i]);
        const QString back = front + " (back)";
        EXPECT_EQ(show->QuestionSide(), expected[i]) << i;
        EXPECT_EQ(Left(), expected[i] ? back : front) << i;
        show->OnTimer(kThroughQuestionTimer);
        EXPECT_EQ(show->AnswerSide(), 1 - expected[i]) << i;
        EXPECT_EQ(Right(), expected[i] ? front : back) << i;
        show->OnTimer(kThroughAnswerTimer);
        show->OnTimer(kThroughPauseTimer);
    }
    // Backs from the next question on.
    show->SendCommand(ID_THROUGH_BACKS);
    show->OnTimer(kThroughQuestionTimer);
    show->OnTimer(kThroughAnswerTimer);
    show->OnTimer(kThroughPauseTimer);
    EXPECT_EQ(show->QuestionSide(), 1);
    EXPECT_EQ(Left(), "c2 (back)");
}

TEST_F(SlideshowTest, HaltStopsEveryStateAndTheClockGoesIdle)
{
    GetAppSettings().m_nDispLeft = 4;
    ASSERT_TRUE(Show(Box(1)));
    EXPECT_EQ(show->GetState(), State::Idle);
    Go();
    EXPECT_EQ(host.panes[2], "00:04");
    EXPECT_TRUE(show->IsTimerRunning(kThroughClockTimer));
    clock.now += 3;
    show->OnTimer(kThroughClockTimer);
    EXPECT_EQ(host.panes[2], "00:01");
    // 8 seconds have now passed of a question of 4, so the remainder would be -4. The pane stops
    // at 00:00.
    clock.now += 5; // a late clock tick never shows less than nothing
    show->OnTimer(kThroughClockTimer);
    EXPECT_EQ(host.panes[2], "00:00");
    show->OnTimer(kThroughQuestionTimer);
    // HALT comes in the answer phase, so the answer pane has to be cleared as well as the timers
    // stopped.
    show->SendCommand(ID_THROUGH_HALT);
    EXPECT_EQ(show->GetState(), State::Idle);
    EXPECT_EQ(Left(), "Slideshow was stopped");
    EXPECT_EQ(Right(), "");
    EXPECT_TRUE(PhaseTimersIdle());
    EXPECT_FALSE(show->IsTimerRunning(kThroughClockTimer));
    // The idle pane shows the one second of the pause length, not the 3 seconds of the interrupted
    // answer.
    EXPECT_EQ(host.panes[2], "00:01");
    // A stray tick of a stopped timer changes nothing more than the clock.
    show->OnTimer(kThroughClockTimer);
    EXPECT_EQ(host.panes[2], "00:01");
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2"})); // halted before the first card moved
}

TEST_F(SlideshowTest, TheRememberedCardDeletedRunsUntilHalt)
{
    ASSERT_TRUE(Show(Box(1)));
    Go();
    Cycle(); // c0 goes to the end
    ASSERT_EQ(Left(), "c1");
    // The remembered card goes; the question pane keeps its card.
    delete Box(1)->RemoveCard(2, false);
    EXPECT_EQ(Left(), "c1");
    QStringList asked;
    // Without looping the show ends when its first card comes round again. That card is gone, so
    // c1 and c2 take turns without end; six cycles show three such rounds.
    for (int i = 0; i < 6; ++i) {
        asked << Left();
        Cycle();
    }
    EXPECT_EQ(asked, QStringList({"c1", "c2", "c1", "c2", "c1", "c2"}));
    EXPECT_EQ(show->GetState(), State::Question);
    show->SendCommand(ID_THROUGH_HALT);
    EXPECT_EQ(show->GetState(), State::Idle);
}

TEST_F(SlideshowTest, EveryCardDeletedMidQuestion)
{
    ASSERT_TRUE(Show(Box(1)));
    Go();
    show->OnTimer(kThroughQuestionTimer); // the answer shows too
    // The shown card goes first: the question starts again with the next.
    Box(1)->RemoveCard(0, true);
    EXPECT_EQ(show->GetState(), State::Question);
    EXPECT_EQ(Left(), "c1");
    EXPECT_EQ(Right(), "");
    Box(1)->RemoveCard(0, true);
    Box(1)->RemoveCard(0, true);
    EXPECT_EQ(Left(), NoMore());
    // An empty document does not break off the running phases. Both panes show the message until
    // the pause timer finds no card and ends the show.
    show->OnTimer(kThroughQuestionTimer);
    EXPECT_EQ(Right(), NoMore());
    show->OnTimer(kThroughAnswerTimer);
    show->OnTimer(kThroughPauseTimer);
    EXPECT_EQ(show->GetState(), State::Idle);
    // The message stays and is not replaced by "End of slideshow", which is for a show that has
    // run through its cards.
    EXPECT_EQ(Left(), NoMore());
    EXPECT_TRUE(PhaseTimersIdle());
    // GO on an empty document stays idle.
    Go();
    EXPECT_EQ(show->GetState(), State::Idle);
    EXPECT_EQ(Left(), NoMore());
    EXPECT_EQ(host.panes[2], "00:01");
}

TEST_F(SlideshowTest, PlacementsCascadeAndAreStored)
{
    // The positions below are the defaults, which apply as long as no placement is stored.
    ASSERT_EQ(GetAppSettings().GetWindowPlacement(PlacementSlideshow, 0), nullptr);
    ASSERT_TRUE(Show(Box(1)));
    CThroughMDI* first = show;
    QApplication::processEvents();
    const RECT r = ReadWindowPlacement(*first).rcNormalPosition;
    // QRect counts both corner points as inside, so 25 to 656 is a width of 632 and 25 to 462 a
    // height of 438.
    EXPECT_EQ(r.ToQRect(), QRect(QPoint(25, 25), QPoint(656, 462)));
    EXPECT_EQ(first->ColumnWidth(), 308);
    ASSERT_TRUE(Show(Box(2)));
    CThroughMDI* second = show;
    // Each further window is set off by 15 pixels to the right and down: 25 + 15 = 40.
    EXPECT_EQ(ReadWindowPlacement(*second).rcNormalPosition.ToQRect().topLeft(), QPoint(40, 40));
    second->close();
    // Closing a window may leave its deletion in the event queue. Sending the deferred events
    // completes it before the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    first->SetColumnWidth(200);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const CChildPlacement* stored = GetAppSettings().GetWindowPlacement(PlacementSlideshow, 0);
    ASSERT_NE(stored, nullptr);
    // The first window was closed last, and the single record holds its column width and position.
    // The second, closed earlier at (40, 40), leaves no record of its own.
    EXPECT_EQ(stored->split[0], 200);
    EXPECT_EQ(stored->wp.rcNormalPosition.ToQRect().topLeft(), QPoint(25, 25));
    EXPECT_EQ(GetAppSettings().GetWindowPlacementCount(PlacementSlideshow), 1);
    // The stored record comes back.
    ASSERT_TRUE(Show(Box(1)));
    QApplication::processEvents();
    EXPECT_EQ(show->ColumnWidth(), 200);
}

TEST_F(SlideshowTest, StartDialogChoices)
{
    CThroughStartDlg dialog(4, true);
    QListWidget* list = reviewtest::Ctl<QListWidget>(&dialog, IDC_THROUGH_LIST);
    ASSERT_EQ(list, dialog.List());
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), "Box 1");
    EXPECT_EQ(list->item(3)->text(), "The active child window");
    // Row r stands for box r + 1, and the last row for the active window, which gives box -1. No
    // selection at all counts as the active window too.
    const struct {
        int row, box;
        bool active;
    } cases[] = {{0, 1, false}, {2, 3, false}, {3, -1, true}, {-1, -1, true}};
    for (const auto& c : cases) {
        list->setCurrentRow(c.row);
        if (c.row < 0)
            list->setCurrentItem(nullptr);
        dialog.accept();
        EXPECT_EQ(dialog.GetChosenBox(), c.box) << c.row;
        EXPECT_EQ(dialog.IsActiveWindowChosen(), c.active) << c.row;
    }
    // Without boxes and without an active window the list is empty. Accepting then chooses
    // neither, so a caller must be ready for -1 together with false.
    CThroughStartDlg none(0, false);
    EXPECT_EQ(none.List()->count(), 0);
    none.accept();
    EXPECT_EQ(none.GetChosenBox(), -1);
    EXPECT_FALSE(none.IsActiveWindowChosen());

    // Both variables start with values that differ from the expected result, so the checks prove
    // that the function wrote them.
    int box = 0;
    bool active = true;
    reviewtest::OnNextModal([](QDialog* d) {
        reviewtest::Ctl<QListWidget>(d, IDC_THROUGH_LIST)->setCurrentRow(1);
        d->accept();
    });
    // 3 gives the rows Box 1, Box 2 and the active window, so row 1 is box 2.
    EXPECT_TRUE(RunThroughStartDialog(nullptr, 3, true, box, active));
    EXPECT_EQ(box, 2);
    EXPECT_FALSE(active);
    reviewtest::OnNextModal([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(RunThroughStartDialog(nullptr, 3, true, box, active));
}

TEST_F(SlideshowTest, OptionsDialogTakesZeroToSixHundred)
{
    CAppSettings& s = GetAppSettings();
    // The dialog opens with 900 reduced to 600, and OK stores the reduced value although the field
    // was not touched.
    s.m_nDispLeft = 900; // from a settings file
    s.m_bLoop = 0;
    const int wave = s.m_bWaveAutoPlay;
    bool refused = false;
    reviewtest::OnNextModal([&](QDialog* d) {
        auto* question = reviewtest::Ctl<QLineEdit>(d, 1019);
        EXPECT_EQ(question->text(), "600");
        EXPECT_EQ(reviewtest::Ctl<QLineEdit>(d, 2014)->text(), "3");
        auto* pause = reviewtest::Ctl<QLineEdit>(d, 2015);
        pause->setText("601");
        // A refused accept leaves the dialog open. That is noted in a flag here and checked after
        // the dialog has closed.
        d->accept();
        refused = d->isVisible();
        pause->setText("abc");
        d->accept();
        // 0 and 600 are the two ends of the range and both are accepted.
        pause->setText("0");
        reviewtest::Ctl<QLineEdit>(d, 1021)->setText("600");
        reviewtest::Ctl<QCheckBox>(d, 1034)->setChecked(true);
        d->accept();
    });
    EXPECT_TRUE(RunThroughOptionsDialog(nullptr, s));
    EXPECT_TRUE(refused);
    // The 601 gave message 61713 for the range, and "abc" gave 61712 for text that is no number.
    // The last accept added none.
    EXPECT_EQ(rec.Ids(), QList<unsigned>({61713u, 61712u}));
    EXPECT_EQ(s.m_nDispLeft, 600);
    EXPECT_EQ(s.m_nDispBoth, 3);
    EXPECT_EQ(s.m_nDispNothing, 0);
    EXPECT_EQ(s.m_nInitialWait, 600);
    EXPECT_EQ(s.m_bLoop, 1);
    EXPECT_EQ(s.m_bWaveAutoPlay, wave);

    // Cancel after edits changes nothing.
    reviewtest::OnNextModal([](QDialog* d) {
        reviewtest::Ctl<QLineEdit>(d, 1019)->setText("7");
        reviewtest::Ctl<QCheckBox>(d, 1034)->setChecked(false);
        d->reject();
    });
    // The edited 7 and the cleared loop box are dropped, so the values of the earlier OK remain.
    EXPECT_FALSE(RunThroughOptionsDialog(nullptr, s));
    EXPECT_EQ(s.m_nDispLeft, 600);
    EXPECT_EQ(s.m_bLoop, 1);
}

} // namespace
