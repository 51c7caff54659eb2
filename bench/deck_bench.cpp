// Loading and saving a deck of 32,000 cards (texts of about 40 characters and
// 300 bytes of RTF per side), all in the same run against baselines:
//  - loading against reading the file and decoding its strings and integers;
//  - saving against a durable write of as many bytes (a QSaveFile written and
//    committed, as the safe save does), and the making of the deck's bytes
//    alone against the same;
//  - the first load in a fresh process, and the memory the open deck takes
//    there, against the file's size.
//
//   cmake --build build --target deck_bench && ./build/deck_bench
//   ./build/deck_bench --load-once FILE   one load in this process: prints the
//                                          time in ms and the resident bytes
//                                          before and after, and the cards
#include "bench/bench_common.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// A file that counts what is written to it and keeps nothing.
class NullFile : public CFile {
public:
    quint64 GetPosition() const override { return m_length; }
    quint64 GetLength() const override { return m_length; }
    quint64 Seek(qint64, SeekPosition) override { return m_length; }
    void SetLength(quint64 length) override { m_length = length; }
    quint32 Read(void*, quint32) override { return 0; }
    void Write(const void*, quint32 count) override { m_length += count; }

private:
    quint64 m_length = 0;
};

int LoadOnce(const QString& path)
{
    const qint64 before = ResidentBytes();
    QElapsedTimer t;
    t.start();
    CVokDoc deck;
    const bool ok = deck.OnOpenDocument(path);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const qint64 after = ResidentBytes();
    std::printf("%.3f %lld %lld %lld\n", ms, static_cast<long long>(before), static_cast<long long>(after),
                static_cast<long long>(deck.GetCardList()->GetCount()));
    return ok ? 0 : 1;
}

struct FreshLoad {
    double ms = 0;
    qint64 before = 0;
    qint64 after = 0;
    int cards = 0;
};

// Runs this program with --load-once; false when the child failed.
bool LoadInChild(const QString& path, FreshLoad& out)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-once"), path});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 4)
        return false;
    out.ms = f[0].toDouble();
    out.before = f[1].toLongLong();
    out.after = f[2].toLongLong();
    out.cards = f[3].toInt();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    if (argc == 3 && QByteArray(argv[1]) == "--load-once")
        return LoadOnce(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("bench.vok");
    {
        CVokDoc deck;
        deck.SetPathName(path, false);
        for (int c = 0; c < kCards; ++c)
            deck.GetCardList()->AddTail(MakeCard(c));
        deck.InvalidateIndex();
        if (!deck.OnSaveDocument(path)) {
            std::fprintf(stderr, "could not write the deck\n");
            return 1;
        }
    }
    const qint64 fileSize = QFileInfo(path).size();

    // The figures of a task and its baseline are taken in turns.
    constexpr int kPairedRuns = 9;
    qint64 check = 0;
    int loaded = 0;
    std::unique_ptr<CVokDoc> opened;
    const Paired load = MedianPaired(
        [&] {
            opened = std::make_unique<CVokDoc>();
            opened->OnOpenDocument(path);
            loaded = int(opened->GetCardList()->GetCount());
        },
        [&] { check += DecodeDeck(path, true); }, kPairedRuns,
        [&] { opened.reset(); }); // freeing the deck is not part of loading

    // First loads, each in a process of its own.
    std::vector<double> firstMs, deckMB, afterMB;
    for (int i = 0; i < kRuns; ++i) {
        FreshLoad f;
        if (!LoadInChild(path, f) || f.cards != kCards) {
            std::fprintf(stderr, "the loading process failed\n");
            return 1;
        }
        firstMs.push_back(f.ms);
        deckMB.push_back(double(f.after - f.before) / kMB);
        afterMB.push_back(double(f.after) / kMB);
    }

    // As many bytes written durably: a temporary file beside the target,
    // synced, and renamed over it, as the safe save does.
    const QByteArray bytes = ReadAll(path);
    const QString durablePath = QDir(dir.path()).filePath("durable.bin");
    bool durableOk = true;
    auto durable = [&] {
        QSaveFile f(durablePath);
        durableOk = durableOk && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    };
    CVokDoc deck;
    deck.OnOpenDocument(path);
    const Paired save = MedianPaired([&] { deck.OnSaveDocument(path); }, durable, kPairedRuns);
    // What the save adds to the durable write: the deck's bytes made through
    // the save's archive buffer and handed to a file that drops them.
    qint64 serialized = 0;
    const Paired image = MedianPaired(
        [&] {
            NullFile sink;
            CVersionArchive ar(&sink, CArchive::store, kLargeFileArchiveBuffer);
            deck.Serialize(ar);
            ar.Close();
            serialized = qint64(sink.GetLength());
        },
        durable, kPairedRuns);
    if (!durableOk) {
        std::fprintf(stderr, "could not write the durable baseline\n");
        return 1;
    }

    const double fileMB = double(fileSize) / kMB;
    const double memTarget = 3 * fileMB + 50;
    const double deckPart = MedianOf(deckMB);
    const double resident = MedianOf(afterMB);
    std::printf("deck of %d cards, %lld bytes = %.1f MB (%d loaded, check %lld)\n", kCards,
                static_cast<long long>(fileSize), fileMB, loaded, static_cast<long long>(check));
    std::printf("medians of %d runs, each task timed in turns with its baseline; the ratio is the median of the "
                "runs' ratios\n",
                kPairedRuns);
    std::printf("load:                          %8.1f ms  raw decode %6.1f ms  ratio %.2f (target 2.5)\n", load.ms,
                load.baselineMs, load.ratio);
    std::printf("save:                          %8.1f ms  durable write %6.1f ms  ratio %.2f (target 1.5)\n",
                save.ms, save.baselineMs, save.ratio);
    std::printf("  of which making the bytes:   %8.1f ms  durable write %6.1f ms  ratio %.2f (%lld bytes)\n",
                image.ms, image.baselineMs, image.ratio, static_cast<long long>(serialized));
    std::printf("first load in a fresh process: %8.1f ms  (median of %d processes; %.2f x the raw decode above)\n",
                MedianOf(firstMs), kRuns, MedianOf(firstMs) / load.baselineMs);
    std::printf("resident after a fresh load:   %8.1f MB  (target under 3 x file + 50 = %.1f MB)\n", resident,
                memTarget);
    std::printf("  taken by the open deck:      %8.1f MB  (%.2f x the file)\n", deckPart, deckPart / fileMB);
    return 0;
}
