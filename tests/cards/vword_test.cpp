/*
 * Checks how cards are written to and read from archives, and what the operations on cards in
 * memory do. The record tests build bytes by hand with Bytes, pass them through Load and Store at
 * a chosen format version, and compare fields, leftover bytes or the cause of an exception. A card
 * has two record forms: the file form keeps its four counters as 16-bit numbers, the clipboard
 * form holds the statistics as tagged objects with 32-bit counters. Later tests cover moved sound
 * paths, copying, swapping and resetting, box entries that pass calls on to a card, new ids and
 * class lookup by name.
 */
#include "cards/soundpath.h"
#include "cards/versionarchive.h"
#include "cards/vword.h"
#include "shell/paths.h"
#include "tests/cards/cards_support.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using cardtest::Load;
using cardtest::Store;
using kxtest::Bytes;

namespace {

const QByteArray kRtf = "{\\rtf1 Haus}";
// These eight bytes fill the last part of the GUID. The write test sets them again as the numbers
// 1 to 8, so both places must change together.
const QByteArray kData4("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

// A card record of format `version` as the program wrote it then: id 1000 /
// 11223344-5566-7788-0102..., texts "Haus"/"house", front RTF, sounds
// "snd/haus.wav" and "old\" (a folder: no sound), reviews 0x1170, right 3,
// highest box FFFF, current box 2. Versions before 6 were written by an 8-bit
// build.
QByteArray cardRecord(int version)
{
    Bytes b;
    if (version >= 9) {
        // The id takes 20 bytes in version 9 (4 + 4 + 2 + 2 + 8) and 24 from version 10, when the
        // second time follows. That is why other tests use zeros(24) for an id or compare the
        // first 24 bytes.
        b.u32(1000).u32(0x11223344).u16(0x5566).u16(0x7788).raw(kData4);
        if (version >= 10)
            b.u32(2000);
    }
    const bool wide = version >= 6;
    auto str = [&](const char* s) { wide ? b.str(QString::fromLatin1(s)) : b.str8(s); };
    str("Haus");
    if (version >= 6)
        b.u32(quint32(kRtf.size())).raw(kRtf);
    str("house");
    // A zero length stands for a back without rich text. The field must still be there, or the
    // start of the sound path would be read as the length.
    if (version >= 6)
        b.u32(0);
    str("snd/haus.wav");
    str("old\\");
    // As a signed 16-bit number 0xFFFF is -1, the highest box a new card starts with; 0x1170 is
    // 4464 and stays positive.
    b.u16(0x1170).u16(3).u16(0xFFFF);
    if (version >= 1)
        b.u16(2);
    return b;
}

// Loads one card and hands it to the caller. If given, left receives the number of bytes the card
// did not consume, so 0 shows that the whole record was read. When Load throws, left stays
// unchanged and the card is freed.
std::unique_ptr<VokVWord> readCard(const QByteArray& bytes, int version, bool clipboard = false,
                                   quint64* left = nullptr)
{
    auto card = std::make_unique<VokVWord>();
    const quint64 rest = Load(bytes, version, [&](CVersionArchive& ar) { card->Serialize(ar); }, clipboard);
    if (left)
        *left = rest;
    return card;
}

// Versions before 16 turn a relative sound path into one below the working directory. The fixture
// therefore points that directory at the temporary folder and puts the old one back afterwards,
// even when an assertion fails.
class WorkDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = GetWorkingDirectory();
        SetWorkingDirectory(kxtest::TempDir());
    }
    void TearDown() override { SetWorkingDirectory(m_old); }
    QString m_old;
};

} // namespace

using CardRecord = WorkDir;

// The alias gives the fixture the suite name CardRecord. The plain TESTs use other suite names
// because GoogleTest refuses TEST and TEST_F in one suite.
TEST_F(CardRecord, ReadsEveryVersion)
{
    const CTime before = CTime::GetCurrentTime();
    // Picked around the layout changes: 0 has no current box, 5 still has 8-bit texts, 8 is the
    // last without an id, 9 has an id but no second time, 10 has both, 15 is the last that
    // resolves sounds against the working directory, and 24 is the current form.
    for (int version : {0, 5, 8, 9, 10, 15, 16, 24}) {
        SCOPED_TRACE(version);
        // Starts at 1 so that a readCard which failed to report the rest could not pass for a
        // record read to its end.
        quint64 left = 1;
        auto card = readCard(cardRecord(version), version, false, &left);
        EXPECT_EQ(left, 0u);

        const VokVWordId& id = card->m_id;
        // Records up to version 8 hold no id, so loading makes a new one. Its time cannot lie
        // before the moment taken ahead of the loop.
        if (version <= 8) {
            EXPECT_FALSE(id.IsEmpty());
            EXPECT_GE(id.m_tCreated, before);
            EXPECT_EQ(id.m_tSecond, id.m_tCreated);
        } else {
            EXPECT_EQ(id.m_tCreated, CTime(1000));
            // Version 9 has no second time, so the reader falls back to the creation time, 1000.
            EXPECT_EQ(id.m_tSecond, CTime(version >= 10 ? 2000 : 1000));
            EXPECT_EQ(id.m_guid.Data1, 0x11223344u);
            EXPECT_EQ(id.m_guid.Data2, 0x5566);
            EXPECT_EQ(id.m_guid.Data3, 0x7788);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(id.m_guid.Data4), 8), kData4);
        }

        EXPECT_EQ(card->GetText(0), "Haus");
        EXPECT_EQ(card->GetText(1), "house");
        EXPECT_EQ(card->GetRtf(0).Data(), version >= 6 ? kRtf : QByteArray());
        EXPECT_EQ(card->GetRtf(1).GetLength(), 0u);

        const QString sound = version < 16 ? MakeWorkPath("snd/haus.wav") : QString("snd/haus.wav");
        EXPECT_EQ(card->GetSoundPath(0), sound);
        EXPECT_TRUE(card->GetSoundPath(1).isEmpty());

        EXPECT_EQ(card->GetReviewCount(), 0x1170);
        EXPECT_EQ(card->GetRightCount(), 3);
        EXPECT_EQ(card->GetHighestBox(), -1);
        EXPECT_EQ(card->GetCurrentBox(), version >= 1 ? 2 : 0);
    }
}

// A deck holds thousands of sides of a few hundred bytes: a side read from a
// record takes no more memory than its bytes, and grows in steps when written.
TEST(CardRecordRead, SidesHoldExactlyTheirBytesAndStillTakeWrites)
{
    auto card = readCard(cardRecord(24), 24);
    CRtfMemFile& front = card->GetRtf(0);
    // kRtf is 12 bytes long, so the front must report a size and a capacity of 12, not a whole
    // growth step.
    const quint64 n = quint64(kRtf.size());
    EXPECT_EQ(front.GetBufferSize(), n);
    EXPECT_EQ(front.GetBufferCapacity(), n);
    EXPECT_EQ(card->GetRtf(1).GetBufferCapacity(), 0u);
    EXPECT_EQ(card->GetText(0).capacity(), card->GetText(0).size());

    // Overwriting in place, then writing past the end: the buffer grows by a
    // whole step.
    front.Write("{\\RTF1", 6);
    // The six bytes went over the old ones from position 0, so loading leaves the position at the
    // start. Five more after the end make 17 bytes, and the buffer goes from 12 to 12 +
    // kGrowBytes: the step is added to the old size, not rounded up to a multiple.
    front.SeekToEnd();
    front.Write(" Baum", 5);
    EXPECT_EQ(front.Data(), QByteArray("{\\RTF1 Haus} Baum"));
    EXPECT_EQ(front.GetBufferSize(), n + CRtfMemFile::kGrowBytes);
    // Cutting the length acts on the card's own side, since front is a reference into the card.
    front.SetLength(2);
    EXPECT_EQ(card->GetRtf(0).Data(), QByteArray("{\\"));

    // An empty side read over one that had bytes keeps nothing of them.
    const QByteArray again = cardRecord(24);
    card->GetRtf(1).Write("old", 3);
    Load(again, 24, [&](CVersionArchive& ar) { card->Serialize(ar); });
    EXPECT_EQ(card->GetRtf(0).Data(), kRtf);
    EXPECT_EQ(card->GetRtf(0).GetBufferCapacity(), n);
    EXPECT_EQ(card->GetRtf(1).GetLength(), 0u);
    EXPECT_EQ(card->GetRtf(1).GetBufferCapacity(), 0u);
}

TEST(CardRecordWrite, CurrentFormBytesAndCountersAsLow16Bits)
{
    VokVWord card;
    card.m_id.m_tCreated = CTime(1000);
    card.m_id.m_tSecond = CTime(2000);
    card.m_id.m_guid = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    card.GetText(0) = "Haus";
    card.GetText(1) = "house";
    card.GetRtf(0).Write(kRtf.constData(), quint32(kRtf.size()));
    card.GetSoundPath(0) = "snd/haus.wav";
    card.GetReviewCount() = 70000; // 0x11170
    card.GetRightCount() = 3;
    card.GetCurrentBox() = 2;

    const QByteArray bytes = Store([&](CVersionArchive& ar) { card.Serialize(ar); });
    // The record gives text and rich text side by side for the front, then for the back, then both
    // sounds, then the counters. The highest box was left at -1 and goes out as 0xFFFF.
    const QByteArray expected = Bytes()
                                    .u32(1000).u32(0x11223344).u16(0x5566).u16(0x7788).raw(kData4).u32(2000)
                                    .str("Haus").u32(quint32(kRtf.size())).raw(kRtf)
                                    .str("house").u32(0)
                                    .str("snd/haus.wav").str("")
                                    .u16(0x1170).u16(3).u16(0xFFFF).u16(2);
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    auto back = readCard(bytes, 24);
    EXPECT_EQ(back->m_id, card.m_id);
    // 70000 - 65536 = 4464 = 0x1170: the file form loses the upper part of a large counter for
    // good.
    EXPECT_EQ(back->GetReviewCount(), 0x1170);
    EXPECT_EQ(back->GetHighestBox(), -1);
    EXPECT_EQ(back->GetRtf(0).Data(), kRtf);
    EXPECT_EQ(back->GetSoundPath(0), "snd/haus.wav");

    // A plain archive, which carries no version, reads the current form.
    CMemFile f(bytes);
    CArchive plain(&f, CArchive::load);
    VokVWord viaPlain;
    viaPlain.Serialize(plain);
    EXPECT_EQ(viaPlain.m_id, card.m_id);
    EXPECT_EQ(viaPlain.GetRtf(0).Data(), kRtf);
    EXPECT_EQ(plain.BytesRemaining(), 0u);
}

// Storing changes the card: an empty id is replaced by a new one during the first Serialize and
// kept from then on. With a new id at each save, the two records would differ within their first
// 24 bytes and count as different cards.
TEST(CardRecordWrite, EmptyIdGetsOneNewIdThatStays)
{
    VokVWord card;
    ASSERT_TRUE(card.m_id.IsEmpty());
    const QByteArray first = Store([&](CVersionArchive& ar) { card.Serialize(ar); });
    EXPECT_FALSE(card.m_id.IsEmpty());
    const QByteArray second = Store([&](CVersionArchive& ar) { card.Serialize(ar); });
    EXPECT_EQ(first.left(24), second.left(24));
    EXPECT_EQ(readCard(first, 24)->m_id, card.m_id);
}

TEST(CardRecordClipboard, StatisticsTravelWholeAsTaggedObjects)
{
    VokVWord a, b;
    a.m_id = b.m_id = VokVWordId::NewId();
    a.GetReviewCount() = 70000;
    a.GetRightCount() = 65536;
    a.GetCurrentBox() = 4;
    b.GetHighestBox() = 3;

    const QByteArray bytes = Store(
        [&](CVersionArchive& ar) {
            a.Serialize(ar);
            b.Serialize(ar);
        },
        true);

    // Used only for its length. The real records start with the id from NewId, not with zeros, so
    // the comparisons below leave this part out and look at the statistics.
    Bytes head;
    head.zeros(24).str("").u32(0).str("").u32(0).str("").str("");
    // A count of 1, the tag 0xFFFF for a class not seen before, schema 0, the name length and the
    // name, then review count, right count, highest box and current box as 32-bit numbers: 2 + 2 +
    // 2 + 2 + 9 + 16 = 33 bytes.
    const QByteArray firstStats = Bytes().u16(1).u16(0xFFFF).u16(0).u16(9).raw("VWordStat", 9)
                                      .i32(70000).i32(65536).i32(-1).i32(4);
    // Class number 1 and object number 2 are taken: the second record names its class by tag.
    const QByteArray secondStats = Bytes().u16(1).u16(0x8001).i32(0).i32(0).i32(3).i32(0);
    const int recordSize = head.size() + firstStats.size();
    ASSERT_EQ(bytes.size(), recordSize + head.size() + secondStats.size());
    EXPECT_EQ(bytes.mid(head.size(), firstStats.size()).toHex(), firstStats.toHex());
    EXPECT_EQ(bytes.right(secondStats.size()).toHex(), secondStats.toHex());

    VokVWord ra, rb;
    const quint64 left = Load(
        bytes, 24,
        [&](CVersionArchive& ar) {
            ra.Serialize(ar);
            rb.Serialize(ar);
        },
        true);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(ra.GetReviewCount(), 70000);
    EXPECT_EQ(ra.GetRightCount(), 65536);
    EXPECT_EQ(ra.GetHighestBox(), -1);
    EXPECT_EQ(ra.GetCurrentBox(), 4);
    EXPECT_EQ(rb.GetHighestBox(), 3);
    // The object read takes the place of the counters a new card starts with; appending it would
    // give a count of 2.
    EXPECT_EQ(ra.GetStats().GetCount(), 1);
}

TEST(CardRecordDamaged, EveryDamagedRecordThrowsTheArchiveError)
{
    const QByteArray file = cardRecord(24);
    VokVWord source;
    source.GetText(0) = "x";
    const QByteArray clip = Store([&](CVersionArchive& ar) { source.Serialize(ar); }, true);

    // Every cut of a record runs out of data.
    for (const auto& [bytes, clipboard] : {std::pair{file, false}, std::pair{clip, true}}) {
        // For n = 0 the data is empty, and the largest n lacks just the last byte. The whole
        // record is not tried, since it would load without an exception.
        for (int n = 0; n < bytes.size(); ++n) {
            try {
                readCard(bytes.left(n), 24, clipboard);
                ADD_FAILURE() << "cut at " << n << (clipboard ? " (clipboard)" : "");
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << n;
            }
        }
    }

    const Bytes id = Bytes().zeros(24);
    // Takes its argument by value, so the shared id stays at 24 bytes while each case appends to
    // its own copy.
    auto sides = [](Bytes b) { return b.str("").u32(0).str("").u32(0).str("").str(""); };
    const Bytes stat = Bytes().i32(0).i32(0).i32(-1).i32(0);
    struct Case {
        const char* what;
        QByteArray bytes;
        int cards;
        int cause;
    };
    // The sizes claimed in the first cases lie far beyond the data, such as 0x7FFFFFF0 bytes with
    // one present, and must end in endOfFile, not in a failed allocation. The text length passes
    // from an 8-bit 0xFF over a 16-bit 0xFFFF to the 32-bit 0x40000000. In the last case the first
    // card takes class number 1 and object number 2; the tag 0x0002 would make two cards share one
    // statistics object, so it is refused although the number is assigned.
    const Case cases[] = {
        {"rich text longer than the data", Bytes(id).str("a").u32(0x7FFFFFF0).raw("{", 1), 1,
         CArchiveException::endOfFile},
        {"text longer than the data", Bytes(id).u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0x40000000), 1,
         CArchiveException::endOfFile},
        {"statistics count beyond the data", Bytes(sides(id)).u16(0xFFFF).u32(0x7FFFFFFF), 1,
         CArchiveException::endOfFile},
        {"unknown class", Bytes(sides(id)).u16(1).u16(0xFFFF).u16(0).u16(4).raw("Nope", 4).raw(stat), 1,
         CArchiveException::badClass},
        {"other schema", Bytes(sides(id)).u16(1).u16(0xFFFF).u16(3).u16(9).raw("VWordStat", 9).raw(stat), 1,
         CArchiveException::badSchema},
        {"registered class of another kind",
         Bytes(sides(id)).u16(1).u16(0xFFFF).u16(0).u16(10).raw("VokVWordId", 10).zeros(24), 1,
         CArchiveException::badClass},
        {"class number not assigned", Bytes(sides(id)).u16(1).u16(0x8005).raw(stat), 1,
         CArchiveException::badIndex},
        {"object number not assigned", Bytes(sides(id)).u16(1).u16(0x0007), 1, CArchiveException::badIndex},
        {"statistics of the first card again in the second",
         Bytes(sides(id)).u16(1).u16(0xFFFF).u16(0).u16(9).raw("VWordStat", 9).raw(stat).raw(sides(id)).u16(1)
             .u16(0x0002),
         2, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        try {
            Load(
                c.bytes, 24,
                [&](CVersionArchive& ar) {
                    // Keeps the first card alive while the second is read, since the last case
                    // refers back to an object of the first. When Serialize throws, the vector
                    // frees the cards.
                    std::vector<std::unique_ptr<VokVWord>> cards;
                    for (int i = 0; i < c.cards; ++i) {
                        cards.push_back(std::make_unique<VokVWord>());
                        cards.back()->Serialize(ar);
                    }
                },
                true);
            ADD_FAILURE() << c.what;
        } catch (const CArchiveException& e) {
            // An exception of another type is not caught here and fails the test, so the type is
            // checked as well as the cause.
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
    }
}

// The counter getters return references that callers assign to. A stored count of 0 must therefore
// still leave one statistics object, with -1 as its highest box.
TEST(CardRecordClipboard, EmptyStatisticsListStillGivesCounters)
{
    const QByteArray bytes = Bytes().zeros(24).str("").u32(0).str("").u32(0).str("").str("").u16(0);
    auto card = readCard(bytes, 24, true);
    EXPECT_EQ(card->GetStats().GetCount(), 1);
    EXPECT_EQ(card->GetHighestBox(), -1);
}

namespace {

// An owner whose two paths a test can set freely. Reading a sound path uses the difference between
// them to move the path along with the deck.
class Deck : public CardOwner {
public:
    QString saved, current;
    QString GetSavedPath() const override { return saved; }
    QString GetCurrentPath() const override { return current; }
};

} // namespace

TEST(SoundPath, MovesWithTheDeckFromVersion24)
{
    const QString root = kxtest::TempDir() + "/moved";
    ASSERT_TRUE(QDir().mkpath(root + "/new/sounds"));
    QFile f(root + "/new/sounds/a.wav");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    Deck deck;
    deck.saved = root + "/old/deck.vok";
    deck.current = root + "/new/deck.vok";
    // From version 24 the sound keeps its place relative to the deck: the deck went from
    // old/deck.vok to new/deck.vok, so old/sounds/a.wav becomes new/sounds/a.wav. Versions 16 and
    // 23 return the stored path as it is.
    const QString stored = root + "/old/sounds/a.wav";
    const QByteArray record = Bytes().zeros(24).str("").u32(0).str("").u32(0).str(stored).str("C:\\sounds\\")
                                  .u16(0).u16(0).u16(0xFFFF).u16(0);

    for (int version : {16, 23, 24}) {
        VokVWord card;
        Load(record, version, [&](CVersionArchive& ar) {
            // The owner must be set before Serialize, because the paths are worked out while the
            // card is being read.
            ar.SetOwner(nullptr, &deck);
            card.Serialize(ar);
        });
        EXPECT_EQ(card.GetSoundPath(0), version >= 24 ? root + "/new/sounds/a.wav" : stored) << version;
        EXPECT_TRUE(card.GetSoundPath(1).isEmpty()) << version;
    }

    // Without a saved path, or without an owner, the path stays as read.
    deck.saved.clear();
    EXPECT_EQ(ReadSoundPath(stored, 24, &deck), stored);
    EXPECT_EQ(ReadSoundPath(stored, 24, nullptr), stored);
    // Version 10 puts a relative path below the working directory. An empty one must stay empty,
    // or a card without a sound would seem to have one.
    EXPECT_EQ(ReadSoundPath("", 10, nullptr), "");
}

TEST(CardOperations, AssignFromBoxEntryCopiesTheDeckCardButNotTheId)
{
    VokVWord source;
    source.GetText(0) = "Tür";
    source.GetText(1) = "door";
    source.GetRtf(1).Write(kRtf.constData(), quint32(kRtf.size()));
    source.GetSoundPath(0) = "/s/tuer.wav";
    source.GetReviewCount() = 9;
    source.GetRightCount() = 7;
    source.GetHighestBox() = 3;
    source.GetCurrentBox() = 2;
    BoxVWord entry(nullptr, &source, CTime(5));

    VokVWord target;
    target.GetText(0) = "old";
    // The source has no rich text on its front, so these three bytes must be gone after Assign; a
    // copy that skipped empty sides would leave them.
    target.GetRtf(0).Write("xyz", 3);
    const VokVWordId id = VokVWordId::NewId();
    target.m_id = id;
    target.Assign(&entry);

    EXPECT_EQ(target.GetText(0), "Tür");
    EXPECT_EQ(target.GetText(1), "door");
    EXPECT_EQ(target.GetRtf(0).GetLength(), 0u);
    EXPECT_EQ(target.GetRtf(1).Data(), kRtf);
    EXPECT_EQ(target.GetSoundPath(0), "/s/tuer.wav");
    EXPECT_EQ(target.GetReviewCount(), 9);
    EXPECT_EQ(target.GetRightCount(), 7);
    EXPECT_EQ(target.GetHighestBox(), 3);
    EXPECT_EQ(target.GetCurrentBox(), 2);
    EXPECT_EQ(target.m_id, id);

    // The copy's counters are its own.
    target.GetReviewCount() = 1;
    EXPECT_EQ(source.GetReviewCount(), 9);
}

TEST(CardOperations, SwapSidesTwiceRestoresTheCard)
{
    VokVWord card;
    card.GetText(0) = "front";
    card.GetText(1) = "back";
    card.GetRtf(0).Write(kRtf.constData(), quint32(kRtf.size()));
    card.GetRtf(1).Write("{b}", 3);
    // Just one side has a sound, so the swap must carry an empty path across as well as a filled
    // one. The review count and the id belong to the whole card and stay put.
    card.GetSoundPath(1) = "/b.wav";
    card.GetReviewCount() = 4;
    card.m_id = VokVWordId::NewId();
    const VokVWordId id = card.m_id;

    card.SwapSides();
    EXPECT_EQ(card.GetText(0), "back");
    EXPECT_EQ(card.GetText(1), "front");
    EXPECT_EQ(card.GetRtf(0).Data(), QByteArray("{b}"));
    EXPECT_EQ(card.GetRtf(1).Data(), kRtf);
    EXPECT_EQ(card.GetSoundPath(0), "/b.wav");
    EXPECT_TRUE(card.GetSoundPath(1).isEmpty());

    card.SwapSides();
    EXPECT_EQ(card.GetText(0), "front");
    EXPECT_EQ(card.GetText(1), "back");
    EXPECT_EQ(card.GetRtf(0).Data(), kRtf);
    EXPECT_EQ(card.GetRtf(1).Data(), QByteArray("{b}"));
    EXPECT_EQ(card.GetSoundPath(1), "/b.wav");
    EXPECT_EQ(card.GetReviewCount(), 4);
    EXPECT_EQ(card.m_id, id);
}

TEST(CardOperations, ResetStatsKeepsTheCurrentBox)
{
    VokVWord card;
    BoxVWord entry(nullptr, &card, CTime(0));
    // The casts give the list one element type. The first pass resets the card directly, the
    // second through the box entry, and both must reach the card's counters. The current box stays
    // at 2, so a reset does not move the card to another box.
    for (VWord* w : {static_cast<VWord*>(&card), static_cast<VWord*>(&entry)}) {
        card.GetReviewCount() = 5;
        card.GetRightCount() = 4;
        card.GetHighestBox() = 3;
        card.GetCurrentBox() = 2;
        w->ResetStats();
        EXPECT_EQ(card.GetReviewCount(), 0);
        EXPECT_EQ(card.GetRightCount(), 0);
        EXPECT_EQ(card.GetHighestBox(), -1);
        EXPECT_EQ(card.GetCurrentBox(), 2);
    }
}

TEST(CardOperations, BoxEntryForwardsToItsCard)
{
    VokVWord card;
    BoxVWord entry(nullptr, &card, CTime(0));
    entry.GetText(1) = "via entry";
    entry.GetCurrentBox() = 5;
    EXPECT_EQ(card.GetText(1), "via entry");
    EXPECT_EQ(card.GetCurrentBox(), 5);

    BoxVWord other;
    EXPECT_LE(CTime::GetCurrentTime() - other.m_stamp, 2);
    EXPECT_TRUE(other.GetText(0).isEmpty()); // no card: an empty one
    // Between box entries Assign copies the pointer, so both then share one card while each keeps
    // its own stamp. Assigning to a VokVWord copies the contents instead.
    other.Assign(&entry);
    EXPECT_EQ(other.m_pCard, &card);
    EXPECT_NE(other.m_stamp, entry.m_stamp);

    auto created = std::unique_ptr<CObject>(CRuntimeClass::FromName("BoxVWord")->CreateObject());
    EXPECT_EQ(static_cast<BoxVWord*>(created.get())->m_pCard, nullptr);
}

TEST(CardId, NewIdAndItsFallback)
{
    const VokVWordId a = VokVWordId::NewId();
    const VokVWordId b = VokVWordId::NewId();
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.m_tSecond, a.m_tCreated);
    EXPECT_FALSE(a == b);

    // A UUID whose first three parts are 0 would make an empty id, so NewId fills those parts
    // itself and keeps the last eight bytes. The source is static and is taken out again before
    // the checks, so that later tests do not get it.
    VokVWordId::SetUuidSource([] { return QUuid(0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8); });
    const VokVWordId c = VokVWordId::NewId();
    const VokVWordId d = VokVWordId::NewId();
    VokVWordId::SetUuidSource(nullptr);

    const quint32 serial = GetVolumeSerial(GetProgramDirectory());
    EXPECT_NE(c.m_guid.Data1, 0u);
    // Data1 counts up by one, which keeps c and d apart although the source gives both the same
    // bytes.
    EXPECT_EQ(d.m_guid.Data1, c.m_guid.Data1 + 1);
    // The volume serial is split into its low and high halves: 0x12345678 would give 0x5678 in
    // Data2 and 0x1234 in Data3.
    EXPECT_EQ(c.m_guid.Data2, quint16(serial & 0xFFFF));
    EXPECT_EQ(c.m_guid.Data3, quint16(serial >> 16));
    EXPECT_EQ(c.m_guid.Data4[0], 1);
    EXPECT_EQ(c.m_guid.Data4[7], 8);

    // Only the first three parts decide emptiness; the second time is not identity.
    VokVWordId e;
    e.m_guid.Data4[0] = 9;
    EXPECT_TRUE(e.IsEmpty());
    VokVWordId f = a;
    f.m_tSecond = CTime(1);
    EXPECT_TRUE(f == a);
    // Equal ids must hash alike, or a hash table could miss an id whose second time differs.
    EXPECT_EQ(qHash(f), qHash(a));
}

TEST(CardClasses, CreatedByNameWithInitialValues)
{
    // The clipboard form stores the name VWordStat and schema 0, so renaming that class or raising
    // its schema would cut it off from data written before.
    for (const char* name : {"VokVWord", "BoxVWord", "VokVWordId", "VWordStat"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 0u) << name;
    }
    // VWord cannot be found by name, yet it still serves as the common base in the IsKindOf check
    // below.
    EXPECT_EQ(CRuntimeClass::FromName("VWord"), nullptr);
    std::unique_ptr<CObject> o(RUNTIME_CLASS(VokVWord)->CreateObject());
    auto* card = static_cast<VokVWord*>(o.get());
    EXPECT_TRUE(card->IsKindOf(RUNTIME_CLASS(VWord)));
    EXPECT_EQ(card->GetStats().GetCount(), 1);
    EXPECT_EQ(card->GetHighestBox(), -1);
    EXPECT_TRUE(card->m_id.IsEmpty());
    EXPECT_EQ(card->GetRtf(0).GetGrowBytes(), 4096u);
}
