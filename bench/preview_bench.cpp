// The print preview of a list window on a deck of 32,000 cards (duplex cut-out
// cards, 2,134 pages, two pages side by side in 1280 x 1024): the preview
// redrawn after Apply of the print-format dialog with a new card size, at
// places from the first page to the last; against drawing the pages shown
// once with the layout unchanged (the cells already laid out) in the same run.
//
//   cmake --build build-rel --target preview_bench && QT_QPA_PLATFORM=offscreen ./build-rel/preview_bench
#include "bench/bench_common.h"
#include "cards/vokdoc.h"
#include "compose/printrules.h"
#include "compose/ui/listframe.h"
#include "compose/ui/listhost.h"
#include "compose/ui/listview.h"
#include "compose/ui/printpreview.h"
#include "platform/message.h"
#include "platform/ui/multidoctemplate.h"
#include "port/ui/printlayoutdialogs.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

// The preview in a window of its own, as the main frame shows it.
struct Host : CListHost {
    bool ShowPrintPreview(QWidget* preview) override
    {
        window.resize(1280, 1024);
        preview->setParent(&window);
        preview->resize(window.size());
        window.show();
        preview->show();
        return true;
    }
    QWidget window;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QuietRun dir;
    Host host;
    SetListHost(&host);

    const QString path = QDir(dir.Path()).filePath("bench.vok");
    auto deck = std::make_unique<CVokDoc>();
    deck->SetPathName(path, false);
    for (int c = 0; c < kCards; ++c)
        deck->GetCardList()->AddTail(MakeCard(c));
    deck->InvalidateIndex();

    CPrintLayout layout;
    layout.nMode = kPrintDuplex;
    layout.nFrame = kFrameDotted;
    layout.nCardCX = 2880; // 2 x 1 inches
    layout.nCardCY = 1440;
    layout.rcPageMargin = RECT{720, 720, 720, 720};
    layout.rcCardMargin = RECT{100, 100, 100, 100};
    layout.nUnit = 1; // inch
    StorePrintLayout(layout, GetAppSettings());
    GetAppPrinter().setPageSize(QPageSize(QPageSize::A4));

    QMdiArea area;
    area.resize(1280, 1024);
    area.show();
    std::unique_ptr<CMultiDocTemplate> listTemplate(NewListTemplate());
    CVokView* view = ShowListWindow(*listTemplate, deck.get(), &area);
    QCoreApplication::processEvents();
    view->SetPrintLayout(layout);
    SetPreviewPagesSetting(2);
    view->StartPrintPreview();
    CPrintPreviewView* preview = view->Preview();
    if (!preview) {
        std::fprintf(stderr, "the preview did not start\n");
        return 1;
    }
    QCoreApplication::processEvents();
    QWidget* pages = preview->Pages()->viewport();
    const int count = preview->Pages()->State().count;

    CPrintFormatDialog dialog;
    dialog.SetLayout(view, preview->PageWindow());
    dialog.show();
    QCoreApplication::processEvents();

    constexpr int kPlaces = 32;
    int redraws = 0;
    const auto run = [&](int zoom, const char* what) {
        std::vector<double> apply, unchanged;
        for (int i = 0; i < kPlaces; ++i) {
            PreviewState s = preview->Pages()->State();
            s.zoom = zoom;
            s.page = 1 + int(qint64(count - 2) * i / (kPlaces - 1));
            preview->Pages()->SetState(s);
            pages->repaint();
            // Apply with another card width, then the preview drawn again.
            dialog.WidthEdit()->setText(i % 2 ? QStringLiteral("2.00") : QStringLiteral("2.10"));
            QElapsedTimer t;
            t.start();
            dialog.Apply();
            pages->repaint();
            apply.push_back(double(t.nsecsElapsed()) / 1e6);
            // The same pages with the layout as it is: the pictures are
            // redrawn from the laid-out cells.
            preview->Pages()->Invalidate();
            t.restart();
            pages->repaint();
            unchanged.push_back(double(t.nsecsElapsed()) / 1e6);
            redraws += 3;
        }
        const double worst = *std::max_element(apply.begin(), apply.end());
        std::printf("%s: Apply and redraw median %.1f ms, worst %.1f ms; the same pages redrawn without a change "
                    "median %.1f ms: %.2f x (%d places from page 1 to %d)\n",
                    what, MedianOf(apply), worst, MedianOf(unchanged), MedianOf(apply) / MedianOf(unchanged), kPlaces,
                    count);
    };
    run(kZoomFit, "two pages side by side, fitting 1280x1024");
    run(kZoomMiddle, "one page at its real size");
    std::printf("pages drawn: %lld for %d redraws of %d cards\n", (long long)preview->Pages()->RenderedPages().size(),
                redraws, kCards);
    dialog.close();
    view->EndPrintPreview();
    delete ChildFrameOf(view);
    SetListHost(nullptr);
    return 0;
}
