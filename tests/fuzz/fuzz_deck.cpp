// Fuzz target for the deck reader: any bytes are read as a deck file. A damaged
// file must end in an archive, file or memory exception, never in a crash, a
// hang or a huge allocation; a deck that did load must save, and what it saves
// must load again.
// Build and run: see tests/fuzz/run.sh and the README.
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "shell/appsettings.h"
#include "tests/cards/deck_fixture.h"
#include "tests/fuzz/fuzz_common.h"

#include <QByteArray>
#include <QDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QString g_deckPath;

// Reads the bytes as the deck at g_deckPath; null when they are not a deck.
std::unique_ptr<CVokDoc> ReadDeck(const QByteArray& bytes)
{
    auto doc = std::make_unique<CVokDoc>();
    doc->SetPathName(g_deckPath, false);
    CMemFile file(bytes);
    try {
        CVersionArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        doc->Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        return nullptr;
    }
    return doc;
}

kxfuzz::Seeds MakeSeeds()
{
    kxfuzz::Seeds seeds;
    for (int version : {24, 22, 21, 18, 17, 15, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 0}) {
        deckfix::Deck d;
        d.version = version;
        d.cards = deckfix::TwoCards();
        d.keys[0] = deckfix::SomeKeys(QStringLiteral("\u00E4"));
        d.keys[1] = deckfix::SomeKeys(QStringLiteral("\u00E9"));
        d.path = QStringLiteral("deck.vok");
        seeds.append({QStringLiteral("v%1").arg(version), deckfix::Build(d)});
    }
    deckfix::Deck bare;
    bare.hasKeys[0] = bare.hasKeys[1] = false;
    seeds.append({QStringLiteral("v24-no-keys-no-cards"), deckfix::Build(bare)});
    return seeds;
}

QByteArray WriteDeck(CVokDoc& doc)
{
    CMemFile file;
    CVersionArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    doc.Serialize(ar);
    ar.Close();
    return file.Data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A GUI application: fonts for the rich text made from plain text.
    kxfuzz::Init(argc, argv, "fuzz_deck", kxfuzz::App::Gui, MakeSeeds);
    g_deckPath = kxfuzz::TempPath(QStringLiteral("deck.vok"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::unique_ptr<CVokDoc> doc = ReadDeck(kxfuzz::ToBytes(data, size));
        if (doc) {
            const QByteArray saved = WriteDeck(*doc);
            doc.reset();
            if (!ReadDeck(saved))
                kxfuzz::Fail("a saved deck must always load again");
        }
    }
    // The key sets read inline went to the key-set cache: start every input
    // with an empty one, so runs do not pile sets up.
    GetAppSettings().m_KeySetCache.reset();
    return 0;
}
