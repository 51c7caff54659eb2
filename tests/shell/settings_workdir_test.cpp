// Where the settings file lives, and the working-directory check of loading.
#include "shell/appsettings.h"

#include "platform/profile.h"
#include "shell/paths.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Creates the missing parent folders first, because QFile::open makes none. Truncate means that a
// second call replaces the text instead of appending to it.
void Touch(const QString& path, const QByteArray& text = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
}

// Gives each test its own root with a program folder inside, and points the process-wide program
// directory there. The target folder in the personal folder is shared by the tests, so it is
// cleared on both sides of each one.
class WorkingDirectoryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static because gtest builds a new fixture object for each test; a member would start at
        // 0 again and the tests would share one root.
        static int counter = 0;
        m_root = QDir(kxtest::TempDir()).filePath(QStringLiteral("workdir%1").arg(++counter));
        m_prog = m_root + "/opt/kadrix";
        QDir().mkpath(m_prog);
        SetProgramDirectory(m_prog);
        m_new = QDir(GetPersonalFolder()).filePath("Kadrix");
        QDir(m_new).removeRecursively();
        // A test may leave a plain file under this name, which removeRecursively does not delete,
        // so both removals are needed.
        QFile::remove(m_new);
        m_ini = m_root + "/kadro.ini";
    }
    void TearDown() override
    {
        QDir(m_new).removeRecursively();
        QFile::remove(m_new);
        // Profile name, program directory and working directory outlive the fixture, so they are
        // put back for whatever test runs next in the process.
        SetProfileName({});
        SetProgramDirectory(DefaultProgramDirectory());
        SetWorkingDirectory(QDir::tempPath());
    }
    // Loads a record from a settings file with these lines (none: no file at all).
    void Load(CAppSettings& settings, const QByteArray* text)
    {
        // Removing the old file first makes a null text mean "no settings file", which is a first
        // start. An empty text would still create a file.
        QFile::remove(m_ini);
        if (text)
            Touch(m_ini, *text);
        // The profile name has to be set before LoadSettings, which reads from the current
        // profile.
        SetProfileName(m_ini);
        settings.LoadSettings();
    }
    static QByteArray Ini(const QString& workdir, const QString& boxname)
    {
        return ("[WorkingDirectory]\nWorkingDirectory=" + workdir + "\n[Boxstuff]\nBoxname=" + boxname + "\n")
            .toUtf8();
    }

    QString m_root, m_prog, m_new, m_ini;
};

} // namespace

TEST_F(WorkingDirectoryCheck, DocumentsInTheProgramFolderMoveToTheUsersFolder)
{
    // This working directory lies below the program folder, which is what triggers the move.
    const QString old = m_prog + "/Documents";
    Touch(old + "/Decks/French.vok");
    Touch(old + "/Projects/My.bsy");
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    const QByteArray ini = Ini(old, old + "/Projects/My.bsy");
    Load(settings, &ini);

    ASSERT_EQ(messages.Ids(), QList<unsigned>({35441}));
    EXPECT_TRUE(messages.Messages()[0].text.contains(old));
    EXPECT_TRUE(messages.Messages()[0].text.contains(m_new));
    EXPECT_EQ(GetWorkingDirectory(), m_new);
    EXPECT_TRUE(QFileInfo::exists(m_new + "/Decks/French.vok"));
    EXPECT_TRUE(QFileInfo::exists(old + "/Decks/French.vok")); // nothing is deleted
    // Only the folder part of the box name is exchanged: old + "/Projects/My.bsy" becomes m_new +
    // "/Projects/My.bsy".
    EXPECT_EQ(settings.m_strBoxname, m_new + "/Projects/My.bsy");
}

TEST_F(WorkingDirectoryCheck, BoxnameOutsideTheOldFolderIsKept)
{
    // Here the working directory is the program folder itself, which counts as inside just like a
    // folder below it.
    const QString old = m_prog;
    Touch(old + "/Standard.key");
    const QString elsewhere = m_root + "/elsewhere/Other.bsy";
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    const QByteArray ini = Ini(old, elsewhere);
    Load(settings, &ini);
    EXPECT_EQ(messages.Ids(), QList<unsigned>({35441}));
    EXPECT_EQ(GetWorkingDirectory(), m_new);
    // The move still happens, but a path that does not start in the old folder has nothing to
    // exchange and stays as stored.
    EXPECT_EQ(settings.m_strBoxname, elsewhere);
}

TEST_F(WorkingDirectoryCheck, AFolderBesideTheProgramFolderIsNotInsideIt)
{
    // "/opt/kadrix-docs" begins with "/opt/kadrix" but is another folder.
    const QString beside = m_prog + "-docs";
    Touch(beside + "/a.vok");
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    const QByteArray ini = Ini(beside, beside + "/p.bsy");
    Load(settings, &ini);
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(GetWorkingDirectory(), beside);
    EXPECT_EQ(settings.m_strBoxname, beside + "/p.bsy");
    // The target folder is made only when a move or a first start needs it, so its absence shows
    // that neither took place.
    EXPECT_FALSE(QFileInfo::exists(m_new));

    EXPECT_TRUE(CAppSettings::IsPathInFolder(m_prog + "/x", m_prog));
    // A folder counts as inside itself, while an empty path is inside nothing.
    EXPECT_TRUE(CAppSettings::IsPathInFolder(m_prog, m_prog));
    EXPECT_FALSE(CAppSettings::IsPathInFolder(beside, m_prog));
    EXPECT_FALSE(CAppSettings::IsPathInFolder("", m_prog));
    EXPECT_FALSE(CAppSettings::IsPathInFolder(m_prog.toUpper() + "/x", m_prog)); // another folder here
    // Paths with a drive letter are compared without regard to case and with the backslash as
    // separator, unlike the slash paths above.
    EXPECT_TRUE(CAppSettings::IsPathInFolder("C:\\KADRIX\\Docs", "c:\\kadrix"));
}

TEST_F(WorkingDirectoryCheck, FirstStartCopiesOnlyTheSampleFilesAndOpensTheSampleProject)
{
    Touch(m_prog + "/Standard.key");
    Touch(m_prog + "/help/index.html");
    Touch(m_prog + "/Samples/Sample.bsy");
    Touch(m_prog + "/Samples/Decks/Sample.vok");
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    // With no file there is no stored working directory, so loading falls back to the folder in
    // the personal folder. The content of Samples lands directly in it, without a "Samples" level,
    // and other program files stay behind.
    Load(settings, nullptr);

    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(GetWorkingDirectory(), m_new);
    EXPECT_TRUE(QFileInfo::exists(m_new + "/Sample.bsy"));
    EXPECT_TRUE(QFileInfo::exists(m_new + "/Decks/Sample.vok"));
    EXPECT_FALSE(QFileInfo::exists(m_new + "/Standard.key"));
    EXPECT_FALSE(QFileInfo::exists(m_new + "/help"));
    EXPECT_EQ(settings.m_strBoxname, m_new + "/Sample.bsy");
}

TEST_F(WorkingDirectoryCheck, SampleProjectIsNamedOnlyWhenTheSettingsFileIsNew)
{
    Touch(m_prog + "/Samples/Sample.bsy");
    CAppSettings settings;
    // The file exists but names no working directory. The samples are therefore copied as on a
    // first start, yet the box name stays empty, because an existing settings file may belong to a
    // user who has no project open.
    const QByteArray ini = "[Vokview]\nCellheight=200\n";
    Load(settings, &ini);
    EXPECT_EQ(GetWorkingDirectory(), m_new);
    EXPECT_TRUE(QFileInfo::exists(m_new + "/Sample.bsy"));
    EXPECT_EQ(settings.m_strBoxname, "");
}

TEST_F(WorkingDirectoryCheck, NewFolderThatCannotBeMadeKeepsTheOldOne)
{
    const QString old = m_prog + "/Documents";
    Touch(old + "/p.bsy");
    Touch(m_new); // a file stands where the folder should be
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    const QByteArray ini = Ini(old, old + "/p.bsy");
    Load(settings, &ini);
    // The first message announces the move and the second reports its failure. After that the old
    // directory and box name must both stay, since a half-done change would point the project at a
    // folder that does not exist.
    EXPECT_EQ(messages.Ids(), QList<unsigned>({35441, 35442}));
    EXPECT_EQ(GetWorkingDirectory(), old);
    EXPECT_EQ(settings.m_strBoxname, old + "/p.bsy");
    EXPECT_TRUE(settings.IsLoaded());
}

TEST(SettingsFileLocation, CopiedOnceFromTheProgramFolder)
{
    // This test runs without the fixture, so it has to restore the program directory and profile
    // name itself at its end.
    const QString prog = QDir(kxtest::TempDir()).filePath("location/prog");
    QDir().mkpath(prog);
    Touch(prog + "/KADRO.INI", "[Vokview]\nCellheight=222\n");
    SetProgramDirectory(prog);
    const QString target = QDir(GetAppDataFolder()).filePath("Kadrix/kadro.ini");
    // A target left from an earlier run would prevent the copy that is checked next.
    QFile::remove(target);

    EXPECT_EQ(CAppSettings::InitSettingsFile(), target);
    EXPECT_EQ(GetProfileName(), target);
    EXPECT_EQ(GetProfileInt("Vokview", "Cellheight", 0), 222);
    // Writing 180 marks the copied file. Were it copied again after the next step, 333 would be
    // read instead.
    EXPECT_TRUE(WriteProfileInt("Vokview", "Cellheight", 180));

    // An existing file is never overwritten.
    Touch(prog + "/KADRO.INI", "[Vokview]\nCellheight=333\n");
    CAppSettings::InitSettingsFile();
    EXPECT_EQ(GetProfileInt("Vokview", "Cellheight", 0), 180);

    // Without a settings folder the file of the program folder is used.
    QFile::remove(target);
    QDir(QFileInfo(target).path()).removeRecursively();
    // A plain file now holds the folder's name, so the settings folder cannot be created and the
    // fallback is taken.
    Touch(QFileInfo(target).path());
    kxtest::MessageRecorder messages;
    EXPECT_EQ(CAppSettings::InitSettingsFile(), prog + "/KADRO.INI");
    EXPECT_EQ(messages.Ids(), QList<unsigned>({35440}));
    EXPECT_TRUE(messages.Messages()[0].text.endsWith("Path:" + QFileInfo(target).path()));
    // The blocking file has to go, or later calls in this process could not make the settings
    // folder either.
    QFile::remove(QFileInfo(target).path());
    SetProfileName({});
    SetProgramDirectory(DefaultProgramDirectory());
}
