/*
 * Tests the response, clock, solution and clear timers without waiting for them. A test sets the
 * periods, moves the fake clock and calls OnTimer with the timer it wants to expire, then looks at
 * the status pane, the solution text and the timers still running. Expiry of the response timer
 * counts as a give-up, which may start the solution timer, whose expiry moves the card.
 */
#include "tests/review/ui/review_fixture.h"

using reviewfix::ReviewTest;

namespace {
class ReviewTimers : public ReviewTest {};
} // namespace

TEST_F(ReviewTimers, TimeoutGivesUpAndTheTimedSolutionMovesTheCard)
{
    CAppSettings& s = GetAppSettings();
    s.m_bTimeLimited = 1;
    s.m_nWrongAfter = 10;
    s.m_nAutoSolveTime = 8;
    ASSERT_TRUE(Open(Box(2)));
    ASSERT_TRUE(window->IsActiveChild());
    window->StartResponseTimer();
    EXPECT_TRUE(window->IsTimerRunning(kResponseTimer));
    EXPECT_TRUE(window->IsTimerRunning(kClockTimer));
    // Pane 2 shows the time left, here the full 10 seconds of m_nWrongAfter.
    EXPECT_EQ(host.panes[2], "00:10");
    clock.now += 4;
    window->OnTimer(kClockTimer);
    EXPECT_EQ(host.panes[2], "00:06");
    // 34 of 10 seconds are gone, which would give -24.
    clock.now += 30; // the clock never shows a negative time
    window->OnTimer(kClockTimer);
    EXPECT_EQ(host.panes[2], "00:00");

    window->OnTimer(kResponseTimer);
    EXPECT_TRUE(Solution().contains(s.m_strTimeout));
    EXPECT_TRUE(Solution().contains(s.m_strQuestNotKnown));
    EXPECT_TRUE(Solution().contains("c3 (back)"));
    EXPECT_FALSE(window->IsTimerRunning(kResponseTimer));
    // The give-up has only shown the solution so far; the card leaves box 2 when this timer
    // expires.
    EXPECT_TRUE(window->IsTimerRunning(kSolutionTimer));
    clock.now += 3;
    window->OnTimer(kClockTimer);
    // The countdown now belongs to the solution: 8 seconds less 3.
    EXPECT_EQ(host.panes[2], "00:05");
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3"}));

    window->OnTimer(kSolutionTimer);
    EXPECT_FALSE(window->IsTimerRunning(kSolutionTimer));
    EXPECT_TRUE(Box(2)->GetCardList()->IsEmpty());
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c3"}));
    // The box is empty now: no response timer for it.
    EXPECT_FALSE(window->IsTimerRunning(kResponseTimer));
    // Neither countdown runs any more, so this tick also stops the clock timer.
    window->OnTimer(kClockTimer);
    EXPECT_EQ(host.panes[2], "00:01");
    EXPECT_FALSE(window->IsTimerRunning(kClockTimer));
    Reload();
    EXPECT_EQ(StatsOf("c3"), (ReviewStats{1, 0, 1, 1}));
}

TEST_F(ReviewTimers, TheResponseTimerRestartsForTheNextCardAndDoesNothingOnAnEmptyBox)
{
    CAppSettings& s = GetAppSettings();
    s.m_bTimeLimited = 1;
    // Without the timed solution the miss moves the card within the same call.
    s.m_bAutoSolve = 0;
    ASSERT_TRUE(Open(Box(1)));
    window->StartResponseTimer();
    window->OnTimer(kResponseTimer);
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2", "c0"})); // missed in box 1: stays there
    // The move brought up c1, and its time starts without another call of StartResponseTimer.
    EXPECT_TRUE(window->IsTimerRunning(kResponseTimer));
    EXPECT_EQ(s.m_nTodayQuestions, 1);

    // Open is about to replace window, and the box 1 window is needed again as the inactive one.
    CQuestMDIC* boxOne = window;
    ASSERT_TRUE(Open(Box(3)));
    Type("c4 (back)");
    // Box 3 is the last one, so with this off a right answer drops the card from the boxes instead
    // of keeping it.
    s.m_bKeepInLastBox = 0;
    Key(Qt::Key_Return);
    EXPECT_TRUE(Box(3)->GetCardList()->IsEmpty());
    EXPECT_TRUE(Solution().contains(s.m_strKilledVok));
    window->OnTimer(kResponseTimer); // an empty box: nothing happens
    // The miss in box 1 and the right answer in box 3; the expiry on the empty box added nothing.
    EXPECT_EQ(s.m_nTodayQuestions, 2);
    // A window that is not the active child does not act on its timer.
    boxOne->OnTimer(kResponseTimer);
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2", "c0"}));
    Reload();
    EXPECT_TRUE(Box(3)->GetCardList()->IsEmpty());
    EXPECT_EQ(StatsOf("c4 /*hint*/"), (ReviewStats{0, 0, -1, 0})); // a dropped card keeps its counters
}

TEST_F(ReviewTimers, TheClearTimerEmptiesTheSolutionPane)
{
    CAppSettings& s = GetAppSettings();
    s.m_bAutoDeleteDisp = 1;
    s.m_nDeleteDispAfter = 5;
    ASSERT_TRUE(Open(Box(1)));
    // The peek fills the solution pane, and that starts the clear timer.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window->IsTimerRunning(kClearTimer));
    EXPECT_FALSE(Solution().isEmpty());
    window->OnTimer(kClearTimer);
    EXPECT_TRUE(Solution().isEmpty());
    EXPECT_FALSE(window->IsTimerRunning(kClearTimer));
    // A period of 0 or less counts as off.
    s.m_nDeleteDispAfter = 0;
    s.m_bTimeLimited = 1;
    s.m_nWrongAfter = -3;
    // The clear timer was stopped above, so if it ran after this second peek, the period of 0
    // would have started it.
    Key(Qt::Key_A, Qt::ControlModifier);
    window->StartResponseTimer();
    EXPECT_FALSE(window->IsTimerRunning(kClearTimer));
    EXPECT_FALSE(window->IsTimerRunning(kResponseTimer));
}

TEST_F(ReviewTimers, ScheduleNoticesComeOnceAfterTheMove)
{
    CAppSettings& s = GetAppSettings();
    s.m_bUseRepeat = 1;
    // Box 2's card is not due (it was linked just now): the notice comes at opening.
    host.tickDoNotSchedule = true;
    ASSERT_TRUE(Open(Box(2)));
    EXPECT_EQ(host.noCardsDue, 1);
    // The ticked notice switches the schedule off for good and redraws the project bar once.
    EXPECT_EQ(s.m_bUseRepeat, 0);
    EXPECT_EQ(host.redraws, 1);
    Type("c3 (back)");
    Key(Qt::Key_Return);
    // Box 2 is empty after this answer, but with the schedule off neither notice comes.
    EXPECT_EQ(host.noCardsDue, 1);
    EXPECT_EQ(host.workload, 0);
}
