/*
 * Sets up and tears down the state that the review tests share, and offers short helpers for
 * driving a review window by keys. SetUp saves the global settings before it fixes them, puts a
 * recording host and a hand-moved clock in place, writes and links a small deck, and opens the MDI
 * area. A test then calls Open, sends keys with Type and Key, and reads the result through
 * Question, Solution and Texts. Reload ends the window and rebuilds the project from disk, so
 * checks after it see only what was saved.
 */
#pragma once
// A project of a pool and three boxes over one deck, a review window on one of
// its documents in an MDI area of its own, and a main frame that records the
// status panes and notices.
#include "platform/ui/multidoctemplate.h"
#include "review/reviewclock.h"
#include "review/ui/questframe.h"
#include "review/ui/questview.h"
#include "review/ui/reviewhost.h"
#include "richedit/ui/messageview.h"
#include "shell/cluecards.h"
#include "tests/cards/box_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

namespace reviewfix {

// Answers at once and keeps what it was told in public members, so no dialog can block a test and
// the calls can be counted afterwards.
class RecordingHost : public CReviewHost {
public:
    // The pane number indexes an array of three, so it must be 0, 1 or 2.
    void SetStatusPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void RedrawProjectBar() override { ++redraws; }
    int AskNoCardsDue(bool& doNotSchedule) override
    {
        ++noCardsDue;
        // The test decides the answer beforehand through tickDoNotSchedule.
        doNotSchedule = tickDoNotSchedule;
        return IDOK;
    }
    void ShowWorkloadCompleted() override { ++workload; }
    QString panes[3];
    int redraws = 0, noCardsDue = 0, workload = 0;
    bool tickDoNotSchedule = false;
};

// Time stands still until a test adds seconds to now: after "now += 4" a countdown that showed
// 00:10 shows 00:06.
class FakeClock : public CReviewClock {
public:
    qint64 Now() const override { return now; }
    qint64 now = 1'700'000'000;
};

// The settings a review reads, saved and restored around each test.
struct SavedSettings {
    // Must stay the first member: the initializers below read through it, and members are
    // initialized in the order of their declaration.
    CAppSettings& s = GetAppSettings();
    CAppSettings::QuestString dummy{};
    int autoUp = s.m_bAutoUp, autoDown = s.m_bAutoDown, autoSolve = s.m_bAutoSolve, playSound = s.m_bPlaySound,
        wave = s.m_bWaveAutoPlay, keep = s.m_bKeepInLastBox, timeLimited = s.m_bTimeLimited,
        wrongAfter = s.m_nWrongAfter, solveTime = s.m_nAutoSolveTime, autoDelete = s.m_bAutoDeleteDisp,
        deleteAfter = s.m_nDeleteDispAfter, noComments = s.m_bNoComments, repeat = s.m_bUseRepeat,
        shownFirst = s.m_bOnAnswerShownFirstBox, today = s.m_nTodayQuestions, todayRight = s.m_nTodayRight;
    bool useEnter = s.m_bUseEnter;
    ~SavedSettings()
    {
        s.m_bAutoUp = autoUp;
        s.m_bAutoDown = autoDown;
        s.m_bAutoSolve = autoSolve;
        s.m_bPlaySound = playSound;
        s.m_bWaveAutoPlay = wave;
        s.m_bKeepInLastBox = keep;
        s.m_bTimeLimited = timeLimited;
        s.m_nWrongAfter = wrongAfter;
        s.m_nAutoSolveTime = solveTime;
        s.m_bAutoDeleteDisp = autoDelete;
        s.m_nDeleteDispAfter = deleteAfter;
        s.m_bNoComments = noComments;
        s.m_bUseRepeat = repeat;
        s.m_bOnAnswerShownFirstBox = shownFirst;
        s.m_nTodayQuestions = today;
        s.m_nTodayRight = todayRight;
        s.m_bUseEnter = useEnter;
        // The box modes are not saved but put back to 0, so a mode that one test stores does not
        // reach the next.
        for (int i = 0; i < 4; ++i)
            s.SetBoxMode(i, 0);
    }
};

class ReviewTest : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        // Has to come before the first assignment below, because the constructor copies the values
        // it finds.
        saved = std::make_unique<SavedSettings>();
        CAppSettings& s = GetAppSettings();
        // The tests search the solution pane for these very strings, so they are set to their
        // default texts whatever the settings held.
        for (const CAppSettings::QuestString& q : CAppSettings::QuestStrings())
            s.*q.member = LoadString(q.defaultId);
        s.m_bPlaySound = 0;
        s.m_bWaveAutoPlay = 0;
        // With these values a right answer moves the card up, a wrong one leaves it waiting, and a
        // give-up shows a timed solution. Tests that need something else change it before or after
        // Open.
        s.m_bAutoUp = 1;
        s.m_bAutoDown = 0;
        s.m_bAutoSolve = 1;
        s.m_bTimeLimited = 0;
        s.m_bAutoDeleteDisp = 0;
        s.m_bUseRepeat = 0;
        s.m_bUseEnter = true;
        s.m_nTodayQuestions = 0;
        s.m_nTodayRight = 0;
        clueFlags.assign(kClueCardFlagCount, 1); // the start hint was seen
        SetClueCardFlags(clueFlags);
        previousHost = SetReviewHost(&host);
        previousClock = SetReviewClock(&clock);

        QList<deckfix::Card> cards;
        for (int i = 0; i < 5; ++i)
            cards << boxfix::MakeCard(QStringLiteral("c%1").arg(i), 0x700 + i);
        cards[4].text[0] = QStringLiteral("c4 /*hint*/");
        deckPath = WriteDeck("deck.vok", cards);
        OpenProject(Path("proj.bsy"));
        for (const char* name : {"proj.bar", "proj.b1", "proj.b2", "proj.b3"})
            project->AddBox(Path(name));
        deck = FindOrOpenDeck();
        // Box 0, the pool, stays empty; box 1 gets c0, c1 and c2, box 2 gets c3 and box 3 gets c4.
        // The card lists expected in the tests start from this.
        for (int i = 0; i < 3; ++i)
            Link(1, i);
        Link(2, 3);
        Link(3, 4);
        ASSERT_TRUE(project->Save());
        // Drops what the setup itself recorded, so a test that expects no ids sees only its own.
        rec.Clear();

        area = new QMdiArea;
        area->resize(1100, 850);
        area->show();
        area->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area));
        reviewTemplate.reset(NewReviewTemplate());
    }

    void TearDown() override
    {
        // Deleting the area deletes the review windows in it, which must go before the template
        // and the documents they use.
        delete area;
        area = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reviewTemplate.reset();
        // The host and clock are members of this fixture, so the global pointers must be put back
        // before it is destroyed.
        SetReviewHost(previousHost);
        SetReviewClock(previousClock);
        SetClueCardFlags({});
        saved.reset();
        PoolTest::TearDown();
    }

    CVokDoc* FindOrOpenDeck()
    {
        return static_cast<CVokDoc*>(GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
    }
    CBoxDoc* Box(int i) const { return project->GetBox(i); }
    void Link(int box, int card)
    {
        // The position -1 appends, which gives box 1 the order c0, c1, c2.
        Box(box)->InsertCardLink(static_cast<VokVWord*>(deck->GetCard(card)), deck, -1, false);
    }

    CQuestMDIC* Open(CKadroDoc* doc)
    {
        // Each call replaces window, but an earlier window stays open in the area; a test that
        // still needs it keeps its own pointer.
        window = OpenReviewWindow(*reviewTemplate, doc, area);
        if (window)
            window->ResponsePane()->setFocus();
        return window;
    }

    CQuestView* Pane() const { return window->ResponsePane(); }
    QString Question() const { return window->QuestionPane()->toPlainText(); }
    QString Solution() const { return window->SolutionPane()->toPlainText(); }
    void Type(const QString& text) { QTest::keyClicks(Pane(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Pane(), key, mods); }

    static QStringList Texts(CKadroDoc* doc)
    {
        QStringList t;
        for (int i = 0; i < doc->GetCardList()->GetCount(); ++i)
            t << doc->GetCard(i)->GetText(0);
        return t;
    }

    // Closes the window, saves the project with its boxes and decks, and reads
    // everything back from disk.
    void Reload()
    {
        if (window) {
            window->close();
            window = nullptr;
            // No event loop runs here, so the deferred deletion is carried out by hand before the
            // documents go.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(project->Save());
        // The pool must let go of the project before the project is destroyed.
        GetDocPool().SetCurrentProject(nullptr);
        project.reset();
        GetDocPool().DeleteAllDocuments();
        OpenProject(Path("proj.bsy"));
        ASSERT_EQ(project->GetBoxCount(), 4);
        // DeleteAllDocuments ended the old deck, so the pointer has to be fetched again.
        deck = FindOrOpenDeck();
    }

    // The card of the deck with that front text.
    VWord* DeckCard(const QString& front) const
    {
        for (int i = 0; i < deck->GetCardList()->GetCount(); ++i)
            if (deck->GetCard(i)->GetText(0) == front)
                return deck->GetCard(i);
        return nullptr;
    }
    // The four numbers are reviews, right answers, highest box and current box. A card never
    // reviewed has {0, 0, -1, 0}, even if it is linked in a box; c0 answered rightly in box 1 has
    // {1, 1, 2, 2}.
    ReviewStats StatsOf(const QString& front) const
    {
        VWord* c = DeckCard(front);
        return c ? ReviewStats{c->GetReviewCount(), c->GetRightCount(), c->GetHighestBox(), c->GetCurrentBox()}
                 : ReviewStats{};
    }

    RecordingHost host;
    FakeClock clock;
    std::unique_ptr<SavedSettings> saved;
    std::vector<qint32> clueFlags;
    CReviewHost* previousHost = nullptr;
    CReviewClock* previousClock = nullptr;
    QString deckPath;
    CVokDoc* deck = nullptr;
    QMdiArea* area = nullptr;
    std::unique_ptr<CMultiDocTemplate> reviewTemplate;
    CQuestMDIC* window = nullptr;
};

} // namespace reviewfix
