// Loading and saving a deck of 32,000 cards (texts of about 40 characters and
// 300 bytes of RTF per side), against a baseline that only reads the file and
// decodes its strings and integers, all in the same run.
//
//   cmake --build build --target deck_bench && ./build/deck_bench
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCards = 32000;
constexpr int kRuns = 5;

QByteArray MakeRtf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                     "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 ";
    rtf += text.toLatin1();
    while (rtf.size() < 294)
        rtf += " \\b0";
    rtf += "\\par}";
    return rtf.left(300);
}

QString MakeText(int card, int side)
{
    QString s = QStringLiteral("%1 card %2 of the deck, side %3: ").arg(side ? "Back" : "Front").arg(card).arg(side);
    while (s.size() < 40)
        s += QChar(char16_t(u'a' + (card + int(s.size())) % 26));
    return s.left(40);
}

// The baseline: read the whole file and decode every field of the deck without
// building anything.
qint64 DecodeOnly(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    CMemFile mem(f.readAll());
    CArchive ar(&mem, CArchive::load);
    qint64 sum = 0;
    qint32 v, i32;
    quint32 u32;
    quint16 u16;
    QString s;
    ar >> v;
    sum += ar.ReadBytes(2 * 92).size();
    ar >> u32 >> u32;
    for (int side = 0; side < 2; ++side) {
        ar >> i32;
        if (!i32)
            continue;
        qint32 keys;
        ar >> keys;
        for (qint32 k = 0; k < keys; ++k) {
            ar >> s >> i32 >> i32 >> i32 >> i32 >> i32;
            if (i32)
                ar.ReadBytes(60);
            sum += s.size();
        }
        ar >> i32 >> i32 >> i32;
    }
    ar >> i32 >> i32;
    for (int k = 0; k < 5; ++k) {
        ar >> s;
        sum += s.size();
    }
    ar >> u16;
    for (int c = 0; c < u16; ++c) {
        ar >> u32 >> u32 >> i32 >> i32 >> i32 >> u32; // id: time, Data1, Data2 Data3, Data4, second time
        for (int side = 0; side < 2; ++side) {
            ar >> s >> u32;
            sum += s.size() + ar.ReadBytes(u32).size();
        }
        ar >> s;
        sum += s.size();
        ar >> s;
        sum += s.size();
        quint16 a, b, c2, d;
        ar >> a >> b >> c2 >> d;
        sum += a + b + c2 + d;
    }
    for (int k = 0; k < 3; ++k) {
        ar >> s;
        sum += s.size();
    }
    return sum;
}

template <class F>
double Best(F f)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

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
    const double baseline = Best([&] { check += DecodeOnly(path); });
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
    const double save = Best([&] { deck.OnSaveDocument(path); });
    const double image = Best([&] {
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
