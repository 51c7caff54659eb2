/*
 * Keeps a box as a list of entries, each linking a card in a deck, reads and writes the box file,
 * and works out how many entries are due. Loading runs from OnOpenDocument through ReadBox to
 * SerializeEntry and SerializeInBox, which open the decks through the document pool; saving takes
 * the same path with WriteBox. Decks and boxes refer to each other, so closing a box goes through
 * a release decision that shares the pool's visited list. The due count is cached and relies on
 * SortDueFirst having put due entries in front; changes to the list must drop it.
 */
#include "cards/boxdoc.h"

#include "cards/cardids.h"
#include "cards/box.h"
#include "cards/clippacket.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/waitcursor.h"
#include "platform/frame.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/safesave.h"
#include "platform/strings.h"
#include "platform/windowservices.h"
#include "review/statistics.h"
#include "shell/appsettings.h"
#include "shell/fonts.h"
#include "shell/cluecards.h"
#include "shell/loaderrors.h"

#include <QFont>
#include <QGuiApplication>

#include <memory>

IMPLEMENT_SERIAL(CBoxDoc, CKadroDoc, 0)

namespace {

constexpr qint32 kDay = 86400;
constexpr qint32 kHalfDay = 43200;

// Asks the deck's own list of linking boxes, not the entries. The list holds non-const pointers,
// so the const_cast serves the lookup only.
bool LinksBox(CVokDoc* deck, const CBoxDoc* box)
{
    return deck->GetLinkingBoxes().contains(const_cast<CBoxDoc*>(box));
}

} // namespace

// Intervals of a day or more are shortened by half a day: 86400 becomes 43200, so a card stamped
// at 20:00 is due just after 08:00 the next morning. Shorter intervals stay as they are, for
// example 3600.
qint64 AdjustedInterval(qint32 interval)
{
    return interval / kDay >= 1 ? qint64(interval) - kHalfDay : qint64(interval);
}

// The comparison is strict: with an interval of 600 an entry is not yet due after exactly 600
// seconds, but is after 601.
bool IsEntryDue(CTime reference, CTime stamp, qint32 interval)
{
    return reference - stamp > AdjustedInterval(interval);
}

// ---------------------------------------------------------------------------
// The entry record of a box file

void BoxVWord::SerializeInBox(CVersionArchive& ar, CBoxDoc* box)
{
    CDocPool& pool = GetDocPool();
    if (ar.IsStoring()) {
        CVokDoc* deck = m_pDeck;
        const QString path = deck->GetPathName();
        // Each deck path is written in full once per file and by number after that. Entries of
        // decks A, B, A are written as 1 "A", 1 "B", 0 0.
        const auto known = box->m_deckIndex.constFind(path);
        if (known != box->m_deckIndex.constEnd()) {
            ar << quint16(0) << qint32(*known);
        } else {
            // The size is taken before the insertion, so the first path gets 0. Reading numbers
            // the paths the same way by appending them to m_deckTable.
            box->m_deckIndex.insert(path, int(box->m_deckIndex.size()));
            ar << quint16(1) << path;
        }
        // The file names a card by its id, so a card without one gets it now. The deck must be
        // marked modified before the check below, or the new id would not reach the deck's file
        // and the next load could not find the card.
        if (m_pCard->m_id.IsEmpty()) {
            m_pCard->m_id = VokVWordId::NewId();
            deck->SetModifiedFlag(true);
        }
        m_pCard->m_id.Serialize(ar);
        ar << m_stamp;
        // A deck that another entry of this file failed to save tries again.
        if (deck->IsModified())
            SaveDocumentToOwnPath(deck);
        return;
    }

    const int version = ar.m_nVersion;
    CVokDoc* deck = nullptr;
    // Three forms of deck reference exist: a relative name before version 16, and from then on
    // either a full path (kind not 0) or the number of a path already read.
    if (version < 16) {
        QString name;
        ar >> name;
        deck = static_cast<CVokDoc*>(pool.OpenRelativeDocument(name, RUNTIME_CLASS(CVokDoc), true));
    } else {
        quint16 kind;
        ar >> kind;
        if (kind != 0) {
            QString path;
            ar >> path;
            // Both lists grow together, so one index finds the path and the document of a deck.
            box->m_deckTable.append(path);
            box->m_deckDocs.append(nullptr);
            deck = static_cast<CVokDoc*>(pool.OpenDocument(path, box->GetPathName(), box->m_strSavedBoxPath,
                                                             RUNTIME_CLASS(CVokDoc), true));
            box->m_deckDocs.last() = deck;
        } else {
            qint32 index;
            ar >> index;
            // The rest of the record is still read before the throw, so that the archive stands at
            // the start of the next entry. Id and stamp are both present here, because this branch
            // needs version 16 or later.
            if (index < 0 || index >= box->m_deckTable.size()) {
                VokVWordId skipped;
                skipped.Serialize(ar);
                CTime stamp;
                ar >> stamp;
                AfxThrowUserException();
            }
            // The deck of an earlier entry of this file: the pool gave it then.
            deck = box->m_deckDocs[index];
        }
    }

    // Linking the box is bookkeeping, not an edit: the deck keeps the flag it
    // had, so changes the learner made to it are still saved.
    const bool deckModified = deck->IsModified();
    deck->AddLinkingBox(box);
    deck->SetModifiedFlag(deckModified);
    // Opening a box is no edit either. ReadBox sets the flag again after the whole list when an
    // entry was dropped, so clearing it here loses nothing.
    box->SetModifiedFlag(false);
    m_pDeck = deck;

    VokVWord* card = nullptr;
    if (version >= 9) {
        VokVWordId id;
        id.Serialize(ar);
        // Entries from versions 9 to 11 have an id but no stamp and keep the one they were made
        // with. The stamp is read before the card is looked up, so a missing card leaves the
        // archive at the next record.
        if (version >= 12)
            ar >> m_stamp;
        card = deck->FindCardById(id);
        if (!card)
            AfxThrowUserException();
        // The card learns which box it is in only when this box belongs to the current project;
        // otherwise its value stays untouched.
        const int index = box->IndexInProject();
        if (index >= 0)
            card->GetCurrentBox() = index;
    } else {
        // Before version 9 a card is named by its 16-bit position in the deck's list, so the link
        // is right only while the deck has kept its order.
        quint16 position;
        ar >> position;
        card = static_cast<VokVWord*>(deck->GetCardList()->GetAt(deck->GetCardList()->GetNodeAt(position)));
        if (!card)
            AfxThrowUserException();
    }
    m_pCard = card;
}

// ---------------------------------------------------------------------------
// CBoxDoc

CBoxDoc::CBoxDoc()
{
    // OnCloseDocument still needs the object after the base class has closed it and decides itself
    // whether to delete it, so the framework must not.
    m_bAutoDelete = false;
}

// The decks drop their pointers to the box first, so none is left with a dangling one. Deleting
// the entries leaves the cards alone, since they belong to the decks.
CBoxDoc::~CBoxDoc()
{
    CDocPool& pool = GetDocPool();
    for (CVokDoc* deck : pool.Decks())
        deck->RemoveLinkingBox(this);
    DeleteElements(m_entries);
    m_posDue = nullptr;
    pool.RemoveLoaded(this);
}

// Gives -1 without a current project as well as for a box outside it; 0 is a valid result, the
// pool.
int CBoxDoc::IndexInProject() const
{
    CBox* project = GetDocPool().GetCurrentProject();
    return project ? project->IndexOfBox(this) : -1;
}

// Takes any kind of document; one that is not a box gives -1, like a box outside the project.
int ProjectIndexOf(CKadroDoc* doc)
{
    auto* box = DynamicDowncast<CBoxDoc>(doc);
    return box ? box->IndexInProject() : -1;
}

// Null for an empty box. The font, format and word wrap of the box are those of this deck, so they
// can change when another entry comes first.
CVokDoc* CBoxDoc::FirstDeck() const
{
    auto* first = static_cast<BoxVWord*>(m_entries.GetHead());
    return first ? first->m_pDeck : nullptr;
}

void CBoxDoc::Serialize(CArchive& ar)
{
    CVersionArchive& versioned = CVersionArchive::Require(ar);
    if (ar.IsStoring())
        WriteBox(versioned);
    else
        ReadBox(versioned);
}

void CBoxDoc::ReadBox(CVersionArchive& ar)
{
    SetModifiedFlag(false);
    ar.SetOwner(this);
    quint32 version;
    ar >> version;
    // These versions only bring up a message; reading then goes on as usual.
    if (version >= 6 && version <= 8)
        AfxMessageBox(IDS_OLD_FORMAT, MB_OK, {GetPathName()});
    // The comparison is unsigned, so a damaged version word with its top bit set counts as newer
    // and not as negative.
    if (version > quint32(kVersion)) {
        AfxMessageBox(IDS_NEWER_FORMAT, MB_OK, {GetPathName()});
        version = kVersion; // read what this version knows
    }
    ar.m_nVersion = int(version);

    // A box is read once, right after it was made: the list is empty.
    ResetDueCount();
    m_bDropped = false;
    m_entries.SerializeWithBox(ar, RUNTIME_CLASS(BoxVWord), this);
    // A box that lost entries while loading no longer matches its file. This must come after the
    // list, because each entry read clears the flag.
    if (m_bDropped)
        SetModifiedFlag(true);
    OnCardsChanged();
}

void CBoxDoc::WriteBox(CVersionArchive& ar)
{
    // An entry that lost its card cannot be named in the file.
    bool dropped = false;
    // Such entries go before the list is written, not during it. The position moves on before the
    // node is removed, as a removed node cannot be stepped from.
    for (POSITION pos = m_entries.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* entry = DynamicDowncast<BoxVWord>(CObList::GetNext(pos));
        if (!entry || !entry->m_pCard || !entry->m_pDeck) {
            delete CObList::GetAt(here);
            m_entries.RemoveAt(here);
            dropped = true;
        }
    }
    // The cached due position may point at a node that was just removed.
    if (dropped) {
        InvalidateIndex();
        ResetDueCount();
    }
    ar.SetOwner(this);
    ar.m_nVersion = kVersion;
    ar << quint32(kVersion);
    m_entries.SerializeWithBox(ar, RUNTIME_CLASS(BoxVWord), this);
    OnCardsChanged();
}

// Deck numbers hold for one pass over one file, so the tables must be empty when a pass begins. A
// path left over from an earlier save would be written as a bare number that the reader has no
// path for.
void CBoxDoc::ResetDeckTable()
{
    m_deckTable.clear();
    m_deckDocs.clear();
    m_deckIndex.clear();
}

void CBoxDoc::SerializeEntry(CVersionArchive& ar, CObject* entry)
{
    // An object of the wrong class is an archive error, not a lost entry, and so does not set
    // m_bDropped.
    auto* boxEntry = DynamicDowncast<BoxVWord>(entry);
    if (!boxEntry)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    try {
        boxEntry->SerializeInBox(ar, this);
    } catch (const CUserException&) {
        // Remembers the loss for ReadBox and passes the exception on, so the caller still learns
        // that this entry failed.
        m_bDropped = true;
        throw;
    }
}

bool CBoxDoc::OnOpenDocument(const QString& path)
{
    // Path and pool registration come before reading: the entries use the box's path to relocate
    // their decks, and a box opened on the way can already be found in the pool.
    SetPathName(path, false);
    GetDocPool().AddLoaded(this);
    auto report = [&](const CException& e) {
        // A user exception has been shown already.
        if (!dynamic_cast<const CUserException*>(&e) && !ReportLoadException(path, e))
            AfxMessageBox(IDS_FAILED_TO_OPEN, MB_OK | MB_ICONEXCLAMATION, {path});
        return false;
    };
    try {
        // The file is read into memory in one go, so it is not held open while the entries open
        // their decks.
        CMemFile file(ReadWholeFile(path));
        CVersionArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        return report(e);
    }
    UpdateWriteProtection();
    return true;
}

bool CBoxDoc::OnSaveDocument(const QString& path)
{
    const bool saved = SaveFileSafely(
        path,
        [&](CFile& file) {
            // Closing the archive inside the callback flushes its buffer there, so a late write
            // error can still make the save fail.
            CVersionArchive ar(&file, CArchive::store, 4096);
            ar.m_strFileName = path;
            Serialize(ar);
            ar.Close();
        },
        [&](const CException& e) { ReportSaveLoadException(path, &e, true, IDS_FAILED_TO_SAVE); });
    // Cleared only after success, and after writing, so a failed save leaves the box modified.
    if (saved)
        SetModifiedFlag(false);
    return saved;
}

bool CBoxDoc::SaveToOwnPath()
{
    return SaveDocumentToOwnPath(this);
}

// Passes false whatever the caller asked for, so a box never enters the list of recent files this
// way.
void CBoxDoc::SetPathName(const QString& path, bool /*addToRecent*/)
{
    CKadroDoc::SetPathName(path, false);
}

void CBoxDoc::OnCloseDocument()
{
    CKadroDoc::OnCloseDocument();
    CDocPool& pool = GetDocPool();
    if (!pool.Visited().isEmpty())
        return; // a release decision is under way and deletes what it may
    // A true result leaves this box and all that the decision looked at in the visited list; a
    // false one leaves the list empty for the next decision.
    if (!IsReleasable())
        return;
    // The box takes itself off the list because it deletes itself below. Nothing may touch the
    // object after that.
    pool.Visited().removeAll(this);
    pool.ReleaseVisited();
    delete this;
}

bool CBoxDoc::CanCloseFrame(CFrameWnd* frame)
{
    if (IndexInProject() >= 0)
        return true; // the project saves its boxes
    // Any view other than the frame's active one keeps the box open, so there is nothing to ask
    // yet.
    CView* active = frame ? frame->GetActiveView() : nullptr;
    for (CView* view : GetViews())
        if (view != active)
            return true;
    // Looks at the first linking deck in pool order only, the same one OnFileSave saves. Its
    // unsaved changes count as changes of the box, so that the question below is asked.
    for (CVokDoc* deck : GetDocPool().Decks()) {
        if (LinksBox(deck, this)) {
            if (deck->IsModified())
                SetModifiedFlag(true);
            break;
        }
    }
    if (!IsModified())
        return true;
    // Cancel is the only answer that keeps the frame open.
    switch (AfxMessageBox(IDS_SAVE_BOX, MB_YESNOCANCEL | MB_ICONQUESTION, {GetPathName()})) {
    case IDCANCEL:
        return false;
    case IDYES:
        OnFileSave();
        return true;
    default:
        return true;
    }
}

// The box's own handlers come first; a command they do not take goes to the base class.
bool CBoxDoc::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    static const CommandMap<CBoxDoc> map =
        CommandMap<CBoxDoc>().On(ID_COMPOSE_IN_DECK, &CBoxDoc::OnCompose).On(ID_FILE_SAVE, &CBoxDoc::OnFileSave);
    return map.Dispatch(*this, id, ui) || CKadroDoc::OnCmdMsg(id, ui);
}

void CBoxDoc::AddCard(VWord* card, int index)
{
    // Throws when the box is full, so the deck is linked to the box only once the card is in.
    CKadroDoc::AddCard(card, index);
    if (auto* entry = DynamicDowncast<BoxVWord>(card))
        if (entry->m_pDeck)
            entry->m_pDeck->AddLinkingBox(this);
    // With its first entry the box changes from the default fonts to those of the entry's deck, so
    // the views must fetch them again.
    if (m_entries.GetCount() == 1)
        UpdateAllViews(nullptr, HINT_FONTS);
}

LOGFONT CBoxDoc::GetLogFont(int side)
{
    if (CVokDoc* deck = FirstDeck())
        return deck->GetLogFont(side);
    // The system's font, as a window of the program would draw with it.
    const QFont font = QGuiApplication::font();
    LOGFONT lf;
    // A font set in pixels reports no positive point size, so 9 is taken. At 96 pixels per inch 9
    // points give 9 * 96 / 72 = 12, stored as -12 because a negative height means character
    // height.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    lf.lfHeight = -qRound(points * DisplayLogPixelsY() / 72.0);
    lf.lfWeight = font.bold() ? 700 : 400;
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfCharSet = 1; // the default character set
    lf.SetFaceName(font.family());
    return lf;
}

CHARFORMAT CBoxDoc::GetCharFormat(int side)
{
    if (CVokDoc* deck = FirstDeck())
        return deck->GetCharFormat(side);
    const CAppSettings& settings = GetAppSettings();
    return side == 0 ? settings.m_cfStdLeft : settings.m_cfStdRight;
}

bool CBoxDoc::GetWordWrap(int side)
{
    if (CVokDoc* deck = FirstDeck())
        return deck->GetWordWrap(side);
    return false;
}

void CBoxDoc::OnCardsChanged()
{
    // Windows know a box by its number in the project, so a box outside it has nothing to
    // announce.
    const int index = IndexInProject();
    if (index >= 0)
        GetWindowServices().BoxChanged(index);
}

void CBoxDoc::PasteCards(CVWordList& entries, int index)
{
    CDocPool& pool = GetDocPool();
    while (!entries.IsEmpty()) {
        auto* entry = DynamicDowncast<BoxVWord>(entries.GetHead());
        // The deck may have been closed or the card deleted since the copy. IsLoaded compares the
        // pointer before the deck is used, so the order of these tests matters.
        const bool alive = entry && entry->m_pDeck && entry->m_pCard && pool.IsLoaded(entry->m_pDeck) &&
                           entry->m_pDeck->GetCardList()->IndexOf(entry->m_pCard) >= 0;
        if (!alive) {
            AfxMessageBox(IDS_PASTE_LOST_CARD, MB_OK | MB_ICONEXCLAMATION);
            AfxThrowUserException();
        }
        entry->m_stamp = CTime::GetCurrentTime();
        // The entry leaves the caller's list only after this succeeded; if it throws, this entry
        // and the rest still belong to the caller.
        AddCard(entry, index);
        // The box owns the entry now; what stays in the list is the caller's.
        entries.RemoveHead();
        // Moves on so that the order is kept: two entries pasted at 3 land at 3 and 4. With -1
        // each one is appended.
        if (index != -1)
            ++index;
    }
}

// The bounds may come in either order and reach past both ends. The packet gets two parallel
// lists, a copy of each card's content and a link to the card itself, so the same place in both
// means the same card. The caller owns the packet.
CVWordClipPacket* CBoxDoc::CopyCards(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    first = qMax(first, 0);
    auto packet = std::make_unique<CVWordClipPacket>();
    const CTime now = CTime::GetCurrentTime();
    POSITION pos = m_entries.GetNodeAt(first);
    for (int i = first; i <= last && pos; ++i) {
        auto* entry = static_cast<BoxVWord*>(CObList::GetNext(pos));
        auto copy = std::make_unique<VokVWord>();
        copy->Assign(entry);
        auto link = std::make_unique<BoxVWord>(entry->m_pDeck, entry->m_pCard, now);
        packet->m_cards.AddTail(copy.release());
        packet->m_links.AddTail(link.release());
    }
    return packet.release();
}

void CBoxDoc::MarkLinkedModified()
{
    for (CVokDoc* deck : GetDocPool().Decks())
        if (LinksBox(deck, this))
            deck->SetModifiedFlag(true);
}

// Each entry's deck is marked modified, not the box, since the statistics are saved with the deck.
void CBoxDoc::ResetStatistics()
{
    for (POSITION pos = m_entries.GetHeadPosition(); pos;) {
        auto* entry = static_cast<BoxVWord*>(CObList::GetNext(pos));
        entry->ResetStats();
        entry->GetCurrentBox() = 0;
        if (entry->m_pDeck)
            entry->m_pDeck->SetModifiedFlag(true);
    }
}

// Drops the cached due count even when the flag is cleared.
void CBoxDoc::SetDirty(bool flag)
{
    SetModifiedFlag(flag);
    ResetDueCount();
}

// -1 stands for "not counted yet"; 0 is a real count.
void CBoxDoc::ResetDueCount()
{
    m_nDueCount = -1;
    m_posDue = nullptr;
}

void CBoxDoc::SortDueFirst()
{
    CBox* project = GetDocPool().GetCurrentProject();
    const int index = project ? project->IndexOfBox(this) : -1;
    if (index < 0)
        return; // the interval of a box outside the current project is unknown
    m_nBoxNumber = index;
    m_tReference = CTime::GetCurrentTime();
    if (!m_entries.IsEmpty()) {
        // The comparison knows only "due" and "not due": a partition that keeps
        // each group in its order is one of the orders the sort may give, and
        // it takes one pass however many entries are equal.
        const qint32 interval = project->GetBoxInterval(index);
        // Entries a, b, c, d with only b and d due end up as b, d, a, c.
        std::vector<CObject*> due;
        std::vector<CObject*> later;
        due.reserve(size_t(m_entries.GetCount()));
        for (POSITION pos = m_entries.GetHeadPosition(); pos;) {
            auto* entry = static_cast<BoxVWord*>(CObList::GetNext(pos));
            (IsEntryDue(m_tReference, entry->m_stamp, interval) ? due : later).push_back(entry);
        }
        due.insert(due.end(), later.begin(), later.end());
        size_t i = 0;
        // Only the contents of the nodes change, not the nodes, so positions stay valid but may
        // now hold another entry.
        for (POSITION pos = m_entries.GetHeadPosition(); pos; pos = pos->pNext)
            CObList::SetAt(pos, due[i++]);
    }
    UpdateAllViews(nullptr, 0);
    InvalidateIndex();
    // The order is part of the file, hence modified. This also drops the due count, so a count
    // must be set after sorting, never before.
    SetDirty(true);
    UpdateAllViews(nullptr, 0);
}

// Goes on from m_posDue, the first entry not yet counted, and stops at the first one not due. This
// works because due entries stand in front. Null means that the whole list has been counted.
int CBoxDoc::CountOn(qint32 interval)
{
    int added = 0;
    while (m_posDue) {
        auto* entry = static_cast<BoxVWord*>(CObList::GetAt(m_posDue));
        if (!IsEntryDue(m_tReference, entry->m_stamp, interval))
            break;
        ++added;
        m_posDue = m_posDue->pNext;
    }
    m_nDueCount += added;
    return added;
}

// A cached count is returned whatever interval is passed, so a changed interval takes effect only
// after ResetDueCount.
int CBoxDoc::GetDueCount(qint32 interval)
{
    if (m_nDueCount >= 0)
        return m_nDueCount;
    // Must come first, because sorting resets the count and the position set below.
    SortDueFirst();
    m_nDueCount = 0;
    m_posDue = m_entries.GetHeadPosition();
    m_tReference = CTime::GetCurrentTime();
    CountOn(interval);
    return m_nDueCount;
}

// True when the views need a new number: on the first count, even if it is 0, and later only when
// entries were added. The cached count only grows here.
bool CBoxDoc::UpdateDueCount(qint32 interval)
{
    if (m_nDueCount < 0) {
        GetDueCount(interval);
        return true;
    }
    m_tReference = CTime::GetCurrentTime();
    return CountOn(interval) > 0;
}

// Links the card anew and leaves the source as it was: a card from a deck is linked directly, an
// entry from another box gives its deck and card, with a fresh stamp. Null when the card does not
// fit the source; onlyIfInDeck matters for decks only. The box owns the entry returned.
BoxVWord* CBoxDoc::InsertCardLink(VWord* card, CKadroDoc* source, int index, bool onlyIfInDeck)
{
    std::unique_ptr<BoxVWord> entry;
    if (auto* deck = DynamicDowncast<CVokDoc>(source)) {
        auto* deckCard = DynamicDowncast<VokVWord>(card);
        if (!deckCard || (onlyIfInDeck && deck->GetCardList()->IndexOf(deckCard) < 0))
            return nullptr;
        entry = std::make_unique<BoxVWord>(deck, deckCard, CTime::GetCurrentTime());
    } else if (DynamicDowncast<CBoxDoc>(source)) {
        auto* other = DynamicDowncast<BoxVWord>(card);
        if (!other || !other->m_pCard)
            return nullptr;
        entry = std::make_unique<BoxVWord>(other->m_pDeck, other->m_pCard, CTime::GetCurrentTime());
    } else {
        return nullptr;
    }
    AddCard(entry.get(), index); // a full box throws, and the entry goes
    return entry.release();
}

void CBoxDoc::InsertCardLink(VokVWord* card, CVokDoc* deck, int index, bool onlyIfInDeck)
{
    // The casts choose the overload above; without them this call would pick this very function
    // and never end.
    InsertCardLink(static_cast<VWord*>(card), static_cast<CKadroDoc*>(deck), index, onlyIfInDeck);
}

// Takes entries over one at a time. When the box fills up, those already added stay and the list
// keeps the rest, starting with the entry that failed.
bool CBoxDoc::AddCards(CVWordList& entries)
{
    CWaitCursor wait;
    const int index = IndexInProject();
    while (!entries.IsEmpty()) {
        auto* entry = static_cast<BoxVWord*>(entries.GetHead());
        try {
            AddCard(entry, -1);
        } catch (const CUserException&) {
            return false; // full: the rest stays with the caller
        }
        entries.RemoveHead();
        if (index >= 0)
            entry->GetHighestBox() = index;
    }
    return true;
}

// On a hit, pos moves to the entry after it, ready for the next search, and index counts from
// where this search began. In X, Y, X the first search for X gives index 0, the second gives 1,
// not 2. A hit on the last entry leaves pos null, which a further call would take as the head.
POSITION CBoxDoc::FindCard(const VokVWord* card, POSITION& pos, int& index) const
{
    POSITION p = pos ? pos : m_entries.GetHeadPosition();
    int passed = 0;
    while (p) {
        const POSITION here = p;
        auto* entry = static_cast<BoxVWord*>(CObList::GetNext(p));
        if (entry->m_pCard == card) {
            pos = p;
            index = passed;
            return here;
        }
        ++passed;
    }
    pos = nullptr;
    index = -1;
    return nullptr;
}

// Goes through the entries themselves, so it tells whether a link is there now, whatever the
// deck's list of boxes says.
bool CBoxDoc::LinksDeck(const CVokDoc* deck) const
{
    for (POSITION pos = m_entries.GetHeadPosition(); pos;)
        if (static_cast<BoxVWord*>(CObList::GetNext(pos))->m_pDeck == deck)
            return true;
    return false;
}

void CBoxDoc::RemoveEntryAt(POSITION pos)
{
    CObject* entry = CObList::GetAt(pos);
    m_entries.RemoveAt(pos);
    delete entry;
    InvalidateIndex();
    // Also clears the cached due position, which may be the node just removed; it has to happen
    // before the views and windows ask for counts.
    SetDirty(true);
    UpdateAllViews(nullptr, 0);
    OnCardsChanged();
}

// Removes all links to the card, as a box may hold it more than once. Views and windows are told
// once at the end, and not at all when nothing was found.
int CBoxDoc::RemoveCardLinks(const VWord* card)
{
    int removed = 0;
    for (POSITION pos = m_entries.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* entry = static_cast<BoxVWord*>(CObList::GetNext(pos));
        if (static_cast<const VWord*>(entry->m_pCard) == card) {
            m_entries.RemoveAt(here);
            delete entry;
            ++removed;
        }
    }
    if (removed) {
        InvalidateIndex();
        SetDirty(true);
        UpdateAllViews(nullptr, 0);
        OnCardsChanged();
    }
    return removed;
}

bool CBoxDoc::IsReleasable()
{
    CDocPool& pool = GetDocPool();
    QList<CObject*>& visited = pool.Visited();
    // Boxes and decks can lead back to each other. One already on the list is being decided
    // further up, so it counts as no obstacle and the recursion ends.
    if (visited.contains(this))
        return true;
    visited.append(this);
    // A box in the project or on screen is needed. Clearing the list throws away the whole
    // decision, so nothing collected so far is released.
    if (IndexInProject() >= 0 || pool.Shown().contains(this)) {
        visited.clear();
        return false;
    }
    for (CVokDoc* deck : pool.Decks()) {
        if (LinksBox(deck, this) && !deck->IsReleasable()) {
            visited.clear();
            return false;
        }
    }
    return true;
}

void CBoxDoc::OnCompose()
{
    ShowClueCard(IDS_CLUE_COMPOSE_BOX);
    auto* first = static_cast<BoxVWord*>(m_entries.GetHead());
    if (!first || !first->m_pDeck)
        return;
    CVokDoc* deck = first->m_pDeck;
    // Looked up before the command runs, because composing may change the deck or close it; the
    // entry is not touched afterwards, and the deck only if it is still loaded.
    const int index = deck->GetCardList()->IndexOf(first->m_pCard);
    deck->OnCmdMsg(ID_COMPOSE_IN_DECK, nullptr);
    if (index >= 0 && GetDocPool().IsLoaded(deck))
        deck->UpdateAllViews(nullptr, HintToShowCard(index));
}

void CBoxDoc::OnFileSave()
{
    for (CVokDoc* deck : GetDocPool().Decks()) {
        if (LinksBox(deck, this)) {
            deck->OnCmdMsg(ID_FILE_SAVE, nullptr);
            break;
        }
    }
    // Brings the protection state up to date before it decides whether the box itself is written.
    // The deck above is saved in either case.
    UpdateWriteProtection();
    if (IsModified() && !IsWriteProtected())
        CKadroDoc::OnFileSave();
}

// Counts for the whole current project, not just this box; without a project the result is empty.
CardClassCounts CBoxDoc::CountMastery()
{
    CBox* project = GetDocPool().GetCurrentProject();
    if (!project)
        return {};
    CWaitCursor wait;
    QList<int> cards;
    for (int i = 0; i < project->GetBoxCount(); ++i) {
        CBoxDoc* box = project->GetBox(i);
        // A missing box still adds a 0, so that place i in the list stays box i.
        cards.append(box ? int(box->GetCardList()->GetCount()) : 0);
    }
    CardClassCounts counts = ProjectMastery(cards);
    counts.heading = LoadString(35222);
    counts.caption = LoadString(35344);
    return counts;
}
