#pragma once
// What a deck needs of the boxes that link its cards, of the open project and
// of the document pool. The box document and the pool implement these; the pool
// installs itself with SetDeckHost. With no host installed no project is open,
// no document is pooled, and a deck links no box.
#include <QList>

class CArchive;
class CKadroDoc;
class CVokDoc;
class VokVWord;
class VWord;

// A box document whose entries link cards of a deck.
class CLinkingBox {
public:
    virtual ~CLinkingBox() = default;

    // The box as a document: its modified flag, views, path and write protection.
    virtual CKadroDoc* GetBoxDocument() = 0;
    // Whether any entry of the box links a card of the deck.
    virtual bool LinksDeck(const CVokDoc* deck) const = 0;
    // Takes out and deletes every entry that links the card; when one was
    // removed the box runs its OnCardsChanged. Returns the number removed.
    virtual int RemoveCardLinks(const VWord* card) = 0;
    // Links the deck card at the index (-1 = at the end); with `onlyIfInDeck`
    // only when the card is in that deck.
    virtual void InsertCardLink(VokVWord* card, CVokDoc* deck, int index, bool onlyIfInDeck) = 0;
    // The box's own step of a release decision of the pool.
    virtual bool IsReleasable() = 0;
    // Writes the box to its own path; false when that failed.
    virtual bool SaveToOwnPath() = 0;
};

// The document pool and the open project.
class CDeckHost {
public:
    virtual ~CDeckHost() = default;

    // The pool's list of loaded documents.
    virtual void AddLoadedDocument(CKadroDoc* doc) = 0;
    virtual void RemoveLoadedDocument(CKadroDoc* doc) = 0;
    // The pool's list of documents that a window shows.
    virtual bool IsShownDocument(const CKadroDoc* doc) const = 0;
    // The visited list of the release decision under way.
    virtual bool IsVisited(const CKadroDoc* doc) const = 0;
    virtual bool IsVisitedEmpty() const = 0;
    virtual void AppendVisited(CKadroDoc* doc) = 0;
    virtual void RemoveVisited(CKadroDoc* doc) = 0;
    virtual void ClearVisited() = 0;
    // Deletes what the decision visited.
    virtual void ReleaseVisited() = 0;

    // The boxes of the open project, pool first; 0 when no project is open.
    virtual int ProjectBoxCount() const = 0;
    virtual CLinkingBox* ProjectBox(int index) = 0;
    // The position of the box in the open project, -1 when it is not in it.
    virtual int IndexOfBox(const CLinkingBox* box) const = 0;
    // Whether some box of the project, the pool included, links the card.
    virtual bool ProjectLinksCard(const VWord* card) = 0;

    // Reads the list of boxes that decks of format 8 and older carry after their
    // cards (the project's box-list record), opening the boxes through the pool.
    virtual void ReadDeckBoxList(CArchive& ar, CVokDoc* deck, QList<CLinkingBox*>& boxes) = 0;
};

CDeckHost* GetDeckHost();
// Installs the host (not owned); null removes it.
void SetDeckHost(CDeckHost* host);
