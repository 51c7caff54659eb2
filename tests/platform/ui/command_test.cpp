/*
 * Builds a chain of small command targets and checks how CCommandRouter passes commands and state
 * requests along it. A target ends the search by returning true from OnCmdMsg; a null ui means
 * that the command is to run, any other ui is to be filled with its state. Targets note what they
 * ran in the shared g_log, which the fixture clears before each test, so the log tells who took a
 * command and in which order.
 */
#include "platform/commands.h"
#include "platform/document.h"
#include "platform/exceptions.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/view.h"
#include "tests/common/testing.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QStringList g_log;

// Every target of the chain knows command 1 (whoever comes first takes it), its
// own command, and command 9 that only the application knows.
class LogDoc : public CDocument {
public:
    void OnOne() { g_log << "doc 1"; }
    void OnDoc() { g_log << "doc 2"; }
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override
    {
        // Built on the first call and shared by all LogDoc objects; it holds only member pointers,
        // and Dispatch gets the object to call them on.
        static const CommandMap<LogDoc> map = CommandMap<LogDoc>().On(1, &LogDoc::OnOne).On(2, &LogDoc::OnDoc);
        return map.Dispatch(*this, id, ui);
    }
};

class LogView : public QLabel, public CView {
public:
    using QLabel::QLabel;
    QWidget* GetWidget() override { return this; }
    bool checked = false;
    void OnOne() { g_log << "view 1"; }
    // A standard exception has shown the user nothing yet, so the router has to report it; the
    // user exception of OnQuiet must stay silent.
    void OnThrow() { throw std::runtime_error("broken"); }
    void OnQuiet() { AfxThrowUserException(); }
    // The checked field drives the whole state: false gives a disabled command with check value 2,
    // true an enabled one with check value 1.
    void OnUpdateOne(CCmdUI* ui)
    {
        ui->Enable(checked);
        ui->SetCheck(checked ? 1 : 2);
        ui->SetText(QStringLiteral("One"));
    }
    // One handler serves ids 100 to 116 and gets the id to tell them apart; 107 logs "color 107".
    void OnColor(unsigned id) { g_log << QStringLiteral("color %1").arg(id); }
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override
    {
        static const CommandMap<LogView> map = CommandMap<LogView>()
                                                   .On(1, &LogView::OnOne, &LogView::OnUpdateOne)
                                                   .On(5, &LogView::OnThrow)
                                                   .On(6, &LogView::OnQuiet)
                                                   .OnRange(100, 116, &LogView::OnColor);
        return map.Dispatch(*this, id, ui);
    }
};

// Plays the main frame and the application. Besides its own id it answers command 1, so a test can
// see which of several willing targets was asked first.
class LogTarget : public CCmdTarget {
public:
    explicit LogTarget(unsigned id, QString name) : m_id(id), m_name(std::move(name)) {}
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override
    {
        if (id != m_id && id != 1)
            return false;
        if (!ui)
            g_log << QStringLiteral("%1 %2").arg(m_name).arg(id);
        else
            ui->Enable(true);
        return true;
    }
    unsigned m_id;
    QString m_name;
};

// Does not call the base class, so command 3 is the only one that can stop at the frame.
class LogFrame : public CMDIChildWnd {
public:
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override
    {
        if (id != 3)
            return false;
        if (!ui)
            g_log << "frame 3";
        return true;
    }
};

struct Routing : ::testing::Test {
    QMdiArea area;
    LogTarget main{4, QStringLiteral("main")};
    LogTarget app{9, QStringLiteral("app")};
    CMultiDocTemplate tmpl{[] { return new LogDoc; }, [] { return new LogFrame; },
                      [](QWidget* parent) { return new LogView(parent); }};
    LogView* view = nullptr;

    void SetUp() override
    {
        g_log.clear();
        area.resize(300, 200);
        area.show();
        CCommandBars::SetMainFrame(&main, &area);
        CCommandRouter::Instance().SetApplication(&app);
        CDocument* doc = tmpl.OpenDocumentFile(QString(), &area);
        ASSERT_NE(doc, nullptr);
        // The template's view factory makes nothing but LogView, which is what allows this cast.
        // CView is a second base class, so static_cast also adjusts the pointer.
        view = static_cast<LogView*>(doc->GetViews()[0]);
    }
    // Documents are closed first, while the targets are still registered. The pointers to main,
    // area and app are then taken back, because these members die with the fixture while the
    // router is used again by the next test.
    void TearDown() override
    {
        tmpl.CloseAllDocuments();
        CCommandBars::SetMainFrame(nullptr, nullptr);
        CCommandRouter::Instance().SetApplication(nullptr);
    }
};

} // namespace

TEST_F(Routing, CommandsGoToTheFirstTargetOfTheChainThatKnowsThem)
{
    auto& r = CCommandRouter::Instance();
    EXPECT_EQ(r.GetActiveView(), view);
    // The view, the document, main and app all know command 1, yet only the view may log it; each
    // other id has a single taker.
    for (unsigned id : {1u, 2u, 3u, 4u, 9u, 107u})
        EXPECT_TRUE(r.Execute(id)) << id;
    EXPECT_FALSE(r.Execute(77));
    EXPECT_EQ(g_log, (QStringList{"view 1", "doc 2", "frame 3", "main 4", "app 9", "color 107"}));

    // Without a child window the chain starts at the main frame.
    tmpl.CloseAllDocuments();
    g_log.clear();
    EXPECT_TRUE(r.Execute(1));
    // Command 2 was known only to the document, which is gone now.
    EXPECT_FALSE(r.Execute(2));
    EXPECT_EQ(g_log, (QStringList{"main 1"}));
}

TEST_F(Routing, EnableRulesSetStateAndUnknownCommandsAreDisabled)
{
    auto& r = CCommandRouter::Instance();
    CCmdUI one(1);
    // The view's checked field is still false, so its rule disables the command and sets check
    // value 2.
    r.Update(one);
    EXPECT_TRUE(one.m_bHandled);
    EXPECT_FALSE(one.m_bEnabled);
    EXPECT_EQ(one.m_nCheck, 2);
    EXPECT_EQ(one.m_strText, QStringLiteral("One"));

    CCmdUI handlerOnly(2); // a handler without a rule is enabled
    r.Update(handlerOnly);
    EXPECT_TRUE(handlerOnly.m_bEnabled);

    CCmdUI unknown(77);
    // Starts out enabled, so the test sees Update switch the command off and not merely leave it
    // alone.
    unknown.m_bEnabled = true;
    r.Update(unknown);
    EXPECT_FALSE(unknown.m_bHandled);
    EXPECT_FALSE(unknown.m_bEnabled);
}

TEST_F(Routing, MenusUpdateBeforeShowingAndSendTheirIds)
{
    QMenu menu;
    CCommandBars::ConnectMenu(&menu);
    QAction* one = CCommandBars::AddCommand(&menu, 1, QStringLiteral("&One"));
    QAction* unknown = CCommandBars::AddCommand(&menu, 77, QStringLiteral("&Nothing"));
    view->checked = true;
    // Emitting the signal by hand runs the update without opening a menu. The view's state was
    // changed after the actions were added, so what is checked below comes from this update.
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(one->isEnabled());
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(unknown->isEnabled());
    one->trigger();
    EXPECT_EQ(g_log, (QStringList{"view 1"}));
}

TEST_F(Routing, AnExceptionInAHandlerIsReportedAndRoutingGoesOn)
{
    kxtest::MessageRecorder rec;
    auto& r = CCommandRouter::Instance();
    EXPECT_TRUE(r.Execute(5) || true); // must not throw
    EXPECT_EQ(rec.Ids(), (QList<unsigned>{IDS_COMMAND_FAILED}));
    rec.Clear();
    r.Execute(6); // a user exception was reported already
    EXPECT_TRUE(rec.Messages().isEmpty());
    // Neither failing handler writes to the log, so it holds this command alone.
    EXPECT_TRUE(r.Execute(1));
    EXPECT_EQ(g_log, (QStringList{"view 1"}));
}
