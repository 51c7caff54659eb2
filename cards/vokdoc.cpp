/*
 * Implements the deck document: its cards, fonts, key sets and prompts for two sides, its file,
 * and its ties to the boxes that link its cards. Loading and saving both pass through Serialize,
 * which splits into readDeck and writeDeck; these must agree on field order, with the version at
 * the head deciding what is read. Key sets read from a file are owned by the deck only until the
 * shared cache takes them over. Changes reach linked boxes through m_linkingBoxes, and closing
 * frees the deck only when the release test over decks and boxes allows it.
 */
#include "cards/vokdoc.h"

#include "cards/cardids.h"
#include "cards/clippacket.h"
#include "keyboard/keystorage.h"
#include "platform/waitcursor.h"
#include "platform/codepage.h"
#include "platform/doctemplate.h"
#include "platform/view.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/handles.h"
#include "platform/message.h"
#include "platform/safesave.h"
#include "platform/windowservices.h"
#include "platform/rtfwriter.h"
#include "platform/charformatbridge.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/fonts.h"
#include "shell/loaderrors.h"
#include "shell/paths.h"
#include "shell/keyboards.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>
#include <memory>
#include <new>
#include <utility>

IMPLEMENT_DYNCREATE(CVokDoc, CKadroDoc)

namespace {

// Written at the head of the file. The archive keeps CVersionArchive::kCurrentVersion while cards
// are written, so the two numbers must rise together.
constexpr qint32 kDeckVersion = 24;

// Shown when the deck's own file cannot be written because it is write protected.
constexpr unsigned kWriteProtectedSaveAs = 35950;

// A logical font in the 60-byte form of versions 4 to 12: the numeric fields as
// in the 92-byte form, then 32 bytes of face name in the ANSI code page.
LOGFONT readNarrowFont(CArchive& ar)
{
    const QByteArray b = ar.ReadBytes(60);
    // The 28 bytes of numeric fields and 64 zero bytes make up the 92-byte form. The face name is
    // set afterwards, cut at its first NUL, or taken as all 32 bytes when there is none.
    QByteArray wide = b.left(28);
    const QByteArray face = b.mid(28, 32);
    const qsizetype end = face.indexOf('\0');
    LOGFONT f = LOGFONT::FromBytes(wide + QByteArray(64, '\0'));
    f.SetFaceName(DecodeCp1252(end < 0 ? face : face.left(end)));
    return f;
}

// Whether a path lies in the program folder, whose files are not the user's to change.
bool inProgramFolder(const QString& path)
{
    return CAppSettings::IsPathInFolder(path, GetProgramDirectory());
}

} // namespace

CVokDoc::CVokDoc()
{
    m_bAutoDelete = false; // the release test decides (OnCloseDocument)
    CAppSettings& settings = GetAppSettings();
    for (int side = 0; side < 2; ++side) {
        const CHARFORMAT& cf = side == 0 ? settings.m_cfStdLeft : settings.m_cfStdRight;
        // The font comes from the standard format and the format is then derived back from the
        // font, so the pair agrees just as it does after SetSideFont.
        m_logFont[side] = CharFormatToLogFont(cf);
        m_charFormat[side] = LogFontToCharFormat(m_logFont[side]);
    }
    UseStandardKeySets();
    m_strPrompt[0] = LoadString(59394);
    m_strPrompt[1] = LoadString(59395);
    // Comes last so that a new deck starts unmodified, whatever the setup above did.
    SetModifiedFlag(false);
}

CVokDoc::~CVokDoc()
{
    // Told first, while cards and key sets still exist.
    GetWindowServices().DeckClosing(this);
    // Deletes the cards too. m_idMap still holds their addresses until it is cleared below, so
    // nothing may look up a card in between.
    ClearObList(m_cards, true);
    ReleaseKeySets();
    m_idMap.clear();
    ObjectHandles::Release(this);
}

// --- The card interface -------------------------------------------------------

void CVokDoc::AddCard(VWord* card, int index)
{
    // The base adds the card first. A card it refuses by throwing, as at the card limit, therefore
    // never gets a link in the pool. The pool is box 0 of the project.
    CKadroDoc::AddCard(card, index);
    CDeckHost* host = GetDeckHost();
    auto* deckCard = DynamicDowncast<VokVWord>(card);
    if (deckCard && GetAppSettings().m_bAutoAdd && host && host->ProjectBoxCount() > 0)
        if (CLinkingBox* pool = host->ProjectBox(0))
            pool->InsertCardLink(deckCard, this, -1, true);
}

VWord* CVokDoc::RemoveCard(int index, bool deleteCard)
{
    // -1 means the last card. The links in all linked boxes go before the base removes the card,
    // since they refer to the card and must not outlive it.
    POSITION pos = index == -1 ? m_cards.GetTailPosition() : (index >= 0 ? m_cards.GetNodeAt(index) : nullptr);
    if (const auto* card = static_cast<const VWord*>(CObList::GetAt(pos)))
        for (CLinkingBox* box : std::as_const(m_linkingBoxes))
            box->RemoveCardLinks(card);
    return CKadroDoc::RemoveCard(index, deleteCard);
}

// Empties `cards` and takes over its objects. -1 appends; otherwise the index moves on with each
// card, so three cards pasted at 5 land at 5, 6 and 7 in their order. When a card is refused,
// those already added stay and the rest remain in `cards`.
void CVokDoc::PasteCards(CVWordList& cards, int index)
{
    while (!cards.IsEmpty()) {
        CObject* o = cards.RemoveHead();
        auto* card = DynamicDowncast<VokVWord>(o);
        if (!card) {
            delete o;
            continue;
        }
        // A pasted card is a new card: with the old id, it and its original could not be told
        // apart by FindCardById.
        card->m_id = VokVWordId::NewId();
        try {
            AddCard(card, index);
        } catch (const CUserException&) {
            delete card; // refused at the card limit
            throw;
        }
        if (index != -1)
            ++index;
    }
}

// The range includes both ends and may be given in either order; a negative start gives an empty
// packet. The packet gets copies of the cards, while its links are built on the deck's own cards.
// The caller owns the packet.
CVWordClipPacket* CVokDoc::CopyCards(int first, int last)
{
    auto packet = std::make_unique<CVWordClipPacket>();
    if (first > last)
        std::swap(first, last);
    // Taken once so that all links of the packet carry the same time.
    const CTime now = CTime::GetCurrentTime();
    POSITION pos = first >= 0 ? m_cards.GetNodeAt(first) : nullptr;
    for (int i = first; pos && i <= last; ++i) {
        auto* card = static_cast<VokVWord*>(CObList::GetNext(pos));
        auto copy = std::make_unique<VokVWord>();
        copy->Assign(card);
        packet->m_cards.AddTail(copy.release());
        packet->m_links.AddTail(new BoxVWord(this, card, now));
    }
    return packet.release();
}

void CVokDoc::MarkLinkedModified()
{
    for (CLinkingBox* box : std::as_const(m_linkingBoxes))
        box->GetBoxDocument()->SetModifiedFlag(true);
}

void CVokDoc::ResetStatistics()
{
    for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
        auto* card = static_cast<VokVWord*>(CObList::GetNext(pos));
        card->ResetStats();
        // Box 0, the pool's number.
        card->GetCurrentBox() = 0;
    }
}

// Setting the flag spreads to the linked boxes; clearing it affects the deck alone, since a box
// may have changes of its own.
void CVokDoc::SetDirty(bool dirty)
{
    if (dirty)
        MarkLinkedModified();
    SetModifiedFlag(dirty);
}

void CVokDoc::InvalidateIndex()
{
    CKadroDoc::InvalidateIndex();
    // The map is rebuilt by the next FindCardById, so many changes in a row cost a single rebuild.
    m_bIdMapStale = true;
}

// --- Release, links and the project -------------------------------------------

bool CVokDoc::IsReleasable()
{
    CDeckHost* host = GetDeckHost();
    if (!host)
        return true; // not pooled: nothing else holds the deck
    // Decks and boxes refer to each other, so the test can come back to a deck it started from. A
    // visited deck answers yes, which ends the cycle.
    if (host->IsVisited(this))
        return true;
    // One shown document keeps the whole linked group alive, so the collected list is dropped.
    if (host->IsShownDocument(this)) {
        host->ClearVisited();
        return false;
    }
    // Recorded before the boxes are asked, because they may ask this deck again.
    host->AppendVisited(this);
    for (CLinkingBox* box : std::as_const(m_linkingBoxes))
        if (!box->IsReleasable())
            return false;
    return true;
}

// Copies the cards straight into the list, not through AddCard, so no links are made in the pool.
// At the limit the cards copied so far stay, but the source's fonts are not taken over.
void CVokDoc::AppendDeck(CKadroDoc* source)
{
    CVWordList* list = source->GetCardList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* card = static_cast<VWord*>(CObList::GetNext(pos));
        if (m_cards.GetCount() >= kMaxCards) {
            // The file's card count is 16 bits: a deck takes no more than the limit.
            InvalidateIndex();
            AfxMessageBox(IDS_CARD_LIMIT, MB_OK | MB_ICONEXCLAMATION);
            AfxThrowUserException();
        }
        auto copy = std::make_unique<VokVWord>();
        copy->Assign(card);
        m_cards.AddTail(copy.release());
    }
    InvalidateIndex();
    SetSideFont(0, source->GetLogFont(0));
    SetSideFont(1, source->GetLogFont(1));
}

// Null and a box already in the list are ignored and mark nothing as modified.
void CVokDoc::AddLinkingBox(CLinkingBox* box)
{
    if (!box || m_linkingBoxes.contains(box))
        return;
    m_linkingBoxes.append(box);
    SetModifiedFlag(true);
    box->GetBoxDocument()->SetModifiedFlag(true);
}

// Leaves the logical font alone. writeDeck stores only the text colour of this format; readDeck
// rebuilds the rest from the font.
void CVokDoc::SetSideCharFormat(int side, const CHARFORMAT& format)
{
    m_charFormat[sideIndex(side)] = format;
    SetModifiedFlag(true);
}

void CVokDoc::ShowCardInList(int index)
{
    if (index < 0)
        return;
    // Only the first list view found gets the request.
    for (CView* view : GetViews()) {
        if (auto* list = dynamic_cast<CCardListView*>(view)) {
            // The view posts the request itself.
            list->ShowCardInList(index, this);
            return;
        }
    }
}

// Font and format are replaced together, as the format is derived from the font.
void CVokDoc::SetSideFont(int side, const LOGFONT& font)
{
    const int s = sideIndex(side);
    m_logFont[s] = font;
    m_charFormat[s] = LogFontToCharFormat(font);
    SetModifiedFlag(true);
}

void CVokDoc::SetWordWrap(int side, bool wrap)
{
    m_bWordWrap[sideIndex(side)] = wrap ? 1 : 0;
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
}

void CVokDoc::ValidateBoxLinks()
{
    // Works on a copy because the loop removes entries from the member list.
    const QList<CLinkingBox*> boxes = m_linkingBoxes;
    for (CLinkingBox* box : boxes) {
        if (box->LinksDeck(this))
            continue;
        m_linkingBoxes.removeOne(box);
        // An empty deck is not worth a question about saving, so losing a link does not mark it.
        if (!m_cards.IsEmpty())
            SetModifiedFlag(true);
    }
}

// Links every card of the deck at the end of the pool, or with skipLinked only those that no
// project box links yet. Without a first box it shows a message and changes nothing.
void CVokDoc::AddToProject(bool skipLinked)
{
    CDeckHost* host = GetDeckHost();
    CLinkingBox* pool = host && host->ProjectBoxCount() > 0 ? host->ProjectBox(0) : nullptr;
    if (!pool) {
        AfxMessageBox(IDS_NO_FIRST_BOX, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AddLinkingBox(pool);
    CWaitCursor wait;
    for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
        auto* card = static_cast<VokVWord*>(CObList::GetNext(pos));
        if (skipLinked && host->ProjectLinksCard(card))
            continue;
        pool->InsertCardLink(card, this, -1, false);
        // The card now waits in the pool, so its box number goes back to 0.
        card->GetCurrentBox() = 0;
    }
}

// True when at least one box linked to this deck belongs to the open project; boxes of other
// projects do not count.
bool CVokDoc::IsInProject()
{
    CDeckHost* host = GetDeckHost();
    if (!host || host->ProjectBoxCount() == 0)
        return false;
    for (CLinkingBox* box : std::as_const(m_linkingBoxes))
        if (host->IndexOfBox(box) != -1)
            return true;
    return false;
}

void CVokDoc::UpdateBoxViews(quintptr hint, CObject* hintObject)
{
    for (CLinkingBox* box : std::as_const(m_linkingBoxes))
        box->GetBoxDocument()->UpdateAllViews(nullptr, hint, hintObject);
}

// --- Key sets ---------------------------------------------------------------

void CVokDoc::ActivateKeyboardLayout(int side)
{
    CAppSettings& settings = GetAppSettings();
    if (side == -1) {
        ::ActivateKeyboardLayout(-1);
        return;
    }
    const int s = sideIndex(side);
    // A side without a layout of its own leaves the current layout as it is.
    if (m_strLayoutId[s].isEmpty())
        return;
    ::ActivateKeyboardLayout(s, m_strLayoutId[0], m_strLayoutId[1], settings.m_strStartLayout);
}

// Lets go of one side's set and frees it only when this side owns it alone. With both sides on one
// set, ownership moves to the other side, so the set is freed once and not while still in use. A
// set that is not owned is just forgotten.
void CVokDoc::deleteKeySet(int side)
{
    const int other = 1 - side;
    if (m_bOwnsKeys[side] && m_pKeys[side] && m_pKeys[other] == m_pKeys[side])
        m_bOwnsKeys[other] = true; // the other side still shows it and keeps it
    else if (m_bOwnsKeys[side])
        DeleteKeySet(m_pKeys[side]);
    m_pKeys[side] = nullptr;
    m_bOwnsKeys[side] = false;
}

void CVokDoc::SetKeyboard(int side, CKeyStorage* keys)
{
    const int s = sideIndex(side);
    // Setting the same set again must not free it; the side then only gives up its ownership.
    if (m_pKeys[s] != keys)
        deleteKeySet(s);
    m_pKeys[s] = keys;
    m_bOwnsKeys[s] = false;
}

// An owned set is emptied and used again. One that is not owned is left to its holder and replaced
// by a new one.
void CVokDoc::NewOwnedKeySet(int side)
{
    const int s = sideIndex(side);
    if (m_bOwnsKeys[s] && m_pKeys[s]) {
        ClearObList(*m_pKeys[s], true);
        return;
    }
    m_pKeys[s] = new CKeyStorage;
    m_bOwnsKeys[s] = true;
}

void CVokDoc::ReleaseKeySets()
{
    deleteKeySet(0);
    deleteKeySet(1);
}

void CVokDoc::UseStandardKeySets()
{
    ReleaseKeySets();
    SetKeyboard(0, GetStandardKeyboard(0));
    SetKeyboard(1, GetStandardKeyboard(1));
}

// For "french.vok" this gives "french0.key" and "french1.key", or "french.key" when both sides
// share one set.
QString CVokDoc::KeySetFileName(const QString& deckPath, int side, bool shared)
{
    // Only a real extension of the file name goes; a dot in a folder name or at
    // the start of the file name stays.
    return ChangeExtension(deckPath, shared ? QStringLiteral(".key") : QString::number(side) + QStringLiteral(".key"));
}

// --- Cards by id, sides, rich text ------------------------------------------------

VokVWord* CVokDoc::FindCardById(const VokVWordId& id)
{
    // The map holds bare card pointers, so it must be marked stale whenever cards are added or
    // removed; InvalidateIndex does that.
    if (m_bIdMapStale) {
        m_idMap.clear();
        m_idMap.reserve(m_cards.GetCount());
        for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
            auto* card = static_cast<VokVWord*>(CObList::GetNext(pos));
            m_idMap.insert(card->m_id, card);
        }
        m_bIdMapStale = false;
    }
    return m_idMap.value(id, nullptr);
}

void CVokDoc::SwapSides()
{
    // The panes store what they hold into the cards before the sides change.
    UpdateAllViews(nullptr, HINT_PENDING_EDITS);
    for (POSITION pos = m_cards.GetHeadPosition(); pos;)
        static_cast<VokVWord*>(CObList::GetNext(pos))->SwapSides();
    // Everything kept per side has to change places together. The ownership flags travel with the
    // key sets; otherwise a set of the cache could be freed here and an owned one lost. A new
    // per-side field belongs in this list.
    std::swap(m_logFont[0], m_logFont[1]);
    std::swap(m_charFormat[0], m_charFormat[1]);
    std::swap(m_pKeys[0], m_pKeys[1]);
    std::swap(m_bOwnsKeys[0], m_bOwnsKeys[1]);
    std::swap(m_strPrompt[0], m_strPrompt[1]);
    std::swap(m_strLayoutId[0], m_strLayoutId[1]);
    std::swap(m_bWordWrap[0], m_bWordWrap[1]);
    UpdateAllViews(nullptr, HINT_SIDES_SWAPPED);
    UpdateBoxViews(HINT_SIDES_SWAPPED, nullptr);
    SetModifiedFlag(true);
}

void CVokDoc::RenderMissingRtf()
{
    std::unique_ptr<QTextDocument> pane;
    for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
        auto* card = static_cast<VokVWord*>(CObList::GetNext(pos));
        for (int side = 0; side < 2; ++side) {
            CRtfMemFile& rtf = card->GetRtf(side);
            if (rtf.GetLength() != 0)
                continue;
            // One text document serves the whole pass and is created only when a card needs it.
            // Sides that already have rich text are left alone.
            if (!pane)
                pane = std::make_unique<QTextDocument>();
            pane->setPlainText(card->GetText(side));
            QTextCursor all(pane.get());
            all.select(QTextCursor::Document);
            // The stored text must carry the side's font and colour, so the format is applied to
            // the whole text before it is written out.
            ApplyCharFormat(all, m_charFormat[side]);
            rtf.SetData(WriteRtf(*pane));
        }
    }
}

// --- The deck file ------------------------------------------------------------

void CVokDoc::Serialize(CArchive& ar)
{
    // Throws for a plain archive, since the deck needs the version and owner fields.
    CVersionArchive* var = &CVersionArchive::Require(ar);
    // Text still held in the views goes into the cards first, or a save would miss it.
    UpdateAllViews(nullptr, HINT_PENDING_EDITS);
    // Set before any card is read or written: cards reach the deck's saved and current paths
    // through the archive.
    var->SetOwner(this);
    if (ar.IsStoring())
        writeDeck(*var);
    else
        readDeck(*var);
}

// Writes the newest format only. The order of fields must match the branches of readDeck for that
// version; a new field needs a higher version and a matching test there.
void CVokDoc::writeDeck(CVersionArchive& ar)
{
    // During a save the target path counts, as the document may still carry its old one.
    const QString path = m_strSavingPath.isEmpty() ? GetPathName() : m_strSavingPath;
    ar << kDeckVersion;
    for (const LOGFONT& f : m_logFont) {
        const QByteArray b = f.ToBytes();
        ar.Write(b.constData(), quint32(b.size()));
    }
    ar << quint32(m_charFormat[0].crTextColor) << quint32(m_charFormat[1].crTextColor);
    // A flag of 1 announces a set stored inline, 0 none. The deck thus opens with its keys even
    // when the key-set file is missing.
    for (CKeyStorage* keys : m_pKeys) {
        ar << qint32(keys ? 1 : 0);
        if (keys)
            keys->Serialize(ar);
    }
    ar << m_bWordWrap[0] << m_bWordWrap[1];
    ar << m_strPrompt[0] << m_strPrompt[1];
    ar << m_strLayoutId[0] << m_strLayoutId[1];
    ar << path;
    m_cards.Serialize(ar);
    // The path is stored twice: readDeck takes the first one before the cards, and readKeySetPaths
    // the second one after them, to relocate key-set files.
    ar << path;
    for (CKeyStorage* keys : m_pKeys)
        ar << (keys ? keys->GetPathName() : QString());
}

// Reads each field only when the file's version has it. A version 10 file, for example, gives
// narrow fonts, no colours, key-set flags and word wrap, but no prompts, layouts or paths; one of
// version 20 has all of these except the deck path before the cards.
void CVokDoc::readDeck(CVersionArchive& ar)
{
    SetModifiedFlag(false);
    const QString path = GetPathName();
    qint32 v;
    ar >> v;
    if (v >= 6 && v <= 8)
        AfxMessageBox(IDS_OLD_FORMAT, MB_OK | MB_ICONINFORMATION, {path});
    else if (v > kDeckVersion)
        AfxMessageBox(IDS_NEWER_FORMAT, MB_OK | MB_ICONEXCLAMATION, {path});
    // Must be set before the cards are read, since they ask the archive which fields exist.
    ar.m_nVersion = v;

    if (v <= 3) {
        // The 100 bytes are skipped and the deck keeps the fonts it had.
        ar.ReadBytes(100);
        AfxMessageBox(IDS_OLD_DECK_FORMAT, MB_OK | MB_ICONINFORMATION, {path});
    } else if (v <= 12) {
        m_logFont[0] = readNarrowFont(ar);
        m_logFont[1] = readNarrowFont(ar);
    } else {
        m_logFont[0] = LOGFONT::FromBytes(ar.ReadBytes(LOGFONT::kSize));
        m_logFont[1] = LOGFONT::FromBytes(ar.ReadBytes(LOGFONT::kSize));
    }
    // Derived before the colours are read; the colours then go on top of these formats.
    m_charFormat[0] = LogFontToCharFormat(m_logFont[0]);
    m_charFormat[1] = LogFontToCharFormat(m_logFont[1]);

    if (v >= 11) {
        for (CHARFORMAT& cf : m_charFormat) {
            quint32 colour;
            ar >> colour;
            cf.crTextColor = colour;
            // Marks the colour as a valid part of the format.
            cf.dwMask |= CFM_COLOR;
        }
    }

    if (v <= 4) {
        UseStandardKeySets();
    } else {
        for (int side = 0; side < 2; ++side) {
            qint32 flag;
            ar >> flag;
            if (flag != 0) {
                NewOwnedKeySet(side);
                m_pKeys[side]->Serialize(ar, v);
            } else {
                // Only this side takes the standard set; a set read for the
                // front stays.
                SetKeyboard(side, GetStandardKeyboard(side));
            }
        }
    }

    if (v >= 8)
        ar >> m_bWordWrap[0] >> m_bWordWrap[1];
    if (v >= 15)
        ar >> m_strPrompt[0] >> m_strPrompt[1];
    if (v >= 17)
        ar >> m_strLayoutId[0] >> m_strLayoutId[1];
    // Has to come before the cards, whose sound paths are moved from this folder to the deck's
    // current one as they are read.
    if (v >= 24)
        ar >> m_strSavedPath;

    // Old files may hold more cards than may be added: all of them are read.
    const bool hadCards = !m_cards.IsEmpty();
    m_cards.Serialize(ar);
    InvalidateIndex();

    if (v >= 18)
        readKeySetPaths(ar);
    // Also runs for files without stored key-set paths, so a set read inline ends up in the cache
    // for every version.
    handOwnedKeySetsToCache();

    if (v <= 8) {
        SetModifiedFlag(false);
        if (CDeckHost* host = GetDeckHost()) {
            try {
                QList<CLinkingBox*> boxes;
                host->ReadDeckBoxList(ar, this, boxes);
                // Appended directly, because AddLinkingBox would mark the deck and the box as
                // modified just for being loaded.
                for (CLinkingBox* box : std::as_const(boxes))
                    if (box && !m_linkingBoxes.contains(box))
                        m_linkingBoxes.append(box);
            } catch (...) {
                SetModifiedFlag(true);
                throw;
            }
        }
    }

    UpdateAllViews(nullptr, HINT_FONTS);
    OnCardsChanged();
    // Only a card without rich text needs the pass over the whole deck.
    if (hadCards || m_cards.ReadCardWithoutRtf())
        RenderMissingRtf();
}

// Prefers a set of the cache to the copy read inline: first the one at the stored path, moved
// along with the deck, then one with equal content. SetKeyboard frees the inline copy when one is
// found; otherwise that copy stays.
void CVokDoc::readKeySetPaths(CVersionArchive& ar)
{
    QString savedDeckPath;
    QString keyPath[2];
    ar >> savedDeckPath >> keyPath[0] >> keyPath[1];
    for (int side = 0; side < 2; ++side) {
        // A damaged path (one holding a NUL character) names no file: the set
        // counts as one without a file of its own.
        if (!IsUsablePath(keyPath[side]))
            keyPath[side].clear();
        if (!keyPath[side].isEmpty())
            keyPath[side] = RelocatePath(GetPathName(), savedDeckPath, keyPath[side]);
        // The path names a set read inline; a set of the cache keeps its own.
        if (m_bOwnsKeys[side] && m_pKeys[side])
            m_pKeys[side]->SetPathName(keyPath[side]);
    }
    CKeySetCache& cache = GetKeySetCache();
    for (int side = 0; side < 2; ++side) {
        CKeyStorage* found = nullptr;
        if (!keyPath[side].isEmpty()) {
            try {
                found = cache.GetKeyboard(keyPath[side], true);
            } catch (const CException&) {
                found = nullptr;
            }
        }
        if (!found && m_pKeys[side]) {
            const QString equalPath = cache.GetKeyboardPath(*m_pKeys[side]);
            if (!equalPath.isEmpty())
                found = cache.Find(equalPath);
        }
        if (found)
            SetKeyboard(side, found);
    }
}

// After this neither side owns a set. Two different sets with equal keys become one: the front's
// goes to the cache, the back switches to it and its own copy is freed.
void CVokDoc::handOwnedKeySetsToCache()
{
    CKeySetCache& cache = GetKeySetCache();
    for (int side = 0; side < 2; ++side) {
        if (!m_bOwnsKeys[side] || !m_pKeys[side])
            continue;
        CKeyStorage* keys = m_pKeys[side];
        // Ownership ends here because the cache holds the set from now on; with the flag still
        // set, the deck would free it as well.
        m_bOwnsKeys[side] = false;
        const bool shared = side == 0 && m_pKeys[1] && m_pKeys[1] != keys && keys->IsEqual(*m_pKeys[1]);
        // A set without a file gets a name beside the deck, under which saveAfterCommit writes it.
        if (keys->GetPathName().isEmpty())
            keys->SetPathName(KeySetFileName(GetPathName(), side, shared));
        cache.Add(keys->GetPathName(), keys);
        if (shared) {
            SetKeyboard(1, keys);
            break;
        }
    }
}

// --- Saving -----------------------------------------------------------------

bool CVokDoc::OnOpenDocument(const QString& path)
{
    // Set before loading, because readDeck relocates paths and names key sets by GetPathName().
    SetPathName(path, true);
    if (CDeckHost* host = GetDeckHost())
        host->AddLoadedDocument(this);
    CDiskFile disk;
    CFileException fe;
    if (!disk.Open(path, CFile::modeRead, &fe)) {
        // The general message appears only when the specific report showed nothing.
        if (!ReportLoadException(path, fe))
            AfxMessageBox(IDS_FAILED_TO_OPEN, MB_OK | MB_ICONEXCLAMATION, {path});
        return false;
    }
    try {
        // The deck is read from memory: every checked length then costs no
        // call to the file system.
        CMemFile file(ReadAllBytes(disk));
        disk.Close();
        CVersionArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        ReportLoadException(path, e);
        return false;
    }
    // Later commands, such as the state of Save, depend on this flag.
    UpdateWriteProtection();
    return true;
}

bool CVokDoc::OnSaveDocument(const QString& path)
{
    // Tells writeDeck the target path; cleared again whether or not the save worked.
    m_strSavingPath = path;
    const bool saved = SaveFileSafely(
        path,
        [&](CFile& file) {
            // Written straight into the temporary file through a large buffer:
            // the deck is never held a second time in memory, and the old file
            // is only replaced once the whole deck is written and synced.
            CVersionArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kLargeFileArchiveBuffer);
            ar.m_strFileName = path;
            Serialize(ar);
            ar.Close();
        },
        [&](const CException& e) { ReportSaveLoadException(path, &e, true, IDS_FAILED_TO_SAVE); });
    m_strSavingPath.clear();
    if (!saved)
        return false; // the deck stays modified; nothing else was written
    saveAfterCommit();
    return true;
}

void CVokDoc::saveAfterCommit()
{
    // The key-set files and the linked boxes follow the deck only once the deck
    // file itself is complete.
    for (CKeyStorage* keys : m_pKeys) {
        // Sets without a file name are skipped, and so are those in the program folder.
        if (!keys || keys->GetPathName().isEmpty() || inProgramFolder(keys->GetPathName()))
            continue;
        try {
            keys->Save(keys->GetPathName(), true);
        } catch (const CException&) {
            // a key-set file that cannot be written does not fail the deck
        }
    }
    SetModifiedFlag(false);
    for (CLinkingBox* box : std::as_const(m_linkingBoxes)) {
        CKadroDoc* doc = box->GetBoxDocument();
        if (!doc->IsModified())
            continue;
        // Cleared before the box is saved and set again on failure, so a box that could not be
        // written still counts as modified.
        doc->SetModifiedFlag(false);
        if (!box->SaveToOwnPath())
            doc->SetModifiedFlag(true);
    }
    UpdateAllViews(nullptr, HINT_FONTS);
    OnCardsChanged();
}

void CVokDoc::OnFileSave()
{
    // Looked up afresh, as the file's protection may have changed since it was opened.
    UpdateWriteProtection();
    if (!IsWriteProtected()) {
        CKadroDoc::OnFileSave();
        return;
    }
    // The boxes can still be saved although the deck cannot, unless they are protected themselves.
    for (CLinkingBox* box : std::as_const(m_linkingBoxes)) {
        CKadroDoc* doc = box->GetBoxDocument();
        if (!doc->IsModified() || doc->IsWriteProtected())
            continue;
        doc->SetModifiedFlag(false);
        if (!box->SaveToOwnPath())
            doc->SetModifiedFlag(true);
    }
    // The deck itself could not be written: say so rather than keep quiet.
    if (AfxMessageBox(kWriteProtectedSaveAs, MB_YESNO | MB_ICONEXCLAMATION, {GetPathName()}) == IDYES)
        DoSave(QString());
}

void CVokDoc::OnFileSaveAs()
{
    if (m_linkingBoxes.isEmpty()) {
        DoSave(QString());
        return;
    }
    switch (AfxMessageBox(IDS_KEEP_OLD_DECK_LINKED, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        GetWindowServices().NewDeckFromActive(this);
        break;
    case IDNO: {
        // With the list empty, saving under the old name leaves the boxes alone. They are put back
        // before the deck is saved under its new name and marked as modified afterwards, since
        // they now link a deck at another path.
        const QList<CLinkingBox*> boxes = std::exchange(m_linkingBoxes, {});
        OnFileSave();
        m_linkingBoxes = boxes;
        DoSave(QString());
        for (CLinkingBox* box : boxes)
            box->GetBoxDocument()->SetModifiedFlag(true);
        break;
    }
    default: break;
    }
}

// --- Closing ------------------------------------------------------------------

void CVokDoc::OnCloseDocument()
{
    CKadroDoc::OnCloseDocument();
    CDeckHost* host = GetDeckHost();
    // Closing during a running release test must not start a second one on the same list.
    if (host && !host->IsVisitedEmpty())
        return; // a release decision is under way
    if (!IsReleasable())
        return;
    if (host) {
        // This deck deletes itself below, so it leaves the list before the other visited documents
        // are released.
        host->RemoveVisited(this);
        host->ReleaseVisited();
    }
    // Nothing may touch a member after this.
    delete this;
}

bool CVokDoc::CanCloseFrame(CFrameWnd* frame)
{
    // A project deck that has a file closes without a question here.
    if (IsInProject() && !GetPathName().isEmpty() && FileExists(GetPathName()))
        return true;
    return CKadroDoc::CanCloseFrame(frame);
}

bool CVokDoc::SaveModified()
{
    // Edits in the views are stored first, so they count even when the next test skips the
    // question.
    UpdateAllViews(nullptr, HINT_STORE_EDITS);
    if (IsInProject() && !GetPathName().isEmpty() && FileExists(GetPathName()))
        return true;
    const bool result = CDocument::SaveModified();
    SetDirty(true);
    return result;
}

// --- Commands ---------------------------------------------------------------

bool CVokDoc::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // Built once and shared by all decks. The deck's own commands come first, and the base handles
    // those the map does not know.
    static const CommandMap<CVokDoc> map = CommandMap<CVokDoc>()
                                               .On(ID_COMPOSE_IN_DECK, &CVokDoc::onComposeInDeck)
                                               .On(ID_FILE_SAVE, &CVokDoc::OnFileSave, &CVokDoc::onUpdateFileSave)
                                               .On(ID_FILE_SAVE_AS, &CVokDoc::OnFileSaveAs)
                                               .On(ID_SWAP_SIDES, &CVokDoc::onSwapSides);
    return map.Dispatch(*this, id, ui) || CKadroDoc::OnCmdMsg(id, ui);
}

void CVokDoc::onUpdateFileSave(CCmdUI* ui) { ui->Enable(!IsWriteProtected()); }
void CVokDoc::onSwapSides() { SwapSides(); }

void CVokDoc::onComposeInDeck()
{
    GetWindowServices().ComposeInDeck(this);
}
