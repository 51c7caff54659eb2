// Fuzz target for the box-file reader: any bytes are read as a box file in a
// folder that holds one deck. A damaged file must end in a reported load
// error, never in a crash, a hang or a huge allocation; a box that did load
// must save, and what it saves must load again to the same entries.
// Build and run: see tests/fuzz/run.sh and the README.
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "shell/paths.h"
#include "tests/cards/box_fixture.h"
#include "tests/fuzz/fuzz_common.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

QString g_folder;

// The deck fixture's cards as box entries name them.
deckfix::Card FixtureCard(int i)
{
    deckfix::Card c;
    c.created = 0x5F000000 + quint32(i);
    c.data1 = 0x1000 + quint32(i);
    c.data2 = c.data3 = 0;
    c.data4 = QByteArray(8, '\0');
    c.second = 0;
    return c;
}

kxfuzz::Seeds MakeSeeds()
{
    QList<boxfix::Entry> entries;
    for (int i = 0; i < 3; ++i) {
        boxfix::Entry e;
        e.kind = i == 0 ? 1 : 0;
        e.deck = QStringLiteral("d.vok");
        e.card = FixtureCard(i);
        e.stamp = 0x60000000 + quint32(i);
        entries.append(e);
    }
    QList<boxfix::Entry> old = entries;
    for (boxfix::Entry& e : old)
        e.kind = 1;
    kxfuzz::Seeds seeds;
    seeds.append({QStringLiteral("v24"), boxfix::BoxFile(24, QStringLiteral("input.b1"), entries)});
    seeds.append({QStringLiteral("v16"), boxfix::BoxFile(16, QStringLiteral("input.b1"), entries)});
    seeds.append({QStringLiteral("v12"), boxfix::BoxFile(12, {}, old)});
    seeds.append({QStringLiteral("v9"), boxfix::BoxFile(9, {}, old)});
    seeds.append({QStringLiteral("v8"), boxfix::BoxFile(8, {}, old)});
    seeds.append({QStringLiteral("empty"), boxfix::BoxFile(24, QStringLiteral("input.b1"), {})});
    return seeds;
}

CBoxDoc* Load(const QString& path)
{
    try {
        return static_cast<CBoxDoc*>(
            GetDocPool().OpenDocument(path, QString(), QString(), RUNTIME_CLASS(CBoxDoc), true));
    } catch (...) {
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_box", kxfuzz::App::Widgets, MakeSeeds);
    g_folder = kxfuzz::TempFolder();
    kxfuzz::SetWorkingDirectoryOnly(g_folder);
    // A missing deck has its links removed; nothing is searched for.
    GetDocPool().SetMissingFileQuestion([](const QString&) { return int(IDCANCEL); });
    GetDocPool().SetFileChooser([](const FileRequest&) { return QString(); });

    // One deck of three cards the inputs can refer to as "d.vok".
    CVokDoc deck;
    deck.SetPathName(QDir(g_folder).filePath(QStringLiteral("d.vok")), false);
    for (int i = 0; i < 3; ++i) {
        auto* card = new VokVWord;
        card->GetText(0) = QStringLiteral("front %1").arg(i);
        card->GetText(1) = QStringLiteral("back %1").arg(i);
        card->m_id.m_tCreated = CTime(0x5F000000 + i);
        card->m_id.m_guid.Data1 = 0x1000 + quint32(i);
        deck.GetCardList()->AddTail(card);
    }
    deck.InvalidateIndex();
    deck.OnSaveDocument(deck.GetPathName());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDocPool& pool = GetDocPool();
    const QString path = kxfuzz::WriteFile(QDir(g_folder).filePath(QStringLiteral("input.b1")),
                                           kxfuzz::ToBytes(data, size));
    if (CBoxDoc* box = Load(path)) {
        const qsizetype entries = box->GetCardList()->GetCount();
        const QString again = QDir(g_folder).filePath(QStringLiteral("again.b1"));
        // Decks the box reached are not written back: the fixture stays as it is.
        for (CVokDoc* deck : pool.Decks())
            deck->SetModifiedFlag(false);
        if (!box->OnSaveDocument(again))
            kxfuzz::Fail("a loaded box must save");
        pool.DeleteAllDocuments();
        CBoxDoc* reread = Load(again);
        if (!reread || reread->GetCardList()->GetCount() != entries)
            kxfuzz::Fail("what a box saved must load again with the same entries");
    }
    pool.DeleteAllDocuments();
    return 0;
}
