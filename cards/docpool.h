#pragma once
// The document pool: the one registry of every loaded deck and box. Whoever
// needs a deck or a box by its path asks the pool, which gives every caller of
// the same path the same document, loads what is not loaded yet (moving stored
// paths along with a moved referring file), lets the user find a missing file
// or drop the links to it, and takes part in deciding when a document may go.
//
// The pool owns its documents. They are deleted by the release rules of decks
// and boxes, or all together at shut-down (DeleteAllDocuments).
#include "cards/boxlinks.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class CBoxDoc;
class CDocument;
class CKadroDoc;
class CObject;
class CBox;
class CVokDoc;
struct CRuntimeClass;

class CDocPool : public CDeckHost {
public:
    CDocPool();
    ~CDocPool() override;
    CDocPool(const CDocPool&) = delete;
    CDocPool& operator=(const CDocPool&) = delete;

    // The pooled document for `path`, loaded when it is not pooled yet; never
    // null. `current` and `saved` are the present and the stored path of the
    // file that names `path`; when they differ the path is moved along first.
    // `maySearch` allows asking the user for a missing file.
    CKadroDoc* OpenDocument(const QString& path, const QString& current, const QString& saved,
                            const CRuntimeClass* cls, bool maySearch);
    // For names stored relative to the working directory.
    CKadroDoc* OpenRelativeDocument(const QString& name, const CRuntimeClass* cls, bool maySearch);
    // The pooled document of that class (any class when null) for `path`, after
    // the relink map; paths compare exactly. Null when there is none.
    CKadroDoc* FindDocument(const QString& path, const CRuntimeClass* cls = nullptr) const;
    // A new, empty, modified document that is not read from disk.
    CKadroDoc* CreateDocument(const QString& path, const CRuntimeClass* cls);
    // Creates a document and reads it from `path`. A missing file gives the
    // found document or an empty one; other failures are reported and passed on.
    CKadroDoc* LoadDocument(const QString& path, const CRuntimeClass* cls, bool maySearch);
    // Lets the user choose the file of a missing document and opens it; null
    // when the user cancels or the chosen file cannot be opened.
    CKadroDoc* FindFile(CKadroDoc* doc);
    // The path a requested path was found under, or "".
    QString LookupRelink(const QString& path) const;

    // A window gives its document back; when no window shows it any more it
    // is closed, which deletes it when the release rules allow.
    void ReleaseDocument(CKadroDoc* doc);
    // Closes every pooled box (after a project was closed).
    void CloseAllBoxes();
    // Closes and deletes every pooled document, without questions (shut-down).
    void DeleteAllDocuments();
    // Every pooled deck drops the boxes that no longer hold any of its cards.
    void CheckDeckLinks();
    // Deletes what a release decision left in the visited list.
    void ReleaseVisited() override;
    // Whether every pooled deck that the box links is releasable.
    bool AreLinkingDecksReleasable(CBoxDoc* box);

    QList<CKadroDoc*>& Loaded() { return m_loaded; }
    QList<CKadroDoc*>& Shown() { return m_shown; }
    QList<CObject*>& Visited() { return m_visited; }
    bool IsLoaded(const CKadroDoc* doc) const { return m_loaded.contains(const_cast<CKadroDoc*>(doc)); }
    // The pooled decks and boxes, in the order of the loaded list.
    QList<CVokDoc*> Decks() const;
    QList<CBoxDoc*> BoxDocs() const;

    // Documents enter and leave the loaded list through these.
    void AddLoaded(CKadroDoc* doc);
    // Takes the document out of every list of the pool.
    void RemoveLoaded(CKadroDoc* doc);
    void AddShown(CKadroDoc* doc);
    void RemoveShown(CKadroDoc* doc);

    // What decks ask of the pool and of the current project.
    void AddLoadedDocument(CKadroDoc* doc) override { AddLoaded(doc); }
    void RemoveLoadedDocument(CKadroDoc* doc) override { RemoveLoaded(doc); }
    bool IsShownDocument(const CKadroDoc* doc) const override;
    bool IsVisited(const CKadroDoc* doc) const override;
    bool IsVisitedEmpty() const override { return m_visited.isEmpty(); }
    void AppendVisited(CKadroDoc* doc) override;
    void RemoveVisited(CKadroDoc* doc) override;
    void ClearVisited() override { m_visited.clear(); }
    int ProjectBoxCount() const override;
    CLinkingBox* ProjectBox(int index) override;
    int IndexOfBox(const CLinkingBox* box) const override;
    bool ProjectLinksCard(const VWord* card) override;
    void ReadDeckBoxList(CArchive& ar, CVokDoc* deck, QList<CLinkingBox*>& boxes) override;

    // The open project (not owned; null: none). The application sets it when it
    // opens or closes the current project.
    CBox* GetCurrentProject() const { return m_pProject; }
    void SetCurrentProject(CBox* project) { m_pProject = project; }

    // Raises the number of files this process may hold open by `step`; gives
    // the limit in force afterwards. Tests replace it.
    using HandleLimitRaiser = std::function<int(int step)>;
    HandleLimitRaiser SetHandleLimitRaiser(HandleLimitRaiser raiser);
    int GetHandleLimit() const { return m_nHandleLimit; }

private:
    CKadroDoc* NewDocument(const QString& path, const CRuntimeClass* cls, bool addToRecent);
    CKadroDoc* HandleMissingFile(CKadroDoc* doc, const QString& path, const CRuntimeClass* cls, bool maySearch);
    void SetRelink(const QString& from, const QString& to);

    CBox* m_pProject = nullptr;
    QList<CKadroDoc*> m_loaded;
    QList<CKadroDoc*> m_shown;
    QList<CObject*> m_visited;
    QHash<QString, QString> m_relink;
    // The paths a relink chain passed through while it is followed.
    QSet<QString> m_relinkChain;
    int m_nHandleLimit = 0;
    int m_nRetries = 0;

    HandleLimitRaiser m_raiser;
};

// Saves a deck or box to its own path: its modified flag is cleared first and
// set again when the save fails (the save reports the failure).
bool SaveDocumentToOwnPath(CKadroDoc* doc);

// The program's one pool; it is the decks' host from its first use on.
CDocPool& GetDocPool();
// Whether a file or a pooled document already has the path.
bool IsTakenPath(const QString& path);
