/*
 * Checks how CDiskFile refuses paths it must not open and how an installed access checker can veto
 * an opening. Both tests write a real file with QFile first, try to open it through the class
 * under test, then read its bytes back to prove a refused opening left them alone. The checker is
 * shared state outside any one file object, so it is put in place by a scoped helper that restores
 * the former one.
 */
#include "platform/file.h"
#include "platform/pathcase.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also proves
// that it exists.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DiskFile, APathHoldingANulCharacterOpensNothing)
{
    const QDir dir(kxtest::TempDir());
    const QString file = dir.filePath("present.vok");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Built from a QChar because a plain literal would end at its NUL.
    const QString junk = QString(QChar(0)) + "junk";
    const unsigned modes[] = {CFile::modeRead, CFile::modeReadWrite, CFile::modeCreate | CFile::modeWrite,
                              CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite};
    // Cut at the NUL, the first path would name an existing file and the second an existing
    // folder.
    for (const QString& path : {file + junk, dir.path() + junk}) {
        for (unsigned mode : modes) {
            SCOPED_TRACE(testing::Message() << path.toStdString() << " mode " << mode);
            CDiskFile disk;
            CFileException error;
            EXPECT_FALSE(disk.Open(path, mode, &error));
            EXPECT_FALSE(disk.IsOpen());
            EXPECT_EQ(error.m_cause, CFileException::badPath); // counts as missing
            EXPECT_EQ(error.m_strFileName, path);
        }
        EXPECT_EQ(FindPathIgnoringCase(path.toUpper()), path.toUpper());
    }
    EXPECT_EQ(ReadAll(file), QByteArray("keep")); // nothing wrote over the file before the NUL
    EXPECT_THROW(CDiskFile(file + junk, CFile::modeRead), CFileException);
}

// Refuses what the rule refuses while it lives.
class Refusing : public CFileAccessChecker {
public:
    explicit Refusing(int err) : m_err(err) { m_previous = SetFileAccessChecker(this); }
    // Puts the earlier checker back, so scopes must end in reverse order of their start.
    ~Refusing() override { SetFileAccessChecker(m_previous); }
    int CheckOpen(const QString& path, unsigned flags) override
    {
        // Recorded before the verdict, so allowed openings count too.
        asked.append({path, flags});
        return (flags & (CFile::modeWrite | CFile::modeReadWrite)) ? m_err : 0;
    }
    QList<QPair<QString, unsigned>> asked;

private:
    int m_err;
    CFileAccessChecker* m_previous = nullptr;
};

TEST(DiskFile, AnAccessCheckerRefusesOpeningsAsTheSystemWould)
{
    const QString file = QDir(kxtest::TempDir()).filePath("checked.vok");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        Refusing refusing(EACCES);
        CDiskFile reading;
        EXPECT_TRUE(reading.Open(file, CFile::modeRead));
        for (unsigned mode : {unsigned(CFile::modeReadWrite), CFile::modeCreate | CFile::modeWrite}) {
            CDiskFile writing;
            CFileException error;
            EXPECT_FALSE(writing.Open(file, mode, &error));
            EXPECT_EQ(error.m_cause, CFileException::accessDenied);
            EXPECT_EQ(error.m_lOsError, EACCES);
        }
        // One reading and two refused writings make three; index 2 is the create-and-write one.
        ASSERT_EQ(refusing.asked.size(), 3);
        EXPECT_EQ(refusing.asked[2], qMakePair(file, unsigned(CFile::modeCreate | CFile::modeWrite)));
    }
    EXPECT_EQ(ReadAll(file), QByteArray("old"));
    // Removed with its scope: the file opens for writing again.
    CDiskFile writing;
    EXPECT_TRUE(writing.Open(file, CFile::modeReadWrite));
}

} // namespace
