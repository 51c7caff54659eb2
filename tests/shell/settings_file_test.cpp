// The settings record against its file: defaults, round trips, damaged records.
#include "shell/appsettings.h"

#include "platform/profile.h"
#include "platform/strings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A settings file of its own and a program folder of its own for each test.
class SettingsFile : public ::testing::Test {
protected:
    // The static counter lives as long as the process, so tests run in one process get settings1,
    // settings2 and so on and never share a folder. The program directory has to be set before a
    // record is loaded, because the default bitmap path is built from it.
    void SetUp() override
    {
        static int counter = 0;
        m_root = QDir(kxtest::TempDir()).filePath(QStringLiteral("settings%1").arg(++counter));
        QDir().mkpath(m_root + "/prog");
        QDir().mkpath(m_root + "/work");
        SetProgramDirectory(m_root + "/prog");
        m_ini = m_root + "/kadro.ini";
    }
    // The profile name and the program directory are state of the whole process, not of the
    // fixture. Without this reset the next test would start with this test's file and folder.
    void TearDown() override
    {
        SetProfileName({});
        SetProgramDirectory(DefaultProgramDirectory());
    }

    // Writes the settings file; the working directory is set to a folder of its own
    // unless the text names one.
    void WriteIni(const QByteArray& text)
    {
        // The section is put in front of the text, so a test's own keys still follow their own
        // headings. Even WriteIni("") therefore leaves a file with one section in it. ASSERT_TRUE
        // returns from the function it stands in, which is why this helper has to return void.
        QByteArray all = text;
        if (!text.contains("[WorkingDirectory]"))
            all = "[WorkingDirectory]\nWorkingDirectory=" + (m_root + "/work").toUtf8() + "\n" + text;
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(all);
        f.close();
        // The name is handed over only once the file is closed, so the profile functions find the
        // whole text on disk.
        SetProfileName(m_ini);
    }
    // Reads the file from disk with an object of its own, so the checks see what was really saved
    // and not what a settings record still holds in memory. A test has to call it again after each
    // save to see new values.
    CIniFile ReadIni() const
    {
        CIniFile ini(m_ini);
        ini.Load();
        return ini;
    }

    // The test's own folder, with prog and work below it. SetUp only fixes the path in m_ini; the
    // file itself appears when a test writes it.
    QString m_root;
    QString m_ini;
};

// Gives the text form of a byte record: two letters from A to P for each byte, the low half first.
// The number 720 is 0x2D0, stored as the bytes D0 02 00 00, and so becomes ANCAAAAA.
QString Letters(const QByteArray& bytes)
{
    return CIniFile::EncodeBinary(bytes);
}

} // namespace

TEST_F(SettingsFile, FreshFileHoldsEveryDefault)
{
    WriteIni("");
    CAppSettings settings;
    settings.LoadSettings();
    ASSERT_TRUE(settings.IsLoaded());
    ASSERT_TRUE(settings.SaveSettings());

    // The default format, built by hand: only size and face are marked as valid, and 240 twips are
    // 12 points. Its bytes are expected for both the left and the right side.
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE | CFM_FACE;
    cf.yHeight = 240;
    cf.SetFaceName("Arial");
    // The bytes of a default window placement: three numbers of 4 bytes, 16 zero bytes for the
    // minimized and maximized positions, then the normal rectangle. That makes 44 bytes, or 88
    // letters in the file.
    const QByteArray mainframe =
        kxtest::Bytes().u32(0).u32(0).u32(SW_SHOWMAXIMIZED).zeros(16).i32(10).i32(10).i32(600).i32(400);

    // One key that must be in the saved file, with its exact text. Numbers are compared as text
    // too, so a different way of writing the same number fails the test.
    struct Entry {
        const char* section;
        const char* key;
        QString value;
    };
    // Some values are easier to read once decoded: AMAMAMAA is the colour 192, 192, 192 and
    // AIAIAIAA is 128, 128, 128. LBBAAAAA is 0x11B, a card margin of 283 on each of the four
    // sides. The 56 zero bytes of ClueCards are 14 flags of 4 bytes. A changed default has to be
    // changed here as well.
    const Entry expected[] = {
        {"Import/Export", "Seperator Start", "61"},
        {"Import/Export", "Seperator End", "124"},
        {"Import/Export", "Voice Seperator Start", "123"},
        {"Import/Export", "Voice Seperator End", "125"},
        {"Import/Export", "Whitespaces", ""},
        {"Import/Export", "Port Filenames", "0"},
        {"Import/Export", "Collect Seperators", "1"},
        {"Question Behaviour", "Auto up", "1"},
        {"Question Behaviour", "Auto down", "0"},
        {"Question Behaviour", "Auto solve", "1"},
        {"Question Behaviour", "Auto Delete Disp", "0"},
        {"Question Behaviour", "Play Sound", "1"},
        {"Question Behaviour", "Delete Disp after", "5"},
        {"Question Behaviour", "Keep in last Box", "1"},
        {"Question Behaviour", "Time limited", "0"},
        {"Question Behaviour", "Wrong after", "10"},
        {"Question Behaviour", "No Comments", "0"},
        {"Question Behaviour", "Auto solve time", "10"},
        {"Question Behaviour", "Wave auto play", "1"},
        {"Question Behaviour", "Ole auto play", "0"},
        {"Question Behaviour", "Auto shuffle", "0"},
        {"Question Behaviour", "On answer shown first box", "1"},
        {"Question Behaviour", "CommentString", " "},
        {"Question Behaviour", "CommentColor", "AMAMAMAA"},
        {"Question Behaviour", "CommentTextColor", "AIAIAIAA"},
        {"Vokview", "Cellheight", "190"},
        {"Vokview", "Fadeout", "-1"},
        {"Vokview", "PageMargin", QString("ANCAAAAA").repeated(4)},
        {"Vokview", "CardMargin", QString("LBBAAAAA").repeated(4)},
        {"Vokview", "BorderType", "0"},
        {"Vokview", "Table", "0"},
        {"Vokview", "CardSizeCX", "4790"},
        {"Vokview", "CardSizeCY", "3061"},
        {"Vokview", "ShowUnit", "0"},
        {"Through Behaviour", "DispLeft", "2"},
        {"Through Behaviour", "DispBoth", "2"},
        {"Through Behaviour", "DispNothing", "2"},
        {"Through Behaviour", "InitialWait", "5"},
        {"Through Behaviour", "Loop", "0"},
        {"Question Strings", "Compare OK", "Exactly, that's the right answer."},
        {"Question Strings", "Compare FALSE", "Uh... nope, it still doesn't match the solution."},
        {"Question Strings", "Show Bad Word No", "Well... %d word(s) are missing or wrong."},
        {"Question Strings", "Quest known", "Well done!"},
        {"Question Strings", "Quest not known", "Don't give up, next time you'll do better."},
        {"Question Strings", "Question", "Question:"},
        {"Question Strings", "No more questions", "No cards left."},
        {"Question Strings", "Showanswer", "Solution:"},
        {"Question Strings", "Stay in Box", "The card slipped to the end of this box."},
        {"Question Strings", "Box up", "The card was sent to the next box."},
        {"Question Strings", "First box", "The card was cast back to the first box."},
        {"Question Strings", "Killed vok", "The card was deleted from the last box."},
        {"Question Strings", "Timeout", "Timeout! Sorry, missed answer."},
        {"Question Strings", "FoundInBox", "The card was found in box %d of the current project."},
        {"Question Strings", "New put in box", "The card was put into the first box of the project."},
        {"Question Strings", "Stay in vok",
         "The card need not be put into the project. It slipped to the end of the deck."},
        {"Question Strings", "Known but shown", "Yet, you peeked at the solution."},
        {"Boxstuff", "Auto Add", "1"},
        {"Boxstuff", "Boxbar", "1"},
        {"Boxstuff", "Boxname", ""},
        {"Boxstuff", "From archive count", "10"},
        {"Boxstuff", "MRUBox - 0", ""},
        {"Boxstuff", "MRUBox - 3", ""},
        {"Background", "View it!", "1"},
        {"Background", "Bitmap", MakeProgramPath("wolken4.bmp")},
        {"Background", "RGB Red", "0"},
        {"Background", "RGB Green", "0"},
        {"Background", "RGB Blue", "0"},
        {"KeyBar", "View it!", "1"},
        {"KeyBar", "StoreWinPos", "0"},
        {"KeyBar", "Left", "0"},
        {"KeyBar", "Top", "0"},
        {"KeyBar", "KeyFilename1", LoadString(35433)},
        {"KeyBar", "KeyFilename2", LoadString(35434)},
        {"FormatBar", "View it!", "1"},
        {"KeyboardLanguage", "Left", ""},
        {"KeyboardLanguage", "Right", ""},
        {"File", "OpenAsListView", "1"},
        {"Extras", "StdCharFormatLeft", Letters(cf.ToBytes())},
        {"Extras", "StdCharFormatRight", Letters(cf.ToBytes())},
        {"Extras", "UseEnter", "1"},
        {"Help", "ShowTipOfDay", "1"},
        {"Help", "TipNo", "0"},
        {"Help", "ClueCards", QString("AA").repeated(56)},
        {"Repeat", "UseRepeat", "1"},
        {"WindowPlacement", "Mainframe", Letters(mainframe)},
        {"StartCounter", "StartCounter", "1"},
    };
    const CIniFile ini = ReadIni();
    for (const Entry& e : expected) {
        // Presence is checked by itself, so that an empty expected value such as Boxname has to be
        // a blank that was written, not a key left out. The streamed names tell which row of the
        // table failed.
        ASSERT_TRUE(ini.HasKey(e.section, e.key)) << e.section << " / " << e.key;
        EXPECT_EQ(ini.GetString(e.section, e.key), e.value) << e.section << " / " << e.key;
    }
    EXPECT_EQ(ini.GetString("WorkingDirectory", "WorkingDirectory"), GetWorkingDirectory());
    // Lists without entries write no keys at all, not even an empty entry 0.
    EXPECT_FALSE(ini.HasKey("Boxstuff", "BoxMode - 0"));
    EXPECT_FALSE(ini.HasKey("WindowPlacement", "0 - 0"));
    // The table compares this key with LoadString on both sides, which would agree on a string
    // that is not there. The literal name is therefore checked too, but only where the string
    // resource is available.
    if (HasString(35433)) {
        EXPECT_EQ(ini.GetString("KeyBar", "KeyFilename1"), "Standard.key");
    }

    // Read back by a new record: the blank comment and the whitespace stay as they were.
    CAppSettings again;
    again.LoadSettings();
    EXPECT_EQ(again.m_strCommentString, " ");
    // The file holds an empty value here, yet the record has four characters: loading adds the
    // standard white space, and saving leaves it out again.
    EXPECT_EQ(again.m_strWhitespaces, "\n\r\t ");
    EXPECT_EQ(again.m_cfStdLeft, cf);
    EXPECT_EQ(again.m_MainPlacement->showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(again.m_MainPlacement->rcNormalPosition, (RECT{10, 10, 600, 400}));
    // Saving writes the loaded count plus one. The fresh file had no count and got 1; this record
    // loads 1 and still shows 1 in memory, and its save puts 2 into the file.
    EXPECT_EQ(again.m_nStartCounter, 1);
    ASSERT_TRUE(again.SaveSettings());
    EXPECT_EQ(ReadIni().GetInt("StartCounter", "StartCounter", 0), 2);
}

TEST_F(SettingsFile, ValuesAndForeignLinesSurviveARoundTrip)
{
    // The text mixes what the record must carry over unread (a comment, foreign sections, an
    // unknown key) with known keys in another letter case. The quotes around Great! keep its outer
    // blanks, and only the second of the MRU entries is given.
    WriteIni("; written by hand\n"
             "[Recent File List]\nFile1=/home/u/a.vok\n\n"
             "[Options: Checker]\nIgnoreCase=0\n\n"
             "[import/export]\nwhitespaces=ab\nSeperator Start=35\nHand-made key=keep\n\n"
             "[Background]\nRGB Red=1\nRGB Green=2\nRGB Blue=3\n\n"
             "[Question Strings]\nQuest known=\"  Great!  \"\n\n"
             "[Extras]\nUseEnter=7\n"
             "[Boxstuff]\nBoxname=/somewhere/p.bsy\nMRUBox - 1=/x/second.bsy\n");
    CAppSettings settings;
    settings.LoadSettings();
    // The standard white space is added behind the user's own characters. The check of the saved
    // file below expects plain ab, so the added part must not pile up with each round trip.
    EXPECT_EQ(settings.m_strWhitespaces, "ab\n\r\t ");
    EXPECT_EQ(settings.m_nSeperatorStart, 35);
    EXPECT_EQ(settings.m_crBackground, RGB(1, 2, 3));
    EXPECT_EQ(settings.m_strQuestKnown, "  Great!  ");
    // Any use of the number 7 ends here: it loads as true and is saved as 1, so a flag comes back
    // in a normal form and not as it was typed.
    EXPECT_TRUE(settings.m_bUseEnter);
    // The list has four fixed places. A missing entry stays as an empty string and does not move
    // the later ones up, unlike the box modes, where reading stops at a gap.
    EXPECT_EQ(settings.m_MRUBoxes, QStringList({"", "/x/second.bsy", "", ""}));
    EXPECT_EQ(settings.m_strBoxname, "/somewhere/p.bsy");
    ASSERT_TRUE(settings.SaveSettings());

    const CIniFile ini = ReadIni();
    EXPECT_EQ(ini.GetString("Recent File List", "File1"), "/home/u/a.vok");
    EXPECT_EQ(ini.GetInt("Options: Checker", "IgnoreCase", 1), 0);
    EXPECT_EQ(ini.GetString("Import/Export", "Hand-made key"), "keep");
    EXPECT_EQ(ini.GetString("Import/Export", "Whitespaces"), "ab");
    EXPECT_EQ(ini.GetInt("Background", "RGB Red", 0), 1);
    EXPECT_EQ(ini.GetInt("Background", "RGB Green", 0), 2);
    EXPECT_EQ(ini.GetInt("Background", "RGB Blue", 0), 3);
    EXPECT_EQ(ini.GetString("Question Strings", "Quest known"), "  Great!  ");
    EXPECT_EQ(ini.GetInt("Extras", "UseEnter", 0), 1);
    EXPECT_EQ(ini.GetString("Boxstuff", "MRUBox - 1"), "/x/second.bsy");
    // The section keeps the spelling it had, and no second one is made.
    EXPECT_EQ(ini.Sections().filter("import/export", Qt::CaseInsensitive), QStringList({"import/export"}));
    // WriteIni put this section in front of the hand-written comment, and saving has to keep that
    // order.
    EXPECT_TRUE(ReadIni().ToText().startsWith("[WorkingDirectory]"));
    EXPECT_TRUE(ReadIni().ToText().contains("; written by hand\n"));
}

TEST_F(SettingsFile, BoxModesAreReadUpToTheFirstMissingOrNegativeOne)
{
    // The first case has no entry 0, so entry 1 is not reached. In the second, -1 at entry 2 ends
    // the list and the 4 behind it is ignored. The third shows that 0 is a valid mode and that 3x
    // is read as 3, the digits up to the first other character.
    struct Case {
        const char* keys;
        std::vector<int> modes;
    } cases[] = {
        {"BoxMode - 1=2\n", {}},
        {"BoxMode - 0=1\nBoxMode - 1=2\nBoxMode - 2=-1\nBoxMode - 3=4\n", {1, 2}},
        {"BoxMode - 0=0\nBoxMode - 1=3x\n", {0, 3}},
    };
    for (const Case& c : cases) {
        WriteIni(QByteArray("[Boxstuff]\n") + c.keys);
        CAppSettings settings;
        settings.LoadSettings();
        ASSERT_EQ(settings.GetBoxModeCount(), int(c.modes.size())) << c.keys;
        // The loop runs past the end of every list on purpose: an index without an entry must give
        // 0.
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(settings.GetBoxMode(n), n < int(c.modes.size()) ? c.modes[n] : 0) << c.keys << n;
    }

    // The profile still names the file of the last case, so this record starts with the two modes
    // 0 and 3. Setting index 3 raises the count to 4, while index -1 changes nothing.
    CAppSettings settings;
    settings.LoadSettings();
    settings.SetBoxMode(3, 2);
    settings.SetBoxMode(-1, 5);
    EXPECT_EQ(settings.GetBoxModeCount(), 4);
    EXPECT_EQ(settings.GetBoxMode(-1), 0);
    ASSERT_TRUE(settings.SaveSettings());
    const CIniFile ini = ReadIni();
    // The fallback of -1 tells a zero that was written from a key that is missing.
    EXPECT_EQ(ini.GetInt("Boxstuff", "BoxMode - 0", -1), 0); // grown with zeros
    EXPECT_EQ(ini.GetInt("Boxstuff", "BoxMode - 3", -1), 2);
}

TEST_F(SettingsFile, ChildPlacementsAreReadUpToTheFirstMissingOrDamagedOne)
{
    // A child record is the 44-byte window placement followed by two 4-byte split values. That is
    // 52 bytes, or the 104 letters asserted below. The negative split checks that the sign
    // survives.
    CChildPlacement p;
    p.wp.showCmd = SW_SHOWNORMAL;
    p.wp.rcNormalPosition = {1, 2, 300, 200};
    p.split[0] = 120;
    p.split[1] = -5;
    const QByteArray good = Letters(p.ToBytes()).toLatin1();
    ASSERT_EQ(good.size(), 104);
    // Keys have the form kind, then index. For kind 2 the Z takes the place of one letter, so the
    // length is still 104 and only the letter itself can be the reason to reject the record.
    WriteIni("[WindowPlacement]\n"
             "0 - 0=" + good + "\n0 - 2=" + good + "\n"  // kind 0: entry 1 is missing
             "1 - 0=" + good + "\n1 - 1=" + good.left(88) + "\n" // kind 1: a 44-byte record is no child record
             "2 - 0=" + good.left(102) + "Z" + good.right(1) + "\n" // kind 2: a letter outside A to P
             "3 - 0=" + good + "\n3 - 1=" + good + "\n");
    CAppSettings settings;
    settings.LoadSettings();
    // Kind 0 stops at the gap, so its entry 2 is not loaded. Kind 1 keeps the entry before the
    // short one, and kind 2 has nothing since its first entry is damaged. Damage in one kind does
    // not stop the next, as kind 3 shows.
    EXPECT_EQ(settings.GetWindowPlacementCount(0), 1);
    EXPECT_EQ(settings.GetWindowPlacementCount(1), 1);
    EXPECT_EQ(settings.GetWindowPlacementCount(2), 0);
    EXPECT_EQ(settings.GetWindowPlacementCount(3), 2);
    ASSERT_NE(settings.GetWindowPlacement(0, 0), nullptr);
    EXPECT_EQ(settings.GetWindowPlacement(0, 0)->ToBytes(), p.ToBytes());
    EXPECT_EQ(settings.GetWindowPlacement(0, 1), nullptr);
    EXPECT_EQ(settings.GetWindowPlacement(4, 0), nullptr);

    auto* compose = new CChildPlacement(p);
    compose->split[0] = 7;
    // The list of this kind is empty, so position 5 lies past its end and the record becomes entry
    // 0. Saving then replaces the damaged text under 2 - 0.
    ASSERT_TRUE(settings.SetWindowPlacement(PlacementCompose, compose, 5));
    ASSERT_TRUE(settings.SaveSettings());
    const CIniFile ini = ReadIni();
    EXPECT_EQ(ini.GetString("WindowPlacement", "2 - 0"), Letters(compose->ToBytes()));
    EXPECT_EQ(ini.GetString("WindowPlacement", "3 - 1"), QString::fromLatin1(good));
    // The damaged entries were not kept in the record; they stay in the file untouched.
    EXPECT_EQ(ini.GetString("WindowPlacement", "1 - 1"), QString::fromLatin1(good.left(88)));
}

TEST(SettingsPlacements, SetWindowPlacementMovesAKnownRecordAndAppendsANewOne)
{
    CAppSettings settings;
    CChildPlacement* r[3];
    // Every record is offered position 0, yet the order becomes r0, r1, r2: the position counts
    // only for a record the list already holds. The pointers are compared below, so the settings
    // must keep the very objects passed in and not copies.
    for (int i = 0; i < 3; ++i) {
        r[i] = new CChildPlacement;
        r[i]->split[0] = i;
        ASSERT_TRUE(settings.SetWindowPlacement(PlacementReview, r[i], 0)); // new ones go to the end
    }
    EXPECT_EQ(settings.GetWindowPlacement(PlacementReview, 2), r[2]);

    // Moving r2 to the front gives r2, r0, r1.
    settings.SetWindowPlacement(PlacementReview, r[2], 0);
    EXPECT_EQ(settings.GetWindowPlacement(PlacementReview, 0), r[2]);
    EXPECT_EQ(settings.GetWindowPlacement(PlacementReview, 1), r[0]);
    EXPECT_EQ(settings.GetWindowPlacement(PlacementReview, 2), r[1]);

    // The position is counted after the record has been taken out. What remains is r0, r1 with
    // indexes 0 and 1, so position 2 means the end and gives r0, r1, r2. Moving it to 1 then gives
    // r0, r2, r1.
    settings.SetWindowPlacement(PlacementReview, r[2], 2); // the list without it has no entry 2
    EXPECT_EQ(settings.GetWindowPlacement(PlacementReview, 2), r[2]);
    settings.SetWindowPlacement(PlacementReview, r[2], 1);
    EXPECT_EQ(settings.GetWindowPlacement(PlacementReview, 1), r[2]);
    EXPECT_EQ(settings.GetWindowPlacementCount(PlacementReview), 3);

    // The kind 7 is refused. This record lies on the stack, so a refused call must leave it to the
    // caller and never delete it.
    CChildPlacement stranger;
    EXPECT_FALSE(settings.SetWindowPlacement(7, &stranger, 0));
    EXPECT_EQ(settings.GetWindowPlacementCount(PlacementList), 0);
}

TEST_F(SettingsFile, DamagedByteRecordsGiveTheirDefaults)
{
    // 40 bytes instead of the 56 that 14 flags need. Each byte is 1, so a record accepted in part
    // would show up as flags other than 0. The second string has the full length, with 13 flags of
    // 1 and a last one of 0.
    const QString clue40 = QString("BA").repeated(40);
    const QString clue56 = QString("BAAAAAAA").repeated(13) + "AAAAAAAA";
    // Each value is wrong in one way: the left format has 59 of 60 bytes, the right one has
    // lower-case letters, the page margin has 31 letters, CommentColor has 5 bytes instead of 4,
    // and Mainframe has 43 of 44. CardMargin and CommentTextColor are sound and must load, which
    // shows that one bad value does not spoil its neighbour in the section.
    WriteIni(QByteArray("[Help]\nClueCards=") + clue40.toLatin1() + "\n"
             "[Extras]\nStdCharFormatLeft=" + QByteArray("AB").repeated(59) + "\n"
             "StdCharFormatRight=" + QByteArray("ab").repeated(60) + "\n"
             "[Vokview]\nPageMargin=ANCAAAAAANCAAAAAANCAAAAAANCAAAA\nCardMargin=BAAAAAAABAAAAAAABAAAAAAABAAAAAAA\n"
             "[Question Behaviour]\nCommentColor=PPPPPPPPPP\nCommentTextColor=BAAAAAAA\n"
             "[WindowPlacement]\nMainframe=" + QByteArray("BA").repeated(43) + "\n");
    CAppSettings settings;
    settings.LoadSettings();
    EXPECT_EQ(settings.m_ClueCards, std::vector<qint32>(14, 0));
    CHARFORMAT def;
    def.dwMask = CFM_SIZE | CFM_FACE;
    def.yHeight = 240;
    def.SetFaceName("Arial");
    EXPECT_EQ(settings.m_cfStdLeft, def);
    EXPECT_EQ(settings.m_cfStdRight, def);
    EXPECT_EQ(settings.m_rcPageMargin, (RECT{720, 720, 720, 720}));
    EXPECT_EQ(settings.m_rcCardMargin, (RECT{1, 1, 1, 1}));
    EXPECT_EQ(settings.m_crComment, RGB(192, 192, 192));
    EXPECT_EQ(settings.m_crCommentText, 1u);
    EXPECT_EQ(settings.m_MainPlacement->showCmd, SW_SHOWMAXIMIZED);

    WriteIni(QByteArray("[Help]\nClueCards=") + clue56.toLatin1() + "\n");
    CAppSettings shown;
    shown.LoadSettings();
    EXPECT_EQ(shown.m_ClueCards[0], 1);
    EXPECT_EQ(shown.m_ClueCards[12], 1);
    EXPECT_EQ(shown.m_ClueCards[13], 0);
}

TEST_F(SettingsFile, DamagedFilesLoadDefaultsAndNeverCrash)
{
    QByteArray noise;
    // A fixed seed gives the same noise in every run, so a failure can be repeated. The unsigned
    // arithmetic wraps around by definition, and the shift takes the middle bits because the
    // lowest ones of such a generator repeat quickly.
    quint32 seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245 + 12345;
        noise.append(char(seed >> 16));
    }
    // After the noise come an unclosed heading, a number too large for an int, an empty number and
    // a single letter. The records made of P have the right length and valid letters, so they
    // decode to bytes of 0xFF and test odd contents, not a bad format.
    const QByteArray files[] = {
        noise,
        "[Boxstuff\nBoxMode - 0=99999999999999\n[Vokview]\nCellheight=\n[Help]\nClueCards=A\n",
        "[WindowPlacement]\nMainframe=\"\"\n0 - 0=" + QByteArray(104, 'P') + "\n",
        QByteArray("[Extras]\nStdCharFormatLeft=") + QByteArray(120, 'P') + "\n", // face name without its end
    };
    for (const QByteArray& text : files) {
        // The file is written here and not through WriteIni, which would put a sound section in
        // front; the damage has to start at the first byte.
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        SetProfileName(m_ini);
        CAppSettings settings;
        settings.LoadSettings();
        EXPECT_TRUE(settings.IsLoaded());
        EXPECT_EQ(settings.m_ClueCards.size(), 14u);
        EXPECT_TRUE(settings.m_MainPlacement.has_value());
        // The face name field has 32 characters including its closing zero. With no zero in the
        // data, reading must still stop at 31.
        EXPECT_LE(settings.m_cfStdLeft.FaceName().size(), 31);
        EXPECT_TRUE(settings.SaveSettings());
    }
}

TEST_F(SettingsFile, NothingIsWrittenUnlessLoadingRanToItsEnd)
{
    WriteIni("[Question Behaviour]\nAuto up=0\n");
    const QByteArray before = ReadIni().ToText();

    // A record that was never loaded holds no values from the file, so saving it must fail and not
    // replace the user's settings.
    CAppSettings never;
    EXPECT_FALSE(never.SaveSettings());
    EXPECT_EQ(ReadIni().ToText(), before);

    CAppSettings failed;
    // The load callback throws in place of a section that cannot be read. The exception has to
    // reach the caller, and the record must still count as not loaded, which is what blocks the
    // save after it.
    failed.AddSettingsSection([] { throw std::runtime_error("damaged"); }, [] {});
    EXPECT_THROW(failed.LoadSettings(), std::runtime_error);
    EXPECT_FALSE(failed.IsLoaded());
    EXPECT_FALSE(failed.SaveSettings());
    EXPECT_EQ(ReadIni().ToText(), before);
}

TEST_F(SettingsFile, OtherSectionsLoadFirstAndSaveBeforeTheRecord)
{
    WriteIni("[Options: Checker]\nIgnoreCase=0\n");
    std::vector<QString> calls;
    // Neither a value in the file nor the fallback of 1 used below, so the 0 checked after loading
    // can only come from the file.
    int ignoreCase = -1;
    CAppSettings settings;
    settings.AddSettingsSection(
        [&] {
            calls.push_back("load");
            ignoreCase = GetProfileInt("Options: Checker", "IgnoreCase", 1);
        },
        [&] {
            calls.push_back("save");
            // The record's own keys are not written yet.
            EXPECT_FALSE(HasProfileKey("StartCounter", "StartCounter"));
            WriteProfileInt("Options: Checker", "IgnoreCase", ignoreCase);
        });
    settings.LoadSettings();
    EXPECT_EQ(ignoreCase, 0);
    // Changed between load and save, to show that the save callback writes the current value and
    // that saving the record does not put the old one back.
    ignoreCase = 1;
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(calls, (std::vector<QString>{"load", "save"}));
    EXPECT_EQ(ReadIni().GetInt("Options: Checker", "IgnoreCase", 0), 1);
}

// Boxes up to 1 wait no time, box 2 one day, box 3 two days and box 4 one week. From there the
// time doubles: box 12 is 8 steps further, so 256 weeks. Box 13 and above stay at 520 weeks, which
// also keeps high box numbers from overflowing an int.
TEST(SettingsIntervals, DefaultIntervalOfEachBox)
{
    const std::pair<int, int> cases[] = {
        {-3, 0}, {0, 0}, {1, 0}, {2, 86400}, {3, 172800}, {4, 604800}, {5, 1209600}, {6, 2419200},
        {7, 4838400}, {8, 9676800}, {9, 19353600}, {10, 38707200}, {11, 77414400}, {12, 256 * 604800},
        {13, 314496000}, {14, 314496000}, {99, 314496000},
    };
    for (const auto& [box, seconds] : cases)
        EXPECT_EQ(CAppSettings::GetDefaultInterval(box), seconds) << box;
}

TEST_F(SettingsFile, TheApplicationsRecordHandsItsQuickHelpFlagsOn)
{
    WriteIni(QByteArray("[Help]\nClueCards=") + QByteArray("AAAAAAAA").repeated(13) + "BAAAAAAA\n");
    // Kept only to compare addresses after the inner block. The record it points to is gone by
    // then, so it must not be dereferenced.
    const CAppSettings* installed = nullptr;
    {
        // Loading alone does not publish the flags; a record has to be installed first.
        CAppSettings other;
        other.LoadSettings();
        EXPECT_TRUE(GetClueCardFlags().empty());

        CAppSettings app;
        InstallAppSettings(&app);
        EXPECT_EQ(&GetAppSettings(), &app);
        installed = &app;
        app.LoadSettings();
        ASSERT_EQ(GetClueCardFlags().size(), 14u);
        EXPECT_EQ(GetClueCardFlags()[13], 1);
        // The change is made through the global flags and not through app, yet the save has to
        // contain it. The text expected at the end therefore has flag 2 set as well as flag 13.
        GetClueCardFlags()[2] = 1; // a note was shown
        ASSERT_TRUE(app.SaveSettings());
    }
    EXPECT_TRUE(GetClueCardFlags().empty());
    EXPECT_NE(&GetAppSettings(), installed); // a record that goes leaves the program
    EXPECT_EQ(ReadIni().GetString("Help", "ClueCards"),
              QString("AAAAAAAA").repeated(2) + "BAAAAAAA" + QString("AAAAAAAA").repeated(10) + "BAAAAAAA");
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsKeptAndTheUserIsToldOnce)
{
    WriteIni("[Boxstuff]\nMRUBox - 0=/home/u/Project.bsy\n[Question Behaviour]\nAuto up=0\n"
             "[Recent File List]\nFile1=/home/u/a.vok\n");
    const QByteArray before = ReadIni().ToText();
    const QString path = m_ini;
    // Only this test's file fails to read; other paths go to the normal reader. The reader is
    // shared by all CIniFile objects, so the previous one is kept to be put back.
    const auto previous = CIniFile::SetFileReader([path](const QString& p, QByteArray& bytes) {
        if (p != path)
            return CIniFile::ReadFile(p, bytes);
        bytes.clear(); // a read error partway
        return CIniFile::LoadResult::Unreadable;
    });
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    settings.LoadSettings();
    EXPECT_TRUE(settings.IsLoaded());
    // The file says 0 here, so the 1 shows that nothing of the unreadable file was used.
    EXPECT_EQ(settings.m_bAutoUp, 1); // the defaults serve this session
    EXPECT_EQ(settings.m_MRUBoxes, QStringList({"", "", "", ""}));
    ASSERT_EQ(messages.Ids(), QList<unsigned>({35444}));
    EXPECT_TRUE(messages.Messages()[0].text.contains(QDir::toNativeSeparators(m_ini))) << messages.Messages()[0].text.toStdString();

    settings.m_MRUBoxes[0] = "/home/u/Other.bsy";
    EXPECT_FALSE(settings.SaveSettings());
    // The reader has to be restored before ReadIni is called below, and also so that it does not
    // stay in force for later tests.
    CIniFile::SetFileReader(previous);
    EXPECT_FALSE(settings.SaveSettings()); // readable again, yet not in this session
    EXPECT_EQ(ReadIni().ToText(), before);
    // Still one message after two refused saves: the user hears of it on loading and not again.
    EXPECT_EQ(messages.Ids(), QList<unsigned>({35444}));
}

TEST_F(SettingsFile, KeysAreWrittenInTheirOrder)
{
    WriteIni("");
    CAppSettings settings;
    settings.LoadSettings();
    // Setting index 1 in an empty list also creates entry 0, so two BoxMode keys are expected.
    // They stand in the middle of their section, after Boxname.
    settings.SetBoxMode(1, 2);
    auto* review = new CChildPlacement;
    settings.SetWindowPlacement(PlacementReview, review, 0);
    ASSERT_TRUE(settings.SaveSettings());
    const CIniFile ini = ReadIni();
    // WorkingDirectory comes first because WriteIni had already put it into the file; the other
    // sections follow in the order in which they are saved.
    EXPECT_EQ(ini.Sections(), QStringList({"WorkingDirectory", "Import/Export", "Question Behaviour", "Vokview",
                                           "Through Behaviour", "Question Strings", "Boxstuff", "Background", "KeyBar",
                                           "FormatBar", "KeyboardLanguage", "File", "Extras", "Help", "Repeat",
                                           "WindowPlacement", "StartCounter"}));
    EXPECT_EQ(ini.Keys("Import/Export"),
              QStringList({"Seperator Start", "Seperator End", "Voice Seperator Start", "Voice Seperator End",
                           "Whitespaces", "Port Filenames", "Collect Seperators"}));
    // Skips the first 13 of the 18 keys and checks the order of the last five only.
    EXPECT_EQ(ini.Keys("Question Behaviour").mid(13),
              QStringList({"Auto shuffle", "On answer shown first box", "CommentString", "CommentColor",
                           "CommentTextColor"}));
    EXPECT_EQ(ini.Keys("Vokview"), QStringList({"Cellheight", "Fadeout", "PageMargin", "CardMargin", "BorderType",
                                                "Table", "CardSizeCX", "CardSizeCY", "ShowUnit"}));
    EXPECT_EQ(ini.Keys("Boxstuff"), QStringList({"Auto Add", "Boxbar", "Boxname", "BoxMode - 0", "BoxMode - 1",
                                                 "From archive count", "MRUBox - 0", "MRUBox - 1", "MRUBox - 2",
                                                 "MRUBox - 3"}));
    EXPECT_EQ(ini.Keys("Background"), QStringList({"View it!", "Bitmap", "RGB Red", "RGB Green", "RGB Blue"}));
    EXPECT_EQ(ini.Keys("Extras"), QStringList({"StdCharFormatLeft", "StdCharFormatRight", "UseEnter"}));
    // PlacementReview is kind 0, so its first record is written as 0 - 0, behind the main window.
    EXPECT_EQ(ini.Keys("WindowPlacement"), QStringList({"Mainframe", "0 - 0"}));
    EXPECT_EQ(ini.Keys("Question Strings").size(), 17);
    EXPECT_EQ(ini.Keys("Question Strings").front(), "Compare OK");
    EXPECT_EQ(ini.Keys("Question Strings").back(), "Known but shown");
}
