/*
 * Implements the behaviour that decks and boxes share as card documents: changing the card list,
 * shuffling, sorting, counting, and keeping title and registration up to date. Menu commands
 * arrive in OnCmdMsg, whose handlers ask the window services for choices and then call the methods
 * that do the work. Those methods reach the cards through GetCardList, which a derived class
 * supplies. After changing the list they drop its index, set the modified flag and send the views
 * a hint. The sorts hand their parameters to plain compare functions through g_sort, which is
 * filled before a sort and reset after it.
 */
#include "cards/kadrodoc.h"

#include "cards/cardids.h"
#include "cards/boxlinks.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"
#include "keyboard/keystorage.h"
#include "platform/waitcursor.h"
#include "platform/doctemplate.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/windowservices.h"
#include "platform/strings.h"
#include "platform/view.h"
#include "review/checker.h"
#include "review/statistics.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"

#include <QGuiApplication>
#include <QList>
#include <cerrno>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CKadroDoc, CMultiRichEditDoc)

int CKadroDoc::s_nSortSide = 0;
bool CKadroDoc::s_bSortDescending = false;

namespace {

int defaultRandom() { return std::rand() & 0x7FFF; }
CardRandomSource g_random = &defaultRandom;

// The compare functions of the sorts get their parameters from here while a
// sort runs.
struct SortContext {
    int side = 0;
    bool descending = false;
    const CChecker* checker = nullptr;
};
// There is one context for the program, so a sort started before another has ended would replace
// the parameters the first one still reads.
SortContext g_sort;

// Works on a copy of the card's text. Blanks are skipped after the comments are removed, so blanks
// left behind by a leading comment do not count either: "  Haus" becomes "haus".
QString sortKey(VWord* card)
{
    QString text = card->GetText(g_sort.side);
    if (g_sort.checker)
        g_sort.checker->RemoveComments(text);
    text = text.toLower();
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

// A result of 1 means that a belongs after b. Equal keys give -1 in both directions, and 0 is
// never returned. With "apfel" and "birne" c is negative, so ascending gives -1 and descending
// gives 1.
int compareAlpha(CObject* a, CObject* b)
{
    const QString ka = sortKey(static_cast<VWord*>(a));
    const QString kb = sortKey(static_cast<VWord*>(b));
    const int c = ka.compare(kb); // code-unit order
    if (g_sort.descending)
        return c < 0 ? 1 : -1;
    return c > 0 ? 1 : -1;
}

int compareReviews(CObject* a, CObject* b)
{
    const int ra = static_cast<VWord*>(a)->GetReviewCount();
    const int rb = static_cast<VWord*>(b)->GetReviewCount();
    if (g_sort.descending)
        return ra < rb ? 1 : -1;
    return ra > rb ? 1 : -1;
}

int compareMastery(CObject* a, CObject* b)
{
    const int ma = static_cast<VWord*>(a)->GetCurrentBox();
    const int mb = static_cast<VWord*>(b)->GetCurrentBox();
    if (g_sort.descending)
        return ma < mb ? 1 : -1;
    return ma > mb ? 1 : -1;
}

} // namespace

void SetCardRandomSource(CardRandomSource source) { g_random = source ? source : &defaultRandom; }
// The mask is applied here too, so that a replaced source cannot leave the range Shuffle counts
// on; a source returning 32,768 would yield 0.
int CardRandom() { return g_random() & 0x7FFF; }

CKadroDoc::CKadroDoc() = default;

// The derived deck or box part is already destroyed when this runs, so the host may use the
// pointer to find its entries but not to call deck or box methods.
CKadroDoc::~CKadroDoc()
{
    m_strBaseTitle.clear();
    if (CDeckHost* host = GetDeckHost())
        host->RemoveLoadedDocument(this);
}

void CKadroDoc::AddCard(VWord* card, int index)
{
    CVWordList* list = GetCardList();
    // Both tests come before any change: with 31,999 cards one more fits, with 32,000 the
    // exception leaves the method and the card still belongs to the caller.
    if (index > kMaxCards - 1 || list->GetCount() > kMaxCards - 1) {
        AfxMessageBox(IDS_CARD_LIMIT, MB_OK | MB_ICONEXCLAMATION);
        AfxThrowUserException();
    }
    POSITION at = index != -1 ? list->GetNodeAt(index) : nullptr;
    if (at)
        list->InsertBefore(at, card);
    else
        list->AddTail(card);
    // The index goes first, so no view told of the change reads a stale card.
    InvalidateIndex();
    UpdateAllViews(nullptr, HINT_CARDS);
    SetDirty(true);
    OnCardsChanged();
}

VWord* CKadroDoc::RemoveCard(int index, bool deleteCard)
{
    CVWordList* list = GetCardList();
    // Only -1 stands for the last card; other negative indexes find nothing. The steps below run
    // even then, so the document is marked modified and the views are told although no card was
    // taken out.
    POSITION pos = index == -1 ? list->GetTailPosition() : (index >= 0 ? list->GetNodeAt(index) : nullptr);
    VWord* card = pos ? static_cast<VWord*>(CObList::GetAt(pos)) : nullptr;
    if (pos)
        list->RemoveAt(pos);
    InvalidateIndex();
    SetDirty(true);
    // The views receive the pointer of the removed card, so the card may be deleted only after
    // this call.
    UpdateAllViews(nullptr, HINT_CLAMP_INDEX, card);
    if (card && deleteCard) {
        delete card;
        card = nullptr;
    }
    OnCardsChanged();
    return card;
}

void CKadroDoc::RemoveAllCards(bool deleteCards)
{
    CVWordList* list = GetCardList();
    ClearObList(*list, deleteCards);
    InvalidateIndex();
    UpdateAllViews(nullptr, HINT_CLAMP_INDEX);
    SetDirty(true);
    OnCardsChanged();
}

VWord* CKadroDoc::GetCard(int index)
{
    if (index < 0)
        return nullptr;
    return static_cast<VWord*>(CObList::GetAt(GetCardList()->GetNodeAt(index)));
}

void CKadroDoc::SetDirty(bool dirty) { SetModifiedFlag(dirty); }

void CKadroDoc::InvalidateIndex() { GetCardList()->InvalidateIndex(); }

void CKadroDoc::UpdateWriteProtection()
{
    // Counts as writable until opening for reading and writing fails for one of the reasons below.
    // A document without a path, a missing file or a directory is therefore not protected.
    m_bWriteProtected = false;
    const QString& path = GetPathName();
    if (!path.isEmpty()) {
        CDiskFile file;
        CFileException error;
        if (file.Open(path, CFile::modeReadWrite, &error)) {
            file.Close();
        } else if (error.m_lOsError != EISDIR) {
            // Access denied (a read-only file or file system) or a file in use.
            m_bWriteProtected = error.m_cause == CFileException::accessDenied ||
                                error.m_cause == CFileException::sharingViolation || error.m_lOsError == ETXTBSY;
        }
    }
    if (m_strBaseTitle.isEmpty())
        m_strBaseTitle = GetTitle();
    // The title is built from the base title, so repeated tests do not pile up the suffix, and it
    // disappears once the file can be written again.
    QString title = m_strBaseTitle;
    if (m_bWriteProtected)
        title += LoadString(IDS_WRITE_PROTECTED);
    SetTitle(title);
}

void CKadroDoc::SetPathName(const QString& path, bool addToRecent)
{
    CMultiRichEditDoc::SetPathName(path, addToRecent);
    m_strBaseTitle = GetTitle();
}

void CKadroDoc::SetTitle(const QString& title)
{
    CMultiRichEditDoc::SetTitle(title);
    UpdateAllViews(nullptr, HINT_TITLE);
}

bool CKadroDoc::OnNewDocument()
{
    const bool ok = CMultiRichEditDoc::OnNewDocument();
    if (ok)
        if (CDeckHost* host = GetDeckHost())
            host->AddLoadedDocument(this);
    return ok;
}

bool CKadroDoc::OnOpenDocument(const QString& path)
{
    // Path and registration come before the reading, so a search of the pool by this path can find
    // the document while its file is still being read. A failed reading does not undo the
    // registration here.
    SetPathName(path, true);
    if (CDeckHost* host = GetDeckHost())
        host->AddLoadedDocument(this);
    return CMultiRichEditDoc::OnOpenDocument(path);
}

bool CKadroDoc::SaveModified()
{
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
    return CMultiRichEditDoc::SaveModified();
}

void CKadroDoc::Shuffle()
{
    CWaitCursor wait;
    CVWordList* list = GetCardList();
    QList<CObject*> pending;
    pending.reserve(list->GetCount());
    for (POSITION pos = list->GetHeadPosition(); pos;)
        pending.append(CObList::GetNext(pos));
    list->RemoveAll();
    while (!pending.isEmpty()) {
        const qsizetype n = pending.size();
        // Pick a place from 0 to 32,767 scaled to the cards left; a place past
        // the end draws again. Above 32,766 cards the scale would be 0: there
        // two draws make one number of 30 bits.
        const quint16 d = quint16(32766 / n);
        qsizetype i;
        if (d == 0)
            i = qsizetype(((quint32(CardRandom()) << 15) | quint32(CardRandom())) % quint32(n));
        else
            i = CardRandom() / d;
        // With 3 cards left d is 10,922: a draw of 25,000 gives place 2, while 32,766 and 32,767
        // give 3 and are drawn again. The loop ends only if the random source sooner or later
        // gives a usable place.
        if (i < n)
            list->AddTail(pending.takeAt(i));
    }
    if (GetAppSettings().m_bUseRepeat)
        SortDueFirst();
    SetDirty(true);
    InvalidateIndex();
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
}

void CKadroDoc::sortCards(int (*compare)(CObject*, CObject*))
{
    CVWordList* list = GetCardList();
    if (!list->IsEmpty()) {
        const ListSortCallbacks callbacks{&ListNodeMiddle, &ListNodeNext, &ListNodePrevious,
                                          &ListNodeSet,    &ListNodeGet,  compare};
        QuickSortList(callbacks, list->GetHeadPosition(), list->GetTailPosition());
    }
    InvalidateIndex();
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
    SetDirty(true);
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
}

void CKadroDoc::SortAlphabetically(int side, bool descending)
{
    // Used only when the window services have no checker. It is declared at this level because
    // g_sort keeps its address until the sort is over.
    CChecker fromSettings;
    const CChecker* checker = GetWindowServices().Checker();
    if (!checker) {
        fromSettings.LoadSettings();
        checker = &fromSettings;
    }
    g_sort = SortContext{side, descending, checker};
    sortCards(&compareAlpha);
    // Drops the checker pointer before fromSettings goes out of scope.
    g_sort = SortContext{};
}

void CKadroDoc::SortByReviews(int direction)
{
    g_sort = SortContext{0, direction == 1, nullptr};
    sortCards(&compareReviews);
    g_sort = SortContext{};
}

void CKadroDoc::SortByMastery(int direction)
{
    g_sort = SortContext{0, direction == 1, nullptr};
    sortCards(&compareMastery);
    g_sort = SortContext{};
}

CardClassCounts CKadroDoc::CountReviews()
{
    CWaitCursor wait;
    CardClassCounts c;
    CVWordList* list = GetCardList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        ++c.counts[ReviewGroup(static_cast<VWord*>(CObList::GetNext(pos))->GetReviewCount())];
    }
    c.total = int(list->GetCount());
    c.caption = LoadString(35337) + GetTitle();
    return c;
}

CardClassCounts CKadroDoc::CountMastery()
{
    CardClassCounts c;
    CVWordList* list = GetCardList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        ++c.counts[MasteryGroup(static_cast<VWord*>(CObList::GetNext(pos))->GetCurrentBox())];
    }
    c.total = int(list->GetCount());
    c.heading = LoadString(35221);
    c.caption = LoadString(35345) + GetTitle();
    return c;
}

void CKadroDoc::AskResetStatistics()
{
    if (AfxMessageBox(IDS_RESET_STATISTICS, MB_YESNO | MB_ICONQUESTION, {GetTitle()}) != IDYES)
        return;
    CWaitCursor wait;
    ResetStatistics();
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
}

// A project without boxes counts as not open, as does a missing host; the review commands are
// disabled in both cases.
bool CKadroDoc::isProjectOpen()
{
    CDeckHost* host = GetDeckHost();
    return host && host->ProjectBoxCount() > 0;
}

// --- Commands ---------------------------------------------------------------

bool CKadroDoc::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // Built at the first call and then shared by all card documents. Two ids run OnReview and
    // differ only in when they are enabled: one for boxes, the other for decks. Ids not handled
    // here go to the base class.
    static const CommandMap<CKadroDoc> map = CommandMap<CKadroDoc>()
                                                 .On(ID_LIST_FOR_DOCUMENT, &CKadroDoc::OnShowList)
                                                 .On(ID_REVIEW_IN_BOX, &CKadroDoc::OnReview, &CKadroDoc::OnUpdateReviewInBox)
                                                 .On(ID_FILTER_DECK, &CKadroDoc::OnReview, &CKadroDoc::OnUpdateFilterDeck)
                                                 .On(ID_EXPORT, &CKadroDoc::OnExport)
                                                 .On(ID_SHUFFLE, &CKadroDoc::OnShuffle)
                                                 .On(ID_SORT_ALPHA, &CKadroDoc::OnSortAlpha)
                                                 .On(ID_SORT_REVIEWS, &CKadroDoc::OnSortReviews)
                                                 .On(ID_SORT_MASTERY, &CKadroDoc::OnSortMastery, &CKadroDoc::OnUpdateSortMastery)
                                                 .On(ID_STATS_REVIEWS, &CKadroDoc::OnStatsReviews)
                                                 .On(ID_STATS_MASTERY, &CKadroDoc::OnStatsMastery)
                                                 .On(ID_RESET_STATISTICS, &CKadroDoc::OnResetStatistics)
                                                 .On(ID_SLIDESHOW, &CKadroDoc::OnSlideshow)
                                                 .On(ID_FILE_SAVE, &CKadroDoc::OnFileSave);
    return map.Dispatch(*this, id, ui) || CMultiRichEditDoc::OnCmdMsg(id, ui);
}

void CKadroDoc::OnShowList()
{
    ShowClueCard(IDS_CLUE_LIST_WINDOW);
    GetWindowServices().ShowList(this);
}

void CKadroDoc::OnReview()
{
    CWindowServices& windows = GetWindowServices();
    // A review of this document that is open already only comes to the front.
    if (windows.ActivateReview(this))
        return;
    PrepareReview();
    windows.StartReview(this);
}

void CKadroDoc::PrepareReview()
{
    const CAppSettings& settings = GetAppSettings();
    if (IsDeck()) {
        ShowClueCard(IDS_CLUE_FILTER_DECK);
        return;
    }
    // Shuffling comes first, because it would undo the order of a due-first sort.
    if (settings.m_bAutoShuffle)
        Shuffle();
    // From box 2 on the schedule asks for the due cards first.
    auto* box = dynamic_cast<CLinkingBox*>(this);
    CDeckHost* host = GetDeckHost();
    // This sort is needed beside the one in Shuffle, since automatic shuffling may be off. A
    // document that is no linking box, or a missing host, skips it.
    if (settings.m_bUseRepeat && box && host && host->IndexOfBox(box) >= 2)
        SortDueFirst();
}

void CKadroDoc::OnUpdateReviewInBox(CCmdUI* ui) { ui->Enable(isProjectOpen() && !IsDeck()); }
void CKadroDoc::OnUpdateFilterDeck(CCmdUI* ui) { ui->Enable(isProjectOpen() && IsDeck()); }

void CKadroDoc::OnExport()
{
    GetWindowServices().ExportCards(this);
}

void CKadroDoc::OnShuffle() { Shuffle(); }

void CKadroDoc::OnSortAlpha()
{
    // The dialog works on copies, so cancelling leaves the remembered choice alone. An accepted
    // choice serves every card document, because the statics belong to the class.
    int side = s_nSortSide;
    bool descending = s_bSortDescending;
    if (!GetWindowServices().AskSortAlpha(this, side, descending))
        return;
    s_nSortSide = side;
    s_bSortDescending = descending;
    SortAlphabetically(side, descending);
    if (!IsDeck())
        GetWindowServices().ShowScheduleReminder();
}

void CKadroDoc::OnSortReviews()
{
    int direction = 0;
    if (!GetWindowServices().AskSortReviews(this, direction))
        return;
    SortByReviews(direction);
    if (!IsDeck())
        GetWindowServices().ShowScheduleReminder();
}

void CKadroDoc::OnSortMastery()
{
    int direction = 0;
    if (!GetWindowServices().AskSortMastery(this, direction))
        return;
    // No reminder follows, since this command is enabled for decks only and the other sorts remind
    // only for boxes.
    SortByMastery(direction);
}

void CKadroDoc::OnUpdateSortMastery(CCmdUI* ui) { ui->Enable(IsDeck()); }

void CKadroDoc::OnStatsReviews()
{
    const CardClassCounts counts = CountReviews();
    GetWindowServices().ShowReviewCounts(this, counts);
}

void CKadroDoc::OnStatsMastery()
{
    const CardClassCounts counts = CountMastery();
    GetWindowServices().ShowMastery(this, counts);
}

void CKadroDoc::OnResetStatistics() { AskResetStatistics(); }

void CKadroDoc::OnSlideshow()
{
    GetWindowServices().StartSlideshow(this);
}

void CKadroDoc::OnFileSave()
{
    // The file may have become protected or writable since the last test, so flag and title are
    // brought up to date before saving.
    UpdateWriteProtection();
    DoFileSave();
}
