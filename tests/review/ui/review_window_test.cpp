/*
 * Plays whole reviews through the window: answering, peeking, giving up, skipping, showing hints
 * and changing the ask mode, on boxes, the pool and a deck. A test types into the response pane,
 * checks the feedback and the next question, and compares the card order of the boxes. Many then
 * call Reload, so that the order and the counters are also checked as read back from disk. The
 * last tests cover captions, a full target box and what closing a window leaves behind.
 */
#include "tests/review/ui/review_fixture.h"

#include "review/ui/questbar.h"
#include "review/feedbacktext.h"

#include <QAbstractButton>

using reviewfix::ReviewTest;

namespace {
class ReviewWindow : public ReviewTest {};
} // namespace

TEST_F(ReviewWindow, RightAnswerWithEnterMovesTheCardUpAndTheNextQuestionComes)
{
    ASSERT_TRUE(Open(Box(1)));
    EXPECT_TRUE(Question().contains("c0"));
    Type("c0 (back)");
    Key(Qt::Key_Return);
    const CAppSettings& s = GetAppSettings();
    // One answer leaves three texts in the pane: the comparison, the verdict and the move.
    EXPECT_TRUE(Solution().contains(s.m_strCompareOK));
    EXPECT_TRUE(Solution().contains(s.m_strQuestKnown));
    EXPECT_TRUE(Solution().contains(s.m_strBoxUp));
    EXPECT_TRUE(Question().contains("c1"));
    EXPECT_TRUE(Pane()->toPlainText().isEmpty());
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2"}));
    // A moved card goes to the end of its new box, behind c3.
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    EXPECT_EQ(s.m_nTodayQuestions, 1);
    EXPECT_EQ(s.m_nTodayRight, 1);
    // The clock counts seconds, and the integer division drops a minute that is not full.
    EXPECT_EQ(host.panes[1], QStringLiteral("1 cards reviewed, 1 right answers (%1 min)")
                                 .arg((clock.now - s.m_tSessionStart) / 60));
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2"}));
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    EXPECT_EQ(StatsOf("c0"), (ReviewStats{1, 1, 2, 2}));
    // c1 is on show as the next question, but being asked does not count until it is answered.
    EXPECT_EQ(StatsOf("c1"), (ReviewStats{0, 0, -1, 0}));
}

TEST_F(ReviewWindow, WithoutUseEnterEnterTypesAndCtrlEnterChecks)
{
    // The setting is read at each key press, so the change back to true further down works on the
    // open window.
    GetAppSettings().m_bUseEnter = false;
    ASSERT_TRUE(Open(Box(1)));
    Type("c0 (back)");
    Key(Qt::Key_Return);
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2"})); // a line break, no check
    EXPECT_TRUE(Solution().isEmpty());
    // Takes the line break out again, so the pane holds exactly "c0 (back)" for the check.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    // With it on, Shift+Enter and Ctrl+Enter edit the pane.
    GetAppSettings().m_bUseEnter = true;
    Type("x");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    // c1 would have left the front of the box if Shift+Enter had checked the "x".
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2"}));
    Reload();
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    EXPECT_EQ(StatsOf("c0"), (ReviewStats{1, 1, 2, 2}));
}

TEST_F(ReviewWindow, PeekThenTheRightAnswerMovesTheCardAsMissedAtOnce)
{
    ASSERT_TRUE(Open(Box(2)));
    EXPECT_TRUE(Question().contains("c3"));
    // From here on the card counts as seen: the right answer below still sends it to box 1.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window->Peeked());
    EXPECT_TRUE(Solution().contains("c3 (back)"));
    EXPECT_TRUE(Pane()->toPlainText().isEmpty()); // Ctrl+A peeks, it does not select
    Type("c3 (back)");
    Key(Qt::Key_Return);
    const CAppSettings& s = GetAppSettings();
    const QString solution = Solution();
    EXPECT_TRUE(solution.contains(s.m_strCompareOK));
    EXPECT_TRUE(solution.contains(s.m_strKnownButShown));
    EXPECT_TRUE(solution.contains(s.m_strQuestNotKnown));
    EXPECT_TRUE(solution.contains(s.m_strFirstBox));
    EXPECT_FALSE(window->IsTimerRunning(kSolutionTimer)); // no timed solution, even with "Auto solve"
    EXPECT_TRUE(Box(2)->GetCardList()->IsEmpty());
    // c3 was the only card of box 2, so the text for an empty box takes the place of a question.
    EXPECT_TRUE(Question().contains(s.m_strNoMoreQuestions));
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c3"}));
    // One review and no right answer, although the typed text was correct.
    EXPECT_EQ(StatsOf("c3"), (ReviewStats{1, 0, 1, 1}));
}

TEST_F(ReviewWindow, AWrongAnswerIsMarkedAndWithAutoDownTheCardGoesBack)
{
    ASSERT_TRUE(Open(Box(2)));
    Type("c3 wrong");
    Key(Qt::Key_Return);
    // Without "Auto down" the card waits; the first key gives the plain answer back.
    EXPECT_TRUE(Solution().contains(ReplaceFirstCount(GetAppSettings().m_strShowBadWordNo, 1)));
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3"}));
    // A key that types nothing is enough to take the marks out; the trim allows for white space
    // left around the answer.
    Key(Qt::Key_End);
    EXPECT_EQ(Pane()->toPlainText().trimmed(), QStringLiteral("c3 wrong"));
    GetAppSettings().m_bAutoDown = 1;
    // With the timed solution on, the card would still be waiting in box 2 at the next check.
    GetAppSettings().m_bAutoSolve = 0;
    Key(Qt::Key_Return);
    EXPECT_TRUE(Box(2)->GetCardList()->IsEmpty());
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c3"}));
    // Enter was pressed twice but only one review is counted: the first check left the card
    // waiting and the counters alone.
    EXPECT_EQ(StatsOf("c3"), (ReviewStats{1, 0, 1, 1}));
}

TEST_F(ReviewWindow, GiveUpShowsATimedSolutionAndTheNextCommandMovesTheCard)
{
    ASSERT_TRUE(Open(Box(2)));
    // Ctrl+Backspace gives up. Because "Auto solve" is on, the move to box 1 stays pending while
    // the solution is shown.
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(window->IsTimerRunning(kSolutionTimer));
    EXPECT_TRUE(Solution().contains("c3 (back)"));
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3"}));
    Key(Qt::Key_Escape); // completes the pending move, and only that
    EXPECT_FALSE(window->IsTimerRunning(kSolutionTimer));
    EXPECT_TRUE(Box(2)->GetCardList()->IsEmpty());
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c3"}));
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c3"}));
    // The timer and the Escape key did not both complete the move; the card was counted once.
    EXPECT_EQ(StatsOf("c3"), (ReviewStats{1, 0, 1, 1}));
}

TEST_F(ReviewWindow, SkipSendsTheCardToTheEndWithoutCountingIt)
{
    ASSERT_TRUE(Open(Box(1)));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Question().contains("c1"));
    // Alt+6 does the same as Escape. The box goes from c0, c1, c2 to c1, c2, c0 and then to c2,
    // c0, c1.
    Key(Qt::Key_6, Qt::AltModifier);
    EXPECT_TRUE(Question().contains("c2"));
    EXPECT_EQ(Texts(Box(1)), QStringList({"c2", "c0", "c1"}));
    EXPECT_EQ(GetAppSettings().m_nTodayQuestions, 0);
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c2", "c0", "c1"}));
    EXPECT_EQ(StatsOf("c0"), (ReviewStats{0, 0, -1, 0}));
}

TEST_F(ReviewWindow, HintShowsAndHidesTheComments)
{
    GetAppSettings().m_bNoComments = 1;
    ASSERT_TRUE(Open(Box(3)));
    EXPECT_TRUE(Question().contains("c4"));
    EXPECT_FALSE(Question().contains("hint"));
    CCmdUI ui(ID_QUEST_HINT);
    // With a CCmdUI the call only asks whether the command is enabled. It must not run it, or the
    // next Alt+4 would hide the hint instead of showing it.
    window->OnCmdMsg(ID_QUEST_HINT, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
    Key(Qt::Key_4, Qt::AltModifier);
    EXPECT_TRUE(Question().contains("/*hint*/"));
    EXPECT_TRUE(window->Bar()->CommentButtonShown());
    Key(Qt::Key_4, Qt::AltModifier);
    EXPECT_FALSE(Question().contains("hint"));
    // The right answer of a card with comments in its question.
    Type("c4 (back)");
    Key(Qt::Key_Return);
    Reload();
    EXPECT_EQ(Texts(Box(3)), QStringList({"c4 /*hint*/"})); // the last box keeps it
    // A right answer in box 3 has no higher box to go to, so both box numbers are 3.
    EXPECT_EQ(StatsOf("c4 /*hint*/"), (ReviewStats{1, 1, 3, 3}));
}

TEST_F(ReviewWindow, AltZeroCyclesTheAskModeAndStoresItForTheBox)
{
    ASSERT_TRUE(Open(Box(1)));
    EXPECT_EQ(window->AskMode(), 0);
    // Each press goes one mode on, 0 to 1 to 2 and back to 0, and the mode is stored under the
    // number of the box.
    Key(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(window->AskMode(), 1);
    EXPECT_EQ(GetAppSettings().GetBoxMode(1), 1);
    EXPECT_TRUE(Question().contains("c0 (back)"));
    // The back is the question now, so the answer is typed for side 0, the front.
    EXPECT_EQ(Pane()->GetSide(), 0);
    EXPECT_EQ(window->Bar()->AskModeShown(), 1);
    Type("c0");
    Key(Qt::Key_Return);
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    Key(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(window->AskMode(), 2);
    EXPECT_EQ(GetAppSettings().GetBoxMode(1), 2);
    Key(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(window->AskMode(), 0);
    EXPECT_EQ(GetAppSettings().GetBoxMode(1), 0);
    // Back in mode 0 the waiting card is shown by its front again, without a new card being drawn.
    EXPECT_TRUE(Question().contains("c1"));
    EXPECT_FALSE(Question().contains("(back)"));
    Reload();
    EXPECT_EQ(StatsOf("c0"), (ReviewStats{1, 1, 2, 2}));
}

TEST_F(ReviewWindow, AStoredAskModeAboveTwoCountsAsFronts)
{
    // 7 lies outside the modes 0 to 2 and is read as 0, so fronts are asked. SavedSettings puts
    // the stored value back to 0 after the test.
    GetAppSettings().SetBoxMode(1, 7);
    ASSERT_TRUE(Open(Box(1)));
    EXPECT_EQ(window->AskMode(), 0);
    EXPECT_EQ(window->AskedSide(), 0);
}

TEST_F(ReviewWindow, CaptionsOfBoxesThePoolAndADeck)
{
    ASSERT_TRUE(Open(Box(2)));
    // A box has its number in the caption, the pool has "Box" without one, and a deck has no
    // prefix at all.
    EXPECT_TRUE(window->windowTitle().startsWith("Box2 - Reviewing "));
    EXPECT_TRUE(window->windowTitle().endsWith(Box(2)->GetTitle()));
    CQuestMDIC* first = window;
    ASSERT_TRUE(Open(Box(0)));
    EXPECT_EQ(window->windowTitle(), "Box - Reviewing " + Box(0)->GetTitle());
    // The second window without a stored placement lies 15 pixels further on.
    EXPECT_EQ(window->geometry().topLeft() - first->geometry().topLeft(), QPoint(15, 15));
    ASSERT_TRUE(Open(deck));
    EXPECT_EQ(window->windowTitle(), "Reviewing " + deck->GetTitle());
}

TEST_F(ReviewWindow, ADeckReviewMovesTheLinkAndKeepsTheCardInTheDeck)
{
    ASSERT_TRUE(Open(deck));
    EXPECT_TRUE(Question().contains("c0"));
    Type("c0 (back)");
    Key(Qt::Key_Return);
    const CAppSettings& s = GetAppSettings();
    // The 1 is the number of the box in which the link to c0 was found.
    EXPECT_TRUE(Solution().contains(ReplaceFirstCount(s.m_strFoundInBox, 1)));
    EXPECT_TRUE(Solution().contains(s.m_strBoxUp));
    EXPECT_TRUE(Solution().contains(s.m_strStayInVok));
    // In the deck the card only goes to the end; its link is what moves from box 1 to box 2.
    EXPECT_EQ(Texts(deck), QStringList({"c1", "c2", "c3", "c4 /*hint*/", "c0"}));
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2"}));
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    EXPECT_EQ(StatsOf("c0"), (ReviewStats{1, 1, 2, 2}));
}

TEST_F(ReviewWindow, AFullTargetBoxKeepsTheCard)
{
    // Box 2 filled to the limit with links to one card.
    CBoxDoc* full = Box(2);
    // The same card may be linked many times, so c3 alone can fill the box and no larger deck is
    // needed.
    while (full->GetCardList()->GetCount() < kMaxCards)
        full->InsertCardLink(static_cast<VokVWord*>(deck->GetCard(3)), deck, -1, false);
    ASSERT_TRUE(Open(Box(1)));
    Type("c0 (back)");
    Key(Qt::Key_Return);
    EXPECT_TRUE(Solution().contains(GetAppSettings().m_strStayInBox));
    // The right answer cannot move c0 up, so it goes to the end of its own box and c1 comes next.
    EXPECT_EQ(Texts(Box(1)), QStringList({"c1", "c2", "c0"}));
    EXPECT_EQ(full->GetCardList()->GetCount(), kMaxCards);
    // The full box is reported in the solution pane alone.
    EXPECT_TRUE(rec.Ids().isEmpty());
}

TEST_F(ReviewWindow, ClosingGivesTheDocumentBackAndStoresThePlacement)
{
    ASSERT_TRUE(Open(Box(1)));
    EXPECT_TRUE(GetDocPool().Shown().contains(Box(1)));
    window->SetTopRowHeight(123);
    // Reload would not do here: it also deletes the documents, and the checks below need Box(1)
    // alive without its window.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
    EXPECT_FALSE(GetDocPool().Shown().contains(Box(1)));
    EXPECT_TRUE(Box(1)->GetViews().isEmpty());
    const CChildPlacement* stored = GetAppSettings().GetWindowPlacement(PlacementReview, 0);
    ASSERT_TRUE(stored);
    // The first split value is the height of the top row set before closing.
    EXPECT_EQ(stored->split[0], 123);
}
