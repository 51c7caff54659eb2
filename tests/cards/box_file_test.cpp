/*
 * Checks how a box file is written and read against bytes that the fixture lays out by hand. SetUp
 * puts three decks of three cards on disk, and the entries refer to those. Writing tests build a
 * box in the pool, save it and compare the bytes; reading tests write a file first and open it
 * through the pool. Since the pool reuses documents that are already open, it is emptied before
 * anything that has to come from disk.
 */
#include "tests/cards/box_fixture.h"

#include <QDateTime>

namespace {

using boxfix::Entry;
using boxfix::MakeCard;

// Keeps the cards that went into the deck files, so expected entries are built from the same ids.
// The front text, such as d1c2 for deck 1 card 2, tells which card an entry resolved to.
class BoxFile : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        // The base class must run first: it creates the folder that WriteDeck writes into.
        PoolTest::SetUp();
        for (int d = 0; d < 3; ++d) {
            for (int i = 0; i < 3; ++i) {
                // data1 keeps the ids apart across the decks: deck 0 card 1 gets 0x1001, deck 2
                // card 0 gets 0x3000.
                cards[d][i] = MakeCard(QStringLiteral("d%1c%2").arg(d).arg(i), 0x1000 * (d + 1) + i);
                cards[d][i].rtf[0] = deckfix::Rtf("a");
                cards[d][i].rtf[1] = deckfix::Rtf("b");
            }
            decks[d] = WriteDeck(QStringLiteral("deck%1.vok").arg(d), {cards[d][0], cards[d][1], cards[d][2]});
        }
    }

    // An entry that spells out its deck, by full path unless deckPath gives another name; the
    // cases below version 16 pass a bare file name.
    Entry Named(int deck, int card, quint32 stamp, const QString& deckPath = QString())
    {
        Entry e;
        e.kind = 1;
        e.deck = deckPath.isEmpty() ? decks[deck] : deckPath;
        e.card = cards[deck][card];
        e.stamp = stamp;
        return e;
    }
    // index counts the decks named earlier in the same file, while deck only picks the card whose
    // id is written, so a test can make the two disagree.
    Entry Indexed(qint32 index, int deck, int card, quint32 stamp)
    {
        Entry e;
        e.kind = 0;
        e.index = index;
        e.card = cards[deck][card];
        e.stamp = stamp;
        return e;
    }

    deckfix::Card cards[3][3];
    QString decks[3];
};

TEST_F(BoxFile, EntriesOfThreeDecksNameEachDeckOnceAndReadBack)
{
    const QString path = Path("three.b1");
    auto* box = static_cast<CBoxDoc*>(GetDocPool().CreateDocument(path, RUNTIME_CLASS(CBoxDoc)));
    // Entries in this order: deck 0, 1, 0, 2, 1, 2, 0.
    const int order[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 2}, {1, 1}, {2, 0}, {0, 2}};
    quint32 stamp = 5000;
    for (const auto& o : order) {
        auto* deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(decks[o[0]], {}, {}, RUNTIME_CLASS(CVokDoc), false));
        auto* card = static_cast<VokVWord*>(deck->GetCard(o[1]));
        box->InsertCardLink(card, deck, -1, true);
        // A position of -1 appended the entry, so it is the last one. Its stamp is replaced by a
        // known value, or the expected bytes could not be given in advance.
        EntryAt(box, int(box->GetCardList()->GetCount()) - 1)->m_stamp = CTime(stamp++);
    }
    ASSERT_TRUE(box->SaveToOwnPath());
    // The decks are first mentioned in the order 0, 1, 2, so each index equals the deck's number.
    // The third entry returns to deck 0 and is written as index 0; only the first, second and
    // fourth carry a path.
    const QByteArray expected =
        boxfix::BoxFile(24, path,
                        {Named(0, 0, 5000), Named(1, 0, 5001), Indexed(0, 0, 1, 5002), Named(2, 2, 5003),
                         Indexed(1, 1, 1, 5004), Indexed(2, 2, 0, 5005), Indexed(0, 0, 2, 5006)});
    EXPECT_EQ(Read(path), expected);

    GetDocPool().DeleteAllDocuments();
    CBoxDoc* again = OpenBox(path);
    EXPECT_FALSE(again->IsModified());
    ASSERT_EQ(again->GetCardList()->GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(EntryAt(again, i)->GetText(0), QStringLiteral("d%1c%2").arg(order[i][0]).arg(order[i][1]));
        EXPECT_EQ(EntryAt(again, i)->m_stamp, CTime(5000 + i));
    }
    EXPECT_TRUE(rec.Messages().isEmpty());
}

TEST_F(BoxFile, OlderVersionsLoadWithTheirRules)
{
    struct Case {
        const char* what;
        int version;
        QList<Entry> entries;
        unsigned message;
        bool stampsRead;
    };
    // Version 8 records hold a deck name and a zero-based position but no id or stamp, so position
    // 2 must lead to d1c2.
    Entry byPosition = Named(1, 2, 0, "deck1.vok");
    byPosition.position = 2;
    Entry first = Named(0, 1, 0, "deck0.vok");
    first.position = 1;
    const QList<Case> cases = {
        {"15: relative deck names", 15, {Named(0, 1, 700, "deck0.vok"), Named(1, 2, 701, "deck1.vok")}, 0, true},
        {"12", 12, {Named(0, 1, 700, "deck0.vok"), Named(1, 2, 701, "deck1.vok")}, 0, true},
        {"11: no stamps", 11, {Named(0, 1, 0, "deck0.vok"), Named(1, 2, 0, "deck1.vok")}, 0, false},
        {"9: ids without their second time", 9, {Named(0, 1, 0, "deck0.vok"), Named(1, 2, 0, "deck1.vok")}, 0, false},
        {"8: cards by position", 8, {first, byPosition}, 35411, false},
        {"25: newer", 25, {Named(0, 1, 700), Named(1, 2, 701)}, 35412, true},
        {"16", 16, {Named(0, 1, 700), Named(1, 2, 701)}, 0, true},
        {"16: any nonzero kind names a deck", 16, {[&] {
             Entry e = Named(0, 1, 700);
             e.kind = 7;
             return e;
         }(), Named(1, 2, 701)}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetDocPool().DeleteAllDocuments();
        rec.Clear();
        const QString path = Write("old.b2", boxfix::BoxFile(c.version, Path("old.b2"), c.entries));
        // Taken before opening, since an entry without a stored stamp must get one no earlier than
        // this.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        CBoxDoc* box = OpenBox(path);
        ASSERT_EQ(box->GetCardList()->GetCount(), 2);
        EXPECT_EQ(EntryAt(box, 0)->GetText(0), "d0c1");
        EXPECT_EQ(EntryAt(box, 1)->GetText(0), "d1c2");
        EXPECT_EQ(EntryAt(box, 1)->m_pDeck->GetPathName(), decks[1]);
        if (c.stampsRead) {
            EXPECT_EQ(EntryAt(box, 1)->m_stamp, CTime(701));
        } else {
            EXPECT_GE(EntryAt(box, 1)->m_stamp.GetTime(), before);
        }
        if (c.message)
            EXPECT_EQ(rec.Ids(), QList<unsigned>({c.message}));
        else
            EXPECT_TRUE(rec.Messages().isEmpty()) << rec.Messages().value(0).text.toStdString();
        EXPECT_FALSE(box->IsModified());
        EXPECT_TRUE(questions.isEmpty());
    }
}

TEST_F(BoxFile, EntriesThatDoNotResolveAreDroppedAndMarkTheBoxModified)
{
    Entry unknown = Named(1, 0, 900);
    unknown.card.data1 = 0xDEAD; // no card of the deck has this id
    Entry beyond = Named(0, 0, 0, "deck0.vok");
    beyond.position = 3; // the deck has three cards
    struct Case {
        const char* what;
        int version;
        QList<Entry> entries;
        QStringList texts;
    };
    // Each case also holds an entry that resolves, to show that a dropped one neither stops the
    // load nor shifts the reading. In the first, the table has one deck, so index 1 is just past
    // its end, while the later index 0 still gives d0c2.
    const QList<Case> cases = {
        {"index equal to the table's size", 24,
         {Named(0, 0, 1), Indexed(1, 0, 1, 2), Indexed(0, 0, 2, 3)}, {"d0c0", "d0c2"}},
        {"negative index", 24, {Indexed(-1, 0, 1, 2), Named(2, 1, 3)}, {"d2c1"}},
        {"unknown card id", 24, {unknown, Named(0, 2, 4)}, {"d0c2"}},
        {"position beyond the deck", 8, {beyond, [&] {
             Entry e = Named(0, 0, 0, "deck0.vok");
             e.position = 0;
             return e;
         }()}, {"d0c0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetDocPool().DeleteAllDocuments();
        const QString path = Write("drop.b1", boxfix::BoxFile(c.version, Path("drop.b1"), c.entries));
        CBoxDoc* box = OpenBox(path);
        QStringList texts;
        for (int i = 0; i < box->GetCardList()->GetCount(); ++i)
            texts << EntryAt(box, i)->GetText(0);
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(box->IsModified());
    }
}

TEST_F(BoxFile, ADamagedBoxIsReportedAndLeavesNoLinkBehind)
{
    const QByteArray good = boxfix::BoxFile(24, Path("bad.b1"), {Named(0, 0, 1), Named(1, 0, 2), Indexed(0, 0, 1, 3)});
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The huge cases claim far more than follows: 0xFFFF entries with none present, and a path
    // length of 0x7FFFFFFF with no text.
    QList<Case> cases = {
        {"empty", QByteArray()},
        {"version only", good.left(4)},
        {"huge entry count", kxtest::Bytes().u32(24).str(Path("bad.b1")).u16(0xFFFF).data()},
        {"huge path length", kxtest::Bytes().u32(24).raw("\xFF\xFE\xFF\xFF\xFF\xFF", 6).u32(0x7FFFFFFF).data()},
    };
    // The last cut removes a single byte, so that load fails only after two whole entries were
    // read.
    for (int cut : {12, 60, 100, 140, int(good.size()) - 1})
        cases.append({"truncated", good.left(cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetDocPool().DeleteAllDocuments();
        rec.Clear();
        const QString path = Write("bad.b1", c.bytes);
        EXPECT_ANY_THROW(OpenBox(path));
        EXPECT_TRUE(rec.Saw(35255)) << rec.Ids().size();
        EXPECT_EQ(GetDocPool().FindDocument(path), nullptr);
        // Decks the box reached before it failed do not point at it.
        for (CVokDoc* deck : GetDocPool().Decks())
            EXPECT_TRUE(deck->GetLinkingBoxes().isEmpty());
    }
}

TEST_F(BoxFile, ReadingABoxKeepsTheEditsOfADeck)
{
    auto* deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(decks[0], {}, {}, RUNTIME_CLASS(CVokDoc), false));
    ASSERT_FALSE(deck->IsModified());
    // The edit exists only in memory and would be lost if opening the box read the deck from disk
    // again.
    deck->GetCard(0)->GetText(1) = "edited";
    deck->SetModifiedFlag(true);
    CBoxDoc* box = OpenBox(Write("keep.b1", boxfix::BoxFile(24, Path("keep.b1"), {Named(0, 0, 1)})));
    EXPECT_TRUE(deck->IsModified());
    EXPECT_FALSE(box->IsModified());
    EXPECT_TRUE(deck->GetLinkingBoxes().contains(box));

    // Saving the box saves the edited deck with it.
    box->SetModifiedFlag(true);
    ASSERT_TRUE(box->SaveToOwnPath());
    EXPECT_FALSE(deck->IsModified());
    // Emptying the pool makes the next open read the file, which proves that the edit reached the
    // disk.
    GetDocPool().DeleteAllDocuments();
    auto* reread = static_cast<CVokDoc*>(GetDocPool().OpenDocument(decks[0], {}, {}, RUNTIME_CLASS(CVokDoc), false));
    EXPECT_EQ(reread->GetCard(0)->GetText(1), "edited");
}

TEST_F(BoxFile, AnEntryWithoutACardIsNotWritten)
{
    const QString path = Path("orphan.b1");
    auto* box = static_cast<CBoxDoc*>(GetDocPool().CreateDocument(path, RUNTIME_CLASS(CBoxDoc)));
    auto* deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(decks[0], {}, {}, RUNTIME_CLASS(CVokDoc), false));
    box->InsertCardLink(static_cast<VokVWord*>(deck->GetCard(0)), deck, -1, false);
    EntryAt(box, 0)->m_stamp = CTime(42);
    // This entry goes straight into the list, past InsertCardLink, so the index has to be
    // invalidated by hand.
    box->GetCardList()->AddTail(new BoxVWord);
    box->InvalidateIndex();
    ASSERT_TRUE(box->SaveToOwnPath());
    // The file counts one entry, and saving also takes the cardless one out of the list in memory.
    EXPECT_EQ(Read(path), boxfix::BoxFile(24, path, {Named(0, 0, 42)}));
    EXPECT_EQ(box->GetCardList()->GetCount(), 1);
}

} // namespace
