/*
 * Checks the settings file at two levels. The IniFile tests parse text in memory and compare
 * lookups and the text written back, while the Profile tests work through free functions on one
 * named file on disk. That name and the contents read for it are shared state: SetProfileName must
 * come before the reads and writes, and naming a file again reads it afresh. A write saves at once
 * unless a CProfileBatch is alive. Helpers in scope make reading or writing fail for one path, to
 * show what is then kept in memory and on disk.
 */
#include "platform/profile.h"

#include "tests/common/file_faults.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Replaces a file of the same name. Tests also call it while that file is the current profile, to
// act as another program changing it.
QString WriteFile(const QString& name, const QByteArray& text)
{
    const QString path = QDir(kxtest::TempDir()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

// Gives the raw bytes without text translation, so comparisons also cover line ends and encoding.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Uses no path, so nothing here reaches the disk.
CIniFile Parse(const QByteArray& text)
{
    CIniFile ini;
    ini.FromText(text);
    return ini;
}

} // namespace

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseTrimmedAndUnquoted)
{
    const CIniFile ini = Parse("; a comment\r\n"
                               "[Question Behaviour]\r\n"
                               "  Auto Up =  0  \r\n"
                               "Ignore1=\" .,;()!?\"\r\n"
                               "Single='x'\r\n"
                               "Lone=\"\r\n"
                               "Mixed=\"abc'\r\n"
                               "Empty=\r\n"
                               "[other]\r\n"
                               "auto up=7\r\n");
    EXPECT_EQ(ini.GetInt("question behaviour", "AUTO UP", 5), 0);
    EXPECT_EQ(ini.GetInt("Other", "Auto up", 5), 7);
    // Only one matching pair of quotes comes off, and the blank inside it stays. A lone quote, or
    // a double one closed by a single one, is part of the value.
    EXPECT_EQ(ini.GetString("Question Behaviour", "Ignore1"), " .,;()!?");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Single"), "x");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Lone"), "\"");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Mixed"), "\"abc'");
    EXPECT_TRUE(ini.HasKey("Question Behaviour", "Empty"));
    // A key present without a value gives the empty text; the default is only for a missing key.
    EXPECT_EQ(ini.GetString("Question Behaviour", "Empty", "def"), "");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Missing", "def"), "def");
    EXPECT_EQ(ini.GetInt("Nowhere", "Auto up", -1), -1);
    // A comment is no key.
    EXPECT_FALSE(ini.HasKey("", "; a comment"));
}

TEST(IniFile, IntegersAreSignAndLeadingDigits)
{
    // Reading stops at the first character that is no digit, so "0x1F" gives 0 and "7 8" gives 7.
    // Numbers beyond the int range stop at its ends instead of wrapping.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12}, {"-3", -3}, {"+4", 4}, {"  42abc", 42}, {"abc", 0}, {"", 0}, {"-", 0},
        {"7 8", 7}, {"0x1F", 0}, {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIniFile::ParseInt(c.text), c.value) << c.text;
}

TEST(IniFile, ByteRecordsUseTwoLettersPerByteLowNibbleFirst)
{
    // Letters A to P stand for 0 to 15. 0x3C has the low half 12, M, and the high half 3, D.
    EXPECT_EQ(CIniFile::EncodeBinary(QByteArray("\x3C", 1)), "MD");
    // 720 is 0x2D0, stored as the bytes D0 02 00 00: D0 gives AN, 02 gives CA, and the zeros give
    // AAAA.
    EXPECT_EQ(CIniFile::EncodeBinary(kxtest::Bytes().i32(720)), "ANCAAAAA");
    EXPECT_EQ(CIniFile::EncodeBinary(kxtest::Bytes().i32(283)), "LBBAAAAA");
    // All 256 byte values, so both halves of a byte take every letter.
    const QByteArray all = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }();
    EXPECT_EQ(CIniFile::DecodeBinary(CIniFile::EncodeBinary(all)), all);

    // Odd length, letters outside A to P, lower case: not a record.
    for (const char* bad : {"MDA", "MQ", "md", "M D", "AZ"})
        EXPECT_FALSE(CIniFile::DecodeBinary(bad).has_value()) << bad;
    // Empty text is a valid record of no bytes, unlike the refused texts above, which give no
    // value.
    EXPECT_EQ(CIniFile::DecodeBinary(""), QByteArray());

    const CIniFile ini = Parse("[S]\nRec=ANCAAAAA\nBad=ANCAAAAZ\n");
    EXPECT_EQ(ini.GetBinary("S", "Rec"), kxtest::Bytes().i32(720).data());
    EXPECT_EQ(ini.GetBinary("S", "Rec", 4), kxtest::Bytes().i32(720).data());
    // With a size given, a record of any other length is refused, so a caller never gets four
    // bytes where it expects sixteen.
    EXPECT_FALSE(ini.GetBinary("S", "Rec", 16).has_value());
    EXPECT_FALSE(ini.GetBinary("S", "Bad").has_value());
    EXPECT_FALSE(ini.GetBinary("S", "Missing").has_value());
}

TEST(IniFile, WritesInPlaceAppendNewKeysToTheirSectionAndKeepUnknownLines)
{
    CIniFile ini = Parse("; kept comment\n"
                         "[Boxstuff]\n"
                         "AUTO ADD=1\n"
                         "Boxbar=1\n"
                         "garbage line without equals\n"
                         "\n"
                         "[Foreign]\n"
                         "Key=Value\n");
    // Matched without regard to case; the line keeps its own spelling, AUTO ADD, and only its
    // value changes.
    ini.SetInt("boxstuff", "Auto Add", 0);
    // A new key goes straight behind the section's last key, here Boxbar, and so ahead of the
    // garbage line and the blank one.
    ini.SetString("Boxstuff", "Boxname", "/home/u/Kadrix/Sample.bsy");
    // Quotes are added because reading trims the blanks at the ends of a bare value.
    ini.SetString("New Section", "Padded", " two blanks ");
    // Reading takes one pair of quotes off, so a value that has its own pair gets a second one.
    ini.SetString("New Section", "Quoted", "\"q\"");
    // A line break becomes a blank; kept as it is, it would end the value and make "b" a line of
    // its own.
    ini.SetString("New Section", "Lines", "a\nb");
    EXPECT_EQ(ini.ToText(), "; kept comment\n"
                            "[Boxstuff]\n"
                            "AUTO ADD=0\n"
                            "Boxbar=1\n"
                            "Boxname=/home/u/Kadrix/Sample.bsy\n"
                            "garbage line without equals\n"
                            "\n"
                            "[Foreign]\n"
                            "Key=Value\n"
                            "\n"
                            "[New Section]\n"
                            "Padded=\" two blanks \"\n"
                            "Quoted=\"\"q\"\"\n"
                            "Lines=a b\n");
    const CIniFile back = Parse(ini.ToText());
    EXPECT_EQ(back.GetString("New Section", "Padded"), " two blanks ");
    EXPECT_EQ(back.GetString("New Section", "Quoted"), "\"q\"");
    EXPECT_EQ(back.Keys("Boxstuff"), QStringList({"AUTO ADD", "Boxbar", "Boxname"}));
    EXPECT_EQ(back.Sections(), QStringList({"Boxstuff", "Foreign", "New Section"}));
}

TEST(IniFile, ReadsUtf8AndFallsBackToWindows1252)
{
    EXPECT_EQ(Parse("\xEF\xBB\xBF[S]\nK=Gr\xC3\xBC\xC3\x9F\x65\n").GetString("S", "K"), QString::fromUtf8("Grüße"));
    // FC and DF are not valid UTF-8 here, so the text is taken as Windows-1252.
    CIniFile old = Parse("[S]\nK=Gr\xFC\xDF\x65\n");
    EXPECT_EQ(old.GetString("S", "K"), QString::fromUtf8("Grüße"));
    old.SetString("S", "Other", QString::fromUtf8("ä"));
    // Saving is in UTF-8 whatever was read, so the old value changes its bytes but not its text.
    // The e is written as \x65 because a plain e would be taken into the hex escape before it.
    EXPECT_EQ(old.ToText(), "[S]\nK=Gr\xC3\xBC\xC3\x9F\x65\nOther=\xC3\xA4\n");
}

TEST(IniFile, DamagedTextNeverCrashes)
{
    // The texts with NUL bytes carry their length, since they would otherwise end at the first
    // NUL.
    for (const QByteArray& text : {QByteArray("[unclosed\nK=1\n"), QByteArray("[]\n=\n==\n[S]\n=x\n"),
                                   QByteArray("\0\0\0[S]\0K=\0", 10), QByteArray("\xFF\xFE\x00[", 4)}) {
        CIniFile ini = Parse(text);
        ini.SetInt("S", "K", 2);
        // Beyond not crashing, a value set after the damage must survive being written and parsed
        // again.
        EXPECT_EQ(Parse(ini.ToText()).GetInt("S", "K", 0), 2);
    }
    // A header without its closing bracket takes the rest of its line as the name.
    EXPECT_EQ(Parse("[unclosed\nK=1\n").GetInt("unclosed", "K", 0), 1);
}

TEST(Profile, ReadsAndWritesTheNamedFile)
{
    const QString path = WriteFile("profile.ini", "[Foreign]\nKeep=me\n");
    SetProfileName(path);
    EXPECT_EQ(GetProfileName(), path);
    // The key is not in the file yet, so this is the default.
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 1), 1);
    EXPECT_TRUE(WriteProfileInt("Options: Checker", "IgnoreCase", 0));
    EXPECT_TRUE(WriteProfileString("Options: Checker", "Ignore1", " .,;()!?"));
    EXPECT_TRUE(WriteProfileBinary("Vokview", "PageMargin", kxtest::Bytes().i32(720)));
    // Each write has already reached the file. New sections go to the end with a blank line before
    // them, and the foreign section is untouched.
    EXPECT_EQ(ReadFile(path), "[Foreign]\nKeep=me\n\n[Options: Checker]\nIgnoreCase=0\nIgnore1=\" .,;()!?\"\n\n"
                              "[Vokview]\nPageMargin=ANCAAAAA\n");
    EXPECT_EQ(GetProfileInt("options: checker", "ignorecase", 1), 0);
    EXPECT_EQ(GetProfileString("Options: Checker", "Ignore1"), " .,;()!?");
    EXPECT_EQ(GetProfileBinary("Vokview", "PageMargin", 4), kxtest::Bytes().i32(720).data());

    // A change made to the file by someone else is seen.
    WriteFile("profile.ini", "[Options: Checker]\nIgnoreCase=5\n");
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 1), 5);
    // The changed file replaces the contents held before; the two are not merged.
    EXPECT_FALSE(HasProfileKey("Foreign", "Keep"));
}

// Writes inside the scope change only the contents in memory; the end of the scope saves them
// together, with no call to Commit.
TEST(Profile, BatchSavesOnceAtItsEnd)
{
    const QString path = WriteFile("batch.ini", "[A]\nX=1\n");
    SetProfileName(path);
    {
        CProfileBatch batch;
        WriteProfileInt("A", "X", 2);
        WriteProfileInt("A", "Y", 3);
        EXPECT_EQ(ReadFile(path), "[A]\nX=1\n");
        EXPECT_EQ(GetProfileInt("A", "Y", 0), 3); // the pending value is read back
    }
    EXPECT_EQ(ReadFile(path), "[A]\nX=2\nY=3\n");
}

TEST(Profile, FailedWriteLeavesTheFileAndReportsFalse)
{
    // A folder that does not exist cannot take the file.
    SetProfileName(QDir(kxtest::TempDir()).filePath("no/such/folder/kadro.ini"));
    EXPECT_EQ(GetProfileInt("A", "X", 9), 9);
    EXPECT_FALSE(WriteProfileInt("A", "X", 1));
    // The value that could not be saved is not kept either, so the default comes back.
    EXPECT_EQ(GetProfileInt("A", "X", 9), 9);
    {
        CProfileBatch batch;
        WriteProfileInt("A", "X", 1);
        // The end of a scope has no way to report failure, so a caller who must know calls Commit.
        EXPECT_FALSE(batch.Commit());
    }

    // A file that cannot be replaced keeps its contents.
    const QString dir = QDir(kxtest::TempDir()).filePath("readonly");
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath("kadro.ini");
    WriteFile("readonly/kadro.ini", "[A]\nX=4\n");
    SetProfileName(path);
    {
        // Refuses writing for this path alone, and only within this scope.
        kxtest::RefuseWriting readOnly([&](const QString& p) { return p == path; });
        EXPECT_FALSE(WriteProfileInt("A", "X", 5));
    }
    EXPECT_EQ(ReadFile(path), "[A]\nX=4\n");
    // Naming the same path again drops what is held in memory, so the next read shows what the
    // disk has.
    SetProfileName(path); // read the file anew
    EXPECT_EQ(GetProfileInt("A", "X", 0), 4);
    // Takes the temporary path out of the shared state before the next test.
    SetProfileName({});
}

namespace {

// Puts a file reader in place while it lives that fails for one path: the bytes
// it read before the failure (`partial`) are all it gives.
class FailingReads {
public:
    // Path and bytes are captured by value, because the reader is called long after the
    // constructor's arguments may be gone. Other paths go to the ordinary reader.
    FailingReads(const QString& path, const QByteArray& partial)
    {
        m_previous = CIniFile::SetFileReader([path, partial](const QString& p, QByteArray& bytes) {
            if (p != path)
                return CIniFile::ReadFile(p, bytes);
            bytes = partial;
            return CIniFile::LoadResult::Unreadable;
        });
    }
    ~FailingReads() { CIniFile::SetFileReader(m_previous); }
    // A copy would put the former reader back a second time, possibly over one installed since.
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

private:
    CIniFile::FileReader m_previous;
};

} // namespace

// Tells apart three failures: a file unreadable when it is named, one that becomes unreadable
// later, and a path that is no file. In each, writing is refused, because saving the incomplete
// contents in memory would wipe out what the disk still holds.
TEST(Profile, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const QByteArray text = "[Boxstuff]\nMRUBox - 0=/home/u/p.bsy\n\n[Options: Checker]\nIgnoreCase=0\n";
    const QString path = WriteFile("unreadable.ini", text);
    {
        // Twenty bytes reach just past "MRUBox - ", so the section header is whole and the key is
        // cut. The reader must be in place before the file is named.
        FailingReads failing(path, text.left(20)); // a read error partway
        SetProfileName(path);
        EXPECT_EQ(GetProfileString("Boxstuff", "MRUBox - 0", "none"), "none"); // nothing half-read is used
        EXPECT_TRUE(IsProfileUnreadable());
        EXPECT_FALSE(WriteProfileInt("Options: Checker", "IgnoreCase", 1));
        {
            CProfileBatch batch;
            EXPECT_FALSE(WriteProfileString("Boxstuff", "MRUBox - 0", ""));
            EXPECT_FALSE(batch.Commit());
        }
        // Unlike a failed save, a refused write here still counts for later reads, so the setting
        // holds for the session.
        EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 5), 1); // the writes are kept in memory
    }
    // Readable again: still not written in this session, nor read over what was written.
    EXPECT_FALSE(WriteProfileInt("Options: Checker", "IgnoreCase", 2));
    // The reader works again by now, but the mark set by the first failure stays until the file is
    // named again.
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 5), 2);
    EXPECT_EQ(ReadFile(path), text);

    // Named again, the file is read and written as usual.
    SetProfileName(path);
    // Naming it drops the mark and the values 1 and 2 that were held only in memory.
    EXPECT_FALSE(IsProfileUnreadable());
    EXPECT_EQ(GetProfileString("Boxstuff", "MRUBox - 0"), "/home/u/p.bsy");
    EXPECT_TRUE(WriteProfileInt("Options: Checker", "IgnoreCase", 1));
    EXPECT_EQ(ReadFile(path), "[Boxstuff]\nMRUBox - 0=/home/u/p.bsy\n\n[Options: Checker]\nIgnoreCase=1\n");

    // A file that fails when it is read again (it changed on disk) keeps what was read before.
    WriteFile("unreadable.ini", text + "Added=1\n");
    {
        FailingReads failing(path, {});
        // Good contents were read earlier, so they go on serving reads when reading the changed
        // file fails.
        EXPECT_EQ(GetProfileString("Boxstuff", "MRUBox - 0"), "/home/u/p.bsy");
        EXPECT_TRUE(IsProfileUnreadable());
        EXPECT_FALSE(WriteProfileInt("Options: Checker", "IgnoreCase", 3));
    }
    // The other program's added line survives, since the older contents in memory were not saved
    // over it.
    EXPECT_EQ(ReadFile(path), text + "Added=1\n");

    // A missing file is no failure; a folder in the file's place is one.
    SetProfileName(QDir(kxtest::TempDir()).filePath("not-there.ini"));
    // Missing means empty and may be created by a write; unreadable means unknown and must be left
    // alone.
    EXPECT_FALSE(IsProfileUnreadable());
    const QString folder = QDir(kxtest::TempDir()).filePath("folder.ini");
    QDir().mkpath(folder);
    SetProfileName(folder);
    EXPECT_TRUE(IsProfileUnreadable());
    EXPECT_FALSE(WriteProfileInt("A", "X", 1));
    // The refused write has not put a file in the folder's place.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    SetProfileName({});
}

TEST(Profile, AByteOrderMarkIsDroppedBeforeTheEncodingIsDecided)
{
    // A UTF-8 mark in front of a file that holds a Windows-1252 byte.
    const QString path = WriteFile("bom.ini", "\xEF\xBB\xBF[Options: Checker]\r\nIgnoreCase=0\r\n[S]\r\nK=Gr\xFC\xDF\x65\r\n");
    SetProfileName(path);
    // A mark left in front of the bracket would hide the first section, and the default 1 would
    // come back.
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 1), 0);
    EXPECT_EQ(GetProfileString("S", "K"), QString::fromUtf8("Grüße"));
    EXPECT_TRUE(WriteProfileInt("Options: Checker", "IgnoreCase", 1));
    // The mark is gone, the line ends are plain \n, and the old byte values are now UTF-8.
    EXPECT_EQ(ReadFile(path), "[Options: Checker]\nIgnoreCase=1\n[S]\nK=Gr\xC3\xBC\xC3\x9F\x65\n");

    // And in front of a UTF-8 file.
    WriteFile("bom.ini", "\xEF\xBB\xBF[Options: Checker]\nIgnoreCase=0\nK=\xC3\xA4\n");
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 1), 0);
    EXPECT_EQ(GetProfileString("Options: Checker", "K"), QString::fromUtf8("ä"));
    SetProfileName({});
}

// Guards the lookup and the insertion of keys: a walk through the section for each one would grow
// with the square of the number of keys.
TEST(Profile, ThousandsOfKeysInOneSectionReadAndWriteInLinearTime)
{
    constexpr int kKeys = 16000;
    QByteArray text = "; modes of every box\n[Boxstuff]\n";
    for (int n = 0; n < kKeys; ++n)
        text += "BoxMode - " + QByteArray::number(n) + "=" + QByteArray::number(n % 5) + "\n";
    // The line without an equals sign shows later that new keys go before it and not at the
    // section's end.
    text += "not a key\n\n[Next]\nK=v\n";
    const QString path = WriteFile("many.ini", text);
    SetProfileName(path);

    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    // Spelled in another case than the file, so the lookup without regard to case is timed too.
    for (int n = 0; n < kKeys; ++n)
        sum += GetProfileInt("boxstuff", QStringLiteral("boxmode - %1").arg(n), -1);
    {
        // Without the batch, each of the 32000 writes would save the whole file.
        CProfileBatch batch;
        for (int n = 0; n < kKeys; ++n) {
            WriteProfileInt("Boxstuff", QStringLiteral("BoxMode - %1").arg(n), 1);
            WriteProfileInt("Boxstuff", QStringLiteral("Added - %1").arg(n), n);
        }
        EXPECT_TRUE(batch.Commit());
    }
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(sum, 2LL * kKeys); // 0 + 1 + 2 + 3 + 4 for every five boxes
    // Linear work takes a fraction of a second even in a sanitizer build; a search
    // of the section for every key takes minutes.
    EXPECT_LT(ms, 10000);

    // Written in place, new keys behind the last key, every other line kept.
    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.startsWith("; modes of every box\n[Boxstuff]\nBoxMode - 0=1\nBoxMode - 1=1\n"));
    EXPECT_TRUE(written.contains("BoxMode - 15999=1\nAdded - 0=0\nAdded - 1=1\n"));
    EXPECT_TRUE(written.endsWith("Added - 15999=15999\nnot a key\n\n[Next]\nK=v\n"));
    // Read with a separate object straight from disk, so the contents held for the profile cannot
    // hide a bad save.
    CIniFile back(path);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.Keys("Boxstuff").size(), 2 * kKeys);
    EXPECT_EQ(back.GetInt("BOXSTUFF", "added - 12345", -1), 12345);
    SetProfileName({});
}

TEST(IniFile, TheFirstOfTwoEqualSectionsOrKeysIsTheOneReadAndWritten)
{
    CIniFile ini = Parse("[A]\nK=1\nk=2\n[B]\nX=0\n[a]\nK=3\nL=4\n");
    // Three lines could match K: two in [A], which differ only in case, and one in the second copy
    // of the section.
    EXPECT_EQ(ini.GetInt("A", "K", 0), 1);
    EXPECT_FALSE(ini.HasKey("A", "L")); // it lies in the second copy of the section
    // Asked for as "k", this still changes the first line, K=1, and not the one spelled exactly
    // so.
    ini.SetInt("A", "k", 5);
    // L exists only in the second copy, so it is added to the first, where reads will find it.
    ini.SetInt("A", "L", 6);
    ini.SetInt("b", "Y", 7);
    EXPECT_EQ(ini.ToText(), "[A]\nK=5\nk=2\nL=6\n[B]\nX=0\nY=7\n[a]\nK=3\nL=4\n");
    // Both copies are listed, each in its own spelling.
    EXPECT_EQ(ini.Sections(), QStringList({"A", "B", "a"}));
    // Though a section spelled [a] exists, the name leads to the first match, [A], and both
    // spellings of its key are listed.
    EXPECT_EQ(ini.Keys("a"), QStringList({"K", "k", "L"}));
}
