#pragma once
// The document of everything that holds cards: the deck (CVokDoc) and the box.
// It adds to the document framework
//  - the card interface (access by index, fonts and formats per side, copy and
//    paste of card ranges, statistics reset, links between decks and boxes),
//  - write protection, detected from the file and shown in the title,
//  - registration in the document pool while the document lives,
//  - the card commands decks and boxes share: shuffle, the three sorts, the two
//    statistics, statistics reset and save. The commands that open windows or
//    dialogs (list window, review, export, slideshow, the sort and statistics
//    dialogs) reach their windows through CardDocumentUi.
#include "platform/charformat.h"
#include "cards/cardids.h"
#include "platform/windowservices.h"
#include "richedit/multiricheditdoc.h"

#include <QString>
#include <functional>

class CChecker;
class CVWordClipPacket;
class CVWordList;
class VWord;

// Update hints the card documents send to their views.

// The command ids of the card documents.

// The cards held at most by one card document.
constexpr int kMaxCards = 32000;

class CKadroDoc : public CMultiRichEditDoc {
    DECLARE_DYNAMIC(CKadroDoc)
public:
    CKadroDoc();
    ~CKadroDoc() override;

    // The card interface.
    virtual CVWordList* GetCardList() = 0;
    // Inserts the card before the one at `index`, or appends it (-1, or past the
    // end). A document holds at most 32,000 cards: beyond, message 35277 and a
    // CUserException; the card is not taken.
    virtual void AddCard(VWord* card, int index = -1);
    // Takes out the card at `index` (-1: the last). Returns it, or null when it
    // was deleted (`deleteCard`) or there was none.
    virtual VWord* RemoveCard(int index, bool deleteCard);
    virtual void RemoveAllCards(bool deleteCards);
    virtual VWord* GetCard(int index);
    virtual LOGFONT GetLogFont(int side) = 0;
    virtual CHARFORMAT GetCharFormat(int side) = 0;
    virtual bool GetWordWrap(int side) = 0;
    virtual void OnCardsChanged() {}
    // Takes the cards of a clipboard packet's list, inserting from `index` (-1 appends).
    virtual void PasteCards(CVWordList& cards, int index) = 0;
    // A new packet with copies of the cards first to last and links to them.
    virtual CVWordClipPacket* CopyCards(int first, int last) = 0;
    virtual void MarkLinkedModified() = 0;
    virtual void ResetStatistics() = 0;
    virtual void SetDirty(bool dirty);
    virtual void InvalidateIndex();
    virtual void SortDueFirst() {}
    // Whether the document is a deck (decks and boxes differ in a few commands).
    virtual bool IsDeck() const { return false; }

    // Tests whether the document's file can be written and shows the result in
    // the title.
    void UpdateWriteProtection();
    bool IsWriteProtected() const { return m_bWriteProtected; }
    const QString& GetBaseTitle() const { return m_strBaseTitle; }

    // The document side of the card commands.
    void Shuffle();
    // Alphabetically by the side's plain text without comments, ignoring case and
    // leading blanks.
    void SortAlphabetically(int side, bool descending);
    // By the number of reviews or by the current box; direction 0 ascending, 1 descending.
    void SortByReviews(int direction);
    void SortByMastery(int direction);
    // The counts behind the two statistics dialogs.
    CardClassCounts CountReviews();
    virtual CardClassCounts CountMastery();
    // Asks 35280 and, on Yes, resets the statistics of every card.
    void AskResetStatistics();
    // What runs before a review window opens: a box is shuffled when "Auto
    // shuffle" is set and, from box 2 of the project on, gets its due cards
    // first while the schedule is on; a deck shows its quick-help note.
    void PrepareReview();

    // Framework document operations.
    void SetTitle(const QString& title) override;
    // The title follows the new path (also after Save As).
    void SetPathName(const QString& path, bool addToRecent = true) override;
    bool IsModified() override { return m_bModified; }
    void SetModifiedFlag(bool modified = true) override { m_bModified = modified; }
    void DeleteContents() override {}
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool SaveModified() override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

protected:
    // The card commands.
    void OnShowList();
    void OnReview();
    void OnUpdateReviewInBox(CCmdUI* ui);
    void OnUpdateFilterDeck(CCmdUI* ui);
    void OnExport();
    void OnShuffle();
    void OnSortAlpha();
    void OnSortReviews();
    void OnSortMastery();
    void OnUpdateSortMastery(CCmdUI* ui);
    void OnStatsReviews();
    void OnStatsMastery();
    void OnResetStatistics();
    void OnSlideshow();
    void OnFileSave();

    // Runs a sort with the compare function over the whole list.
    void sortCards(int (*compare)(CObject*, CObject*));
    // Whether a project is open (the review commands need one).
    static bool isProjectOpen();

    // The alphabetic sort's side and direction, kept for the run of the program.
    static int s_nSortSide;
    static bool s_bSortDescending;

    bool m_bWriteProtected = false;
    QString m_strBaseTitle;
};

// The random numbers of the card shuffle, 0 to 32,767. The application seeds
// the generator at start-up; tests may replace the source (null restores it).
using CardRandomSource = int (*)();
void SetCardRandomSource(CardRandomSource source);
int CardRandom();
