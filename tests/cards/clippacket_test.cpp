/*
 * Tests the clipboard packet, which carries cards both as full copies and as links to the
 * originals, and the handle registry behind those links. A copy travels as data and outlives its
 * source. A link is stored as two handles that resolve only in the process that issued them and
 * while both deck and card are registered. The tests store a filled packet, alter the bytes or the
 * source objects, and load it again.
 */
#include "cards/clippacket.h"
#include "cards/versionarchive.h"
#include "cards/vword.h"
#include "platform/handles.h"
#include "tests/cards/cards_support.h"
#include "tests/common/testing.h"

#include <gtest/gtest.h>
#include <memory>

using cardtest::Load;
using cardtest::Store;
using kxtest::Bytes;

namespace {

// Stands in for an open deck: the packet only needs the deck's identity.
struct DeckStandIn {
    // The result serves as an address alone; using it as a real CVokDoc would be undefined
    // behaviour.
    CVokDoc* doc() { return reinterpret_cast<CVokDoc*>(this); }
    // Ends the registration, so that no handle goes on resolving to an address whose object is
    // gone.
    ~DeckStandIn() { ObjectHandles::Release(this); }
};

struct Source {
    DeckStandIn deck;
    std::unique_ptr<VokVWord> cards[3];
    Source()
    {
        const char* texts[] = {"eins", "zwei", "drei"};
        for (int i = 0; i < 3; ++i) {
            cards[i] = std::make_unique<VokVWord>();
            cards[i]->GetText(0) = texts[i];
            // 70000 does not fit in 16 bits and would wrap to 4464, so a narrowed count would
            // show.
            cards[i]->GetReviewCount() = 70000 + i;
            cards[i]->m_id = VokVWordId::NewId();
        }
    }
    // What a deck's copy puts in a packet: copies without ids and links.
    void Copy(CVWordClipPacket& packet)
    {
        // The links point at the originals, not at the copies. Their stamp of 0 is not what a
        // paste yields: the round trip expects a stamp close to the present.
        for (auto& c : cards) {
            auto* copy = new VokVWord;
            copy->Assign(c.get());
            packet.m_cards.AddTail(copy);
            packet.m_links.AddTail(new BoxVWord(deck.doc(), c.get(), CTime(0)));
        }
    }
};

QByteArray storePacket(CVWordClipPacket& packet)
{
    return Store([&](CVersionArchive& ar) { packet.Serialize(ar); });
}

void loadPacket(const QByteArray& bytes, CVWordClipPacket& packet)
{
    Load(bytes, 24, [&](CVersionArchive& ar) { packet.Serialize(ar); });
}

} // namespace

TEST(ClipPacket, RoundTripGivesCopiesAndLinksToTheSourceCards)
{
    Source src;
    CVWordClipPacket out;
    src.Copy(out);
    for (POSITION p = out.m_cards.GetHeadPosition(); p;)
        EXPECT_TRUE(static_cast<VokVWord*>(CObList::GetNext(p))->m_id.IsEmpty());
    const QByteArray bytes = storePacket(out);
    out.DeleteContents();

    CVWordClipPacket in;
    loadPacket(bytes, in);
    ASSERT_EQ(in.m_cards.GetCount(), 3);
    ASSERT_EQ(in.m_links.GetCount(), 3);
    const CTime now = CTime::GetCurrentTime();
    for (int i = 0; i < 3; ++i) {
        auto* copy = static_cast<VokVWord*>(in.m_cards.GetAt(in.m_cards.GetNodeAt(i)));
        EXPECT_EQ(copy->GetText(0), src.cards[i]->GetText(0));
        EXPECT_EQ(copy->GetReviewCount(), 70000 + i); // whole, not 16 bits
        EXPECT_FALSE(copy->m_id == src.cards[i]->m_id);
        auto* link = static_cast<BoxVWord*>(in.m_links.GetAt(in.m_links.GetNodeAt(i)));
        EXPECT_EQ(link->m_pCard, src.cards[i].get());
        EXPECT_EQ(link->m_pDeck, src.deck.doc());
        EXPECT_LE(now - link->m_stamp, 2);
    }
    in.DeleteContents();
}

TEST(ClipPacket, LinksThatNoLongerResolveAreDropped)
{
    Source src;
    CVWordClipPacket out;
    src.Copy(out);
    QByteArray bytes = storePacket(out);
    out.DeleteContents();

    // The second card is deleted before the paste.
    VokVWord* second = src.cards[1].get();
    src.cards[1].reset();
    CVWordClipPacket in;
    loadPacket(bytes, in);
    EXPECT_EQ(in.m_cards.GetCount(), 3);
    ASSERT_EQ(in.m_links.GetCount(), 2);
    for (POSITION p = in.m_links.GetHeadPosition(); p;)
        EXPECT_NE(static_cast<BoxVWord*>(CObList::GetNext(p))->m_pCard, second);
    in.DeleteContents();

    // Links written by another process: the token differs.
    const int linkBytes = 3 * 8;
    QByteArray foreign = bytes;
    for (int i = 0; i < 6; ++i) {
        // The packet ends with three links of two 4-byte handles, 24 bytes in all. For i = 0 this
        // is size - 21, for i = 5 the last byte. Flipping its top bit changes the token and leaves
        // the cards intact.
        const int at = foreign.size() - linkBytes + 4 * i + 3; // high byte of each handle
        foreign[at] = char(quint8(foreign[at]) ^ 0x80);
    }
    loadPacket(foreign, in);
    EXPECT_EQ(in.m_links.GetCount(), 0);
    in.DeleteContents();

    // The deck is closed.
    ObjectHandles::Release(&src.deck);
    // Two of the source cards still exist, but a link needs its deck as well, and all the links
    // name this one.
    loadPacket(bytes, in);
    EXPECT_EQ(in.m_links.GetCount(), 0);
    in.DeleteContents();
}

TEST(ClipPacket, DamagedPacketLeavesNothingBehind)
{
    Source src;
    CVWordClipPacket out;
    src.Copy(out);
    const QByteArray bytes = storePacket(out);
    out.DeleteContents();

    // The longest cut fails in the last link, after all the cards were read, so the packet must
    // free what it already holds before the exception gets out.
    for (int n : {0, 1, 30, int(bytes.size()) - 1}) {
        CVWordClipPacket in;
        EXPECT_THROW(loadPacket(bytes.left(n), in), CArchiveException) << n;
        EXPECT_EQ(in.m_cards.GetCount(), 0) << n;
        EXPECT_EQ(in.m_links.GetCount(), 0) << n;
    }
    CVWordClipPacket huge;
    EXPECT_THROW(loadPacket(Bytes().u16(0).u16(0xFFFF).u32(1), huge), CArchiveException);
}

TEST(ObjectHandles, HandlesCarryTheTokenAndResolveOnlyWhileRegistered)
{
    int a = 0, b = 0;
    const quint32 ha = ObjectHandles::Acquire(&a, 1);
    EXPECT_EQ(ha >> 24, ObjectHandles::ProcessToken());
    // An object keeps one handle while it is registered, and resolving it takes the kind it was
    // acquired with.
    EXPECT_EQ(ObjectHandles::Acquire(&a, 1), ha);
    EXPECT_EQ(ObjectHandles::Resolve(ha, 1), &a);
    EXPECT_EQ(ObjectHandles::Resolve(ha, 2), nullptr);
    EXPECT_EQ(ObjectHandles::Resolve(0, 1), nullptr);
    EXPECT_EQ(ObjectHandles::Acquire(nullptr, 1), 0u);

    ObjectHandles::Release(&a);
    EXPECT_EQ(ObjectHandles::Resolve(ha, 1), nullptr);
    // Reusing the old value would let a handle left in an old packet reach whatever now lives at
    // that address.
    const quint32 again = ObjectHandles::Acquire(&a, 1);
    EXPECT_NE(again, ha); // a new handle, never the old one
    EXPECT_NE(ObjectHandles::Acquire(&b, 1), again);

    // The same address as another kind of object: the old handle is gone.
    const quint32 asOther = ObjectHandles::Acquire(&a, 2);
    EXPECT_EQ(ObjectHandles::Resolve(again, 1), nullptr);
    EXPECT_EQ(ObjectHandles::Resolve(asOther, 2), &a);
    // Without these calls the registry would keep the addresses of locals that go out of scope.
    ObjectHandles::Release(&a);
    ObjectHandles::Release(&b);
}
