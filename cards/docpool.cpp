/*
 * Keeps the loaded documents and hands out one object per path. An open request first looks among
 * the loaded documents, then reads the file into a fresh document that is already listed while it
 * is read. A failed read ends in a retry with a higher file limit, in the handling of a missing
 * file, or in a report and the exception passed on. Redirections from old paths to the files found
 * for them are shared by lookup, opening and missing-file handling. Documents must leave the
 * pool's lists before they are deleted, since the lists hold bare pointers.
 */
#include "cards/docpool.h"

#include "cards/cardids.h"
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/kadrodoc.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "platform/waitcursor.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/windowservices.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/loaderrors.h"
#include "shell/paths.h"

#include <QFileInfo>

#include <sys/resource.h>

#include <cerrno>
#include <limits>
#include <memory>

namespace {

// A load that keeps failing with "too many open files" although the limit
// was raised gives up after this many raises.
constexpr int kMaxHandleRetries = 8;
constexpr int kHandleStep = 5;

// Gives 20 when the system cannot be asked, and INT_MAX for an unlimited or larger value, so the
// result fits an int and can be compared with m_nHandleLimit.
int CurrentFileLimit()
{
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 20;
    return rl.rlim_cur == RLIM_INFINITY ? INT_MAX : int(qMin<rlim_t>(rl.rlim_cur, INT_MAX));
}

// Raises the soft limit of open files by `step`, up to the hard limit.
int RaiseFileLimit(int step)
{
    // With a soft limit of 1024, a hard limit of 1026 and a step of 5, 1029 is wanted and 1026 is
    // set. The limit is read back at the end, so a raise that did not take effect returns the old
    // value and the caller sees no gain.
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 20;
    if (rl.rlim_cur != RLIM_INFINITY) {
        rlim_t wanted = rl.rlim_cur + rlim_t(step);
        if (rl.rlim_max != RLIM_INFINITY && wanted > rl.rlim_max)
            wanted = rl.rlim_max;
        if (wanted > rl.rlim_cur) {
            rlimit raised = rl;
            raised.rlim_cur = wanted;
            setrlimit(RLIMIT_NOFILE, &raised);
        }
    }
    return CurrentFileLimit();
}

bool IsMissingFile(std::exception_ptr e)
{
    // An exception_ptr does not reveal its type, so the exception is thrown again here and sorted
    // by the catch clauses. It does not leave the function.
    try {
        std::rethrow_exception(e);
    } catch (const CFileException& fe) {
        return fe.m_cause == CFileException::fileNotFound || fe.m_cause == CFileException::badPath;
    } catch (...) {
    }
    return false;
}

bool IsTooManyFiles(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const CFileException& fe) {
        return fe.m_cause == CFileException::tooManyOpenFiles;
    } catch (...) {
    }
    return false;
}

bool IsUserException(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const CUserException&) {
        return true;
    } catch (...) {
    }
    return false;
}

bool IsOfClass(const CKadroDoc* doc, const CRuntimeClass* cls)
{
    return !cls || doc->IsKindOf(cls);
}

} // namespace

CDocPool& GetDocPool()
{
    // The pool is made on first use. Every call installs it as the deck host again if none or
    // another one is set.
    static CDocPool pool;
    if (GetDeckHost() != &pool)
        SetDeckHost(&pool);
    return pool;
}

bool SaveDocumentToOwnPath(CKadroDoc* doc)
{
    // The flag is cleared before the write and set again on failure, so after a failed save the
    // document counts as modified even if it was not before.
    doc->SetModifiedFlag(false);
    if (doc->OnSaveDocument(doc->GetPathName()))
        return true;
    doc->SetModifiedFlag(true);
    return false;
}

// The starting limit is the mark that a later raise must exceed to count as a gain.
CDocPool::CDocPool() : m_nHandleLimit(qMax(20, CurrentFileLimit())) {}

CDocPool::~CDocPool()
{
    // A host installed in the meantime is left alone. Clearing the lists deletes no document;
    // DeleteAllDocuments does that.
    if (GetDeckHost() == this)
        SetDeckHost(nullptr);
    m_loaded.clear();
    m_shown.clear();
    m_visited.clear();
    m_relink.clear();
}

CDocPool::HandleLimitRaiser CDocPool::SetHandleLimitRaiser(HandleLimitRaiser raiser)
{
    // The previous raiser is returned, so a caller can put it back. An empty one selects
    // RaiseFileLimit.
    return std::exchange(m_raiser, std::move(raiser));
}

void CDocPool::AddLoaded(CKadroDoc* doc)
{
    if (doc && !m_loaded.contains(doc))
        m_loaded.append(doc);
}

void CDocPool::RemoveLoaded(CKadroDoc* doc)
{
    // The document leaves all three lists at once, so none of them names it after its deletion.
    // The caller does the deleting.
    m_loaded.removeAll(doc);
    m_shown.removeAll(doc);
    m_visited.removeAll(doc);
}

void CDocPool::AddShown(CKadroDoc* doc)
{
    if (doc && !m_shown.contains(doc))
        m_shown.append(doc);
}

void CDocPool::RemoveShown(CKadroDoc* doc)
{
    m_shown.removeOne(doc);
}

QList<CVokDoc*> CDocPool::Decks() const
{
    QList<CVokDoc*> decks;
    for (CKadroDoc* doc : m_loaded)
        if (auto* deck = DynamicDowncast<CVokDoc>(doc))
            decks.append(deck);
    return decks;
}

QList<CBoxDoc*> CDocPool::BoxDocs() const
{
    QList<CBoxDoc*> boxes;
    for (CKadroDoc* doc : m_loaded)
        if (auto* box = DynamicDowncast<CBoxDoc>(doc))
            boxes.append(box);
    return boxes;
}

QString CDocPool::LookupRelink(const QString& path) const
{
    return m_relink.value(path);
}

void CDocPool::SetRelink(const QString& from, const QString& to)
{
    if (from != to)
        m_relink.insert(from, to);
}

CKadroDoc* CDocPool::FindDocument(const QString& path, const CRuntimeClass* cls) const
{
    // One redirection is followed, not a chain: with A to B and B to C stored, asking for A looks
    // for a document at B. Paths are compared exactly, including case.
    const auto it = m_relink.constFind(path);
    const QString& wanted = it != m_relink.constEnd() ? *it : path;
    for (CKadroDoc* doc : m_loaded)
        if (IsOfClass(doc, cls) && doc->GetPathName() == wanted)
            return doc;
    return nullptr;
}

CKadroDoc* CDocPool::OpenDocument(const QString& path, const QString& current, const QString& saved,
                                  const CRuntimeClass* cls, bool maySearch)
{
    if (CKadroDoc* doc = FindDocument(path, cls))
        return doc;
    // Equal paths mean the referring file has not moved, so `path` is used as it stands.
    // LoadDocument returns a document or throws, so its result needs no null test.
    if (current == saved) {
        CKadroDoc* doc = LoadDocument(path, cls, maySearch);
        SetRelink(path, doc->GetPathName());
        return doc;
    }
    const QString moved = RelocatePath(current, saved, path);
    CKadroDoc* doc = FindDocument(moved, cls);
    if (!doc)
        doc = LoadDocument(moved, cls, maySearch);
    // The document can come from yet another place, such as a file the user chose. If /a/x.vok was
    // relocated to /b/x.vok but found as /c/x.vok, /a/x.vok is redirected straight to /c/x.vok and
    // the entry for /b/x.vok is dropped.
    if (doc->GetPathName() == moved) {
        SetRelink(path, moved);
    } else {
        SetRelink(path, doc->GetPathName());
        if (moved != path)
            m_relink.remove(moved);
    }
    return doc;
}

CKadroDoc* CDocPool::OpenRelativeDocument(const QString& name, const CRuntimeClass* cls, bool maySearch)
{
    // Two empty paths are equal, so OpenDocument skips the relocation.
    return OpenDocument(MakeWorkPath(name), {}, {}, cls, maySearch);
}

CKadroDoc* CDocPool::NewDocument(const QString& path, const CRuntimeClass* cls, bool addToRecent)
{
    // A null class, or one whose objects are no CKadroDoc, ends in a badClass exception after the
    // object is deleted.
    CObject* object = cls ? cls->CreateObject() : nullptr;
    auto* doc = DynamicDowncast<CKadroDoc>(object);
    if (!doc) {
        delete object;
        AfxThrowArchiveException(CArchiveException::badClass, path);
    }
    GetWindowServices().AttachTemplate(doc);
    doc->SetPathName(path, addToRecent);
    doc->SetModifiedFlag(true);
    // Listed before its content is read: a request for the same path during the reading gets this
    // object instead of a second one. LoadDocument takes it out again on failure.
    AddLoaded(doc);
    return doc;
}

CKadroDoc* CDocPool::CreateDocument(const QString& path, const CRuntimeClass* cls)
{
    return NewDocument(path, cls, true);
}

CKadroDoc* CDocPool::LoadDocument(const QString& requested, const CRuntimeClass* cls, bool maySearch)
{
    // A file made on Windows may name "SAMPLE.BAR" for "Sample.bar".
    QString path = requested;
    if (!FileExists(path)) {
        path = FindPathIgnoringCase(requested);
        // The document may already be loaded under the spelling found on disk, so the list is
        // asked again before a second object is made.
        if (path != requested)
            if (CKadroDoc* doc = FindDocument(path, cls))
                return doc;
    }

    CKadroDoc* doc = NewDocument(path, cls, true);
    doc->UpdateWriteProtection();

    // The exception is kept and handled after the block, so the wait cursor is gone before a
    // message or file dialog opens.
    std::exception_ptr failure;
    {
        CWaitCursor wait;
        try {
            // Only a plain file holds a document: a device or a pipe named in a
            // damaged file is not read (it might never end).
            // A path holding a NUL character would open the part before it:
            // it counts as missing.
            if (!IsUsablePath(path))
                AfxThrowFileException(CFileException::badPath, EINVAL, path);
            const QFileInfo info(path);
            if (info.exists() && !info.isFile())
                AfxThrowFileException(CFileException::badPath, -1, path);
            // The document is read from memory: every checked length then
            // costs no call to the file system.
            CMemFile file(ReadWholeFile(path));
            CVersionArchive ar(&file, CArchive::load, 4096);
            ar.m_strFileName = path;
            doc->Serialize(ar);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure) {
        m_nRetries = 0;
        AddLoaded(doc);
        return doc;
    }

    // Must come before the retry: OpenDocument would otherwise find the failed document in the
    // list and return it instead of reading the file again.
    RemoveLoaded(doc);
    if (IsTooManyFiles(failure)) {
        HandleLimitRaiser raise = m_raiser ? m_raiser : HandleLimitRaiser(RaiseFileLimit);
        const int limit = raise(kHandleStep);
        // A retry needs a real gain: with a known limit of 1024, a raiser result of 1029 tries
        // again, while 1024 gives up. The retry count is a member because the attempts are nested
        // calls.
        const bool raised = limit > m_nHandleLimit && m_nRetries < kMaxHandleRetries;
        m_nHandleLimit = qMax(m_nHandleLimit, limit);
        if (raised) {
            ++m_nRetries;
            delete doc;
            return OpenDocument(path, QString(), QString(), cls, maySearch);
        }
        m_nRetries = 0;
        AfxMessageBox(IDS_TOO_MANY_FILES, MB_OK, {path, QString::number(m_nHandleLimit)});
        delete doc;
        std::rethrow_exception(failure);
    }
    m_nRetries = 0;
    if (IsMissingFile(failure))
        return HandleMissingFile(doc, path, cls, maySearch);
    // A CUserException passes on without a report; by convention it means the user already knows
    // of the failure.
    if (!IsUserException(failure))
        ReportLoadException(path, failure);
    delete doc;
    std::rethrow_exception(failure);
}

CKadroDoc* CDocPool::HandleMissingFile(CKadroDoc* doc, const QString& path, const CRuntimeClass* cls, bool maySearch)
{
    // A file the user found once is not asked for again. A chain of such
    // redirections is followed only as long as it meets no path twice.
    const QString mapped = LookupRelink(path);
    // Takes over `doc`, which is either deleted or returned. With A to B and B to A stored and
    // both files missing, opening A goes on to B and stops there, since A is already in the chain.
    if (!mapped.isEmpty() && mapped != path && !m_relinkChain.contains(mapped)) {
        delete doc;
        const bool outermost = m_relinkChain.isEmpty();
        m_relinkChain.insert(path);
        struct ChainEnd {
            QSet<QString>& chain;
            bool outermost;
            // Runs on return and on an exception alike. Just the outermost call empties the chain,
            // because the nested ones still need it to recognise paths.
            ~ChainEnd()
            {
                if (outermost)
                    chain.clear();
            }
        } end{m_relinkChain, outermost};
        return OpenDocument(mapped, QString(), QString(), cls, maySearch);
    }

    const bool isDeck = DynamicDowncast<CVokDoc>(doc) != nullptr;
    if (maySearch) {
        const QString message = FormatString(isDeck ? IDS_DECK_MISSING : IDS_BOX_MISSING, {path});
        const int answer = GetWindowServices().AskMissingFile(message);
        if (answer == IDOK) {
            // The document found replaces the empty one. If the search fails, the empty document
            // stays and is returned under the missing path.
            if (CKadroDoc* found = FindFile(doc)) {
                delete doc;
                doc = found;
            } else {
                AfxMessageBox(IDS_SEARCH_ABORTED, MB_OK);
            }
        } else if (isDeck) {
            // The links to the deck go: its cards are gone, so the entries
            // that refer to them are dropped when their boxes are read.
            doc->SetModifiedFlag(false);
        }
    }
    // Without a search the empty document stays under the missing path,
    // modified; a project's new box file comes into being this way.
    AddLoaded(doc);
    doc->MarkLinkedModified();
    return doc;
}

CKadroDoc* CDocPool::FindFile(CKadroDoc* doc)
{
    const bool isDeck = DynamicDowncast<CVokDoc>(doc) != nullptr;
    // Only an existing file can stand in for a missing one.
    FileRequest request = isDeck ? OpenFileRequest(QStringLiteral("vok"), IDS_DECK_FILTER, IDS_DECK_TITLE)
                                 : OpenFileRequest(QStringLiteral("box"), IDS_BOX_FILTER, IDS_BOX_TITLE);
    request.initialPath = doc->GetPathName();
    const QString chosen = GetWindowServices().ChooseFile(request);
    // A cancelled dialog and a file that cannot be opened both give null, which the caller reports
    // as an aborted search.
    if (chosen.isEmpty() || !CanOpenFile(chosen))
        return nullptr;
    SetRelink(doc->GetPathName(), chosen);
    try {
        return OpenDocument(chosen, QString(), QString(), doc->GetRuntimeClass(), true);
    } catch (...) {
        return nullptr;
    }
}

void CDocPool::ReleaseDocument(CKadroDoc* doc)
{
    if (doc && m_loaded.contains(doc) && !m_shown.contains(doc))
        doc->OnCloseDocument();
}

void CDocPool::CloseAllBoxes()
{
    // Closing a box can take other documents out of the list and shift the positions, so a shorter
    // list is searched from the start. A box that stays listed is stepped over, or the loop would
    // close it forever.
    for (int i = 0; i < m_loaded.size();) {
        auto* box = DynamicDowncast<CBoxDoc>(m_loaded[i]);
        if (!box) {
            ++i;
            continue;
        }
        const qsizetype before = m_loaded.size();
        box->OnCloseDocument();
        if (m_loaded.size() < before)
            i = 0;
        else
            ++i;
    }
}

void CDocPool::DeleteAllDocuments()
{
    m_visited.clear();
    while (!m_loaded.isEmpty()) {
        CKadroDoc* doc = m_loaded.first();
        // With auto-delete off, the base class's closing leaves the object alive for the delete
        // below. The qualified call bypasses the overrides of decks and boxes.
        doc->m_bAutoDelete = false;
        doc->CKadroDoc::OnCloseDocument();
        RemoveLoaded(doc);
        delete doc;
    }
    m_shown.clear();
}

void CDocPool::CheckDeckLinks()
{
    // Decks() returns a list of its own, so the loop does not depend on m_loaded staying
    // unchanged.
    for (CVokDoc* deck : Decks())
        deck->ValidateBoxLinks();
}

void CDocPool::ReleaseVisited()
{
    QList<CObject*> docs;
    for (CObject* o : m_visited)
        if (DynamicDowncast<CKadroDoc>(o))
            docs.append(o);
    m_visited = docs;
    // Boxes first: their entries point into the decks. Each document is
    // closed while it is still in the list, so its closing only closes its
    // windows and leaves the deleting to this loop.
    auto release = [this](CKadroDoc* doc) {
        doc->OnCloseDocument();
        m_visited.removeAll(doc);
        RemoveLoaded(doc);
        delete doc;
    };
    // Both lists are filled before the first release, while the objects are still alive to be
    // asked for their class.
    QList<CKadroDoc*> boxes;
    QList<CKadroDoc*> others;
    for (CObject* o : docs)
        (DynamicDowncast<CBoxDoc>(o) ? boxes : others).append(static_cast<CKadroDoc*>(o));
    for (CKadroDoc* box : boxes)
        release(box);
    for (CKadroDoc* doc : others)
        release(doc);
    m_visited.clear();
}

bool CDocPool::AreLinkingDecksReleasable(CBoxDoc* box)
{
    // Decks that do not link the box are not asked, and the first refusal ends the search. A box
    // that no loaded deck links gives true.
    for (CVokDoc* deck : Decks())
        if (deck->GetLinkingBoxes().contains(box) && !deck->IsReleasable())
            return false;
    return true;
}

bool CDocPool::IsShownDocument(const CKadroDoc* doc) const
{
    return m_shown.contains(const_cast<CKadroDoc*>(doc));
}

bool CDocPool::IsVisited(const CKadroDoc* doc) const
{
    return m_visited.contains(const_cast<CKadroDoc*>(doc));
}

void CDocPool::AppendVisited(CKadroDoc* doc)
{
    m_visited.append(doc);
}

void CDocPool::RemoveVisited(CKadroDoc* doc)
{
    m_visited.removeAll(doc);
}

int CDocPool::ProjectBoxCount() const
{
    const CBox* project = m_pProject;
    return project ? project->GetBoxCount() : 0;
}

CLinkingBox* CDocPool::ProjectBox(int index)
{
    const CBox* project = m_pProject;
    return project ? project->GetBox(index) : nullptr;
}

int CDocPool::IndexOfBox(const CLinkingBox* box) const
{
    const CBox* project = m_pProject;
    const auto* doc = dynamic_cast<const CBoxDoc*>(box);
    // A null pointer, a linking box that is no CBoxDoc, or no open project gives -1.
    return project && doc ? project->IndexOfBox(doc) : -1;
}

bool CDocPool::ProjectLinksCard(const VWord* card)
{
    CBox* project = m_pProject;
    // The search needs a deck card; a card of another class gives false, as does having no
    // project.
    const auto* deckCard = DynamicDowncast<VokVWord>(const_cast<VWord*>(card));
    if (!project || !deckCard)
        return false;
    int index = 0;
    return project->Boxes().FindCard(deckCard, index, nullptr) != nullptr;
}

void CDocPool::ReadDeckBoxList(CArchive& ar, CVokDoc* /*deck*/, QList<CLinkingBox*>& boxes)
{
    CVersionArchive& versioned = CVersionArchive::Require(ar);
    CBoxDocArray list;
    list.SerializeBoxes(versioned, PoolBoxSource());
    for (CBoxDoc* box : list.Boxes())
        boxes.append(box);
}

bool IsTakenPath(const QString& path)
{
    // A loaded document may have no file yet, so the disk alone is not enough. FindDocument
    // follows redirections, so a path redirected to a loaded document is taken too.
    return QFileInfo::exists(path) || GetDocPool().FindDocument(path);
}
