#include "platform/profile.h"
#include "shell/ui/currentproject.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/shell/ui/app_support.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using apptest::Environment;
using apptest::StandInFrame;

// An application object with the stand-in frame and a clock the test sets.
struct App {
    // The callbacks capture this and read the members when they are called. So frameSucceeds must
    // be set before InitInstance, while ticks can be changed at any time to move the clock without
    // waiting.
    App()
    {
        app.SetFrameFactory([this] {
            auto f = std::make_unique<StandInFrame>();
            frame = f.get();
            f->createSucceeds = frameSucceeds;
            return f;
        });
        app.SetTickSource([this] { return ticks; });
        app.SetShellRegistration(false);
    }
    CKadroApp app;
    // Null until InitInstance has called the factory. The application owns the frame.
    StandInFrame* frame = nullptr;
    bool frameSucceeds = true;
    qint64 ticks = 0;
};

// Finds the first line that begins with the key, whatever section it is in: "TipNo" gives 5 for a
// line "TipNo=5". A missing key or a value that does not start with a number gives -1.
int IniValue(const QByteArray& ini, const QString& key)
{
    const QRegularExpression re(QStringLiteral("^%1=(-?\\d+)").arg(key), QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(ini));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The sample project of the program folder: a deck of three cards in the pool
// of a project with three boxes.
void MakeSample(const Environment& env)
{
    const QString samples = QDir(env.program()).filePath("Samples");
    QDir().mkpath(samples);
    apptest::MakeDeckFile(samples + "/German.vok", {"Haus", "Baum", "Hund"});
    // The number counts the boxes besides the pool, so the project opened later reports 3 + 1 = 4,
    // with the pool as box 0.
    apptest::MakeProjectFiles(samples + "/Sample.bsy", 3, samples + "/German.vok");
}

TEST(AppStart, FirstStartCopiesAndOpensTheSampleWithoutTip)
{
    Environment env;
    MakeSample(env);
    kxtest::MessageRecorder messages;
    {
        // The inner block ends the application's life before the settings file is read below.
        App a;
        ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
        EXPECT_TRUE(QFileInfo::exists(env.workDir() + "/Sample.bsy"));
        CBox* project = GetCurrentProject();
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(GetAppSettings().m_pCurrentProject, project);
        // The path lies in the work folder, so the copy was opened and not the sample in the
        // program folder.
        EXPECT_EQ(project->GetPath(), env.workDir() + "/Sample.bsy");
        ASSERT_EQ(project->GetBoxCount(), 4);
        // the boxes moved along with the copied project
        EXPECT_EQ(project->GetBox(0)->GetPathName(), env.workDir() + "/Sample.bar");
        EXPECT_EQ(project->GetBox(0)->GetCardList()->GetCount(), 3);
        EXPECT_EQ(GetAppSettings().m_MRUBoxes.value(0), env.workDir() + "/Sample.bsy");
        EXPECT_EQ(a.frame->splashShown, 1);
        EXPECT_GE(a.frame->barRefreshes, 1);
        EXPECT_EQ(a.frame->titleUpdates, 1);
        EXPECT_EQ(QDir::currentPath(), env.workDir());

        // the splash stays 3500 ms even when the program is idle at once
        a.ticks = 3500;
        EXPECT_TRUE(a.app.OnIdle());
        EXPECT_EQ(a.frame->splashClosed, 0);
        a.ticks = 3501;
        EXPECT_FALSE(a.app.OnIdle());
        EXPECT_EQ(a.frame->splashClosed, 1);
        EXPECT_TRUE(a.frame->tipsAsked.isEmpty());
        EXPECT_EQ(a.app.ExitInstance(), 0);
    }
    // There was no settings file at the start, so the counter goes from nothing to 1.
    EXPECT_EQ(IniValue(env.ReadSettings(), "StartCounter"), 1);
    EXPECT_TRUE(messages.Ids().isEmpty()) << messages.Ids().size();
}

// The sample that ships with the program opens at a first start.
TEST(AppStart, ShippedSampleOpensAtFirstStart)
{
    Environment env;
    const QString shipped = QStringLiteral(KADRIX_SOURCE_RES "/Samples");
    QDir().mkpath(env.program() + "/Samples");
    // Copies the shipped files into the test's program folder, so the start works on them as an
    // installed sample.
    for (const QString& name : QDir(shipped).entryList(QDir::Files))
        QFile::copy(shipped + "/" + name, env.program() + "/Samples/" + name);
    kxtest::MessageRecorder messages;
    App a;
    ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
    CBox* project = GetCurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetPath(), env.workDir() + "/Sample.bsy");
    ASSERT_EQ(project->GetBoxCount(), 6);
    // Box 0 holds the cards of both decks, 2 x 40 = 80.
    EXPECT_EQ(project->GetBox(0)->GetCardList()->GetCount(), 80);
    const QList<CVokDoc*> decks = GetDocPool().Decks();
    ASSERT_EQ(decks.size(), 2);
    int comments = 0, alternatives = 0, pictures = 0;
    for (CVokDoc* deck : decks) {
        // The decks must have been opened from the copies. A path left pointing at the program
        // folder would change the sample itself.
        EXPECT_TRUE(deck->GetPathName().startsWith(env.workDir())) << deck->GetPathName().toStdString();
        EXPECT_EQ(deck->GetCardList()->GetCount(), 40);
        for (int i = 0; i < deck->GetCardList()->GetCount(); ++i) {
            VWord* card = deck->GetCard(i);
            for (int side = 0; side < 2; ++side) {
                // contains gives a bool that is added as 0 or 1, so each total counts card sides
                // and not single occurrences.
                comments += card->GetText(side).contains("/*");
                alternatives += card->GetText(side).contains("/&/");
                pictures += card->GetRtf(side).Data().contains("\\pict");
            }
        }
    }
    EXPECT_GE(comments, 5);
    EXPECT_GE(alternatives, 5);
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(messages.Ids().isEmpty());
}

TEST(AppStart, NinthStartShowsTheTipAndAdvancesIt)
{
    Environment env;
    // The second round has the tip window unavailable. The settings are written anew each time, so
    // both rounds begin at tip 5 and counter 8.
    for (bool windowFree : {true, false}) {
        env.WriteSettings("[Help]\nShowTipOfDay=1\nTipNo=5\n[StartCounter]\nStartCounter=8\n");
        {
            App a;
            ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
            a.frame->tipWindowFree = windowFree;
            // 4000 is past the 3500 limit of the splash, so a single OnIdle reaches the tip.
            a.ticks = 4000;
            a.app.OnIdle();
            EXPECT_EQ(a.frame->tipsAsked, QList<unsigned>{35466});
            // The tip is asked for in both rounds, but the number moves from 5 to 6 only if the
            // window could show it. Otherwise 5 is kept for another start.
            EXPECT_EQ(a.app.Settings().m_nTipNo, windowFree ? 6 : 5);
            a.app.OnIdle();
            EXPECT_EQ(a.frame->tipsAsked.size(), 1) << "one tip per start";
            a.app.ExitInstance();
        }
        const QByteArray ini = env.ReadSettings();
        EXPECT_EQ(IniValue(ini, "TipNo"), windowFree ? 6 : 5);
        EXPECT_EQ(IniValue(ini, "StartCounter"), 9);
    }
}

TEST(AppStart, TipsOffShowNoTip)
{
    Environment env;
    env.WriteSettings("[Help]\nShowTipOfDay=0\n[StartCounter]\nStartCounter=20\n");
    App a;
    ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
    a.ticks = 4000;
    a.app.OnIdle();
    // The closed splash proves that OnIdle got past the waiting time, so the empty tip list is due
    // to the setting.
    EXPECT_EQ(a.frame->splashClosed, 1);
    EXPECT_TRUE(a.frame->tipsAsked.isEmpty());
}

TEST(AppStart, ReopensBoxnameThenOpensTheCommandLine)
{
    Environment env;
    QDir().mkpath(env.path("p"));
    apptest::MakeDeckFile(env.path("p/French.vok"), {"maison"});
    apptest::MakeProjectFiles(env.path("p/Lang.bsy"), 2);
    env.WriteSettings(("[Boxstuff]\nBoxname=" + env.path("p/Lang.bsy") + "\n").toUtf8());
    kxtest::FakeWindowServices services;
    QList<CKadroDoc*> shown;
    // The check inside the callback pins the order: the project named by Boxname must already be
    // open when the command line's deck is shown.
    services.showList = [&](CKadroDoc* doc) {
        EXPECT_NE(GetCurrentProject(), nullptr) << "the project comes first";
        shown << doc;
    };
    App a;
    // The path is passed in quotes, as on a command line, and must be opened without them.
    ASSERT_EQ(a.app.InitInstance("\"" + env.path("p/French.vok") + "\""), CKadroApp::StartResult::Started);
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_EQ(GetCurrentProject()->GetPath(), env.path("p/Lang.bsy"));
    EXPECT_EQ(GetCurrentProject()->GetBoxCount(), 3);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->GetPathName(), env.path("p/French.vok"));
}

TEST(AppStart, MissingBoxnameStartsWithoutProject)
{
    Environment env;
    env.WriteSettings(("[Boxstuff]\nBoxname=" + env.path("gone/Lang.bsy") + "\n").toUtf8());
    kxtest::MessageRecorder messages;
    App a;
    ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
    EXPECT_EQ(GetCurrentProject(), nullptr);
    // A remembered project that has gone is passed over without this message, and the start still
    // succeeds.
    EXPECT_FALSE(messages.Saw(35285));
}

TEST(AppStart, DamagedSettingsGiveDefaults)
{
    Environment env;
    // The length is given with the bytes, and the zero byte is appended as a single character,
    // because a C string would end at it. The section header lacks its bracket and the counter is
    // too large for an int.
    QByteArray garbage("\xff\xfe", 2);
    garbage.append('\0').append("\x01[Help\nTipNo=abc\n[StartCounter]\nStartCounter=99999999999999999999\n");
    garbage.append(QByteArray(300, '\0'));
    env.WriteSettings(garbage);
    {
        App a;
        ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
        EXPECT_EQ(a.app.Settings().m_nTipNo, 0);
        EXPECT_EQ(a.app.Settings().m_bShowTipOfDay, 1);
        a.app.ExitInstance();
    }

    // A settings file that cannot be read at all is never written over.
    QFile::remove(env.settingsFile());
    // Puts a folder where the settings file should be. It exists but cannot be read as a file,
    // which is a different case from a missing one.
    QDir().mkpath(env.settingsFile());
    kxtest::MessageRecorder messages;
    {
        App a;
        ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
        EXPECT_TRUE(messages.Saw(35444));
        a.app.ExitInstance();
    }
    EXPECT_TRUE(QFileInfo(env.settingsFile()).isDir());
}

TEST(AppStart, FailedStartWritesNothing)
{
    Environment env;
    env.WriteSettings("[StartCounter]\nStartCounter=3\n");
    const QByteArray before = env.ReadSettings();
    kxtest::MessageRecorder messages;
    {
        App a;
        // Must be set before InitInstance, since the factory reads it while the frame is being
        // made.
        a.frameSucceeds = false;
        EXPECT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Failed);
        EXPECT_TRUE(messages.Saw(35284));
        EXPECT_FALSE(a.app.HasStarted());
        // Ending after a failed start must not save. The file is compared byte for byte, so even a
        // counter raised from 3 to 4 would show.
        a.app.ExitInstance(1);
    }
    EXPECT_EQ(env.ReadSettings(), before);
}

// Starts the program itself as a second instance with a path.
TEST(AppStart, SecondInstanceHandsItsPathOverAndEnds)
{
    Environment env;
    apptest::MakeDeckFile(env.path("Words.vok"), {"eins", "zwei"});
    kxtest::FakeWindowServices services;
    QStringList opened;
    services.showList = [&](CKadroDoc* doc) { opened << doc->GetPathName(); };
    App a;
    ASSERT_EQ(a.app.InitInstance(QString()), CKadroApp::StartResult::Started);
    // ExitInstance writes the settings, but the object lives on and can still receive the second
    // instance's path.
    a.app.ExitInstance(); // the settings exist now; the second start must leave them
    const QByteArray settings = env.ReadSettings();

    QProcess second;
    second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // A loop is used and not a blocking wait on the process, because this process has to handle
    // events to take the path while the other one runs.
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    // Gives up after 20 seconds, so a second instance that hangs fails the state check below and
    // does not block the test run.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    second.setWorkingDirectory(env.path(""));
    // The two processes may have different current folders, so the name must be resolved against
    // the second one's folder before it reaches the first. The full path in opened shows this.
    second.start(QStringLiteral(KADRIX_PROGRAM), {"Words.vok"}); // relative to where it starts
    loop.exec();
    ASSERT_EQ(second.state(), QProcess::NotRunning) << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(opened, QStringList{env.path("Words.vok")});
    EXPECT_EQ(env.ReadSettings(), settings);
}

} // namespace
