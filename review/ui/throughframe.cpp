/*
 * Runs a card slideshow in an MDI child window as a cycle of timed phases. onGo remembers the
 * first card, then each phase runs one timer whose expiry, through timerEvent and OnTimer, starts
 * the next: question, answer, pause, next card. nextCard moves the first card to the end of the
 * document's list, so the card on show is the one at index 0. The panes get their text from fill,
 * which reads the side members, so these must be set before showSide. OpenSlideshowWindow needs
 * the client panes made before OnCreate adds the bar, and places the window last.
 */
#include "review/ui/throughframe.h"

#include "cards/box.h"
#include "cards/ui/framedocument.h"
#include "cards/boxdoc.h"
#include "cards/clippacket.h"
#include "cards/docpool.h"
#include "cards/kadrodoc.h"
#include "cards/sound.h"
#include "cards/vword.h"
#include "platform/handles.h"
#include "platform/strings.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/ui/windowplacement.h"
#include "review/checker.h"
#include "review/reviewclock.h"
#include "review/reviewrules.h"
#include "review/ui/reviewhost.h"
#include "review/ui/throughbar.h"
#include "richedit/ui/messageview.h"
#include "shell/appsettings.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QSplitter>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

CAppSettings& S() { return GetAppSettings(); }

} // namespace

CThroughMDI::CThroughMDI() = default;

CThroughMDI::~CThroughMDI()
{
    // A sound that still plays is left alone here; closeEvent is the path that stops it.
    letGoOfDocument(false);
}

void CThroughMDI::letGoOfDocument(bool stopSound)
{
    // Set before anything else is taken down, so that OnTimer and paneUpdated return at once if
    // they are reached meanwhile.
    m_bClosing = true;
    for (int id = 1; id <= 5; ++id)
        stopTimer(id);
    for (CMessageView* pane : {m_pQuestion, m_pAnswer})
        if (pane)
            pane->m_bUpdateCallbackEnabled = false;
    if (stopSound && IsWaveBusy())
        StopWave();
    LeaveShownDocument(*this, m_pDoc);
    m_pDoc = nullptr;
}

// ---- creation ---------------------------------------------------------------

bool CThroughMDI::OnCreateClient(CCreateContext& context)
{
    m_pDoc = dynamic_cast<CKadroDoc*>(context.m_pCurrentDoc);
    if (!m_pDoc)
        return false;
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pSplitter = new QSplitter(Qt::Horizontal, client);
    m_pQuestion = new CMessageView(m_pSplitter);
    m_pAnswer = new CMessageView(m_pSplitter);
    m_pSplitter->setChildrenCollapsible(true);
    // A wider window gives its room to the answer column.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    layout->addWidget(m_pSplitter, 1);
    setWidget(client);
    // Both panes become views of the document, but their update callback stays off until showSide
    // has put a card in them.
    for (CMessageView* pane : {m_pQuestion, m_pAnswer}) {
        m_pDoc->AddView(pane);
        pane->m_pUpdateCallback = &CThroughMDI::paneUpdated;
        pane->m_bUpdateCallbackEnabled = false;
    }
    SetActiveView(m_pQuestion);
    const int half = client->size().width() / 2;
    m_pSplitter->setSizes({half, half});
    GetDocPool().AddShown(m_pDoc);
    return true;
}

bool CThroughMDI::OnCreate()
{
    m_pBar = new CThroughBar(this);
    // A failed bar is deleted and its pointer cleared, because onAskMode tests the pointer before
    // using it.
    if (!m_pBar->Create()) {
        delete m_pBar;
        m_pBar = nullptr;
        return false;
    }
    widget()->layout()->addWidget(m_pBar);
    m_pBar->ShowAskMode(m_nAskMode);
    setTitle();
    return true;
}

void CThroughMDI::setTitle()
{
    if (!m_pDoc)
        return;
    SetFrameTitle(SlideshowTitle(m_pDoc->IsDeck(), ProjectIndexOf(m_pDoc), m_pDoc->GetTitle()));
}

void CThroughMDI::RestorePlacement()
{
    QMdiArea* area = mdiArea();
    // The slot is the count of other slideshow windows at that moment, not a fixed number of this
    // window. With windows A and B open, closing A first stores it in slot 1, and B then goes to
    // slot 0.
    const int n = OtherChildrenOf<CThroughMDI>(this);
    CChildPlacement made;
    const CChildPlacement* rec = GetAppSettings().GetWindowPlacement(PlacementSlideshow, n);
    // `made` is declared outside this block because `rec` may point to it until the end of the
    // method.
    if (!rec) {
        const SlidePlacement p = DefaultSlidePlacement(n);
        made.wp.rcNormalPosition = {p.left, p.top, p.right, p.bottom};
        made.split[0] = p.columnWidth;
        rec = &made;
    }
    const QSize client = area ? area->viewport()->size() : QSize();
    // A placement that does not fit the area is skipped, and the window is shown with the size it
    // has. Without an area the client size is -1 by -1.
    if (PlacementFitsClient(rec->wp.rcNormalPosition.ToQRect(), client.width(), client.height())) {
        ApplyWindowPlacement(*this, rec->wp);
        // The layout is carried out now so that the splitter has its new width before the column
        // is set; a later resize would shift the column again.
        if (QLayout* l = widget()->layout())
            l->activate();
        SetColumnWidth(rec->split[0]);
    }
    show();
    if (area)
        area->setActiveSubWindow(this);
}

void CThroughMDI::StorePlacement()
{
    const auto fill = [this](CChildPlacement& rec) {
        rec.wp = ReadWindowPlacement(*this);
        rec.split[0] = ColumnWidth();
    };
    GetAppSettings().StoreWindowPlacement(PlacementSlideshow, OtherChildrenOf<CThroughMDI>(this), fill);
}

int CThroughMDI::ColumnWidth() const
{
    return m_pSplitter ? m_pSplitter->sizes().value(0) : 0;
}

void CThroughMDI::SetColumnWidth(int width)
{
    if (m_pSplitter)
        SetFirstPaneSize(*m_pSplitter, width);
}

void CThroughMDI::closeEvent(QCloseEvent* event)
{
    // Either the document is closing its windows itself or the window has already left it, so
    // there is nothing to ask or store.
    if (m_bClosingByDocument || !m_pDoc) {
        CMDIChildWnd::closeEvent(event);
        return;
    }
    // Kept in a local because letGoOfDocument clears m_pDoc and the release at the end still needs
    // it.
    CKadroDoc* doc = m_pDoc;
    // Starts as false, so a check that fails before it answers keeps the window open.
    bool allowed = false;
    CCommandRouter::Guard([&] { allowed = doc->CanCloseFrame(this); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // The placement and column width are read while the window is still whole. The document is
    // released last, when the window no longer refers to it.
    StorePlacement();
    letGoOfDocument(true);
    m_bClosingByDocument = true;
    QMdiSubWindow::closeEvent(event);
    CCommandRouter::Guard([&] { GetDocPool().ReleaseDocument(doc); });
}

// ---- commands -------------------------------------------------------------------

bool CThroughMDI::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    static const CommandMap<CThroughMDI> map =
        CommandMap<CThroughMDI>()
            .On(ID_THROUGH_GO, &CThroughMDI::onGo, &CThroughMDI::onUpdateCommand)
            .On(ID_THROUGH_HALT, &CThroughMDI::onHalt, &CThroughMDI::onUpdateCommand)
            .OnRange(ID_THROUGH_FRONTS, ID_THROUGH_EITHER, &CThroughMDI::onAskMode, &CThroughMDI::onUpdateCommand);
    // Without a document even the base class gets no commands.
    if (!m_pDoc)
        return false;
    return map.Dispatch(*this, id, ui) || CMDIChildWnd::OnCmdMsg(id, ui);
}

void CThroughMDI::SendCommand(unsigned id)
{
    CCommandRouter::Guard([&] { OnCmdMsg(id, nullptr); });
}

void CThroughMDI::onUpdateCommand(CCmdUI* ui) { ui->Enable(true); }

void CThroughMDI::onAskMode(unsigned id)
{
    // The mode is the distance of the command from the first of its range. It is read by
    // startQuestion, so the card on show keeps its sides and the change counts from the next
    // question.
    m_nAskMode = int(id - ID_THROUGH_FRONTS);
    if (m_pBar)
        m_pBar->ShowAskMode(m_nAskMode);
}

// ---- the show ----------------------------------------------------------------------

VWord* CThroughMDI::FirstCard() const
{
    if (!m_pDoc || m_pDoc->GetCardList()->IsEmpty())
        return nullptr;
    return m_pDoc->GetCard(0);
}

quint32 CThroughMDI::markOf(VWord* card) const
{
    // Deck cards share the clipboard's kind: a second kind would drop the
    // handle a packet on the clipboard holds.
    return card ? ObjectHandles::Acquire(card, kHandleKindCard) : 0;
}

SlideDurations CThroughMDI::durations() const
{
    const CAppSettings& s = S();
    return {s.m_nDispLeft, s.m_nDispBoth, s.m_nDispNothing, s.m_nInitialWait};
}

void CThroughMDI::onGo()
{
    std::srand(unsigned(GetReviewClock().Now() * 10));
    killPhaseTimers();
    VWord* first = FirstCard();
    // Taken before the test for null: an empty list leaves 0 here instead of the mark of an
    // earlier show.
    m_hFirstCard = markOf(first);
    if (!first) {
        stopWithText(S().m_strNoMoreQuestions);
        return;
    }
    m_nCounter = 1;
    // A wait of 0 seconds skips the delay phase and goes straight to the first question.
    if (SlidePhaseSeconds(kThroughWaitTimer, durations()) != 0) {
        startPhase(kThroughWaitTimer);
        m_state = State::Delay;
        m_nAnswerSide = -1;
        emptyPane(m_pQuestion, true);
        emptyPane(m_pAnswer, true);
        m_pQuestion->AppendMessage<VWord>(LoadString(IDS_DELAYED_START), nullptr, nullptr, 0, nullptr);
        updateStatus();
    } else {
        startQuestion();
    }
}

void CThroughMDI::onHalt()
{
    stopWithText(LoadString(IDS_SLIDESHOW_STOPPED));
}

void CThroughMDI::stopWithText(const QString& text)
{
    killPhaseTimers();
    m_state = State::Idle;
    m_nAnswerSide = -1;
    emptyPane(m_pQuestion, true);
    emptyPane(m_pAnswer, true);
    m_pQuestion->AppendMessage<VWord>(text, nullptr, nullptr, 0, nullptr);
    // killPhaseTimers has set m_nPhase to 0, so this call stops the clock timer and shows the idle
    // text.
    updateClock();
}

void CThroughMDI::startQuestion()
{
    startPhase(kThroughQuestionTimer);
    m_state = State::Question;
    // A random number is drawn only in mode 2; the other modes pass 0.
    m_nQuestionSide = SlideQuestionSide(m_nAskMode, m_nAskMode == 2 ? CardRandom() : 0);
    m_nAnswerSide = -1;
    showSide(m_pQuestion, true, true);
    // With false a sound keeps playing: showSide may just have started the question's sound, and
    // true would cut it off.
    emptyPane(m_pAnswer, false);
    updateStatus();
}

void CThroughMDI::startAnswer()
{
    startPhase(kThroughAnswerTimer);
    m_state = State::Answer;
    // The sides are 0 and 1, so a question on side 1 gives 1 - 1 = 0 for the answer. The question
    // pane is not touched and stays visible.
    m_nAnswerSide = 1 - m_nQuestionSide;
    showSide(m_pAnswer, true, true);
    updateStatus();
}

void CThroughMDI::startPause()
{
    startPhase(kThroughPauseTimer);
    m_state = State::Pause;
    m_nAnswerSide = -1;
    // The sound of the answer may run on into the pause, hence false for both panes.
    emptyPane(m_pQuestion, false);
    emptyPane(m_pAnswer, false);
    m_pQuestion->AppendMessage<VWord>(LoadString(IDS_SLIDE_PAUSE), nullptr, nullptr, 0, nullptr);
    updateStatus();
}

// Turns the list by one card and picks the next step. Cards A, B, C become B, C, A; after three
// calls A is first again, its mark equals m_hFirstCard, and the loop setting decides whether the
// show goes on. The counter is not reset by a new round, so it then stands at 4.
void CThroughMDI::nextCard()
{
    const int count = m_pDoc ? m_pDoc->GetCardList()->GetCount() : 0;
    if (count > 0) {
        // The base operations: the card keeps its box links, and a deck does
        // not link it into the project again.
        VWord* card = m_pDoc->CKadroDoc::RemoveCard(0, false);
        if (card)
            m_pDoc->CKadroDoc::AddCard(card);
        // startPause has turned the question pane's callback off. If it were on, paneUpdated would
        // find another card than the one marked and start a question before the step below is
        // chosen.
        m_pDoc->UpdateAllViews(nullptr, 0);
        m_pDoc->UpdateAllViews(nullptr, HINT_CARD_APPENDED);
        ++m_nCounter;
    }
    switch (NextSlideStep(count, markOf(FirstCard()) == m_hFirstCard, S().m_bLoop != 0)) {
    case SlideNext::NoCards:
        stopWithText(S().m_strNoMoreQuestions);
        break;
    case SlideNext::End:
        stopWithText(LoadString(IDS_SLIDESHOW_END));
        break;
    case SlideNext::Question:
        startQuestion();
        break;
    }
}

// ---- the panes ----------------------------------------------------------------------

void CThroughMDI::emptyPane(CMessageView* pane, bool autoActions)
{
    // `autoActions` here means that a playing sound is stopped as well. The mark 0 set below
    // stands for no card.
    if (autoActions && IsWaveBusy())
        StopWave();
    pane->RemoveCallbacks(true);
    pane->m_nShownMark = 0;
    pane->m_bUpdateCallbackEnabled = false;
}

void CThroughMDI::showSide(CMessageView* pane, bool, bool autoActions)
{
    // A side of -1 means that the pane is to show nothing.
    const int side = pane == m_pQuestion ? m_nQuestionSide : m_nAnswerSide;
    if (side < 0) {
        emptyPane(pane, autoActions);
        return;
    }
    pane->SetWordWrap(m_pDoc->GetWordWrap(side));
    pane->RemoveCallbacks(false);
    // The pane calls fill through this callback, with the window passed as a number. It must be
    // registered before ClearWithCallbacks, which empties the pane and has it filled again.
    pane->AddCallback(new CMessageCallback(&CThroughMDI::fillCallback, quintptr(this)));
    pane->m_nShownMark = 0;
    pane->m_bUpdateCallbackEnabled = true;
    pane->ClearWithCallbacks();
    if (!autoActions)
        return;
    const CAppSettings& s = S();
    if (s.m_bOleAutoPlay)
        pane->ActivateFirstObject();
    if (s.m_bWaveAutoPlay) {
        // The earlier sound is stopped even when this side has none of its own. With automatic
        // playing switched off, this method leaves it running.
        if (IsWaveBusy())
            StopWave();
        VWord* card = FirstCard();
        const QString path = card ? card->GetSoundPath(side) : QString();
        if (!path.isEmpty() && OpenWaveDevice(path))
            PlayWave();
    }
}

void CThroughMDI::fillCallback(quintptr self, CMessageView* pane)
{
    reinterpret_cast<CThroughMDI*>(self)->fill(pane);
}

void CThroughMDI::fill(CMessageView* pane)
{
    if (!m_pDoc)
        return;
    VWord* card = FirstCard();
    const QString text = card ? QString() : S().m_strNoMoreQuestions;
    const int side = pane == m_pQuestion ? m_nQuestionSide : m_nAnswerSide;
    if (side >= 0) {
        if (card) {
            const CHARFORMAT format = m_pDoc->GetCharFormat(side);
            pane->AppendMessage(text, card, &format, side, nullptr);
        } else {
            // Without a card there is only the text to show.
            pane->AppendMessage<VWord>(text, nullptr, nullptr, 0, nullptr);
        }
    }
    // Remembers which card the pane shows, for paneUpdated to compare. The cast to signed and back
    // loses nothing: 0x80000001 is kept as -2147483647 and becomes 0x80000001 again.
    pane->m_nShownMark = qint32(markOf(card));
    // Comes last because it works on the text already in the pane.
    if (S().m_bNoComments)
        ProgramChecker().RemoveCommentsInPane(pane->document());
}

void CThroughMDI::paneUpdated(CFrameWnd* frame, CMessageView* pane, CView*, quintptr, CObject*)
{
    auto* self = dynamic_cast<CThroughMDI*>(frame);
    // Only the question pane is answered, so an update that reaches both panes does not start the
    // question twice.
    if (!self || self->m_bClosing || !self->m_pDoc || pane != self->m_pQuestion)
        return;
    VWord* card = self->FirstCard();
    // The first card is gone or is another one than the pane shows, so the question phase begins
    // anew with its full time.
    if (!card || self->markOf(card) != quint32(pane->m_nShownMark))
        self->startQuestion();
}

// ---- timers ---------------------------------------------------------------------------

void CThroughMDI::killPhaseTimers()
{
    // The clock timer is not in this list; updateClock stops it once it finds no phase running.
    for (int id : {kThroughQuestionTimer, kThroughAnswerTimer, kThroughPauseTimer, kThroughWaitTimer})
        stopTimer(id);
    m_nPhase = 0;
}

void CThroughMDI::startPhase(int id)
{
    // Qt timers repeat, so each phase must end the one before it, or the old timer would fire
    // again. The durations are read anew here, so a changed length sets the timer from the next
    // phase on.
    killPhaseTimers();
    startTimer(id, SlideTimerPeriodMs(id, durations()));
    m_nPhase = id;
    m_tPhaseStart = GetReviewClock().Now();
    // Restarting the clock with the phase makes its ticks count from the phase's start.
    startTimer(kThroughClockTimer, 1000);
    updateClock();
}

bool CThroughMDI::startTimer(int id, int periodMs)
{
    // Without this the old system timer would run on with its number lost, and nothing could stop
    // it. The call below is qualified because this method hides the one of QObject.
    stopTimer(id);
    m_timers[id] = QObject::startTimer(periodMs);
    m_periods[id] = periodMs;
    return m_timers[id] != 0;
}

void CThroughMDI::stopTimer(int id)
{
    if (m_timers[id]) {
        killTimer(m_timers[id]);
        m_timers[id] = 0;
    }
}

void CThroughMDI::timerEvent(QTimerEvent* event)
{
    for (int id = 1; id <= 5; ++id) {
        // Translates Qt's timer number into the window's own id from 1 to 5; numbers that match
        // none go to the base class.
        if (m_timers[id] && m_timers[id] == event->timerId()) {
            CCommandRouter::Guard([&] { OnTimer(id); });
            return;
        }
    }
    CMDIChildWnd::timerEvent(event);
}

void CThroughMDI::OnTimer(int id)
{
    // A timer event can arrive when the document has already been left; the phases below need it.
    if (m_bClosing || !m_pDoc)
        return;
    switch (id) {
    case kThroughWaitTimer:
        startQuestion();
        break;
    case kThroughQuestionTimer:
        startAnswer();
        break;
    case kThroughAnswerTimer:
        startPause();
        break;
    case kThroughPauseTimer:
        nextCard();
        break;
    case kThroughClockTimer:
        updateClock();
        break;
    default:
        break;
    }
}

void CThroughMDI::updateStatus()
{
    const int count = m_pDoc ? m_pDoc->GetCardList()->GetCount() : 0;
    GetReviewHost().SetStatusPaneText(1, SlideCounterText(m_nCounter, count));
}

void CThroughMDI::updateClock()
{
    if (m_nPhase == 0 || !IsTimerRunning(m_nPhase)) {
        stopTimer(kThroughClockTimer);
        GetReviewHost().SetStatusPaneText(2, IdleClockText());
        return;
    }
    const int seconds = SlidePhaseSeconds(m_nPhase, durations());
    // The remaining time comes from the phase's start and not from counted ticks, so late ticks do
    // not add up to an error.
    GetReviewHost().SetStatusPaneText(2, ClockText(SecondsLeft(seconds, m_tPhaseStart, GetReviewClock().Now())));
}

// ---- the template ------------------------------------------------------------------------

CMultiDocTemplate* NewSlideshowTemplate()
{
    return new CMultiDocTemplate(nullptr, [] { return new CThroughMDI; }, nullptr);
}

CThroughMDI* OpenSlideshowWindow(CMultiDocTemplate& slideshowTemplate, CKadroDoc* doc, QMdiArea* area)
{
    if (!doc)
        return nullptr;
    auto* frame = dynamic_cast<CThroughMDI*>(slideshowTemplate.CreateNewFrame(doc, area));
    if (!frame)
        return nullptr;
    slideshowTemplate.InitialUpdateFrame(frame, doc, false);
    // A window without its bar is not kept; its destructor takes it off the document.
    // RestorePlacement follows only on success, since it shows the window.
    if (!frame->OnCreate()) {
        delete frame;
        return nullptr;
    }
    frame->RestorePlacement();
    return frame;
}
