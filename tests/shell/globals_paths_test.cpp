/*
 * Exercises the path helpers on literal strings and on real files in a temporary folder. Functions
 * that only work on text run through tables of inputs and expected results, with Windows and Unix
 * spellings side by side. Tests that depend on the disk, the current directory or the working
 * directory use WorkDirTest, because the latter two are shared by the whole process and must be
 * put back afterwards. The relocation tests build on the earlier ones: finding the common folder,
 * taking the rest of the path and stripping a common tail together explain the relocated path. The
 * folder copying tests compare the target tree and the recorded messages with what was set up in
 * the source.
 */
#include "shell/paths.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One table row: a and b are the arguments of the function under test. Where it takes a single
// argument, b stays empty and unused.
struct Case {
    const char* a;
    const char* b;
    const char* expected;
};

// Creates missing parent folders first, since opening a file for writing does not. An existing
// file is truncated. The assertion leaves only this helper, so a calling test carries on after a
// failure here.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// The marker text lets a comparison tell a file that cannot be opened from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps the process's current directory and the working directory as they were.
class WorkDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both old values are taken before the assertion, because TearDown runs even when SetUp
        // fails and needs them.
        m_oldCwd = QDir::currentPath();
        m_oldWork = GetWorkingDirectory();
        ASSERT_TRUE(m_tmp.isValid());
        // The clean form has no trailing slash, so root + "/x" can be compared as text with
        // returned paths.
        root = QDir::cleanPath(m_tmp.path());
    }
    void TearDown() override
    {
        // Leaves the temporary folder first, so that a relative old working directory would be
        // resolved from the original place.
        QDir::setCurrent(m_oldCwd);
        SetWorkingDirectory(m_oldWork);
        // SetWorkingDirectory moves the process's current directory as well, so this has to be
        // restored once more, last.
        QDir::setCurrent(m_oldCwd);
    }
    QString root;

private:
    // Removes its folder when the fixture is destroyed, which is after TearDown has moved out of
    // it.
    QTemporaryDir m_tmp;
    QString m_oldCwd;
    QString m_oldWork;
};

} // namespace

TEST(PathsTest, CommonFolderMatchesWholeFolders)
{
    // The result is a leading part of the first path in its own spelling. "D:\A\B" and "D:\A\BC"
    // share the text "D:\A\B", but B is not the whole component BC, so the answer goes back to
    // "D:\A\". Drive paths match without regard to case and treat both slashes alike; for
    // "/data/A" and "/data/a" case counts, which leaves "/data/".
    const Case cases[] = {
        {"D:\\A\\B", "D:\\A\\B\\E", "D:\\A\\B"},
        {"D:\\AB\\X", "D:\\AC\\Y", "D:\\"},
        {"D:\\X", "E:\\Y", ""},
        {"D:\\A\\B", "D:\\A\\BC", "D:\\A\\"},
        {"D:\\A\\BC\\X", "D:\\A\\B", "D:\\A\\"},
        {"D:\\A\\B\\X", "D:\\A\\BC", "D:\\A\\"},
        {"D:\\A\\B\\X", "D:\\A\\B", "D:\\A\\B\\"},
        {"D:\\OLD\\DECKS\\X.VOK", "d:\\old\\sounds\\a.wav", "D:\\OLD\\"},
        {"D:/OLD\\X.VOK", "D:\\OLD/S/A.WAV", "D:/OLD\\"},
        {"/home/u/a/x.vok", "/home/u/a/s/y.wav", "/home/u/a/"},
        {"/data/A/x.vok", "/data/a/y.wav", "/data/"},
        {"/home/u/x.vok", "D:\\OLD\\X.VOK", ""},
        {"", "/a", ""},
        {"/a", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCommonFolder(c.a, c.b), QString(c.expected)) << c.a << " | " << c.b;
}

TEST(PathsTest, PathBelowCommonFolder)
{
    // The second argument may be a whole path instead of a folder. When it equals the first, the
    // file name still remains, so "/o/decks/x.vok" gives "x.vok" and not an empty string.
    const Case cases[] = {
        {"D:\\OLD\\SOUNDS\\A.WAV", "D:\\OLD\\", "SOUNDS\\A.WAV"},
        {"D:\\OLD\\DECKS\\X.VOK", "D:\\OLD\\", "DECKS\\X.VOK"},
        {"/o/decks/x.vok", "/o/decks/x.vok", "x.vok"},
        {"x.vok", "y.vok", "x.vok"},
        {"", "D:\\OLD\\", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathBelowCommonFolder(c.a, c.b), QString(c.expected)) << c.a << " | " << c.b;
}

TEST(PathsTest, StripCommonTailKeepsWholeComponents)
{
    // Components are compared from the end and the unmatched front is kept. "/n/XDECKS/X.VOK"
    // loses only X.VOK, as XDECKS is not DECKS. A backslash in the tail marks it as Windows-made
    // and makes case irrelevant: "DECKS\X.VOK" matches "decks/x.vok", while "DECKS/X.VOK" does
    // not. If the last component differs, or nothing would be left, the path comes back unchanged.
    const Case cases[] = {
        {"E:\\NEW\\DECKS\\X.VOK", "DECKS\\X.VOK", "E:\\NEW\\"},
        {"/home/u/NEW/DECKS/X.VOK", "DECKS\\X.VOK", "/home/u/NEW/"},
        {"/home/u/new/decks/x.vok", "DECKS\\X.VOK", "/home/u/new/"},
        {"/home/u/new/decks/x.vok", "DECKS/X.VOK", "/home/u/new/decks/x.vok"},
        {"/n/XDECKS/X.VOK", "DECKS/X.VOK", "/n/XDECKS/"},
        {"/n/DECKS/X.VOK", "XDECKS/X.VOK", "/n/DECKS/"},
        {"/n/decks/y.vok", "decks/x.vok", "/n/decks/y.vok"},
        {"X.VOK", "X.VOK", "X.VOK"},
        {"", "X.VOK", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripCommonTail(c.a, c.b), QString(c.expected)) << c.a << " | " << c.b;
}

TEST(PathsTest, RelocateWithoutFilesFollowsTheMovedLocation)
{
    // current is where the referring file is now, saved is where it was when path was stored in
    // it.
    struct R {
        const char* current;
        const char* saved;
        const char* path;
        const char* expected;
    };
    // Second row, step by step: saved and path share "D:\OLD\", which leaves "DECKS\X.VOK" and
    // "SOUNDS\A.WAV". Taking the first off the end of current gives "E:\NEW\", and the second is
    // appended to it. When current uses forward slashes, the appended part is converted to them.
    const R cases[] = {
        // Same place: unchanged even though nothing exists.
        {"D:\\OLD\\DECKS\\X.VOK", "D:\\OLD\\DECKS\\X.VOK", "D:\\OLD\\SOUNDS\\A.WAV", "D:\\OLD\\SOUNDS\\A.WAV"},
        {"E:\\NEW\\DECKS\\X.VOK", "D:\\OLD\\DECKS\\X.VOK", "D:\\OLD\\SOUNDS\\A.WAV", "E:\\NEW\\SOUNDS\\A.WAV"},
        // Windows-made paths read on this system.
        {"/home/u/new/DECKS/X.VOK", "D:\\OLD\\DECKS\\X.VOK", "D:\\OLD\\SOUNDS\\A.WAV", "/home/u/new/SOUNDS/A.WAV"},
        {"/n/decks/x.vok", "/o/decks/x.vok", "/o/sounds/a.wav", "/n/sounds/a.wav"},
        // No common folder, or nothing below it: unchanged.
        {"/n/decks/x.vok", "D:\\OLD\\X.VOK", "E:\\S\\A.WAV", "E:\\S\\A.WAV"},
        {"/n/decks/x.vok", "/o/decks/x.vok", "/o/decks/", "/o/decks/"},
        {"/n/decks/x.vok", "/o/decks/x.vok", "", ""},
    };
    for (const R& c : cases)
        EXPECT_EQ(RelocatePath(c.current, c.saved, c.path), QString(c.expected)) << c.current << " | " << c.path;
}

TEST_F(WorkDirTest, RelocatePrefersTheFileThatCanBeOpened)
{
    const QString saved = root + "/old/decks/x.vok";
    const QString current = root + "/new/decks/x.vok";
    const QString oldSound = root + "/old/sounds/a.wav";
    const QString newSound = root + "/new/sounds/a.wav";

    // The three steps fix the order of preference: the new place if a file is there, else the old
    // place if a file is there, else the new place again.
    EXPECT_EQ(RelocatePath(current, saved, oldSound), newSound); // neither exists
    writeFile(oldSound);
    EXPECT_EQ(RelocatePath(current, saved, oldSound), oldSound);
    writeFile(newSound);
    EXPECT_EQ(RelocatePath(current, saved, oldSound), newSound);

    // The referring file was renamed too: the tail does not match, the old file is kept.
    EXPECT_EQ(RelocatePath(root + "/new/decks/y.vok", saved, oldSound), oldSound);
}

TEST_F(WorkDirTest, RelocateFindsWindowsMadeNamesInAnotherCase)
{
    writeFile(root + "/new/Sounds/a.wav");
    // The computed path ends in "SOUNDS/A.WAV", which differs in case from the file on disk. The
    // result must carry the spelling found on disk, or it could not be opened where case matters.
    EXPECT_EQ(RelocatePath(root + "/new/DECKS/X.VOK", "D:\\OLD\\DECKS\\X.VOK", "D:\\OLD\\SOUNDS\\A.WAV"),
              root + "/new/Sounds/a.wav");
}

TEST_F(WorkDirTest, SetWorkingDirectoryEntersTheFolderOrFallsBack)
{
    QDir().mkpath(root + "/Work");
    SetWorkingDirectory(root + "/Work/");
    EXPECT_EQ(GetWorkingDirectory(), root + "/Work");
    // The system reports the current directory with links resolved, so the expected side is made
    // canonical too. Otherwise a temporary folder behind a link would fail here.
    EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir(root + "/Work").canonicalPath());

    // Gives the relative name in the next call a known base.
    QDir::setCurrent(root);
    SetWorkingDirectory("Work");
    EXPECT_EQ(GetWorkingDirectory(), root + "/Work");

    // An empty name, a missing folder and a drive path that names no folder here all end at the
    // program directory; the previous working directory is not kept.
    for (const QString& bad : {QString(), root + "/missing", QStringLiteral("D:\\WORK\\")}) {
        SetWorkingDirectory(bad);
        EXPECT_EQ(GetWorkingDirectory(), GetProgramDirectory()) << bad.toStdString();
    }
    EXPECT_FALSE(GetProgramDirectory().endsWith('/'));
}

TEST(PathsTest, ProgramDirectoryComesFromTheDataFolder)
{
    EXPECT_EQ(DefaultProgramDirectory(), QDir::cleanPath(qEnvironmentVariable("KADRIX_DATA_DIR")));
    EXPECT_EQ(MakeProgramPath("KADRO.INI"), GetProgramDirectory() + "/KADRO.INI");
    // An empty name stays empty and does not turn into the program folder itself.
    EXPECT_EQ(MakeProgramPath(""), QString());
}

TEST_F(WorkDirTest, WorkPathsAreAlwaysBelowTheWorkingDirectory)
{
    SetWorkingDirectory(root);
    const Case cases[] = {
        {"", "", ""},
        {"A.VOK", "", "/A.VOK"},
        {"\\A.VOK", "", "/A.VOK"},
        {"/A.VOK", "", "/A.VOK"},
        {"DECKS\\Sample.vok", "", "/DECKS/Sample.vok"},
    };
    // A leading slash or backslash does not make the name absolute: all three spellings of A.VOK
    // land directly below root with one separator. An empty name gives an empty path, not root.
    for (const Case& c : cases)
        EXPECT_EQ(MakeWorkPath(c.a), *c.a ? root + c.expected : QString()) << c.a;
}

TEST_F(WorkDirTest, WorkRelativePathOnlyForPathsInside)
{
    SetWorkingDirectory(root);
    // Passed with true as second argument, a path in quotes is accepted and the quotes are gone
    // from the result.
    const QString quoted = '"' + root + "/Decks/a.vok\"";
    EXPECT_EQ(MakeWorkRelativePath(quoted, true), QString("/Decks/a.vok"));
    // The result keeps its leading slash, a form MakeWorkPath turns back into the full path.
    EXPECT_EQ(MakeWorkRelativePath(root + "/A.VOK", false), QString("/A.VOK"));
    EXPECT_EQ(MakeWorkRelativePath(root, false), QString());
    // Not inside: unchanged.
    for (const QString& outside : {root + "X/a.vok", QStringLiteral("/a"), root.toUpper() + "/a.vok",
                                   QStringLiteral("relative/a.vok")})
        EXPECT_EQ(MakeWorkRelativePath(outside, false), outside) << outside.toStdString();
}

TEST(PathsTest, ChangeExtensionLooksAtTheFileNameOnly)
{
    // Only a dot inside the file name starts an extension, and only the last one: "list.a.txt"
    // becomes "list.a.vok", while the dot in "MY.DIR" is left alone. A dot that begins the name
    // belongs to it, so ".txt" becomes ".txt.key".
    const Case cases[] = {
        {"D:\\IN\\LIST.TXT", ".VOK", "D:\\IN\\LIST.VOK"},
        {"D:\\IN\\LIST", ".VOK", "D:\\IN\\LIST.VOK"},
        {"D:\\MY.DIR\\LIST", ".VOK", "D:\\MY.DIR\\LIST.VOK"},
        {"/home/u/my.dir/list", ".vok", "/home/u/my.dir/list.vok"},
        {"/home/u/list.a.txt", ".vok", "/home/u/list.a.vok"},
        {"/home/u/.hidden", ".vok", "/home/u/.hidden.vok"},
        {"list.txt", ".key", "list.key"},
        {".txt", ".key", ".txt.key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeExtension(c.a, c.b), QString(c.expected)) << c.a;
}

TEST_F(WorkDirTest, FileTests)
{
    writeFile(root + "/Sample.bar");
    QDir().mkpath(root + "/Folder");
    EXPECT_TRUE(FileExists(root + "/Sample.bar"));
    // FileExists accepts folders; CanOpenFile below does not.
    EXPECT_TRUE(FileExists(root + "/Folder"));
    EXPECT_FALSE(FileExists(root + "/missing"));
    EXPECT_FALSE(FileExists(""));

    EXPECT_TRUE(CanOpenFile(root + "/Sample.bar"));
    EXPECT_FALSE(CanOpenFile(root + "/Folder"));
    EXPECT_FALSE(CanOpenFile(root + "/missing"));

    EXPECT_NE(GetVolumeSerial(root + "/Sample.bar"), 0u);
    // Zero stands for a path whose volume cannot be determined.
    EXPECT_EQ(GetVolumeSerial(root + "/missing"), 0u);

    EXPECT_EQ(FindPathIgnoringCase(root + "/SAMPLE.BAR"), root + "/Sample.bar");
    // Each component is corrected separately and ".." stays in place, so the result is not a
    // cleaned path.
    EXPECT_EQ(FindPathIgnoringCase(root + "/folder/../sample.bar"), root + "/Folder/../Sample.bar");
    // If a component has no match, the whole path comes back as it was given, without partial
    // corrections.
    EXPECT_EQ(FindPathIgnoringCase(root + "/Nope/SAMPLE.BAR"), root + "/Nope/SAMPLE.BAR");
    QDir::setCurrent(root);
    EXPECT_EQ(FindPathIgnoringCase("FOLDER"), QString("Folder"));
}

TEST_F(WorkDirTest, APathHoldingANulCharacterNamesNothing)
{
    // Read from a damaged file: the part before the NUL is a file or a folder
    // that must not stand in for the path.
    writeFile(root + "/Sample.bar");
    QDir().mkpath(root + "/Folder");
    // The NUL is added as a QChar because a string literal would be cut off at it when converted.
    const QString junk = QString(QChar(0)) + "junk";
    for (const QString& path : {root + "/Sample.bar" + junk, root + "/Folder" + junk, root + "/SAMPLE.BAR" + junk}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(CanOpenFile(path));
        EXPECT_EQ(GetVolumeSerial(path), 0u);
        EXPECT_EQ(FindPathIgnoringCase(path), path);
    }
    // Relocation never takes such a path for one that can be opened.
    writeFile(root + "/old/a.vok");
    // old/a.vok exists and would win if the path were cut at the NUL. Getting the new place shows
    // that neither candidate counted as openable.
    EXPECT_EQ(RelocatePath(root + "/new/p.bsy", root + "/old/p.bsy", root + "/old/a.vok" + junk),
              root + "/new/a.vok" + junk);
}

TEST_F(WorkDirTest, CopyFolderTreeCopiesWithoutOverwriting)
{
    const QString src = root + "/src";
    const QString dst = root + "/dst";
    writeFile(src + "/top.txt", "new");
    writeFile(src + "/decks/a.vok", "deck");
    writeFile(src + "/kept/b.txt", "source b");
    QDir().mkpath(src + "/empty");
    // This file and the folder kept exist in the target beforehand, to show what the copy does
    // with names already taken.
    writeFile(dst + "/top.txt", "old");
    writeFile(dst + "/kept/other.txt", "other");

    kxtest::MessageRecorder messages;
    EXPECT_TRUE(CopyFolderTree(src, dst));
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(readFile(dst + "/top.txt"), QByteArray("old"));
    EXPECT_EQ(readFile(dst + "/decks/a.vok"), QByteArray("deck"));
    EXPECT_TRUE(QFileInfo(dst + "/empty").isDir());
    // A folder that already exists in the target is skipped with its contents.
    EXPECT_FALSE(QFileInfo::exists(dst + "/kept/b.txt"));
    EXPECT_TRUE(QFileInfo::exists(src + "/top.txt"));
}

TEST_F(WorkDirTest, CopyFolderTreeReportsFailuresAndGoesOn)
{
    const QString src = root + "/src";
    const QString dst = root + "/dst";
    writeFile(src + "/a.txt", "a");
    writeFile(src + "/z.txt", "z");
    // A link to nothing is listed in the source but cannot be read, which makes exactly one copy
    // fail.
    QFile::link(root + "/nowhere", src + "/broken.txt");
    QDir().mkpath(dst);

    kxtest::MessageRecorder messages;
    CopyFolderTree(src, dst);
    ASSERT_EQ(messages.Ids(), QList<unsigned>{35443});
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(
        "Error while moving documents from " + src + "/broken.txt to " + dst + "/broken.txt: "));
    // The two names sort on either side of broken.txt, so in a listing by name one of them comes
    // after the failure.
    EXPECT_EQ(readFile(dst + "/a.txt"), QByteArray("a"));
    EXPECT_EQ(readFile(dst + "/z.txt"), QByteArray("z"));

    // Drops the first message so that the next check counts only what the missing source causes.
    messages.Clear();
    CopyFolderTree(root + "/missing", dst);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QString("Invalid handle from findfirstfile.Please check."));
}

TEST_F(WorkDirTest, CopyFolderTreeDoesNotFollowFolderLinks)
{
    const QString src = root + "/src";
    const QString dst = root + "/dst";
    writeFile(src + "/a.txt", "a");
    writeFile(root + "/elsewhere/b.txt", "b");
    QDir().mkpath(src + "/decks");
    ASSERT_TRUE(QFile::link(root + "/elsewhere", src + "/linked"));
    // Following this link would copy the source into itself again and again.
    ASSERT_TRUE(QFile::link(src, src + "/decks/up")); // leads back up the tree
    QDir().mkpath(dst);

    kxtest::MessageRecorder messages;
    EXPECT_TRUE(CopyFolderTree(src, dst));
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(readFile(dst + "/a.txt"), QByteArray("a"));
    EXPECT_TRUE(QFileInfo(dst + "/decks").isDir());
    EXPECT_FALSE(QFileInfo(dst + "/linked").exists());
    // exists() looks through a link and is also false for a broken one, so this check rules out
    // that the link itself was copied.
    EXPECT_FALSE(QFileInfo(dst + "/linked").isSymLink());
    EXPECT_FALSE(QFileInfo(dst + "/decks/up").exists());
}

TEST_F(WorkDirTest, CopyFolderTreeRefusesATargetInsideItsSource)
{
    const QString src = root + "/src";
    writeFile(src + "/a.txt");
    QDir().mkpath(src + "/inner");
    // A second name for the source: comparing the paths as text would not notice that the target
    // lies inside it.
    QFile::link(src, root + "/alias");

    kxtest::MessageRecorder messages;
    EXPECT_FALSE(CopyFolderTree(src, src));
    EXPECT_FALSE(CopyFolderTree(src, src + "/inner"));
    EXPECT_FALSE(CopyFolderTree(root + "/alias", src + "/inner"));
    // The target does not exist yet, so the check cannot rely on resolving the target itself.
    EXPECT_FALSE(CopyFolderTree(src, src + "/inner/new"));
    // The refusal comes before anything is copied, and it is reported by the return value alone.
    EXPECT_FALSE(QFileInfo::exists(src + "/inner/a.txt"));
    EXPECT_TRUE(messages.Messages().isEmpty());

    // A sibling whose name merely begins like the source is not inside it.
    QDir().mkpath(root + "/src2");
    EXPECT_TRUE(CopyFolderTree(src, root + "/src2"));
    EXPECT_TRUE(QFileInfo::exists(root + "/src2/a.txt"));
}
