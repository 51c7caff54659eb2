// The second half of the review window: what happens to a card after it was
// reviewed, the four review timers and the two status panes.
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/message.h"
#include "platform/ctime.h"
#include "review/reviewclock.h"
#include "review/feedbacktext.h"
#include "review/reviewids.h"
#include "review/ui/questframe.h"
#include "review/ui/questview.h"
#include "review/ui/reviewhost.h"
#include "richedit/ui/messageview.h"
#include "shell/appsettings.h"

#include <QMdiArea>
#include <QTimerEvent>

namespace {

CAppSettings& S() { return GetAppSettings(); }

// Copies the card's four counters into the value the move rules work on, so later changes to the
// card do not affect a decision in progress.
ReviewStats statsOf(VWord* card)
{
    return {card->GetReviewCount(), card->GetRightCount(), card->GetHighestBox(), card->GetCurrentBox()};
}

// The getters return references, so these assignments write straight into the card.
void setStats(VWord* card, const ReviewStats& s)
{
    card->GetReviewCount() = s.reviews;
    card->GetRightCount() = s.right;
    card->GetHighestBox() = s.highestBox;
    card->GetCurrentBox() = s.currentBox;
}

// Call this after the card has been added to the document, because the views refresh from its
// current state.
void appended(CKadroDoc* doc)
{
    doc->UpdateAllViews(nullptr, HINT_CARDS);
    doc->UpdateAllViews(nullptr, HINT_CARD_APPENDED);
}

} // namespace

ReviewProject CQuestMDIC::projectView() const
{
    ReviewProject p;
    CBox* project = GetDocPool().GetCurrentProject();
    if (!project)
        return p;
    p.open = true;
    p.capacity = kMaxCards;
    for (int i = 0; i < project->GetBoxCount(); ++i) {
        CBoxDoc* box = project->GetBox(i);
        // A box that cannot be fetched is entered as full, which keeps the list aligned with the
        // box numbers: with a null second box the sizes read like 12, kMaxCards, 30.
        p.boxSizes.push_back(box ? int(box->GetCardList()->GetCount()) : kMaxCards);
    }
    return p;
}

// Writes the texts in the order the rules list them. foundBox is used only by FoundInBox; box
// moves pass -1.
void CQuestMDIC::appendMoveFeedback(const QList<MoveFeedback>& feedback, int foundBox)
{
    CAppSettings& s = S();
    for (MoveFeedback f : feedback) {
        switch (f) {
        case MoveFeedback::StayInBox:
            AppendFeedback(s.m_strStayInBox);
            break;
        case MoveFeedback::StayInVok:
            AppendFeedback(s.m_strStayInVok);
            break;
        case MoveFeedback::KilledVok:
            AppendFeedback(s.m_strKilledVok);
            break;
        case MoveFeedback::BoxUp:
            AppendFeedback(s.m_strBoxUp);
            break;
        case MoveFeedback::FirstBox:
            AppendFeedback(s.m_strFirstBox);
            break;
        case MoveFeedback::FoundInBox:
            AppendFeedback(ReplaceFirstCount(s.m_strFoundInBox, foundBox));
            break;
        case MoveFeedback::NewPutInBox:
            AppendFeedback(s.m_strNewPutInBox);
            break;
        }
    }
}

// Takes the top card out, lets DecideDeckMove or DecideBoxMove choose its fate from a snapshot,
// then puts it back, passes it to another box or deletes the box entry. The rules only decide; all
// changes to documents, counters and views happen here and in moveProjectLink.
void CQuestMDIC::MoveCard(bool known)
{
    // No timer may fire into a move, and no notice comes up in the middle of it.
    stopTimer(kResponseTimer);
    stopTimer(kSolutionTimer);
    // In ask mode 2 a random low bit swaps the sides about half the time: asked side 0 becomes 1
    // and the answer side becomes 0. This precedes the view updates below, so whatever they redraw
    // already uses the new side.
    if (m_nAskMode == 2 && (CardRandom() & 1)) {
        m_nAskedSide = 1 - m_nAskedSide;
        m_pResponse->SetSide(AnswerSide());
    }
    VWord* card = TopCard();
    if (!card) {
        UpdateStatusPane();
        return;
    }
    CAppSettings& s = S();
    CBox* project = GetDocPool().GetCurrentProject();
    m_bMoving = true;
    // Clears the flag on every way out, including an exception from a view update or a card
    // operation.
    struct EndOfMove {
        CQuestMDIC* w;
        ~EndOfMove() { w->m_bMoving = false; }
    } endOfMove{this};

    if (m_pDoc->IsDeck()) {
        auto* deckCard = static_cast<VokVWord*>(card);
        DeckMoveInput in;
        in.stats = statsOf(card);
        in.known = known;
        in.project = projectView();
        in.keepInLastBox = s.m_bKeepInLastBox != 0;
        if (project) {
            int b = 0;
            // linkBox is set only when the card is found in the project; otherwise the input keeps
            // its default.
            if (project->Boxes().FindCard(deckCard, b, nullptr))
                in.linkBox = b;
        }
        const DeckMove move = DecideDeckMove(in);
        // The base class version is named explicitly to bypass any override in the deck. The card
        // must survive the removal, since the same object is added again below.
        m_pDoc->CKadroDoc::RemoveCard(0, false);
        moveProjectLink(card, move);
        m_pDoc->UpdateAllViews(nullptr, HINT_TOP_TAKEN);
        m_pDoc->UpdateAllViews(nullptr, HINT_CARDS);
        appendMoveFeedback(move.feedback, move.foundBox);
        m_pDoc->CKadroDoc::AddCard(card, -1); // no automatic project link
        appended(m_pDoc);
        ++s.m_nTodayQuestions;
        if (known)
            ++s.m_nTodayRight;
        // The new counters come from the decision, not from the card, so they can be written after
        // the card is back in the deck.
        setStats(card, move.stats);
        m_pDoc->SetModifiedFlag(true);
    } else {
        auto* box = static_cast<CBoxDoc*>(m_pDoc);
        auto* entry = static_cast<BoxVWord*>(card);
        BoxMoveInput in;
        in.stats = statsOf(card);
        in.known = known;
        in.box = BoxIndex();
        in.project = projectView();
        in.keepInLastBox = s.m_bKeepInLastBox != 0;
        const BoxMove move = DecideBoxMove(in);
        // Stays null when the decision names neither this box nor another one; the entry then
        // leaves the boxes and is deleted below.
        CBoxDoc* target = nullptr;
        if (move.target == BoxMove::Same)
            target = box;
        else if (move.target == BoxMove::Other)
            target = project->GetBox(move.targetBox);
        m_pDoc->CKadroDoc::RemoveCard(0, false);
        m_pDoc->UpdateAllViews(nullptr, HINT_TOP_TAKEN);
        m_pDoc->UpdateAllViews(nullptr, HINT_CARDS);
        appendMoveFeedback(move.feedback, -1);
        ++s.m_nTodayQuestions;
        if (known)
            ++s.m_nTodayRight;
        if (target) {
            entry->m_stamp = CTime::GetCurrentTime();
            target->AddCard(entry, -1);
            appended(target);
            // Without countCard the entry still changes place and gets a new stamp, but its
            // counters stay as they were.
            if (move.countCard) {
                setStats(entry, move.stats);
                if (entry->m_pDeck)
                    entry->m_pDeck->SetModifiedFlag(true);
            }
        } else {
            delete entry; // the deck card stays in its deck
        }
    }
    UpdateStatusPane();
    // Cleared by hand because the guard would act only after showPendingNotice, and the notice
    // must come up with the move finished.
    m_bMoving = false;
    showPendingNotice();
}

// Carries out the project side of a deck move: insert a link, delete it, or take it from one box
// to another. A missing box or link ends it quietly and the deck card itself is not touched.
void CQuestMDIC::moveProjectLink(VWord* card, const DeckMove& move)
{
    CBox* project = GetDocPool().GetCurrentProject();
    if (!project || move.link == DeckMove::Keep)
        return;
    auto* deckCard = static_cast<VokVWord*>(card);
    auto* deck = static_cast<CVokDoc*>(m_pDoc);
    if (move.link == DeckMove::Insert) {
        if (CBoxDoc* first = project->GetBox(move.toBox))
            first->InsertCardLink(deckCard, deck, -1, false);
        return;
    }
    CBoxDoc* from = project->GetBox(move.fromBox);
    if (!from)
        return;
    POSITION pos = nullptr;
    int index = -1;
    if (!from->FindCard(deckCard, pos, index) || index < 0)
        return;
    if (move.link == DeckMove::Delete) {
        // True here and false in the move below mark the difference: a deleted link is finished
        // with, while a moved one is used again.
        from->CKadroDoc::RemoveCard(index, true);
        return;
    }
    // The target is looked up before the entry is removed, so a missing target leaves the link
    // where it was.
    CBoxDoc* to = project->GetBox(move.toBox);
    if (!to)
        return;
    auto* entry = static_cast<BoxVWord*>(from->CKadroDoc::RemoveCard(index, false));
    if (!entry)
        return;
    entry->m_stamp = CTime::GetCurrentTime();
    to->AddCard(entry, -1);
    appended(to);
}

// ---- timers ----------------------------------------------------------------------

bool CQuestMDIC::startTimer(int id, int periodMs)
{
    // Each id has at most one system timer; starting again replaces the old one and restarts its
    // period.
    stopTimer(id);
    m_timers[id] = QObject::startTimer(periodMs);
    return m_timers[id] != 0;
}

void CQuestMDIC::stopTimer(int id)
{
    if (m_timers[id]) {
        killTimer(m_timers[id]);
        // Zero means not running, which makes a second stop harmless and keeps IsTimerRunning
        // correct.
        m_timers[id] = 0;
    }
}

bool CQuestMDIC::IsActiveChild() const
{
    QMdiArea* area = mdiArea();
    return area && area->activeSubWindow() == this;
}

void CQuestMDIC::StartClearTimer()
{
    CAppSettings& s = S();
    if (!s.m_bAutoDeleteDisp)
        return;
    const int ms = TimerPeriodMs(s.m_nDeleteDispAfter);
    if (ms == 0) {
        stopTimer(kClearTimer);
        return;
    }
    if (!startTimer(kClearTimer, ms)) {
        AfxMessageBox(IDS_CLEAR_TIMER_FAILED, MB_OK | MB_ICONEXCLAMATION);
        // Turning the setting off after a failure keeps the message from coming back with every
        // question.
        s.m_bAutoDeleteDisp = 0;
    }
}

void CQuestMDIC::StartResponseTimer()
{
    CAppSettings& s = S();
    if (!s.m_bTimeLimited)
        return;
    // Stopped before the checks, so an old limit does not run on when the period is 0, the
    // document is empty or the window is inactive.
    stopTimer(kResponseTimer);
    const int ms = TimerPeriodMs(s.m_nWrongAfter);
    if (ms == 0 || !m_pDoc || m_pDoc->GetCardList()->IsEmpty() || !IsActiveChild())
        return;
    StartClearTimer();
    if (!startTimer(kResponseTimer, ms)) {
        AfxMessageBox(IDS_RESPONSE_TIMER_FAILED, MB_OK | MB_ICONEXCLAMATION);
        s.m_bTimeLimited = 0;
        return;
    }
    // The start time must be set before StartClock, which at once computes the seconds left from
    // it.
    m_tResponseStart = GetReviewClock().Now();
    StartClock();
}

// Returns true only when the timer now runs; a setting that is off or a zero period also gives
// false.
bool CQuestMDIC::StartSolveTimer()
{
    CAppSettings& s = S();
    if (!s.m_bAutoSolve)
        return false;
    const int ms = TimerPeriodMs(s.m_nAutoSolveTime);
    if (ms == 0)
        return false;
    if (!startTimer(kSolutionTimer, ms)) {
        AfxMessageBox(IDS_SOLVE_TIMER_FAILED, MB_OK | MB_ICONEXCLAMATION);
        s.m_bAutoSolve = 0;
        return false;
    }
    m_tSolutionStart = GetReviewClock().Now();
    StartClock();
    return true;
}

void CQuestMDIC::StartClock()
{
    // Shows the time at once instead of a second later. It must precede the start below, because
    // with nothing to count it stops the clock timer.
    UpdateClockPane();
    startTimer(kClockTimer, 1000);
}

void CQuestMDIC::timerEvent(QTimerEvent* event)
{
    for (int id = 1; id <= 4; ++id) {
        if (m_timers[id] && m_timers[id] == event->timerId()) {
            // The guard wraps the handler so that a failure in it is dealt with here and does not
            // escape into Qt's event loop.
            CCommandRouter::Guard([&] { OnTimer(id); });
            return;
        }
    }
    CMDIChildWnd::timerEvent(event);
}

void CQuestMDIC::OnTimer(int id)
{
    switch (id) {
    case kClearTimer:
        CloseActiveObjects();
        m_pSolution->ClearText();
        // Qt timers repeat, so a single action has to stop its own timer.
        stopTimer(kClearTimer);
        break;
    case kResponseTimer:
        if (IsActiveChild() && S().m_bTimeLimited && TopCard()) {
            CloseActiveObjects();
            m_pSolution->ClearText();
            // Written after the pane is cleared, and GiveUp is passed false for clear, so the
            // timeout text is not wiped by that call.
            AppendFeedback(S().m_strTimeout);
            stopTimer(kResponseTimer);
            StartResponseTimer();
            GiveUp(false);
        } else {
            stopTimer(kResponseTimer);
        }
        break;
    case kSolutionTimer:
        FinishTimedSolution();
        break;
    case kClockTimer:
        UpdateClockPane();
        break;
    default:
        break;
    }
}

// Ends the time in which a solution was shown: the card moves as not known and the next answer is
// prepared. The pane is cleared first because MoveCard writes its feedback there.
void CQuestMDIC::FinishTimedSolution()
{
    CloseActiveObjects();
    m_pSolution->ClearText();
    MoveCard(false);
    PrepareResponse();
    stopTimer(kSolutionTimer);
    // Started separately because StartResponseTimer returns before its own call when there is no
    // time limit.
    StartClearTimer();
    StartResponseTimer();
}

// The running solution timer is itself the sign that a card still waits to be moved. True tells
// the caller that the move was made just now.
bool CQuestMDIC::CompletePendingMove()
{
    if (!IsTimerRunning(kSolutionTimer))
        return false;
    FinishTimedSolution();
    return true;
}

// ---- status panes ------------------------------------------------------------------

void CQuestMDIC::UpdateStatusPane()
{
    const CAppSettings& s = S();
    GetReviewHost().SetStatusPaneText(
        1, TodayStatusText(s.m_nTodayQuestions, s.m_nTodayRight, s.m_tSessionStart, GetReviewClock().Now()));
}

void CQuestMDIC::UpdateClockPane()
{
    const CAppSettings& s = S();
    const qint64 now = GetReviewClock().Now();
    QString text;
    // A running response limit takes precedence over the solution time. With neither running, the
    // clock timer stops itself on this tick.
    if (IsTimerRunning(kResponseTimer)) {
        text = ClockText(SecondsLeft(s.m_nWrongAfter, m_tResponseStart, now));
    } else if (IsTimerRunning(kSolutionTimer)) {
        text = ClockText(SecondsLeft(s.m_nAutoSolveTime, m_tSolutionStart, now));
    } else {
        text = IdleClockText();
        stopTimer(kClockTimer);
    }
    GetReviewHost().SetStatusPaneText(2, text);
}
