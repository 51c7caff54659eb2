// The review window's commands: check, know, give up, peek, hint, skip, the
// sounds, and the rules that enable them.
#include "review/ui/questframe.h"
#include "review/feedbacktext.h"

#include "cards/boxdoc.h"
#include "cards/clippacket.h"
#include "cards/docpool.h"
#include "cards/box.h"
#include "cards/sound.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/archive.h"
#include "platform/charformatbridge.h"
#include "platform/handles.h"
#include "platform/strings.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/ui/windowplacement.h"
#include "review/checker.h"
#include "review/reviewclock.h"
#include "review/reviewids.h"
#include "review/ui/questbar.h"
#include "review/ui/questview.h"
#include "review/ui/reviewhost.h"
#include "richedit/ui/messageview.h"
#include "richedit/ui/panetext.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMdiArea>
#include <QLayout>
#include <QSplitter>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

CAppSettings& S() { return GetAppSettings(); }

} // namespace

// ---- check, know, give up, peek ------------------------------------------------------------

void CQuestMDIC::Check()
{
    // After a timed solution the old card is still waiting to move. Completing that move uses up
    // the command, otherwise the typed answer would be compared with the next card.
    if (CompletePendingMove())
        return;
    StartClearTimer();
    VWord* card = TopCard();
    if (!card) {
        m_pResponse->setFocus();
        return;
    }
    CAppSettings& s = S();
    const int answerSide = AnswerSide();
    const QString answer = GetPaneText(*m_pResponse);
    QString solution = card->GetText(answerSide);
    // A copy for this comparison: its marking draws on the comparison it made last.
    CChecker checker = ProgramChecker();
    checker.m_nSide = answerSide;
    checker.ChooseAlternative(solution, answer);
    const int result = checker.Compare(answer, solution);
    CloseActiveObjects();
    m_pSolution->ClearText();
    // The backup must come before MarkAnswer, so that it holds the response without this
    // comparison's marks and RestoreResponse can bring that text back.
    BackupResponse();
    checker.MarkAnswer(m_pResponse->document());
    // Zero means a right answer. A positive result is a count put into the message, so 2 reports
    // two through m_strShowBadWordNo; a negative one gets the general message for a wrong answer.
    if (result == 0) {
        AppendFeedback(s.m_strCompareOK);
        PlayFeedbackSound(QStringLiteral("good.wav"));
    } else if (result > 0) {
        AppendFeedback(ReplaceFirstCount(s.m_strShowBadWordNo, result));
        PlayFeedbackSound(QStringLiteral("bad.wav"));
    } else {
        AppendFeedback(s.m_strCompareFalse);
        PlayFeedbackSound(QStringLiteral("bad.wav"));
    }
    m_pSolution->viewport()->update();
    m_pQuestion->viewport()->update();
    if (result == 0 && s.m_bAutoUp) {
        // A right answer after a peek can count as not known, depending on the setting. The calls
        // pass false for clear so that the feedback just written stays in the solution pane.
        if (s.m_bOnAnswerShownFirstBox && m_bPeeked) {
            AppendFeedback(s.m_strKnownButShown);
            GiveUp(false, false);
        } else {
            Know(false);
        }
    } else if (result != 0 && s.m_bAutoDown) {
        GiveUp(false);
    }
    m_pResponse->setFocus();
}

// Writes the feedback, moves the card and then prepares for the new top card; PrepareResponse has
// to come after MoveCard because it compares the shown card with the one now on top. Check passes
// false for clear, the command passes true.
void CQuestMDIC::Know(bool clear)
{
    CloseActiveObjects();
    if (clear)
        m_pSolution->ClearText();
    AppendFeedback(S().m_strQuestKnown);
    StartClearTimer();
    PlayFeedbackSound(QStringLiteral("known.wav"));
    MoveCard(true);
    StartResponseTimer();
    PrepareResponse();
}

// Either moves the card at once or shows the solution first and leaves the card on top until the
// solve timer or the next command completes the move. In the timed case neither MoveCard nor
// PrepareResponse runs here.
void CQuestMDIC::GiveUp(bool clear, bool allowAutoSolve)
{
    CloseActiveObjects();
    StartClearTimer();
    if (clear)
        m_pSolution->ClearText();
    AppendFeedback(S().m_strQuestNotKnown);
    PlayFeedbackSound(QStringLiteral("notknown.wav"));
    // An empty box has nothing to solve, so it takes the direct path. ShowSolution gets false to
    // keep the feedback written above.
    if (allowAutoSolve && S().m_bAutoSolve && TopCard()) {
        ShowSolution(false);
        StopClearTimer();
        StopResponseTimer();
        if (StartSolveTimer())
            return; // the card moves when the timer expires or the next command comes
    }
    // No timed solution (or its timer could not start): the card moves now.
    MoveCard(false);
    StartResponseTimer();
    PrepareResponse();
}

// Shows the answer side of the top card, with the differences from the typed response marked in
// both panes. Besides onPeek, GiveUp uses it for the timed solution.
void CQuestMDIC::ShowSolution(bool clear)
{
    CloseActiveObjects();
    if (clear)
        m_pSolution->ClearText();
    // Check reads this flag to decide whether a right answer still counts as known. ShowQuestion
    // resets it, and so does PrepareResponse when the card has changed.
    m_bPeeked = true;
    CAppSettings& s = S();
    VWord* card = TopCard();
    const int answerSide = AnswerSide();
    if (!card) {
        AppendFeedback(s.m_strNoMoreQuestions);
    } else {
        const CHARFORMAT cf = m_pDoc->GetCharFormat(answerSide);
        m_pSolution->AppendMessage(s.m_strShowAnswer, card, &cf, answerSide, nullptr);
        CChecker checker = ProgramChecker();
        checker.m_nSide = answerSide;
        const QString answer = GetPaneText(*m_pResponse);
        QString solution = card->GetText(answerSide);
        const int offset = checker.ChooseAlternative(solution, answer);
        checker.Compare(answer, solution);
        // GetCardStart refers to the card text appended above, so AppendMessage must come first.
        // If that text starts at 20 and the offset is 8, marking starts at 28. An empty answer
        // leaves the solution unmarked.
        if (!answer.isEmpty())
            checker.MarkSolution(offset + m_pSolution->GetCardStart(), m_pSolution->document());
        BackupResponse();
        checker.MarkAnswer(m_pResponse->document());
    }
    // The recording of the answer side replaces the feedback sound. The test of card is needed
    // because this point is also reached with an empty box.
    if (s.m_bWaveAutoPlay && card && !card->GetSoundPath(answerSide).isEmpty())
        onPlay(answerSide == 0 ? ID_QUEST_PLAY_FRONT : ID_QUEST_PLAY_BACK);
    else
        PlayFeedbackSound(QStringLiteral("Show.wav"));
}

void CQuestMDIC::PlayFeedbackSound(const QString& name)
{
    PlayFeedbackWave(name);
}

// ---- commands -----------------------------------------------------------------------

bool CQuestMDIC::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // The map is built once, on the first call. With a null ui a command runs; with a ui its state
    // is asked. Handlers that take the id are entered with OnRange even for a single command. The
    // range from ID_QUEST_FRONTS to ID_QUEST_BACKS sends every id between them to onAskMode.
    static const CommandMap<CQuestMDIC> map =
        CommandMap<CQuestMDIC>()
            .On(ID_QUEST_CHECK, &CQuestMDIC::Check, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_KNOW, &CQuestMDIC::onKnow, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_GIVE_UP, &CQuestMDIC::onGiveUp, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_PEEK, &CQuestMDIC::onPeek, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_HINT, &CQuestMDIC::onHint, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_SKIP, &CQuestMDIC::onSkip, &CQuestMDIC::onUpdateCommand)
            .OnRange(ID_QUEST_FRONTS, ID_QUEST_BACKS, &CQuestMDIC::onAskMode, &CQuestMDIC::onUpdateCommand)
            .OnRange(ID_QUEST_EITHER, ID_QUEST_EITHER, &CQuestMDIC::onAskMode, &CQuestMDIC::onUpdateCommand)
            .OnRange(ID_QUEST_PLAY_FRONT, ID_QUEST_PLAY_FRONT, &CQuestMDIC::onPlay, &CQuestMDIC::onUpdateCommand)
            .OnRange(ID_QUEST_PLAY_BACK, ID_QUEST_PLAY_BACK, &CQuestMDIC::onPlay, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_STOP_FRONT, &CQuestMDIC::onStop, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_STOP_BACK, &CQuestMDIC::onStop, &CQuestMDIC::onUpdateCommand)
            .On(ID_QUEST_CARD_STATS, &CQuestMDIC::onCardStats, &CQuestMDIC::onUpdateCommand);
    // Once letGoOfDocument has cleared m_pDoc, commands end here and do not reach the base class
    // either.
    if (!m_pDoc)
        return false;
    return map.Dispatch(*this, id, ui) || CMDIChildWnd::OnCmdMsg(id, ui);
}

// Runs a command for the bar, then refreshes the buttons, since the command may have changed the
// top card or started a sound.
void CQuestMDIC::SendCommand(unsigned id)
{
    CCommandRouter::Guard([&] { OnCmdMsg(id, nullptr); });
    if (m_pBar)
        m_pBar->UpdateButtons();
}

// Decides the enabled state of the mapped commands. Check, peek, skip and the ask modes take the
// default branch and stay enabled even with an empty box, so their handlers must cope with a null
// card.
void CQuestMDIC::onUpdateCommand(CCmdUI* ui)
{
    VWord* card = TopCard();
    switch (ui->m_nID) {
    case ID_QUEST_CARD_STATS:
    case ID_QUEST_KNOW:
    case ID_QUEST_GIVE_UP:
        ui->Enable(card != nullptr);
        break;
    case ID_QUEST_PLAY_FRONT:
    case ID_QUEST_PLAY_BACK:
        // Play needs a sound on that side and an idle device, while stop needs a busy one, so the
        // two are not enabled together.
        ui->Enable(card && !IsWaveBusy() &&
                   !card->GetSoundPath(ui->m_nID == ID_QUEST_PLAY_FRONT ? 0 : 1).isEmpty());
        break;
    case ID_QUEST_HINT: {
        const QString start = ProgramChecker().m_strCommentStart;
        // The test for an empty start mark is needed because every string contains the empty
        // string. Without it, the hint would be offered for cards that have no comment.
        ui->Enable(S().m_bNoComments && card && !start.isEmpty() && card->GetText(m_nAskedSide).contains(start));
        break;
    }
    case ID_QUEST_STOP_FRONT:
    case ID_QUEST_STOP_BACK:
        ui->Enable(IsWaveBusy());
        break;
    default:
        ui->Enable(true);
        break;
    }
}

// As in Check, a pending move uses up the command, so the next card is not marked known before it
// has been asked.
void CQuestMDIC::onKnow()
{
    if (!CompletePendingMove())
        Know(true);
    m_pResponse->setFocus();
}

void CQuestMDIC::onGiveUp()
{
    if (!CompletePendingMove())
        GiveUp(true);
    m_pResponse->setFocus();
}

void CQuestMDIC::onPeek()
{
    if (!CompletePendingMove()) {
        StartClearTimer();
        // True clears the solution pane first, so what is scrolled to the top afterwards is this
        // solution.
        ShowSolution(true);
        m_pSolution->ScrollToTop();
    }
    m_pResponse->setFocus();
}

// Only flips the flag and refills the pane: writeQuestion reads the flag, leaves the comments in
// or takes them out, and updates the picture on the bar.
void CQuestMDIC::onHint()
{
    m_bCommentsShown = !m_bCommentsShown;
    refillQuestion();
    m_pResponse->setFocus();
}

void CQuestMDIC::onSkip()
{
    CloseActiveObjects();
    if (CompletePendingMove()) {
        m_pResponse->setFocus();
        return;
    }
    StartClearTimer();
    StartResponseTimer();
    if (TopCard()) {
        // The qualified call runs CKadroDoc's own RemoveCard even if the document's class
        // overrides it. The card is held only by this pointer until one of the AddCard calls below
        // takes it back.
        VWord* card = m_pDoc->CKadroDoc::RemoveCard(0, false);
        if (m_pDoc->IsDeck())
            m_pDoc->CKadroDoc::AddCard(card, -1); // links nothing into the project
        else
            m_pDoc->AddCard(card, -1);
        // In boxes from index 2 on with repetition in use, the order is set again, so the skipped
        // card need not stay last.
        if (BoxIndex() >= 2 && S().m_bUseRepeat)
            m_pDoc->SortDueFirst();
        m_pDoc->UpdateAllViews(nullptr, HINT_STORE_EDITS);
        m_pDoc->UpdateAllViews(nullptr, HINT_CARD_APPENDED);
        m_pSolution->ClearText();
        PrepareResponse();
    }
    m_pResponse->setFocus();
}

// Serves both the play commands and the automatic playing from ShowQuestion, PrepareResponse and
// ShowSolution. The focus is set before the early returns, so it goes to the response pane even
// when nothing can be played.
void CQuestMDIC::onPlay(unsigned id)
{
    m_pResponse->setFocus();
    VWord* card = TopCard();
    const int side = id == ID_QUEST_PLAY_FRONT ? 0 : 1;
    if (!card || IsWaveBusy())
        return;
    const QString path = card->GetSoundPath(side);
    if (path.isEmpty())
        return;
    if (OpenWaveDevice(path))
        PlayWave();
}

void CQuestMDIC::onStop()
{
    m_pResponse->setFocus();
    CloseActiveObjects();
    if (IsWaveBusy())
        StopWave();
}

void CQuestMDIC::onCardStats()
{
    if (VWord* card = TopCard())
        GetReviewHost().ShowCardStatistics(m_pDoc, card);
}


