/*
 * Drives a started CKadroApp through its commands and checks what happens to documents, projects,
 * settings and files. Commands enter through OnCmdMsg or direct calls on the application; dialog
 * answers come from the slots of ScriptedDialogs, message box answers from a queue in the
 * recorder, and window requests end in a list instead of real windows. The fixture starts the
 * application in a private home before each test and destroys it afterwards. Open documents, the
 * current project and the settings are shared by all steps of a test, so later steps often build
 * on what earlier ones left open. The last test does without the fixture, because it needs the
 * time before an application exists.
 */
#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/vwordlist.h"
#include "platform/strings.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "shell/ui/aboutdlg.h"
#include "shell/ui/appdialogs.h"
#include "shell/ui/appwindowservices.h"
#include "platform/ui/multidoctemplate.h"
#include "shell/ui/currentproject.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/shell/ui/app_support.h"
#include "compose/ui/listview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

using apptest::Environment;
using apptest::StandInFrame;

// Dialogs with scripted answers; an empty slot cancels.
class ScriptedDialogs : public CAppDialogs {
public:
    // Tests fill just the slots they need. A command that opens a dialog nobody scripted sees a
    // cancel, so it cannot block waiting for input.
    std::function<std::optional<NewProjectAnswer>()> newProject;
    std::function<QString()> folder;
    std::function<std::optional<QStringList>(const QStringList&)> structure;
    std::function<QStringList()> files;
    std::function<bool(SessionLimitValues&)> timing;
    std::function<bool(ReviewOptionValues&)> review;
    std::function<bool(const TodayTexts&, bool&)> today;
    std::function<bool(QPrinter&)> printSetup;

    std::optional<NewProjectAnswer> RunNewProject(QWidget*) override
    {
        // An empty std::function tests as false; calling it would throw std::bad_function_call,
        // hence the check before each call.
        return newProject ? newProject() : std::nullopt;
    }
    QString ChooseFolder(QWidget*, const QString&) override { return folder ? folder() : QString(); }
    std::optional<QStringList> RunProjectStructure(QWidget*, const QStringList& boxes) override
    {
        return structure ? structure(boxes) : std::nullopt;
    }
    QStringList ChooseFiles(QWidget*, const FileRequest&) override { return files ? files() : QStringList(); }
    // The slot may change v even when it returns false. This allows a test to check that cancelled
    // values are thrown away.
    bool RunTiming(QWidget*, SessionLimitValues& v) override { return timing && timing(v); }
    bool RunReviewOptions(QWidget*, ReviewOptionValues& v) override { return review && review(v); }
    bool RunToday(QWidget*, const TodayTexts& t, bool& reset) override { return today && today(t, reset); }
    bool RunPrintSetup(QWidget*, QPrinter& printer) override { return printSetup && printSetup(printer); }
};

// A started application with a private home.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CKadroApp>();
        app->SetShellRegistration(false);
        app->SetFrameFactory([this] {
            auto f = std::make_unique<StandInFrame>();
            // The application takes ownership of the frame; the fixture keeps a plain pointer to
            // inspect it, valid only while the application holds the window.
            frame = f.get();
            return f;
        });
        app->SetDialogs(&dialogs);
        // A fatal failure here makes gtest skip the test body, so the tests can use app without
        // checking it.
        ASSERT_EQ(app->InitInstance(QString()), CKadroApp::StartResult::Started);
        // Set after the start, so only documents shown by the test itself are recorded, each with
        // the kind of window that was asked for.
        services.showList = [this](CKadroDoc* d) { shown << std::make_pair(QStringLiteral("list"), d); };
        services.composeInDeck = [this](CKadroDoc* d) { shown << std::make_pair(QStringLiteral("compose"), d); };
    }
    // Ends the application while the dialogs, services and environment it uses still exist.
    void TearDown() override { app.reset(); }

    QString Work(const QString& name) const { return MakeWorkPath(name); }
    // A null CCmdUI means that the command is carried out; with a CCmdUI, as in Enabled, only its
    // state is asked for.
    bool Run(unsigned id) { return app->OnCmdMsg(id, nullptr); }
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        app->OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }

    // Members are built in this order and destroyed in reverse. The environment has to come first,
    // so that the home exists before anything else starts and goes away last.
    Environment env;
    kxtest::FakeWindowServices services;
    ScriptedDialogs dialogs;
    std::unique_ptr<CKadroApp> app;
    StandInFrame* frame = nullptr;
    QList<std::pair<QString, CKadroDoc*>> shown;
};

// Covers the kinds of path one after the other in a single application, so the pool keeps decks
// opened by earlier steps, and the missing-file counter runs on through the later ones.
TEST_F(AppTest, OpenDocumentFileByKindOfPath)
{
    QDir().mkpath(Work("My.Boxes"));
    apptest::MakeDeckFile(Work("German.vok"), {"Haus", "Baum"});
    apptest::MakeDeckFile(Work("My.Boxes/French.vok"), {"maison"});
    apptest::MakeProjectFiles(Work("Lang.bsy"), 2, Work("German.vok"));

    // The project stands last in the table because it stays open afterwards, while the cases
    // before it expect no current project. The second path is wrapped in quotes, which have to be
    // stripped before the extension is read.
    struct Case {
        QString path;
        bool document;       // a document is the result
        const char* window;  // the window it was shown in ("" none)
        bool isBox;
        bool project;        // a project is open afterwards
    } cases[] = {
        {Work("German.vok"), true, "list", false, false},
        {"\"" + Work("Lang.bar") + "\"", true, "list", true, false},
        {Work("Lang.b1"), true, "list", true, false},
        {Work("My.Boxes/French.vok"), true, "list", false, false}, // a dot in a folder name is no box
        {Work("LANG.BSY").replace("LANG.BSY", "Lang.bsy"), false, "", false, true},
    };
    for (const Case& c : cases) {
        // Each case has to count only its own window.
        shown.clear();
        CKadroDoc* doc = app->OpenDocumentFile(c.path);
        EXPECT_EQ(doc != nullptr, c.document) << c.path.toStdString();
        // Reads the first character of the name; an empty name yields the terminating zero and
        // means that no window is expected.
        if (*c.window) {
            ASSERT_EQ(shown.size(), 1) << c.path.toStdString();
            EXPECT_EQ(shown[0].first, c.window);
            EXPECT_EQ(shown[0].second, doc);
            EXPECT_EQ(!doc->IsDeck(), c.isBox) << c.path.toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << c.path.toStdString();
        }
        EXPECT_EQ(GetCurrentProject() != nullptr, c.project) << c.path.toStdString();
    }
    // the project's extension in any letter case
    CloseProject(false, false);
    // Copied under the upper-case name so that the file really exists on a file system that tells
    // letter cases apart.
    QFile::copy(Work("Lang.bsy"), Work("Upper.BSY"));
    EXPECT_EQ(app->OpenDocumentFile(Work("Upper.BSY")), nullptr);
    EXPECT_NE(GetCurrentProject(), nullptr);

    // a pooled deck is shown without being read again, as a compose window
    // when "OpenAsListView" is off
    CKadroDoc* german = app->OpenDocumentFile(Work("German.vok"));
    // With the file gone a new read could not succeed, so the same pointer and the 2 cards can
    // only come from the pool.
    QFile::remove(Work("German.vok"));
    app->Settings().m_bOpenAsListView = 0;
    shown.clear();
    EXPECT_EQ(app->OpenDocumentFile(Work("German.vok")), german);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first, "compose");
    EXPECT_EQ(german->GetCardList()->GetCount(), 2);

    // a damaged deck opens nothing
    QFile bad(Work("Bad.vok"));
    bad.open(QIODevice::WriteOnly);
    // The length is given because the text contains zero bytes, at which a plain string write
    // would stop: 4 leading bytes plus 7 letters make 11. The letter g also ends the last hex
    // escape; a letter from a to f would be taken as part of it.
    bad.write("\x18\x00\x00\x00garbage", 11);
    bad.close();
    kxtest::MessageRecorder messages;
    shown.clear();
    EXPECT_EQ(app->OpenDocumentFile(Work("Bad.vok")), nullptr);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(messages.Messages().isEmpty());

    // A folder opens nothing and asks nothing, a dot in its name or not.
    QDir().mkpath(Work("Lang.b9"));
    int asked = 0;
    // Counts the question and then cancels. The same handler answers for the missing deck below,
    // where cancel stands for "Remove link", so the count goes from 0 to 1 there.
    services.missingFile = [&](const QString&) { return ++asked, IDCANCEL; };
    for (const QString& path : {Work("My.Boxes"), Work("Lang.b9")}) {
        shown.clear();
        EXPECT_EQ(app->OpenDocumentFile(path), nullptr) << path.toStdString();
        EXPECT_TRUE(shown.isEmpty()) << path.toStdString();
    }
    EXPECT_EQ(asked, 0);
    // A missing deck asks for the file; "Remove link" leaves an empty,
    // unmodified deck under the path.
    CKadroDoc* missing = app->OpenDocumentFile(Work("Missing.vok"));
    EXPECT_EQ(asked, 1);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetCardList()->GetCount(), 0);
    EXPECT_FALSE(missing->IsModified());
    // A missing project is current but failed: it is never written unchanged.
    messages.Clear();
    // A project path returns null on success too, so the result says nothing here; ReadFailed on
    // the current project tells the two apart.
    EXPECT_EQ(app->OpenDocumentFile(Work("Missing.bsy")), nullptr);
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_TRUE(GetCurrentProject()->ReadFailed());
    EXPECT_FALSE(ProjectMayBeWritten(GetCurrentProject()));
}

TEST_F(AppTest, RelativeProjectPathIsMadeAbsolute)
{
    apptest::MakeProjectFiles(Work("Rel.bsy"), 1);
    // The bare file name is resolved against the process's current directory, so that has to be
    // the folder where the project was made.
    QDir::setCurrent(GetWorkingDirectory());
    OpenProject("Rel.bsy");
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_EQ(GetCurrentProject()->GetPath(), Work("Rel.bsy"));
    EXPECT_EQ(app->Settings().m_strBoxname, Work("Rel.bsy"));
    // The settings and the document pool each give access to the current project, and both have to
    // name the same one after opening.
    EXPECT_EQ(GetAppSettings().m_pCurrentProject, GetDocPool().GetCurrentProject());
}

TEST_F(AppTest, NewProjectMakesPoolAndBoxesInOrder)
{
    apptest::MakeDeckFile(Work("Words.vok"), {"a", "b", "c"});
    // Asks for 3 boxes and a deck to fill the pool. The pool comes on top of the 3, so the project
    // has 4 entries: Lang.bar at index 0, then Lang.b1 to Lang.b3.
    dialogs.newProject = [&] { return NewProjectAnswer{Work("Lang.bsy"), 3, Work("Words.vok"), false}; };
    ASSERT_TRUE(Run(ID_APP_NEW_PROJECT));
    CBox* project = GetCurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetPath(), Work("Lang.bsy"));
    QStringList boxes;
    for (int i = 0; i < project->GetBoxCount(); ++i)
        boxes << project->GetBox(i)->GetPathName();
    EXPECT_EQ(boxes, QStringList({Work("Lang.bar"), Work("Lang.b1"), Work("Lang.b2"), Work("Lang.b3")}));
    // The 3 cards of the deck go into the pool box, which is where new cards of a project start.
    EXPECT_EQ(project->GetBox(0)->GetCardList()->GetCount(), 3);
    EXPECT_GE(frame->barRefreshes, 1);
    EXPECT_TRUE(Enabled(ID_APP_CLOSE_PROJECT));

    // Cancel in the save question of the open project makes nothing.
    kxtest::MessageRecorder messages;
    messages.Answer(IDCANCEL);
    dialogs.newProject = [&] { return NewProjectAnswer{Work("Other.bsy"), 1, {}, false}; };
    Run(ID_APP_NEW_PROJECT);
    // The same pointer shows that the open project was neither closed nor replaced by the new one.
    EXPECT_EQ(GetCurrentProject(), project);
}

TEST_F(AppTest, ProjectStructureRefusesARepeatedBox)
{
    apptest::MakeProjectFiles(Work("Lang.bsy"), 2);
    OpenProject(Work("Lang.bsy"));
    CBox* project = GetCurrentProject();
    // Two boxes were asked for; the pool makes the third.
    ASSERT_EQ(project->GetBoxCount(), 3);
    kxtest::MessageRecorder messages;
    dialogs.structure = [&](const QStringList& boxes) {
        EXPECT_EQ(boxes.size(), 3);
        // Returns four entries with the second one repeated. The whole answer is refused, not just
        // the duplicate, so the count stays at 3.
        return std::optional<QStringList>(boxes + QStringList{boxes[1]});
    };
    Run(ID_APP_PROJECT_STRUCTURE);
    EXPECT_TRUE(messages.Saw(IDS_BOX_TWICE));
    EXPECT_EQ(project->GetBoxCount(), 3);

    // A valid result is applied in its order.
    dialogs.structure = [&](const QStringList& boxes) {
        // Drops the first box, moves the second up and adds a new one. The count is 3 before and
        // after, which is why the names are compared as well.
        return std::optional<QStringList>({boxes[0], boxes[2], Work("Lang.b9")});
    };
    Run(ID_APP_PROJECT_STRUCTURE);
    ASSERT_EQ(project->GetBoxCount(), 3);
    EXPECT_EQ(project->GetBox(1)->GetPathName(), Work("Lang.b2"));
    EXPECT_EQ(project->GetBox(2)->GetPathName(), Work("Lang.b9"));
}

TEST_F(AppTest, SaveAllNeverWritesAProjectThatCouldNotBeRead)
{
    apptest::MakeDeckFile(Work("Words.vok"), {"a", "b"});
    apptest::MakeProjectFiles(Work("Lang.bsy"), 2, Work("Words.vok"));
    // cut the project file after its box list
    QByteArray bytes = apptest::FileBytes(Work("Lang.bsy"));
    // Taking off the last 6 bytes leaves a file that starts well and then ends too early, so
    // reading fails partway.
    bytes.chop(6);
    {
        // The inner scope closes the file, so that the shortened content is on disk before
        // OpenProject reads it.
        QFile f(Work("Lang.bsy"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    kxtest::MessageRecorder messages;
    OpenProject(Work("Lang.bsy"));
    EXPECT_TRUE(messages.Saw(IDS_PROJECT_NOT_LOADED));
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_FALSE(ProjectMayBeWritten(GetCurrentProject()));
    // Kept for comparison, because saving a half-read project could also overwrite its pool box
    // with incomplete content.
    const QByteArray pool = apptest::FileBytes(Work("Lang.bar"));
    Run(ID_APP_SAVE_ALL);
    EXPECT_EQ(apptest::FileBytes(Work("Lang.bsy")), bytes);
    EXPECT_EQ(apptest::FileBytes(Work("Lang.bar")), pool);

    // a real change lets it be written
    GetCurrentProject()->SetModifiedFlag(true);
    EXPECT_TRUE(ProjectMayBeWritten(GetCurrentProject()));
    Run(ID_APP_SAVE_ALL);
    EXPECT_NE(apptest::FileBytes(Work("Lang.bsy")), bytes);
}

TEST_F(AppTest, SaveAllGoesOnPastAnEmptyDeck)
{
    apptest::MakeDeckFile(Work("Empty.vok"), {});
    apptest::MakeDeckFile(Work("Full.vok"), {"a"});
    const QByteArray empty = apptest::FileBytes(Work("Empty.vok"));
    CKadroDoc* emptyDeck = app->OpenDocumentFile(Work("Empty.vok"));
    CKadroDoc* fullDeck = app->OpenDocumentFile(Work("Full.vok"));
    // The empty deck has to come first in the pool's order. Otherwise the full deck would be saved
    // before the empty one is reached, and the test would not show that saving goes on past it.
    ASSERT_EQ(GetDocPool().Loaded().first(), emptyDeck);
    // Nothing was changed in memory, so a file longer than 10 bytes afterwards shows that Save all
    // writes loaded decks without waiting for a modification.
    QFile::resize(Work("Full.vok"), 10); // Save all writes it whole again
    Run(ID_APP_SAVE_ALL);
    EXPECT_FALSE(fullDeck->IsModified());
    EXPECT_GT(QFileInfo(Work("Full.vok")).size(), 10);
    EXPECT_FALSE(emptyDeck->IsModified());
    // The empty deck is passed over: its file keeps exactly the bytes it had.
    EXPECT_EQ(apptest::FileBytes(Work("Empty.vok")), empty);
}

// Runs the command three times, getting one question further each time: No at the first question,
// Cancel at the save question, then answers that let the change go through. Answers are used up in
// the order in which the questions appear.
TEST_F(AppTest, WorkingDirectoryStopsOnNoCancelAndRefusal)
{
    const QString before = GetWorkingDirectory();
    const QString target = env.path("newwork");
    apptest::MakeProjectFiles(Work("Lang.bsy"), 1);
    OpenProject(Work("Lang.bsy"));
    dialogs.folder = [&] { return target; };
    kxtest::MessageRecorder messages;

    messages.Answer(IDNO); // 35295
    Run(ID_APP_WORKING_DIRECTORY);
    EXPECT_EQ(GetWorkingDirectory(), before);
    EXPECT_NE(GetCurrentProject(), nullptr);

    // Without a modification there would be no save question to cancel.
    GetCurrentProject()->SetModifiedFlag(true);
    messages.Clear();
    messages.Answer(IDYES);    // 35295
    messages.Answer(IDCANCEL); // the project's save question
    Run(ID_APP_WORKING_DIRECTORY);
    EXPECT_EQ(messages.Ids(), QList<unsigned>({IDS_CLOSE_FOR_WORKDIR, IDS_SAVE_PROJECT}));
    EXPECT_EQ(GetWorkingDirectory(), before);
    EXPECT_NE(GetCurrentProject(), nullptr);

    // Drops the messages of the run before, so that the list compared below holds only this run.
    // The project is still marked as modified, so the save question comes again.
    messages.Clear();
    messages.Answer(IDYES); // 35295
    messages.Answer(IDNO);  // do not save
    // The question appears because the target folder does not exist yet. The directory changes
    // only after the project is closed and the folder is made.
    messages.Answer(IDYES); // create the folder
    Run(ID_APP_WORKING_DIRECTORY);
    EXPECT_EQ(messages.Ids(),
              QList<unsigned>({IDS_CLOSE_FOR_WORKDIR, IDS_SAVE_PROJECT, IDS_CREATE_FOLDER, IDS_NEW_WORKDIR}));
    EXPECT_EQ(GetCurrentProject(), nullptr);
    EXPECT_EQ(GetWorkingDirectory(), target);
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(AppTest, SessionLimitWarnsOnceAndOffersTodayStatistics)
{
    CAppSettings& s = app->Settings();
    // The limits are 10 questions or 2 failures. With 9 asked and 9 right neither is reached, so
    // the first idle call stays silent.
    s.m_nLimitQuestions = 10;
    s.m_nLimitFailures = 2;
    s.m_nTodayQuestions = 9;
    s.m_nTodayRight = 9;
    kxtest::MessageRecorder messages;
    app->OnIdle();
    EXPECT_TRUE(messages.Ids().isEmpty());
    // Reaching the limit is enough, it need not be passed. 10 asked and 9 right make 1 failure,
    // below the limit of 2, so only the question limit is reported, and the share shown is 90%.
    s.m_nTodayQuestions = 10;
    int todayShown = 0;
    dialogs.today = [&](const TodayTexts& t, bool& reset) {
        ++todayShown;
        EXPECT_EQ(t.questions, "10");
        EXPECT_EQ(t.rightShare, "90%");
        // the limit was cleared before the question was asked
        EXPECT_EQ(GetAppSettings().m_nLimitQuestions, 0);
        // The dialog hands the wish to reset back through this reference; the application clears
        // the counters after it returns true.
        reset = true;
        return true;
    };
    // Yes to the limit message leads on to the today dialog.
    messages.Answer(IDYES);
    app->OnIdle();
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_LIMIT_QUESTIONS});
    EXPECT_EQ(todayShown, 1);
    EXPECT_EQ(s.m_nLimitQuestions, 0);
    // One reached limit clears the others too, although the failure limit was never met.
    EXPECT_EQ(s.m_nLimitFailures, 0);
    EXPECT_EQ(s.m_nTodayQuestions, 0) << "the today dialog's reset";
    // With the limits at 0 nothing is left to compare, so another idle call adds no message.
    app->OnIdle();
    EXPECT_EQ(messages.Ids().size(), 1);
}

TEST_F(AppTest, OptionRunnersCopyBackOnlyAfterOk)
{
    CAppSettings& s = app->Settings();
    s.m_nTodayQuestions = 5;
    // Writes both values and then cancels. The runner works on a copy, so the settings must still
    // hold the limit 0 and the count 5 afterwards.
    dialogs.timing = [](SessionLimitValues& v) {
        v.questions = 20;
        v.minutes = 30;
        return false;
    };
    Run(ID_APP_TIMING);
    EXPECT_EQ(s.m_nLimitQuestions, 0);
    EXPECT_EQ(s.m_nTodayQuestions, 5);
    dialogs.timing = [](SessionLimitValues& v) {
        v.questions = 20;
        v.minutes = 30;
        return true;
    };
    Run(ID_APP_TIMING);
    EXPECT_EQ(s.m_nLimitQuestions, 20);
    EXPECT_EQ(s.m_nLimitMinutes, 30);
    // Accepting new limits starts today's count afresh, from 5 to 0; otherwise questions asked
    // earlier would count against the new limit.
    EXPECT_EQ(s.m_nTodayQuestions, 0);

    // The setting stores the opposite of what the dialog shows: m_bNoComments 1 arrives as
    // commentsShown 0, and commentsShown 1 is stored back as m_bNoComments 0.
    s.m_bNoComments = 1;
    dialogs.review = [](ReviewOptionValues& v) {
        EXPECT_EQ(v.commentsShown, 0);
        EXPECT_EQ(v.autoUp, 1);
        v.commentsShown = 1;
        v.autoShuffle = 1;
        return true;
    };
    Run(ID_APP_REVIEW_OPTIONS);
    EXPECT_EQ(s.m_bNoComments, 0);
    EXPECT_EQ(s.m_bAutoShuffle, 1);
    // The timing runs above cause no redraw; the one counted here comes from the review options,
    // which change how the windows look.
    EXPECT_EQ(frame->redraws, 1);
}

TEST_F(AppTest, PrinterSetupWorksOnTheProgramsPrinter)
{
    // What the setup chooses is what the lists print and preview on.
    QPrinter* seen = nullptr;
    // GetAppPrinter hands out one shared printer, so its orientation is remembered here and put
    // back at the end.
    const QPageLayout::Orientation before = GetAppPrinter().pageLayout().orientation();
    dialogs.printSetup = [&](QPrinter& printer) {
        seen = &printer;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    EXPECT_TRUE(Enabled(ID_APP_PRINT_SETUP));
    EXPECT_TRUE(Run(ID_APP_PRINT_SETUP));
    // Comparing addresses shows that the dialog works on the shared printer itself; settings made
    // on a copy would be lost.
    EXPECT_EQ(seen, &GetAppPrinter());
    EXPECT_EQ(GetAppPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    GetAppPrinter().setPageOrientation(before);
}

TEST_F(AppTest, CommandEnableRules)
{
    // No project is open after the start, and these three commands need one.
    EXPECT_FALSE(Enabled(ID_APP_CLOSE_PROJECT));
    EXPECT_FALSE(Enabled(ID_APP_ADD_DECKS));
    EXPECT_FALSE(Enabled(ID_APP_PROJECT_STRUCTURE));
    EXPECT_TRUE(Enabled(ID_APP_SAVE_ALL));
    // the compose template makes new decks; no import engine yet: not offered
    EXPECT_TRUE(Enabled(ID_APP_FILE_NEW));
    EXPECT_FALSE(Enabled(ID_APP_IMPORT));
    // Enabled returns only the enabled state, so the check mark needs a CCmdUI of its own.
    CCmdUI autoAdd(ID_APP_AUTO_ADD);
    app->OnCmdMsg(ID_APP_AUTO_ADD, &autoAdd);
    EXPECT_TRUE(autoAdd.m_bEnabled);
    EXPECT_EQ(autoAdd.m_nCheck, 1);
    // Running the command turns the option over, here from the checked state to 0.
    Run(ID_APP_AUTO_ADD);
    EXPECT_EQ(app->Settings().m_bAutoAdd, 0);
    apptest::MakeProjectFiles(Work("Lang.bsy"), 1);
    OpenProject(Work("Lang.bsy"));
    EXPECT_TRUE(Enabled(ID_APP_CLOSE_PROJECT));
    EXPECT_TRUE(Enabled(ID_APP_ADD_DECKS));
}

TEST_F(AppTest, AddDecksSkipsTheDeckThatCannotBeOpened)
{
    apptest::MakeDeckFile(Work("A.vok"), {"1", "2"});
    apptest::MakeDeckFile(Work("B.vok"), {"3"});
    {
        QFile bad(Work("Bad.vok"));
        bad.open(QIODevice::WriteOnly);
        bad.write("no deck");
    }
    apptest::MakeProjectFiles(Work("Lang.bsy"), 1);
    OpenProject(Work("Lang.bsy"));
    // The unreadable deck stands between the two good ones. A loop that gave up at it would add
    // only 2 cards; 2 + 1 = 3 shows that it went on.
    dialogs.files = [&] { return QStringList{Work("A.vok"), Work("Bad.vok"), Work("B.vok")}; };
    kxtest::MessageRecorder messages;
    messages.Answer(IDNO); // keep duplicates
    Run(ID_APP_ADD_DECKS);
    // value(0) gives 0 on an empty list, so a missing question fails the comparison instead of
    // running past the end of the list.
    EXPECT_EQ(messages.Ids().value(0), IDS_OMIT_DUPLICATES);
    EXPECT_EQ(GetCurrentProject()->GetBox(0)->GetCardList()->GetCount(), 3);
}

TEST_F(AppTest, ImportNeverMakesADeckOverAnExistingFile)
{
    QStringList imported;
    // The importer records two entries for each import, the new deck's path and the source, so
    // index 2 below is the deck of the second run. Setting an importer is also what enables the
    // command.
    app->SetImporter([&](CKadroDoc* deck, const QString& source) {
        imported << deck->GetPathName() << source;
        return true;
    });
    apptest::MakeDeckFile(Work("words.vok"), {"old"});
    const QByteArray old = apptest::FileBytes(Work("words.vok"));
    services.chooseFile = [&](const FileRequest& r) {
        EXPECT_EQ(r.defaultExtension, "rtf");
        // The source name suggests words.vok, which exists on disk, so the deck becomes
        // words2.vok. On the second run that name is in use by the pooled deck, and words3.vok is
        // taken.
        return Work("words.rtf");
    };
    EXPECT_TRUE(Enabled(ID_APP_IMPORT));
    Run(ID_APP_IMPORT);
    EXPECT_EQ(imported, QStringList({Work("words2.vok"), Work("words.rtf")}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first, "list");
    Run(ID_APP_IMPORT);
    EXPECT_EQ(imported.value(2), Work("words3.vok")) << "the pooled deck is not taken either";
    // The existing deck must come through both imports without a changed byte.
    EXPECT_EQ(apptest::FileBytes(Work("words.vok")), old);
}

TEST_F(AppTest, NewDeckFromActiveCopiesTheCardsUnderAFreeName)
{
    apptest::MakeDeckFile(Work("NEU.vok"), {"taken"});
    apptest::MakeDeckFile(Work("Src.vok"), {"a", "b", "c"});
    CKadroDoc* source = app->OpenDocumentFile(Work("Src.vok"));
    // Stands in for the save dialog and chooses the path under which the new deck is stored.
    services.savePath = [&](CDocument*) { return Work("Copy.vok"); };
    // Opening the source was recorded too, so the list is emptied before the call under test.
    shown.clear();
    app->NewDeckFromActive(source);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first, "compose");
    EXPECT_EQ(shown[0].second->GetCardList()->GetCount(), 3);
    EXPECT_EQ(shown[0].second->GetPathName(), Work("Copy.vok"));
    EXPECT_TRUE(QFileInfo::exists(Work("Copy.vok")));
}

TEST_F(AppTest, HelpOpensMappedPagesOnceAndShowsTheRequest)
{
    // 0x20000 + 100 is 0x20064, which the status text shows in hexadecimal as 20064.
    app->WinHelp(0x20000 + 100);
    EXPECT_EQ(frame->helpPages, QStringList{"help_about.htm"});
    EXPECT_EQ(frame->statusTexts, QStringList{"HID:20064 / CMD:0 - Html:help_about.htm"});
    // Asking again for the page opened last adds no entry, so the count stays at 1.
    app->WinHelp(0x20000 + 100); // F1 and the Help button together
    EXPECT_EQ(frame->helpPages.size(), 1);
    // A number without a mapped page leads to the default page.
    app->WinHelp(0x12345);
    EXPECT_EQ(frame->helpPages.value(1), "help_default.htm");
    frame->inPreview = true;
    // Without a help number the page is chosen by the command and the state of the frame; the
    // preview flag set above selects the preview page.
    app->WinHelp(0, 3);
    EXPECT_EQ(frame->helpPages.value(2), "compose_print_preview_win.htm");
}

TEST_F(AppTest, SaveAllModifiedStopsAtTheProjectsCancel)
{
    apptest::MakeDeckFile(Work("A.vok"), {"1"});
    apptest::MakeProjectFiles(Work("Lang.bsy"), 1);
    OpenProject(Work("Lang.bsy"));
    CKadroDoc* deck = app->OpenDocumentFile(Work("A.vok"));
    // Deck and project are both modified, so two questions are due, and the project's comes first.
    deck->SetModifiedFlag(true);
    GetCurrentProject()->SetModifiedFlag(true);
    kxtest::MessageRecorder messages;
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(app->SaveAllModified());
    // Cancel at the project ends the whole call. One recorded message shows that the deck's
    // question was never reached, and the project stays open.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_SAVE_PROJECT}) << "no deck is asked";
    EXPECT_NE(GetCurrentProject(), nullptr);

    // Yes saves the project and closes it keeping its name; then the deck is asked.
    messages.Clear();
    messages.Answer(IDYES);
    // No to the deck's question gives up its changes but does not stop the call, unlike Cancel.
    messages.Answer(IDNO);
    EXPECT_TRUE(app->SaveAllModified());
    EXPECT_EQ(messages.Ids().size(), 2);
    EXPECT_EQ(GetCurrentProject(), nullptr);
    EXPECT_EQ(app->Settings().m_strBoxname, Work("Lang.bsy"));
}

TEST_F(AppTest, AboutBoxShowsTheVersionAndOpensTheMakersPage)
{
    CAboutDlg about;
    EXPECT_EQ(about.VersionLabel()->text(), "Version 5.5 (Build 119)");
    EXPECT_EQ(about.windowTitle(), "About Kadrix");
    // The page is opened through the running application's frame, which is why this test needs the
    // fixture.
    about.OnAboutUs();
    EXPECT_EQ(frame->helpPages, QStringList{"help_about.htm"});
}

TEST(AppTemplates, PooledDocumentsJoinTheComposeTemplateWhenThereIsOne)
{
    Environment env;
    CAppWindowServices real;
    // Uses the real window services in place of the environment's, and keeps the former ones to
    // set them again at the end.
    CWindowServices* previous = SetWindowServices(&real);
    // Without an application there is no template to join.
    CKadroDoc* alone = GetDocPool().CreateDocument(MakeWorkPath("Alone.vok"), RUNTIME_CLASS(CVokDoc));
    EXPECT_EQ(alone->GetDocTemplate(), nullptr);
    // Empties the pool, so that the document made without a template does not live on into the
    // application started below.
    GetDocPool().DeleteAllDocuments();

    // The program's application always has the compose template.
    auto app = std::make_unique<CKadroApp>();
    app->SetShellRegistration(false);
    app->SetFrameFactory([] { return std::make_unique<StandInFrame>(); });
    ASSERT_EQ(app->InitInstance(QString()), CKadroApp::StartResult::Started);
    CMultiDocTemplate* compose = app->GetTemplate(TemplateCompose);
    ASSERT_NE(compose, nullptr);
    CKadroDoc* made = GetDocPool().CreateDocument(MakeWorkPath("New.vok"), RUNTIME_CLASS(CVokDoc));
    EXPECT_EQ(made->GetDocTemplate(), compose);
    EXPECT_TRUE(compose->GetDocuments().contains(made));
    GetDocPool().DeleteAllDocuments(); // a released document leaves the template
    EXPECT_TRUE(compose->GetDocuments().isEmpty());
    // The application has to end while the real services are still installed; only then are the
    // former ones put back.
    app.reset();
    SetWindowServices(previous);
}

} // namespace
