// Loading and saving a deck of 32,000 cards (texts of about 40 characters and
// 300 bytes of RTF per side), against a baseline that only reads the file and
// decodes its strings and integers, all in the same run.
//
//   cmake --build build --target deck_bench && ./build/deck_bench
#include "bench/bench_common.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <cstdio>

using namespace bench;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("bench.vok");

    {
        CVokDoc deck;
        deck.SetPathName(path, false);
        for (int c = 0; c < kCards; ++c) {
            auto* card = new VokVWord;
            for (int side = 0; side < 2; ++side) {
                card->GetText(side) = MakeText(c, side);
                const QByteArray rtf = MakeRtf(card->GetText(side));
                card->GetRtf(side).Write(rtf.constData(), quint32(rtf.size()));
            }
            deck.GetCardList()->AddTail(card);
        }
        deck.InvalidateIndex();
        if (!deck.OnSaveDocument(path)) {
            std::fprintf(stderr, "could not write the deck\n");
            return 1;
        }
    }
    const qint64 fileSize = QFileInfo(path).size();

    qint64 check = 0;
    const double baseline = Median([&] { check += DecodeDeck(path, true); });
    int loaded = 0;
    std::unique_ptr<CVokDoc> previous;
    std::vector<double> loads;
    for (int i = 0; i < kRuns; ++i) {
        previous.reset(); // freeing the last deck is not part of loading
        QElapsedTimer t;
        t.start();
        previous = std::make_unique<CVokDoc>();
        previous->OnOpenDocument(path);
        loads.push_back(double(t.nsecsElapsed()) / 1e6);
        loaded = int(previous->GetCardList()->GetCount());
    }
    previous.reset();
    std::sort(loads.begin(), loads.end());
    const double load = loads[loads.size() / 2];
    CVokDoc deck;
    deck.OnOpenDocument(path);
    const double save = Median([&] { deck.OnSaveDocument(path); });
    const double image = Median([&] {
        CMemFile mem(1u << 20);
        mem.SetLength(quint64(fileSize));
        mem.SeekToBegin();
        CVersionArchive ar(&mem, CArchive::store);
        deck.Serialize(ar);
        ar.Close();
    });


    std::printf("deck of %d cards, %lld bytes (%d loaded, check %lld)\n", kCards, static_cast<long long>(fileSize),
                loaded, static_cast<long long>(check));
    std::printf("baseline (read and decode): %8.1f ms\n", baseline);
    std::printf("load:                       %8.1f ms  (%.2f x baseline)\n", load, load / baseline);
    std::printf("save:                       %8.1f ms  (%.2f x baseline)\n", save, save / baseline);
    std::printf("  of which the deck's bytes: %7.1f ms  (%.2f x baseline); the rest is the safe save's\n"
                "  write, sync and rename of the file\n",
                image, image / baseline);
    return 0;
}
