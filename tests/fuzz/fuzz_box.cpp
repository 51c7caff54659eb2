// Fuzz target for the box-file reader: any bytes are read as a box file in a
// folder that holds one deck. A damaged file must end in a reported load
// error, never in a crash, a hang or a huge allocation; a box that did load
// must save, and what it saves must load again to the same entries.
//
// Build and run (clang, with the libraries instrumented too):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
//       -DKADRIX_FUZZ=ON -DKADRIX_SANITIZE=ON -DKADRIX_TESTS=OFF \
//       -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//   cmake --build build-fuzz --target fuzz_box
//   mkdir -p fuzz-box && ./build-fuzz/fuzz_box -max_total_time=600 -rss_limit_mb=2048 fuzz-box
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "shell/paths.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

QString g_folder;

QString Write(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(g_folder).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_box";
    static char* qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    g_folder = QDir::temp().filePath(QStringLiteral("kadrix-fuzz-box"));
    QDir().mkpath(g_folder);
    SetWorkingDirectory(g_folder);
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
    const QString path = Write(QStringLiteral("input.b1"),
                               QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (CBoxDoc* box = Load(path)) {
        const qsizetype entries = box->GetCardList()->GetCount();
        const QString again = QDir(g_folder).filePath(QStringLiteral("again.b1"));
        // Decks the box reached are not written back: the fixture stays as it is.
        for (CVokDoc* deck : pool.Decks())
            deck->SetModifiedFlag(false);
        if (!box->OnSaveDocument(again))
            std::abort(); // a loaded box must save
        pool.DeleteAllDocuments();
        CBoxDoc* reread = Load(again);
        if (!reread || reread->GetCardList()->GetCount() != entries)
            std::abort(); // and what it saved must load again
    }
    pool.DeleteAllDocuments();
    return 0;
}
