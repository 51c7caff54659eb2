/*
 * Runs a window that edits the two sides of one card of a deck. m_nCurrent is the wanted index,
 * m_nShown the one in the panes, and m_bDeckCard tells whether the current card belongs to the
 * deck or is the window's own buffer for a new card. Most actions set m_nCurrent and call
 * ShowCard, which saves edits, adds a filled buffer to the deck and then loads the wanted card.
 * Closing follows the same path of saving before it lets the deck go.
 */
#include "compose/ui/composeframe.h"

#include "cards/docpool.h"
#include "cards/ui/framedocument.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "compose/composeids.h"
#include "compose/composerules.h"
#include "compose/ui/composebar.h"
#include "compose/ui/composehost.h"
#include "compose/ui/composeview.h"
#include "platform/archive.h"
#include "platform/charformatbridge.h"
#include "platform/exceptions.h"
#include "platform/strings.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/ui/windowplacement.h"
#include "platform/waitcursor.h"
#include "richedit/ui/panetext.h"
#include "shell/appsettings.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

CKadroMDIC::CKadroMDIC() : m_pBuffer(std::make_unique<VokVWord>())
{
    m_pCurrentCard = m_pBuffer.get();
    // Losing the activation stores what was typed, by way of RedisplayCard, so that other windows
    // see it. While the window closes this must not happen, hence the test of m_bClosing.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before & Qt::WindowActive;
        const bool is = now & Qt::WindowActive;
        if (is && !was)
            UpdateStatusText();
        else if (was && !is && m_pDoc && !m_bClosing)
            CCommandRouter::Guard([this] { RedisplayCard(); });
    });
}

CKadroMDIC::~CKadroMDIC()
{
    // Cut first, because a state change raised while the base classes are torn down would run the
    // handler on members that no longer exist.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    m_bClosing = true;
    // The panes are child widgets and are destroyed after this body, so they must forget their
    // owner now.
    for (CKadroView* pane : {m_pFront, m_pBack})
        if (pane)
            pane->SetOwner(nullptr);
    LeaveShownDocument(*this, m_pDoc);
    m_pDoc = nullptr;
}

// ---- creation ----------------------------------------------------------------

bool CKadroMDIC::OnCreateClient(CCreateContext& context)
{
    m_pDoc = dynamic_cast<CVokDoc*>(context.m_pCurrentDoc);
    if (!m_pDoc)
        return false;
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pSplitter = new QSplitter(Qt::Horizontal, client);
    m_pSplitter->setChildrenCollapsible(true);
    m_pFront = new CKadroView(m_pSplitter);
    m_pBack = new CKadroView(m_pSplitter);
    m_pFront->SetSide(0);
    m_pBack->SetSide(1);
    m_pFront->setObjectName(QStringLiteral("FrontPane"));
    m_pBack->setObjectName(QStringLiteral("BackPane"));
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 1);
    layout->addWidget(m_pSplitter, 1);
    m_pBar = new CComposeBar(this);
    if (!m_pBar->Create()) {
        delete client;
        delete m_pBar;
        m_pBar = nullptr;
        return false;
    }
    layout->addWidget(m_pBar);
    setWidget(client);
    for (CKadroView* pane : {m_pFront, m_pBack}) {
        pane->SetOwner(this);
        m_pDoc->AddView(pane);
    }
    GetDocPool().AddShown(m_pDoc);
    const CAppSettings& s = GetAppSettings();
    QTextCharFormat f;
    MergeCharFormat(f, s.m_cfStdLeft);
    m_pFront->setCurrentCharFormat(f);
    QTextCharFormat b;
    MergeCharFormat(b, s.m_cfStdRight);
    m_pBack->setCurrentCharFormat(b);
    ShowCard();
    m_pFront->setReadOnly(writeProtected());
    m_pBack->setReadOnly(writeProtected());
    // Runs once control is back in the event loop. If OpenComposeWindow has restored the placement
    // by then, m_bPlacementRestored makes this call do nothing; if the window is gone, the timer
    // does not fire.
    QTimer::singleShot(0, this, [this] { RestorePlacement(); });
    return true;
}

void CKadroMDIC::RestorePlacement()
{
    if (m_bPlacementRestored)
        return;
    m_bPlacementRestored = true;
    QMdiArea* area = mdiArea();
    // The number of other compose windows serves as the index of the stored entry: with one
    // already open, the next window takes entry 1.
    const int n = OtherChildrenOf<CKadroMDIC>(this);
    if (const CChildPlacement* stored = GetAppSettings().GetWindowPlacement(PlacementCompose, n)) {
        m_pPlacement = std::make_unique<CChildPlacement>(*stored);
    } else {
        m_pPlacement = std::make_unique<CChildPlacement>();
        m_pPlacement->wp.rcNormalPosition = RECT::FromQRect(DefaultComposeRect(n));
        m_pPlacement->split[0] = kDefaultComposeSplitter;
    }
    const QSize client = area ? area->viewport()->size() : QSize();
    // A placement that does not fit the area is not applied, but it stays in m_pPlacement, which
    // StorePlacement needs in order to save anything.
    if (PlacementFitsClient(m_pPlacement->wp.rcNormalPosition.ToQRect(), client.width(), client.height())) {
        ApplyWindowPlacement(*this, m_pPlacement->wp);
        // The layout has to settle at the new window size first; otherwise the splitter would
        // share out its old width.
        if (QLayout* l = widget()->layout())
            l->activate();
        SetSplitterWidth(m_pPlacement->split[0]);
    }
    show();
    if (m_pBar)
        m_pBar->UpdateButtons();
    if (area)
        area->setActiveSubWindow(this);
}

void CKadroMDIC::StorePlacement()
{
    // Without a restored placement there is no record to fill, so a window closed that early
    // stores nothing.
    if (!m_pPlacement)
        return;
    m_pPlacement->wp = ReadWindowPlacement(*this);
    m_pPlacement->split[0] = SplitterWidth();
    // Stored under the index of the last open compose window: that entry takes
    // this window's place, or a new one is appended.
    GetAppSettings().StoreWindowPlacement(PlacementCompose, OtherChildrenOf<CKadroMDIC>(this),
                                          [this](CChildPlacement& rec) { rec = *m_pPlacement; });
}

int CKadroMDIC::SplitterWidth() const
{
    return m_pSplitter ? m_pSplitter->sizes().value(0) : 0;
}

void CKadroMDIC::SetSplitterWidth(int width)
{
    if (m_pSplitter)
        SetFirstPaneSize(*m_pSplitter, width);
}

void CKadroMDIC::SaveLayout(CArchive& ar)
{
    const QByteArray wp = ReadWindowPlacement(*this).ToBytes();
    ar.Write(wp.constData(), quint32(wp.size()));
    // Two numbers follow the placement, the splitter width and a 0. LoadLayout reads both, so they
    // must change together or whatever follows in the archive is misread.
    ar << qint32(SplitterWidth()) << qint32(0);
}

void CKadroMDIC::LoadLayout(CArchive& ar)
{
    QByteArray bytes(WINDOWPLACEMENT::kSize, '\0');
    // A short read throws before anything is applied, so a truncated archive does not move the
    // window.
    if (ar.Read(bytes.data(), quint32(bytes.size())) != quint32(bytes.size()))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    qint32 width = 0, minimum = 0;
    ar >> width >> minimum;
    // Both numbers are already read at this point, so an unusable placement is skipped without
    // losing the place in the archive, and the splitter width still applies.
    if (const auto wp = WINDOWPLACEMENT::FromBytes(bytes))
        ApplyWindowPlacement(*this, *wp);
    if (QLayout* l = widget()->layout())
        l->activate();
    SetSplitterWidth(width);
}

void CKadroMDIC::StoreLayout(LayoutEntry& entry)
{
    entry.kind = LayoutCompose;
    entry.placement = ReadWindowPlacement(*this);
    entry.sizes[0] = SplitterWidth();
    entry.sizes[1] = 0;
}

void CKadroMDIC::ApplyLayout(const LayoutEntry& entry)
{
    ApplyWindowPlacement(*this, entry.placement);
    if (QLayout* l = widget()->layout())
        l->activate();
    SetSplitterWidth(entry.sizes[0]);
}

void CKadroMDIC::closeEvent(QCloseEvent* event)
{
    // When the document itself closes the window, or the deck is already gone, the saving and
    // asking below are skipped.
    if (m_bClosingByDocument || !m_pDoc) {
        CMDIChildWnd::closeEvent(event);
        return;
    }
    CVokDoc* doc = m_pDoc;
    CCommandRouter::Guard([&] {
        StorePlacement();
        CloseInPlaceItems();
        // Edits go into the deck before CanCloseFrame is asked, so that its decision covers them.
        if (SaveCardEdits())
            doc->SetDirty(true);
        // A typed card that is not in the deck yet is appended now, since the buffer goes away
        // with the window.
        if (!m_bDeckCard) {
            refreshBufferTexts();
            if (bufferHoldsSomething())
                onAppend();
        }
    });
    // Starts as false, so the window stays open if the question below does not run to its end.
    bool allowed = false;
    CCommandRouter::Guard([&] { allowed = doc->CanCloseFrame(this); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // The order matters: the flag stops the activation handler from showing cards again, the
    // window leaves the deck while the pointer is still set, and the deck is released last,
    // through the local copy.
    m_bClosing = true;
    LeaveShownDocument(*this, doc);
    m_pDoc = nullptr;
    m_bClosingByDocument = true;
    QMdiSubWindow::closeEvent(event);
    CCommandRouter::Guard([&] { GetDocPool().ReleaseDocument(doc); });
}

// ---- showing cards --------------------------------------------------------------

bool CKadroMDIC::writeProtected() const
{
    return m_pDoc && m_pDoc->IsWriteProtected();
}

void CKadroMDIC::clearPanes()
{
    for (CKadroView* pane : {m_pFront, m_pBack}) {
        pane->DeleteContents();
        // Without this SaveCardEdits would take the emptied pane for an edit and overwrite the
        // card with nothing.
        pane->document()->setModified(false);
    }
}

// Fills one pane; a null card leaves it empty, with just the deck's character format for that side
// set for typing.
void CKadroMDIC::loadSide(int side, VWord* card)
{
    CKadroView* pane = GetPane(side);
    const CHARFORMAT cf = m_pDoc->GetCharFormat(side);
    QTextCharFormat format;
    MergeCharFormat(format, cf);
    pane->DeleteContents();
    pane->setCurrentCharFormat(format);
    if (card) {
        CRtfMemFile& rtf = card->GetRtf(side);
        // The formatted text wins; the plain text is used only when the card has none. The file is
        // rewound before and after, so the next reader starts at its beginning.
        if (rtf.GetLength() != 0) {
            rtf.SeekToBegin();
            CArchive ar(&rtf, CArchive::load, 4096);
            pane->Serialize(ar);
            ar.Close();
            rtf.SeekToBegin();
        } else {
            SetPaneText(*pane, card->GetText(side));
        }
    }
    // Loading counts as a change to the pane's document. Clearing the mark leaves only the user's
    // later edits for SaveCardEdits to find.
    pane->document()->setModified(false);
    pane->MarkFormatStale();
}

// Writes the modified panes into the current card, which may be the buffer, and returns whether a
// side was stored. Unmodified sides keep their data untouched.
bool CKadroMDIC::SaveCardEdits()
{
    if (!m_pCurrentCard || !m_pFront)
        return false;
    CWaitCursor wait;
    CloseInPlaceItems();
    bool stored = false;
    for (int side = 0; side < 2; ++side) {
        CKadroView* pane = GetPane(side);
        if (!pane->document()->isModified())
            continue;
        CRtfMemFile& rtf = m_pCurrentCard->GetRtf(side);
        // Emptied first, or the tail of a longer old text would remain: 300 new bytes over 500 old
        // ones would leave 200 behind.
        rtf.SetLength(0);
        rtf.SeekToBegin();
        {
            CArchive ar(&rtf, CArchive::store, 4096);
            pane->Serialize(ar);
            // The archive is closed before the rewind, so that what it still buffers reaches the
            // memory file at the right position.
            ar.Close();
        }
        rtf.SeekToBegin();
        pane->document()->setModified(false);
        m_pCurrentCard->GetText(side) = GetPaneText(*pane);
        stored = true;
    }
    return stored;
}

void CKadroMDIC::refreshBufferTexts()
{
    for (int side = 0; side < 2; ++side)
        m_pBuffer->GetText(side) = GetPaneText(*GetPane(side));
}

bool CKadroMDIC::bufferHoldsSomething() const
{
    // A sound path alone is enough, so a card without text can still be added. The texts are only
    // as fresh as the last refreshBufferTexts, which callers run first.
    for (int side = 0; side < 2; ++side)
        if (!m_pBuffer->GetText(side).isEmpty() || !m_pBuffer->GetSoundPath(side).isEmpty())
            return true;
    return false;
}

void CKadroMDIC::ShowCard()
{
    if (!m_pDoc || !m_pFront || m_bShowing)
        return;
    // Comes before the shortcut below, so the front pane becomes the active view even when the
    // card is already shown.
    SetActiveView(m_pFront);
    if (m_nShown == m_nCurrent)
        return;
    // Adding the buffer to the deck updates the deck's views, which come back here.
    m_bShowing = true;
    // Clears the flag on each way out, including the early return and an exception; a flag left
    // set would block all later calls.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_bShowing};
    const bool changed = SaveCardEdits();
    if (!m_bDeckCard) {
        refreshBufferTexts();
        // SaveCardEdits has already stored the panes in the buffer, so the new card goes into the
        // deck complete with its formatting.
        if (bufferHoldsSomething() && !CommitNewCard()) {
            // Refused: the typed card stays in the panes as the buffer.
            m_nCurrent = m_nShown = int(m_pDoc->GetCardList()->GetCount());
            UpdateStatusText();
            return;
        }
    }
    const int n = int(m_pDoc->GetCardList()->GetCount());
    // The count is taken after the commit, which may have added a card, so the index is limited to
    // the deck as it is now.
    m_nCurrent = ClampCardIndex(m_nCurrent, n);
    m_nShown = m_nCurrent;
    VWord* card = m_nCurrent < n ? m_pDoc->GetCard(m_nCurrent) : nullptr;
    if (card) {
        loadSide(0, card);
        loadSide(1, card);
        m_pCurrentCard = card;
        m_bDeckCard = 1;
    } else {
        loadSide(0, nullptr);
        loadSide(1, nullptr);
        m_pCurrentCard = m_pBuffer.get();
        m_bDeckCard = 0;
    }
    // The other views hear of the edits only after the new card is in place. m_bShowing is still
    // set, so an update that comes back to this window returns at once.
    if (changed) {
        m_pDoc->UpdateAllViews(nullptr, HINT_CARDCHANGED);
        m_pDoc->SetDirty(true);
        m_pDoc->UpdateBoxViews(HINT_CARDCHANGED, nullptr);
    }
    UpdateStatusText();
}

void CKadroMDIC::RedisplayCard()
{
    // Any value other than m_nCurrent would do; it only has to defeat the shortcut in ShowCard.
    m_nShown = m_nCurrent - 1;
    ShowCard();
}

void CKadroMDIC::GoToCard(int index)
{
    m_nCurrent = index;
    ShowCard();
}

void CKadroMDIC::OnCardRemoved(VWord* card)
{
    // Matters only for the card in the panes. The window drops its pointer and falls back to the
    // buffer, so no later save can reach the removed card.
    if (!card || card != m_pCurrentCard)
        return;
    clearPanes();
    m_pCurrentCard = m_pBuffer.get();
    m_bDeckCard = 0;
}

void CKadroMDIC::OnSidesSwapped()
{
    // The panes still show the sides as they were before the swap. Treating them as unmodified
    // keeps RedisplayCard from writing them back over the swapped card.
    for (CKadroView* pane : {m_pFront, m_pBack})
        pane->document()->setModified(false);
    RedisplayCard();
}

bool CKadroMDIC::CommitNewCard()
{
    // The buffer stays owned by the window until the deck has accepted it, so a refusal loses
    // nothing.
    VokVWord* card = m_pBuffer.get();
    card->m_id = VokVWordId::NewId();
    bool added = false;
    CCommandRouter::Guard([&] {
        m_pDoc->AddCard(card, -1);
        added = true;
    });
    if (!added) {
        // The refused card gives its id back and receives a fresh one at the next attempt.
        card->m_id = VokVWordId();
        return false;
    }
    // The deck owns the old buffer now.
    (void)m_pBuffer.release();
    // A new empty buffer follows at once, so m_pBuffer is not left null and the same card cannot
    // be added twice.
    m_pBuffer = std::make_unique<VokVWord>();
    m_pCurrentCard = m_pBuffer.get();
    m_bDeckCard = 0;
    showInList();
    return true;
}

void CKadroMDIC::InsertCardAt(int index)
{
    auto card = std::make_unique<VokVWord>();
    card->m_id = VokVWordId::NewId();
    bool added = false;
    CCommandRouter::Guard([&] {
        m_pDoc->AddCard(card.get(), index);
        added = true;
    });
    if (!added)
        return; // refused: the card is freed
    (void)card.release();
    m_nCurrent = index;
    m_nShown = -1;
    // Set before ShowCard, which would otherwise take the panes' old contents for a typed card and
    // add them to the deck. onInsert has already saved the edits.
    m_bDeckCard = 1;
    ShowCard();
    SetActiveView(m_pFront);
}

void CKadroMDIC::UpdateStatusText()
{
    if (!m_pDoc)
        return;
    // Indices start at 0, the display at 1: index 4 of 20 cards gives 5 and 20, and a new card
    // after the last gives 21 and 20.
    m_strStatus = FormatString(IDS_CARD_OF, {QString::number(m_nCurrent + 1),
                                             QString::number(m_pDoc->GetCardList()->GetCount())});
    CComposeHost& host = GetComposeHost();
    if (host.HasStatusBar())
        host.SetStatusPaneText(1, m_strStatus);
}

int CKadroMDIC::ActiveSide() const
{
    // The pane with the focus first: showing a card makes the front pane the
    // active view without moving the focus.
    for (int side = 0; side < 2; ++side)
        if (GetPane(side) && GetPane(side)->hasFocus())
            return side;
    CView* active = GetActiveView();
    if (active && active == static_cast<CView*>(m_pFront))
        return 0;
    if (active && active == static_cast<CView*>(m_pBack))
        return 1;
    // Neither pane is active; callers must test for -1 before using the result as a side.
    return -1;
}

void CKadroMDIC::focusFront()
{
    if (m_pFront) {
        SetActiveView(m_pFront);
        m_pFront->setFocus();
    }
}

void CKadroMDIC::focusActive()
{
    const int side = ActiveSide();
    if (side < 0) {
        focusFront();
        return;
    }
    GetPane(side)->setFocus();
}

void CKadroMDIC::showInList()
{
    if (m_pDoc)
        m_pDoc->ShowCardInList(m_nCurrent);
}

// ---- the template ------------------------------------------------------------------

CMultiDocTemplate* NewComposeTemplate()
{
    return new CMultiDocTemplate([] { return new CVokDoc; }, [] { return new CKadroMDIC; }, nullptr);
}

CKadroMDIC* OpenComposeWindow(CMultiDocTemplate& composeTemplate, CVokDoc* deck, QMdiArea* area)
{
    if (!deck)
        return nullptr;
    auto* frame = dynamic_cast<CKadroMDIC*>(composeTemplate.CreateNewFrame(deck, area));
    if (!frame)
        return nullptr;
    // Passing false leaves showing the window to RestorePlacement, which first puts it in its
    // place.
    composeTemplate.InitialUpdateFrame(frame, deck, false);
    frame->RestorePlacement();
    return frame;
}

CKadroMDIC* FindComposeWindow(CVokDoc* deck, QMdiArea* area)
{
    if (!area || !deck)
        return nullptr;
    // The area may hold other kinds of windows, which the cast filters out; the first compose
    // window on this deck is returned.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* w = dynamic_cast<CKadroMDIC*>(sub); w && w->GetDocument() == deck)
            return w;
    return nullptr;
}
