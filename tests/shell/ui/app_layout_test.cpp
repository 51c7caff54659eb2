/*
 * Saves and loads the window layout of a started application and compares the layout file byte by
 * byte with records built by hand. Real MDI child windows are made through window kinds registered
 * for each template; the test child reports a fixed set of sizes when saving and keeps the entry
 * it is given when loading. Further tests feed damaged files, make a new deck and check that idle
 * work waits for modal dialogs. The fixture has to register factories, dialogs and window kinds
 * before InitInstance, and the application is destroyed before the services it uses.
 */
#include "cards/boxdoc.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/platformids.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/windowplacement.h"
#include "platform/view.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "shell/ui/appdialogs.h"
#include "shell/ui/currentproject.h"
#include "shell/winlayoutfile.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/shell/ui/app_support.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

using apptest::Environment;
using apptest::StandInFrame;
using kxtest::Bytes;

// A plain widget that also acts as a document's view. The destructor detaches it, so that the
// document does not keep a pointer to a view that is gone.
class TestView : public QWidget, public CView {
public:
    explicit TestView(QWidget* parent) : QWidget(parent) {}
    ~TestView() override { DetachFromDocument(); }
    QWidget* GetWidget() override { return this; }
};

// A child window with a part in the layout file, keeping what it was given.
class TestChild : public CMDIChildWnd, public CLayoutChild {
public:
    // The kind decides which sort of layout entry the window writes, so one class can stand for
    // compose, list and review windows.
    explicit TestChild(qint32 kind) : m_kind(kind) {}
    void StoreLayout(LayoutEntry& e) override
    {
        e.kind = m_kind;
        e.placement = ReadWindowPlacement(*this);
        for (int i = 0; i < 4; ++i)
            e.sizes[i] = sizes[i];
    }
    void ApplyLayout(const LayoutEntry& e) override
    {
        // The entry is kept before it is applied, so a test can compare what was read from the
        // file even if the window system adjusts the geometry.
        applied = e;
        ApplyWindowPlacement(*this, e.placement);
    }
    qint32 m_kind;
    qint32 sizes[4] = {11, 22, 33, 44};
    // Stays empty until ApplyLayout is called, which tells a restored window from one that was
    // merely opened.
    std::optional<LayoutEntry> applied;
};

// A slideshow has no part in the layout.
class SlideChild : public CMDIChildWnd {};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CKadroApp>();
        app->SetShellRegistration(false);
        app->SetDialogs(&dialogs); // every dialog cancelled
        app->SetFrameFactory([this] {
            auto f = std::make_unique<StandInFrame>();
            frame = f.get();
            return f;
        });
        // One view factory serves all four kinds; the return type is spelled out because the
        // lambda has to yield a CView pointer.
        auto view = [](QWidget* parent) -> CView* { return new TestView(parent); };
        app->SetWindowKind(TemplateCompose, [] { return new TestChild(LayoutCompose); }, view);
        app->SetWindowKind(TemplateList, [] { return new TestChild(LayoutList); }, view);
        app->SetWindowKind(TemplateReview, [] { return new TestChild(LayoutReview); }, view);
        app->SetWindowKind(TemplateSlideshow, [] { return new SlideChild; }, view);
        ASSERT_EQ(app->InitInstance(QString()), CKadroApp::StartResult::Started);
        services.showList = [this](CKadroDoc* d) { app->ShowInNewWindow(TemplateList, d); };
        // A known rectangle that differs from the default, so it can be recognized in the saved
        // bytes.
        frame->placement.rcNormalPosition = {5, 6, 700, 500};
    }
    void TearDown() override { app.reset(); }
    QString Work(const QString& name) const { return MakeWorkPath(name); }
    QList<TestChild*> Children() const
    {
        QList<TestChild*> list;
        // Closed windows can stay in the list until their deferred deletion, so hidden ones are
        // left out. The cast drops the slideshow windows, which are of another class.
        for (QMdiSubWindow* w : frame->area->subWindowList())
            if (auto* c = dynamic_cast<TestChild*>(w); c && !c->isHidden())
                list << c;
        return list;
    }
    void WriteLayoutFile(const QByteArray& bytes)
    {
        QFile f(Work(kLayoutFileName));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    Environment env;
    kxtest::FakeWindowServices services;
    CAppDialogs dialogs;
    std::unique_ptr<CKadroApp> app;
    StandInFrame* frame = nullptr;
};

TEST_F(LayoutTest, EmptyLayoutIsTheMainPartAndTwoZeros)
{
    ASSERT_TRUE(app->SaveLayout());
    const QByteArray bytes = apptest::FileBytes(Work(kLayoutFileName));
    // 44 bytes of main window placement plus two 32-bit zeros, for "no project" and "no further
    // window", make 52.
    EXPECT_EQ(bytes.size(), 52);
    EXPECT_EQ(bytes, Bytes().raw(frame->placement.ToBytes()).i32(0).i32(0).data());
}

TEST_F(LayoutTest, ListWindowWithProjectRoundTrips)
{
    apptest::MakeDeckFile(Work("German.vok"), {"Haus", "Baum"});
    apptest::MakeProjectFiles(Work("Lang.bsy"), 2, Work("German.vok"));
    OpenProject(Work("Lang.bsy"));
    CKadroDoc* deck = app->OpenDocumentFile(Work("German.vok"));
    ASSERT_EQ(Children().size(), 1);
    app->ShowInNewWindow(TemplateSlideshow, deck); // gets no entry
    // Gives the window a geometry of its own, so that the restored placement cannot match by
    // chance.
    Children()[0]->setGeometry(20, 30, 300, 200);
    app->ShowInNewWindow(TemplateList, deck)->close(); // a closed window gets none either
    const WINDOWPLACEMENT list = ReadWindowPlacement(*Children()[0]);

    ASSERT_TRUE(app->SaveLayout());
    // After the main placement come flag 1 with the project path, then one window: a leading 1,
    // the document path, 0 for a deck, kind 1 for a list, and the placement. The final 0 ends the
    // windows. A list entry carries no sizes, so those the test child offers do not appear.
    const QByteArray expected = Bytes()
                                    .raw(frame->placement.ToBytes())
                                    .i32(1)
                                    .str(Work("Lang.bsy"))
                                    .i32(1)
                                    .str(Work("German.vok"))
                                    .i32(0)
                                    .i32(1)
                                    .raw(list.ToBytes())
                                    .i32(0);
    EXPECT_EQ(apptest::FileBytes(Work(kLayoutFileName)), expected);

    // Load: the windows are closed, the open project is closed and opened
    // again, and the window is made anew with its placement.
    CBox* before = GetCurrentProject();
    // Blanked, so that the rectangle checked below can only come from the file.
    frame->placement = WINDOWPLACEMENT();
    ASSERT_TRUE(app->LoadLayout());
    // Closed windows are deleted later through events; sending these now finishes the closing
    // before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->placement.rcNormalPosition, (RECT{5, 6, 700, 500}));
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_NE(GetCurrentProject(), before);
    EXPECT_EQ(GetCurrentProject()->GetPath(), Work("Lang.bsy"));
    ASSERT_EQ(Children().size(), 1);
    ASSERT_TRUE(Children()[0]->applied);
    EXPECT_EQ(Children()[0]->applied->placement, list);
    EXPECT_EQ(Children()[0]->GetActiveDocument()->GetPathName(), Work("German.vok"));
}

TEST_F(LayoutTest, EntriesOfEveryKindAndABoxInAComposeWindowRefused)
{
    apptest::MakeDeckFile(Work("German.vok"), {"Haus"});
    apptest::MakeProjectFiles(Work("Lang.bsy"), 2, Work("German.vok"));
    WINDOWPLACEMENT wp;
    wp.rcNormalPosition = {0, 0, 200, 150};
    // Three windows follow the project flag 0: a box in a compose window, a box in a review window
    // and a deck in a compose window. Compose entries end with two sizes, review entries with
    // four. The sizes of the refused first entry still have to be read, or the next entry would
    // start at the wrong byte.
    WriteLayoutFile(Bytes()
                        .raw(frame->placement.ToBytes())
                        .i32(0)
                        .i32(1).str(Work("Lang.bar")).i32(1).i32(LayoutCompose).raw(wp.ToBytes()).i32(50).i32(10)
                        .i32(1).str(Work("Lang.b1")).i32(1).i32(LayoutReview).raw(wp.ToBytes()).i32(1).i32(2).i32(3).i32(4)
                        .i32(1).str(Work("German.vok")).i32(0).i32(LayoutCompose).raw(wp.ToBytes()).i32(120).i32(30)
                        .i32(0));
    ASSERT_TRUE(app->LoadLayout());
    const QList<TestChild*> made = Children();
    // The refused box makes no window, and the other two keep their order in the file.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->m_kind, LayoutReview);
    EXPECT_FALSE(static_cast<CKadroDoc*>(made[0]->GetActiveDocument())->IsDeck());
    EXPECT_EQ(made[0]->applied->sizes[3], 4);
    EXPECT_EQ(made[1]->m_kind, LayoutCompose);
    EXPECT_EQ(made[1]->applied->sizes[0], 120);
    EXPECT_EQ(GetCurrentProject(), nullptr) << "flag 0 leaves the project as it was";
}

TEST_F(LayoutTest, DamagedOrMissingFileChangesNothing)
{
    apptest::MakeDeckFile(Work("German.vok"), {"Haus"});
    app->OpenDocumentFile(Work("German.vok"));
    ASSERT_EQ(Children().size(), 1);
    kxtest::MessageRecorder messages;
    // No layout file has been written yet, so this is the missing-file case.
    EXPECT_FALSE(app->LoadLayout());
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_FAILED_TO_OPEN});

    WINDOWPLACEMENT wp;
    // The first file promises a project but ends before its path, the second lacks the final 0
    // after its window, and the third names kind 9, which no window has.
    for (const QByteArray& bytes :
         {QByteArray(Bytes().raw(frame->placement.ToBytes()).i32(1)),
          QByteArray(Bytes().raw(frame->placement.ToBytes()).i32(0).i32(1).str(Work("German.vok")).i32(0).i32(1)
                         .raw(wp.ToBytes())),
          QByteArray(Bytes().raw(frame->placement.ToBytes()).i32(0).i32(1).str(Work("German.vok")).i32(0).i32(9)
                         .raw(wp.ToBytes()).i32(0))}) {
        WriteLayoutFile(bytes);
        messages.Clear();
        EXPECT_FALSE(app->LoadLayout());
        EXPECT_EQ(messages.Ids().size(), 1);
        // The file must be read and checked to its end before the first window is closed;
        // otherwise an error near the end would cost the user the open windows.
        EXPECT_EQ(Children().size(), 1) << "no window was closed";
    }
}

TEST_F(LayoutTest, NewDeckGetsAFreeNameInTheWorkingDirectory)
{
    EXPECT_TRUE(app->OnCmdMsg(ID_APP_FILE_NEW, nullptr));
    ASSERT_EQ(Children().size(), 1);
    EXPECT_EQ(Children()[0]->m_kind, LayoutCompose);
    CDocument* doc = Children()[0]->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetPathName().startsWith(GetWorkingDirectory() + "/NEW"));
    EXPECT_TRUE(doc->GetPathName().endsWith(".vok"));
    // The new deck is registered in the pool under its path, so opening that path later finds this
    // document.
    EXPECT_EQ(GetDocPool().FindDocument(doc->GetPathName()), doc);
}

TEST_F(LayoutTest, IdleDutiesWaitForAModalLoop)
{
    // Limit 1 with 1 question asked is already reached, so the next idle call would show the
    // message at once.
    app->Settings().m_nLimitQuestions = 1;
    app->Settings().m_nTodayQuestions = 1;
    kxtest::MessageRecorder messages;
    QDialog modal;
    modal.setModal(true);
    modal.show();
    // Makes sure that the modal state really holds; without it the silence checked next would
    // prove nothing.
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    app->OnIdle();
    EXPECT_TRUE(messages.Ids().isEmpty());
    modal.hide();
    // The duty was only put off: the limit is still set, so the first idle call after the dialog
    // reports it.
    app->OnIdle();
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_LIMIT_QUESTIONS});
}

} // namespace
