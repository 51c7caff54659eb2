/*
 * Builds the review window, puts the top card's question on screen and lets go of the document at
 * the end. OnCreateClient makes the panes, OnCreate adds the bar and asks the first question, and
 * RestorePlacement sizes and shows the window; StartReviewWindow keeps the last two in order. The
 * question pane is filled by a callback, writeQuestion, which stores the card's mark in
 * m_nShownMark. Comparing that mark with the current top card tells PrepareResponse and
 * questionUpdated whether a new question is due.
 */
#include "review/ui/questframe.h"

#include "cards/boxdoc.h"
#include "cards/ui/framedocument.h"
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
#include "review/schedule.h"
#include "review/ui/questbar.h"
#include "review/ui/questview.h"
#include "review/ui/reviewhost.h"
#include "richedit/ui/messageview.h"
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

// The handler acts only when the active state really changes, so maximizing an active window does
// not count as a new activation. The response pane is tested because the window can become active
// before OnCreateClient has made it.
CQuestMDIC::CQuestMDIC()
{
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before & Qt::WindowActive;
        const bool is = now & Qt::WindowActive;
        if (is && !was) {
            UpdateStatusPane();
            UpdateClockPane();
            if (m_pResponse)
                SetActiveView(m_pResponse);
        } else if (was && !is) {
            StopResponseTimer();
        }
    });
}

CQuestMDIC::~CQuestMDIC()
{
    // The sub-window's own destruction changes its state: nothing of this
    // class may run then.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    if (m_pResponse)
        m_pResponse->SetOwner(nullptr); // its focus loss comes after this window has gone
    letGoOfDocument();
}

void CQuestMDIC::letGoOfDocument()
{
    // Set first, so that questionUpdated returns at once if the document notifies its views while
    // they are being detached.
    m_bClosing = true;
    for (int id = 1; id <= 4; ++id)
        stopTimer(id);
    if (m_pQuestion)
        m_pQuestion->m_bUpdateCallbackEnabled = false;
    LeaveShownDocument(*this, m_pDoc);
    // From here on TopCard gives null and OnCmdMsg refuses commands. After a normal close the
    // destructor comes through here a second time, with this pointer already null.
    m_pDoc = nullptr;
}

// ---- creation ---------------------------------------------------------------

bool CQuestMDIC::OnCreateClient(CCreateContext& context)
{
    // A document of another type fails here, before any pane exists.
    m_pDoc = dynamic_cast<CKadroDoc*>(context.m_pCurrentDoc);
    if (!m_pDoc)
        return false;
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The outer splitter stacks two rows: question and solution side by side in the inner
    // splitter, and the response pane below them.
    m_pOuter = new QSplitter(Qt::Vertical, client);
    m_pInner = new QSplitter(Qt::Horizontal, m_pOuter);
    m_pQuestion = new CMessageView(m_pInner);
    m_pSolution = new CMessageView(m_pInner);
    m_pResponse = new CQuestView(m_pOuter);
    m_pResponse->SetOwner(this);
    m_pOuter->setChildrenCollapsible(true);
    m_pInner->setChildrenCollapsible(true);
    // A larger window gives its room to the response pane and to both columns alike.
    m_pOuter->setStretchFactor(0, 0);
    m_pOuter->setStretchFactor(1, 1);
    m_pInner->setStretchFactor(0, 1);
    m_pInner->setStretchFactor(1, 1);
    layout->addWidget(m_pOuter, 1);
    setWidget(client);
    // As views of the document, the three panes are reached by its UpdateAllViews calls.
    for (CView* v : {static_cast<CView*>(m_pQuestion), static_cast<CView*>(m_pSolution),
                     static_cast<CView*>(m_pResponse)})
        m_pDoc->AddView(v);
    SetActiveView(m_pResponse);
    const QSize size = client->size();
    m_pInner->setSizes({size.width() / 2, size.width() / 2});
    SetTopRowHeight(80);
    GetDocPool().AddShown(m_pDoc);
    return true;
}

bool CQuestMDIC::OnCreate()
{
    // While this is set, SaveAskMode writes nothing and showPendingNotice holds notices back, so
    // no dialog opens over a half-built window.
    m_bCreating = true;
    m_pBar = new CQuestBar(this);
    if (!m_pBar->Create()) {
        delete m_pBar;
        m_pBar = nullptr;
        return false;
    }
    // The bar goes below the splitter. It is added without a stretch factor, so extra height goes
    // to the panes.
    widget()->layout()->addWidget(m_pBar);
    LoadAskMode();
    SaveAskMode();
    m_pBar->ShowAskMode(m_nAskMode);
    m_pSolution->ClearText();
    NextQuestion();
    PrepareResponse();
    m_bCreating = false;
    // The hint must follow PrepareResponse, which empties the response pane. The notice noted
    // while the first question was written can be shown now that m_bCreating is off.
    showStartHint();
    showPendingNotice();
    return true;
}

// The number of other review windows selects the stored record, so the second window opened gets
// its own place. StorePlacement counts in the same way.
void CQuestMDIC::RestorePlacement()
{
    QMdiArea* area = mdiArea();
    const int n = OtherChildrenOf<CQuestMDIC>(this);
    CChildPlacement made;
    const CChildPlacement* rec = GetAppSettings().GetWindowPlacement(PlacementReview, n);
    if (!rec) {
        // Without a record, windows are cascaded by 15 pixels: with two others open, n is 2 and
        // the rectangle runs from (31, 31) to (677, 515).
        made.wp.rcNormalPosition = {15 * n + 1, 15 * n + 1, 15 * n + 647, 15 * n + 485};
        made.split[0] = 311;
        made.split[1] = 254;
        rec = &made;
    }
    const QSize client = area ? area->viewport()->size() : QSize();
    // A placement that does not fit the area is ignored as a whole, and the splitters then keep
    // the sizes from OnCreateClient.
    if (PlacementFitsClient(rec->wp.rcNormalPosition.ToQRect(), client.width(), client.height())) {
        ApplyWindowPlacement(*this, rec->wp);
        if (QLayout* l = widget()->layout())
            l->activate(); // the splitters take their sizes before they are set
        SetTopRowHeight(rec->split[0]);
        SetLeftColumnWidth(rec->split[1]);
    }
    show();
    if (m_pBar)
        m_pBar->UpdateButtons();
    if (area)
        area->setActiveSubWindow(this);
}

void CQuestMDIC::StorePlacement()
{
    const auto fill = [this](CChildPlacement& rec) {
        rec.wp = ReadWindowPlacement(*this);
        rec.split[0] = TopRowHeight();
        rec.split[1] = LeftColumnWidth();
    };
    GetAppSettings().StoreWindowPlacement(PlacementReview, OtherChildrenOf<CQuestMDIC>(this), fill);
}

int CQuestMDIC::TopRowHeight() const
{
    return m_pOuter ? m_pOuter->sizes().value(0) : 0;
}

int CQuestMDIC::LeftColumnWidth() const
{
    return m_pInner ? m_pInner->sizes().value(0) : 0;
}

void CQuestMDIC::SetTopRowHeight(int height)
{
    if (m_pOuter)
        SetFirstPaneSize(*m_pOuter, height);
}

void CQuestMDIC::SetLeftColumnWidth(int width)
{
    if (m_pInner)
        SetFirstPaneSize(*m_pInner, width);
}

// ApplyLayout reads entries 0 and 2 back, so the two methods must agree on these positions.
void CQuestMDIC::StoreLayout(LayoutEntry& entry)
{
    entry.kind = LayoutReview;
    entry.placement = ReadWindowPlacement(*this);
    entry.sizes[0] = TopRowHeight();
    entry.sizes[1] = 0;
    entry.sizes[2] = LeftColumnWidth();
    entry.sizes[3] = 0;
}

void CQuestMDIC::ApplyLayout(const LayoutEntry& entry)
{
    ApplyWindowPlacement(*this, entry.placement);
    SetTopRowHeight(entry.sizes[0]);
    SetLeftColumnWidth(entry.sizes[2]);
}

// Closing has two paths. If the document is already closing its windows, or there is none, the
// base class does the work; otherwise the document is asked first and may refuse.
void CQuestMDIC::closeEvent(QCloseEvent* event)
{
    if (m_bClosingByDocument || !m_pDoc) {
        CMDIChildWnd::closeEvent(event);
        return;
    }
    // The document is taken before the frame goes.
    CKadroDoc* doc = m_pDoc;
    // Starting from false means that the window stays open if the guarded call ends before it
    // gives an answer.
    bool allowed = false;
    CCommandRouter::Guard([&] { allowed = doc->CanCloseFrame(this); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // These steps need the window's geometry and its document, so they come before
    // letGoOfDocument. A card still waiting after a timed solution is moved here and not left
    // behind.
    StorePlacement();
    StopResponseTimer();
    CompletePendingMove();
    UpdateClockPane();
    letGoOfDocument();
    m_bClosingByDocument = true;
    QMdiSubWindow::closeEvent(event);
    // The release comes last, after the window has detached itself, and uses the local pointer
    // because m_pDoc is null by now.
    CCommandRouter::Guard([&] { GetDocPool().ReleaseDocument(doc); });
}

// ---- the card asked -----------------------------------------------------------

VWord* CQuestMDIC::TopCard() const
{
    // The card being asked is the one at index 0 of the document. Null means an empty box or no
    // document, and callers must expect both.
    if (!m_pDoc || m_pDoc->GetCardList()->IsEmpty())
        return nullptr;
    return m_pDoc->GetCard(0);
}

// In a deck window the document is itself the deck. In a box the cards may come from different
// decks, so the entry is asked for its own.
CVokDoc* CQuestMDIC::DeckOf(VWord* card) const
{
    if (!card)
        return nullptr;
    if (m_pDoc && m_pDoc->IsDeck())
        return static_cast<CVokDoc*>(m_pDoc);
    if (auto* entry = DynamicDowncast<BoxVWord>(card))
        return entry->m_pDeck;
    return nullptr;
}

int CQuestMDIC::BoxIndex() const { return ProjectIndexOf(m_pDoc); }

// Gives a number that can be kept and compared later without touching the card, which may have
// gone by then. Zero stands for no card and is also what writeQuestion stores for an empty box.
quint32 CQuestMDIC::markOf(VWord* card) const
{
    return card ? ObjectHandles::Acquire(card, kHandleKindCard) : 0;
}

// ---- ask modes -------------------------------------------------------------------

void CQuestMDIC::LoadAskMode()
{
    // A negative index means that the document is not a box of the project. No mode is stored for
    // it, so it starts by asking fronts.
    const int index = BoxIndex();
    if (index >= 0) {
        m_nAskMode = NormalizeAskMode(GetAppSettings().GetBoxMode(index));
        m_nAskedSide = AskedSideOfMode(m_nAskMode);
    } else {
        m_nAskMode = 0;
        m_nAskedSide = 0;
    }
}

void CQuestMDIC::SaveAskMode()
{
    if (m_bCreating)
        return;
    const int index = BoxIndex();
    if (index >= 0)
        GetAppSettings().SetBoxMode(index, m_nAskMode);
}

void CQuestMDIC::NextQuestion()
{
    // In mode 2 an odd random number turns the card over: side 0 becomes 1, and 1 becomes 0. An
    // even number keeps the side, so the same side can be asked several times in a row. In the
    // other modes no number is drawn.
    if (m_nAskMode == 2 && (CardRandom() & 1))
        m_nAskedSide = 1 - m_nAskedSide;
    m_pResponse->SetSide(AnswerSide());
    ShowQuestion();
}

void CQuestMDIC::onAskMode(unsigned id)
{
    // A pending move uses up this command too, and the mode stays as it was.
    if (CompletePendingMove()) {
        if (id != ID_QUEST_EITHER)
            m_pResponse->setFocus();
        return;
    }
    switch (id) {
    case ID_QUEST_FRONTS:
        StartResponseTimer();
        m_nAskedSide = 0;
        m_nAskMode = 0;
        break;
    case ID_QUEST_BACKS:
        StartClearTimer();
        StartResponseTimer();
        m_nAskedSide = 1;
        m_nAskMode = 1;
        break;
    default:
        StartClearTimer();
        StartResponseTimer();
        // The flip-flop mode starts from the front, but NextQuestion below may turn the side at
        // once.
        m_nAskedSide = 0;
        m_nAskMode = 2;
        std::srand(unsigned(GetReviewClock().Now() * 10));
        break;
    }
    SaveAskMode();
    m_pBar->ShowAskMode(m_nAskMode);
    m_pSolution->ClearText();
    // NextQuestion has to follow the change of mode, because it reads the mode and passes the
    // resulting answer side to the response pane.
    NextQuestion();
    PrepareResponse();
    if (id != ID_QUEST_EITHER)
        m_pResponse->setFocus();
}

// ---- questions ---------------------------------------------------------------------

void CQuestMDIC::ShowQuestion()
{
    CloseActiveObjects();
    m_pQuestion->SetWordWrap(m_pDoc->GetWordWrap(m_nAskedSide));
    // Old callbacks are removed first, otherwise each new question would add another writer and
    // the text would appear more than once.
    m_pQuestion->RemoveCallbacks(true);
    m_pQuestion->m_nShownMark = 0;
    // The window passes itself as a number and writeQuestionCallback turns it back into a pointer,
    // so the callback must not run after the window has gone.
    m_pQuestion->AddCallback(new CMessageCallback(&CQuestMDIC::writeQuestionCallback, quintptr(this)));
    m_pQuestion->m_pUpdateCallback = &CQuestMDIC::questionUpdated;
    m_pQuestion->m_bUpdateCallbackEnabled = true;
    m_bPeeked = false;
    // Reset before the refill, because writeQuestion reads it: each new question starts with its
    // comments hidden if the setting asks for that.
    m_bCommentsShown = false;
    refillQuestion();
    if (S().m_bWaveAutoPlay)
        onPlay(m_nAskedSide == 0 ? ID_QUEST_PLAY_FRONT : ID_QUEST_PLAY_BACK);
    UpdateStatusPane();
    update();
}

// Clearing the pane runs the callback that writes the question again. A notice found while writing
// is shown only afterwards, so no dialog opens from inside the callback.
void CQuestMDIC::refillQuestion()
{
    m_pQuestion->ClearWithCallbacks();
    showPendingNotice();
}

void CQuestMDIC::writeQuestionCallback(quintptr self, CMessageView* pane)
{
    reinterpret_cast<CQuestMDIC*>(self)->writeQuestion(pane);
}

// Called when the document changes. If the top card is still the one on screen, nothing happens
// and the typed text survives; otherwise PrepareResponse empties the response and brings in the
// new question.
void CQuestMDIC::questionUpdated(CFrameWnd* frame, CMessageView* pane, CView*, quintptr, CObject*)
{
    auto* self = dynamic_cast<CQuestMDIC*>(frame);
    if (!self || self->m_bClosing || !self->m_pDoc)
        return;
    if (self->markOf(self->TopCard()) != quint32(pane->m_nShownMark))
        self->PrepareResponse();
}

void CQuestMDIC::writeQuestion(CMessageView* pane)
{
    CAppSettings& s = S();
    VWord* card = TopCard();
    if (!card) {
        // The type is given explicitly because a null pointer alone does not tell the template
        // which card type is meant.
        pane->AppendMessage<VWord>(s.m_strNoMoreQuestions, nullptr, nullptr, 0, nullptr);
        pane->m_nShownMark = 0;
    } else {
        QString prompt = s.m_strQuestion;
        CHARFORMAT promptFormat;
        const CHARFORMAT* pf = nullptr;
        // A deck's own prompt replaces the general one and is shown in bold. The format is
        // declared outside this block because pf still points to it in the AppendMessage call.
        if (CVokDoc* deck = DeckOf(card); deck && !deck->GetPrompt(m_nAskedSide).isEmpty()) {
            prompt = deck->GetPrompt(m_nAskedSide);
            promptFormat = deck->GetCharFormat(m_nAskedSide);
            promptFormat.dwMask |= CFM_BOLD;
            promptFormat.dwEffects |= CFE_BOLD;
            pf = &promptFormat;
        }
        const CHARFORMAT side = m_pDoc->GetCharFormat(m_nAskedSide);
        pane->AppendMessage(prompt, card, &side, m_nAskedSide, pf);
        pane->m_nShownMark = qint32(markOf(card));
        // Comments are removed from the finished pane, so the card's own text keeps them and
        // onHint can bring them back with a refill.
        if (s.m_bNoComments && !m_bCommentsShown)
            ProgramChecker().RemoveCommentsInPane(pane->document());
    }
    // The bar is touched only when the state differs from what it shows, which avoids loading the
    // picture at each refill. During OnCreateClient there is no bar yet.
    if (m_pBar && m_bCommentsShownOnBar != m_bCommentsShown) {
        m_pBar->SetCommentButton(m_bCommentsShown);
        m_bCommentsShownOnBar = m_bCommentsShown;
    }
    // Schedule notices: noted here, shown once the pane has been filled.
    // The due count is taken only when a notice may come: counting sorts the box.
    const int index = m_pDoc->IsDeck() ? -1 : BoxIndex();
    // Decks and boxes with an index below 2 are not counted: index 1 gives due 0 without sorting
    // anything.
    const bool counts = m_nScheduleState >= 0 && s.m_bUseRepeat && index >= 2;
    const int due = counts ? GetDocPool().GetCurrentProject()->GetDueCount(index) : 0;
    switch (NextScheduleNotice(m_nScheduleState, s.m_bUseRepeat, index, due)) {
    case ScheduleNotice::NoCardsDue:
        m_nPendingNotice = 1;
        break;
    case ScheduleNotice::WorkloadCompleted:
        m_nPendingNotice = 2;
        break;
    case ScheduleNotice::None:
        break;
    }
}

// While a card is moving or the window is being created the notice stays noted, and a later call
// shows it.
void CQuestMDIC::showPendingNotice()
{
    if (m_bMoving || m_bCreating || m_nPendingNotice == 0)
        return;
    const int notice = m_nPendingNotice;
    // Cleared before the dialog opens, since a refill during the dialog would otherwise show the
    // same notice again.
    m_nPendingNotice = 0;
    CAppSettings& s = S();
    if (notice == 1) {
        // The dialog works with the opposite of the setting: m_bUseRepeat 1 goes in as false. If
        // it comes back true with OK, the setting becomes 0; without OK it is unchanged.
        bool doNotSchedule = !s.m_bUseRepeat;
        if (GetReviewHost().AskNoCardsDue(doNotSchedule) == IDOK)
            s.m_bUseRepeat = doNotSchedule ? 0 : 1;
        GetReviewHost().RedrawProjectBar();
    } else {
        GetReviewHost().ShowWorkloadCompleted();
    }
}

// Empties the response pane and sets it up for the answer side, then rewrites the question if
// another card has come to the top. It is called after each move, skip and change of mode.
void CQuestMDIC::PrepareResponse()
{
    if (!m_pDoc)
        return;
    m_pQuestion->SetWordWrap(m_pDoc->GetWordWrap(m_nAskedSide));
    const int answer = AnswerSide();
    QTextCharFormat format;
    MergeCharFormat(format, m_pDoc->GetCharFormat(answer));
    m_pResponse->SetWordWrap(m_pDoc->GetWordWrap(answer));
    if (m_pResponse->hasFocus())
        m_pResponse->AttachKeyboard();
    // clear can reset the current character format, so the format of the answer side is set after
    // it.
    m_pResponse->clear();
    m_pResponse->setCurrentCharFormat(format);
    m_pResponse->MarkFormatStale();
    // The backup belongs to the previous answer. Left valid, it would let RestoreResponse put the
    // old text under the new question.
    m_bBackupValid = false;
    SetActiveView(m_pResponse);
    m_pSolution->SetWordWrap(m_pDoc->GetWordWrap(answer));
    m_pSolution->viewport()->update();
    // Refilling stores the new card's mark, so the next call finds both equal and leaves the
    // question alone. With an empty box both are 0 once the closing message has been written.
    if (markOf(TopCard()) != quint32(m_pQuestion->m_nShownMark)) {
        CloseActiveObjects();
        m_pQuestion->ClearWithCallbacks();
        m_bPeeked = false;
        if (S().m_bWaveAutoPlay)
            onPlay(m_nAskedSide == 0 ? ID_QUEST_PLAY_FRONT : ID_QUEST_PLAY_BACK);
    }
    showPendingNotice();
}

// Shown only while every clue card flag is still zero; a single flag that is set suppresses it.
void CQuestMDIC::showStartHint()
{
    bool pending = true;
    for (qint32 flag : GetClueCardFlags())
        if (flag)
            pending = false;
    if (!pending)
        return;
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QTextCharFormat f;
    f.setFontFamilies({font.family()});
    f.setForeground(QColor(225, 225, 0));
    m_pResponse->setCurrentCharFormat(f);
    m_pResponse->setPlainText(LoadString(IDS_START_HINT));
    // The hint stands in the pane like typed text. RestoreResponse removes it once the pane has
    // the focus.
    m_bHintShown = true;
}

// ---- the response backup ---------------------------------------------------------------

void CQuestMDIC::BackupResponse()
{
    // Restoring first takes off the marks of an earlier comparison, so checking the same answer
    // twice does not store marked text.
    RestoreResponse();
    m_responseBackup.SetLength(0);
    m_responseBackup.SeekToBegin();
    CArchive ar(&m_responseBackup, CArchive::store, 4096);
    m_pResponse->Serialize(ar);
    // The archive is closed before the flag is set, so the backup counts as valid only after it
    // has been written in full.
    ar.Close();
    m_bBackupValid = true;
}

// Puts the unmarked response back and keeps the selection. Without a valid backup it only deals
// with the start hint.
void CQuestMDIC::RestoreResponse()
{
    if (m_bBackupValid) {
        QTextCursor c = m_pResponse->textCursor();
        const int anchor = c.anchor();
        const int position = c.position();
        // The flag is dropped before loading, so a backup is used once at most.
        m_bBackupValid = false;
        m_responseBackup.SeekToBegin();
        m_pResponse->clear();
        CCommandRouter::Guard([&] {
            CArchive ar(&m_responseBackup, CArchive::load, 4096);
            m_pResponse->Serialize(ar);
        });
        const int end = m_pResponse->GetTextLength();
        c = m_pResponse->textCursor();
        // Positions are limited to the restored text: an anchor at 12 in a text of length 8
        // becomes 8. The anchor is set first and the position follows with KeepAnchor, which
        // preserves the direction of the selection.
        c.setPosition(qBound(0, anchor, end));
        c.setPosition(qBound(0, position, end), QTextCursor::KeepAnchor);
        m_pResponse->setTextCursor(c);
    }
    if (m_bHintShown && m_pResponse->hasFocus()) {
        m_bHintShown = false;
        PrepareResponse();
    }
}

void CQuestMDIC::AppendFeedback(const QString& text)
{
    m_pSolution->AppendMessage<VWord>(text, nullptr, nullptr, 0, nullptr);
}

// ---- the template ------------------------------------------------------------------------

CMultiDocTemplate* NewReviewTemplate()
{
    return new CMultiDocTemplate(nullptr, [] { return new CQuestMDIC; }, nullptr);
}

// Gives null without a document, when the template makes no review window, or when starting it
// fails. The caller then has no frame to clean up.
CQuestMDIC* OpenReviewWindow(CMultiDocTemplate& reviewTemplate, CKadroDoc* doc, QMdiArea* area)
{
    if (!doc)
        return nullptr;
    auto* frame = dynamic_cast<CQuestMDIC*>(reviewTemplate.CreateNewFrame(doc, area));
    return frame && StartReviewWindow(reviewTemplate, frame, doc) ? frame : nullptr;
}

// Runs the start-up steps in the order they need: the first question needs the panes, and the
// placement is applied once the bar is in the layout. When this returns false the frame has been
// deleted, so the caller must not use it again.
bool StartReviewWindow(CMultiDocTemplate& reviewTemplate, CQuestMDIC* frame, CKadroDoc* doc)
{
    reviewTemplate.InitialUpdateFrame(frame, doc, false);
    if (!frame->OnCreate()) {
        delete frame;
        return false;
    }
    frame->RestorePlacement();
    return true;
}
