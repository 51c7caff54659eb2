/*
 * Exercises a deck document in memory: adding, removing, shuffling, sorting, counting, copying and
 * swapping cards, saving under another name and linking cards into boxes. Tests fill a CVokDoc
 * card by card through AddCard, which tells the views and enforces the limit, or through Fill,
 * which does neither, and mostly read it back by number with Fronts. The fixture records the
 * messages a deck shows and supplies the answers, so an answer is queued before the call that
 * asks. The random source and the application settings are global and outlive a test unless they
 * are put back. Tests about boxes create a TestHost before the deck, so it outlives the deck.
 */
#include "cards/clippacket.h"
#include "cards/vokdoc.h"
#include "keyboard/keystorage.h"
#include "platform/exceptions.h"
#include "platform/strings.h"
#include "platform/view.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "tests/cards/cards_support.h"
#include "tests/cards/deck_host.h"
#include "tests/common/fake_services.h"
#include "tests/common/file_faults.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns a card that nobody owns yet. AddCard or the deck's list takes it over; a caller that
// does neither must delete it. Text 0 is the front and text 1 the back.
VokVWord* NewCard(const QString& front, const QString& back = QString())
{
    auto* c = new VokVWord;
    c->GetText(0) = front;
    c->GetText(1) = back;
    return c;
}

// Fills the deck's list directly (no views, no limit), as a file read would.
void Fill(CVokDoc& doc, int n)
{
    for (int i = 0; i < n; ++i)
        doc.GetCardList()->AddTail(NewCard(QString::number(i)));
    // AddTail changed the list without the document knowing, so numbered access has to be told to
    // start afresh. Without this, GetCard could still answer from an index made before the cards
    // were there.
    doc.InvalidateIndex();
}

// Walks by number until GetCard returns null, so it also relies on the first number past the end
// giving null and not failing.
QList<QString> Fronts(CKadroDoc& doc)
{
    QList<QString> out;
    for (int i = 0; VWord* c = doc.GetCard(i); ++i)
        out << c->GetText(0);
    return out;
}

// A view that checks, whenever it is told of a change, that numbered access
// gives exactly the cards of the list.
class ProbeView : public CView {
public:
    QWidget* GetWidget() override { return nullptr; }
    void OnUpdate(CView*, quintptr hint, CObject* object) override
    {
        hints << hint;
        // The hint and object vary with the change, but the document behind this view is a deck in
        // every use here, which is what makes the cast valid.
        auto* doc = static_cast<CKadroDoc*>(GetDocument());
        CVWordList* list = doc->GetCardList();
        int i = 0;
        // GetNext returns the card at p and moves p on, while i counts along. With three cards the
        // loop compares numbers 0 to 2 and leaves i at 3, the first number that must have no card.
        // The check after the loop therefore catches an index that is longer than the list.
        for (POSITION p = list->GetHeadPosition(); p; ++i)
            if (doc->GetCard(i) != CObList::GetNext(p))
                ++staleReads;
        if (doc->GetCard(i))
            ++staleReads;
        if (hint == HINT_CLAMP_INDEX && object && list->Find(object))
            ++staleReads; // a removed card is no longer in the list
    }
    QList<quintptr> hints;
    int staleReads = 0;
};

// Holds what the tests of this file share. Every test gets a new fixture object and so an empty
// message recorder, but the settings and the random source are process-wide and would leak into
// the next test without TearDown.
class DeckDocument : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetCardRandomSource(nullptr);
        // Several tests switch automatic adding off and leave it to this line to switch it on
        // again. The tests of links into the pool depend on the value they start with.
        GetAppSettings().m_bAutoAdd = 1;
    }
    kxtest::MessageRecorder messages;
};

TEST_F(DeckDocument, TheCardLimitIs32000)
{
    CVokDoc doc;
    Fill(doc, kMaxCards - 1);
    doc.AddCard(NewCard("last")); // 31,999 take one more
    EXPECT_EQ(doc.GetCardList()->GetCount(), kMaxCards);
    EXPECT_TRUE(messages.Messages().isEmpty());

    // The smart pointer keeps the card because a refused AddCard does not take it over. The same
    // card can therefore be offered again to the second deck below, and it is freed once, at the
    // end of the test.
    auto refused = std::make_unique<VokVWord>();
    EXPECT_THROW(doc.AddCard(refused.get()), CUserException);
    // One refused call shows one message, and the exception comes on top of it.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35277});
    EXPECT_EQ(doc.GetCardList()->GetCount(), kMaxCards);
    EXPECT_EQ(doc.GetCardList()->Find(refused.get()), nullptr);

    // An index of 32,000 is refused even in a short list.
    CVokDoc small;
    EXPECT_THROW(small.AddCard(refused.get(), kMaxCards), CUserException);
    EXPECT_TRUE(small.GetCardList()->IsEmpty());
}

TEST_F(DeckDocument, AddRemoveAndGetCards)
{
    CVokDoc doc;
    EXPECT_EQ(doc.GetCard(0), nullptr);
    // Position -1 means the last card. In an empty deck there is none, and the result is null
    // rather than an error.
    EXPECT_EQ(doc.RemoveCard(-1, true), nullptr);
    EXPECT_TRUE(doc.IsModified()); // marked even when nothing was there

    // Traced by front text: b, then b d because 7 is past the end, then a b d, and finally c goes
    // in at number 2, before d.
    doc.AddCard(NewCard("b"));
    doc.AddCard(NewCard("d"), 7); // past the end: appended
    doc.AddCard(NewCard("a"), 0);
    doc.AddCard(NewCard("c"), 2);
    EXPECT_EQ(Fronts(doc), (QList<QString>{"a", "b", "c", "d"}));

    // With false the card is taken out of the deck but not deleted, and the caller becomes its
    // owner. With true, as in the next removal, the deck deletes it and there is nothing to
    // return.
    std::unique_ptr<VWord> kept(doc.RemoveCard(1, false));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetText(0), "b");
    EXPECT_EQ(doc.RemoveCard(-1, true), nullptr); // "d", deleted
    EXPECT_EQ(Fronts(doc), (QList<QString>{"a", "c"}));
    doc.RemoveAllCards(true);
    EXPECT_EQ(doc.GetCard(0), nullptr);
}

TEST_F(DeckDocument, ViewsNeverReadAStaleCardList)
{
    CVokDoc doc;
    ProbeView view;
    doc.AddView(&view);
    // Odd numbers go to the front and even ones to the end, so both ways of inserting are seen by
    // the view. The deck becomes 3 1 0 2 4; the removals below then take out card 0 in the middle
    // and card 4 at the end.
    for (int i = 0; i < 5; ++i)
        doc.AddCard(NewCard(QString::number(i)), i % 2 ? 0 : -1);
    doc.RemoveCard(2, true);
    doc.RemoveCard(-1, true);
    doc.Shuffle();
    doc.SortAlphabetically(0, false);
    doc.RemoveAllCards(true);
    // The view checks during each notification, not afterwards. A document that told its views
    // first and refreshed its index later would be counted here, even if a later read were right.
    EXPECT_EQ(view.staleReads, 0);
    EXPECT_TRUE(view.hints.contains(HINT_CARDS));
    EXPECT_TRUE(view.hints.contains(HINT_CLAMP_INDEX));
    // The view was declared after the deck and is destroyed before it, so it is detached while
    // both still exist.
    doc.RemoveView(&view);
}

// Mixes the ends of the range with middle values and repeats 32767, in a cycle of eight. It also
// holds 0, 1 and 5, so that small decks meet draws within their range, not just large ones.
int g_sequence[] = {32767, 0, 20000, 32767, 5, 12345, 32766, 1};
int g_next = 0;
int ScriptedRandom() { return g_sequence[g_next++ % 8]; }

TEST_F(DeckDocument, ShuffleIsAlwaysAPermutation)
{
    // One card is the smallest deck that can be shuffled. The last size is 32,800, above the limit
    // for adding, which works because Fill does not go through AddCard. It is also larger than the
    // highest scripted draw, 32767.
    for (int n : {1, 2, 7, 100, kMaxCards + 800}) {
        SCOPED_TRACE(n);
        CVokDoc doc;
        Fill(doc, n);
        // Compares card pointers, so a card replaced by an equal copy would be noticed. A set
        // hides duplicates, which is why the list's count is checked as well.
        QSet<VWord*> before;
        for (int i = 0; i < n; ++i)
            before.insert(doc.GetCard(i));
        // Starts the script at its first value for each size, so a failure at one size does not
        // depend on how many draws the sizes before it used.
        g_next = 0;
        SetCardRandomSource(&ScriptedRandom); // draws past the end retry
        doc.Shuffle();
        QSet<VWord*> after;
        for (int i = 0; VWord* c = doc.GetCard(i); ++i)
            after.insert(c);
        EXPECT_EQ(doc.GetCardList()->GetCount(), n);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(doc.IsModified());
        SetCardRandomSource(nullptr);
    }
}

TEST_F(DeckDocument, SortsAlphabeticallyWithoutCommentsCaseOrLeadingBlanks)
{
    CVokDoc doc;
    for (const char* t : {"  banana", "/* zz */ apple", "Cherry", "apricot /* a */", "B"})
        doc.AddCard(NewCard(t));
    doc.SortAlphabetically(0, false);
    // The sort keys are apple, apricot, b, banana and cherry. B comes before banana because it is
    // a prefix of it. The texts themselves keep their comments and blanks; those are left out in
    // comparing alone.
    EXPECT_EQ(Fronts(doc), (QList<QString>{"/* zz */ apple", "apricot /* a */", "B", "  banana", "Cherry"}));
    doc.SortAlphabetically(0, true);
    EXPECT_EQ(Fronts(doc), (QList<QString>{"Cherry", "  banana", "B", "apricot /* a */", "/* zz */ apple"}));

    // By the back side.
    CVokDoc backs;
    backs.AddCard(NewCard("1", "zwei"));
    backs.AddCard(NewCard("2", "eins"));
    // The first argument picks the side to compare: eins sorts before zwei, so the card with front
    // 2 comes first. The fronts alone would have given the opposite order.
    backs.SortAlphabetically(1, false);
    EXPECT_EQ(Fronts(backs), (QList<QString>{"2", "1"}));
}

TEST_F(DeckDocument, SortsByReviewsAndMastery)
{
    CVokDoc doc;
    // Card i gets the i-th value of each array and i as its front, so the expected lists below
    // read as positions in these arrays. Ascending reviews are -1, 0, 3, 10, which is cards 1, 3,
    // 0, 2. Compared as unsigned, -1 would have come last.
    const int reviews[] = {3, -1, 10, 0};
    const int boxes[] = {2, 5, 0, 1};
    for (int i = 0; i < 4; ++i) {
        VokVWord* c = NewCard(QString::number(i));
        c->GetReviewCount() = reviews[i];
        c->GetCurrentBox() = boxes[i];
        doc.AddCard(c);
    }
    doc.SortByReviews(0);
    EXPECT_EQ(Fronts(doc), (QList<QString>{"1", "3", "0", "2"})); // signed compare
    doc.SortByReviews(1);
    EXPECT_EQ(Fronts(doc), (QList<QString>{"2", "0", "3", "1"}));
    // Ascending boxes are 0, 1, 2, 5, which is cards 2, 3, 0, 1.
    doc.SortByMastery(0);
    EXPECT_EQ(Fronts(doc), (QList<QString>{"2", "3", "0", "1"}));
}

TEST_F(DeckDocument, StatisticsCountsAndReset)
{
    CVokDoc doc;
    doc.SetTitle("Tiere");
    // The values sit on the edges of the classes. Reviews fall into 0, 1 to 3, 4 to 7 and the
    // rest; the negative count -2 lands in the last class with 8, giving 1, 2, 2, 2. Boxes -1 and
    // 0 share the first class, then come 1 to 3, 4 to 7 and 8, giving 2, 2, 2, 1.
    const int reviews[] = {0, 1, 3, 4, 7, 8, -2};
    const int boxes[] = {-1, 0, 1, 3, 4, 7, 8};
    for (int i = 0; i < 7; ++i) {
        VokVWord* c = NewCard("x");
        c->GetReviewCount() = reviews[i];
        c->GetCurrentBox() = boxes[i];
        // A value unlike the one a reset leaves, so that the check for -1 below proves something.
        c->GetHighestBox() = 9;
        doc.AddCard(c);
    }
    const CardClassCounts r = doc.CountReviews();
    EXPECT_EQ((std::vector<int>(r.counts, r.counts + 4)), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(r.total, 7);
    EXPECT_EQ(r.caption, "Test frequency in Tiere");
    const CardClassCounts m = doc.CountMastery();
    EXPECT_EQ((std::vector<int>(m.counts, m.counts + 4)), (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(m.heading, "Check your knowledge of this deck");
    EXPECT_EQ(m.caption, "Mastery for Tiere");

    // Answering No must leave the counts alone: card 3 still has its 4 reviews. The question is
    // asked both times, hence two equal ids.
    messages.Answer(IDNO);
    doc.AskResetStatistics();
    EXPECT_EQ(doc.GetCard(3)->GetReviewCount(), 4);
    messages.Answer(IDYES);
    doc.AskResetStatistics();
    EXPECT_EQ(messages.Ids(), (QList<unsigned>{35280, 35280}));
    EXPECT_TRUE(messages.Messages()[0].text.contains("Tiere"));
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(doc.GetCard(i)->GetReviewCount(), 0);
        EXPECT_EQ(doc.GetCard(i)->GetHighestBox(), -1);
        EXPECT_EQ(doc.GetCard(i)->GetCurrentBox(), 0);
    }
    // After the reset every card is in box 0, so all seven fall into the first class.
    EXPECT_EQ(doc.CountMastery().counts[0], 7);
}

TEST_F(DeckDocument, PasteGivesNewIdsAndStopsAtTheLimitKeepingWhatWasAdded)
{
    CVokDoc source;
    for (const char* t : {"a", "b", "c"})
        source.AddCard(NewCard(t));
    // The bounds may come in either order, and the cards are still copied in deck order. Beside
    // the copies, the packet holds one link per card that points to the original in the source
    // deck.
    std::unique_ptr<CVWordClipPacket> packet(source.CopyCards(2, 0)); // reversed range
    ASSERT_EQ(packet->m_cards.GetCount(), 3);
    ASSERT_EQ(packet->m_links.GetCount(), 3);
    EXPECT_EQ(static_cast<BoxVWord*>(packet->m_links.GetHead())->m_pCard, source.GetCard(0));

    CVokDoc target;
    target.AddCard(NewCard("x"));
    // The insert position has to move on with each card; pasting all of them at number 0 would
    // give c, b, a. Pasted cards leave the packet's list and belong to the target.
    target.PasteCards(packet->m_cards, 0);
    EXPECT_EQ(Fronts(target), (QList<QString>{"a", "b", "c", "x"}));
    EXPECT_TRUE(packet->m_cards.IsEmpty());
    std::unique_ptr<CVWordClipPacket> again(source.CopyCards(0, 2));
    target.PasteCards(again->m_cards, -1);
    QSet<VokVWordId> ids;
    // The target is now a b c x a b c. Number 3 is x, which was added and not pasted, so it is
    // left out and six ids must differ, though both pastes came from the same three cards.
    for (int i = 0; i < 7; ++i)
        if (i != 3)
            ids.insert(static_cast<VokVWord*>(target.GetCard(i))->m_id);
    EXPECT_EQ(ids.size(), 6); // every pasted card has an id of its own

    // A full deck: what fits is kept, the refused copy is freed, the rest stays in the packet.
    CVokDoc full;
    // Leaves room for two cards: a and b take numbers 31,998 and 31,999, and c is refused. It had
    // already been taken off the packet's list, so that list ends up empty.
    Fill(full, kMaxCards - 2);
    std::unique_ptr<CVWordClipPacket> third(source.CopyCards(0, 2));
    EXPECT_THROW(full.PasteCards(third->m_cards, -1), CUserException);
    EXPECT_EQ(full.GetCardList()->GetCount(), kMaxCards);
    EXPECT_EQ(full.GetCard(kMaxCards - 1)->GetText(0), "b");
    EXPECT_EQ(third->m_cards.GetCount(), 0); // "c" was refused and deleted
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35277});
    // Pasting used the card lists and not the links, so each packet still holds its links, which
    // are freed here before the packets themselves go.
    packet->DeleteContents();
    again->DeleteContents();
    third->DeleteContents();
}

TEST_F(DeckDocument, AppendDeckCopiesCardsAndFonts)
{
    CVokDoc source;
    source.AddCard(NewCard("eins", "one"));
    LOGFONT f = source.GetLogFont(0);
    f.SetFaceName("Verdana");
    source.SetSideFont(0, f);
    CVokDoc doc;
    doc.AppendDeck(&source);
    ASSERT_EQ(doc.GetCardList()->GetCount(), 1);
    // The appended card is a copy with its own address, so both decks can free their cards
    // independently.
    EXPECT_NE(doc.GetCard(0), source.GetCard(0));
    EXPECT_EQ(doc.GetCard(0)->GetText(1), "one");
    // The receiving deck was empty and takes over the source's fonts along with the cards.
    EXPECT_EQ(doc.GetLogFont(0).FaceName(), "Verdana");

    CVokDoc full;
    Fill(full, kMaxCards);
    // A single card is one too many here, and the full deck keeps its count.
    EXPECT_THROW(full.AppendDeck(&source), CUserException);
    EXPECT_EQ(full.GetCardList()->GetCount(), kMaxCards);
}

TEST_F(DeckDocument, FindCardByIdTakesTheLaterOfTwoAndFollowsChanges)
{
    CVokDoc doc;
    VokVWord* a = NewCard("a");
    VokVWord* b = NewCard("b");
    a->m_id = VokVWordId::NewId();
    // Gives two cards the same id on purpose.
    b->m_id = a->m_id;
    doc.AddCard(a);
    doc.AddCard(b);
    EXPECT_EQ(doc.FindCardById(a->m_id), b);
    // Removing the later card has to make the earlier one findable again, so a lookup table that
    // simply erased the id would fail here.
    doc.RemoveCard(1, true);
    EXPECT_EQ(doc.FindCardById(a->m_id), a);
    EXPECT_EQ(doc.FindCardById(VokVWordId::NewId()), nullptr);
}

TEST_F(DeckDocument, SwappingSidesTwiceRestoresTheDeck)
{
    // Each setting is given to one side only, so a value that fails to move, or that is copied to
    // both sides, shows up.
    CVokDoc doc;
    doc.AddCard(NewCard("vorn", "hinten"));
    LOGFONT f = doc.GetLogFont(1);
    f.SetFaceName("Georgia");
    doc.SetSideFont(1, f);
    doc.SetPrompt(0, "p0");
    doc.SetLayoutId(1, "00000419");
    doc.SetWordWrap(1, false);
    // Side 0 now has a key set that belongs to the deck, while side 1 uses one from the cache.
    // Ownership must travel with the pointer; if it stayed behind, the deck would take the shared
    // set for its own.
    doc.NewOwnedKeySet(0);
    CKeyStorage* owned = doc.GetKeyboard(0);
    CKeyStorage* cached = doc.GetKeyboard(1);

    doc.SwapSides();
    EXPECT_EQ(doc.GetCard(0)->GetText(0), "hinten");
    EXPECT_EQ(doc.GetLogFont(0).FaceName(), "Georgia");
    EXPECT_EQ(doc.GetPrompt(1), "p0");
    EXPECT_EQ(doc.GetLayoutId(0), "00000419");
    EXPECT_FALSE(doc.GetWordWrap(0));
    EXPECT_EQ(doc.GetKeyboard(1), owned);
    EXPECT_TRUE(doc.OwnsKeyboard(1));
    EXPECT_FALSE(doc.OwnsKeyboard(0));

    doc.SwapSides();
    EXPECT_EQ(doc.GetCard(0)->GetText(0), "vorn");
    EXPECT_EQ(doc.GetLogFont(1).FaceName(), "Georgia");
    EXPECT_EQ(doc.GetPrompt(0), "p0");
    EXPECT_EQ(doc.GetLayoutId(1), "00000419");
    EXPECT_FALSE(doc.GetWordWrap(1));
    EXPECT_EQ(doc.GetKeyboard(0), owned);
    EXPECT_EQ(doc.GetKeyboard(1), cached);
    EXPECT_TRUE(doc.OwnsKeyboard(0));
}

TEST_F(DeckDocument, TheTitleFollowsThePathAfterSaveAs)
{
    const QString dir = kxtest::TempDir();
    CVokDoc doc;
    doc.SetPathName(QDir(dir).filePath("erst.vok"));
    doc.UpdateWriteProtection();
    EXPECT_EQ(doc.GetTitle(), "erst.vok");
    ASSERT_TRUE(doc.DoSave(QDir(dir).filePath("dann.vok")));
    EXPECT_EQ(doc.GetTitle(), "dann.vok");
    // Works out the title again, which must start from the new path and not bring back the first
    // name.
    doc.UpdateWriteProtection();
    EXPECT_EQ(doc.GetTitle(), "dann.vok");
    EXPECT_EQ(doc.GetBaseTitle(), "dann.vok");
}

TEST_F(DeckDocument, AWriteProtectedDeckSaysSoAndOffersSaveAs)
{
    const QString path = QDir(kxtest::TempDir()).filePath("protected.vok");
    {
        CVokDoc doc;
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    CVokDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(doc.IsWriteProtected());
    // Writing to this one path is refused as long as this object lives. It is created after the
    // deck was opened, so the deck learns of the protection at the next UpdateWriteProtection.
    kxtest::RefuseWriting readOnly([&](const QString& p) { return p == path; });
    doc.UpdateWriteProtection();
    EXPECT_TRUE(doc.IsWriteProtected());
    EXPECT_TRUE(doc.GetTitle().endsWith(" (write protected)"));
    doc.SetDirty(true);
    messages.Answer(IDNO);
    doc.OnFileSave();
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35950});
    // With the answer No nothing is written, so the deck has to stay modified or the change could
    // be lost on closing.
    EXPECT_TRUE(doc.IsModified());
}

// --- Decks, boxes and the project ------------------------------------------------

TEST_F(DeckDocument, FilteringADeckIntoTheProjectShowsItsNoteAndKeepsTheOrder)
{
    deckhost::TestHost host;
    host.NewBox(true);
    CVokDoc doc;
    Fill(doc, 4);
    // Cleared so that the check further down shows that filtering itself does not modify the deck.
    doc.SetModifiedFlag(false);
    CAppSettings& settings = GetAppSettings();
    const int oldShuffle = settings.m_bAutoShuffle;
    settings.m_bAutoShuffle = 1; // shuffles boxes only
    // All flags start at zero, so the note has not been shown yet. They are global like the
    // settings and are reset at the end.
    std::array<qint32, kClueCardFlagCount> flags{};
    SetClueCardFlags(flags);
    kxtest::FakeWindowServices services;
    QStringList events;
    // Both callbacks write to the same list, which makes their order visible: the note has to come
    // before the review.
    services.clueCardWindow = [&](const QString& text) {
        events << text;
        return true;
    };
    services.startReview = [&](CKadroDoc* d) {
        EXPECT_EQ(d, &doc);
        events << QStringLiteral("review of ") + Fronts(doc).join(u',');
    };
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILTER_DECK, nullptr));
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(events[0].startsWith("You chose the 'Filter this deck into the project' command.\n\nNow, a Review "
                                      "session will start."));
    EXPECT_EQ(events[1], "review of 0,1,2,3");
    EXPECT_FALSE(doc.IsModified());
    // The note comes once.
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILTER_DECK, nullptr));
    // Two events from the first command and just the review from the second.
    EXPECT_EQ(events.size(), 3);
    SetClueCardFlags({});
    settings.m_bAutoShuffle = oldShuffle;
}

TEST_F(DeckDocument, AutoAddLinksNewCardsIntoThePool)
{
    deckhost::TestHost host;
    CVokDoc noProject;
    noProject.AddCard(NewCard("a")); // no project: nothing to link to

    deckhost::TestBox* pool = host.NewBox(true);
    CVokDoc doc;
    doc.AddCard(NewCard("a"));
    doc.AddCard(NewCard("b"));
    ASSERT_EQ(pool->links.size(), 2);
    // Links are appended in the order the cards were added, and each one names both the card and
    // the deck it lives in.
    EXPECT_EQ(pool->links[1].card, doc.GetCard(1));
    EXPECT_EQ(pool->links[1].deck, &doc);

    GetAppSettings().m_bAutoAdd = 0;
    doc.AddCard(NewCard("c"));
    EXPECT_EQ(pool->links.size(), 2);
}

TEST_F(DeckDocument, RemovingACardRemovesItsLinksInEveryBox)
{
    deckhost::TestHost host;
    GetAppSettings().m_bAutoAdd = 0;
    deckhost::TestBox* one = host.NewBox(true);
    deckhost::TestBox* two = host.NewBox(true);
    CVokDoc doc;
    doc.AddCard(NewCard("a"));
    doc.AddCard(NewCard("b"));
    auto* a = static_cast<VokVWord*>(doc.GetCard(0));
    auto* b = static_cast<VokVWord*>(doc.GetCard(1));
    one->InsertCardLink(a, &doc, -1, false);
    one->InsertCardLink(b, &doc, -1, false);
    two->InsertCardLink(a, &doc, -1, false);
    // The links are stored in the boxes, while the deck keeps its own list of boxes that link to
    // it. The test inserts links by hand and so has to register the boxes too, or the deck would
    // not know of them.
    doc.AddLinkingBox(one);
    doc.AddLinkingBox(two);
    EXPECT_TRUE(one->IsModified());

    // Box one held a and b and keeps b; box two held a alone and becomes empty. Each is told of
    // the change once.
    std::unique_ptr<VWord> removed(doc.RemoveCard(0, false));
    EXPECT_EQ(removed.get(), a); // not deleted without the flag
    EXPECT_EQ(one->links.size(), 1);
    EXPECT_TRUE(two->links.isEmpty());
    EXPECT_EQ(one->cardsChanged, 1);
    EXPECT_EQ(two->cardsChanged, 1);

    // The box that no longer links the deck is dropped.
    doc.SetModifiedFlag(false);
    // Dropping box two changes the list of boxes the deck keeps, which is why the deck counts as
    // modified afterwards.
    doc.ValidateBoxLinks();
    EXPECT_EQ(doc.GetLinkingBoxes(), QList<CLinkingBox*>{one});
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DeckDocument, AddToProjectFillsThePool)
{
    deckhost::TestHost host;
    GetAppSettings().m_bAutoAdd = 0;
    CVokDoc doc;
    doc.AddCard(NewCard("a"));
    doc.AddCard(NewCard("b"));
    // Without any box there is nowhere to put the links, so a message is shown.
    doc.AddToProject(false);
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35364}); // no first box

    deckhost::TestBox* pool = host.NewBox(true);
    deckhost::TestBox* box1 = host.NewBox(true);
    auto* a = static_cast<VokVWord*>(doc.GetCard(0));
    a->GetCurrentBox() = 4;
    box1->InsertCardLink(a, &doc, -1, false);
    // With true, cards that some box already links are passed over, and a keeps its box number 4.
    doc.AddToProject(true);
    ASSERT_EQ(pool->links.size(), 1); // "a" was in box 1 already
    EXPECT_EQ(pool->links[0].card, doc.GetCard(1));
    EXPECT_EQ(a->GetCurrentBox(), 4);
    EXPECT_TRUE(doc.IsInProject());
    // With false every card is linked again, linked already or not: the pool goes from 1 link to 1
    // + 2 = 3, and a starts over in box 0.
    doc.AddToProject(false);
    EXPECT_EQ(pool->links.size(), 3);
    EXPECT_EQ(a->GetCurrentBox(), 0);
}

TEST_F(DeckDocument, ADeckOfTheProjectClosesWithoutAQuestion)
{
    deckhost::TestHost host;
    const QString path = QDir(kxtest::TempDir()).filePath("in-project.vok");
    CVokDoc doc;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.SetPathName(path);
    doc.SetModifiedFlag(true);
    // Cancel makes SaveModified return false, which tells the caller not to close. Once a box
    // links the deck, the same modified deck closes without the question.
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(doc.SaveModified()); // not in the project: asked
    EXPECT_EQ(messages.Ids().size(), 1);
    messages.Clear();
    doc.AddLinkingBox(host.NewBox(true));
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.CanCloseFrame(nullptr));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(DeckDocument, ReleaseFollowsTheWindowsAndTheBoxes)
{
    deckhost::TestHost host;
    CVokDoc doc;
    EXPECT_TRUE(doc.IsReleasable());
    host.visited.clear();
    deckhost::TestBox* box = host.NewBox(true);
    doc.AddLinkingBox(box);
    // A deck can be released only if the boxes that link it can be, so one box that refuses is
    // enough.
    box->releasable = false;
    EXPECT_FALSE(doc.IsReleasable());
    // Empties the record of visited documents before the next query. The deck is then shown in a
    // window, and since the record stays empty, the answer came before any box was looked at.
    host.visited.clear();
    box->releasable = true;
    host.shown.append(&doc);
    EXPECT_FALSE(doc.IsReleasable());
    EXPECT_TRUE(host.visited.isEmpty());
}

TEST_F(DeckDocument, SaveAsAnsweredNoMovesTheLinksToTheNewFile)
{
    deckhost::TestHost host;
    GetAppSettings().m_bAutoAdd = 0;
    const QString dir = QDir(kxtest::TempDir()).filePath("saveas");
    QDir().mkpath(dir);
    const QString oldPath = QDir(dir).filePath("alt.vok");
    const QString newPath = QDir(dir).filePath("neu.vok");
    CVokDoc doc;
    doc.AddCard(NewCard("a"));
    ASSERT_TRUE(doc.OnSaveDocument(oldPath));
    doc.SetPathName(oldPath);

    deckhost::TestBox* box = host.NewBox(true);
    doc.AddLinkingBox(box);
    // Cleared so that the later check shows that moving the links marked the box.
    box->SetModifiedFlag(false);
    // This card is added after the first save, so the old file holds one card at this point.
    // Reading two cards back from it below proves that Save As also brought the old file up to
    // date.
    doc.AddCard(NewCard("b"));
    kxtest::FakeWindowServices services;
    services.savePath = [&](CDocument*) { return newPath; };
    messages.Answer(IDNO);
    doc.OnFileSaveAs();
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35299});
    EXPECT_EQ(doc.GetPathName(), newPath);
    EXPECT_EQ(doc.GetTitle(), "neu.vok");
    EXPECT_TRUE(box->IsModified()); // saved later with the new path
    EXPECT_EQ(doc.GetLinkingBoxes(), QList<CLinkingBox*>{box});
    // Both files hold the deck as it was when Save As was chosen.
    for (const QString& p : {oldPath, newPath}) {
        CVokDoc reread;
        ASSERT_TRUE(reread.OnOpenDocument(p));
        EXPECT_EQ(reread.GetCardList()->GetCount(), 2);
    }
}

} // namespace
