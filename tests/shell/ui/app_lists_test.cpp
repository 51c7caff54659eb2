// The list windows in the program: opened by path through the application's
// list template, kept in the layout file, and the main frame as their host
// (status line, deletion warning, box buttons, the find command).
#include "cards/vwordlist.h"
#include "compose/listids.h"
#include "compose/ui/composeframe.h"
#include "compose/ui/deletewarning.h"
#include "compose/ui/listfind.h"
#include "compose/ui/listframe.h"
#include "compose/ui/listview.h"
#include "compose/ui/printpreview.h"
#include "compose/previewrules.h"
#include "compose/printrules.h"
#include "richedit/ui/formatbar.h"
#include "keyboard/ui/keyedit.h"
#include "platform/commands.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/ui/windowplacement.h"
#include "shell/paths.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/framelisthost.h"
#include "shell/winlayoutfile.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/shell/ui/app_support.h"
#include "tests/shell/ui/frame_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using apptest::Environment;
using apptest::StandInFrame;
using kxtest::Bytes;

// Runs a real CKadroApp on a StandInFrame, with a CFrameListHost that was given no main frame as
// the current list host. Window requests go through the fake services, so a test can replace one
// callback and watch where a deck is sent.
class AppListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CKadroApp>();
        app->SetShellRegistration(false);
        // The factory must be set before InitInstance, which calls it to get the frame. The
        // application takes ownership, so the raw pointer kept here is good just as long as the
        // application lives.
        app->SetFrameFactory([this] {
            auto f = std::make_unique<StandInFrame>();
            frame = f.get();
            return f;
        });
        ASSERT_EQ(app->InitInstance(QString()), CKadroApp::StartResult::Started);
        ASSERT_NE(app->GetTemplate(TemplateList), nullptr);
        // SetListHost hands back the host it replaces. It has to be put back in TearDown, because
        // the one installed here is a member of the fixture and dies with it.
        previousHost = SetListHost(&host);
        // What the program's window services do with the list command.
        services.showList = [](CKadroDoc* d) { GetListHost().ShowListWindow(d); };
        // With this setting on, opening a deck by path ends in a list window. A test that wants
        // the compose route sets it to 0 before it opens the deck.
        app->Settings().m_bOpenAsListView = 1;
        frame->window.show();
        apptest::MakeDeckFile(MakeWorkPath("German.vok"), {"Haus", "Baum", "Tisch"});
    }
    void TearDown() override
    {
        // The application goes first, while the fixture's host is still installed, so windows that
        // close along with it can still reach a living host.
        app.reset();
        SetListHost(previousHost);
    }
    QList<CVokMDIC*> Lists() const
    {
        QList<CVokMDIC*> list;
        for (QMdiSubWindow* w : frame->area->subWindowList())
            if (auto* c = qobject_cast<CVokMDIC*>(w); c && !c->isHidden())
                list << c;
        return list;
    }

    Environment env;
    kxtest::FakeWindowServices services;
    CFrameListHost host{nullptr};
    CListHost* previousHost = nullptr;
    std::unique_ptr<CKadroApp> app;
    StandInFrame* frame = nullptr;
};

TEST_F(AppListTest, DeckOpenedByPathShowsInOneListWindow)
{
    CKadroDoc* deck = app->OpenDocumentFile(MakeWorkPath("German.vok"));
    ASSERT_NE(deck, nullptr);
    // Lets the work posted while the window was being made run before the windows are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(Lists().size(), 1);
    CVokView* view = Lists()[0]->ListView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetKadroDoc(), deck);
    EXPECT_EQ(view->GetCardCount(), 3);
    EXPECT_EQ(Lists()[0]->GetDocTemplate(), app->GetTemplate(TemplateList));
    EXPECT_EQ(frame->area->activeSubWindow(), Lists()[0]);
    // Opened again (quoted, too), the same window comes up.
    EXPECT_EQ(app->OpenDocumentFile('"' + MakeWorkPath("German.vok") + '"'), deck);
    EXPECT_EQ(Lists().size(), 1);
    // Asking for the deck's list window directly must also find the existing view and not make a
    // second one.
    EXPECT_EQ(app->ShowListWindow(deck), view);
    EXPECT_EQ(Lists().size(), 1);
}

// With lists off, the same call has to pass the deck to composeInDeck and leave the area without a
// list window.
TEST_F(AppListTest, DeckOpensInComposeWindowWhenListsAreOff)
{
    app->Settings().m_bOpenAsListView = 0;
    CKadroDoc* composed = nullptr;
    // Replaces the service callback for this test and keeps the deck it receives, which is then
    // compared with the one OpenDocumentFile returned.
    services.composeInDeck = [&](CKadroDoc* d) { composed = d; };
    CKadroDoc* deck = app->OpenDocumentFile(MakeWorkPath("German.vok"));
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(composed, deck);
    EXPECT_TRUE(Lists().isEmpty());
}

TEST_F(AppListTest, ListWindowLayoutRoundTrips)
{
    app->OpenDocumentFile(MakeWorkPath("German.vok"));
    QCoreApplication::processEvents(); // the posted placement
    ASSERT_EQ(Lists().size(), 1);
    Lists()[0]->setGeometry(20, 30, 300, 200);
    // Read back from the window after the move, so the expected bytes hold what the window itself
    // reports and not the numbers passed to setGeometry.
    const WINDOWPLACEMENT placed = ReadWindowPlacement(*Lists()[0]);
    ASSERT_TRUE(app->SaveLayout());
    // The exact byte order of a layout file with one list window: the frame's placement, two
    // integers, then the deck's path, an integer, the window kind, the window's placement and a
    // closing integer. A change in order or width in the writer fails here.
    const QByteArray expected = Bytes()
                                    .raw(frame->placement.ToBytes())
                                    .i32(0)
                                    .i32(1)
                                    .str(MakeWorkPath("German.vok"))
                                    .i32(0)
                                    .i32(LayoutList)
                                    .raw(placed.ToBytes())
                                    .i32(0);
    EXPECT_EQ(apptest::FileBytes(MakeWorkPath(kLayoutFileName)), expected);

    // Moves the window away from the saved rectangle. Without this the geometry check below would
    // pass even if LoadLayout did nothing.
    Lists()[0]->setGeometry(0, 0, 500, 400);
    ASSERT_TRUE(app->LoadLayout());
    // Outside a running event loop, processEvents does not carry out deleteLater requests, so they
    // are sent by type. Windows dropped by LoadLayout in that way are gone before the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(); // the new frame's posted placement keeps the layout's
    ASSERT_EQ(Lists().size(), 1);
    EXPECT_EQ(Lists()[0]->geometry(), QRect(20, 30, 300, 200));
    EXPECT_EQ(Lists()[0]->ListView()->GetCardCount(), 3);
}

// OnCmdMsg has two uses here: with a CCmdUI it reports whether the command is enabled, and with a
// null pointer it carries the command out. Find must be disabled while no child window is open and
// enabled once a list is there.
TEST_F(AppListTest, FindIsTheApplicationsAndNeedsAChild)
{
    CCmdUI ui;
    ui.m_nID = ID_LIST_FIND;
    app->OnCmdMsg(ID_LIST_FIND, &ui);
    EXPECT_FALSE(ui.m_bEnabled);
    CKadroDoc* deck = app->OpenDocumentFile(MakeWorkPath("German.vok"));
    QCoreApplication::processEvents();
    app->OnCmdMsg(ID_LIST_FIND, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
    QString shownFor;
    // The dialog is modal, so the call that opens it does not return until it is closed. The
    // answer is therefore queued first and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CListFindDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->TextBox()->setEditText("Tisch");
        d->Side()->button(0)->click();
        d->Direction()->button(0)->click();
        d->done(CListFindDialog::IdFind);
    });
    EXPECT_TRUE(app->OnCmdMsg(ID_LIST_FIND, nullptr));
    // "Tisch" is the third card of the deck, so a hit selects index 2 as both ends of the
    // selection.
    EXPECT_EQ(Lists()[0]->ListView()->GetSelection(), (ListSelection{2, 2}));
    EXPECT_EQ(Lists()[0]->ListView()->GetKadroDoc(), deck);
    // Ctrl+F in the list window reaches the same command.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CListFindDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        asked = true;
        d->reject();
    });
    // The key click also blocks until the queued lambda rejects the dialog. When it returns, asked
    // tells whether a find dialog came up at all.
    QTest::keyClick(Lists()[0]->ListView(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(asked);
}

TEST_F(AppListTest, ListCommandShowsTheComposeWindowsCard)
{
    // The deck is taken from the pool and not through OpenDocumentFile, which would already have
    // opened a list window. Here the list must come from ShowList alone.
    auto* deck = static_cast<CVokDoc*>(
        GetDocPool().OpenDocument(MakeWorkPath("German.vok"), {}, {}, RUNTIME_CLASS(CVokDoc), false));
    CCommandBars::SetMainFrame(nullptr, frame->area);
    std::unique_ptr<CMultiDocTemplate> compose(NewComposeTemplate());
    auto* composeFrame = static_cast<CKadroMDIC*>(compose->CreateNewFrame(deck, frame->area));
    ASSERT_NE(composeFrame, nullptr);
    compose->InitialUpdateFrame(composeFrame, deck, true);
    // Index 2 is the third card. The list is expected to open with that card selected, which a
    // default selection at the top could not imitate.
    composeFrame->SetCurrentIndex(2);
    // The card is taken from the active child, so the compose window has to be the active one when
    // ShowList runs.
    frame->area->setActiveSubWindow(composeFrame);
    CAppWindowServices real;
    real.ShowList(deck);
    QCoreApplication::processEvents();
    ASSERT_EQ(Lists().size(), 1);
    EXPECT_EQ(Lists()[0]->ListView()->GetSelection(), (ListSelection{2, 2}));
    // From the list window itself no card is taken: the selection stays.
    Lists()[0]->ListView()->SetSelection({0, 0});
    // The compose window still stands on card 2. If its card were taken again, the selection would
    // jump from 0 back to 2.
    real.ShowList(deck);
    QCoreApplication::processEvents();
    EXPECT_EQ(Lists()[0]->ListView()->GetSelection(), (ListSelection{0, 0}));
    // The frame is deleted by hand while its template still exists, since the template is a local
    // that goes at the end of the test. After that the command bars drop their pointer to the
    // area.
    delete composeFrame;
    CCommandBars::SetMainFrame(nullptr, nullptr);
}

// ---- the main frame as the host -------------------------------------------------

class FrameListHostTest : public framefix::FrameTest {
protected:
    // The base class makes the frame, so its SetUp must run before the host can be given that
    // frame.
    void SetUp() override
    {
        FrameTest::SetUp();
        host = std::make_unique<CFrameListHost>(frame.get());
        previousHost = SetListHost(host.get());
    }
    // Takes things down from the inside out: the area with its child windows, then deletions still
    // pending, then the template that made the windows, then the host, and the frame last. For a
    // list opened in the frame, area is null and the delete does nothing.
    void TearDown() override
    {
        delete area;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        listTemplate.reset();
        SetListHost(previousHost);
        FrameTest::TearDown();
    }
    // A list window on a new deck of three cards, in an area of its own (or
    // in the frame's).
    CVokView* OpenDeckList(bool inFrame = false)
    {
        deck = static_cast<CVokDoc*>(GetDocPool().CreateDocument(Path("d.vok"), RUNTIME_CLASS(CVokDoc)));
        for (const char* f : {"a", "b", "c"}) {
            auto* card = new VokVWord;
            card->GetText(0) = f;
            deck->AddCard(card);
        }
        if (!inFrame) {
            area = new QMdiArea;
            area->resize(900, 700);
            area->show();
        }
        listTemplate.reset(NewListTemplate());
        CMDIChildWnd* child = listTemplate->CreateNewFrame(deck, inFrame ? frame->MdiArea() : area);
        listTemplate->InitialUpdateFrame(child, deck, true);
        QCoreApplication::processEvents();
        return dynamic_cast<CVokView*>(child->GetActiveView());
    }
    // Answers the next deletion warning: `goAhead` or Cancel, ticking its box.
    void AnswerWarning(bool goAhead, bool tick)
    {
        QTimer::singleShot(0, [=, this] {
            auto* d = qobject_cast<CDeleteCardsWarningDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            // Counts dialogs really answered, so a test can tell "no warning came" from "a warning
            // came and was accepted".
            ++warnings;
            // The box is ticked before either button is used, so cancelling with a tick can be
            // tested as well.
            d->findChild<QCheckBox*>(QStringLiteral("DoNotShow"))->setChecked(tick);
            if (goAhead)
                d->accept();
            else
                d->findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        });
    }

    std::unique_ptr<CFrameListHost> host;
    CListHost* previousHost = nullptr;
    QMdiArea* area = nullptr;
    std::unique_ptr<CMultiDocTemplate> listTemplate;
    CVokDoc* deck = nullptr;
    int warnings = 0;
};

TEST_F(FrameListHostTest, StatusPanesAndBoxButtons)
{
    GetListHost().SetStatusPaneText(1, QStringLiteral("Card 2 of 5"));
    GetListHost().SetStatusPaneText(2, QStringLiteral("clock"));
    // There is no pane for index 7. The call must be ignored and leave the two texts set before it
    // as they are.
    GetListHost().SetStatusPaneText(7, QStringLiteral("nowhere"));
    EXPECT_EQ(frame->PaneLabel(CMainFrame::PaneWide)->text(), QStringLiteral("Card 2 of 5"));
    EXPECT_EQ(frame->PaneLabel(CMainFrame::PaneClock)->text(), QStringLiteral("clock"));

    MakeProject(3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(frame->BoxBar()->GetButton(i), nullptr);
        // Looks a widget up the other way round: the button fetched by index i must lead back to
        // i.
        EXPECT_EQ(GetListHost().BoxButtonAt(frame->BoxBar()->GetButton(i)), i);
    }
    // Anything that is not a box button gives -1: the bar that holds the buttons, the frame itself
    // and a null pointer.
    EXPECT_EQ(GetListHost().BoxButtonAt(frame->BoxBar()), -1);
    EXPECT_EQ(GetListHost().BoxButtonAt(frame.get()), -1);
    EXPECT_EQ(GetListHost().BoxButtonAt(nullptr), -1);
}

TEST_F(FrameListHostTest, DeleteAsksThroughTheComposeWarning)
{
    CVokView* view = OpenDeckList();
    ASSERT_NE(view, nullptr);
    // The list writes its status line into the frame's wide pane.
    view->SetSelection({1, 1});
    view->UpdateStatusText();
    EXPECT_FALSE(frame->PaneLabel(CMainFrame::PaneWide)->text().isEmpty());

    AnswerWarning(false, true); // Cancel: nothing goes, the tick is not kept
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(deck->GetCardList()->GetCount(), 3);
    // Cancelling discards the tick too. Otherwise a user who backed out would get no warning at
    // the next deletion.
    EXPECT_FALSE(view->NoDeleteWarning());

    AnswerWarning(true, true); // Go ahead, not again for this window
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(warnings, 2);
    ASSERT_EQ(deck->GetCardList()->GetCount(), 2);
    // With index 1 gone, "c" has moved from index 2 to index 1, which proves that the selected
    // card was the one removed.
    EXPECT_EQ(deck->GetCard(1)->GetText(0), QStringLiteral("c"));
    EXPECT_TRUE(view->NoDeleteWarning());

    view->SetSelection({0, 0});
    // No answer is queued here. Should a warning appear after all, the key click would wait on it,
    // and the count below is the proof that none was answered.
    QTest::keyClick(view, Qt::Key_Delete); // no warning now
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(deck->GetCardList()->GetCount(), 1);
}

TEST_F(FrameListHostTest, PrintPreviewTakesTheWindowsPlaceUntilItEnds)
{
    // The setting is on before the project bar is shown as set, so the box bar is visible and its
    // hiding and return can be tested.
    GetAppSettings().m_bBoxbar = 1;
    MakeProject(2);
    frame->ShowProjectBarAsSet();
    frame->show();
    CVokView* view = OpenDeckList(true);
    ASSERT_NE(view, nullptr);
    // The central widget is a stack with the MDI area as one page. The preview becomes the current
    // page, which hides the area without closing its windows.
    auto* central = qobject_cast<QStackedWidget*>(frame->centralWidget());
    ASSERT_NE(central, nullptr);
    QWidget* bars[] = {frame->menuBar(), frame->StandardBar(), frame->FormatBar()};
    for (QWidget* bar : bars)
        ASSERT_TRUE(bar->isVisible());
    frame->StandardBar()->hide(); // a bar the user hid stays hidden afterwards

    // Remembered so that the end of the test can check that the same child is active again after
    // the preview.
    QMdiSubWindow* active = frame->MdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_EQ(central->currentWidget(), view->Preview());
    EXPECT_TRUE(view->Preview()->isVisible());
    EXPECT_FALSE(frame->MdiArea()->isVisible());
    EXPECT_TRUE(frame->IsInPrintPreview());
    EXPECT_FALSE(frame->BoxBar()->isVisible());
    EXPECT_FALSE(frame->menuBar()->isVisible());
    EXPECT_FALSE(frame->FormatBar()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());

    // The program does not close while the preview is shown.
    kxtest::MessageRecorder rec;
    // CloseSequence must refuse and say why. The recorder catches the message, so no box waits for
    // an answer.
    EXPECT_FALSE(frame->CloseSequence());
    EXPECT_TRUE(rec.Saw(IDS_CLOSE_PREVIEW_FIRST));

    view->Preview()->CloseButton()->click();
    // The preview's deletion is deferred, and the view's pointer to it is checked right after, so
    // the pending deletion is carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->Preview(), nullptr);
    EXPECT_EQ(central->currentWidget(), frame->MdiArea());
    EXPECT_FALSE(frame->IsInPrintPreview());
    EXPECT_TRUE(frame->BoxBar()->isVisible());
    EXPECT_TRUE(frame->menuBar()->isVisible());
    EXPECT_TRUE(frame->FormatBar()->isVisible());
    // The standard bar was hidden before the preview began. Leaving the preview restores the
    // earlier state of each bar and does not simply show them all.
    EXPECT_FALSE(frame->StandardBar()->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), active);
}

// A picture of a duplex preview in the main window, written into the folder
// KADRIX_SCREENSHOT_DIR names as preview-duplex.png (run under a real display).
TEST_F(FrameListHostTest, DuplexPreviewPicture)
{
    // Without the variable the test skips itself, so an ordinary run writes no picture.
    const QString folder = qEnvironmentVariable("KADRIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT_DIR is not set";
    GetAppSettings().m_bBoxbar = 1;
    MakeProject(4);
    frame->resize(1200, 860);
    frame->show();
    CVokView* view = OpenDeckList(true);
    ASSERT_NE(view, nullptr);
    const char* words[][2] = {{"das Haus", "the house"},   {"der Baum", "the tree"},    {"der Tisch", "the table"},
                              {"die Katze", "the cat"},    {"der Hund", "the dog"},     {"das Buch", "the book"},
                              {"die Stadt", "the town"},   {"der Fluss", "the river"},  {"das Fenster", "the window"},
                              {"die Tür", "the door"},     {"der Stuhl", "the chair"},  {"die Straße", "the street"},
                              {"das Brot", "the bread"},   {"der Apfel", "the apple"},  {"die Milch", "the milk"},
                              {"der Garten", "the garden"}, {"die Blume", "the flower"}, {"der Berg", "the mountain"},
                              {"das Meer", "the sea"},     {"der Wald", "the forest"}};
    // Removes the helper's three cards from the front. The index stays 0 because the rest move up
    // after each removal.
    while (deck->GetCardList()->GetCount() > 0)
        deck->RemoveCard(0, true);
    for (const auto& w : words) {
        auto* card = new VokVWord;
        // The words contain umlauts and a sharp s, so the literals are decoded as UTF-8.
        card->GetText(0) = QString::fromUtf8(w[0]);
        card->GetText(1) = QString::fromUtf8(w[1]);
        deck->AddCard(card);
    }
    // The cards were exchanged on the deck directly, so the views are told before a preview is
    // built from them.
    deck->UpdateAllViews(nullptr, 2);
    CPrintLayout l;
    l.nMode = kPrintDuplex;
    l.nFrame = kFrameDotted;
    l.nCardCX = 2880;
    l.nCardCY = 1440;
    l.rcPageMargin = RECT{720, 720, 720, 720};
    l.rcCardMargin = RECT{150, 150, 150, 150};
    // The layout goes both into the settings and to the open view, so the two agree when the
    // preview starts.
    StorePrintLayout(l, GetAppSettings());
    view->SetPrintLayout(l);
    GetAppPrinter().setPageSize(QPageSize(QPageSize::A4));
    SetPreviewPagesSetting(2);
    view->StartPrintPreview();
    ASSERT_NE(view->Preview(), nullptr);
    // Runs the event loop for half a second, so the preview can lay out and paint its pages before
    // the window is grabbed.
    QTest::qWait(500);
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/preview-duplex.png")));
    // Ends the preview here so that TearDown finds the frame back in its normal state.
    view->EndPrintPreview();
}

} // namespace
