/*
 * Reads, writes and edits a project: an ordered list of boxes, with the pool at index 0, and a
 * review interval matched to each box by index. Open and Save run a versioned archive through
 * Serialize, which passes the box list to a box source. The usual source is the document pool, so
 * boxes are opened while the list is read, and modified ones are saved while it is written. The
 * list holds plain pointers and deletes no box itself. Release checks gather candidates in the
 * pool's visited list, which must afterwards be released or cleared.
 */
#include "cards/box.h"

#include "cards/cardids.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/waitcursor.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/safesave.h"
#include "platform/windowservices.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/paths.h"

#include <memory>

IMPLEMENT_SERIAL(CBoxDocArray, CObject, 0)
IMPLEMENT_SERIAL(CBox, CObject, 0)

namespace {

// The pool as the project's box source.
class PoolSource final : public ProjectBoxSource {
public:
    CBoxDoc* OpenRelativeBox(const QString& name, bool maySearch) override
    {
        // The cast keeps a null result null, and SerializeBoxes tests for that before it adds the
        // box.
        return static_cast<CBoxDoc*>(GetDocPool().OpenRelativeDocument(name, RUNTIME_CLASS(CBoxDoc), maySearch));
    }
    CBoxDoc* OpenBox(const QString& path, const QString& current, const QString& saved, bool maySearch) override
    {
        return static_cast<CBoxDoc*>(GetDocPool().OpenDocument(path, current, saved, RUNTIME_CLASS(CBoxDoc), maySearch));
    }
    QString GetBoxPath(CBoxDoc* box) override { return box->GetPathName(); }
    void SaveModifiedBox(CBoxDoc* box) override
    {
        if (box->IsModified())
            box->SaveToOwnPath();
    }
};

// Whether one of the deck's linking boxes is in `boxes`.
bool DeckBelongsTo(CVokDoc* deck, const CBoxDocArray& boxes)
{
    // A linking box that is not a CBoxDoc casts to null, which is not found in a list that holds
    // no null.
    for (CLinkingBox* link : deck->GetLinkingBoxes())
        if (boxes.IndexOf(dynamic_cast<CBoxDoc*>(link)) >= 0)
            return true;
    return false;
}

} // namespace

ProjectBoxSource& PoolBoxSource()
{
    static PoolSource source;
    return source;
}

bool IsFullProjectPath(const QString& path)
{
    // A colon or a double backslash anywhere, or a leading slash, makes a path full: "C:\a.bsy"
    // and "/home/a.bsy" are, "a.bsy" is not. ReadProject tells the file formats apart by this.
    return path.contains(u':') || path.contains(QStringLiteral("\\\\")) || path.startsWith(u'/');
}

QString Version12PoolPath(const QString& projectPath)
{
    QString base = projectPath;
    // Only an ending of exactly three characters is replaced: "deck.bsy" gives "deck.bar", while
    // "deck.b1" gives "deck.b1.bar".
    if (base.size() >= 4 && base[base.size() - 4] == u'.')
        base.chop(4);
    return base + QStringLiteral(".bar");
}

// ---------------------------------------------------------------------------
// CBoxDocArray

void CBoxDocArray::InsertAt(int index, CBoxDoc* box)
{
    // An index out of range, -1 included, means the end of the list.
    if (index < 0 || index > GetSize())
        index = GetSize();
    m_boxes.insert(index, box);
}

void CBoxDocArray::RemoveAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_boxes.removeAt(index);
}

bool CBoxDocArray::Remove(CBoxDoc* box)
{
    return m_boxes.removeAll(box) > 0;
}

bool CBoxDocArray::AddUnique(CBoxDoc* box)
{
    if (m_boxes.contains(box))
        return false;
    m_boxes.append(box);
    return true;
}

int CBoxDocArray::IndexOf(const CBoxDoc* box) const
{
    return int(m_boxes.indexOf(const_cast<CBoxDoc*>(box)));
}

void CBoxDocArray::Append(const CBoxDocArray& other)
{
    const QList<CBoxDoc*> copy = other.m_boxes; // `other` may be this list
    m_boxes.append(copy);
}

void CBoxDocArray::Serialize(CArchive& ar)
{
    CVersionArchive& versioned = CVersionArchive::Require(ar);
    SerializeBoxes(versioned, PoolBoxSource());
}

// The stored form is a 16-bit count followed by one path per box. Loading adds to what the list
// already holds and leaves out boxes that come back null or are listed already.
void CBoxDocArray::SerializeBoxes(CVersionArchive& ar, ProjectBoxSource& source)
{
    if (ar.IsStoring()) {
        WriteCount16(ar, GetSize());
        // Walks a copy, so a change to m_boxes during a save cannot upset the loop.
        for (CBoxDoc* box : QList<CBoxDoc*>(m_boxes)) {
            ar << source.GetBoxPath(box);
            source.SaveModifiedBox(box);
        }
        return;
    }
    quint16 count;
    ar >> count;
    for (quint16 i = 0; i < count; ++i) {
        QString path;
        ar >> path;
        // Files below version 16 have their boxes looked up by relative name; later ones use the
        // project's present and saved locations. ReadProject must therefore set the version and
        // both locations beforehand.
        CBoxDoc* box = ar.m_nVersion < 16 ? source.OpenRelativeBox(path, true)
                                          : source.OpenBox(path, m_strCurrentLocation, m_strSavedLocation, true);
        if (box)
            AddUnique(box);
    }
}

// startPos applies only to the box at startIndex; later boxes are searched from their head. On
// success startIndex becomes the index of the box with the hit: a search from box 2 that finds the
// card in box 4 leaves 4 there.
POSITION CBoxDocArray::FindCard(const VokVWord* card, int& startIndex, POSITION startPos) const
{
    if (startIndex < 0)
        startIndex = 0;
    for (int i = startIndex; i < GetSize(); ++i) {
        POSITION pos = i == startIndex ? startPos : nullptr;
        int passed = 0;
        if (POSITION found = m_boxes[i]->FindCard(card, pos, passed)) {
            startIndex = i;
            return found;
        }
    }
    return nullptr;
}

// A list already visited answers true, which ends checks that lead back to it. On failure the
// visited list is emptied; on success it stays filled, and the caller has to release or clear it.
bool CBoxDocArray::AllReleasable()
{
    QList<CObject*>& visited = GetDocPool().Visited();
    if (visited.contains(this))
        return true;
    visited.append(this);
    for (CBoxDoc* box : QList<CBoxDoc*>(m_boxes)) {
        if (!box->IsReleasable()) {
            visited.clear();
            return false;
        }
    }
    return true;
}

void CBoxDocArray::ReleaseUnused()
{
    CDocPool& pool = GetDocPool();
    QList<CBoxDoc*> pending = m_boxes;
    for (int i = 0; i < pending.size();) {
        CBoxDoc* box = pending[i];
        // These checks fill the pool's visited list, which then names the whole group that can go
        // together.
        if (box->IsReleasable() && pool.AreLinkingDecksReleasable(box)) {
            const QList<CObject*>& visited = pool.Visited();
            pending.removeIf([&](CBoxDoc* b) { return visited.contains(b); });
            // The released boxes leave this list too, so it never points at a
            // deleted box.
            m_boxes.removeIf([&](CBoxDoc* b) { return visited.contains(b); });
            pool.ReleaseVisited();
            // The group is gone from pending, so positions have shifted, and a box passed over
            // earlier may have become free; the search starts again.
            i = 0;
        } else {
            // Leftovers of a failed check would count as visited in the next one.
            pool.Visited().clear();
            ++i;
        }
    }
}

// Compares each entry with those behind it, in its own box and the later ones, and removes the
// earlier of the two. A card in boxes 1 and 3 therefore stays in box 3.
int CBoxDocArray::RemoveDuplicates()
{
    CWaitCursor wait;
    bool asking = true;
    int deleted = 0;
    bool cancelled = false;
    for (int i = 0; i < GetSize() && !cancelled; ++i) {
        CBoxDoc* box = m_boxes[i];
        CVWordList& entries = *box->GetCardList();
        for (POSITION pos = entries.GetHeadPosition(); pos && !cancelled;) {
            // GetNext moves pos on before the entry may be removed, so the loop never steps from a
            // deleted position.
            POSITION current = pos;
            auto* entry = static_cast<BoxVWord*>(CObList::GetNext(pos));
            // The search starts behind the entry: in this box, or at the head
            // of the next one.
            int j = i;
            POSITION from = pos;
            // Behind the last entry pos is null, which would mean the head of this same box and
            // find the entry itself. The search moves to the next box instead, and in the last box
            // there is nothing left to compare.
            if (!from) {
                if (i + 1 >= GetSize())
                    continue;
                j = i + 1;
            }
            POSITION dup = FindCard(entry->m_pCard, j, from);
            if (!dup)
                continue;
            bool remove = true;
            if (asking) {
                wait.Pause();
                auto* other = static_cast<BoxVWord*>(CObList::GetAt(dup));
                DuplicateQuestion question;
                question.message = FormatString(IDS_DUPLICATE_DELETED, {QString::number(i), QString::number(j)});
                question.front = other->GetText(0);
                question.back = other->GetText(1);
                if (other->m_pDeck) {
                    question.frontFont = other->m_pDeck->GetLogFont(0);
                    question.backFont = other->m_pDeck->GetLogFont(1);
                }
                const int answer = GetWindowServices().AskDuplicate(question);
                wait.Resume();
                // Cancel ends both loops; what was removed before stays removed and is still
                // counted in the closing message.
                if (answer == IDCANCEL) {
                    cancelled = true;
                    break;
                }
                // From the next duplicate on, remove keeps its initial true and no question is
                // asked.
                if (question.doNotAsk)
                    asking = false;
                remove = answer == IDOK;
            }
            if (remove) {
                box->RemoveEntryAt(current);
                ++deleted;
            }
        }
    }
    wait.Pause();
    AfxMessageBox(IDS_DUPLICATES_COUNT, MB_OK, {QString::number(deleted)});
    return deleted;
}

// ---------------------------------------------------------------------------
// CBox

void CBox::Serialize(CArchive& ar)
{
    CVersionArchive& versioned = CVersionArchive::Require(ar);
    SerializeProject(versioned, PoolBoxSource());
}

void CBox::SerializeProject(CVersionArchive& ar, ProjectBoxSource& source)
{
    if (ar.IsStoring())
        WriteProject(ar, source);
    else
        ReadProject(ar, source);
    // IsModified is called for its side effect: it sets the flag again if a box or a deck of the
    // project still has unsaved changes.
    m_bModified = false;
    IsModified();
}

void CBox::ReadProject(CVersionArchive& ar, ProjectBoxSource& source)
{
    ar >> m_strSavedPath;
    int version = 0;
    // The first string decides the format: after a full path a version number follows, otherwise
    // the version counts as 0 for now and the box list comes next.
    if (!IsFullProjectPath(m_strSavedPath)) {
        AfxMessageBox(IDS_PROJECT_VERSION_45, MB_OK, {m_strPath});
        m_boxes.m_strCurrentLocation.clear();
        m_boxes.m_strSavedLocation.clear();
    } else {
        quint16 v;
        ar >> v;
        version = v;
        m_boxes.m_strCurrentLocation = m_strPath;
        m_boxes.m_strSavedLocation = m_strSavedPath;
    }
    ar.m_nVersion = version;
    m_boxes.SerializeBoxes(ar, source);

    // The oldest versions may end right after the box list.
    if (ar.BytesRemaining() > 0) {
        // This second number replaces the first. For files that began without a full path it is
        // the first version read, and it decides how the intervals are handled below.
        quint16 v;
        ar >> v;
        version = v;
        ar.m_nVersion = version;
    }

    if (version == 12) {
        AfxMessageBox(IDS_PROJECT_VERSION_12, MB_OK, {m_strPath});
        // The pool of these projects lies beside the project file.
        if (CBoxDoc* pool = source.OpenBox(Version12PoolPath(m_strPath), QString(), QString(), false)) {
            // InsertAt does not look for duplicates, so a pool that is already listed is taken out
            // first and thereby moved to the front.
            m_boxes.Remove(pool);
            m_boxes.InsertAt(0, pool);
        }
    }

    m_intervals.assign(size_t(m_boxes.GetSize()), std::nullopt);
    for (int i = 0; i < m_boxes.GetSize(); ++i) {
        // Version 12 stores intervals from box 1 on, so three boxes have two values and the pool
        // gets its default. Later versions store one for each box, earlier ones none.
        if ((version == 12 && i > 0) || version > 12) {
            qint32 seconds;
            ar >> seconds;
            m_intervals[size_t(i)] = seconds;
        } else {
            m_intervals[size_t(i)] = CAppSettings::GetDefaultInterval(i);
        }
    }
}

// Mirrors ReadProject: path, version, boxes, version again, intervals. The path written here is
// what a later load uses as the saved location, and GetBoxInterval supplies a default where none
// is set.
void CBox::WriteProject(CVersionArchive& ar, ProjectBoxSource& source)
{
    ar.m_nVersion = kVersion;
    ar << m_strPath << quint16(kVersion);
    m_boxes.SerializeBoxes(ar, source);
    ar << quint16(kVersion);
    for (int i = 0; i < m_boxes.GetSize(); ++i)
        ar << GetBoxInterval(i);
}

void CBox::readFailed()
{
    AfxMessageBox(IDS_PROJECT_NOT_LOADED, MB_OK, {m_strPath});
    // What was read stays, but nothing in it is a change of the learner's.
    m_bModified = false;
    m_bReadFailed = true;
}

// The path is set before reading because ReadProject needs it for its messages and to locate the
// boxes. File and archive errors end in readFailed, and the deck links are checked even then,
// since boxes read up to that point stay listed.
void CBox::Open(const QString& path)
{
    m_strPath = path;
    m_bReadFailed = false;
    try {
        CDiskFile file(path, CFile::modeRead);
        CVersionArchive ar(&file, CArchive::load, 4096);
        ar.m_strFileName = path;
        Serialize(ar);
    } catch (const CFileException&) {
        readFailed();
    } catch (const CArchiveException&) {
        readFailed();
    }
    GetDocPool().CheckDeckLinks();
}

// Writes the project file first, with the modified boxes saved along the way, then the modified
// decks linked to its boxes. If a deck fails, the result is false although the project file is
// already written, and the path is not remembered in the settings.
bool CBox::Save()
{
    const bool saved = SaveFileSafely(
        m_strPath,
        [&](CFile& file) {
            CVersionArchive ar(&file, CArchive::store, 4096);
            ar.m_strFileName = m_strPath;
            Serialize(ar);
            ar.Close();
        },
        [&](const CException&) { AfxMessageBox(IDS_PROJECT_NOT_SAVED, MB_OK, {m_strPath}); });
    if (!saved)
        return false;

    for (CVokDoc* deck : GetDocPool().Decks()) {
        if (!DeckBelongsTo(deck, m_boxes) || !deck->IsModified())
            continue;
        if (!SaveDocumentToOwnPath(deck)) {
            AfxMessageBox(IDS_PROJECT_NOT_SAVED, MB_OK, {deck->GetPathName()});
            return false;
        }
    }
    GetAppSettings().m_strBoxname = m_strPath;
    return true;
}

// True means the caller may go on: nothing was modified, the save worked, or the learner chose No.
// Cancel and a failed save return false.
bool CBox::SaveModified()
{
    if (!IsModified())
        return true;
    switch (AfxMessageBox(IDS_SAVE_PROJECT, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Save();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CBox::AnyProjectDeckModified()
{
    for (CVokDoc* deck : GetDocPool().Decks())
        if (deck->IsModified() && DeckBelongsTo(deck, m_boxes))
            return true;
    return false;
}

// More than a query: a modified box or deck found here is recorded in m_bModified, so the project
// stays modified even if that document is saved by itself later.
bool CBox::IsModified()
{
    if (m_bModified)
        return true;
    for (CBoxDoc* box : m_boxes.Boxes()) {
        if (box->IsModified()) {
            m_bModified = true;
            return true;
        }
    }
    if (AnyProjectDeckModified())
        m_bModified = true;
    return m_bModified;
}

bool CBox::AddBox(const QString& path)
{
    CDocPool& pool = GetDocPool();
    // A box already in the project is turned away here, before the project is marked as modified.
    if (CKadroDoc* known = pool.FindDocument(path, RUNTIME_CLASS(CBoxDoc)))
        if (m_boxes.IndexOf(static_cast<CBoxDoc*>(known)) >= 0)
            return false;
    m_bModified = true;
    auto* box = static_cast<CBoxDoc*>(pool.OpenDocument(path, QString(), QString(), RUNTIME_CLASS(CBoxDoc), false));
    if (m_boxes.IndexOf(box) >= 0)
        return false; // the pool found it under another spelling
    m_boxes.Add(box);
    ExtendIntervals();
    pool.CheckDeckLinks();
    return true;
}

// Returns false only if the box has changes that could not be saved; it then stays in the project.
// A path that matches no box counts as success.
bool CBox::DetachBox(const QString& path)
{
    m_bModified = true;
    CBoxDoc* box = nullptr;
    for (CBoxDoc* b : m_boxes.Boxes()) {
        if (b->GetPathName() == path) {
            box = b;
            break;
        }
    }
    if (!box)
        return true;
    if (box->IsModified() && !box->SaveToOwnPath()) {
        AfxMessageBox(IDS_PROJECT_NOT_SAVED, MB_OK, {path});
        return false;
    }
    // The box leaves the list before the pool may delete it, so no dangling pointer remains here.
    m_boxes.Remove(box);
    CDocPool& pool = GetDocPool();
    if (box->IsReleasable() && pool.AreLinkingDecksReleasable(box))
        pool.ReleaseVisited();
    else
        pool.Visited().clear();
    return true;
}

// The current size is the index of the next cell: with two intervals and four boxes, the defaults
// for boxes 2 and 3 are added. The list is never shortened.
void CBox::ExtendIntervals()
{
    while (m_intervals.size() < size_t(m_boxes.GetSize()))
        m_intervals.push_back(CAppSettings::GetDefaultInterval(int(m_intervals.size())));
}

qint32 CBox::GetBoxInterval(int index)
{
    if (index < 0 || index >= m_boxes.GetSize())
        return 0;
    ExtendIntervals();
    std::optional<qint32>& cell = m_intervals[size_t(index)];
    // An empty cell is filled with its default and keeps it, which is why reading an interval is
    // not const.
    if (!cell)
        cell = CAppSettings::GetDefaultInterval(index);
    return *cell;
}

void CBox::SetBoxInterval(int index, qint32 seconds)
{
    if (index < 0 || index >= m_boxes.GetSize())
        return;
    ExtendIntervals();
    m_intervals[size_t(index)] = seconds;
    // The due count depends on the interval, so a count made with the old one must not be used
    // again.
    m_boxes[index]->ResetDueCount();
    m_bModified = true;
}

int CBox::GetDueCount(int index)
{
    CBoxDoc* box = m_boxes.GetAt(index);
    return box ? box->GetDueCount(GetBoxInterval(index)) : 0;
}

// Takes up to count cards from the front of the pool and offers them to box 1 together. Those
// still in moved after AddCards return to the front of the pool in their old order: two left over
// go to positions 0 and 1.
void CBox::MovePoolToBox1(int count)
{
    CBoxDoc* pool = GetBox(0);
    CBoxDoc* box1 = GetBox(1);
    if (!pool || !box1)
        return;
    CVWordList moved;
    for (int i = 0; i < count && pool->GetCardList()->GetCount() > 0; ++i)
        if (VWord* card = pool->RemoveCard(0, false))
            moved.AddTail(card);
    box1->AddCards(moved);
    for (int i = 0; !moved.IsEmpty(); ++i)
        pool->AddCard(static_cast<VWord*>(moved.RemoveHead()), i);
}

CBoxDoc* CBox::GetNextBox(const CBoxDoc* box) const
{
    const int i = m_boxes.IndexOf(box);
    return i < 0 ? nullptr : m_boxes.GetAt(i + 1);
}
