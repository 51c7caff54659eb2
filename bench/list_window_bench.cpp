// The list window on a deck of 32,000 cards: opening it and scrolling to the
// end, against loading the deck alone in the same run; and each screenful
// painted from an empty cell cache (one-line rows, a 1280 x 1024 window).
//
//   cmake --build build-rel --target list_window_bench && QT_QPA_PLATFORM=offscreen ./build-rel/list_window_bench
#include "bench/bench_common.h"
#include "cards/vokdoc.h"
#include "compose/ui/listfind.h"
#include "compose/ui/listframe.h"
#include "compose/ui/listhost.h"
#include "compose/ui/listview.h"
#include "platform/message.h"
#include "platform/ui/multidoctemplate.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace bench;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QuietRun dir;
    GetAppSettings().m_nCellHeight = 0; // one-line rows
    GetAppSettings().m_nFadeout = -1;
    // The list window opens maximized, as its stored placement says.
    auto* placement = new CChildPlacement;
    placement->wp.showCmd = SW_SHOWMAXIMIZED;
    placement->wp.rcNormalPosition = {20, 20, 647, 485};
    GetAppSettings().SetWindowPlacement(PlacementList, placement, 0);

    const QString path = QDir(dir.Path()).filePath("bench.vok");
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

    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    std::unique_ptr<CMultiDocTemplate> listTemplate(NewListTemplate());

    int lastShown = -1;
    const Paired open = MedianPaired(
        [&] {
            auto deck = std::make_unique<CVokDoc>();
            deck->OnOpenDocument(path);
            CVokView* view = ShowListWindow(*listTemplate, deck.get(), &area);
            CMDIChildWnd* frame = ChildFrameOf(view);
            QCoreApplication::processEvents(); // the placement is restored, the window painted
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            QApplication::sendEvent(view, &end);
            view->viewport()->repaint();
            lastShown = view->GetSelection().first;
            delete frame;
        },
        [&] {
            auto deck = std::make_unique<CVokDoc>();
            deck->OnOpenDocument(path);
        },
        9);
    std::printf("open a list window on %d cards and scroll to the end: %.1f ms, loading the deck alone %.1f ms, "
                "%.2f x (median ratio of 9 runs; the end selected: card %d)\n",
                kCards, open.ms, open.baselineMs, open.ratio, lastShown + 1);

    // Screenfuls from an empty cache, at 64 places through the deck.
    auto deck = std::make_unique<CVokDoc>();
    deck->OnOpenDocument(path);
    CVokView* view = ShowListWindow(*listTemplate, deck.get(), &area);
    CMDIChildWnd* frame = ChildFrameOf(view);
    QCoreApplication::processEvents();
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    const int rows = view->VisibleRows();
    for (int i = 0; i < 64; ++i) {
        view->ScrollTo(int(qint64(kCards - rows) * i / 63));
        view->Cells().Clear();
        QElapsedTimer t;
        t.start();
        QPainter p(&image);
        view->PaintRows(p, image.rect());
        p.end();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double worst = *std::max_element(ms.begin(), ms.end());
    std::printf("a screenful (%d rows of %d px, %dx%d) from an empty cache: median %.2f ms, worst %.2f ms (64 places)\n",
                rows, view->GetCellHeight(), image.width(), image.height(), MedianOf(ms), worst);

    // Find over those cards: a text only in the last card, and one in none.
    struct Host : CListHost {
        CVokView* view = nullptr;
        CVokView* ShowListWindow(CKadroDoc*) override { return view; }
    } host;
    host.view = view;
    SetListHost(&host);
    deck->GetCard(kCards - 1)->GetText(0) += QStringLiteral(" zebra");
    CListFindState& state = GetListFindState();
    for (const char* text : {"ZEBRA", "nowhere at all"}) {
        state.text = QString::fromLatin1(text);
        bool found = false;
        const double findMs = Median(
            [&] {
                view->SetSelection({-1, -1});
                found = FindInLists(deck.get(), false);
            },
            {}, 5);
        std::printf("find \"%s\" over %d cards (%s): %.1f ms (median of 5)\n", text, kCards,
                    found ? "hit in the last card" : "no hit", findMs);
    }
    SetListHost(nullptr);
    delete frame;
    return 0;
}
