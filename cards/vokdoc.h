#pragma once
// The deck: the document that owns its cards and stores them in a ".vok" file.
// Per side it holds the font and character format, word wrap, the question
// prompt, the keyboard layout and the virtual key set. It knows which boxes link
// its cards, keeps those links consistent when cards go, and finds its cards by
// card id for the box files.
//
// The deck file (all little-endian; strings, times and fonts in the archive's
// forms), as written (version 24):
//   version 24 (32-bit) | front font, back font (2 x 92 bytes) |
//   front colour, back colour (32-bit 0x00BBGGRR) |
//   per side: key-set flag (32-bit, 1 = a key-set body follows) and the body |
//   front wrap, back wrap (2 x 32-bit) | front prompt, back prompt |
//   front layout id, back layout id | deck path | card count (16-bit) and the
//   card records | deck path again | front key-set file, back key-set file
// Older versions lack fields from the end of that list or have other forms:
// fonts of 100 raw bytes (up to 3) or 60 bytes with an 8-bit face name (4 to
// 12), no colours before 11, no key sets before 5, no wraps before 8, no
// prompts before 15, no layout ids before 17, no key-set paths before 18, no
// deck path before the cards before 24; versions up to 8 end with the list of
// the deck's boxes.
#include "cards/boxlinks.h"
#include "cards/kadrodoc.h"
#include "cards/versionarchive.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"

#include <QHash>
#include <QList>
#include <QString>

class CKeyStorage;
class QObject;

// A view that lists a deck's cards and can be told to show one of them.
class CCardListView {
public:
    virtual ~CCardListView() = default;
    // Shows the card at `index` of `deck` (posted: runs after the current command).
    virtual void ShowCardInList(int index, CVokDoc* deck) = 0;
    // The view as an object, so that a posted call is dropped when it is gone.
    virtual QObject* ListViewObject() = 0;
};

class CVokDoc : public CKadroDoc, public CardOwner {
    DECLARE_DYNCREATE(CVokDoc)
public:
    CVokDoc();
    ~CVokDoc() override;

    // The card interface.
    CVWordList* GetCardList() override { return &m_cards; }
    // The base insertion; then, with "Auto Add" on and a project with a pool
    // open, the card is linked at the end of the pool.
    void AddCard(VWord* card, int index = -1) override;
    // Removes and deletes every box entry that links the card, then the base removal.
    VWord* RemoveCard(int index, bool deleteCard) override;
    LOGFONT GetLogFont(int side) override { return m_logFont[sideIndex(side)]; }
    CHARFORMAT GetCharFormat(int side) override { return m_charFormat[sideIndex(side)]; }
    bool GetWordWrap(int side) override { return m_bWordWrap[sideIndex(side)] != 0; }
    // Each card gets a new id and goes in through AddCard, so "Auto Add" applies.
    // The deck takes the cards out of the list; a card refused at the card limit
    // is deleted and the paste stops there with the user exception.
    void PasteCards(CVWordList& cards, int index) override;
    CVWordClipPacket* CopyCards(int first, int last) override;
    void MarkLinkedModified() override;
    void ResetStatistics() override;
    void SetDirty(bool dirty) override;
    void InvalidateIndex() override;
    bool IsDeck() const override { return true; }

    // Whether the deck may be deleted now (one step of the pool's release decision).
    bool IsReleasable();
    QString GetPrompt(int side) const { return m_strPrompt[sideIndex(side)]; }
    void SetPrompt(int side, const QString& prompt) { m_strPrompt[sideIndex(side)] = prompt; }
    QString GetLayoutId(int side) const { return m_strLayoutId[sideIndex(side)]; }
    void SetLayoutId(int side, const QString& id) { m_strLayoutId[sideIndex(side)] = id; }

    // Appends a copy of every card of `source` (a deck or a box) without limit
    // test, view update or "Auto Add", then takes its side fonts.
    void AppendDeck(CKadroDoc* source);
    void AddLinkingBox(CLinkingBox* box);
    // Forgets a box that goes away.
    void RemoveLinkingBox(CLinkingBox* box) { m_linkingBoxes.removeAll(box); }
    const QList<CLinkingBox*>& GetLinkingBoxes() const { return m_linkingBoxes; }
    void SetSideFont(int side, const LOGFONT& font);
    // The side's character format alone (the font stays); marks the deck modified.
    void SetSideCharFormat(int side, const CHARFORMAT& format);
    // Tells the first of the deck's list views to show the card at `index`
    // (0 or more), after the current command; nothing without a list view.
    void ShowCardInList(int index);
    void SetWordWrap(int side, bool wrap);
    // Drops every linking box that no longer links a card of this deck.
    void ValidateBoxLinks();
    // Puts every card into the project's pool (box 0); with `skipLinked`, cards
    // some box of the project already links are left out. 35364 without a pool.
    void AddToProject(bool skipLinked);
    bool IsInProject();
    // Updates the views of the linking boxes.
    void UpdateBoxViews(quintptr hint, CObject* hintObject);

    // Switches to the side's keyboard layout (0 front, 1 back; nothing without
    // one); -1 goes back to the layout the program started with.
    void ActivateKeyboardLayout(int side);

    // Key sets: a side's set is either owned by the deck (read inline or made
    // for it) or belongs to the key-set cache.
    CKeyStorage* GetKeyboard(int side) const { return m_pKeys[sideIndex(side)]; }
    bool OwnsKeyboard(int side) const { return m_bOwnsKeys[sideIndex(side)]; }
    // Sets a set of the cache (not owned); an owned previous set is deleted.
    void SetKeyboard(int side, CKeyStorage* keys);
    // Gives the side an empty set of its own.
    void NewOwnedKeySet(int side);
    void ReleaseKeySets();
    void UseStandardKeySets();

    // The deck card with the id (the later one of two with the same id), or null.
    VokVWord* FindCardById(const VokVWordId& id);
    // Exchanges fronts and backs of every card and of the deck's side settings.
    void SwapSides();
    // Gives every side without rich text one made from its plain text in the
    // side's character format.
    void RenderMissingRtf();

    // The deck's save and Save As.
    void OnFileSave();
    void OnFileSaveAs();

    // The deck file. Needs a CVersionArchive.
    void Serialize(CArchive& ar) override;

    // Framework operations.
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    bool CanCloseFrame(CFrameWnd* frame) override;
    bool SaveModified() override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

    // CardOwner: where the deck was saved (read from its file) and where it is now.
    QString GetSavedPath() const override { return m_strSavedPath; }
    QString GetCurrentPath() const override { return GetPathName(); }

    // The file name of an inline key set that has no file of its own: the deck's
    // path without its extension, plus ".key" for a set both sides share, or the
    // side digit and ".key".
    static QString KeySetFileName(const QString& deckPath, int side, bool shared);

private:
    static int sideIndex(int side) { return side == 0 ? 0 : 1; }
    void readDeck(CVersionArchive& ar);
    void writeDeck(CVersionArchive& ar);
    void readKeySetPaths(CVersionArchive& ar);
    void handOwnedKeySetsToCache();
    void saveAfterCommit();
    void deleteKeySet(int side);
    bool saveDeck();
    void onSwapSides();
    void onUpdateFileSave(CCmdUI* ui);
    void onComposeInDeck();

    CVokVWordList m_cards;
    LOGFONT m_logFont[2];
    CHARFORMAT m_charFormat[2];
    qint32 m_bWordWrap[2] = {1, 1};
    QList<CLinkingBox*> m_linkingBoxes; // not owned
    CKeyStorage* m_pKeys[2] = {nullptr, nullptr};
    bool m_bOwnsKeys[2] = {false, false};
    QHash<VokVWordId, VokVWord*> m_idMap;
    bool m_bIdMapStale = true;
    QString m_strPrompt[2];
    QString m_strLayoutId[2];
    QString m_strSavedPath;
    QString m_strSavingPath; // the target while the deck is written
};
