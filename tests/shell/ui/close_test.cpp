#include "tests/shell/ui/frame_fixture.h"

#include "cards/vokdoc.h"
#include "platform/message.h"
#include "platform/platformids.h"
#include "platform/ui/mdichild.h"
#include "platform/view.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

using framefix::FrameTest;

namespace {

// A child window that refuses to close while `refuse` is set.
class StubbornChild : public QMdiSubWindow {
public:
    bool refuse = false;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Counted before the decision, so a refused request counts as well.
        ++asked;
        // An ignored close event keeps the window open; the base class carries out the normal
        // close.
        if (refuse)
            e->ignore();
        else
            QMdiSubWindow::closeEvent(e);
    }
};

// The area takes over the child. Activating it makes the window added last the active one, which
// the close-all test relies on for its order.
StubbornChild* addChild(CMainFrame& frame)
{
    auto* child = new StubbornChild;
    child->setWidget(new QWidget);
    frame.MdiArea()->addSubWindow(child);
    child->show();
    frame.MdiArea()->setActiveSubWindow(child);
    return child;
}

// A view that only shows which document it belongs to.
class StubView : public QWidget, public CView {
public:
    QWidget* GetWidget() override { return this; }
};

} // namespace

TEST_F(FrameTest, CloseSequenceRunsItsStepsInOrder)
{
    CBox* project = MakeProject(3);
    project->SetModifiedFlag(true);
    CKadroDoc* deck = GetDocPool().CreateDocument(Path(QStringLiteral("d.vok")), RUNTIME_CLASS(CVokDoc));
    ASSERT_NE(deck, nullptr);
    // Registers the deck in the pool's list of shown documents.
    GetDocPool().AddShown(deck);

    kxtest::MessageRecorder rec;
    rec.Answer(IDNO);     // the project: not saved
    rec.Answer(IDCANCEL); // the deck: cancelled
    EXPECT_FALSE(frame->CloseSequence());
    // A refusing step is part of the record: CloseDecks is listed although the deck question was
    // cancelled.
    const QList<CloseStep> upToDecks = {CloseStep::CloseTipWindow,        CloseStep::StorePlacement,
                                        CloseStep::StoreComposeCards,     CloseStep::StoreKeyboardPosition,
                                        CloseStep::CheckPrintPreview,     CloseStep::SaveBarState,
                                        CloseStep::ProjectQuestion,       CloseStep::CloseDecks};
    EXPECT_EQ(frame->LastCloseSteps(), upToDecks);
    // The first id is the project question and the second the deck question, matching the order of
    // the two answers above.
    ASSERT_EQ(rec.Ids(), (QList<unsigned>{35231, IDS_ASK_TO_SAVE}));
    // The program stays open with its project and the deck.
    EXPECT_EQ(GetDocPool().GetCurrentProject(), project);
    EXPECT_TRUE(GetDocPool().IsLoaded(deck));
    // StorePlacement comes before the questions, so the placement is kept even though closing was
    // cancelled.
    EXPECT_TRUE(GetAppSettings().m_MainPlacement.has_value());

    rec.Clear();
    // Both questions are answered No this time, so the sequence runs on to its end.
    rec.Answer(IDNO);
    rec.Answer(IDNO);
    GetAppSettings().m_strBoxname = project->GetPath();
    // The project is gone after this call, so the pointer may not be used again; its path was read
    // on the line before.
    EXPECT_TRUE(frame->CloseSequence());
    QList<CloseStep> all = upToDecks;
    all << CloseStep::CloseProject << CloseStep::DeleteDocuments << CloseStep::CloseCharMap;
    EXPECT_EQ(frame->LastCloseSteps(), all);
    EXPECT_EQ(GetDocPool().GetCurrentProject(), nullptr);
    EXPECT_TRUE(GetDocPool().Loaded().isEmpty());
    // The project's name stays for the next start.
    EXPECT_TRUE(GetAppSettings().m_strBoxname.endsWith(QStringLiteral("French.words.bsy")));
}

TEST_F(FrameTest, CloseIsRefusedDuringPrintPreview)
{
    kxtest::MessageRecorder rec;
    frame->SetPreviewMode(true);
    EXPECT_FALSE(frame->CloseSequence());
    // The preview check comes before the project question, so nothing has been asked about saving
    // yet.
    EXPECT_EQ(frame->LastCloseSteps().last(), CloseStep::CheckPrintPreview);
    EXPECT_TRUE(rec.Saw(35269));
    frame->SetPreviewMode(false);
}

TEST_F(FrameTest, CancelledProjectQuestionStopsBeforeTheDecks)
{
    MakeProject(2)->SetModifiedFlag(true);
    kxtest::MessageRecorder rec;
    rec.Answer(IDCANCEL);
    EXPECT_FALSE(frame->CloseSequence());
    // CloseDecks is missing from the record: a cancel at the project question ends the run there.
    EXPECT_EQ(frame->LastCloseSteps().last(), CloseStep::ProjectQuestion);
}

TEST_F(FrameTest, CloseAllStopsAtTheFirstWindowThatRefuses)
{
    StubbornChild* first = addChild(*frame);
    StubbornChild* second = addChild(*frame);
    StubbornChild* third = addChild(*frame);
    // Closing may delete the window, so the check below accepts a deleted window as well as a
    // hidden one.
    QPointer<StubbornChild> thirdGuard(third);
    second->refuse = true;
    // Windows are closed from the active one backwards: the third closes, the second refuses, and
    // the first is never reached.
    CCommandRouter::Instance().Execute(ID_WINDOW_CLOSE_ALL);
    EXPECT_TRUE(!thirdGuard || third->isHidden());
    EXPECT_EQ(second->asked, 1);
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(first->asked, 0); // not asked: the loop stopped at the refusal
    EXPECT_FALSE(first->isHidden());

    // With the refusal lifted, the same command gets through the two windows that were left.
    second->refuse = false;
    CCommandRouter::Instance().Execute(ID_WINDOW_CLOSE_ALL);
    EXPECT_TRUE(second->isHidden());
    EXPECT_TRUE(first->isHidden());
}

TEST_F(FrameTest, MinimizeAndRestoreAll)
{
    StubbornChild* a = addChild(*frame);
    StubbornChild* b = addChild(*frame);
    CCommandRouter::Instance().Execute(ID_WINDOW_MINIMIZE_ALL);
    EXPECT_TRUE(a->isMinimized());
    EXPECT_TRUE(b->isMinimized());
    CCommandRouter::Instance().Execute(ID_WINDOW_RESTORE_ALL);
    EXPECT_FALSE(a->isMinimized());
    EXPECT_FALSE(b->isMinimized());
}

// Two documents are loaded but one has a window. After a cancel, the shown list must hold that
// one, while the other stays loaded and unlisted.
TEST_F(FrameTest, CancelledDeckQuestionShowsTheOpenWindowsDocumentsAgain)
{
    CKadroDoc* shown = GetDocPool().CreateDocument(Path(QStringLiteral("shown.vok")), RUNTIME_CLASS(CVokDoc));
    CKadroDoc* hidden = GetDocPool().CreateDocument(Path(QStringLiteral("hidden.vok")), RUNTIME_CLASS(CVokDoc));
    auto* child = new CMDIChildWnd;
    auto* view = new StubView;
    child->setWidget(view);
    // The view links the document to the child window; without it the frame could not find the
    // document when it rebuilds the list.
    shown->AddView(view);
    frame->MdiArea()->addSubWindow(child);
    GetDocPool().AddShown(shown);

    kxtest::MessageRecorder rec;
    // No project is open, so this answers the deck question.
    rec.Answer(IDCANCEL);
    EXPECT_FALSE(frame->CloseSequence());
    // The list is rebuilt from the window that stays open, not left empty.
    EXPECT_EQ(GetDocPool().Shown(), QList<CKadroDoc*>{shown});
    EXPECT_TRUE(GetDocPool().IsLoaded(hidden));
    // Takes the view with it, since setWidget made the view a child of the window.
    delete child;
}

TEST_F(FrameTest, CloseLetsComposeWindowsStoreTheirCard)
{
    // The type is local to this test, so the frame can reach StoreCurrentCard just through the
    // CStoresCurrentCard interface.
    struct ComposeLike : QMdiSubWindow, CStoresCurrentCard {
        void StoreCurrentCard() override { ++stored; }
        int stored = 0;
    };
    auto* compose = new ComposeLike;
    compose->setWidget(new QWidget);
    frame->MdiArea()->addSubWindow(compose);
    StubbornChild* other = addChild(*frame);
    // StoreComposeCards comes before CheckPrintPreview, so the card is stored and the run ends
    // before a window is asked to close.
    frame->SetPreviewMode(true); // stops right after the cards were stored
    kxtest::MessageRecorder rec;
    EXPECT_FALSE(frame->CloseSequence());
    frame->SetPreviewMode(false);
    EXPECT_EQ(compose->stored, 1);
    EXPECT_EQ(other->asked, 0);
}
