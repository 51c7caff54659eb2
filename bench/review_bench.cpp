// The review window on a box of 32,000 cards: the time from Enter on a right
// answer to the next question shown (the card moved to the next box, the
// question, solution and response panes filled anew).
//
//   cmake --build build-rel --target review_bench && QT_QPA_PLATFORM=offscreen ./build-rel/review_bench
#include "bench/bench_common.h"
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/message.h"
#include "platform/ui/multidoctemplate.h"
#include "review/ui/questframe.h"
#include "review/ui/questview.h"
#include "richedit/ui/messageview.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"
#include "platform/strings.h"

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

constexpr int kAnswers = 300;

// sendEvent delivers straight to the widget and returns once the handlers have run, so a caller
// can time the whole reaction with a timer around this call.
void press(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QuietRun dir(false);
    CAppSettings& s = GetAppSettings();
    // Each entry pairs a pointer to a settings member with the id of its default text, so the loop
    // fills the strings without naming them.
    for (const CAppSettings::QuestString& q : CAppSettings::QuestStrings())
        s.*q.member = LoadString(q.defaultId);
    s.m_bAutoAdd = 0;
    s.m_bPlaySound = 0;
    s.m_bWaveAutoPlay = 0;
    s.m_bUseRepeat = 0;
    std::vector<qint32> clue(kClueCardFlagCount, 1);
    SetClueCardFlags(clue);

    // A deck of 32,000 cards with rich text, all linked into box 1.
    CDocPool& pool = GetDocPool();
    auto* deck = static_cast<CVokDoc*>(pool.CreateDocument(dir.Path() + "/deck.vok", RUNTIME_CLASS(CVokDoc)));
    for (int i = 0; i < kCards; ++i) {
        auto* card = new VokVWord;
        card->m_id = VokVWordId::NewId();
        for (int side = 0; side < 2; ++side) {
            card->GetText(side) = MakeText(i, side);
            const QByteArray rtf = MakeRtf(card->GetText(side));
            card->GetRtf(side).Write(rtf.constData(), quint32(rtf.size()));
            // Writing leaves the position at the end; without the rewind the next reader would
            // start behind the text.
            card->GetRtf(side).SeekToBegin();
        }
        deck->GetCardList()->AddTail(card);
    }
    // The cards went straight into the list, so the index has to be dropped before GetCard(i) is
    // used below.
    deck->InvalidateIndex();
    auto project = std::make_unique<CBox>();
    pool.SetCurrentProject(project.get());
    // Three boxes, at indexes 0, 1 and 2: the cards start in box 1, and right answers move them on
    // to box 2.
    for (const char* name : {"/p.bar", "/p.b1", "/p.b2"})
        project->AddBox(dir.Path() + name);
    CBoxDoc* box = project->GetBox(1);
    // The entries are put into the list directly, so the two steps that follow are needed by hand:
    // dropping the box's index and registering the box with the deck.
    for (int i = 0; i < kCards; ++i)
        box->GetCardList()->AddTail(new BoxVWord(deck, static_cast<VokVWord*>(deck->GetCard(i)), CTime::GetCurrentTime()));
    box->InvalidateIndex();
    deck->AddLinkingBox(box);

    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    std::unique_ptr<CMultiDocTemplate> reviewTemplate(NewReviewTemplate());
    CQuestMDIC* window = OpenReviewWindow(*reviewTemplate, box, &area);
    if (!window) {
        std::printf("the review window could not be opened\n");
        return 1;
    }
    CQuestView* pane = window->ResponsePane();
    std::vector<double> ms;
    int moved = 0;
    for (int i = 0; i < kAnswers; ++i) {
        // The top card is remembered to see afterwards whether it changed. Side 1 is the answer,
        // side 0 the question; typing the answer happens before the timer starts.
        VWord* top = window->TopCard();
        pane->setPlainText(top->GetText(1));
        QElapsedTimer t;
        t.start();
        press(pane, Qt::Key_Return, QStringLiteral("\r"));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // Counts an answer only if another card is on top and its question text really stands in
        // the pane; the check runs after the time is taken.
        if (window->TopCard() != top && window->QuestionPane()->toPlainText().contains(window->TopCard()->GetText(0)))
            ++moved;
    }
    // Sorted, the 300 times give the median at index 150 and the worst at the end.
    std::sort(ms.begin(), ms.end());
    std::printf("right answer to next question, box of %d cards, %d answers: median %.2f ms, worst %.2f ms "
                "(%d cards moved, box 2 holds %lld)\n",
                kCards, kAnswers, ms[ms.size() / 2], ms.back(), moved,
                (long long)project->GetBox(2)->GetCardList()->GetCount());
    // The window shows cards of the box, so it is closed before the documents holding them are
    // deleted.
    window->close();
    pool.SetCurrentProject(nullptr);
    pool.DeleteAllDocuments();
    // The run fails unless all 300 answers led to a new question, so a fast time without the work
    // done does not pass.
    return moved == kAnswers ? 0 : 1;
}
