// The lists of the files count their elements in 16 bits: a list of 65,536
// elements or more is refused when it is stored, rather than written with a
// count that wrapped.
#include "tests/cards/box_fixture.h"
#include "tests/cards/cards_support.h"

namespace {

constexpr int kMostCounted = 0xFFFF;

quint16 CountAt(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

class CountLimit : public boxfix::PoolTest {};

TEST_F(CountLimit, ADeckOfTooManyCardsIsNotWritten)
{
    CVokVWordList cards;
    for (int i = 0; i < kMostCounted; ++i)
        cards.AddTail(new VokVWord);
    const QByteArray most = cardtest::Store([&](CVersionArchive& ar) { cards.Serialize(ar); });
    EXPECT_EQ(CountAt(most, 0), kMostCounted);

    // One more, in a deck that has a file: the save fails and the file stays.
    const QString path = Path("many.vok");
    CVokDoc deck;
    ASSERT_TRUE(deck.OnSaveDocument(path));
    const QByteArray before = Read(path);
    while (!cards.IsEmpty())
        deck.GetCardList()->AddTail(cards.RemoveHead());
    deck.GetCardList()->AddTail(new VokVWord);
    deck.InvalidateIndex();
    rec.Clear();
    EXPECT_FALSE(deck.OnSaveDocument(path));
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_FAILED_TO_SAVE});
    EXPECT_EQ(Read(path), before);
}

TEST_F(CountLimit, ABoxOfTooManyEntriesIsNotWritten)
{
    auto* deck = static_cast<CVokDoc*>(GetDocPool().CreateDocument(Path("d.vok"), RUNTIME_CLASS(CVokDoc)));
    auto* card = new VokVWord;
    deck->GetCardList()->AddTail(card);
    deck->InvalidateIndex();
    auto* box = static_cast<CBoxDoc*>(GetDocPool().CreateDocument(Path("many.b1"), RUNTIME_CLASS(CBoxDoc)));
    for (int i = 0; i <= kMostCounted; ++i)
        box->GetCardList()->AddTail(new BoxVWord(deck, card, CTime(1)));
    box->InvalidateIndex();
    rec.Clear();
    EXPECT_FALSE(box->OnSaveDocument(Path("many.b1")));
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_FAILED_TO_SAVE});
    EXPECT_FALSE(QFileInfo::exists(Path("many.b1")));
}

// Box paths without boxes behind them.
class NoBoxes : public ProjectBoxSource {
public:
    CBoxDoc* OpenRelativeBox(const QString&, bool) override { return nullptr; }
    CBoxDoc* OpenBox(const QString&, const QString&, const QString&, bool) override { return nullptr; }
    QString GetBoxPath(CBoxDoc*) override { return {}; }
    void SaveModifiedBox(CBoxDoc*) override {}
};

TEST_F(CountLimit, AProjectOfTooManyBoxesIsNotWritten)
{
    CBoxDocArray boxes;
    CBoxDoc* box = static_cast<CBoxDoc*>(GetDocPool().CreateDocument(Path("P.bar"), RUNTIME_CLASS(CBoxDoc)));
    for (int i = 0; i < kMostCounted; ++i)
        boxes.Add(box);
    NoBoxes source;
    const QByteArray most = cardtest::Store([&](CVersionArchive& ar) { boxes.SerializeBoxes(ar, source); });
    EXPECT_EQ(CountAt(most, 0), kMostCounted);
    boxes.Add(box);
    EXPECT_THROW(cardtest::Store([&](CVersionArchive& ar) { boxes.SerializeBoxes(ar, source); }), CArchiveException);
}

} // namespace
