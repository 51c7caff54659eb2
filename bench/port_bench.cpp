// Text import and export of a generated deck: export to a plain file and to an
// RTF file and import of each into a new deck, and the clipboard text of the
// cards written (WriteText) and pasted at number 0 of a deck (ParseText).
// Against a baseline in the same run that reads each card side's RTF into a
// document once and writes it back once. Decks of 8,000 and 32,000 cards are
// run in turns, so the time per card of both can be compared.
//
//   cmake --build build-rel --target port_bench && ./build-rel/port_bench
#include "bench/bench_common.h"
#include "cards/vokdoc.h"
#include "platform/message.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "port/portfilter.h"
#include "shell/appsettings.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <vector>

using namespace bench;

namespace {

enum Step { ExportPlain, ImportPlain, ExportRtf, ImportRtf, WriteTextStep, ParseTextStep, kSteps };
const char* const kStepNames[kSteps] = {"export plain", "import plain", "export RTF",
                                        "import RTF",   "WriteText",    "ParseText at 0"};

struct Run {
    double baselineMs = 0;
    double ms[kSteps] = {};
    bool equal = true;
};

double Time(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Whether the first `count` cards of the decks hold the same texts.
bool SameTexts(CKadroDoc& a, CKadroDoc& b, qsizetype count)
{
    CVWordList* la = a.GetCardList();
    CVWordList* lb = b.GetCardList();
    if (la->GetCount() < count || lb->GetCount() < count)
        return false;
    POSITION pb = lb->GetHeadPosition();
    POSITION pa = la->GetHeadPosition();
    for (qsizetype i = 0; i < count; ++i) {
        auto* ca = static_cast<VWord*>(CObList::GetNext(pa));
        auto* cb = static_cast<VWord*>(CObList::GetNext(pb));
        if (ca->GetText(0) != cb->GetText(0) || ca->GetText(1) != cb->GetText(1))
            return false;
    }
    return true;
}

Run RunOnce(int n, const QString& folder)
{
    CVokDoc deck;
    for (int c = 0; c < n; ++c)
        deck.GetCardList()->AddTail(MakeCard(c));
    deck.InvalidateIndex();
    Run run;

    run.baselineMs = Time([&] {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        qint64 bytes = 0;
        for (POSITION p = deck.GetCardList()->GetHeadPosition(); p;) {
            auto* card = static_cast<VWord*>(CObList::GetNext(p));
            for (int side = 0; side < 2; ++side) {
                CRtfMemFile& rtf = card->GetRtf(side);
                ReadRtf(QByteArray::fromRawData(rtf.ConstData(), qsizetype(rtf.GetLength())), doc);
                bytes += WriteRtf(doc).size();
            }
        }
        if (bytes == 0)
            std::fprintf(stderr, "no RTF written\n");
    });

    const struct {
        Step out, in;
        const char* name;
    } files[] = {{ExportPlain, ImportPlain, "deck.txt"}, {ExportRtf, ImportRtf, "deck.rtf"}};
    for (const auto& f : files) {
        const QString path = folder + u'/' + QString::fromLatin1(f.name);
        CPortFilter out;
        out.m_pDoc = &deck;
        out.m_strFileName = path;
        run.ms[f.out] = Time([&] { out.Export(); });
        CVokDoc again;
        CPortFilter in;
        in.m_pDoc = &again;
        in.m_strFileName = path;
        run.ms[f.in] = Time([&] { in.Import(); });
        run.equal = run.equal && again.GetCardList()->GetCount() == n && SameTexts(deck, again, n);
    }

    CPortFilter clip;
    clip.m_pDoc = &deck;
    QString text;
    run.ms[WriteTextStep] = Time([&] { clip.WriteText(text, *deck.GetCardList()); });
    // The deck pasted into holds one card already, so the text of all but the
    // last card fits under the card limit.
    text.truncate(text.lastIndexOf(u'\n', text.size() - 2) + 1);
    CVokDoc target;
    auto* last = new VokVWord;
    last->GetText(0) = QStringLiteral("already there");
    target.AddCard(last);
    CPortFilter paste;
    paste.m_pDoc = &target;
    run.ms[ParseTextStep] = Time([&] { paste.ParseText(0, text); });
    run.equal = run.equal && target.GetCardList()->GetCount() == n && SameTexts(deck, target, n - 1) &&
                target.GetCardList()->GetTail() == last;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetMessageSink([](const MessageRecord& m) {
        std::fprintf(stderr, "message %u\n", m.id);
        return DefaultAnswer(m.type);
    });
    GetAppSettings().m_bAutoAdd = 0;
    QTemporaryDir dir;

    constexpr int kSmall = 8000;
    constexpr int kPairedRuns = 3;
    std::vector<double> base[2], step[2][kSteps], toBase[kSteps], perCard[kSteps];
    bool equal = true;
    for (int r = 0; r < kPairedRuns; ++r) {
        const Run small = RunOnce(kSmall, dir.path());
        const Run large = RunOnce(kCards, dir.path());
        equal = equal && small.equal && large.equal;
        base[0].push_back(small.baselineMs);
        base[1].push_back(large.baselineMs);
        for (int s = 0; s < kSteps; ++s) {
            step[0][s].push_back(small.ms[s]);
            step[1][s].push_back(large.ms[s]);
            toBase[s].push_back(large.ms[s] / large.baselineMs);
            perCard[s].push_back((large.ms[s] / kCards) / (small.ms[s] / kSmall));
        }
    }
    std::printf("text import and export, medians of %d runs (8,000 and 32,000 cards in turns)\n", kPairedRuns);
    std::printf("baseline (each side's RTF read and written once): 8,000 cards %.0f ms, 32,000 cards %.0f ms\n",
                MedianOf(base[0]), MedianOf(base[1]));
    std::printf("%-16s %10s %10s %12s %14s\n", "step", "8,000 ms", "32,000 ms", "x baseline", "per-card ratio");
    for (int s = 0; s < kSteps; ++s)
        std::printf("%-16s %10.1f %10.1f %12.2f %14.2f\n", kStepNames[s], MedianOf(step[0][s]),
                    MedianOf(step[1][s]), MedianOf(toBase[s]), MedianOf(perCard[s]));
    std::printf("texts equal after every round trip: %s\n", equal ? "yes" : "NO");
    std::printf("targets: each step within 3 x the baseline of 32,000 cards; 32,000 cards within 1.5 x the time "
                "per card of 8,000\n");
    return equal ? 0 : 1;
}
