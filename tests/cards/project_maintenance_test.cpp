/*
 * Runs the upkeep of an open project: releasing documents when it closes, removing duplicate cards
 * across its boxes, and saving the linked decks along with it. SetUp opens two decks in the
 * document pool and adds four empty boxes, and the tests then place cards with Link. The pool
 * holds the documents, so the raw deck and box pointers are valid only until it releases them.
 */
#include "tests/cards/box_fixture.h"

namespace {

using boxfix::MakeCard;

// A project of a pool and three boxes, and two decks of four cards each.
class Maintenance : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        for (int d = 0; d < 2; ++d) {
            QList<deckfix::Card> cards;
            for (int i = 0; i < 4; ++i) {
                // Fronts run from a0 to a3 and from b0 to b3, with values 0x900 to 0x903 and 0x910
                // to 0x913, so no card of one deck passes for a card of the other.
                cards << MakeCard(QStringLiteral("%1%2").arg(QChar(u'a' + d)).arg(i), 0x900 + 16 * d + i);
                cards.last().rtf[0] = deckfix::Rtf("a");
                cards.last().rtf[1] = deckfix::Rtf("b");
            }
            const QString path = WriteDeck(QStringLiteral("deck%1.vok").arg(d), cards);
            // The cast relies on the class requested in the same call.
            decks[d] = static_cast<CVokDoc*>(GetDocPool().OpenDocument(path, {}, {}, RUNTIME_CLASS(CVokDoc), false));
        }
        OpenProject(Path("m.bsy"));
        // The order fixes the indexes that Link and Count take: 0 is the pool m.bar, and 1 to 3
        // are the boxes.
        for (const char* name : {"m.bar", "m.b1", "m.b2", "m.b3"})
            project->AddBox(Path(name));
        // Opening the missing m.bsy leaves a message, which would spoil the id lists checked in
        // the tests.
        rec.Clear();
    }

    void Link(int box, int deck, int card)
    {
        project->GetBox(box)->InsertCardLink(static_cast<VokVWord*>(decks[deck]->GetCard(card)), decks[deck], -1, false);
    }
    int Count(int box) { return int(project->GetBox(box)->GetCardList()->GetCount()); }

    // What the settings record does when it closes the project.
    void CloseProject()
    {
        // The project must stop being the current one first, because boxes of the open project are
        // not releasable. The pool is swept last, once the project object is gone.
        GetDocPool().SetCurrentProject(nullptr);
        project->ReleaseUnreferencedBoxes();
        project.reset();
        GetDocPool().CloseAllBoxes();
    }

    // Borrowed from the pool; a test that releases a deck must not use its pointer again.
    CVokDoc* decks[2] = {nullptr, nullptr};
};

TEST_F(Maintenance, ClosingTheProjectReleasesWhatNothingNeeds)
{
    Link(1, 0, 0); // box 1 links deck 0, which a window shows
    Link(2, 1, 0); // box 2 links deck 1 only
    CBoxDoc* box1 = project->GetBox(1);
    CDocPool& pool = GetDocPool();
    pool.AddShown(decks[0]);
    // Saved first, so that unsaved changes play no part in what is released.
    ASSERT_TRUE(project->Save());

    CloseProject();
    EXPECT_TRUE(pool.IsLoaded(decks[0]));
    EXPECT_TRUE(pool.IsLoaded(box1));
    // Deck 0 stays because it is shown, and box 1 because it links that deck. Box 2 goes together
    // with deck 1, and the two boxes without cards go as well.
    EXPECT_EQ(pool.Loaded().size(), 2);
    EXPECT_TRUE(pool.Visited().isEmpty());

    // When its window closes, the deck goes, and the box with it.
    pool.RemoveShown(decks[0]);
    // The deck has to leave the shown documents before this call, since being shown is what kept
    // it loaded.
    pool.ReleaseDocument(decks[0]);
    EXPECT_TRUE(pool.Loaded().isEmpty());
    EXPECT_TRUE(pool.Visited().isEmpty());
}

TEST_F(Maintenance, BoxesOfTheOpenProjectAreNeverReleased)
{
    Link(3, 1, 2);
    CDocPool& pool = GetDocPool();
    // The same call that clears the boxes after a project is closed must leave these four alone
    // while it is open.
    pool.CloseAllBoxes();
    EXPECT_EQ(pool.BoxDocs().size(), 4);
    EXPECT_FALSE(project->GetBox(3)->IsReleasable());
    EXPECT_TRUE(pool.Visited().isEmpty());
}

TEST_F(Maintenance, DuplicatesAreAskedAboutBoxByBox)
{
    Link(1, 0, 0);
    Link(3, 0, 0);
    QList<DuplicateQuestion> asked;
    services->duplicate = [&](DuplicateQuestion& q) {
        asked.append(q);
        return int(IDOK);
    };
    EXPECT_EQ(project->Boxes().RemoveDuplicates(), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].message, "The card was deleted from box 1. There is another copy in box 3.");
    EXPECT_EQ(asked[0].front, "a0");
    ASSERT_TRUE(asked[0].frontFont.has_value());
    EXPECT_EQ(*asked[0].frontFont, decks[0]->GetLogFont(0));
    // The copy in the lower box is the one deleted; the copy in the later box stays.
    EXPECT_EQ(Count(1), 0);
    EXPECT_EQ(Count(3), 1);
    EXPECT_TRUE(project->GetBox(1)->IsModified());
    EXPECT_EQ(rec.Messages().last().text, "1 duplicates were deleted.");
}

TEST_F(Maintenance, NotAskingAgainDeletesLaterDuplicatesSilently)
{
    Link(1, 0, 0);
    Link(1, 0, 1);
    Link(1, 1, 3);
    Link(1, 1, 3); // twice in one box: the earlier goes
    Link(3, 0, 0);
    Link(2, 0, 1);
    int questions = 0;
    services->duplicate = [&](DuplicateQuestion& q) {
        ++questions;
        q.doNotAsk = true;
        return int(kDuplicateDontDelete);
    };
    // Box 1 holds a0, a1, b3 and b3. The question comes for a0 and the answer keeps it. After that
    // a1 goes because of its copy in box 2, and the first b3 because of the second, both without a
    // question: 2 deleted, 2 left in box 1.
    EXPECT_EQ(project->Boxes().RemoveDuplicates(), 2);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(Count(1), 2); // a0 kept by the answer, b3 once
    EXPECT_EQ(Count(2), 1);
    EXPECT_EQ(Count(3), 1);
    EXPECT_EQ(rec.Messages().last().text, "2 duplicates were deleted.");
}

TEST_F(Maintenance, CancelStopsTheRun)
{
    Link(0, 0, 0);
    Link(1, 0, 0);
    Link(2, 0, 1);
    Link(3, 0, 1);
    services->duplicate = [](DuplicateQuestion&) { return int(IDCANCEL); };
    // Two pairs are waiting, but the first answer ends the run: nothing is deleted, and a single
    // message takes the place of the usual count.
    EXPECT_EQ(project->Boxes().RemoveDuplicates(), 0);
    EXPECT_EQ(Count(0) + Count(1) + Count(2) + Count(3), 4);
    EXPECT_EQ(rec.Ids(), QList<unsigned>({35229}));
}

TEST_F(Maintenance, ModifiedDecksBelongToTheProjectAndFailuresAreReported)
{
    Link(2, 0, 1);
    ASSERT_TRUE(project->Save());
    EXPECT_FALSE(project->IsModified());
    decks[1]->SetModifiedFlag(true); // linked by no box of the project
    EXPECT_FALSE(project->IsModified());
    // Box 2 links this deck, so a change in the deck alone makes the project modified.
    decks[0]->SetModifiedFlag(true);
    EXPECT_TRUE(project->IsModified());
    ASSERT_TRUE(project->Save());
    EXPECT_FALSE(decks[0]->IsModified());

    // A deck that cannot be written fails the save, naming the deck.
    const QString unwritable = Path("no such folder/deck0.vok");
    // Pointing the deck at a missing folder makes its next save fail.
    decks[0]->SetPathName(unwritable, false);
    decks[0]->SetModifiedFlag(true);
    rec.Clear();
    EXPECT_FALSE(project->Save());
    EXPECT_EQ(rec.Messages().last().text, FormatString(35230, {unwritable}));
    EXPECT_TRUE(decks[0]->IsModified());

    // So does a modified box that cannot be written when it is detached.
    CBoxDoc* box2 = project->GetBox(2);
    box2->SetPathName(Path("no such folder/m.b2"));
    box2->SetModifiedFlag(true);
    rec.Clear();
    EXPECT_FALSE(project->DetachBox(Path("no such folder/m.b2")));
    EXPECT_TRUE(rec.Saw(35230));
    // The failed detach leaves the box in its place, so its unsaved changes are not lost.
    EXPECT_EQ(project->IndexOfBox(box2), 2);
    EXPECT_TRUE(box2->IsModified());
}

} // namespace
