// Adding cards one at a time to a deck at a given number, as pasting and
// composing do, and removing them again: the time per card for 8,000 and for
// 32,000 cards, and their ratio (1 when a card costs the same however long the
// deck is).
//
//   cmake --build build --target list_bench && ./build/list_bench
#include "bench/bench_common.h"
#include "cards/vokdoc.h"
#include "platform/message.h"
#include "shell/appsettings.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <vector>

using namespace bench;

namespace {

enum class Where { Front, Middle, End };

int NumberFor(Where where, int count)
{
    switch (where) {
    case Where::Front: return 0;
    case Where::Middle: return count / 2;
    case Where::End: return -1;
    }
    return 0;
}

struct PerCard {
    double addUs = 0;
    double removeUs = 0;
};

// Microseconds per card of adding `n` cards one at a time at `where` to an
// empty deck, and of removing them one at a time from the same place.
PerCard RunOnce(int n, Where where)
{
    std::vector<VokVWord*> cards;
    cards.reserve(size_t(n));
    for (int c = 0; c < n; ++c)
        cards.push_back(MakeCard(c));
    auto deck = std::make_unique<CVokDoc>();
    PerCard out;
    QElapsedTimer t;
    t.start();
    for (int c = 0; c < n; ++c)
        deck->AddCard(cards[size_t(c)], NumberFor(where, int(deck->GetCardList()->GetCount())));
    out.addUs = double(t.nsecsElapsed()) / 1e3 / n;
    if (deck->GetCardList()->GetCount() != n)
        std::fprintf(stderr, "the deck has %lld cards, not %d\n",
                     static_cast<long long>(deck->GetCardList()->GetCount()), n);
    std::vector<VWord*> removed;
    removed.reserve(size_t(n));
    t.start();
    for (int c = 0; c < n; ++c) {
        const int count = int(deck->GetCardList()->GetCount());
        const int at = where == Where::Middle ? (count - 1) / 2 : NumberFor(where, count);
        removed.push_back(deck->RemoveCard(at, false));
    }
    out.removeUs = double(t.nsecsElapsed()) / 1e3 / n;
    for (VWord* c : removed)
        delete c;
    return out;
}

struct Figures {
    double small = 0, large = 0, ratio = 0;
};

// The small and the large deck in turns, so that a change of the machine's load
// meets both alike: the medians, and the median of the runs' ratios.
void Measure(int small, int large, Where where, int runs, Figures& add, Figures& remove)
{
    std::vector<double> as, al, ar, rs, rl, rr;
    for (int run = 0; run < runs; ++run) {
        const PerCard s = RunOnce(small, where);
        const PerCard l = RunOnce(large, where);
        as.push_back(s.addUs);
        al.push_back(l.addUs);
        ar.push_back(l.addUs / s.addUs);
        rs.push_back(s.removeUs);
        rl.push_back(l.removeUs);
        rr.push_back(l.removeUs / s.removeUs);
    }
    add = {MedianOf(as), MedianOf(al), MedianOf(ar)};
    remove = {MedianOf(rs), MedianOf(rl), MedianOf(rr)};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    GetAppSettings().m_bAutoAdd = 0;

    constexpr int kSmall = 8000;
    constexpr int kPairedRuns = 9;
    std::printf("cards added to a deck one at a time at a number, then removed one at a time; microseconds per "
                "card, medians of %d runs (8,000 and 32,000 in turns; the ratio is the median of the runs' ratios)\n",
                kPairedRuns);
    std::printf("%-14s %10s %10s %6s %12s %10s %6s\n", "where", "add 8,000", "32,000", "ratio", "remove 8,000",
                "32,000", "ratio");
    const struct {
        const char* name;
        Where where;
    } places[] = {{"number 0", Where::Front}, {"the middle", Where::Middle}, {"the end (-1)", Where::End}};
    for (const auto& p : places) {
        Figures add, remove;
        Measure(kSmall, kCards, p.where, kPairedRuns, add, remove);
        std::printf("%-14s %10.3f %10.3f %6.2f %12.3f %10.3f %6.2f\n", p.name, add.small, add.large, add.ratio,
                    remove.small, remove.large, remove.ratio);
    }
    std::printf("target: at number 0, 32,000 cards within 1.5 x the time per card of 8,000\n");
    return 0;
}
