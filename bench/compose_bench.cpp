// The compose window on a deck of 32,000 cards with rich text on both sides:
// the time from NEXT (Ctrl+Space in the front pane) to the next card shown in
// both panes, over 1,000 cards. Every tenth card is edited first, so that its
// edits are stored on the way.
//
//   cmake --build build-rel --target compose_bench && QT_QPA_PLATFORM=offscreen ./build-rel/compose_bench
#include "bench/bench_common.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "compose/ui/composeframe.h"
#include "compose/ui/composeview.h"
#include "platform/message.h"
#include "platform/ui/multidoctemplate.h"
#include "richedit/ui/panetext.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace bench;

namespace {

constexpr int kShown = 1000;

void press(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QuietRun dir;
    GetAppSettings().m_bAutoAdd = 0;

    CDocPool& pool = GetDocPool();
    auto* deck = static_cast<CVokDoc*>(pool.CreateDocument(dir.Path() + "/deck.vok", RUNTIME_CLASS(CVokDoc)));
    for (int i = 0; i < kCards; ++i)
        deck->GetCardList()->AddTail(MakeCard(i));
    deck->InvalidateIndex();

    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    std::unique_ptr<CMultiDocTemplate> composeTemplate(NewComposeTemplate());
    CKadroMDIC* window = OpenComposeWindow(*composeTemplate, deck, &area);
    if (!window) {
        std::printf("the compose window could not be opened\n");
        return 1;
    }
    const int start = kCards / 2;
    window->GoToCard(start);
    CKadroView* front = window->GetPane(0);
    std::vector<double> ms, edited;
    int right = 0;
    for (int i = 0; i < kShown; ++i) {
        const bool edit = i % 10 == 0;
        if (edit) {
            front->moveCursor(QTextCursor::End);
            press(front, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        }
        QElapsedTimer t;
        t.start();
        press(front, Qt::Key_Space, Qt::ControlModifier);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        (edit ? edited : ms).push_back(elapsed);
        const int index = start + i + 1;
        // The generated RTF ends in blanks that the plain texts lack.
        if (window->CurrentIndex() == index && GetPaneText(*front).startsWith(deck->GetCard(index)->GetText(0)) &&
            GetPaneText(*window->GetPane(1)).startsWith(deck->GetCard(index)->GetText(1)) &&
            (!edit || deck->GetCard(index - 1)->GetText(0).contains(u'x')))
            ++right;
    }
    std::vector<double> all = ms;
    all.insert(all.end(), edited.begin(), edited.end());
    std::sort(all.begin(), all.end());
    std::printf("NEXT to the next card shown, deck of %d cards, %d cards: median %.2f ms, worst %.2f ms; "
                "after an edit (stored on the way): median %.2f ms; %d cards shown right, deck modified: %s\n",
                kCards, kShown, MedianOf(all), all.back(), MedianOf(edited), right,
                deck->IsModified() ? "yes" : "no");
    delete window;
    pool.DeleteAllDocuments();
    return right == kShown ? 0 : 1;
}
