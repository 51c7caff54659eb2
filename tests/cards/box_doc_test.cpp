#include "tests/cards/box_fixture.h"

#include "cards/clippacket.h"

namespace {

using boxfix::MakeCard;

// A project of a pool and two boxes over one deck of eight cards.
class BoxDoc : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        QList<deckfix::Card> cards;
        for (int i = 0; i < 8; ++i) {
            cards << MakeCard(QStringLiteral("c%1").arg(i), 0x500 + i);
            cards.last().rtf[0] = deckfix::Rtf("a");
            cards.last().rtf[1] = deckfix::Rtf("b");
            cards.last().current = 7;
        }
        deckPath = WriteDeck("deck.vok", cards);
        OpenProject(Path("proj.bsy"));
        for (const char* name : {"proj.bar", "proj.b1", "proj.b2"})
            project->AddBox(Path(name));
        deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
        rec.Clear();
    }

    VokVWord* Card(int i) { return static_cast<VokVWord*>(deck->GetCard(i)); }

    // Links card i into the box, stamped `age` seconds ago.
    BoxVWord* Link(CBoxDoc* box, int i, qint64 age)
    {
        box->InsertCardLink(Card(i), deck, -1, false);
        BoxVWord* e = EntryAt(box, int(box->GetCardList()->GetCount()) - 1);
        e->m_stamp = CTime::GetCurrentTime() - age;
        return e;
    }

    static QStringList Texts(CBoxDoc* box)
    {
        QStringList t;
        for (int i = 0; i < box->GetCardList()->GetCount(); ++i)
            t << EntryAt(box, i)->GetText(0);
        return t;
    }

    QString deckPath;
    CVokDoc* deck = nullptr;
};

TEST_F(BoxDoc, DueCountSortsDueCardsFirstAndUpdatesFromTheCachedPlace)
{
    CBoxDoc* box = project->GetBox(2); // interval one day: due after 12 hours
    ASSERT_EQ(project->GetBoxInterval(2), 86400);
    Link(box, 0, 100000);
    Link(box, 1, 0);
    Link(box, 2, 90000);
    BoxVWord* fresh = Link(box, 3, 10);
    Link(box, 4, 43201);
    box->SetModifiedFlag(false);

    EXPECT_EQ(project->GetDueCount(2), 3);
    QStringList front = Texts(box).mid(0, 3);
    front.sort();
    EXPECT_EQ(front, QStringList({"c0", "c2", "c4"}));
    EXPECT_TRUE(box->IsModified()); // the new order is saved

    EXPECT_FALSE(box->UpdateDueCount(86400));
    EXPECT_EQ(project->GetDueCount(2), 3);

    // The entry behind the first one that is not due does not count yet.
    BoxVWord* fourth = EntryAt(box, 3);
    BoxVWord* fifth = EntryAt(box, 4);
    fifth->m_stamp = CTime::GetCurrentTime() - 50000;
    EXPECT_FALSE(box->UpdateDueCount(86400));
    EXPECT_EQ(project->GetDueCount(2), 3);
    fourth->m_stamp = CTime::GetCurrentTime() - 50000;
    EXPECT_TRUE(box->UpdateDueCount(86400));
    EXPECT_EQ(project->GetDueCount(2), 5);
    (void)fresh;

    // A new interval forgets the count: the box is sorted and counted afresh.
    project->SetBoxInterval(2, 1000000);
    EXPECT_EQ(project->GetDueCount(2), 0);
    project->SetBoxInterval(2, 0);
    EXPECT_EQ(project->GetDueCount(2), 5);
}

TEST_F(BoxDoc, RemovingAnEntryFromEitherSideForgetsTheCount)
{
    CBoxDoc* box = project->GetBox(1); // interval 0
    for (int i = 0; i < 4; ++i)
        Link(box, i, 100);
    EXPECT_EQ(project->GetDueCount(1), 4);

    // The deck removes its card, and with it every entry linking it.
    const int index = deck->GetCardList()->IndexOf(EntryAt(box, 1)->m_pCard);
    deck->RemoveCard(index, true);
    EXPECT_EQ(box->GetCardList()->GetCount(), 3);
    EXPECT_EQ(project->GetDueCount(1), 3);

    box->RemoveCard(0, true);
    EXPECT_EQ(project->GetDueCount(1), 2);
    EXPECT_FALSE(box->UpdateDueCount(0));
}

TEST_F(BoxDoc, AddCardsSetsTheHighestBoxAndKeepsWhatAFullBoxRefuses)
{
    CBoxDoc* pool = project->GetBox(0);
    CBoxDoc* box1 = project->GetBox(1);
    for (int i = 0; i < 3; ++i)
        Link(pool, i, 0);
    CVWordList moving;
    while (!pool->GetCardList()->IsEmpty())
        moving.AddTail(pool->RemoveCard(0, false));
    EXPECT_TRUE(box1->AddCards(moving));
    EXPECT_TRUE(moving.IsEmpty());
    ASSERT_EQ(box1->GetCardList()->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EntryAt(box1, i)->GetHighestBox(), 1);
        EXPECT_EQ(EntryAt(box1, i)->GetCurrentBox(), 7);
    }

    // A full box takes what it can; the rest stays with the caller.
    CBoxDoc* box2 = project->GetBox(2);
    for (int i = 0; i < kMaxCards - 1; ++i)
        box2->GetCardList()->AddTail(new BoxVWord(deck, Card(7), CTime(1)));
    box2->InvalidateIndex();
    CVWordList more;
    more.AddTail(new BoxVWord(deck, Card(5), CTime(2)));
    more.AddTail(new BoxVWord(deck, Card(6), CTime(3)));
    EXPECT_FALSE(box2->AddCards(more));
    EXPECT_TRUE(rec.Saw(35277));
    EXPECT_EQ(box2->GetCardList()->GetCount(), kMaxCards);
    ASSERT_EQ(more.GetCount(), 1);
    EXPECT_EQ(static_cast<BoxVWord*>(more.GetHead())->m_pCard, Card(6));
    delete more.RemoveHead();
}

TEST_F(BoxDoc, CopyAndPaste)
{
    CBoxDoc* box = project->GetBox(1);
    for (int i = 0; i < 8; ++i)
        Link(box, i, 0);
    std::unique_ptr<CVWordClipPacket> packet(box->CopyCards(5, 2));
    ASSERT_EQ(packet->m_cards.GetCount(), 4);
    ASSERT_EQ(packet->m_links.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* copy = static_cast<VokVWord*>(packet->m_cards.GetAt(packet->m_cards.GetNodeAt(i)));
        auto* link = static_cast<BoxVWord*>(packet->m_links.GetAt(packet->m_links.GetNodeAt(i)));
        EXPECT_EQ(copy->GetText(0), QStringLiteral("c%1").arg(i + 2));
        EXPECT_TRUE(copy->m_id.IsEmpty());
        EXPECT_EQ(link->m_pCard, Card(i + 2));
    }
    std::unique_ptr<CVWordClipPacket> tail(box->CopyCards(6, 20));
    EXPECT_EQ(tail->m_cards.GetCount(), 2); // ends at the end of the list
    tail->DeleteContents();

    // Pasting the links inserts them; one whose card has left its deck stops
    // the paste with a message and stays with the caller.
    CBoxDoc* box2 = project->GetBox(2);
    CVWordList links;
    while (!packet->m_links.IsEmpty())
        links.AddTail(packet->m_links.RemoveHead());
    auto* lost = static_cast<BoxVWord*>(links.GetAt(links.GetNodeAt(2)));
    deck->GetCardList()->RemoveAt(deck->GetCardList()->Find(lost->m_pCard));
    deck->InvalidateIndex();
    // Links that waited long on the clipboard: the paste stamps them anew.
    for (POSITION pos = links.GetHeadPosition(); pos;)
        static_cast<BoxVWord*>(CObList::GetNext(pos))->m_stamp = CTime(1000);
    const CTime beforePaste = CTime::GetCurrentTime();
    EXPECT_THROW(box2->PasteCards(links, -1), CUserException);
    EXPECT_EQ(rec.Ids(), QList<unsigned>({35235}));
    EXPECT_EQ(Texts(box2), QStringList({"c2", "c3"}));
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(EntryAt(box2, i)->m_stamp, beforePaste);
    EXPECT_EQ(lost->m_stamp, CTime(1000)); // the refused link is not stamped
    EXPECT_EQ(links.GetCount(), 2);
    delete lost->m_pCard;
    while (!links.IsEmpty())
        delete links.RemoveHead();
    packet->DeleteContents();
}

TEST_F(BoxDoc, LinksComeFromDecksAndBoxes)
{
    CBoxDoc* box = project->GetBox(1);
    VokVWord stranger;
    box->InsertCardLink(&stranger, deck, -1, true); // not a card of the deck
    EXPECT_TRUE(box->GetCardList()->IsEmpty());
    Link(box, 3, 5000);

    CBoxDoc* box2 = project->GetBox(2);
    BoxVWord* source = EntryAt(box, 0);
    BoxVWord* entry = box2->InsertCardLink(source, box, 0, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_pCard, Card(3));
    EXPECT_EQ(entry->m_pDeck, deck);
    EXPECT_NE(entry->m_stamp, source->m_stamp);
    EXPECT_TRUE(box2->LinksDeck(deck));
    EXPECT_TRUE(deck->GetLinkingBoxes().contains(box2));

    POSITION pos = nullptr;
    int index = 0;
    EXPECT_NE(box2->FindCard(Card(3), pos, index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(box2->FindCard(Card(4), pos, index), nullptr);
    EXPECT_EQ(index, -1);
}

// Draws that make the shuffle take the last card each time: the list reversed.
int g_draw = 0;
int TakeTheLast()
{
    static const int draws[] = {24573, 21844, 16383, 0}; // for 4, 3, 2 and 1 cards left
    return draws[g_draw++ % 4];
}

TEST_F(BoxDoc, ReviewStartShufflesAndPutsDueCardsFirstBeforeTheWindowOpens)
{
    CAppSettings& settings = GetAppSettings();
    const int oldShuffle = settings.m_bAutoShuffle, oldRepeat = settings.m_bUseRepeat;
    project->SetBoxInterval(1, 86400); // box 1 could be sorted too, but is not
    struct Case {
        int box;
        bool shuffle, repeat;
        QStringList order; // when the window is asked for
    };
    // c1 and c3 are due (a day and a bit old), c0 and c2 are not.
    const QList<Case> cases = {
        {2, false, true, {"c1", "c3", "c0", "c2"}},  {2, false, false, {"c0", "c1", "c2", "c3"}},
        {1, false, true, {"c0", "c1", "c2", "c3"}},  {2, true, false, {"c3", "c2", "c1", "c0"}},
        {2, true, true, {"c3", "c1", "c2", "c0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " shuffle " << c.shuffle << " repeat " << c.repeat);
        CBoxDoc* box = project->GetBox(c.box);
        box->RemoveAllCards(true);
        for (int i = 0; i < 4; ++i)
            Link(box, i, i % 2 ? 100000 : 10);
        box->SetModifiedFlag(false);
        settings.m_bAutoShuffle = c.shuffle;
        settings.m_bUseRepeat = c.repeat;
        g_draw = 0;
        SetCardRandomSource(&TakeTheLast);
        QList<QStringList> asked;
        services->startReview = [&](CKadroDoc* doc) {
            EXPECT_EQ(doc, box);
            asked << Texts(box);
        };
        ASSERT_TRUE(box->OnCmdMsg(ID_REVIEW_IN_BOX, nullptr));
        SetCardRandomSource(nullptr);
        ASSERT_EQ(asked.size(), 1);
        if (c.repeat && c.box >= 2) {
            // The due group comes first; within a group the sort may change the order.
            QStringList due = asked[0].mid(0, 2), rest = asked[0].mid(2);
            due.sort();
            rest.sort();
            EXPECT_EQ(due, QStringList({"c1", "c3"}));
            EXPECT_EQ(rest, QStringList({"c0", "c2"}));
            if (c.shuffle) {
                EXPECT_EQ(asked[0], c.order); // the sort keeps the groups' order here
            }
        } else {
            EXPECT_EQ(asked[0], c.order);
        }
        EXPECT_EQ(box->IsModified(), c.shuffle || (c.repeat && c.box >= 2));
    }

    // An open review window of the box only comes to the front.
    CBoxDoc* box = project->GetBox(2);
    box->RemoveAllCards(true);
    for (int i = 0; i < 4; ++i)
        Link(box, i, i % 2 ? 100000 : 10);
    box->SetModifiedFlag(false);
    settings.m_bAutoShuffle = 1;
    settings.m_bUseRepeat = 1;
    int started = 0;
    QList<CKadroDoc*> activated;
    services->startReview = [&](CKadroDoc*) { ++started; };
    services->activateReview = [&](CKadroDoc* doc) {
        activated << doc;
        return true;
    };
    box->OnCmdMsg(ID_REVIEW_IN_BOX, nullptr);
    EXPECT_EQ(activated, QList<CKadroDoc*>{box});
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Texts(box), QStringList({"c0", "c1", "c2", "c3"}));
    EXPECT_FALSE(box->IsModified());
    settings.m_bAutoShuffle = oldShuffle;
    settings.m_bUseRepeat = oldRepeat;
}

TEST_F(BoxDoc, AnEmptyBoxUsesTheProgramsDefaults)
{
    CBoxDoc* box = project->GetBox(1);
    const CAppSettings& settings = GetAppSettings();
    EXPECT_EQ(box->GetCharFormat(0), settings.m_cfStdLeft);
    EXPECT_EQ(box->GetCharFormat(1), settings.m_cfStdRight);
    EXPECT_FALSE(box->GetWordWrap(0));
    EXPECT_FALSE(box->GetLogFont(0).FaceName().isEmpty());
    Link(box, 0, 0);
    EXPECT_EQ(box->GetLogFont(1), deck->GetLogFont(1));
    EXPECT_EQ(box->GetWordWrap(0), deck->GetWordWrap(0));
}

TEST_F(BoxDoc, ClosingTheLastWindowAsksOnlyOutsideTheProject)
{
    CBoxDoc* inProject = project->GetBox(1);
    inProject->SetModifiedFlag(true);
    EXPECT_TRUE(inProject->CanCloseFrame(nullptr));
    EXPECT_TRUE(rec.Messages().isEmpty());

    auto* loose = static_cast<CBoxDoc*>(GetDocPool().CreateDocument(Path("loose.b1"), RUNTIME_CLASS(CBoxDoc)));
    Link(loose, 0, 0);
    loose->SetModifiedFlag(false);
    deck->SetModifiedFlag(true); // its deck's changes count for the box
    rec.Answer(IDCANCEL);
    EXPECT_FALSE(loose->CanCloseFrame(nullptr));
    EXPECT_EQ(rec.Messages().last().text, "Save changes to " + Path("loose.b1") + " and all files linked to it?");
    rec.Answer(IDNO);
    EXPECT_TRUE(loose->CanCloseFrame(nullptr));
    EXPECT_FALSE(QFileInfo::exists(Path("loose.b1")));
    rec.Answer(IDYES);
    EXPECT_TRUE(loose->CanCloseFrame(nullptr));
    EXPECT_TRUE(QFileInfo::exists(Path("loose.b1")));
    EXPECT_FALSE(loose->IsModified());
    EXPECT_FALSE(deck->IsModified());
}

} // namespace
