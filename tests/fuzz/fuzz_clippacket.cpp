// Fuzz target for the clipboard packet of the own format "Kadrix-Vokabeln": any
// bytes are read as a packet, as a paste does. Reading must end in an archive
// exception or a packet, never in a crash, a hang or a huge allocation; links
// may only name the cards of this process's live deck; a packet that was read
// writes back and reads again to as many cards and links.
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "cards/clippacket.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/handles.h"
#include "tests/cards/cards_support.h"
#include "tests/fuzz/fuzz_common.h"

#include <cstdint>
#include <memory>

namespace {

// The deck whose cards the links of a packet may name.
struct Source {
    CVokDoc deck;
    std::unique_ptr<VokVWord> cards[3];
    Source()
    {
        const char* texts[] = {"eins", "zwei", "drei"};
        for (int i = 0; i < 3; ++i) {
            cards[i] = std::make_unique<VokVWord>();
            cards[i]->GetText(0) = QString::fromLatin1(texts[i]);
            cards[i]->GetText(1) = QStringLiteral("side %1").arg(i);
            cards[i]->GetReviewCount() = 70000 + i;
            cards[i]->m_id = VokVWordId::NewId();
        }
    }
    // What a deck's copy puts in a packet: copies of the cards and links to them.
    void Copy(CVWordClipPacket& packet)
    {
        for (auto& c : cards) {
            auto* copy = new VokVWord;
            copy->Assign(c.get());
            packet.m_cards.AddTail(copy);
            packet.m_links.AddTail(new BoxVWord(&deck, c.get(), CTime(0)));
        }
    }
    bool Owns(const CObject* link) const
    {
        const auto* l = DynamicDowncast<BoxVWord>(const_cast<CObject*>(link));
        if (!l || l->m_pDeck != &deck)
            return false;
        for (const auto& c : cards)
            if (l->m_pCard == c.get())
                return true;
        return false;
    }
};

// Made once, after Qt is up, and kept to the end of the process.
Source& TheSource()
{
    static Source* source = new Source;
    return *source;
}

QByteArray Store(CVWordClipPacket& packet)
{
    return cardtest::Store([&](CVersionArchive& ar) { packet.Serialize(ar); });
}

// False when the bytes are not a packet.
bool Read(const QByteArray& bytes, CVWordClipPacket& packet)
{
    try {
        cardtest::Load(bytes, CVersionArchive::kCurrentVersion, [&](CVersionArchive& ar) { packet.Serialize(ar); });
        return true;
    } catch (const CException&) {
        if (!packet.m_cards.IsEmpty() || !packet.m_links.IsEmpty())
            kxfuzz::Fail("a failed read leaves cards in the packet");
        return false;
    }
}

kxfuzz::Seeds MakeSeeds()
{
    kxfuzz::Seeds seeds;
    CVWordClipPacket full;
    TheSource().Copy(full);
    seeds.append({QStringLiteral("three-cards-and-links"), Store(full)});
    full.DeleteContents();
    CVWordClipPacket cardsOnly;
    TheSource().Copy(cardsOnly);
    for (POSITION p = cardsOnly.m_links.GetHeadPosition(); p;)
        delete CObList::GetNext(p);
    cardsOnly.m_links.RemoveAll();
    seeds.append({QStringLiteral("cards-only"), Store(cardsOnly)});
    cardsOnly.DeleteContents();
    seeds.append({QStringLiteral("empty"), kxtest::Bytes().u16(0).u16(0)});
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_clippacket", kxfuzz::App::Gui, MakeSeeds);
    // Give the live deck and cards their handles, as a copy would.
    CVWordClipPacket warm;
    TheSource().Copy(warm);
    Store(warm);
    warm.DeleteContents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVWordClipPacket in;
    if (!Read(kxfuzz::ToBytes(data, size), in))
        return 0;
    for (POSITION p = in.m_links.GetHeadPosition(); p;)
        if (!TheSource().Owns(CObList::GetNext(p)))
            kxfuzz::Fail("a link names something other than a live card");
    const qsizetype cards = in.m_cards.GetCount();
    const qsizetype links = in.m_links.GetCount();
    const QByteArray saved = Store(in);
    in.DeleteContents();
    CVWordClipPacket back;
    if (!Read(saved, back))
        kxfuzz::Fail("a written packet does not read");
    if (back.m_cards.GetCount() != cards || back.m_links.GetCount() != links)
        kxfuzz::Fail("a written packet reads to other cards or links");
    back.DeleteContents();
    return 0;
}
