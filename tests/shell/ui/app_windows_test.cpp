// The program's own child windows behind the application's templates: decks
// open in compose windows, the layout file brings them back, the window
// services open compose and slideshow windows through the templates, and the
// main frame is the compose windows' status-bar host.
#include "cards/vokdoc.h"
#include "compose/ui/composeframe.h"
#include "compose/ui/composehost.h"
#include "platform/windowservices.h"
#include "review/ui/throughframe.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "shell/ui/appdialogs.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/framebridge.h"
#include "shell/ui/mainframe.h"
#include "tests/common/testing.h"
#include "tests/shell/ui/app_support.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

using apptest::Environment;
using apptest::StandInFrame;

// Runs the real application object with the real window services on a StandInFrame, so the child
// windows under test are genuine while the main frame just records.
class AppWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the application exists, and the former services are kept so that
        // TearDown can put them back.
        previous = SetWindowServices(&services);
        app = std::make_unique<CKadroApp>();
        app->SetShellRegistration(false);
        app->SetDialogs(&dialogs);
        // The application owns the frame it gets here; the fixture keeps a plain pointer to look
        // inside, valid until app.reset().
        app->SetFrameFactory([this] {
            auto f = std::make_unique<StandInFrame>();
            frame = f.get();
            return f;
        });
        ASSERT_EQ(app->InitInstance(QString()), CKadroApp::StartResult::Started);
        // With 0 a deck opens in a compose window of its own; the services test sets 1 to get a
        // deck without one.
        app->Settings().m_bOpenAsListView = 0;
        // Comes after the start because Work() needs the working folder, and before a test opens
        // anything because it empties the document pool.
        apptest::MakeDeckFile(Work("German.vok"), {"Haus", "Baum", "Maus"});
    }
    void TearDown() override
    {
        // The application goes first, while its window services are still installed. `frame`
        // dangles from here on.
        app.reset();
        SetWindowServices(previous);
    }

    QString Work(const QString& name) const { return MakeWorkPath(name); }
    // Picks the child windows of one kind by dynamic_cast, in the area's default order, which is
    // creation order.
    template <class W>
    QList<W*> Windows() const
    {
        QList<W*> found;
        for (QMdiSubWindow* sub : frame->area->subWindowList())
            if (auto* w = dynamic_cast<W*>(sub))
                found << w;
        return found;
    }

    // Declared first, so the private folders are in place before the other members are built and
    // remain until those are destroyed.
    Environment env;
    CAppWindowServices services;
    CWindowServices* previous = nullptr;
    CAppDialogs dialogs;
    std::unique_ptr<CKadroApp> app;
    StandInFrame* frame = nullptr;
};

} // namespace

TEST_F(AppWindowsTest, TheProgramsWindowKindsHaveTemplates)
{
    EXPECT_TRUE(app->GetTemplate(TemplateCompose));
    EXPECT_TRUE(app->GetTemplate(TemplateReview));
    EXPECT_TRUE(app->GetTemplate(TemplateSlideshow));
}

TEST_F(AppWindowsTest, ADeckOpensInOneComposeWindow)
{
    CKadroDoc* deck = app->OpenDocumentFile(Work("German.vok"));
    ASSERT_TRUE(deck);
    QApplication::processEvents();
    QList<CKadroMDIC*> compose = Windows<CKadroMDIC>();
    ASSERT_EQ(compose.size(), 1);
    EXPECT_EQ(compose[0]->GetDocument(), deck);
    EXPECT_TRUE(compose[0]->isVisible());
    // Opened again, the deck's window comes to the front; no second one.
    EXPECT_EQ(app->OpenDocumentFile(Work("German.vok")), deck);
    EXPECT_EQ(Windows<CKadroMDIC>().size(), 1);
    EXPECT_EQ(frame->area->activeSubWindow(), compose[0]);
}

TEST_F(AppWindowsTest, TheLayoutFileBringsComposeWindowsBack)
{
    CKadroDoc* deck = app->OpenDocumentFile(Work("German.vok"));
    ASSERT_TRUE(deck);
    QApplication::processEvents();
    ASSERT_EQ(Windows<CKadroMDIC>().size(), 1);
    CKadroMDIC* before = Windows<CKadroMDIC>()[0];
    before->setGeometry(10, 20, 400, 260);
    // The new size is processed before the splitter is set, so a pending layout cannot move the
    // splitter afterwards.
    QApplication::processEvents();
    before->SetSplitterWidth(140);
    // Read back instead of assuming 140, as the splitter may settle on another width; the
    // comparisons use this value.
    const int width = before->SplitterWidth();
    LayoutEntry stored;
    before->StoreLayout(stored);
    EXPECT_EQ(stored.kind, LayoutCompose);
    EXPECT_EQ(stored.sizes[0], width);
    ASSERT_TRUE(app->SaveLayout());

    ASSERT_TRUE(app->LoadLayout());
    // processEvents() does not deliver deferred deletions here, so they are sent by hand;
    // otherwise a replaced window could still be counted. `before` must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const QList<CKadroMDIC*> after = Windows<CKadroMDIC>();
    ASSERT_EQ(after.size(), 1);
    // The path is compared and not the pointer, since loading the layout may have made a new
    // document object.
    EXPECT_EQ(after[0]->GetDocument()->GetPathName(), Work("German.vok"));
    EXPECT_EQ(after[0]->geometry(), QRect(10, 20, 400, 260));
    EXPECT_EQ(after[0]->SplitterWidth(), width);
}

TEST_F(AppWindowsTest, TheServicesOpenComposeAndSlideshowWindowsThroughTheTemplates)
{
    app->Settings().m_bOpenAsListView = 1; // the deck gets no window of its own
    CKadroDoc* deck = app->OpenDocumentFile(Work("German.vok"));
    ASSERT_TRUE(deck);
    EXPECT_TRUE(Windows<CKadroMDIC>().isEmpty());
    // The deck is loaded but has no window, so the compose window found next can come from this
    // call alone.
    services.ComposeInDeck(deck);
    QApplication::processEvents();
    ASSERT_EQ(Windows<CKadroMDIC>().size(), 1);
    services.StartSlideshow(deck);
    QApplication::processEvents();
    const QList<CThroughMDI*> slides = Windows<CThroughMDI>();
    ASSERT_EQ(slides.size(), 1);
    EXPECT_EQ(slides[0]->GetActiveDocument(), deck);
    // `slides` is a copy of the list, so closing windows does not disturb the loop.
    for (CThroughMDI* s : slides)
        s->close();
}

// Uses a real frame through the bridge and no application, so it needs its own Environment. The
// inner block ends the bridge's life before the last check.
TEST(FrameComposeHost, TheMainFramesStatusBarWhileTheFrameLives)
{
    Environment env;
    {
        CMainFrameBridge bridge(nullptr);
        ASSERT_TRUE(bridge.Create());
        CComposeHost& host = GetComposeHost();
        EXPECT_TRUE(host.HasStatusBar());
        // Pane 1 is a label of its own, while pane 0 below arrives as the status bar's current
        // message.
        host.SetStatusPaneText(1, QStringLiteral("Card 2 of 3"));
        EXPECT_EQ(bridge.Frame()->findChild<QLabel*>(QStringLiteral("Pane1"))->text(), "Card 2 of 3");
        host.SetStatusPaneText(0, QStringLiteral("Next card"));
        EXPECT_EQ(bridge.Frame()->statusBar()->currentMessage(), "Next card");
    }
    EXPECT_FALSE(GetComposeHost().HasStatusBar());
}
