/*
 * Sends single keys to the response pane and checks whether they reach the keyboard, act as review
 * commands or type text. Most tests then compare the card order of the boxes, and some reload the
 * project to see the stored counters. The last test instead writes a window's splitter sizes to an
 * archive in memory and applies them to a second window.
 */
#include "tests/review/ui/review_fixture.h"

#include "keyboard/keyboardtarget.h"
#include "tests/common/fake_services.h"
#include "platform/archive.h"

#include <QTextCursor>

using reviewfix::ReviewTest;

namespace {

class ReviewPane : public ReviewTest {};

// A keyboard whose shortcut Ctrl+A types "ä" into its target.
class FakeKeyboard : public CKeyboard {
public:
    void Attach(CVokDoc* d, int s, CKeyTarget* t) override
    {
        deck = d;
        side = s;
        target = t;
        ++attached;
    }
    bool HandleShortcut(qint32 vk, qint32 code) override
    {
        // Noted before the decision, so keys that the fake leaves to the pane are listed too.
        keys << vk;
        // Ctrl+A arrives as key 0x41 with the control character 1. For anything else false is
        // returned, and the pane handles the key itself.
        if (vk != 0x41 || code != 1 || !target)
            return false;
        target->ReplaceTargetSelection(QStringLiteral("ä"));
        return true;
    }
    void Disconnect(CDocument*, CKeyTarget* t) override
    {
        // Only the current target is dropped, so a late call for an older one cannot detach its
        // successor.
        if (t == target)
            target = nullptr;
        ++disconnected;
    }
    void Detach() override { target = nullptr; }
    void Refresh() override {}
    CVokDoc* deck = nullptr;
    int side = -1;
    CKeyTarget* target = nullptr;
    int attached = 0, disconnected = 0;
    QList<int> keys;
};

} // namespace

TEST_F(ReviewPane, TheKeyboardAttachesToTheAnswerSideAndItsShortcutsComeFirst)
{
    // Declared before the services, so it outlives the lambda that hands out its address.
    FakeKeyboard keyboard;
    kxtest::FakeWindowServices services;
    services.mainKeyboard = [&] { return &keyboard; };
    ASSERT_TRUE(Open(Box(1)));
    // Open has already focused the pane, and setFocus does nothing on a widget that has the focus;
    // clearing it first forces a new focus event.
    Pane()->clearFocus();
    Pane()->setFocus();
    EXPECT_GE(keyboard.attached, 1);
    EXPECT_EQ(keyboard.deck, deck);
    // Fronts, side 0, are asked by default, so the answer side is 1.
    EXPECT_EQ(keyboard.side, 1);
    ASSERT_NE(keyboard.target, nullptr);
    EXPECT_EQ(keyboard.target->TargetObject(), static_cast<QObject*>(Pane()));
    Key(Qt::Key_A, Qt::ControlModifier); // the keyboard's key, not peek
    EXPECT_FALSE(window->Peeked());
    EXPECT_EQ(Pane()->toPlainText(), QStringLiteral("ä"));
    Key(Qt::Key_B);
    EXPECT_EQ(Pane()->toPlainText(), QStringLiteral("äb"));
    // The fake declined 0x42, yet it was asked before the pane typed the "b".
    EXPECT_EQ(keyboard.keys, QList<int>({0x41, 0x42}));
    // The window must go inside the test body: the keyboard and the services are locals and end
    // before TearDown runs.
    window->close();
    window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(keyboard.target, nullptr);
    EXPECT_GE(keyboard.disconnected, 1);
}

TEST_F(ReviewPane, CtrlSpaceKnowsAndCtrlPageUpGivesUpWithoutTyping)
{
    // Without the timed solution a give-up moves the card at once.
    GetAppSettings().m_bAutoSolve = 0;
    ASSERT_TRUE(Open(Box(1)));
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0"}));
    EXPECT_TRUE(Pane()->toPlainText().isEmpty());
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    // c1 was given up in box 1, so it stays there and goes behind c2.
    EXPECT_EQ(Texts(Box(1)), QStringList({"c2", "c1"}));
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Texts(Box(2)), QStringList({"c3", "c0", "c2"}));
    Reload();
    EXPECT_EQ(StatsOf("c1"), (ReviewStats{1, 0, 1, 1}));
    EXPECT_EQ(StatsOf("c2"), (ReviewStats{1, 1, 2, 2}));
}

TEST_F(ReviewPane, AGiveUpWhoseSolutionTimerIsOffMovesTheCardAtOnce)
{
    // "Auto solve" is still on from SetUp; the time of 0 alone keeps the solution timer from
    // starting.
    GetAppSettings().m_nAutoSolveTime = 0;
    ASSERT_TRUE(Open(Box(2)));
    Key(Qt::Key_3, Qt::AltModifier);
    EXPECT_FALSE(window->IsTimerRunning(kSolutionTimer));
    EXPECT_TRUE(Box(2)->GetCardList()->IsEmpty());
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c3"}));
}

TEST_F(ReviewPane, TheStartHintGoesAtTheFirstKey)
{
    // A flag of 0 means that the hint was not seen yet. The flags must be set before the window
    // opens.
    clueFlags.assign(kClueCardFlagCount, 0);
    SetClueCardFlags(clueFlags);
    ASSERT_TRUE(Open(Box(1)));
    EXPECT_TRUE(window->HintShown());
    // The hint is text in the pane itself, so the first typed character has to replace it, not
    // follow it.
    EXPECT_EQ(Pane()->toPlainText(), LoadString(31217));
    Type("c");
    EXPECT_FALSE(window->HintShown());
    EXPECT_EQ(Pane()->toPlainText(), QStringLiteral("c"));
}

TEST_F(ReviewPane, SkippingEveryCardOfADeckKeepsItsOrderAndLinksNothing)
{
    ASSERT_TRUE(Open(deck));
    const QStringList before = Texts(deck);
    // Each skip sends the first card to the end, so five skips of five cards bring the first order
    // back.
    for (int i = 0; i < before.size(); ++i)
        Key(Qt::Key_Escape);
    EXPECT_EQ(Texts(deck), before);
    // The empty pool and the three links of box 1 make 3; any link added by a skip would raise the
    // sum.
    EXPECT_EQ(Box(0)->GetCardList()->GetCount() + Box(1)->GetCardList()->GetCount(), 3);
    // A missed card without a link goes into box 1 as a new link.
    GetAppSettings().m_bAutoSolve = 0;
    // The qualified name calls the CKadroDoc version even where CBoxDoc overrides it.
    Box(3)->CKadroDoc::RemoveCard(0, true); // c4 has no link now
    // c0 is in front again, so four skips bring up c4.
    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_Escape);
    ASSERT_TRUE(Question().contains("c4"));
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(Solution().contains(GetAppSettings().m_strNewPutInBox));
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c4 /*hint*/"}));
    Reload();
    EXPECT_EQ(Texts(Box(1)), QStringList({"c0", "c1", "c2", "c4 /*hint*/"}));
    EXPECT_EQ(StatsOf("c4 /*hint*/"), (ReviewStats{1, 0, 1, 1}));
}

TEST_F(ReviewPane, TheLayoutEntryKeepsTheSplitterSizes)
{
    ASSERT_TRUE(Open(Box(1)));
    window->SetTopRowHeight(150);
    window->SetLeftColumnWidth(200);
    LayoutEntry entry;
    window->StoreLayout(entry);
    EXPECT_EQ(entry.kind, LayoutReview);
    // The entry's part of the file: its mark, an empty path (FF FE FF 00), the
    // document type and window kind, the placement, then the row's and the
    // column's size and minimum.
    LayoutFile file;
    file.entries.push_back(entry);
    CMemFile mem;
    {
        // The archive has a scope of its own because its destructor flushes the buffered bytes;
        // the length is right only after that.
        CArchive ar(&mem, CArchive::store);
        WriteLayout(ar, file);
    }
    // 128 bytes in all, 76 of them for the one entry.
    EXPECT_EQ(mem.GetLength(), 44u + 4u + (4u + 4u + 4u + 4u + 44u + 16u) + 4u);
    CQuestMDIC* first = window;
    ASSERT_TRUE(Open(Box(2)));
    mem.SeekToBegin();
    CArchive ar(&mem, CArchive::load);
    window->ApplyLayout(ReadLayout(ar).entries.at(0));
    EXPECT_NEAR(window->TopRowHeight(), 150, 1);
    EXPECT_NEAR(window->LeftColumnWidth(), 200, 1);
    // Without the stored placement the second window would lie a little further on than the first.
    EXPECT_EQ(window->geometry(), first->geometry());
}
