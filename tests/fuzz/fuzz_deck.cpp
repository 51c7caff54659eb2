// Fuzz target for the deck reader: any bytes are read as a deck file. A damaged
// file must end in an archive, file or memory exception, never in a crash, a
// hang or a huge allocation; a deck that did load must save, and what it saves
// must load again.
//
// Build and run (clang, with the libraries instrumented too):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
//       -DKADRIX_FUZZ=ON -DKADRIX_SANITIZE=ON -DKADRIX_TESTS=OFF \
//       -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//   cmake --build build-fuzz --target fuzz_deck
//   mkdir -p fuzz-corpus && ./build-fuzz/fuzz_deck -max_total_time=600 -rss_limit_mb=2048 fuzz-corpus
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "shell/appsettings.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_deck";
    static char* qtArgv[] = {name, nullptr};
    static QGuiApplication app(qtArgc, qtArgv); // fonts for the rich text made from plain text
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    g_deckPath = QDir::temp().filePath(QStringLiteral("kadrix-fuzz/deck.vok"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::unique_ptr<CVokDoc> doc = ReadDeck(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (doc) {
            const QByteArray saved = WriteDeck(*doc);
            doc.reset();
            if (!ReadDeck(saved))
                std::abort(); // a saved deck must always load again
        }
    }
    // The key sets read inline went to the key-set cache: start every input
    // with an empty one, so runs do not pile sets up.
    GetAppSettings().m_KeySetCache.reset();
    return 0;
}
