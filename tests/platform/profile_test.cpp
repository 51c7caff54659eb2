#include "platform/profile.h"

#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString WriteFile(const QString& name, const QByteArray& text)
{
    const QString path = QDir(kxtest::TempDir()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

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
    EXPECT_EQ(ini.GetString("Question Behaviour", "Ignore1"), " .,;()!?");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Single"), "x");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Lone"), "\"");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Mixed"), "\"abc'");
    EXPECT_TRUE(ini.HasKey("Question Behaviour", "Empty"));
    EXPECT_EQ(ini.GetString("Question Behaviour", "Empty", "def"), "");
    EXPECT_EQ(ini.GetString("Question Behaviour", "Missing", "def"), "def");
    EXPECT_EQ(ini.GetInt("Nowhere", "Auto up", -1), -1);
    // A comment is no key.
    EXPECT_FALSE(ini.HasKey("", "; a comment"));
}

TEST(IniFile, IntegersAreSignAndLeadingDigits)
{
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
    EXPECT_EQ(CIniFile::EncodeBinary(QByteArray("\x3C", 1)), "MD");
    EXPECT_EQ(CIniFile::EncodeBinary(kxtest::Bytes().i32(720)), "ANCAAAAA");
    EXPECT_EQ(CIniFile::EncodeBinary(kxtest::Bytes().i32(283)), "LBBAAAAA");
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
    EXPECT_EQ(CIniFile::DecodeBinary(""), QByteArray());

    const CIniFile ini = Parse("[S]\nRec=ANCAAAAA\nBad=ANCAAAAZ\n");
    EXPECT_EQ(ini.GetBinary("S", "Rec"), kxtest::Bytes().i32(720).data());
    EXPECT_EQ(ini.GetBinary("S", "Rec", 4), kxtest::Bytes().i32(720).data());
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
    ini.SetInt("boxstuff", "Auto Add", 0);
    ini.SetString("Boxstuff", "Boxname", "/home/u/Kadrix/Sample.bsy");
    ini.SetString("New Section", "Padded", " two blanks ");
    ini.SetString("New Section", "Quoted", "\"q\"");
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
    CIniFile old = Parse("[S]\nK=Gr\xFC\xDF\x65\n");
    EXPECT_EQ(old.GetString("S", "K"), QString::fromUtf8("Grüße"));
    old.SetString("S", "Other", QString::fromUtf8("ä"));
    EXPECT_EQ(old.ToText(), "[S]\nK=Gr\xC3\xBC\xC3\x9F\x65\nOther=\xC3\xA4\n");
}

TEST(IniFile, DamagedTextNeverCrashes)
{
    for (const QByteArray& text : {QByteArray("[unclosed\nK=1\n"), QByteArray("[]\n=\n==\n[S]\n=x\n"),
                                   QByteArray("\0\0\0[S]\0K=\0", 10), QByteArray("\xFF\xFE\x00[", 4)}) {
        CIniFile ini = Parse(text);
        ini.SetInt("S", "K", 2);
        EXPECT_EQ(Parse(ini.ToText()).GetInt("S", "K", 0), 2);
    }
    EXPECT_EQ(Parse("[unclosed\nK=1\n").GetInt("unclosed", "K", 0), 1);
}

TEST(Profile, ReadsAndWritesTheNamedFile)
{
    const QString path = WriteFile("profile.ini", "[Foreign]\nKeep=me\n");
    SetProfileName(path);
    EXPECT_EQ(GetProfileName(), path);
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 1), 1);
    EXPECT_TRUE(WriteProfileInt("Options: Checker", "IgnoreCase", 0));
    EXPECT_TRUE(WriteProfileString("Options: Checker", "Ignore1", " .,;()!?"));
    EXPECT_TRUE(WriteProfileBinary("Vokview", "PageMargin", kxtest::Bytes().i32(720)));
    EXPECT_EQ(ReadFile(path), "[Foreign]\nKeep=me\n\n[Options: Checker]\nIgnoreCase=0\nIgnore1=\" .,;()!?\"\n\n"
                              "[Vokview]\nPageMargin=ANCAAAAA\n");
    EXPECT_EQ(GetProfileInt("options: checker", "ignorecase", 1), 0);
    EXPECT_EQ(GetProfileString("Options: Checker", "Ignore1"), " .,;()!?");
    EXPECT_EQ(GetProfileBinary("Vokview", "PageMargin", 4), kxtest::Bytes().i32(720).data());

    // A change made to the file by someone else is seen.
    WriteFile("profile.ini", "[Options: Checker]\nIgnoreCase=5\n");
    EXPECT_EQ(GetProfileInt("Options: Checker", "IgnoreCase", 1), 5);
    EXPECT_FALSE(HasProfileKey("Foreign", "Keep"));
}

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
    EXPECT_EQ(GetProfileInt("A", "X", 9), 9);
    {
        CProfileBatch batch;
        WriteProfileInt("A", "X", 1);
        EXPECT_FALSE(batch.Commit());
    }

    // A file that cannot be replaced keeps its contents.
    const QString dir = QDir(kxtest::TempDir()).filePath("readonly");
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath("kadro.ini");
    WriteFile("readonly/kadro.ini", "[A]\nX=4\n");
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    SetProfileName(path);
    const bool wrote = WriteProfileInt("A", "X", 5);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!wrote) { // root may write anyway
        EXPECT_EQ(ReadFile(path), "[A]\nX=4\n");
        EXPECT_EQ(GetProfileInt("A", "X", 0), 4);
    }
    SetProfileName({});
}
