#pragma once
// The box document: one box of a project (box 0 is the pool). It holds an
// ordered list of entries (BoxVWord), each linking a card of a deck and the
// moment the card entered the box. The box owns its entries, never the deck
// cards. Every box belongs to the document pool.
//
// Box file, as written (integers little-endian):
//   version (32 bit, 24), the box's path (string), entry count (16 bit), and
//   per entry: deck kind (16 bit: 1 = the deck's path follows, 0 = a 32-bit
//   index into the decks named before in this file), then the card-id record
//   (24 bytes) and the stamp (32-bit time).
// Older files: before version 16 no box path, and each entry names its deck
// by a path relative to the working directory; versions 9 to 11 store no
// stamp; versions up to 8 find the card by its 16-bit position in its deck.
#include "cards/boxlinks.h"
#include "cards/kadrodoc.h"
#include "cards/versionarchive.h"
#include "cards/vwordlist.h"
#include "platform/ctime.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class BoxVWord;
class CVokDoc;
class CVWordClipPacket;
class VokVWord;

// The due rule. An entry of a box with a review interval of `interval` seconds
// is due when it has been in the box for longer than the adjusted interval: an
// interval of a day or more counts twelve hours less, so a card put in a box
// in the evening is due the next morning.
qint64 AdjustedInterval(qint32 interval);
// Strictly older: an entry whose age equals the adjusted interval is not due.
bool IsEntryDue(CTime reference, CTime stamp, qint32 interval);

class CBoxDoc : public CKadroDoc, public CardOwner, public BoxListContext, public CLinkingBox {
    DECLARE_SERIAL(CBoxDoc)
public:
    static constexpr int kVersion = 24;

    CBoxDoc();
    // Deletes the entries, and takes the box out of every deck's list of
    // linking boxes, so no deck keeps pointing at it.
    ~CBoxDoc() override;

    // --- framework document
    void Serialize(CArchive& ar) override;
    // Never enters the recent-file list.
    void SetPathName(const QString& path, bool addToRecent = true) override;
    // Reads the box file through the versioned archive, as the pool does; a
    // failure is reported and gives false.
    bool OnOpenDocument(const QString& path) override;
    void OnCloseDocument() override;
    bool CanCloseFrame(CFrameWnd* frame) override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Writes the box file through a temporary file; a failure is reported.
    bool OnSaveDocument(const QString& path) override;

    // --- card interface
    CVWordList* GetCardList() override { return &m_entries; }
    void AddCard(VWord* card, int index = -1) override;
    LOGFONT GetLogFont(int side) override;
    CHARFORMAT GetCharFormat(int side) override;
    bool GetWordWrap(int side) override;
    void OnCardsChanged() override;
    void PasteCards(CVWordList& entries, int index) override;
    CVWordClipPacket* CopyCards(int first, int last) override;
    void MarkLinkedModified() override;
    void ResetStatistics() override;
    void SetDirty(bool flag) override;
    void SortDueFirst() override;
    // Mastery of the current project: the cards of every box by box index
    // (the pool in the first group). Without a project: zeros and no texts.
    CardClassCounts CountMastery() override;

    // --- links
    // Makes an entry stamped now for `card` and inserts it at `index` (-1
    // appends). From a deck, `card` is a card of that deck (with
    // `onlyIfInDeck`, nothing is inserted unless the deck still holds it);
    // from a box, `card` is one of its entries and the new entry links the
    // same card. Returns the entry, or null when nothing was inserted.
    BoxVWord* InsertCardLink(VWord* card, CKadroDoc* source, int index, bool onlyIfInDeck);
    void InsertCardLink(VokVWord* card, CVokDoc* deck, int index, bool onlyIfInDeck) override;
    // Appends the entries (the box takes them over); in a box of the current
    // project each card's highest box becomes this box's index. When the box
    // is full, the entries not added stay in `entries` for the caller and the
    // result is false.
    bool AddCards(CVWordList& entries);
    // The entry that links `card`, searched from `pos` (null: the first entry)
    // inclusive. `pos` is left at the entry after the one found and `index`
    // receives the entries passed before it. Not found: null, index -1.
    POSITION FindCard(const VokVWord* card, POSITION& pos, int& index) const;
    // Whether any entry links a card of `deck`.
    bool LinksDeck(const CVokDoc* deck) const override;
    // Deletes the entry at `pos` (a node of this box's list).
    void RemoveEntryAt(POSITION pos);
    // Deletes every entry that links `card`; returns how many.
    int RemoveCardLinks(const VWord* card) override;
    CKadroDoc* GetBoxDocument() override { return this; }

    // --- due cards
    int GetDueCount(qint32 interval);
    // Extends the cached count from the first entry not counted before;
    // true when it grew. Without a cached count, counts afresh (true).
    bool UpdateDueCount(qint32 interval);
    // Forgets the cached count.
    void ResetDueCount();
    int GetBoxNumber() const { return m_nBoxNumber; }

    // --- release and save
    bool IsReleasable() override;
    // Saves the box to its own path; on failure it stays modified. Linked
    // modified decks are saved with it.
    bool SaveToOwnPath() override;
    void OnCompose();
    void OnFileSave();

    // --- what the card records see of their owner
    QString GetSavedPath() const override { return m_strSavedBoxPath; }
    QString GetCurrentPath() const override { return GetPathName(); }

    // --- the box-file form of the list
    void ResetDeckTable() override;
    QString GetBoxPath() const override { return GetPathName(); }
    void SetStoredBoxPath(const QString& path) override { m_strSavedBoxPath = path; }
    void SerializeEntry(CVersionArchive& ar, CObject* entry) override;

    // The deck table of the file being read (paths in order of first
    // appearance) and the deck numbers of the file being written.
    QStringList m_deckTable;
    QList<CVokDoc*> m_deckDocs; // the deck each table entry was opened as
    QHash<QString, int> m_deckIndex;

public:
    // The box's index in the open project; -1 outside it or without one.
    int IndexInProject() const;

private:
    friend class BoxVWord;
    void ReadBox(CVersionArchive& ar);
    void WriteBox(CVersionArchive& ar);
    // Counts on from the cached position; returns how many became due.
    int CountOn(qint32 interval);
    CVokDoc* FirstDeck() const;

    CVWordList m_entries;
    int m_nBoxNumber = 0;
    CTime m_tReference;
    int m_nDueCount = -1;
    POSITION m_posDue = nullptr;
    QString m_strSavedBoxPath;
    bool m_bDropped = false;
};

// The index in the open project of the box that `doc` is; -1 for a deck, a box
// outside the project or no project.
int ProjectIndexOf(CKadroDoc* doc);
